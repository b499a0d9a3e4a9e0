/*
 * Finds the settings file beside the program by cutting the program path at its last backslash.
 */
#include "app/SettingsPath.h"

std::string ProgramDirectoryOf(const std::string& programPath) {
    const std::string::size_type slash = programPath.rfind('\\');
    return slash == std::string::npos ? std::string() : programPath.substr(0, slash);
}

std::string SettingsPathFromProgramPath(const std::string& programPath) {
    // With no backslash in the path, this gives "\TarselInstallUtility.ini", a path from the
    // drive's root.
    return ProgramDirectoryOf(programPath) + "\\TarselInstallUtility.ini";
}
