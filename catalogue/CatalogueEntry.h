#pragma once

// One operation of the utility configuration file: the operation block that
// was read at this position of the file. The Utilities window reads these
// fields directly; the text fields are fixed-width and always zero-terminated
// within their width.
struct CatalogueEntry
{
    // 63 characters and the terminator.
    static constexpr int kTextWidth = 64;

    // The block's display name; set by the block's "DIRECTORY" line, so a
    // block without one has an empty display name and is never found by name.
    char displayName[kTextWidth];
    // "PROGRAM_NAME" value: the program or batch file in the operation directory.
    char programName[kTextWidth];
    // "DIRECTORY" value: the operation directory below a system's directory.
    char directory[kTextWidth];
    // The operation applies to the device type the catalogue was read for.
    bool enabled;
};
