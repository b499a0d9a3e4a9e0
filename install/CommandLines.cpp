/*
 * Builds the install command lines by joining strings. Only the batch file's path is quoted, and
 * InterpreterCommandLine quotes the whole command once more for cmd.exe.
 */
#include "install/CommandLines.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string SetupCommand(const std::string& installDirectory, const std::string& systemType,
                         const std::string& systemDirectory, const std::string& systemName) {
    return Quoted(installDirectory + "\\OXASETUP-" + systemType) + " " + systemDirectory + " " + systemName;
}

std::string UpgradeCommand(const std::string& installDirectory, const std::string& systemType,
                           const std::string& systemName) {
    return Quoted(installDirectory + "\\" + systemType + "-UPGRADE") + " " + systemName;
}

std::string PackageDirectory(const std::string& installDirectory, const std::string& package) {
    return installDirectory + "\\" + package;
}

std::string PackageCommand(const std::string& installDirectory, const std::string& package,
                           const std::string& batchFile) {
    return Quoted(PackageDirectory(installDirectory, package) + "\\" + batchFile);
}

std::string InterpreterCommandLine(const std::string& command) {
    // For the command "c:\src\OXASETUP-LX" A B, the line ends /c ""c:\src\OXASETUP-LX" A B", and
    // /s removes only that outer pair.
    return "cmd.exe /d /v:off /s /c " + Quoted(command);
}
