#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/CatalogueEntry.h"
#include "shared/TextFile.h"

class CTextLineReader;

// The parsed utility configuration file: the system path, the device-type
// codes, the operation time-out count, one entry per operation block and one
// directory per application-package block. The windows that hold a catalogue
// read its fields directly. Every text field is a fixed-width array that is
// always zero-terminated within its width, and every count stays within its
// table.
//
// Its texts are UTF-8, as every text of the program. The file may be UTF-8
// (with or without a byte-order mark) or in the PC's ANSI code page, as
// sites have written it; lengths of lines are counted in characters, so a
// file in the ANSI code page reads as it always did. A value longer than its
// field is cut before the first character that does not fit whole.
class CUtilityCatalogue
{
public:
    static constexpr int kMaxTokens = 128;
    static constexpr int kTokenWidth = 256;
    static constexpr int kMaxEntries = 256;
    static constexpr int kMaxPackages = 128;
    // Slots of deviceTypes; slot 0 is never filled.
    static constexpr int kMaxDeviceTypes = 128;
    static constexpr int kDeviceTypeWidth = 64;
    static constexpr int kSystemPathWidth = 128;
    // Longest line that is split into tokens, in characters, its line end
    // included.
    static constexpr int kMaxLineLength = 256;

    CUtilityCatalogue();
    virtual ~CUtilityCatalogue() = default;

    // Reads the configuration file at path (UTF-8) for deviceType (a
    // system's type in any case, or empty when no system is chosen: then no
    // operation applies). A file that is not UTF-8 is converted with
    // fromAnsi (the ANSI code page's conversion, Utf8FromAnsi on Windows);
    // what follows a Ctrl+Z is not part of the text. Clears the catalogue
    // first, except timerTicks. Returns 1 when the file was read to its end,
    // 0 when it could not be opened or read; after 0 the catalogue is empty.
    int Read(const std::string& path, const std::string& deviceType, const AnsiToUtf8& fromAnsi);

    // Reads a configuration's text (UTF-8) for deviceType, as Read reads the
    // file's text. Clears the catalogue first, except timerTicks. Returns 1.
    int ReadText(std::string_view text, const std::string& deviceType);

    // Finds the first entry whose display name begins with displayName (case
    // ignored) and copies its program name and directory into the outputs.
    // Leaves the outputs unchanged when no entry matches; an empty name
    // matches none.
    void FindOperation(const std::string& displayName, std::string& programName,
                       std::string& directory) const;

    // Splits one line, as read with its line end, into tokens: blanks, tabs
    // and commas in any mix separate them. Returns the number of characters
    // consumed; a line longer than kMaxLineLength characters yields no tokens
    // and 0. A token longer than its width is cut between whole characters.
    int SplitLine(std::string_view line);

    // Tokens of the line in hand; token 0 is the keyword.
    char tokens[kMaxTokens][kTokenWidth];
    // Operation blocks read (entries in use), at most kMaxEntries.
    std::int32_t operationCount;
    // Package blocks read (strings of packages in use), at most kMaxPackages.
    std::int32_t packageCount;
    // Number of device-type codes + 1; 0 when the file has no "DEVICE_TYPES" line.
    std::int32_t deviceTypeCount;
    // "TIMER_TICKS" value: 40-second ticks a running operation is given.
    // Survives a later Read of a file without the key.
    std::int32_t timerTicks;
    // Operation entries in file order; position n governs the n-th operation
    // button, and positions past the buttons are only found by name.
    CatalogueEntry entries[kMaxEntries];
    // Package directories in file order.
    std::string packages[kMaxPackages];
    // "SYSTEM_PATH" value.
    char systemPath[kSystemPathWidth];
    // Device-type codes in slots 1 to deviceTypeCount - 1.
    char deviceTypes[kMaxDeviceTypes][kDeviceTypeWidth];

private:
    void Clear();
    void ReadTopLevelLine(CTextLineReader& reader, std::string& line,
                          const std::string& deviceType);
    void ReadOperationBlock(CTextLineReader& reader, std::string& line,
                            const char* endKeyword, const char* displayName,
                            const std::string& deviceType);
    void ReadPackageBlock(CTextLineReader& reader, std::string& line,
                          const char* endKeyword);
    void ReadDeviceTypes();
    bool DevicesApplyTo(const std::string& deviceType) const;
};
