// A console program run to its end with its standard output and standard
// error read back, as a scheduled task or a remote command runner sees them.
#pragma once

#include <string>

namespace testenv {

struct ConsoleRun {
    long code = -1;   // the exit code; -1 when it did not start or end in time
    std::string out;  // standard output, as written (CR LF line ends)
    std::string err;  // standard error
};

// Runs `program` with `arguments` in `directory`, standard input empty,
// standard output and standard error into temporary files, no console
// window; waits at most `timeoutMs` (then ends it).
ConsoleRun RunConsoleProgram(const std::string& program, const std::string& arguments, const std::string& directory,
                             unsigned long timeoutMs = 60000);

// A console program started in the background, its output going to files.
class BackgroundConsoleRun {
public:
    BackgroundConsoleRun() = default;
    BackgroundConsoleRun(const BackgroundConsoleRun&) = delete;
    BackgroundConsoleRun& operator=(const BackgroundConsoleRun&) = delete;
    // Ends the program when it still runs.
    ~BackgroundConsoleRun();

    bool Start(const std::string& program, const std::string& arguments, const std::string& directory);
    // Waits at most `timeoutMs` for its end (then ends it) and reads back
    // what it wrote.
    ConsoleRun Finish(unsigned long timeoutMs = 60000);
    // What it has written to standard output so far.
    std::string OutputSoFar() const;

private:
    void* m_process = nullptr;
    std::string m_outPath;
    std::string m_errPath;
};

// `text` without its carriage returns.
std::string WithoutCarriageReturns(std::string text);

}  // namespace testenv
