// Looks for a running process by the tail of its executable path, through the
// process-status library loaded at run time (NT family only).
#pragma once

#include "window/UniqueHandle.h"

#include <windows.h>

#include <string>

class CProcessList {
public:
    CProcessList() = default;
    // Frees the libraries that were loaded, the process-status library first.
    virtual ~CProcessList();
    CProcessList(const CProcessList&) = delete;
    CProcessList& operator=(const CProcessList&) = delete;

    // Loads "PSAPI.DLL" and "VDMDBG.DLL" from the system directory and looks
    // up their entry points.
    // False at once, without a message, unless `platform` is the NT family (2);
    // a library that does not load is reported in a message box.
    bool LoadFunctions(DWORD platform);

    // True when some running process's executable path ends in `target`
    // (UTF-8; ASCII letter case ignored), whichever account runs it.
    bool FindProcess(const std::string& target) const;

    using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
    using EnumProcessModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
    using GetModuleFileNameExFn = DWORD(WINAPI*)(HANDLE, HMODULE, wchar_t*, DWORD);
    using VdmEnumTaskWowExFn = INT(WINAPI*)(DWORD, void*, LPARAM);

    win::UniqueModule psapiModule;
    win::UniqueModule vdmdbgModule;
    DWORD platformId = 0;
    EnumProcessesFn enumProcesses = nullptr;
    EnumProcessModulesFn enumProcessModules = nullptr;
    GetModuleFileNameExFn getModuleFileNameEx = nullptr;
    VdmEnumTaskWowExFn vdmEnumTaskWOWEx = nullptr;

private:
    // Full path of the process's executable in UTF-8, or an empty string.
    std::string ExecutablePath(DWORD processId) const;
};

// The executable path of a process in UTF-8, asked with the limited query
// right that every account is given, also for services and other users'
// processes.
// Empty when the process cannot be queried.
std::string ImagePathByLimitedQuery(DWORD processId);

// True when a process tail-named `target` ends `path` (case ignored); a path
// shorter than the target never matches.
bool PathEndsWith(const std::string& path, const std::string& target);

// True when a process whose executable is "Nfs_serv.EXE" runs: the NFS server
// that operations need. Never on a platform outside the NT family.
bool IsNfsServerRunning(DWORD platformId);
