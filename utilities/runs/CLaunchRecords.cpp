#include "utilities/runs/CLaunchRecords.h"

#include "history/HistoryFileNames.h"
#include "window/TextConversion.h"
#include "utilities/FilesInUse.h"
#include "utilities/LaunchChecks.h"

#include <utility>

namespace {

constexpr char kLockFileName[] = "launch.lock";
// How long a launch waits for another copy's launch to finish.
constexpr DWORD kLockWaitMs = 5000;
constexpr DWORD kLockRetryMs = 20;
// How long replacing a record waits for its readers to let go.
constexpr DWORD kReplaceWaitMs = 2000;

enum class ProgramState { Running, Ended, Unknown };

std::uint64_t FileTimeValue(const FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Whether the process `id` created at `created` still runs. A process that
// may not be looked at (another user's, an elevated one) is Unknown.
ProgramState StateOfProcess(std::uint32_t id, std::uint64_t created)
{
    if (id == 0)
        return ProgramState::Ended;
    win::UniqueHandleKernel process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id));
    if (!process && ::GetLastError() == ERROR_ACCESS_DENIED)
        process.reset(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    if (!process)
        return ::GetLastError() == ERROR_INVALID_PARAMETER ? ProgramState::Ended : ProgramState::Unknown;
    // The id of an ended process is given to new ones: only the same
    // creation time is the same program.
    const std::uint64_t actualCreated = CLaunchRecords::CreationTimeOf(process.get());
    if (actualCreated == 0)
        return ProgramState::Unknown;
    if (actualCreated != created)
        return ProgramState::Ended;
    DWORD exitCode = 0;
    const DWORD waited = ::WaitForSingleObject(process.get(), 0);
    if (waited == WAIT_TIMEOUT)
        return ProgramState::Running;
    if (waited == WAIT_OBJECT_0)
        return ProgramState::Ended;
    if (::GetExitCodeProcess(process.get(), &exitCode))
        return exitCode == STILL_ACTIVE ? ProgramState::Running : ProgramState::Ended;
    return ProgramState::Unknown;
}

bool IsThisProcess(const LaunchRecord& record)
{
    LaunchRecord self;
    CLaunchRecords::FillThisTool(self);
    return record.toolProcessId == self.toolProcessId && record.toolProcessCreated == self.toolProcessCreated;
}

bool ToolRuns(const LaunchRecord& record)
{
    return IsThisProcess(record) ||
           StateOfProcess(record.toolProcessId, record.toolProcessCreated) != ProgramState::Ended;
}

// Two texts that name the same thing to Windows, whose names of files and
// folders ignore the case of letters (of every alphabet).
bool SameText(const std::string& a, const std::string& b)
{
    const std::wstring wideA = WideFromUtf8(a);
    const std::wstring wideB = WideFromUtf8(b);
    return ::CompareStringOrdinal(wideA.c_str(), static_cast<int>(wideA.size()), wideB.c_str(),
                                  static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

// A directory as it is compared: "/" as "\", without separators at its end.
std::string DirectoryKey(std::string path)
{
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

bool SameDirectory(const std::string& a, const std::string& b) { return SameText(DirectoryKey(a), DirectoryKey(b)); }

// Launch records are a few hundred bytes: anything much longer is no record.
constexpr std::size_t kMostRecordBytes = 1024 * 1024;

}  // namespace

std::string LaunchRecordsFolderOf(const std::string& historyFolder) { return historyFolder + "\\launches"; }

CLaunchRecords::CLaunchRecords(std::string folder) : m_folder(std::move(folder)) {}

std::string CLaunchRecords::PathOf(const std::string& system, const std::string& workDir) const
{
    return m_folder + "\\" + LaunchRecordFileName(system, workDir);
}

std::uint64_t CLaunchRecords::CreationTimeOf(HANDLE process)
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    return FileTimeValue(created);
}

void CLaunchRecords::FillThisTool(LaunchRecord& record)
{
    static const std::uint64_t created = CreationTimeOf(::GetCurrentProcess());
    record.toolProcessId = ::GetCurrentProcessId();
    record.toolProcessCreated = created;
}

bool CLaunchRecords::EnsureFolder(std::string& failure) const
{
    // The history folder first, then this one inside it.
    const size_t separator = m_folder.find_last_of('\\');
    for (const std::string& folder : {separator == std::string::npos ? std::string() : m_folder.substr(0, separator),
                                      m_folder}) {
        if (folder.empty() || ::CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr))
            continue;
        const DWORD error = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(folder).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        failure = "the folder " + folder + " could not be made: " + SystemErrorText(error);
        return false;
    }
    return true;
}

CLaunchRecords::Lock CLaunchRecords::TakeLock(std::string& failure)
{
    Lock lock;
    if (!EnsureFolder(failure))
        return lock;
    const std::wstring path = WideFromUtf8(m_folder + "\\" + kLockFileName);
    const ULONGLONG until = ::GetTickCount64() + kLockWaitMs;
    for (;;) {
        lock.m_file.reset(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (lock.m_file)
            return lock;
        const DWORD error = ::GetLastError();
        if (error != ERROR_SHARING_VIOLATION || ::GetTickCount64() >= until) {
            failure = error == ERROR_SHARING_VIOLATION
                          ? "another copy of the tool is launching an operation"
                          : "the file " + m_folder + "\\" + kLockFileName + " could not be opened: " +
                                SystemErrorText(error);
            return lock;
        }
        ::Sleep(kLockRetryMs);
    }
}

std::vector<CLaunchRecords::Entry> CLaunchRecords::ReadAll() const
{
    std::vector<Entry> entries;
    WIN32_FIND_DATAW found{};
    const std::wstring folder = WideFromUtf8(m_folder);
    win::UniqueFindHandle search(::FindFirstFileW((folder + L"\\*.launch").c_str(), &found));
    if (!search)
        return entries;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        const std::string name = Utf8FromWide(found.cFileName);
        Entry entry;
        entry.path = m_folder + "\\" + name;
        entry.fileSystemPart = SystemPartOfRecordFileName(name);
        // Written by this tool only, in UTF-8: read as it is.
        if (const std::optional<std::string> text =
                ReadFileInUse(folder + L"\\" + std::wstring(found.cFileName), kMostRecordBytes)) {
            if (std::optional<LaunchRecord> record = ParseLaunchRecord(*text))
                entry.record = std::move(*record);
        } else if (::GetLastError() == ERROR_FILE_NOT_FOUND) {
            continue;  // replaced or removed meanwhile
        }
        entries.push_back(std::move(entry));
    } while (::FindNextFileW(search.get(), &found));
    return entries;
}

std::optional<std::string> CLaunchRecords::LaunchRefusal(const std::string& system, const std::string& workDir) const
{
    const std::string safeSystem = SafeFileNamePart(system);
    for (const Entry& entry : ReadAll()) {
        if (!entry.record) {
            if (SameText(entry.fileSystemPart, safeSystem))
                return UnreadableLaunchRecordText(entry.path);
            continue;
        }
        const LaunchRecord& record = *entry.record;
        if (!SameText(record.system, system) && !SameDirectory(record.workingDirectory, workDir))
            continue;
        if (record.processId == 0) {
            // A launch of another copy that has not started its program yet.
            if (ToolRuns(record) && !IsThisProcess(record))
                return LaunchUnderWayText(record);
            continue;
        }
        if (StateOfProcess(record.processId, record.processCreated) != ProgramState::Ended)
            return LaunchedProgramRunsText(record);
        // Ended, but another copy still follows it to its end: a launch here
        // would give that copy this launch's result files.
        if (!record.recorded && !IsThisProcess(record) && ToolRuns(record))
            return RunStillFollowedText(record);
    }
    return std::nullopt;
}

std::optional<LaunchRecord> CLaunchRecords::Find(const std::string& workDir) const
{
    for (const Entry& entry : ReadAll()) {
        if (entry.record && SameDirectory(entry.record->workingDirectory, workDir))
            return entry.record;
    }
    return std::nullopt;
}

bool CLaunchRecords::Write(const LaunchRecord& record, std::string& failure)
{
    if (!EnsureFolder(failure))
        return false;
    const std::string path = PathOf(record.system, record.workingDirectory);
    const std::wstring target = WideFromUtf8(path);
    const std::wstring temporary = target + L"." + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
    const std::string text = LaunchRecordText(record);
    DWORD error = ERROR_SUCCESS;
    {
        win::UniqueHandleKernel file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file)
            error = ::GetLastError();
        else if (!::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
            error = ::GetLastError();
        else if (written != text.size())
            error = ERROR_DISK_FULL;
        else if (!::FlushFileBuffers(file.get()))
            error = ::GetLastError();
    }
    // Replaced in one step: a reader sees the old record or the new one. A
    // record that another copy of the tool or another run is reading at this
    // moment cannot be replaced until it lets go, which takes moments.
    const ULONGLONG until = ::GetTickCount64() + kReplaceWaitMs;
    while (error == ERROR_SUCCESS &&
           !::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = ::GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || ::GetTickCount64() >= until) break;
        error = ERROR_SUCCESS;
        ::Sleep(kLockRetryMs);
    }
    if (error == ERROR_SUCCESS)
        return true;
    ::DeleteFileW(temporary.c_str());
    failure = "the launch record " + path + " could not be written: " + SystemErrorText(error);
    return false;
}

bool CLaunchRecords::Update(const LaunchRecord& record)
{
    const std::optional<LaunchRecord> current = Find(record.workingDirectory);
    if (!current || !current->SameLaunch(record))
        return false;
    std::string failure;
    return Write(record, failure);
}

void CLaunchRecords::Remove(const LaunchRecord& record)
{
    const std::optional<LaunchRecord> current = Find(record.workingDirectory);
    if (current && current->SameLaunch(record))
        ::DeleteFileW(WideFromUtf8(PathOf(record.system, record.workingDirectory)).c_str());
}

std::vector<LaunchRecord> CLaunchRecords::RunsLeftBehind() const
{
    std::vector<LaunchRecord> runs;
    for (const Entry& entry : ReadAll()) {
        if (!entry.record || entry.record->recorded || entry.record->processId == 0)
            continue;
        const LaunchRecord& record = *entry.record;
        if (ToolRuns(record) || StateOfProcess(record.processId, record.processCreated) != ProgramState::Ended)
            continue;
        runs.push_back(record);
    }
    return runs;
}
