// Where the settings file lives: beside the program.
#pragma once

#include <string>

// The program's directory: `programPath` with its last backslash and
// everything after it removed (all of it when it holds no backslash).
std::string ProgramDirectoryOf(const std::string& programPath);

// ProgramDirectoryOf(programPath) + "\TarselInstallUtility.ini".
std::string SettingsPathFromProgramPath(const std::string& programPath);
