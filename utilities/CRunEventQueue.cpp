/*
 * Queues run events under one mutex and posts at most one WM_UTIL_SHOW_TEXT until the window takes
 * the queue, merging end-of-pane changes into the waiting text.
 */
#include "utilities/CRunEventQueue.h"

#include "utilities/UtilityMessages.h"

#include <utility>

void CRunEventQueue::Push(HWND target, RunEvent event)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const unsigned run = event.run;
    RunEvent* waiting = m_events.empty() ? nullptr : &m_events.back();
    if (event.kind == RunEventKind::MessagesAppended && waiting != nullptr && waiting->run == run &&
        (waiting->kind == RunEventKind::MessagesAppended || waiting->kind == RunEventKind::MessagesReplaced)) {
        // The change applied to the waiting text; what it takes back beyond
        // that text is taken from the pane.
        std::string& text = waiting->text;
        if (event.retract <= text.size()) {
            // Example: waiting "abcd", a change retracting 2 and adding "XY" leaves "abXY", and
            // the waiting retract stays as it was.
            text.erase(text.size() - event.retract);
        } else {
            // A whole text is simply emptied by the surplus; only an appended change passes it on
            // to the pane.
            if (waiting->kind == RunEventKind::MessagesAppended)
                waiting->retract += event.retract - text.size();
            text.clear();
        }
        text += event.text;
    } else {
        m_events.push_back(std::move(event));
    }
    if (m_posted)
        return;
    if (::PostMessageW(target, WM_UTIL_SHOW_TEXT, static_cast<WPARAM>(run), 0))
        m_posted = true;
    else
        m_events.clear();
}

std::vector<RunEvent> CRunEventQueue::TakeAll()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_posted = false;
    return std::exchange(m_events, {});
}
