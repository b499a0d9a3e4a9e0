#include "shared/SystemLibrary.h"

#include <string>

namespace {

// Declared by the Windows headers only for newer target versions; present
// since Windows 7 with its loader update.
constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

std::string SystemDirectory() {
    char directory[MAX_PATH] = "";
    const UINT length = ::GetSystemDirectoryA(directory, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(directory, length) : std::string();
}

}  // namespace

HMODULE LoadSystemLibrary(const char* name) {
    if (HMODULE module = ::LoadLibraryExA(name, nullptr, kSearchSystem32)) return module;
    // A system without the search flags refuses them: name the file by its
    // full path in the system directory instead.
    if (::GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
    const std::string directory = SystemDirectory();
    if (directory.empty()) return nullptr;
    return ::LoadLibraryExA((directory + "\\" + name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void LoadLibrariesFromSystemDirectoryOnly() {
    const HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDefault != nullptr && setDefault(kSearchSystem32)) return;
    // Without it, at least the current directory leaves the search.
    ::SetDllDirectoryA("");
}
