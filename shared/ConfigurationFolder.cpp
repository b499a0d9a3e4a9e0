/*
 * Decides where the site's files live. ConfigurationFolder uses the program's own folder when the
 * configuration file is there as a regular file, and otherwise the subfolder of ProgramData that
 * DataFolder gives. ConfigurationFilePath adds the file name to that folder. Nothing is cached, so
 * every call checks the disk again.
 */
#include "shared/ConfigurationFolder.h"

#include "catalogue/PathHelpers.h"
#include "shared/ProgramPath.h"
#include "window/TextConversion.h"

#include <windows.h>
#include <shlobj.h>

namespace {

bool IsFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    // A directory with the configuration's name does not count. Attributes that cannot be read
    // give false.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string InFolder(const std::string& folder, const char* name) { return folder + "\\" + name; }

}  // namespace

std::string DataFolder() {
    wchar_t programData[MAX_PATH] = L"";
    // Returns empty when the shell call fails or reports an empty path.
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, programData)) ||
        programData[0] == L'\0')
        return {};
    return InFolder(Utf8FromWide(programData), kDataFolderName);
}

std::string ConfigurationFolder() {
    const std::string programPath = GetProgramPath();
    // The program folder is everything before the last backslash. A path without one gives an
    // empty folder, which skips the check beside the program.
    const std::string::size_type slash = programPath.rfind('\\');
    const std::string programFolder = slash == std::string::npos ? std::string() : programPath.substr(0, slash);
    if (!programFolder.empty() && IsFile(InFolder(programFolder, kConfigurationFileName))) return programFolder;
    const std::string data = DataFolder();
    // Without a data folder the program's own folder is the only place left.
    return data.empty() ? programFolder : data;
}

std::string ConfigurationFilePath() { return InFolder(ConfigurationFolder(), kConfigurationFileName); }
