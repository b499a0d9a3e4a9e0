// The device-types file "oxadevicetypes.dat" of an install source: device
// type codes separated by any white space; line structure does not matter.
// Sites write it in UTF-8 (with or without a byte-order mark) or in the PC's
// ANSI code page; the codes are UTF-8 once read.
#pragma once

#include "shared/TextFile.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr char kDeviceTypesFileName[] = "oxadevicetypes.dat";

// The codes offered when the install source has no readable device-types file.
std::vector<std::string> BuiltInDeviceTypes();

// The codes of a device-types file's text (UTF-8) in file order: the runs
// between blanks, tabs and line ends. A code given twice is listed twice,
// and a code is taken whole, whatever its length.
std::vector<std::string> DeviceTypesFromText(std::string_view text);

// Reads the codes of the file at `path` (UTF-8); a file that is not UTF-8
// is converted with `fromAnsi` (Utf8FromAnsi on Windows). Returns false,
// leaving `codes` empty, when the file does not open or cannot be read.
bool ReadDeviceTypesFile(const std::string& path, std::vector<std::string>& codes, const AnsiToUtf8& fromAnsi);
