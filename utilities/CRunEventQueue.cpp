#include "utilities/CRunEventQueue.h"

#include "utilities/UtilityMessages.h"

#include <utility>

void CRunEventQueue::Push(HWND target, RunEvent event)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const unsigned run = event.run;
    if (event.kind == RunEventKind::MessagesAppended && !m_events.empty() &&
        m_events.back().kind == RunEventKind::MessagesAppended && m_events.back().run == run) {
        m_events.back().text += event.text;
    } else {
        m_events.push_back(std::move(event));
    }
    if (m_posted)
        return;
    if (::PostMessageA(target, WM_UTIL_SHOW_TEXT, static_cast<WPARAM>(run), 0))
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
