#include "utilities/OperationStarter.h"

#include "window/UniqueHandle.h"

#include <windows.h>

#include <cctype>
#include <vector>

namespace {

bool IsBatchFile(const std::string& path)
{
    const std::string::size_type dot = path.find_last_of('.');
    if (dot == std::string::npos || path.find_first_of('\\', dot) != std::string::npos)
        return false;
    std::string extension = path.substr(dot);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".bat" || extension == ".cmd";
}

std::string CommandInterpreter()
{
    char path[MAX_PATH] = "";
    const DWORD length = ::GetEnvironmentVariableA("ComSpec", path, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        return path;
    const UINT systemLength = ::GetSystemDirectoryA(path, MAX_PATH);
    if (systemLength == 0 || systemLength >= MAX_PATH)
        return "cmd.exe";
    return std::string(path) + "\\cmd.exe";
}

}  // namespace

std::string OperationCommandLine(const std::string& programPath) { return "\"" + programPath + "\" no_msg"; }

bool StartOperationProgram(const std::string& programPath, const std::string& workDir)
{
    std::string application = programPath;
    std::string commandLine = OperationCommandLine(programPath);
    if (IsBatchFile(programPath)) {
        // /s: the interpreter drops only the outer quotes, so the batch file
        // sees its quoted path and "no_msg" as written.
        application = CommandInterpreter();
        commandLine = "cmd.exe /d /s /c \"" + commandLine + "\"";
    }
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(application.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          workDir.empty() ? nullptr : workDir.c_str(), &startup, &process))
        return false;
    win::UniqueHandleKernel processHandle(process.hProcess);
    win::UniqueHandleKernel threadHandle(process.hThread);
    return true;
}
