/*
 * Turns each file the worker reads into the status text for the window, keeping the last outcome
 * and progress value between calls.
 */
#include "utilities/CResultProtocol.h"

#include "utilities/ResultFileText.h"

#include <utility>

CResultProtocol::CResultProtocol(std::string runningProgram) : runningProgram(std::move(runningProgram)) {}

std::optional<std::string> CResultProtocol::OnResultFile(std::string_view content)
{
    // The run counts as done before the content is looked at, so even an empty or unreadable
    // result file ends it.
    done = true;
    if (std::optional<std::string> value = FirstResultValue(content))
        outcome = *value;
    if (outcome.empty())
        return std::nullopt;
    return OutcomeFromValue(outcome);
}

std::optional<std::string> CResultProtocol::OnProgressFile(std::string_view content)
{
    if (std::optional<std::string> value = FirstResultValue(content))
        progressValue = *value;
    if (!IsProgressReport(progressValue))
        return std::nullopt;
    outcome = InProgressText(runningProgram);
    return outcome;
}
