/*
 * Tells whether a process is running by the tail of its executable path. LoadFunctions stores the
 * platform, loads the two system libraries and fills the function-pointer fields. FindProcess
 * returns false on a non-NT platform or when EnumProcesses is missing, so callers go through
 * LoadFunctions first. It then lists every process ID, asks ExecutablePath for each one and
 * matches the result with PathEndsWith. IsNfsServerRunning chains these steps for "Nfs_serv.EXE".
 */
#include "shared/CProcessList.h"

#include "shared/SystemLibrary.h"
#include "window/AppMessageBox.h"
#include "window/TextConversion.h"

#include <cctype>
#include <vector>

namespace {

// Goes through void* so the FARPROC from GetProcAddress converts to the wanted pointer type. An
// export that is missing gives null.
template <typename Fn>
Fn LookUp(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

// Compares the last target.size() bytes with tolower. The unsigned char cast keeps bytes above
// 0x7F from going negative. For example, "C:\\Tools\\NFS_SERV.exe" ends with "Nfs_serv.EXE".
bool PathEndsWith(const std::string& path, const std::string& target) {
    if (target.empty() || path.size() < target.size()) return false;
    const std::string::size_type start = path.size() - target.size();
    for (std::string::size_type i = 0; i < target.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(path[start + i])) !=
            std::tolower(static_cast<unsigned char>(target[i])))
            return false;
    }
    return true;
}

CProcessList::~CProcessList() {
    psapiModule.reset();
    vdmdbgModule.reset();
}

bool CProcessList::LoadFunctions(DWORD platform) {
    platformId = platform;
    // A non-NT platform returns before any library loads, so every function pointer stays null.
    if (platformId != VER_PLATFORM_WIN32_NT) return false;

    psapiModule.reset(LoadSystemLibrary("PSAPI.DLL"));
    if (!psapiModule) {
        win::AppMessageBox("Could not load PSAPI.DLL");
        return false;
    }
    vdmdbgModule.reset(LoadSystemLibrary("VDMDBG.DLL"));
    if (!vdmdbgModule) {
        win::AppMessageBox("Could not load VDMDBG.DLL");
        return false;
    }
    enumProcesses = LookUp<EnumProcessesFn>(psapiModule.get(), "EnumProcesses");
    enumProcessModules = LookUp<EnumProcessModulesFn>(psapiModule.get(), "EnumProcessModules");
    getModuleFileNameEx = LookUp<GetModuleFileNameExFn>(psapiModule.get(), "GetModuleFileNameExW");
    vdmEnumTaskWOWEx = LookUp<VdmEnumTaskWowExFn>(vdmdbgModule.get(), "VDMEnumTaskWOWEx");
    // True only when all four entry points were found.
    return enumProcesses && enumProcessModules && getModuleFileNameEx && vdmEnumTaskWOWEx;
}

std::string CProcessList::ExecutablePath(DWORD processId) const {
    // Memory-read rights are asked for because EnumProcessModules and GetModuleFileNameExW read
    // the target's module list.
    win::UniqueHandleKernel process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (process) {
        HMODULE firstModule = nullptr;
        DWORD needed = 0;
        // Long enough for any path (32,767 UTF-16 units and the end).
        std::vector<wchar_t> path(32768);
        // The first module listed is the executable, so one slot is enough. The call still
        // succeeds when the process has more modules and copies only the first.
        if (enumProcessModules(process.get(), &firstModule, sizeof(firstModule), &needed)) {
            const DWORD length =
                getModuleFileNameEx(process.get(), firstModule, path.data(), static_cast<DWORD>(path.size()));
            // A length of zero means failure, and a length equal to the buffer size means the path
            // was cut. Both fall through to the limited query.
            if (length > 0 && length < path.size()) return Utf8FromWide(std::wstring_view(path.data(), length));
        }
    }
    // A process of another account or a service refuses memory-read rights;
    // its image path is still open to a limited query.
    return ImagePathByLimitedQuery(processId);
}

std::string ImagePathByLimitedQuery(DWORD processId) {
    win::UniqueHandleKernel process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return {};
    std::vector<wchar_t> path(32768);
    DWORD size = static_cast<DWORD>(path.size());
    // `size` goes in as the buffer's capacity and comes back as the number of characters written,
    // without the terminator.
    if (!::QueryFullProcessImageNameW(process.get(), 0, path.data(), &size)) return {};
    return Utf8FromWide(std::wstring_view(path.data(), size));
}

bool CProcessList::FindProcess(const std::string& target) const {
    if (platformId != VER_PLATFORM_WIN32_NT || enumProcesses == nullptr) return false;

    // Grow the identifier list until the system reports less than it holds.
    std::vector<DWORD> ids(256);
    DWORD bytes = 0;
    for (;;) {
        const DWORD capacity = static_cast<DWORD>(ids.size() * sizeof(DWORD));
        if (!enumProcesses(ids.data(), capacity, &bytes)) return false;
        // The call fills at most `capacity` bytes and gives no other sign of truncation. A full
        // buffer may mean more processes, so the list doubles from 256 and the call repeats.
        if (bytes < capacity) break;
        // Gives up with false past 16,777,216 IDs, so the growth cannot go on without end.
        if (ids.size() > (1u << 24)) return false;
        ids.resize(ids.size() * 2);
    }

    bool found = false;
    const DWORD count = bytes / sizeof(DWORD);
    for (DWORD i = 0; i < count; ++i) {
        // A process that exited or cannot be queried yields an empty path. Because the target is
        // never empty, that path never matches.
        if (PathEndsWith(ExecutablePath(ids[i]), target)) found = true;
    }
    return found;
}

bool IsNfsServerRunning(DWORD platformId) {
    CProcessList processes;
    if (!processes.LoadFunctions(platformId)) return false;
    return processes.FindProcess("Nfs_serv.EXE");
}
