#include "history/CRunHistory.h"

#include "history/LogText.h"
#include "history/RunEnvironment.h"
#include "shared/FileText.h"
#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

namespace {

// Lines held back while the file cannot be written: a bound, so that a
// history that stays unwritable does not grow without end.
constexpr size_t kMaxPendingLines = 1000;
// Numbered names tried for a rotated file or a kept messages file.
constexpr int kMaxNumberedNames = 1000;

bool IsMissingFileError(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

}  // namespace

CRunHistory::CRunHistory(std::string folder, unsigned long long rotationBytes)
    : m_folder(std::move(folder)), m_rotationBytes(rotationBytes) {}

std::string CRunHistory::FilePath() const { return m_folder + "\\" + kHistoryFileName; }

void CRunHistory::Fail(const std::string& what, DWORD error, const std::string& note) {
    const bool wasFailing = !m_lastFailure.empty();
    m_lastFailure = what + ": " + SystemErrorText(error) + "." + note;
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
    if (::CreateDirectoryW(WideFromUtf8(m_folder).c_str(), nullptr)) return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS) {
        const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(m_folder).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
        Fail("The run history folder " + m_folder + " could not be made", ERROR_FILE_EXISTS);
        return false;
    }
    Fail("The run history folder " + m_folder + " could not be made", error);
    return false;
}

bool CRunHistory::Rotate(const LocalTime& day) {
    const std::wstring current = WideFromUtf8(FilePath());
    const std::string name = RotatedHistoryFileName(day);
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        const std::string candidate = number == 1 ? name : NumberedFileName(name, number);
        const std::wstring target = WideFromUtf8(m_folder + "\\" + candidate);
        if (::MoveFileExW(current.c_str(), target.c_str(), 0)) return true;
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

bool CRunHistory::Record(RunRecord run) {
    if (run.computer.empty()) run.computer = ComputerNameUtf8();
    if (run.user.empty()) run.user = UserNameUtf8();
    run.seconds = run.measuredSeconds ? *run.measuredSeconds : SecondsBetween(run.started, run.ended);
    if (m_unsaved.size() >= kMaxPendingLines) m_unsaved.erase(m_unsaved.begin());
    m_unsaved.push_back(RunRecordLine(run));
    return WriteOut(run.ended);
}

bool CRunHistory::WritePending() {
    if (m_unsaved.empty() && ::GetFileAttributesW(WideFromUtf8(PendingFilePath()).c_str()) == INVALID_FILE_ATTRIBUTES)
        return true;
    return WriteOut(CurrentLocalTime());
}

std::string CRunHistory::PendingFilePath() const { return m_folder + "\\" + kPendingHistoryFileName; }

namespace {

// The pending file, held without sharing while its lines move into the
// history: another copy of the program waits a moment for it.
win::UniqueHandleKernel TakePendingFile(const std::wstring& path) {
    const ULONGLONG until = ::GetTickCount64() + 1000;
    for (;;) {
        win::UniqueHandleKernel file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file || ::GetLastError() != ERROR_SHARING_VIOLATION || ::GetTickCount64() >= until) return file;
        ::Sleep(20);
    }
}

std::string ReadAll(HANDLE file) {
    std::string content;
    char buffer[64 * 1024];
    DWORD read = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
    return content;
}

// The last `count` bytes of `file` (fewer when it is shorter).
std::string TailOf(HANDLE file, long long size, size_t count) {
    const long long from = size > static_cast<long long>(count) ? size - static_cast<long long>(count) : 0;
    std::string tail(static_cast<size_t>(size - from), '\0');
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(from & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    DWORD read = 0;
    if (tail.empty() || !::ReadFile(file, tail.data(), static_cast<DWORD>(tail.size()), &read, &at)) return {};
    tail.resize(read);
    return tail;
}

bool WriteAllAndFlush(HANDLE file, const std::string& bytes, DWORD& error) {
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        error = ::GetLastError();
        return false;
    }
    if (written != bytes.size()) {
        error = ERROR_DISK_FULL;
        return false;
    }
    if (!::FlushFileBuffers(file)) {
        error = ::GetLastError();
        return false;
    }
    return true;
}

}  // namespace

bool CRunHistory::WriteOut(const LocalTime& day) {
    const std::string path = FilePath();
    if (!EnsureFolder()) return false;
    const std::wstring widePath = WideFromUtf8(path);
    const auto open = [&] {
        // Appending only: every write goes to the end, whatever another
        // writer did meanwhile. Reading too, for the file's last bytes.
        return win::UniqueHandleKernel(::CreateFileW(widePath.c_str(), FILE_APPEND_DATA | FILE_READ_DATA,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    win::UniqueHandleKernel file = open();
    if (!file) return KeepPending(::GetLastError(), nullptr);

    // Lines that could not be written earlier, by this copy or another, go
    // first (without a mark that an editor may have put in front of them).
    win::UniqueHandleKernel pendingFile = TakePendingFile(WideFromUtf8(PendingFilePath()));
    std::string pending = pendingFile ? ReadAll(pendingFile.get()) : std::string();
    pending.erase(0, pending.size() - WithoutUtf8ByteOrderMark(pending).size());
    // A line torn by a crash while it was set aside stays torn, on a line of its own.
    if (!pending.empty() && pending.back() != '\n') pending += "\r\n";

    size_t unsavedBytes = pending.size();
    for (const std::string& line : m_unsaved) unsavedBytes += line.size();
    // A file begun here begins with the UTF-8 mark, so that a spreadsheet
    // reads it as UTF-8; a file begun without one (before files had it, or
    // by another program) goes on without, and never gets one in the middle.
    const std::string header = RunHistoryHeaderLine();
    const std::string markAndHeader = std::string(kUtf8ByteOrderMark) + header;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) return KeepPending(::GetLastError(), pendingFile.get());
    if (static_cast<unsigned long long>(size.QuadPart) > markAndHeader.size() &&
        static_cast<unsigned long long>(size.QuadPart) + unsavedBytes > m_rotationBytes) {
        file.reset();
        // When it cannot be renamed (another program holds it open), the
        // lines go to the old file and the renaming is tried again next time.
        Rotate(day);
        file = open();
        if (!file) return KeepPending(::GetLastError(), pendingFile.get());
        if (!::GetFileSizeEx(file.get(), &size)) return KeepPending(::GetLastError(), pendingFile.get());
    }

    std::string bytes;
    bytes.reserve(markAndHeader.size() + 2 + unsavedBytes);
    // The file's last bytes, and all of them when it is short, without the
    // mark at its start: the file's text as the checks below see it.
    const std::string tail = TailOf(file.get(), size.QuadPart, pending.size() + kUtf8ByteOrderMark.size());
    const bool whole = tail.size() == static_cast<unsigned long long>(size.QuadPart);
    const std::string_view text = whole ? WithoutUtf8ByteOrderMark(tail) : std::string_view(tail);
    if (size.QuadPart == 0) {
        bytes = markAndHeader;
    } else if (whole && text.empty()) {
        // Nothing but the mark (an editor emptied the file): the header.
        bytes = header;
    } else {
        // A line torn by a crash has no line end: the new lines begin on a
        // line of their own, so only the torn one is lost. A line ended by a
        // bare line feed (the file edited by another program) is complete.
        if (text.empty() || text.back() != '\n') bytes = "\r\n";
        // Moved in before, but not deleted from the pending file (a crash
        // between the two): not written twice.
        if (!pending.empty() && text.size() >= pending.size() &&
            text.substr(text.size() - pending.size()) == pending)
            pending.clear();
    }
    bytes += pending;
    for (const std::string& line : m_unsaved) bytes += line;

    DWORD error = ERROR_SUCCESS;
    if (!WriteAllAndFlush(file.get(), bytes, error)) return KeepPending(error, pendingFile.get());
    if (pendingFile) {
        FILE_DISPOSITION_INFO remove{TRUE};
        if (!::SetFileInformationByHandle(pendingFile.get(), FileDispositionInfo, &remove, sizeof remove)) {
            // It cannot go: emptied instead, so that its lines are not moved in twice.
            LARGE_INTEGER start{};
            ::SetFilePointerEx(pendingFile.get(), start, nullptr, FILE_BEGIN);
            ::SetEndOfFile(pendingFile.get());
        }
    }
    m_unsaved.clear();
    Succeed();
    return true;
}

bool CRunHistory::KeepPending(DWORD error, HANDLE heldPendingFile) {
    const std::string pendingPath = PendingFilePath();
    std::string lines;
    for (const std::string& line : m_unsaved) lines += line;
    DWORD pendingError = ERROR_SUCCESS;
    bool kept = false;
    if (heldPendingFile != nullptr) {
        LARGE_INTEGER end{};
        kept = ::SetFilePointerEx(heldPendingFile, end, nullptr, FILE_END) &&
               WriteAllAndFlush(heldPendingFile, lines, pendingError);
    } else {
        win::UniqueHandleKernel pending(::CreateFileW(WideFromUtf8(pendingPath).c_str(), FILE_APPEND_DATA,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        kept = pending && WriteAllAndFlush(pending.get(), lines, pendingError);
    }
    if (kept) {
        m_unsaved.clear();
        Fail("The run history could not be written to " + FilePath(), error,
             " The run is kept in " + pendingPath + " and goes into the history as soon as it can be written.");
    } else {
        Fail("The run history could not be written to " + FilePath(), error);
    }
    return false;
}

namespace {

win::UniqueHandleKernel OpenMessagesToKeep(const std::string& messageFile) {
    return win::UniqueHandleKernel(::CreateFileW(WideFromUtf8(messageFile).c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

bool CRunHistory::CopyMessages(const std::string& header, HANDLE source, win::UniqueHandleKernel target,
                               const std::wstring& targetPath) {
    const auto write = [&target](const std::string& bytes) {
        DWORD written = 0;
        if (bytes.empty()) return static_cast<DWORD>(ERROR_SUCCESS);
        if (!::WriteFile(target.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
            return ::GetLastError();
        return written == bytes.size() ? static_cast<DWORD>(ERROR_SUCCESS) : static_cast<DWORD>(ERROR_DISK_FULL);
    };
    // The kept copy is UTF-8 (without a mark: an ASCII log is kept byte for
    // byte): the program's lines are read one by one as the message pane
    // reads them, UTF-8 or the ANSI code page, and the mark of a UTF-8 file
    // is dropped (the head comes before its lines).
    CLogTextDecoder lines(Utf8FromAnsi);
    DWORD error = write(header);
    char buffer[64 * 1024];
    while (error == ERROR_SUCCESS) {
        DWORD read = 0;
        if (!::ReadFile(source, buffer, sizeof buffer, &read, nullptr)) {
            error = ::GetLastError();
        } else if (read == 0) {
            error = write(lines.Finish());
            if (error == ERROR_SUCCESS) return true;
        } else {
            error = write(lines.Add(std::string_view(buffer, read)));
        }
    }
    target.reset();
    ::DeleteFileW(targetPath.c_str());
    Fail("The messages of the run could not be kept in " + m_folder, error);
    return false;
}

std::string CRunHistory::KeepMessages(const std::string& messageFile, const LocalTime& started,
                                      const std::string& system, const std::string& operation,
                                      const std::string& header) {
    win::UniqueHandleKernel source = OpenMessagesToKeep(messageFile);
    if (!source) {
        const DWORD error = ::GetLastError();
        if (!IsMissingFileError(error)) Fail("The messages of the run could not be read from " + messageFile, error);
        return {};
    }
    if (!EnsureFolder()) return {};

    const std::string name = KeptMessagesFileName(started, system, operation);
    win::UniqueHandleKernel target;
    std::wstring targetPath;
    std::string keptName;
    // Why the last name could not be made, taken at once: any later call may
    // change the thread's last error.
    DWORD createError = ERROR_SUCCESS;
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        keptName = number == 1 ? name : NumberedFileName(name, number);
        targetPath = WideFromUtf8(m_folder + "\\" + keptName);
        const HANDLE created = ::CreateFileW(targetPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                             FILE_ATTRIBUTE_NORMAL, nullptr);
        createError = ::GetLastError();
        target.reset(created);
        if (target) break;
        if (createError != ERROR_FILE_EXISTS && createError != ERROR_ALREADY_EXISTS) break;
    }
    if (!target) {
        Fail("The messages of the run could not be kept in " + m_folder, createError);
        return {};
    }
    if (!CopyMessages(header, source.get(), std::move(target), targetPath)) return {};
    return keptName;
}

bool CRunHistory::RefreshKeptMessages(const std::string& messageFile, const std::string& keptName,
                                      const std::string& header) {
    win::UniqueHandleKernel source = OpenMessagesToKeep(messageFile);
    if (!source) {
        const DWORD error = ::GetLastError();
        if (!IsMissingFileError(error)) Fail("The messages of the run could not be read from " + messageFile, error);
        return false;
    }
    // Only a copy of the folder itself: the name comes from a file that
    // other programs can change.
    if (keptName.size() <= 4 || keptName.compare(keptName.size() - 4, 4, ".txt") != 0 ||
        SafeFileNamePart(keptName) != keptName)
        return false;
    if (!EnsureFolder()) return false;
    const std::wstring targetPath = WideFromUtf8(m_folder + "\\" + keptName);
    win::UniqueHandleKernel target(
        ::CreateFileW(targetPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target) {
        Fail("The messages of the run could not be kept in " + m_folder, ::GetLastError());
        return false;
    }
    return CopyMessages(header, source.get(), std::move(target), targetPath);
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
    const std::wstring folder = WideFromUtf8(m_folder);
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
        const std::string& shownName = name;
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
