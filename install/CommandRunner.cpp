/*
 * Starts cmd.exe from the system directory in a console of its own and waits for it with
 * MsgWaitForMultipleObjects, dispatching every message but input meanwhile. A file-wide flag,
 * raised by WaitingScope for exactly the wait, is read by IsWaitingForCommand and
 * ShowWaitCursorWhileWaiting, so the windows refuse commands and keep the wait cursor. A WM_QUIT
 * taken from the queue during the wait is held and posted again afterwards.
 */
#include "install/CommandRunner.h"

#include "install/CommandLines.h"
#include "window/TextConversion.h"
#include "window/UniqueHandle.h"


namespace {

bool g_waiting = false;

class WaitingScope {
public:
    WaitingScope() { g_waiting = true; }
    // Clears the flag on every way out of the wait.
    ~WaitingScope() { g_waiting = false; }
    WaitingScope(const WaitingScope&) = delete;
    WaitingScope& operator=(const WaitingScope&) = delete;
};

bool IsInputMessage(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK) ||
           (message >= WM_NCXBUTTONDOWN && message <= WM_NCXBUTTONDBLCLK) || message == WM_NCMOUSEHOVER ||
           message == WM_NCMOUSELEAVE || message == WM_MOUSEHOVER || message == WM_MOUSELEAVE;
}

HCURSOR WaitCursor() { return ::LoadCursor(nullptr, IDC_WAIT); }

std::wstring InterpreterPath() {
    wchar_t directory[MAX_PATH] = L"";
    const UINT length = ::GetSystemDirectoryW(directory, MAX_PATH);
    // Zero is a failure, and a length of MAX_PATH or more means the buffer was too small; either
    // way the bare name is used.
    if (length == 0 || length >= MAX_PATH) return L"cmd.exe";
    return std::wstring(directory, length) + L"\\cmd.exe";
}

// Waits for `process`, dispatching everything but input meanwhile.
void WaitDispatchingMessages(HANDLE process) {
    const WaitingScope waiting;
    const HCURSOR previous = ::SetCursor(WaitCursor());
    bool quit = false;
    WPARAM quitCode = 0;
    for (;;) {
        const DWORD woke = ::MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) break;
        if (woke == WAIT_FAILED) {
            ::WaitForSingleObject(process, INFINITE);
            break;
        }
        MSG msg{};
        // The whole queue is drained because MsgWaitForMultipleObjects wakes only for messages
        // that arrived since the queue was last looked at.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = msg.wParam;
            } else if (IsInputMessage(msg.message)) {
                ::SetCursor(WaitCursor());
            } else {
                ::DispatchMessageW(&msg);
            }
        }
    }
    ::SetCursor(previous);
    // Posting the quit again after the wait lets the caller's message loop end with the same code.
    if (quit) ::PostQuitMessage(static_cast<int>(quitCode));
}

}  // namespace

std::optional<unsigned long> RunInterpreterAndWait(const std::string& command, const std::string& workingDirectory) {
    // Wide, so that every character of the paths reaches the interpreter as
    // it is (the interpreter works in UTF-16).
    const std::wstring interpreter = InterpreterPath();
    std::wstring line = WideFromUtf8(InterpreterCommandLine(command));
    const std::wstring directory = WideFromUtf8(workingDirectory);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(interpreter.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                          directory.empty() ? nullptr : directory.c_str(), &startup, &started)) {
        return std::nullopt;
    }
    const win::UniqueHandleKernel process(started.hProcess);
    const win::UniqueHandleKernel thread(started.hThread);
    WaitDispatchingMessages(process.get());
    DWORD exitCode = 0;
    if (!::GetExitCodeProcess(process.get(), &exitCode)) return std::nullopt;
    return exitCode;
}

std::optional<std::string> FindCommandFile(const std::string& path) {
    // The interpreter's own order for a name without an extension.
    for (const char* extension : {".com", ".exe", ".bat", ".cmd"}) {
        const std::string candidate = path + extension;
        const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(candidate).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return candidate;
    }
    return std::nullopt;
}

bool IsWaitingForCommand() { return g_waiting; }

bool ShowWaitCursorWhileWaiting(UINT message, LRESULT& result) {
    if (message != WM_SETCURSOR || !g_waiting) return false;
    ::SetCursor(WaitCursor());
    result = TRUE;
    return true;
}
