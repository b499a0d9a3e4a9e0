/*
 * Carries out the three runs behind the install windows: a new system's setup, an installed
 * system's upgrade and a package's batch file. Each builds a BatchRun step by step. It refuses a
 * network install directory, checks names and paths for unsafe characters, finds the batch file,
 * sets the working directory and command line, then runs it through RunFromWorkingDirectory. Every
 * failure goes through Reported, which shows the message and returns the run as filled so far,
 * with the message as its failure, so callers record failed runs too. A nonzero exit code is a
 * failure, except for a package's two restart codes.
 */
#include "install/InstallProcedures.h"

#include "history/RunStopwatch.h"
#include "install/CheckedFileWrite.h"
#include "install/CommandLines.h"
#include "install/CommandRunner.h"
#include "install/DeviceTypesFile.h"
#include "install/InstallTexts.h"
#include "install/NameRules.h"
#include "shared/SystemName.h"
#include "window/AppMessageBox.h"
#include "window/TextConversion.h"

#include <windows.h>

#include <fstream>
#include <utility>

namespace {

namespace install_messages = install_texts::install_window;
namespace update_messages = install_texts::update_window;
namespace apps_messages = install_texts::apps_window;

// Lower case as Windows has it for every script (the install directory may
// hold letters beyond ASCII).
std::string ToLower(const std::string& text) {
    std::wstring wide = WideFromUtf8(text);
    // Lowered in place in UTF-16; the empty check keeps a zero length from reaching the call.
    if (!wide.empty()) ::CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return Utf8FromWide(wide);
}

// False also for a directory that already exists; callers that accept one look at GetLastError.
bool MakeDirectory(const std::string& path) { return ::CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr) != FALSE; }

// What is wrong with the first bad value of an install, or an empty text.
std::string InstallValuesProblem(const std::string& installDirectory, const std::string& callLetters,
                                 const std::string& systemType) {
    // Checked in this order, and only the first bad value is reported.
    std::string bad = UnsafeNameCharacters(callLetters);
    if (!bad.empty()) return install_messages::UnsafeCallLetters(bad);
    bad = UnsafeNameCharacters(systemType);
    if (!bad.empty()) return install_messages::UnsafeSystemType(bad);
    bad = UnsafePathCharacters(installDirectory);
    if (!bad.empty()) return install_messages::UnsafeInstallDirectory(installDirectory, bad);
    return {};
}

// Shows `message` and keeps it as the run's failure.
BatchRun Reported(BatchRun run, const std::string& message) {
    win::AppMessageBox(message);
    run.failure = message;
    return run;
}

// Makes the run's working directory current (a failure there shows in the
// batch file's own work) and runs its command line there, waiting for it.
void RunFromWorkingDirectory(BatchRun& run) {
    ::SetCurrentDirectoryW(WideFromUtf8(run.workingDirectory).c_str());
    // The elapsed seconds come from the stopwatch, while the start and end come from the wall
    // clock.
    const auto started = std::chrono::system_clock::now();
    const RunStopwatch stopwatch;
    const std::optional<unsigned long> exitCode = RunInterpreterAndWait(run.commandLine, run.workingDirectory);
    // When the interpreter did not start, ran stays false and no times are set; callers test ran.
    if (!exitCode) return;
    run.seconds = stopwatch.ElapsedSeconds();
    run.started = started;
    run.ended = std::chrono::system_clock::now();
    run.ran = true;
    run.exitCode = *exitCode;
}

}  // namespace

// Takes the install directory by reference and lower-cases it once the system root exists, so the
// caller's copy changes too.
BatchRun InstallNewSystem(std::string& installDirectory, const std::string& callLetters,
                          const std::string& systemType) {
    BatchRun run;
    if (IsNetworkPath(installDirectory))
        return Reported(std::move(run), install_texts::NetworkInstallDirectory(installDirectory));
    const std::string problem = InstallValuesProblem(installDirectory, callLetters, systemType);
    if (!problem.empty()) return Reported(std::move(run), problem);
    const std::string setupName = "OXASETUP-" + systemType;
    // FindCommandFile tries extensions in the interpreter's order, so the file recorded is the one
    // that the bare name in the command line runs.
    const std::optional<std::string> setup = FindCommandFile(installDirectory + "\\" + setupName);
    if (!setup) return Reported(std::move(run), install_messages::SetupBatchMissing(setupName, installDirectory));
    run.batchFile = *setup;

    // An existing root is accepted; any other failure stops the run before any system directory is
    // made.
    if (!MakeDirectory(kSystemRoot) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return Reported(std::move(run), install_messages::CannotCreateRoot(kSystemRoot));
    // Lowered only after the setup file was found under the given case; the command line and
    // working directory use the lowered form.
    installDirectory = ToLower(installDirectory);

    // The lowest number whose directory can be created is taken; a number in
    // use (by a directory or a file) or failing for any other reason is passed.
    const std::string baseName = SystemBaseName(callLetters, systemType);
    std::string systemName;
    // If the directories for numbers 1 and 2 cannot be created and the one for 3 can, the system
    // takes 3 and the loop ends; creating the directory is what claims the number.
    for (int number = 1; number <= kHighestSystemNumber && systemName.empty(); ++number) {
        const std::string candidate = NumberedSystemName(baseName, number);
        if (MakeDirectory(SystemDirectoryPath(candidate))) systemName = candidate;
    }
    // Reached only when every number from 1 to kHighestSystemNumber failed.
    if (systemName.empty())
        return Reported(std::move(run), install_messages::NoFreeSystemNumber(kSystemRoot, baseName));

    const std::string systemDirectory = SystemDirectoryPath(systemName);
    run.system = systemName;
    const std::string nameFile = ToLowerAscii(systemDirectory + "\\" + kSystemNameFile);
    // The setup batch file and every later window take the system's name
    // from this file: it is read back before anything runs. The name is
    // ASCII (NameRules), so the file is what it always was; it would be
    // UTF-8 without a byte-order mark beyond that.
    const CheckedWrite written = WriteCheckedFile(nameFile, systemName);
    // A file that cannot be created and one written but not holding the name are told apart, the
    // latter with the reason the check found.
    if (written.result == CheckedWrite::Result::NotOpened)
        return Reported(std::move(run), install_messages::SetupFileNotOpened(nameFile));
    if (written.result == CheckedWrite::Result::NotWritten)
        return Reported(std::move(run), install_messages::SetupFileNotWritten(nameFile, written.reason));

    run.workingDirectory = installDirectory;
    run.commandLine = SetupCommand(installDirectory, systemType, systemDirectory, systemName);
    RunFromWorkingDirectory(run);
    // The system directory and its name file stay in place when the setup does not start or fails.
    if (!run.ran) return Reported(std::move(run), install_messages::kInterpreterNotStarted);
    if (run.exitCode != 0)
        return Reported(std::move(run), install_messages::SetupBatchFailed(run.batchFile, run.exitCode, systemName));
    return run;
}

BatchRun UpdateInstalledSystem(const std::string& installDirectory, const std::string& systemName,
                               const std::string& systemType) {
    BatchRun run;
    if (IsNetworkPath(installDirectory))
        return Reported(std::move(run), install_texts::NetworkInstallDirectory(installDirectory));
    // The system name is checked first and the type only when the name is clean; both cases share
    // one message naming the system.
    std::string bad = UnsafeNameCharacters(systemName);
    if (bad.empty()) bad = UnsafeNameCharacters(systemType);
    if (!bad.empty()) return Reported(std::move(run), update_messages::UnsafeSystemName(systemName, bad));

    // The device-types file marks the directory as an install source.
    if (!std::ifstream(PathFromUtf8(installDirectory + "\\" + kDeviceTypesFileName)).is_open())
        return Reported(std::move(run), update_messages::kDeviceTypesFileWontOpen);
    // Checked after the device-types file opens, so a directory that is no install source is
    // reported as such first.
    bad = UnsafePathCharacters(installDirectory);
    if (!bad.empty())
        return Reported(std::move(run), update_messages::UnsafeInstallDirectory(installDirectory, bad));

    const std::string upgradeName = systemType + "-UPGRADE";
    const std::optional<std::string> upgrade = FindCommandFile(installDirectory + "\\" + upgradeName);
    if (!upgrade)
        return Reported(std::move(run),
                        update_messages::UpgradeBatchMissing(upgradeName, installDirectory, systemName));
    run.batchFile = *upgrade;

    // Lower-cased only for the working directory and command line; the upgrade file was looked up
    // under the given case.
    run.workingDirectory = ToLower(installDirectory);
    run.system = systemName;
    run.commandLine = UpgradeCommand(run.workingDirectory, systemType, systemName);
    RunFromWorkingDirectory(run);
    if (!run.ran) return Reported(std::move(run), update_messages::kInterpreterNotStarted);
    if (run.exitCode != 0)
        return Reported(std::move(run), update_messages::UpgradeBatchFailed(run.batchFile, run.exitCode, systemName));
    return run;
}

BatchRun RunPackageBatchFile(const std::string& installDirectory, const std::string& package,
                             const std::string& batchFile) {
    BatchRun run;
    if (IsNetworkPath(installDirectory))
        return Reported(std::move(run), install_texts::NetworkInstallDirectory(installDirectory));
    if (package.empty() || batchFile.empty()) return Reported(std::move(run), apps_messages::kNothingToRun);
    // The package name must pass StaysInsideDirectory before it is joined to the install
    // directory.
    if (!StaysInsideDirectory(package))
        return Reported(std::move(run), apps_messages::PackageOutsideInstallDirectory(package));
    const std::string batchPath = PackageDirectory(installDirectory, package) + "\\" + batchFile;
    // The whole joined path is checked, so the install directory, package and batch name all pass
    // the same rule.
    const std::string bad = UnsafePathCharacters(batchPath);
    if (!bad.empty()) return Reported(std::move(run), apps_messages::UnsafeBatchPath(batchPath, bad));
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(batchPath).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Reported(std::move(run), apps_messages::BatchMissing(batchPath));
    run.batchFile = batchPath;

    run.workingDirectory = PackageDirectory(installDirectory, package);
    run.commandLine = PackageCommand(installDirectory, package, batchFile);
    RunFromWorkingDirectory(run);
    if (!run.ran) return Reported(std::move(run), apps_messages::kInterpreterNotStarted);
    // Either restart code counts as success: restartNeeded is set, no failure is shown, and the
    // caller can tell of the restart.
    run.restartNeeded = run.exitCode == kExitCodeRestartRequired || run.exitCode == kExitCodeRestartStarted;
    if (run.exitCode != 0 && !run.restartNeeded)
        return Reported(std::move(run), apps_messages::BatchFailed(run.batchFile, run.exitCode));
    return run;
}
