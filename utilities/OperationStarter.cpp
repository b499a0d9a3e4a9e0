#include "utilities/OperationStarter.h"

#include "utilities/LaunchChecks.h"
#include "window/SystemErrorText.h"
#include "window/TextConversion.h"

#include <windows.h>

#include <vector>

namespace {

// The interpreter of the system directory: never one that the environment
// or the current directory names.
std::wstring CommandInterpreter()
{
    wchar_t path[MAX_PATH] = L"";
    const UINT length = ::GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    return std::wstring(path, length) + L"\\cmd.exe";
}

}  // namespace

std::string OperationCommandLine(const std::string& programPath) { return "\"" + programPath + "\" no_msg"; }

StartedProgram StartOperationProgram(const std::string& programPath, const std::string& workDir, bool suspended)
{
    StartedProgram started;
    // Paths and the command line go to Windows in UTF-16, whatever their
    // characters.
    std::wstring application = WideFromUtf8(programPath);
    std::wstring commandLine = WideFromUtf8(OperationCommandLine(programPath));
    if (IsBatchProgram(programPath)) {
        // /s: the interpreter drops only the outer quotes, so the batch file
        // sees its quoted path and "no_msg" as written. It is named as
        // Windows opens it, without dots or blanks at its end.
        application = CommandInterpreter();
        const std::string batchLine = OperationCommandLine(WithoutTrailingDotsAndBlanks(programPath));
        commandLine = WideFromUtf8("cmd.exe /d /v:off /s /c \"" + batchLine + "\"");
    }
    // CreateProcessW may write into the command line it is given.
    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(L'\0');
    const std::wstring directory = WideFromUtf8(workDir);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (application.empty() ||
        !::CreateProcessW(application.c_str(), writable.data(), nullptr, nullptr, FALSE,
                          suspended ? CREATE_SUSPENDED : 0, nullptr, directory.empty() ? nullptr : directory.c_str(),
                          &startup, &process)) {
        started.failure = win::SystemErrorText(application.empty() ? ERROR_PATH_NOT_FOUND : ::GetLastError());
        return started;
    }
    started.thread.reset(process.hThread);
    started.process.reset(process.hProcess);
    return started;
}
