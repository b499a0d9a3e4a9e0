#include "history/CRunHistory.h"

#include "history/RunEnvironment.h"
#include "history/TextConversion.h"
#include "window/UniqueHandle.h"

namespace {

// Lines held back while the file cannot be written: a bound, so that a
// history that stays unwritable does not grow without end.
constexpr size_t kMaxPendingLines = 1000;
// Numbered names tried for a rotated file or a kept messages file.
constexpr int kMaxNumberedNames = 1000;

bool IsMissingFileError(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

void ConvertTexts(RunRecord& run) {
    for (std::string* text : {&run.computer, &run.user, &run.kind, &run.system, &run.operation, &run.version,
                              &run.program, &run.workingDirectory, &run.outcome, &run.detail, &run.messagesFile})
        *text = Utf8FromAnsi(*text);
}

}  // namespace

CRunHistory::CRunHistory(std::string folder, unsigned long long rotationBytes)
    : m_folder(std::move(folder)), m_rotationBytes(rotationBytes) {}

std::string CRunHistory::FilePath() const { return m_folder + "\\" + kHistoryFileName; }

void CRunHistory::Fail(const std::string& what, DWORD error) {
    const bool wasFailing = !m_lastFailure.empty();
    m_lastFailure = what + ": " + SystemErrorText(error) + ".";
    if (!wasFailing) m_failureTold = false;
}

void CRunHistory::Succeed() {
    // A failure not yet told (the messages of this very run could not be
    // kept) stays to be told.
    if (m_failureTold) m_lastFailure.clear();
}

std::optional<std::string> CRunHistory::TakeFailureToTell() {
    if (m_failureTold || m_lastFailure.empty()) return std::nullopt;
    m_failureTold = true;
    return m_lastFailure;
}

bool CRunHistory::EnsureFolder() {
    if (::CreateDirectoryW(WideFromAnsi(m_folder).c_str(), nullptr)) return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS) {
        const DWORD attributes = ::GetFileAttributesW(WideFromAnsi(m_folder).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
        Fail("The run history folder " + m_folder + " could not be made", ERROR_FILE_EXISTS);
        return false;
    }
    Fail("The run history folder " + m_folder + " could not be made", error);
    return false;
}

bool CRunHistory::Rotate(const LocalTime& day) {
    const std::wstring current = WideFromAnsi(FilePath());
    const std::string name = RotatedHistoryFileName(day);
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        const std::string candidate = number == 1 ? name : NumberedFileName(name, number);
        const std::wstring target = WideFromAnsi(m_folder + "\\" + candidate);
        if (::MoveFileExW(current.c_str(), target.c_str(), 0)) return true;
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

bool CRunHistory::Record(RunRecord run) {
    ConvertTexts(run);
    if (run.computer.empty()) run.computer = ComputerNameUtf8();
    if (run.user.empty()) run.user = UserNameUtf8();
    run.seconds = run.measuredSeconds ? *run.measuredSeconds : SecondsBetween(run.started, run.ended);
    if (m_pending.size() >= kMaxPendingLines) m_pending.erase(m_pending.begin());
    m_pending.push_back(RunRecordLine(run));

    const std::string path = FilePath();
    const auto fail = [&](DWORD error) {
        Fail("The run history could not be written to " + path, error);
        return false;
    };
    if (!EnsureFolder()) return false;
    const std::wstring widePath = WideFromAnsi(path);
    const auto open = [&] {
        // Appending only: every write goes to the end, whatever another
        // writer did meanwhile. Reading too, for the file's last byte.
        return win::UniqueHandleKernel(::CreateFileW(widePath.c_str(), FILE_APPEND_DATA | FILE_READ_DATA,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    win::UniqueHandleKernel file = open();
    if (!file) return fail(::GetLastError());

    size_t pendingBytes = 0;
    for (const std::string& line : m_pending) pendingBytes += line.size();
    const std::string header = RunHistoryHeaderLine();
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) return fail(::GetLastError());
    if (static_cast<unsigned long long>(size.QuadPart) > header.size() &&
        static_cast<unsigned long long>(size.QuadPart) + pendingBytes > m_rotationBytes) {
        file.reset();
        // When it cannot be renamed (another program holds it open), the
        // lines go to the old file and the renaming is tried again next time.
        Rotate(run.ended);
        file = open();
        if (!file) return fail(::GetLastError());
        if (!::GetFileSizeEx(file.get(), &size)) return fail(::GetLastError());
    }

    std::string bytes;
    bytes.reserve(header.size() + 2 + pendingBytes);
    if (size.QuadPart == 0) {
        bytes = header;
    } else {
        // A line torn by a crash has no line end: the new lines begin on a
        // line of their own, so only the torn one is lost. A line ended by a
        // bare line feed (the file edited by another program) is complete.
        char last = '\n';
        OVERLAPPED at{};
        const long long from = size.QuadPart - 1;
        at.Offset = static_cast<DWORD>(from & 0xFFFFFFFF);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        DWORD read = 0;
        if (::ReadFile(file.get(), &last, 1, &read, &at) && read == 1 && last != '\n') bytes = "\r\n";
    }
    for (const std::string& line : m_pending) bytes += line;

    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        return fail(::GetLastError());
    if (written != bytes.size()) return fail(ERROR_DISK_FULL);
    m_pending.clear();
    Succeed();
    return true;
}

std::string CRunHistory::KeepMessages(const std::string& messageFile, const LocalTime& started,
                                      const std::string& system, const std::string& operation) {
    win::UniqueHandleKernel source(::CreateFileW(WideFromAnsi(messageFile).c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source) {
        const DWORD error = ::GetLastError();
        if (!IsMissingFileError(error)) Fail("The messages of the run could not be read from " + messageFile, error);
        return {};
    }
    if (!EnsureFolder()) return {};

    const std::string name = KeptMessagesFileName(started, Utf8FromAnsi(system), Utf8FromAnsi(operation));
    win::UniqueHandleKernel target;
    std::wstring targetPath;
    std::string keptName;
    // Why the last name could not be made, taken at once: any later call may
    // change the thread's last error.
    DWORD createError = ERROR_SUCCESS;
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        keptName = number == 1 ? name : NumberedFileName(name, number);
        targetPath = WideFromAnsi(m_folder) + L"\\" + WideFromUtf8(keptName);
        const HANDLE created = ::CreateFileW(targetPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                             FILE_ATTRIBUTE_NORMAL, nullptr);
        createError = ::GetLastError();
        target.reset(created);
        if (target) break;
        if (createError != ERROR_FILE_EXISTS && createError != ERROR_ALREADY_EXISTS) break;
    }
    const std::string what = "The messages of the run could not be kept in " + m_folder;
    if (!target) {
        Fail(what, createError);
        return {};
    }
    char buffer[64 * 1024];
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(source.get(), buffer, sizeof buffer, &read, nullptr)) {
            const DWORD error = ::GetLastError();
            target.reset();
            ::DeleteFileW(targetPath.c_str());
            Fail(what, error);
            return {};
        }
        if (read == 0) break;
        DWORD written = 0;
        DWORD error = ERROR_SUCCESS;
        if (!::WriteFile(target.get(), buffer, read, &written, nullptr)) error = ::GetLastError();
        else if (written != read) error = ERROR_DISK_FULL;
        if (error != ERROR_SUCCESS) {
            target.reset();
            ::DeleteFileW(targetPath.c_str());
            Fail(what, error);
            return {};
        }
    }
    return AnsiFromUtf8(keptName);
}

namespace {

// 100-nanosecond ticks from 1601 (FILETIME) to 1970.
constexpr unsigned long long kFileTimeTicksTo1970 = 116444736000000000ull;
constexpr unsigned long long kFileTimeTicksPerSecond = 10000000ull;

long long SecondsSince1970(const FILETIME& time) {
    const unsigned long long ticks = (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    if (ticks < kFileTimeTicksTo1970) return 0;
    return static_cast<long long>((ticks - kFileTimeTicksTo1970) / kFileTimeTicksPerSecond);
}

}  // namespace

CRunHistory::PruneOutcome CRunHistory::Prune(const HistoryKeepLimits& limits) {
    PruneOutcome outcome;
    const std::wstring folder = WideFromAnsi(m_folder);
    WIN32_FIND_DATAW found{};
    const win::UniqueFindHandle search(::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                                          FindExSearchNameMatch, nullptr, 0));
    if (!search) {
        const DWORD error = ::GetLastError();
        if (!IsMissingFileError(error))
            outcome.failure = "The run history folder " + m_folder + " could not be listed: " + SystemErrorText(error);
        return outcome;
    }
    // The files as listed, and their names as the system spells them.
    std::vector<HistoryFileFacts> files;
    std::vector<std::wstring> wideNames;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        HistoryFileFacts file;
        file.name = Utf8FromWide(found.cFileName);
        file.bytes = (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        file.lastWriteSeconds = SecondsSince1970(found.ftLastWriteTime);
        files.push_back(std::move(file));
        wideNames.emplace_back(found.cFileName);
    } while (::FindNextFileW(search.get(), &found));

    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    for (const std::string& name : HistoryFilesToPrune(files, SecondsSince1970(now), limits)) {
        size_t index = 0;
        while (files[index].name != name) ++index;
        const std::string shownName = AnsiFromUtf8(name);
        // Gone meanwhile (another copy of the program pruned it) is as good
        // as deleted.
        const DWORD error = ::DeleteFileW((folder + L"\\" + wideNames[index]).c_str()) ? ERROR_SUCCESS : ::GetLastError();
        if (error == ERROR_SUCCESS || IsMissingFileError(error)) {
            outcome.deleted.push_back(shownName);
            continue;
        }
        if (outcome.failure.empty())
            outcome.failure = "The old run history file " + m_folder + "\\" + shownName +
                              " could not be deleted: " + SystemErrorText(error);
        outcome.notDeleted.push_back(shownName);
    }
    return outcome;
}
