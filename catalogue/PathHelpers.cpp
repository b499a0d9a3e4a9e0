/*
 * Cuts a path after its last backslash, so the configuration path is the program's directory
 * followed by the configuration file name.
 */
#include "catalogue/PathHelpers.h"

void StripToDirectory(std::string& path)
{
    const std::string::size_type lastBackslash = path.find_last_of('\\');
    // Without a backslash nothing is kept, so the configuration path is the bare file name.
    if (lastBackslash == std::string::npos)
        path.clear();
    else
        path.erase(lastBackslash + 1);
}

std::string ConfigurationPathFromProgramPath(const std::string& programPath)
{
    std::string path = programPath;
    StripToDirectory(path);
    return path + kConfigurationFileName;
}
