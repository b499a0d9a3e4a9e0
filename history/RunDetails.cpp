/*
 * Writes the facts of one run as "Name: value" lines for the history window, with "none" for any
 * empty fact and labels chosen by the run's kind.
 */
#include "history/RunDetails.h"

#include "history/LocalTime.h"
#include "history/RunRecord.h"

namespace {

const char* const kNone = "none";

std::string OrNone(const std::string& value) { return value.empty() ? std::string(kNone) : value; }

void AddLine(std::string& text, std::string_view name, std::string_view value) {
    text.append(name.data(), name.size());
    text += ": ";
    text.append(value.data(), value.size());
    text += "\r\n";
}

}  // namespace

std::string RunKindTitle(std::string_view kind) {
    if (kind == kRunKindOperation) return "Operation";
    if (kind == kRunKindInstall) return "Install";
    if (kind == kRunKindUpdate) return "Update";
    if (kind == kRunKindPackage) return "Package";
    return std::string(kind);
}

std::string RunDetailsText(const RunDetails& run, std::string_view keptMessages) {
    // An operation runs a program; an install, an update and a package run
    // a batch file through a command line.
    const bool operation = run.kind == kRunKindOperation;
    const bool batch = run.kind == kRunKindInstall || run.kind == kRunKindUpdate || run.kind == kRunKindPackage;
    // A kind that is neither the operation kind nor one of the three batch kinds, an empty one
    // included, gets labels naming both possibilities.
    const char* const whatRan = operation ? "Operation" : batch ? "Batch file" : "Operation or batch file";
    const char* const howItRan = operation ? "Program" : batch ? "Command line" : "Program or command";

    std::string outcome = run.outcome;
    // With an empty outcome but a detail, the line reads " (detail)" and so is not replaced by
    // "none".
    if (!run.detail.empty()) outcome += " (" + run.detail + ")";

    std::string text;
    AddLine(text, "Kind", run.kind.empty() ? std::string(kNone) : RunKindTitle(run.kind));
    AddLine(text, "System", OrNone(run.system));
    AddLine(text, whatRan, OrNone(run.operation));
    AddLine(text, "Version", OrNone(run.version));
    AddLine(text, "Outcome", OrNone(outcome));
    // Started and ended are not replaced by "none"; FormatDuration shows the stored seconds, so
    // 125 reads "2:05".
    AddLine(text, "Started", run.started + ", ended " + run.ended + " (" + FormatDuration(run.seconds) + ")");
    AddLine(text, "Working directory", OrNone(run.workingDirectory));
    AddLine(text, howItRan, OrNone(run.program));
    // Written as given: the caller decides what this line says when no messages were kept.
    AddLine(text, "Kept messages", keptMessages);
    AddLine(text, "Computer", OrNone(run.computer) + ", user " + OrNone(run.user));
    return text;
}
