// The text of a log that a program writes line by line (the message file of
// an operation program), in UTF-8.
//
// The rule of shared/FileText.h, taken one line at a time: a line that is
// valid UTF-8 is UTF-8, any other line is in the ANSI code page; a UTF-8
// byte-order mark at the start of the log is dropped. A log is read while
// it grows, and a line shown or kept once cannot be read again in another
// encoding when a later line turns out to be in the other one: deciding
// each line on its own keeps every line as it was first read, and reads a
// log right even when its lines mix the two (a program that passes on the
// lines of others). A line feed is the same byte in UTF-8 and in every ANSI
// code page, so lines are cut before they are decoded, never inside a
// character. Plain logic.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The conversion of the ANSI code page's bytes into UTF-8 (the window
// layer's Utf8FromAnsi on Windows).
using FromAnsiCodePage = std::function<std::string(std::string_view)>;

// One line's bytes (with its line end, when it has one) in UTF-8.
std::string LogLineText(std::string_view line, const FromAnsiCodePage& fromAnsi);

// A whole log's bytes in UTF-8, line by line.
std::string LogText(std::string_view bytes, const FromAnsiCodePage& fromAnsi);

// The same for a log read in parts: the text of each line once its line
// feed has come, and of the last line at the end.
class CLogTextDecoder {
public:
    explicit CLogTextDecoder(FromAnsiCodePage fromAnsi);

    // Takes the next bytes of the log; returns the text of the lines they
    // complete.
    std::string Add(std::string_view bytes);
    // The text of the last line, which has no line feed (empty when none).
    std::string Finish();

private:
    FromAnsiCodePage m_fromAnsi;
    // The bytes of the line not yet complete.
    std::string m_line;
    // Nothing but the beginning of a byte-order mark has come yet.
    bool m_atStart = true;
};
