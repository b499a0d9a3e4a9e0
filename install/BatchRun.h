// What became of one run of a setup, upgrade or package batch file: enough to
// tell the user, and to keep a record of it.
#pragma once

#include <chrono>
#include <string>

// Exit codes of an installer that succeeded and needs Windows to restart
// (ERROR_SUCCESS_REBOOT_REQUIRED), or has started the restart itself
// (ERROR_SUCCESS_REBOOT_INITIATED). A package batch file passes them on.
inline constexpr unsigned long kExitCodeRestartRequired = 3010;
inline constexpr unsigned long kExitCodeRestartStarted = 1641;

struct BatchRun {
    // The batch file as found (full path with its extension); empty when it
    // was not looked for or not found.
    std::string batchFile;
    // The system it was run for (empty for an application package).
    std::string system;
    // The interpreter's command and the directory it ran in; empty when the
    // run was refused before.
    std::string commandLine;
    std::string workingDirectory;
    // When the interpreter was started and when it ended (both unset when it
    // did not run).
    std::chrono::system_clock::time_point started;
    std::chrono::system_clock::time_point ended;
    // How long the interpreter ran, in whole seconds, by a clock that is
    // never set (RunStopwatch): the difference of the two times above is off
    // when the clock is changed during the run.
    long long seconds = 0;
    // True when the interpreter ran to its end; `exitCode` is then its code.
    bool ran = false;
    unsigned long exitCode = 0;
    // Why the run was refused or failed, as told to the user; empty on success.
    std::string failure;
    // True when the run succeeded with one of the restart exit codes above
    // (package batch files only): Windows must restart.
    bool restartNeeded = false;

    bool Succeeded() const { return ran && (exitCode == 0 || restartNeeded); }
};
