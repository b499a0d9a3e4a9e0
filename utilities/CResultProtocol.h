// What one run of an operation has reported so far, and what each newly read
// file means for the window. The worker (CResultPoller) finds and reads the
// files; this class decides, so the rules can be tested without files.
#pragma once

#include <cstdint>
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

    // True when a message file of this size has to be read: it has grown
    // since the last reading.
    bool MessageFileGrew(std::uint64_t size) const { return size > lastMessageSize; }
    // The message file of this size was read. Returns the pane's new text, or
    // nothing when the file gave no text.
    std::optional<std::string> OnMessageFile(std::uint64_t size, std::string_view content);

    bool IsDone() const { return done; }

private:
    std::string runningProgram;
    // Text to show at the end; holds the last progress report's text until a
    // result replaces it, so a result file without a result line still ends
    // a run that reported progress (with "OPERATION ERROR").
    std::string outcome;
    std::string progressValue;
    std::uint64_t lastMessageSize = 0;
    bool done = false;
};
