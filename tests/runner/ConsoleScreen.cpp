// A console for a test: takes a console of its own, runs a command line in
// it (the command's standard output and error are that console), waits for
// it, then writes what the console's screen shows, read as UTF-16, into a
// file in UTF-8, one line per row without the blanks that fill the row.
//
//   tarsel_console_screen <screen file> <program> [arguments...]
//
// Ends with the command's exit code, or 99 when something failed.
#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::wstring Quoted(const std::wstring& argument) { return L"\"" + argument + L"\""; }

// Every row of the screen up to the cursor's.
std::string ScreenText() {
    const win::UniqueHandleKernel screen(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                                       nullptr));
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!screen || !::GetConsoleScreenBufferInfo(screen.get(), &info)) return "(no screen)";
    std::string text;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring cells(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ::ReadConsoleOutputCharacterW(screen.get(), cells.data(), info.dwSize.X, COORD{0, row}, &read);
        cells.resize(read);
        cells.erase(cells.find_last_not_of(L' ') + 1);
        text += Utf8FromWide(cells) + "\n";
    }
    return text;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** const arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr || count < 3) return 99;
    const std::wstring screenFile = arguments[1];
    std::wstring commandLine;
    for (int i = 2; i < count; ++i) commandLine += (i > 2 ? L" " : L"") + Quoted(arguments[i]);
    ::LocalFree(arguments);

    // A console of its own, whatever this program was started with, and the
    // command's standard handles on it.
    ::FreeConsole();
    if (!::AllocConsole()) return 99;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const win::UniqueHandleKernel output(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                                                       0, nullptr));
    const win::UniqueHandleKernel input(::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0,
                                                      nullptr));
    if (!output || !input) return 99;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                          &started))
        return 99;
    const win::UniqueHandleKernel process(started.hProcess);
    const win::UniqueHandleKernel thread(started.hThread);
    DWORD exitCode = 99;
    if (::WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0 || !::GetExitCodeProcess(process.get(), &exitCode))
        ::TerminateProcess(process.get(), 99);
    std::ofstream(std::filesystem::path(screenFile), std::ios::binary) << ScreenText();
    return static_cast<int>(exitCode);
}
