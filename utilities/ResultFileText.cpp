/*
 * Turns the bytes of a program's result, progress and message files into status and pane text.
 * Pieces cuts the decoded text the way a 256-byte text-mode line read would. FirstResultValue
 * takes the value of the first result line, and OutcomeFromValue maps it to a status.
 * MessageTextFromFile rebuilds the message pane piece by piece.
 */
#include "utilities/ResultFileText.h"

#include "shared/FileText.h"

#include <cctype>

namespace {

bool IsTrimmedSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// White space as the C library's isspace sees it in the "C" locale.
bool IsWhiteSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// A byte that goes on a UTF-8 character begun before it.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Pieces of at most kMaxResultPieceLength characters, each ending after its
// line feed. `asRead`: a carriage return before a line feed is dropped and a
// Ctrl+Z ends the text, as a text-mode read does.
std::vector<std::string> Pieces(std::string_view text, bool asRead)
{
    std::vector<std::string> pieces;
    std::string piece;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (asRead && c == '\x1A')
            break;
        // Only a CR directly before an LF is dropped; a lone CR, or a CR as the last byte, stays
        // in the text.
        if (asRead && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        // A full piece ends before the next character begins.
        if (!IsContinuationByte(c) && characters == kMaxResultPieceLength) {
            pieces.push_back(std::move(piece));
            piece.clear();
            characters = 0;
        }
        piece += c;
        if (!IsContinuationByte(c))
            ++characters;
        // The line feed ends its piece. A line of 255 characters plus its LF gives one full piece
        // and then a piece holding only the LF.
        if (c == '\n') {
            pieces.push_back(std::move(piece));
            piece.clear();
            characters = 0;
        }
    }
    if (!piece.empty())
        pieces.push_back(std::move(piece));
    return pieces;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsTrimmedSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsTrimmedSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::string InProgressText(const std::string& runningProgram)
{
    return " OPERATION IN PROGRESS ( " + runningProgram + " )";
}

OutcomeStatusText OutcomeStatus(const std::string& outcome, const std::string& value)
{
    if (outcome == kOperationCompletedText || value.empty())
        return {outcome, std::string(), std::string()};
    return {outcome + " ( ", value, " )"};
}

std::string TimeOutFailureText(const std::string& runningProgram)
{
    return "FAILED to receive result file for Last Operation ( " + runningProgram + " )";
}

std::string ReportFileText(std::string_view bytes, const FromAnsiCodePage& fromAnsi)
{
    return Utf8FromFileText(WithoutUtf8ByteOrderMark(bytes), fromAnsi);
}

std::vector<std::string> SplitIntoPieces(std::string_view text) { return Pieces(text, true); }

std::vector<std::string> PiecesOfLine(std::string_view line) { return Pieces(line, false); }

bool IsResultLine(std::string_view piece)
{
    // The piece is used as a C string: it ends at its first NUL byte.
    return StartsWithIgnoringCase(piece.substr(0, piece.find('\0')), "Result");
}

std::optional<std::string> FirstResultValue(std::string_view text)
{
    for (const std::string& piece : SplitIntoPieces(WithoutUtf8ByteOrderMark(text))) {
        if (!IsResultLine(piece))
            continue;
        // Cuts at the first NUL, as IsResultLine does, so bytes after a NUL never reach the value.
        std::string_view line(piece.data(), piece.find('\0') == std::string::npos ? piece.size() : piece.find('\0'));
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos)
            line.remove_prefix(colon + 1);
        // For example, "Result: FAILED: no answer" gives "FAILED: no answer", since only the first
        // colon splits. The first result line ends the search even when its value is empty.
        return std::string(Trim(line));
    }
    return std::nullopt;
}

bool IsSuccessValue(std::string_view value)
{
    // The size check plus the prefix check means exactly "Success" in any case, so "Successful"
    // fails.
    return value.size() == 7 && StartsWithIgnoringCase(value, "Success");
}

bool IsProgressReport(std::string_view value) { return StartsWithIgnoringCase(value, "Processing"); }

std::string OutcomeFromValue(std::string_view value)
{
    return IsSuccessValue(value) ? kOperationCompletedText : kOperationErrorText;
}

std::string MessageTextFromFile(std::string_view bytes, const FromAnsiCodePage& fromAnsi)
{
    std::string text;
    for (const std::string& piece : SplitIntoPieces(LogText(bytes.substr(0, bytes.find('\x1A')), fromAnsi))) {
        // Adds a bare CR LF without the leading blank.
        if (piece.empty() || piece[0] == '\0') {
            text += "\r\n";
            continue;
        }
        text += ' ';
        // Copies the piece only up to its first NUL.
        text.append(piece.c_str());
        // Trims the whole text so far, which removes the piece's own line feed. A piece of blanks
        // alone also eats the preceding CR LF. For example, pieces "a\n" and "  \n" give just "
        // a\r\n".
        while (!text.empty() && IsWhiteSpace(text.back()))
            text.pop_back();
        text += "\r\n";
    }
    return text;
}
