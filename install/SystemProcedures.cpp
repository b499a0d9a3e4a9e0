/*
 * Runs the install and update procedures of the two windows. Each checks its names and install
 * directory against the name and path rules, shows the first problem in a message box and stops.
 * It then makes the install directory current and runs the built setup or upgrade command through
 * the command interpreter. Before the setup runs, install also claims the lowest free numbered
 * system directory under the system root and writes the system name into that directory's name
 * file.
 */
#include "install/SystemProcedures.h"

#include "install/CommandLines.h"
#include "install/CommandRunner.h"
#include "install/DeviceTypesFile.h"
#include "install/InstallTexts.h"
#include "install/NameRules.h"
#include "shared/SystemName.h"
#include "window/AppMessageBox.h"

#include <windows.h>

#include <fstream>

namespace {

namespace install_messages = install_texts::install_window;
namespace update_messages = install_texts::update_window;

// Lower case as the system's ANSI code page has it (the install directory may
// hold letters beyond ASCII).
std::string ToLowerAnsi(std::string text) {
    // The call lowers the copy in place through its buffer, and an empty text is returned without
    // the call.
    if (!text.empty()) ::CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// Checks the typed values of an install; shows what is wrong with the first
// bad one.
bool CheckInstallValues(const std::string& installDirectory, const std::string& callLetters,
                        const std::string& systemType) {
    // The checks run in a fixed order (call letters, type, then directory), and each one returns
    // on failure, so only one problem is shown at a time.
    std::string bad = UnsafeNameCharacters(callLetters);
    if (!bad.empty()) {
        win::AppMessageBox(install_messages::UnsafeCallLetters(bad));
        return false;
    }
    bad = UnsafeNameCharacters(systemType);
    if (!bad.empty()) {
        win::AppMessageBox(install_messages::UnsafeSystemType(bad));
        return false;
    }
    bad = UnsafePathCharacters(installDirectory);
    if (!bad.empty()) {
        win::AppMessageBox(install_messages::UnsafeInstallDirectory(installDirectory, bad));
        return false;
    }
    return true;
}

}  // namespace

bool InstallNewSystem(std::string& installDirectory, const std::string& callLetters, const std::string& systemType) {
    if (!CheckInstallValues(installDirectory, callLetters, systemType)) return false;

    // A root that already exists counts as success. Any other failure stops the procedure before
    // anything is lower-cased or numbered.
    if (!::CreateDirectoryA(kSystemRoot, nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        win::AppMessageBox(install_messages::CannotCreateRoot(kSystemRoot));
        return false;
    }
    // This runs only after the checks and the root have succeeded, so a refused install leaves the
    // caller's directory text as it was.
    installDirectory = ToLowerAnsi(installDirectory);

    // The lowest number whose directory can be created is taken; a number in
    // use (by a directory or a file) or failing for any other reason is passed.
    const std::string baseName = SystemBaseName(callLetters, systemType);
    std::string systemName;
    // The loop ends at the first directory that is created. If number 1 exists, its
    // CreateDirectoryA fails and number 2 is tried, and so on up to kHighestSystemNumber.
    for (int number = 1; number <= kHighestSystemNumber && systemName.empty(); ++number) {
        const std::string candidate = NumberedSystemName(baseName, number);
        if (::CreateDirectoryA(SystemDirectoryPath(candidate).c_str(), nullptr)) systemName = candidate;
    }
    if (systemName.empty()) {
        win::AppMessageBox(install_messages::NoFreeSystemNumber(kSystemRoot, baseName));
        return false;
    }

    const std::string systemDirectory = SystemDirectoryPath(systemName);
    const std::string nameFile = ToLowerAscii(systemDirectory + "\\" + kSystemNameFile);
    {
        // trunc leaves only this name in a file that already existed. The enclosing block closes
        // the file, which flushes it before the setup batch file runs.
        std::ofstream file(nameFile, std::ios::out | std::ios::trunc);
        if (!file.is_open()) {
            win::AppMessageBox(install_messages::SetupFileNotOpened(nameFile));
            // The new system directory stays behind without a name file, and a later install
            // passes over its number.
            return false;
        }
        file << systemName;
    }

    ::SetCurrentDirectoryA(installDirectory.c_str());
    // The command runs with the install directory made current just above.
    if (!RunInterpreterAndWait(SetupCommand(installDirectory, systemType, systemDirectory, systemName))) {
        win::AppMessageBox(install_messages::kInterpreterNotStarted);
        return false;
    }
    return true;
}

void UpdateInstalledSystem(const std::string& installDirectory, const std::string& systemName,
                           const std::string& systemType) {
    // The type is checked only when the name passes. Either refusal shows the system-name text,
    // which names `systemName` even when the bad characters came from the type.
    std::string bad = UnsafeNameCharacters(systemName);
    if (bad.empty()) bad = UnsafeNameCharacters(systemType);
    if (!bad.empty()) {
        win::AppMessageBox(update_messages::UnsafeSystemName(systemName, bad));
        return;
    }

    // A local copy is used, so the lower-casing below never reaches the caller.
    std::string workingDirectory = installDirectory;
    // The device-types file marks the directory as an install source.
    if (!std::ifstream(installDirectory + "\\" + kDeviceTypesFileName).is_open()) {
        win::AppMessageBox(update_messages::kDeviceTypesFileWontOpen);
        return;
    }
    // This check comes after the device-types probe, so a directory without that file is reported
    // as such even when its path also holds refused characters.
    bad = UnsafePathCharacters(workingDirectory);
    if (!bad.empty()) {
        win::AppMessageBox(update_messages::UnsafeInstallDirectory(workingDirectory, bad));
        return;
    }

    workingDirectory = ToLowerAnsi(workingDirectory);
    ::SetCurrentDirectoryA(workingDirectory.c_str());
    // The only failure reported here is an interpreter that could not start, and the procedure
    // returns nothing in either case.
    if (!RunInterpreterAndWait(UpgradeCommand(workingDirectory, systemType, systemName))) {
        win::AppMessageBox(update_messages::kInterpreterNotStarted);
    }
}
