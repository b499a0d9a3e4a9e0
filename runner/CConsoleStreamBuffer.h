// Standard output or standard error of TarselRun as a stream buffer. The
// runner writes UTF-8; where it goes decides the form:
// - a console gets the text as UTF-16 (WriteConsoleW), so every character
//   shows whatever code page the console has;
// - a file or a pipe (a scheduled task's log, a remote command runner) gets
//   the UTF-8 bytes.
// Line ends become CR LF either way, as the C run-time's text mode wrote
// them. Text is passed on when the stream is flushed, and a character is
// never split between two writes to a console.
#pragma once

#include <windows.h>

#include <streambuf>
#include <string>

class CConsoleStreamBuffer : public std::streambuf {
public:
    // `handle` (GetStdHandle's, not owned) may be missing: then text goes nowhere.
    explicit CConsoleStreamBuffer(HANDLE handle);
    // Passes on what is left.
    ~CConsoleStreamBuffer() override;
    CConsoleStreamBuffer(const CConsoleStreamBuffer&) = delete;
    CConsoleStreamBuffer& operator=(const CConsoleStreamBuffer&) = delete;

    bool IsConsole() const { return m_console; }

protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Writes what is pending; to a console, unless `all`, not the start of a
    // character whose other bytes have not come yet.
    bool WriteOut(bool all);

    HANDLE m_handle;
    bool m_console;
    std::string m_pending;
};
