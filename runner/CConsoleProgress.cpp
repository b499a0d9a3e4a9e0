/*
 * Prints run progress to one stream, taking one mutex in every public call so that calls from runs
 * on several threads never mix inside a line. Status lines and the runner's own lines first end
 * any message line left open. Messages either go straight through or, when prefixed, wait per
 * system in m_pending until their line end comes. Finish prints whatever is still waiting for that
 * system.
 */
#include "runner/CConsoleProgress.h"

CConsoleProgress::CConsoleProgress(std::ostream& out, bool severalSystems) : m_out(out), m_prefixed(severalSystems) {}

void CConsoleProgress::OnStatus(const std::string& system, const std::string& status) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    CloseOpenLine();
    m_out << system << ": " << status << '\n' << std::flush;
}

void CConsoleProgress::OnMessages(const std::string& system, const std::string& text) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_prefixed) {
        m_out << text << std::flush;
        // An empty text leaves the open-line state as it was.
        if (!text.empty()) m_lineOpen = text.back() != '\n';
        return;
    }
    std::string& pending = m_pending[system];
    pending += text;
    std::string::size_type start = 0;
    // Each complete line is printed with its prefix; the text after the last line end stays
    // pending for the next call or for Finish.
    for (std::string::size_type end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = pending.substr(start, end - start);
        // A CR before the LF is dropped, so "ok\r\n" from system S prints as "S: ok".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        m_out << system << ": " << line << '\n';
    }
    pending.erase(0, start);
    m_out << std::flush;
}

void CConsoleProgress::PrintLine(const std::string& line) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    CloseOpenLine();
    m_out << line << '\n' << std::flush;
}

void CConsoleProgress::Finish(const std::string& system) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    CloseOpenLine();
    const auto found = m_pending.find(system);
    // A system that never sent prefixed messages has nothing waiting.
    if (found == m_pending.end()) return;
    if (!found->second.empty()) m_out << system << ": " << found->second << '\n' << std::flush;
    m_pending.erase(found);
}

void CConsoleProgress::CloseOpenLine() {
    if (!m_lineOpen) return;
    m_out << '\n' << std::flush;
    m_lineOpen = false;
}
