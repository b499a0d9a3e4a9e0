// Stands in for the system's icacls.exe in the installer's tests (Wine's
// does nothing but end with 0): appends its command line as one line to
// icacls-calls.txt beside itself, and ends with the number written in
// icacls-exit-code.txt beside itself, or with 0 when there is none.
#include <windows.h>

#include <fstream>
#include <string>

namespace {

std::wstring Beside(const std::wstring& name) {
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

}  // namespace

int main() {
    const std::wstring commandLine = ::GetCommandLineW();
    {
        std::wofstream calls(Beside(L"icacls-calls.txt").c_str(), std::ios::app);
        calls << commandLine << L"\n";
    }
    std::ifstream code(Beside(L"icacls-exit-code.txt").c_str());
    int exitCode = 0;
    if (code >> exitCode) return exitCode;
    return 0;
}
