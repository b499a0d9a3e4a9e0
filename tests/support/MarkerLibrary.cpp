// A stand-in library for the tests of library loading. Copied under the name
// of a system library (vdmdbg.dll), it shows whether a process loaded it: when
// loaded, it leaves an empty file "<its own path>.loaded" beside itself.
#include <windows.h>

#include <cstring>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    const wchar_t suffix[] = L".loaded";
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = ::GetModuleFileNameW(instance, path, MAX_PATH);
    if (length == 0 || length + sizeof(suffix) / sizeof(wchar_t) > MAX_PATH) return TRUE;
    std::memcpy(path + length, suffix, sizeof(suffix));
    HANDLE marker = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker != INVALID_HANDLE_VALUE) ::CloseHandle(marker);
    return TRUE;
}

// The entry point the server check looks up in VDMDBG.DLL, so that a process
// that took this library for the real one would go on using it.
extern "C" __declspec(dllexport) INT WINAPI VDMEnumTaskWOWEx(DWORD, void*, LPARAM) { return 0; }
