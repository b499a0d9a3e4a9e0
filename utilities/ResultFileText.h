// Reading the three files through which a running operation program reports
// back: the result file, the progress file and the message file. Plain text
// rules only; the worker that finds and opens the files is CResultPoller.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// File names, appended to the run's working directory as written.
inline constexpr char kResultFileName[] = "\\oxaconfig_result.txt";
inline constexpr char kProgressFileName[] = "\\oxaconfig_progress.txt";
inline constexpr char kMessageFileName[] = "\\oxaconfig_msg.txt";

// Texts of the status field.
inline constexpr char kOperationCompletedText[] = "OPERATION COMPLETED";
inline constexpr char kOperationErrorText[] = "OPERATION ERROR";

// The status text of a run's end in three parts, of which only the value may
// be shortened to fit the field: "OPERATION COMPLETED" alone, and
// "OPERATION ERROR" followed by the result's value in brackets when it has
// one ("OPERATION ERROR ( FAILED: no answer )").
struct OutcomeStatusText {
    std::string head;
    std::string value;
    std::string tail;
};
OutcomeStatusText OutcomeStatus(const std::string& outcome, const std::string& value);

// " OPERATION IN PROGRESS ( program )", with its leading blank.
std::string InProgressText(const std::string& runningProgram);
// "FAILED to receive result file for Last Operation ( program )".
std::string TimeOutFailureText(const std::string& runningProgram);

// Longest piece of a line that is handled as one line: the files are read
// with a 256-byte line buffer, so a longer line falls into several pieces.
inline constexpr std::size_t kMaxResultPieceLength = 255;

// Splits a file's bytes into the pieces a text-mode line read returns: a
// carriage return directly before a line feed is dropped, a Ctrl+Z ends the
// file, and each piece ends after its line feed or after 255 characters.
std::vector<std::string> SplitIntoPieces(std::string_view content);

// A result line begins with "Result" in any mix of case.
bool IsResultLine(std::string_view piece);

// The value of the file's first result line: everything after its first
// colon (the whole line when it has none), blanks, tabs, carriage returns and
// line feeds trimmed from both ends. No value when the file has no result line.
std::optional<std::string> FirstResultValue(std::string_view content);

// "Success" in any case and in full.
bool IsSuccessValue(std::string_view value);
// A value that begins with "Processing" in any case.
bool IsProgressReport(std::string_view value);
// "OPERATION COMPLETED" for a success value, "OPERATION ERROR" otherwise.
std::string OutcomeFromValue(std::string_view value);

// The message pane's text for the whole message file: each line with one
// leading blank, trailing white space of the text so far dropped before each
// CR LF; a piece that begins with a NUL byte adds an empty line.
std::string MessageTextFromFile(std::string_view content);
