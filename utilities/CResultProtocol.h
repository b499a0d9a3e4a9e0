// What one run of an operation has reported so far, and what each newly read
// file means for the window. The worker (CResultPoller) finds and reads the
// files; this class decides, so the rules can be tested without files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class CResultProtocol
{
public:
    explicit CResultProtocol(std::string runningProgram);

    // The result file was read. Returns the status text that ends the run
    // ("OPERATION COMPLETED" / "OPERATION ERROR"), or nothing when neither
    // the file nor an earlier progress report gave a value. The run is over
    // either way.
    std::optional<std::string> OnResultFile(std::string_view content);

    // A progress file was read. Returns the in-progress text when the file
    // counts as a progress report (its value, or the last value seen when it
    // has none, begins with "Processing"): the window then shows it and
    // restarts the time-out.
    std::optional<std::string> OnProgressFile(std::string_view content);

    bool IsDone() const { return done; }

private:
    std::string runningProgram;
    // Text to show at the end; holds the last progress report's text until a
    // result replaces it, so a result file without a result line still ends
    // a run that reported progress (with "OPERATION ERROR").
    std::string outcome;
    std::string progressValue;
    bool done = false;
};
