/*
 * Turns a run into the head of its kept messages file: HeadOfRun copies the run's facts, and
 * KeptMessagesHeader writes them as "Name: value" lines in a fixed order, then the separator.
 */
#include "history/KeptMessagesHeader.h"

namespace {

void AddLine(std::string& text, const char* name, const std::string& value) {
    text += name;
    text += ':';
    // An empty value leaves the line as "Name:" with no trailing blank; line ends inside a value
    // become blanks so each fact stays on its own line.
    if (!value.empty()) {
        text += ' ';
        for (const char c : value) text += (c == '\r' || c == '\n') ? ' ' : c;
    }
    text += "\r\n";
}

std::string TimeText(const std::optional<LocalTime>& time) { return time ? FormatIsoTime(*time) : std::string(); }

}  // namespace

KeptMessagesHead HeadOfRun(const RunRecord& run) {
    KeptMessagesHead head;
    head.kind = run.kind;
    head.system = run.system;
    head.operation = run.operation;
    head.version = run.version;
    head.computer = run.computer;
    head.user = run.user;
    head.started = run.started;
    head.ended = run.ended;
    head.outcome = run.outcome;
    head.detail = run.detail;
    return head;
}

std::string KeptMessagesHeader(const KeptMessagesHead& head) {
    std::string text;
    AddLine(text, "System", head.system);
    // Any kind other than the operation kind, an unknown one included, is labelled as a batch
    // file.
    AddLine(text, head.kind == kRunKindOperation ? "Operation" : "Batch file", head.operation);
    AddLine(text, "Version", head.version);
    AddLine(text, "Computer", head.computer);
    AddLine(text, "User", head.user);
    AddLine(text, "Started", TimeText(head.started));
    AddLine(text, "Ended", TimeText(head.ended));
    // As the history window shows an outcome: its detail in brackets.
    AddLine(text, "Outcome", head.detail.empty() ? head.outcome : head.outcome + " (" + head.detail + ")");
    text += kKeptMessagesSeparator;
    text += "\r\n";
    return text;
}
