#include "shared/ConfigurationFolder.h"

#include "catalogue/PathHelpers.h"
#include "shared/ProgramPath.h"

#include <windows.h>
#include <shlobj.h>

namespace {

bool IsFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string InFolder(const std::string& folder, const char* name) { return folder + "\\" + name; }

}  // namespace

std::string DataFolder() {
    char programData[MAX_PATH] = "";
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, programData)) ||
        programData[0] == '\0')
        return {};
    return InFolder(programData, kDataFolderName);
}

std::string ConfigurationFolder() {
    const std::string programPath = GetProgramPath();
    const std::string::size_type slash = programPath.rfind('\\');
    const std::string programFolder = slash == std::string::npos ? std::string() : programPath.substr(0, slash);
    if (!programFolder.empty() && IsFile(InFolder(programFolder, kConfigurationFileName))) return programFolder;
    const std::string data = DataFolder();
    // Without a data folder the program's own folder is the only place left.
    return data.empty() ? programFolder : data;
}

std::string ConfigurationFilePath() { return InFolder(ConfigurationFolder(), kConfigurationFileName); }
