#include "shared/SystemLibrary.h"

#include "window/TextConversion.h"

#include <string>

namespace {

// Declared by the Windows headers only for newer target versions; present
// since Windows 7 with its loader update.
constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

std::wstring SystemDirectory() {
    wchar_t directory[MAX_PATH] = L"";
    const UINT length = ::GetSystemDirectoryW(directory, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(directory, length) : std::wstring();
}

}  // namespace

HMODULE LoadSystemLibrary(const char* name) {
    const std::wstring file = WideFromUtf8(name);
    if (HMODULE module = ::LoadLibraryExW(file.c_str(), nullptr, kSearchSystem32)) return module;
    // A system without the search flags refuses them: name the file by its
    // full path in the system directory instead.
    if (::GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
    const std::wstring directory = SystemDirectory();
    if (directory.empty()) return nullptr;
    return ::LoadLibraryExW((directory + L"\\" + file).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void LoadLibrariesFromSystemDirectoryOnly() {
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDefault != nullptr && setDefault(kSearchSystem32)) return;
    // Without it, at least the current directory leaves the search.
    ::SetDllDirectoryW(L"");
}
