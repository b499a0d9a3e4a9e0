// What a run of an operation tells whoever shows it: the Utilities window
// draws it in its status field, message pane and message boxes, the
// command-line runner prints it. The run calls these on the thread that
// drives it, never on its worker's. Every text is UTF-8.
#pragma once

#include "history/RunRecord.h"

#include <cstddef>
#include <string>

// How a status text is to be shown.
enum class RunStatusLook {
    // A launch: the in-progress text, in the colour of a running program,
    // flashing.
    Launched,
    // A progress report: the text changes, its colour and flashing stay.
    Progress,
    // A run that failed, or a launch that got no run going: steady, in red.
    Failure,
};

// How a told text is to be shown.
enum class RunNoticeKind {
    // A request that cannot be carried out as it stands (no system, no version...).
    Plain,
    // A launch refused or not made, a history that could not be written.
    Warning,
};

class IRunObserver {
public:
    virtual ~IRunObserver() = default;

    // The status of the run changes.
    virtual void ShowRunStatus(const std::string& text, RunStatusLook look) = 0;
    // The result file's outcome ended the run: kOperationCompletedText or
    // kOperationErrorText, and the value of its result line.
    virtual void ShowRunOutcome(const std::string& outcome, const std::string& value) = 0;
    // The run's message text is `text` from now on.
    virtual void ReplaceRunMessages(const std::string& text) = 0;
    // The last `retract` bytes of the message text go (whole characters:
    // text an earlier call added; a window that counts characters otherwise
    // counts them in those bytes), then `text` is added.
    virtual void ChangeRunMessagesEnd(std::size_t retract, const std::string& text) = 0;
    // Something the engineer must read before going on.
    virtual void TellAboutRun(const std::string& text, RunNoticeKind kind) = 0;
    // The run has ended: its record as the history has it (outcome,
    // detail, times, kept messages); called once per run, after its line is
    // written.
    virtual void RunEnded(const RunRecord& record) { static_cast<void>(record); }
};
