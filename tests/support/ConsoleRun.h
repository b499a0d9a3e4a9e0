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

// `text` without its carriage returns.
std::string WithoutCarriageReturns(std::string text);

}  // namespace testenv
