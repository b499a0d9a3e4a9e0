/*
 * Decodes a log to UTF-8 one line at a time: CLogTextDecoder keeps the bytes of an unfinished line
 * between calls to Add, drops a byte-order mark at the very start, and hands each complete line to
 * LogLineText; Finish decodes whatever is left. LogText runs the same decoder over a whole log at
 * once.
 */
#include "history/LogText.h"

#include "shared/FileText.h"

#include <utility>

std::string LogLineText(std::string_view line, const FromAnsiCodePage& fromAnsi) {
    if (IsValidUtf8(line)) return std::string(line);
    return fromAnsi(line);
}

std::string LogText(std::string_view bytes, const FromAnsiCodePage& fromAnsi) {
    CLogTextDecoder decoder(fromAnsi);
    std::string text = decoder.Add(bytes);
    text += decoder.Finish();
    return text;
}

CLogTextDecoder::CLogTextDecoder(FromAnsiCodePage fromAnsi) : m_fromAnsi(std::move(fromAnsi)) {}

std::string CLogTextDecoder::Add(std::string_view bytes) {
    m_line.append(bytes.data(), bytes.size());
    if (m_atStart) {
        // A mark cut short by the end of what has come may still be completed.
        if (m_line.size() < kUtf8ByteOrderMark.size() && kUtf8ByteOrderMark.substr(0, m_line.size()) == m_line)
            return {};
        if (std::string_view(m_line).substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
            m_line.erase(0, kUtf8ByteOrderMark.size());
        m_atStart = false;
    }
    // Everything after the last line feed is kept for a later call, so a line split across two
    // reads is decoded only when whole.
    const size_t end = m_line.rfind('\n');
    if (end == std::string::npos) return {};
    std::string text;
    std::string_view complete = std::string_view(m_line).substr(0, end + 1);
    while (!complete.empty()) {
        const size_t lineEnd = complete.find('\n');
        text += LogLineText(complete.substr(0, lineEnd + 1), m_fromAnsi);
        complete.remove_prefix(lineEnd + 1);
    }
    m_line.erase(0, end + 1);
    return text;
}

std::string CLogTextDecoder::Finish() {
    std::string text = LogLineText(m_line, m_fromAnsi);
    m_line.clear();
    return text;
}
