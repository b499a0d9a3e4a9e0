// What the worker of a run has to tell the Utilities window, queued for the
// window's thread. The window owns the queue (the worker shares it, so a
// worker that outlasts the window never touches freed memory); the posted
// message carries only the run's number, and events of any run but the
// window's current one are dropped there.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

enum class RunEventKind {
    // A progress report: the text is the in-progress status text; the
    // time-out starts again.
    ProgressReport,
    // The message pane's whole text (UTF-8).
    MessagesReplaced,
    // A change at the end of the message pane: `retract` bytes of its text
    // (whole characters: what an earlier change added) are dropped from its
    // end, then the text is added.
    MessagesAppended,
    // The result file was read: the text is the status text that ends the
    // run, the value the result it reported.
    Outcome,
    // The result file was read but gave no outcome: the run is no longer in
    // progress, and the time-out still reports it.
    EndedWithoutOutcome,
};

struct RunEvent {
    unsigned run = 0;
    RunEventKind kind = RunEventKind::ProgressReport;
    std::string text;
    std::string value;
    std::size_t retract = 0;
};

class CRunEventQueue {
public:
    // Worker side. Queues `event` and posts WM_UTIL_SHOW_TEXT to `target`
    // unless one is already waiting; a change at the end of the pane joins a
    // change (or a whole text) of the same run that is still waiting, so at
    // most one text waits and a fast writer never floods the window. When the post fails (the window is gone) the queue is
    // emptied.
    void Push(HWND target, RunEvent event);

    // Window side: every waiting event, oldest first. The next Push posts again.
    std::vector<RunEvent> TakeAll();

private:
    std::mutex m_mutex;
    std::vector<RunEvent> m_events;
    bool m_posted = false;
};
