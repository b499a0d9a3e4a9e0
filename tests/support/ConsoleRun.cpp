#include "ConsoleRun.h"

#include "TestEnvironment.h"

#include <windows.h>

#include <algorithm>

namespace testenv {

ConsoleRun RunConsoleProgram(const std::string& program, const std::string& arguments, const std::string& directory,
                             unsigned long timeoutMs) {
    ConsoleRun ran;
    // In the temporary folder, not in `directory` (a program folder that an
    // uninstaller must leave empty), and files of their own for each run:
    // Wine may hold the last run's open for a moment after its end (a
    // sharing violation when they are made again).
    static int runs = 0;
    ++runs;
    char temporary[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temporary);
    const std::string prefix = std::string(temporary) + "console-run-" + std::to_string(::GetCurrentProcessId()) +
                               "-" + std::to_string(runs);
    const std::string outPath = prefix + "-stdout.txt";
    const std::string errPath = prefix + "-stderr.txt";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const win::UniqueHandleKernel out(::CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const win::UniqueHandleKernel err(::CreateFileA(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const win::UniqueHandleKernel in(::CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                   &inherited, OPEN_EXISTING, 0, nullptr));
    if (!out || !err || !in) return ran;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION started{};
    std::string line = "\"" + program + "\" " + arguments;
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          directory.c_str(), &startup, &started))
        return ran;
    const win::UniqueHandleKernel process(started.hProcess);
    const win::UniqueHandleKernel thread(started.hThread);
    DWORD code = 0;
    if (::WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(process.get(), &code)) {
        ::TerminateProcess(process.get(), 99);
        ::WaitForSingleObject(process.get(), 5000);
        return ran;
    }
    ran.code = static_cast<long>(code);
    ran.out = ReadFile(outPath);
    ran.err = ReadFile(errPath);
    // Deleted once the last handle goes (Wine's, a moment later).
    ::DeleteFileA(outPath.c_str());
    ::DeleteFileA(errPath.c_str());
    return ran;
}

std::string WithoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

}  // namespace testenv
