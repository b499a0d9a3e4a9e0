/*
 * Builds every message text of the three install windows: fixed texts are constants, and texts
 * that carry a value are functions that splice the given directory, path, name or exit code into a
 * sentence. Refused characters always pass through DescribeCharacters, so they are named the same
 * way everywhere. Texts that more than one window shows (interpreter not started, unsafe install
 * directory) are written once in the unnamed namespace, and each window's group points at them, so
 * all windows read alike.
 */
#include "install/InstallTexts.h"

#include "install/NameRules.h"

namespace install_texts {
namespace {

// Added after a newline to both name refusals; it lists the same set that UnsafeNameCharacters
// accepts, so the advice matches the check.
const char* const kNameCharacters = "Use only letters, digits, \"-\", \"_\" and \".\".";
// The install, update and apps groups each point their kInterpreterNotStarted at this one text.
const char* const kInterpreterNotStartedText =
    "The command interpreter (cmd.exe) could not be started, so the batch file did not run.";

// The extensions the interpreter tries for a batch file named without one.
const char* const kBatchExtensions = " (.com, .exe, .bat or .cmd)";

// `characters` is the refused set, rendered by DescribeCharacters: for the set "%&" the text reads
// 'contains "%", "&", which...'.
std::string UnsafeInstallDirectoryText(const std::string& directory, const std::string& characters) {
    return "The install directory " + directory + " contains " + DescribeCharacters(characters) +
           ", which a command line cannot pass safely. Use a directory without these characters.";
}

}  // namespace

// Kept outside the window groups because any of the three windows may show it.
std::string NetworkInstallDirectory(const std::string& directory) {
    return "The install directory " + directory +
           " is on a network share, where the command interpreter cannot run batch files. Map the share to a drive "
           "letter and choose the install directory on that drive.";
}

namespace install_window {
// Unlike the update window's text of the same name, this one adds that a default device list is
// used instead.
const char* const kDeviceTypesFileWontOpen =
    "The file oxadevicetypes.dat won't open. Check install Directory source.\n Using default list of devices";
const char* const kSelectCallLettersAndType = "You have to select both call letters and system devices.";
const char* const kInstallationSuccessful = "System installation was successful  ";
// Points at the shared text, so the wording can be changed in one place.
const char* const kInterpreterNotStarted = kInterpreterNotStartedText;

std::string CannotCreateRoot(const std::string& root) {
    return "Could not create oxa subdirectory " + root + ".  Check Permissions";
}
// "nn" stands for the number part in the text. With root C:\oxa and baseName rova-rk7 it reads
// "Could not open any C:\oxa\rova-rk7nn subdirectories for output file".
std::string NoFreeSystemNumber(const std::string& root, const std::string& baseName) {
    return "Could not open any " + root + "\\" + baseName + "nn subdirectories for output file";
}
std::string SetupFileNotOpened(const std::string& path) { return "Setup file " + path + " could not be opened"; }
// The second line tells the user that the failure stopped the procedure before the batch file ran.
std::string SetupFileNotWritten(const std::string& path, const std::string& reason) {
    return "Setup file " + path + " could not be written: " + reason + "\nThe setup batch file was not run.";
}
// The refused characters come first and the allowed set follows on a new line. For call letters
// "ro va&", the refused set " &" is described as 'blank, "&"'.
std::string UnsafeCallLetters(const std::string& characters) {
    return "The call letters may not contain " + DescribeCharacters(characters) + ".\n" + kNameCharacters;
}
std::string UnsafeSystemType(const std::string& characters) {
    return "The system type may not contain " + DescribeCharacters(characters) + ".\n" + kNameCharacters;
}
std::string UnsafeInstallDirectory(const std::string& directory, const std::string& characters) {
    return UnsafeInstallDirectoryText(directory, characters);
}
// kBatchExtensions follows the bare batch name, because the interpreter looked for the name with
// any of those extensions.
std::string SetupBatchMissing(const std::string& batchName, const std::string& directory) {
    return "There is no setup batch file " + batchName + kBatchExtensions + " in the install directory " + directory +
           ", so nothing was installed.";
}
// std::to_string prints the exit code in decimal, as the batch file returned it.
std::string SetupBatchFailed(const std::string& batchFile, unsigned long exitCode, const std::string& systemName) {
    return "The setup batch file " + batchFile + " ended with exit code " + std::to_string(exitCode) +
           ", so the installation of " + systemName + " may be incomplete.";
}
}  // namespace install_window

namespace update_window {
const char* const kSelectSystem = "You have to select a system device.";
const char* const kDeviceTypesFileWontOpen = "The file oxadevicetypes.dat won't open. Check install Directory source.";
const char* const kInterpreterNotStarted = kInterpreterNotStartedText;

// Unlike the install-window texts, this one repeats the offending value (the system name) before
// the refused characters.
std::string UnsafeSystemName(const std::string& name, const std::string& characters) {
    return "The system name " + name + " may not contain " + DescribeCharacters(characters) +
           ", so it cannot be updated.\n" + kNameCharacters;
}
std::string UnsafeInstallDirectory(const std::string& directory, const std::string& characters) {
    return UnsafeInstallDirectoryText(directory, characters);
}
std::string UpgradeBatchMissing(const std::string& batchName, const std::string& directory,
                                const std::string& systemName) {
    return "There is no upgrade batch file " + batchName + kBatchExtensions + " in the install directory " +
           directory + ", so " + systemName + " was not updated.";
}
std::string UpgradeBatchFailed(const std::string& batchFile, unsigned long exitCode, const std::string& systemName) {
    return "The upgrade batch file " + batchFile + " ended with exit code " + std::to_string(exitCode) +
           ", so the update of " + systemName + " may be incomplete.";
}
}  // namespace update_window

namespace apps_window {
const char* const kInterpreterNotStarted = kInterpreterNotStartedText;

std::string UnsafeBatchPath(const std::string& path, const std::string& characters) {
    return "The path of the batch file " + path + " contains " + DescribeCharacters(characters) +
           ", which a command line cannot pass safely, so it is not run.";
}
// Says only that the package lies outside; the reason comes from StaysInsideDirectory, which
// refuses drives, leading separators and parts made only of dots.
std::string PackageOutsideInstallDirectory(const std::string& package) {
    return "The package directory " + package + " does not lie inside the install directory, so it is not run.";
}
const char* const kNothingToRun = "There is no batch file to run: choose a package and one of its batch files.";
std::string BatchMissing(const std::string& path) { return "The batch file " + path + " is missing, so it was not run."; }
std::string BatchFailed(const std::string& path, unsigned long exitCode) {
    return "The batch file " + path + " ended with exit code " + std::to_string(exitCode) +
           ", so the package may not be installed completely.";
}
// Same opening as BatchFailed, but it reports success, so only the ending tells the two apart.
std::string BatchSucceededRestartNeeded(const std::string& path, unsigned long exitCode) {
    return "The batch file " + path + " ended with exit code " + std::to_string(exitCode) +
           ": the package was installed, and Windows must restart to finish the installation.";
}
}  // namespace apps_window

}  // namespace install_texts
