#include "utilities/OperationStarter.h"

#include "utilities/LaunchChecks.h"
#include "window/SystemErrorText.h"

#include <windows.h>

#include <vector>

namespace {

// The interpreter of the system directory: never one that the environment
// or the current directory names.
std::string CommandInterpreter()
{
    char path[MAX_PATH] = "";
    const UINT length = ::GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::string();
    return std::string(path) + "\\cmd.exe";
}

}  // namespace

std::string OperationCommandLine(const std::string& programPath) { return "\"" + programPath + "\" no_msg"; }

StartedProgram StartOperationProgram(const std::string& programPath, const std::string& workDir, bool suspended)
{
    StartedProgram started;
    std::string application = programPath;
    std::string commandLine = OperationCommandLine(programPath);
    if (IsBatchProgram(programPath)) {
        // /s: the interpreter drops only the outer quotes, so the batch file
        // sees its quoted path and "no_msg" as written. It is named as
        // Windows opens it, without dots or blanks at its end.
        application = CommandInterpreter();
        const std::string batchLine = OperationCommandLine(WithoutTrailingDotsAndBlanks(programPath));
        commandLine = "cmd.exe /d /v:off /s /c \"" + batchLine + "\"";
    }
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (application.empty() ||
        !::CreateProcessA(application.c_str(), writable.data(), nullptr, nullptr, FALSE, suspended ? CREATE_SUSPENDED : 0, nullptr,
                          workDir.empty() ? nullptr : workDir.c_str(), &startup, &process)) {
        started.failure = win::SystemErrorText(application.empty() ? ERROR_PATH_NOT_FOUND : ::GetLastError());
        return started;
    }
    started.thread.reset(process.hThread);
    started.process.reset(process.hProcess);
    return started;
}
