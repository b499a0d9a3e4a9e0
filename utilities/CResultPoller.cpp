#include "utilities/CResultPoller.h"

#include "utilities/CResultProtocol.h"
#include "utilities/ResultFileText.h"
#include "utilities/UtilityMessages.h"

#include <optional>
#include <utility>

struct CResultPoller::Run {
    std::string workDir;
    std::string runningProgram;
    std::string appDir;
    HWND target = nullptr;
    std::shared_ptr<WindowState> window;
    std::atomic<bool> stopRequested{false};
    // Signalled by a stop request: ends every pause of the worker at once.
    win::UniqueHandleKernel wake{::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
};

namespace {

// An open file of the run, closed when the object goes. A file that is not
// there is found out by its attributes first: much cheaper than a failing
// open, which matters because the worker looks ten times a second.
win::UniqueHandleKernel OpenForReading(const std::string& path)
{
    if (::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return win::UniqueHandleKernel();
    return win::UniqueHandleKernel(::CreateFileA(path.c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The whole content; a read error ends it like the end of the file.
std::string ReadAll(HANDLE file)
{
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        content.append(buffer, read);
    return content;
}

}  // namespace

CResultPoller::CResultPoller() : m_state(std::make_shared<WindowState>()) {}

CResultPoller::~CResultPoller()
{
    RequestStop();
    Join(kCloseWaitMs);
    // A worker still running past the wait holds its own references to what
    // it uses; its thread handle is closed here and the thread ends by itself.
}

bool CResultPoller::Start(const std::string& workDir, const std::string& runningProgram, const std::string& appDir,
                          HWND target)
{
    RequestStop();
    Join(kCloseWaitMs);
    m_thread.reset();

    auto run = std::make_shared<Run>();
    run->workDir = workDir;
    run->runningProgram = runningProgram;
    run->appDir = appDir;
    run->target = target;
    run->window = m_state;
    if (!run->wake)
        return false;

    // The thread owns one reference of its own; it is handed over only when
    // the thread exists.
    auto threadReference = std::make_unique<std::shared_ptr<Run>>(run);
    HANDLE thread = ::CreateThread(nullptr, 0, &CResultPoller::ResultPollProc, threadReference.get(), 0, nullptr);
    if (thread == nullptr)
        return false;
    threadReference.release();
    m_thread.reset(thread);
    m_run = std::move(run);
    return true;
}

void CResultPoller::RequestStop() noexcept
{
    if (!m_run)
        return;
    m_run->stopRequested = true;
    ::SetEvent(m_run->wake.get());
}

bool CResultPoller::IsStopRequested() const noexcept { return m_run && m_run->stopRequested; }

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
    Run& run = **reference;
    WindowState& window = *run.window;
    try {
        const std::string resultPath = run.workDir + kResultFileName;
        const std::string progressPath = run.workDir + kProgressFileName;
        const std::string messagePath = run.workDir + kMessageFileName;
        CResultProtocol protocol(run.runningProgram);

        // Wakes the worker when a file of the working directory is created,
        // written or grows; without it (no such directory) the worker looks
        // again every kIdleWaitMs.
        win::UniqueChangeNotification change(::FindFirstChangeNotificationA(
            run.workDir.c_str(), FALSE,
            FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE));

        // The settle pause after opening a file; false when a stop request ends it.
        const auto settle = [&run] { return ::WaitForSingleObject(run.wake.get(), kSettleMs) == WAIT_TIMEOUT; };
        const auto post = [&run](UINT message, LPARAM lParam) { ::PostMessageA(run.target, message, 0, lParam); };

        win::UniqueHandleKernel resultFile;
        while (!protocol.IsDone()) {
            if (run.stopRequested)
                break;

            if ((resultFile = OpenForReading(resultPath))) {
                if (!settle())
                    break;
                const std::optional<std::string> outcome = protocol.OnResultFile(ReadAll(resultFile.get()));
                if (run.stopRequested)
                    break;
                window.inProgress = false;
                if (outcome) {
                    post(WM_UTIL_STOP_FLASH, 1);
                    post(WM_UTIL_STOP_TIMER, static_cast<LPARAM>(window.timerId.load()));
                    PostText(run.target, *outcome, kShowStatusText);
                }
                break;
            }

            if (win::UniqueHandleKernel progressFile = OpenForReading(progressPath)) {
                if (!settle())
                    break;
                const std::optional<std::string> report = protocol.OnProgressFile(ReadAll(progressFile.get()));
                if (report && !run.stopRequested) {
                    PostText(run.target, *report, kShowStatusText);
                    post(WM_UTIL_START_TIMER, 0);
                }
                progressFile.reset();
                ::DeleteFileA(progressPath.c_str());
                continue;
            }

            if (win::UniqueHandleKernel messageFile = OpenForReading(messagePath)) {
                if (!settle())
                    break;
                LARGE_INTEGER size{};
                if (::GetFileSizeEx(messageFile.get(), &size) &&
                    protocol.MessageFileGrew(static_cast<std::uint64_t>(size.QuadPart))) {
                    const std::optional<std::string> text =
                        protocol.OnMessageFile(static_cast<std::uint64_t>(size.QuadPart), ReadAll(messageFile.get()));
                    if (text && !run.stopRequested)
                        PostText(run.target, *text, kShowMessageText);
                }
                continue;
            }

            // No file: wait for a change of the directory, a stop request, or
            // the longest idle pause.
            HANDLE waits[2] = {run.wake.get(), change.get()};
            const DWORD signalled =
                ::WaitForMultipleObjects(change ? 2 : 1, waits, FALSE, change ? kWatchedIdleWaitMs : kIdleWaitMs);
            if (signalled == WAIT_OBJECT_0 + 1 && !::FindNextChangeNotification(change.get()))
                change.reset();
        }

        if (!protocol.IsDone() || run.stopRequested) {
            // Stopped: no outcome is shown; the window's timer is let go.
            post(WM_UTIL_STOP_TIMER, static_cast<LPARAM>(window.timerId.load()));
        }
        ::SetCurrentDirectoryA(run.appDir.c_str());
    } catch (...) {
        // Out of memory while building a text: the run ends without a result
        // and the window's time-out reports it.
    }
    return 0;
}
