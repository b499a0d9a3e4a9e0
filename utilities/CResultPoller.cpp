#include "utilities/CResultPoller.h"

#include "window/TextConversion.h"
#include "utilities/CMessagePaneText.h"
#include "utilities/CResultProtocol.h"
#include "utilities/FilesInUse.h"
#include "utilities/ResultFileText.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

struct CResultPoller::Run {
    unsigned number = 0;
    std::string workDir;
    std::string runningProgram;
    HWND target = nullptr;
    std::shared_ptr<CRunEventQueue> queue;
    std::atomic<bool> stopRequested{false};
    // Asked at the time-out: one last look at the files, then the end.
    std::atomic<bool> lastLookRequested{false};
    // Signalled by a stop request: ends every pause of the worker at once.
    win::UniqueHandleKernel wake{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    // Why the event could not be made, when it could not.
    DWORD wakeError = wake ? ERROR_SUCCESS : ::GetLastError();

    void Report(RunEventKind kind, std::string text, std::string value = std::string())
    {
        if (stopRequested)
            return;
        RunEvent event;
        event.run = number;
        event.kind = kind;
        event.text = std::move(text);
        event.value = std::move(value);
        queue->Push(target, std::move(event));
    }
};

namespace {

// The text of a result or progress file's bytes: the whole file is UTF-8 or
// in the ANSI code page (it is short and written at once).
std::string ReportText(std::string_view bytes) { return ReportFileText(bytes, Utf8FromAnsi); }

// Follows the progress file. Each report is a new file: the worker takes it
// over (renames it) before reading, so that a report written meanwhile lands
// in a new file and is not lost, then deletes what it took. A file that
// cannot be taken over (its writer holds it without delete sharing) is read
// where it is and counts again only once it has changed. Once the worker is
// asked to stop, the file is neither renamed nor deleted: a read that was slow
// to return may end after a new run has begun, and the file is then the new
// run's.
class ProgressFollower {
public:
    ProgressFollower(const std::wstring& workDir, const std::atomic<bool>& stopRequested)
        : m_path(workDir + WideFromUtf8(kProgressFileName)), m_takenPath(m_path + L".taken"),
          m_stopRequested(stopRequested)
    {
    }

    // True when the file at the path is one the worker has not read yet.
    bool HasNews()
    {
        const FileStamp stamp = StampOf(m_path);
        if (!stamp.exists)
            return false;
        if (!m_held || stamp != m_held->stamp)
            return true;
        const std::optional<std::string> text = ReadFileInUse(m_path);
        if (text && *text != m_held->text)
            return true;
        // The file already counted: delete it once its writer lets it go.
        if (!m_stopRequested && ::DeleteFileW(m_path.c_str()))
            m_held.reset();
        return false;
    }

    // The content (the file's bytes) of a new report, or nothing when the
    // file gave none that has not been counted.
    std::optional<std::string> Take()
    {
        const FileStamp stamp = StampOf(m_path);
        if (!stamp.exists || m_stopRequested)
            return std::nullopt;
        // The same file counted while it was held is not counted again when
        // it can finally be taken over.
        const bool sameAsHeld = m_held && m_held->stamp == stamp;
        if (::MoveFileExW(m_path.c_str(), m_takenPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            const std::optional<std::string> text = ReadFileInUse(m_takenPath);
            ::DeleteFileW(m_takenPath.c_str());
            const bool counted = sameAsHeld && text && *text == m_held->text;
            m_held.reset();
            if (counted)
                return std::nullopt;
            return text;
        }
        const std::optional<std::string> text = ReadFileInUse(m_path);
        if (m_stopRequested)
            return std::nullopt;
        ::DeleteFileW(m_path.c_str());
        const bool counted = sameAsHeld && text && *text == m_held->text;
        if (StampOf(m_path).exists)
            m_held = Held{stamp, text.value_or(std::string())};
        else
            m_held.reset();
        if (!text || counted)
            return std::nullopt;
        return text;
    }

private:
    struct Held {
        FileStamp stamp;
        std::string text;
    };
    std::wstring m_path;
    std::wstring m_takenPath;
    const std::atomic<bool>& m_stopRequested;
    std::optional<Held> m_held;
};

// Follows the message file as it grows: each read takes only the bytes added
// since the last one and turns them into a change at the end of the pane.
// The bytes are compared and counted as they are in the file; their text is
// the pane text's business (CMessagePaneText decodes whole lines).
// When the part read before has changed (the file was made anew, shrank, or
// the bytes before the old end differ) the file is read from its beginning
// and the pane's whole text replaced. The last read, before the outcome, also
// compares everything read before, so that the pane then holds exactly the
// final file.
class MessageFollower {
public:
    explicit MessageFollower(const std::wstring& workDir)
        : m_path(workDir + WideFromUtf8(kMessageFileName)), m_text(Utf8FromAnsi)
    {
    }

    // Whether the file is not as it was when it was last read.
    bool Changed() const
    {
        const FileStamp stamp = StampOf(m_path);
        return stamp.exists && (stamp.size != m_readSize || stamp.writeTime != m_writeTime);
    }

    // The pane's change, or nothing when the pane stays as it is. `final`:
    // the run's last read.
    std::optional<RunEvent> Read(bool final)
    {
        win::UniqueHandleKernel file(::CreateFileW(m_path.c_str(), GENERIC_READ,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!file || !::GetFileInformationByHandle(file.get(), &info))
            return std::nullopt;
        const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        const std::uint64_t writeTime = (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                        info.ftLastWriteTime.dwLowDateTime;
        // The file's identity, not its creation time: some file systems
        // report the time of the last change of the file's entry there.
        const Identity identity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
        bool continues = m_readSize > 0 && identity == m_identity;
        std::string added;
        if (final) {
            // Everything read before must be the file's beginning still.
            std::string content = ReadFrom(file.get(), 0, SIZE_MAX);
            continues = continues && content.size() >= m_readSize &&
                        HashOf(std::string_view(content).substr(0, static_cast<size_t>(m_readSize))) == m_hash;
            added = continues ? content.substr(static_cast<size_t>(m_readSize)) : std::move(content);
        } else {
            continues = continues && size >= m_readSize;
            if (continues && !m_lastBytes.empty())
                continues = ReadFrom(file.get(), m_readSize - m_lastBytes.size(), m_lastBytes.size()) == m_lastBytes;
            if (continues && size == m_readSize) {
                m_writeTime = writeTime;
                return std::nullopt;
            }
            added = ReadFrom(file.get(), continues ? m_readSize : 0, SIZE_MAX);
        }
        const std::uint64_t from = continues ? m_readSize : 0;
        if (!continues) {
            m_text.Reset();
            m_hash = kHashStart;
        }
        m_identity = identity;
        m_readSize = from + added.size();
        m_writeTime = writeTime;
        m_hash = HashOf(added, m_hash);
        KeepLastBytes(continues, added);

        CMessagePaneText::Edit edit = m_text.Add(added);
        RunEvent event;
        event.kind = continues ? RunEventKind::MessagesAppended : RunEventKind::MessagesReplaced;
        event.retract = edit.retract;
        event.text = std::move(edit.append);
        // A file that gives no text leaves the pane as it is, unless it
        // replaces text the pane shows.
        const bool replacesShown = !continues && m_shown;
        if (event.text.empty() && event.retract == 0 && !replacesShown)
            return std::nullopt;
        m_shown = continues ? m_shown || !event.text.empty() : !event.text.empty();
        return event;
    }

private:
    struct Identity {
        DWORD volume = 0, indexHigh = 0, indexLow = 0;
        bool operator==(const Identity& other) const
        {
            return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
        }
    };
    // How much of the end of what was read is compared before reading on.
    static constexpr std::size_t kComparedBytes = 4096;
    static constexpr std::uint64_t kHashStart = 1469598103934665603ull;

    // FNV-1a over `bytes`, going on from `hash`.
    static std::uint64_t HashOf(std::string_view bytes, std::uint64_t hash = kHashStart)
    {
        for (const char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
        return hash;
    }

    static std::string ReadFrom(HANDLE file, std::uint64_t offset, std::size_t limit)
    {
        LARGE_INTEGER position{};
        position.QuadPart = static_cast<LONGLONG>(offset);
        std::string content;
        if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN))
            return content;
        char buffer[65536];
        DWORD read = 0;
        while (content.size() < limit &&
               ::ReadFile(file, buffer, static_cast<DWORD>(std::min<std::size_t>(sizeof buffer, limit - content.size())),
                          &read, nullptr) &&
               read > 0)
            content.append(buffer, read);
        return content;
    }

    void KeepLastBytes(bool continues, const std::string& added)
    {
        if (!continues)
            m_lastBytes.clear();
        if (added.size() >= kComparedBytes) {
            m_lastBytes.assign(added, added.size() - kComparedBytes, kComparedBytes);
            return;
        }
        m_lastBytes += added;
        if (m_lastBytes.size() > kComparedBytes)
            m_lastBytes.erase(0, m_lastBytes.size() - kComparedBytes);
    }

    std::wstring m_path;
    std::uint64_t m_readSize = 0;
    std::uint64_t m_writeTime = 0;
    Identity m_identity;
    std::string m_lastBytes;
    // Of every byte read so far, from the file's beginning.
    std::uint64_t m_hash = kHashStart;
    // Whether the pane shows text of this file.
    bool m_shown = false;
    CMessagePaneText m_text;
};

}  // namespace

CResultPoller::~CResultPoller()
{
    RequestStop();
    Join(kCloseWaitMs);
    // A worker still running past the wait holds its own references to what
    // it uses; its thread handle is closed here and the thread ends by itself.
}

DWORD CResultPoller::Start(unsigned run, const std::string& workDir, const std::string& runningProgram, HWND target,
                           std::shared_ptr<CRunEventQueue> queue)
{
    RequestStop();
    if (!Join(kCloseWaitMs))
        return ERROR_BUSY;

    auto state = std::make_shared<Run>();
    state->number = run;
    state->workDir = workDir;
    state->runningProgram = runningProgram;
    state->target = target;
    state->queue = std::move(queue);
    if (!state->queue)
        return ERROR_INVALID_PARAMETER;
    if (!state->wake)
        return state->wakeError;

    // The thread owns one reference of its own; it is handed over only when
    // the thread exists.
    auto threadReference = std::make_unique<std::shared_ptr<Run>>(state);
    HANDLE thread = ::CreateThread(nullptr, 0, &CResultPoller::ResultPollProc, threadReference.get(), 0, nullptr);
    if (thread == nullptr)
        return ::GetLastError();
    threadReference.release();
    m_thread.reset(thread);
    m_run = std::move(state);
    return ERROR_SUCCESS;
}

void CResultPoller::RequestStop() noexcept
{
    if (!m_run)
        return;
    m_run->stopRequested = true;
    ::SetEvent(m_run->wake.get());
}

void CResultPoller::RequestLastLook() noexcept
{
    if (!m_run)
        return;
    m_run->lastLookRequested = true;
    ::SetEvent(m_run->wake.get());
}

bool CResultPoller::Join(DWORD timeoutMs) noexcept
{
    if (!m_thread)
        return true;
    if (::WaitForSingleObject(m_thread.get(), timeoutMs) != WAIT_OBJECT_0)
        return false;
    m_thread.reset();
    return true;
}

bool CResultPoller::IsRunning() const noexcept
{
    return m_thread && ::WaitForSingleObject(m_thread.get(), 0) == WAIT_TIMEOUT;
}

DWORD WINAPI CResultPoller::ResultPollProc(void* parameter)
{
    const std::unique_ptr<std::shared_ptr<Run>> reference(static_cast<std::shared_ptr<Run>*>(parameter));
    try {
        Follow(**reference);
    } catch (...) {
        // Out of memory while building a text: the run ends without a result
        // and the window's time-out reports it.
    }
    return 0;
}

void CResultPoller::Follow(Run& run)
{
    const std::wstring workDir = WideFromUtf8(run.workDir);
    const std::wstring resultPath = workDir + WideFromUtf8(kResultFileName);
    CResultProtocol protocol(run.runningProgram);
    ProgressFollower progress(workDir, run.stopRequested);
    MessageFollower messages(workDir);

    // Wakes the worker when a file of the working directory is created,
    // renamed, written or grows; without it (no such directory) the worker
    // looks again every kIdleWaitMs.
    win::UniqueChangeNotification change(::FindFirstChangeNotificationW(
        workDir.c_str(), FALSE,
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE));

    // The settle pause; false when a stop or last-look request ends it.
    const auto settle = [&run] { return ::WaitForSingleObject(run.wake.get(), kSettleMs) == WAIT_TIMEOUT; };
    const auto readMessages = [&](bool final) {
        if (std::optional<RunEvent> change = messages.Read(final)) {
            change->run = run.number;
            if (!run.stopRequested)
                run.queue->Push(run.target, std::move(*change));
        }
    };
    // The result file gives the run's end: its outcome, or none. False when
    // the file could not be read.
    const auto reportResult = [&] {
        const std::optional<std::string> content = ReadFileInUse(resultPath);
        if (!content)
            return false;
        // The pane holds the final messages before the status changes.
        readMessages(true);
        const std::string text = ReportText(*content);
        const std::optional<std::string> outcome = protocol.OnResultFile(text);
        if (outcome)
            run.Report(RunEventKind::Outcome, *outcome, FirstResultValue(text).value_or(""));
        else
            run.Report(RunEventKind::EndedWithoutOutcome, std::string());
        return true;
    };
    // Asked at the time-out: a result written meanwhile still ends the run,
    // without the settle pause, since the time is up.
    const auto lastLook = [&] {
        if (run.stopRequested)
            return;
        if (StampOf(resultPath).exists && reportResult())
            return;
        readMessages(true);
    };

    while (!run.stopRequested) {
        if (run.lastLookRequested) {
            lastLook();
            return;
        }
        const bool resultThere = StampOf(resultPath).exists;
        const bool progressNews = !resultThere && progress.HasNews();
        const bool messageNews = messages.Changed();
        if (resultThere || progressNews || messageNews) {
            if (!settle()) {
                if (run.lastLookRequested)
                    lastLook();
                return;
            }
            // A stop requested during a slow read: the files may be a new run's.
            if (run.stopRequested)
                break;
            if (resultThere) {
                if (reportResult())
                    return;
            } else {
                // The messages first, so that the pane holds the last lines
                // that were written before a progress report.
                readMessages(false);
                if (progressNews) {
                    if (const std::optional<std::string> content = progress.Take()) {
                        if (std::optional<std::string> report = protocol.OnProgressFile(ReportText(*content)))
                            run.Report(RunEventKind::ProgressReport, std::move(*report));
                    }
                }
                continue;
            }
        }

        // Nothing new: wait for a change of the directory, a stop request,
        // or the longest idle pause.
        HANDLE waits[2] = {run.wake.get(), change.get()};
        const DWORD signalled =
            ::WaitForMultipleObjects(change ? 2 : 1, waits, FALSE, change ? kWatchedIdleWaitMs : kIdleWaitMs);
        if (signalled == WAIT_OBJECT_0 + 1 && !::FindNextChangeNotification(change.get()))
            change.reset();
    }
}
