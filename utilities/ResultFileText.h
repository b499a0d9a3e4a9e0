// Reading the three files through which a running operation program reports
// back: the result file, the progress file and the message file. Plain text
// rules only; the worker that finds and opens the files is CResultPoller.
//
// Programs write these files in UTF-8 or, as older ones do, in the ANSI code
// page of the PC. The result and the progress file are short, written at
// once and read whole: each is decided as a whole (ReportFileText). The
// message file is read while it grows: it is decided line by line
// (history/LogText.h). Everything else here works on the text in UTF-8.
#pragma once

#include "history/LogText.h"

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

// The text of a result or progress file in UTF-8: a byte-order mark at its
// start dropped, the rest UTF-8 when it is valid UTF-8, else read in the ANSI
// code page.
std::string ReportFileText(std::string_view bytes, const FromAnsiCodePage& fromAnsi);

// Longest piece of a line that is handled as one line, in characters: the
// files were always read with a 256-byte line buffer, so a longer line falls
// into several pieces. (Counted in characters, a line in the ANSI code page
// falls into the same pieces as ever, and a UTF-8 line is never cut inside a
// character.)
inline constexpr std::size_t kMaxResultPieceLength = 255;

// Splits a text (UTF-8) into the pieces a text-mode line read returns: a
// carriage return directly before a line feed is dropped, a Ctrl+Z ends the
// text, and each piece ends after its line feed or after 255 characters.
std::vector<std::string> SplitIntoPieces(std::string_view text);
// The pieces of one line's text (UTF-8, the carriage return before its line
// feed already dropped, no Ctrl+Z): 255 characters each, the line feed in
// the last.
std::vector<std::string> PiecesOfLine(std::string_view line);

// A result line begins with "Result" in any mix of case.
bool IsResultLine(std::string_view piece);

// The value of the first result line of a file's text (ReportFileText):
// everything after its first colon (the whole line when it has none),
// blanks, tabs, carriage returns and line feeds trimmed from both ends. No
// value when the file has no result line. A byte-order mark still in front
// of the text is not part of its first line.
std::optional<std::string> FirstResultValue(std::string_view text);

// "Success" in any case and in full.
bool IsSuccessValue(std::string_view value);
// A value that begins with "Processing" in any case.
bool IsProgressReport(std::string_view value);
// "OPERATION COMPLETED" for a success value, "OPERATION ERROR" otherwise.
std::string OutcomeFromValue(std::string_view value);

// The message pane's text (UTF-8) for the whole message file's bytes: read
// up to its first Ctrl+Z, line by line (LogText), then each piece with one
// leading blank, trailing white space of the text so far dropped before each
// CR LF; a piece that begins with a NUL byte adds an empty line.
std::string MessageTextFromFile(std::string_view bytes, const FromAnsiCodePage& fromAnsi);
