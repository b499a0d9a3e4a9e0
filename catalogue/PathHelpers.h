#pragma once

#include <string>

// Name of the utility configuration file, which lies beside the executable.
inline constexpr char kConfigurationFileName[] = "TarselInstallUtility.ini";

// Cuts a path back so that it ends with its last backslash; a path without a
// backslash becomes empty (a file name appended to it is then relative to the
// current directory).
void StripToDirectory(std::string& path);

// The configuration file's path for a program started as programPath
// (argument 0 of its command line): its directory and the file name.
std::string ConfigurationPathFromProgramPath(const std::string& programPath);
