#include "install/InstallTexts.h"

#include "install/NameRules.h"

namespace install_texts {
namespace {

const char* const kNameCharacters = "Use only letters, digits, \"-\", \"_\" and \".\".";
const char* const kInterpreterNotStartedText =
    "The command interpreter (cmd.exe) could not be started, so the batch file did not run.";

std::string UnsafeInstallDirectoryText(const std::string& directory, const std::string& characters) {
    return "The install directory " + directory + " contains " + DescribeCharacters(characters) +
           ", which a command line cannot pass safely. Use a directory without these characters.";
}

}  // namespace

namespace install_window {
const char* const kDeviceTypesFileWontOpen =
    "The file oxadevicetypes.dat won't open. Check install Directory source.\n Using default list of devices";
const char* const kSelectCallLettersAndType = "You have to select both call letters and system devices.";
const char* const kInstallationSuccessful = "System installation was successful  ";
const char* const kInterpreterNotStarted = kInterpreterNotStartedText;

std::string CannotCreateRoot(const std::string& root) {
    return "Could not create oxa subdirectory " + root + ".  Check Permissions";
}
std::string NoFreeSystemNumber(const std::string& root, const std::string& baseName) {
    return "Could not open any " + root + "\\" + baseName + "nn subdirectories for output file";
}
std::string SetupFileNotOpened(const std::string& path) { return "Setup file " + path + " could not be opened"; }
std::string UnsafeCallLetters(const std::string& characters) {
    return "The call letters may not contain " + DescribeCharacters(characters) + ".\n" + kNameCharacters;
}
std::string UnsafeSystemType(const std::string& characters) {
    return "The system type may not contain " + DescribeCharacters(characters) + ".\n" + kNameCharacters;
}
std::string UnsafeInstallDirectory(const std::string& directory, const std::string& characters) {
    return UnsafeInstallDirectoryText(directory, characters);
}
}  // namespace install_window

namespace update_window {
const char* const kSelectSystem = "You have to select a system device.";
const char* const kDeviceTypesFileWontOpen = "The file oxadevicetypes.dat won't open. Check install Directory source.";
const char* const kInterpreterNotStarted = kInterpreterNotStartedText;

std::string UnsafeSystemName(const std::string& name, const std::string& characters) {
    return "The system name " + name + " may not contain " + DescribeCharacters(characters) +
           ", so it cannot be updated.\n" + kNameCharacters;
}
std::string UnsafeInstallDirectory(const std::string& directory, const std::string& characters) {
    return UnsafeInstallDirectoryText(directory, characters);
}
}  // namespace update_window

namespace apps_window {
const char* const kInterpreterNotStarted = kInterpreterNotStartedText;

std::string UnsafeBatchPath(const std::string& path, const std::string& characters) {
    return "The path of the batch file " + path + " contains " + DescribeCharacters(characters) +
           ", which a command line cannot pass safely, so it is not run.";
}
std::string PackageOutsideInstallDirectory(const std::string& package) {
    return "The package directory " + package + " does not lie inside the install directory, so it is not run.";
}
}  // namespace apps_window

}  // namespace install_texts
