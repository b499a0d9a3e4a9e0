// The version resource of a program file, read as Explorer reads it.
#pragma once

#include <map>
#include <string>

namespace testenv {

struct VersionResource {
    bool found = false;
    // The fixed part: "a.b.c.d".
    std::string fileVersion;
    std::string productVersion;
    // The texts of the first language block ("ProductName", "FileVersion"...).
    std::map<std::string, std::string> texts;
};

// Reads the version resource of `path` with GetFileVersionInfo; `found` is
// false when the file has none or does not open.
VersionResource ReadVersionResource(const std::string& path);

}  // namespace testenv
