#include "utilities/CMessagePaneText.h"

#include "shared/FileText.h"
#include "utilities/ResultFileText.h"

#include <cctype>
#include <cstring>
#include <utility>

namespace {

// White space as the C library's isspace sees it in the "C" locale.
bool IsWhiteSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// One piece formatted onto `text`, as the whole-file formatting does it.
void FormatPiece(std::string& text, const std::string& piece)
{
    if (piece.empty() || piece[0] == '\0') {
        text += "\r\n";
        return;
    }
    text += ' ';
    text.append(piece.c_str(), std::strlen(piece.c_str()));
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.pop_back();
    text += "\r\n";
}

// The pieces of a line's text formatted onto `text`.
void FormatLine(std::string& text, std::string_view line)
{
    for (const std::string& piece : PiecesOfLine(line))
        FormatPiece(text, piece);
}

}  // namespace

CMessagePaneText::CMessagePaneText(FromAnsiCodePage fromAnsi) : m_fromAnsi(std::move(fromAnsi)) {}

CMessagePaneText::Edit CMessagePaneText::Add(std::string_view bytes)
{
    std::string newlyStable;
    for (const char c : bytes) {
        if (m_ended)
            break;
        if (m_pendingReturn) {
            m_pendingReturn = false;
            if (c == '\n') {
                AddToLine(c, newlyStable);
                continue;
            }
            AddToLine('\r', newlyStable);
        }
        if (c == '\x1A') {
            m_ended = true;
        } else if (c == '\r') {
            m_pendingReturn = true;
        } else {
            AddToLine(c, newlyStable);
        }
    }
    Edit edit;
    edit.retract = m_shownVolatile;
    std::string shown = ShownVolatile();
    m_shownVolatile = shown.size();
    edit.append = std::move(newlyStable);
    edit.append += shown;
    return edit;
}

void CMessagePaneText::Reset() { *this = CMessagePaneText(std::move(m_fromAnsi)); }

void CMessagePaneText::AddToLine(char c, std::string& newlyStable)
{
    m_line += c;
    m_lineIsAscii = m_lineIsAscii && static_cast<unsigned char>(c) < 0x80;
    if (m_atStart) {
        // The file's byte-order mark is no part of its first line.
        if (m_line.size() < kUtf8ByteOrderMark.size() && kUtf8ByteOrderMark.substr(0, m_line.size()) == m_line)
            return;
        if (m_line == kUtf8ByteOrderMark) {
            m_line.clear();
            m_lineIsAscii = true;
        }
        m_atStart = false;
        if (m_line.empty())
            return;
    }
    // A full piece of ASCII characters is the same whatever the line turns
    // out to be: it need not wait for the line's end.
    if (c == '\n' || (m_lineIsAscii && m_line.size() == kMaxResultPieceLength))
        CommitLine(newlyStable);
}

void CMessagePaneText::CommitLine(std::string& newlyStable)
{
    FormatLine(m_tail, LogLineText(m_line, m_fromAnsi));
    m_line.clear();
    m_lineIsAscii = true;
    // Everything up to the last character that is not white space is final:
    // trimming never reaches past it.
    std::size_t stable = m_tail.size();
    while (stable > 0 && IsWhiteSpace(m_tail[stable - 1]))
        --stable;
    if (stable > 0) {
        newlyStable.append(m_tail, 0, stable);
        m_tail.erase(0, stable);
    }
}

std::string CMessagePaneText::ShownVolatile() const
{
    std::string shown = m_tail;
    if (m_pendingReturn || !m_line.empty()) {
        std::string line = m_line;
        if (m_pendingReturn)
            line += '\r';
        FormatLine(shown, LogLineText(line, m_fromAnsi));
    }
    return shown;
}
