#include "utilities/CMessagePaneText.h"

#include "utilities/ResultFileText.h"

#include <cctype>
#include <cstring>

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

}  // namespace

CMessagePaneText::Edit CMessagePaneText::Add(std::string_view bytes)
{
    std::string newlyStable;
    for (const char c : bytes) {
        if (m_ended)
            break;
        if (m_pendingReturn) {
            m_pendingReturn = false;
            if (c == '\n') {
                AddToPiece(c, newlyStable);
                continue;
            }
            AddToPiece('\r', newlyStable);
        }
        if (c == '\x1A') {
            m_ended = true;
        } else if (c == '\r') {
            m_pendingReturn = true;
        } else {
            AddToPiece(c, newlyStable);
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

void CMessagePaneText::Reset() { *this = CMessagePaneText(); }

void CMessagePaneText::AddToPiece(char c, std::string& newlyStable)
{
    m_piece += c;
    if (c == '\n' || m_piece.size() == kMaxResultPieceLength)
        CommitPiece(newlyStable);
}

void CMessagePaneText::CommitPiece(std::string& newlyStable)
{
    FormatPiece(m_tail, m_piece);
    m_piece.clear();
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
    if (m_pendingReturn || !m_piece.empty()) {
        std::string piece = m_piece;
        if (m_pendingReturn)
            piece += '\r';
        FormatPiece(shown, piece);
    }
    return shown;
}
