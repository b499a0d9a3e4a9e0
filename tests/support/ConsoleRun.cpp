#include "ConsoleRun.h"

#include "TestEnvironment.h"
#include "window/TextConversion.h"

#include <windows.h>

#include <algorithm>

namespace testenv {

namespace {

// Standard output and standard error go to temporary files, standard input
// reads nothing. The files are in the temporary folder, not in the program's
// directory (a program folder that an uninstaller must leave empty), and of
// their own for each run: Wine may hold the last run's open for a moment
// after its end (a sharing violation when they are made again).
bool StartWithFiles(const std::string& program, const std::string& arguments, const std::string& directory,
                    DWORD flags, PROCESS_INFORMATION& started, std::string& outPath, std::string& errPath) {
    static int runs = 0;
    ++runs;
    wchar_t temporary[MAX_PATH] = L"";
    ::GetTempPathW(MAX_PATH, temporary);
    const std::string prefix = Utf8FromWide(temporary) + "console-run-" + std::to_string(::GetCurrentProcessId()) +
                               "-" + std::to_string(runs);
    outPath = prefix + "-stdout.txt";
    errPath = prefix + "-stderr.txt";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const win::UniqueHandleKernel out(::CreateFileW(WideFromUtf8(outPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const win::UniqueHandleKernel err(::CreateFileW(WideFromUtf8(errPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const win::UniqueHandleKernel in(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                   &inherited, OPEN_EXISTING, 0, nullptr));
    if (!out || !err || !in) return false;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    std::wstring line = WideFromUtf8("\"" + program + "\" " + arguments);
    return ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                            WideFromUtf8(directory).c_str(), &startup, &started) != FALSE;
}

// Waits for `process` and reads back its output; the files are deleted.
ConsoleRun Collect(HANDLE process, const std::string& outPath, const std::string& errPath, unsigned long timeoutMs) {
    ConsoleRun ran;
    DWORD code = 0;
    if (::WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0 || !::GetExitCodeProcess(process, &code)) {
        ::TerminateProcess(process, 99);
        ::WaitForSingleObject(process, 5000);
        ran.out = ReadFile(outPath);
        ran.err = ReadFile(errPath);
        return ran;
    }
    ran.code = static_cast<long>(code);
    ran.out = ReadFile(outPath);
    ran.err = ReadFile(errPath);
    // Deleted once the last handle goes (Wine's, a moment later).
    ::DeleteFileW(WideFromUtf8(outPath).c_str());
    ::DeleteFileW(WideFromUtf8(errPath).c_str());
    return ran;
}

}  // namespace

ConsoleRun RunConsoleProgram(const std::string& program, const std::string& arguments, const std::string& directory,
                             unsigned long timeoutMs) {
    PROCESS_INFORMATION started{};
    std::string outPath;
    std::string errPath;
    if (!StartWithFiles(program, arguments, directory, CREATE_NO_WINDOW, started, outPath, errPath))
        return ConsoleRun();
    const win::UniqueHandleKernel process(started.hProcess);
    const win::UniqueHandleKernel thread(started.hThread);
    return Collect(process.get(), outPath, errPath, timeoutMs);
}

BackgroundConsoleRun::~BackgroundConsoleRun() {
    if (m_process == nullptr) return;
    ::TerminateProcess(m_process, 99);
    ::WaitForSingleObject(m_process, 5000);
    ::CloseHandle(m_process);
}

bool BackgroundConsoleRun::Start(const std::string& program, const std::string& arguments,
                                 const std::string& directory) {
    PROCESS_INFORMATION started{};
    if (!StartWithFiles(program, arguments, directory, CREATE_NO_WINDOW, started, m_outPath, m_errPath))
        return false;
    ::CloseHandle(started.hThread);
    m_process = started.hProcess;
    return true;
}

ConsoleRun BackgroundConsoleRun::Finish(unsigned long timeoutMs) {
    if (m_process == nullptr) return ConsoleRun();
    ConsoleRun ran = Collect(m_process, m_outPath, m_errPath, timeoutMs);
    ::CloseHandle(m_process);
    m_process = nullptr;
    return ran;
}

std::string BackgroundConsoleRun::OutputSoFar() const { return ReadFile(m_outPath); }

std::string WithoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

}  // namespace testenv
