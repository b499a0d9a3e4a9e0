// The device-types file "oxadevicetypes.dat" of an install source: device
// type codes separated by any white space; line structure does not matter.
#pragma once

#include <string>
#include <vector>

inline constexpr char kDeviceTypesFileName[] = "oxadevicetypes.dat";

// The codes offered when the install source has no readable device-types file.
std::vector<std::string> BuiltInDeviceTypes();

// Reads the codes of the file at `path` in file order (a code given twice is
// listed twice). Returns false, leaving `codes` empty, when the file does not
// open. A code is taken whole, whatever its length.
bool ReadDeviceTypesFile(const std::string& path, std::vector<std::string>& codes);
