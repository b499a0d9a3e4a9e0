#include "utilities/ResultFileText.h"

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

std::vector<std::string> SplitIntoPieces(std::string_view content)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\x1A')
            break;
        if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
            continue;
        piece += c;
        if (c == '\n' || piece.size() == kMaxResultPieceLength) {
            pieces.push_back(std::move(piece));
            piece.clear();
        }
    }
    if (!piece.empty())
        pieces.push_back(std::move(piece));
    return pieces;
}

bool IsResultLine(std::string_view piece)
{
    // The piece is used as a C string: it ends at its first NUL byte.
    return StartsWithIgnoringCase(piece.substr(0, piece.find('\0')), "Result");
}

std::optional<std::string> FirstResultValue(std::string_view content)
{
    for (const std::string& piece : SplitIntoPieces(content)) {
        if (!IsResultLine(piece))
            continue;
        std::string_view line(piece.data(), piece.find('\0') == std::string::npos ? piece.size() : piece.find('\0'));
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos)
            line.remove_prefix(colon + 1);
        return std::string(Trim(line));
    }
    return std::nullopt;
}

bool IsSuccessValue(std::string_view value)
{
    return value.size() == 7 && StartsWithIgnoringCase(value, "Success");
}

bool IsProgressReport(std::string_view value) { return StartsWithIgnoringCase(value, "Processing"); }

std::string OutcomeFromValue(std::string_view value)
{
    return IsSuccessValue(value) ? kOperationCompletedText : kOperationErrorText;
}

std::string MessageTextFromFile(std::string_view content)
{
    std::string text;
    for (const std::string& piece : SplitIntoPieces(content)) {
        if (piece.empty() || piece[0] == '\0') {
            text += "\r\n";
            continue;
        }
        text += ' ';
        text.append(piece.c_str());
        while (!text.empty() && IsWhiteSpace(text.back()))
            text.pop_back();
        text += "\r\n";
    }
    return text;
}
