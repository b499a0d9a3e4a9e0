/*
 * Defines the history file's column names and converts between a RunRecord, its column texts and a
 * CSV line. Writing goes through RunRecordValues and then EncodeCsvRecord. Reading goes through
 * RunFieldsFromValues, which checks a split line, and then RunRecordFromFields, which copies the
 * fields' views into owned strings.
 */
#include "history/RunRecord.h"

#include "history/CsvText.h"

// The order must match RunColumn, since the header line and the reader's header check both use
// these names by index.
const std::array<const char*, kRunColumnCount> kRunColumnNames = {
    "started", "ended", "seconds", "computer", "user", "kind", "system", "operation or batch file", "version",
    "program or command", "working directory", "outcome", "detail", "messages file",
};

namespace {

// A whole number of seconds: decimal digits only, not too many to hold.
bool ParseSeconds(std::string_view text, long long& seconds) {
    // Fifteen digits at most, so the largest value, 999,999,999,999,999, stays far inside the
    // range of long long.
    if (text.empty() || text.size() > 15) return false;
    seconds = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        seconds = seconds * 10 + (c - '0');
    }
    return true;
}

}  // namespace

bool IsSuccessfulOutcome(std::string_view outcome) {
    return outcome == kOutcomeCompleted || outcome == kOutcomeSucceeded;
}

// Records compare by their written texts, so measuredSeconds is ignored, and two records whose
// seconds are -5 and 0 are equal.
bool RunRecord::operator==(const RunRecord& other) const { return RunRecordValues(*this) == RunRecordValues(other); }

std::vector<std::string> RunRecordValues(const RunRecord& record) {
    // A negative duration is written as 0; the times go out in ISO form, which RunFieldsFromValues
    // parses back.
    return {FormatIsoTime(record.started),
            FormatIsoTime(record.ended),
            std::to_string(record.seconds < 0 ? 0 : record.seconds),
            record.computer,
            record.user,
            record.kind,
            record.system,
            record.operation,
            record.version,
            record.program,
            record.workingDirectory,
            record.outcome,
            record.detail,
            record.messagesFile};
}

std::string RunHistoryHeaderLine() {
    return EncodeCsvRecord(std::vector<std::string>(kRunColumnNames.begin(), kRunColumnNames.end()));
}

std::string RunRecordLine(const RunRecord& record) { return EncodeCsvRecord(RunRecordValues(record)); }

std::optional<RunFields> RunFieldsFromValues(const std::vector<std::string_view>& values) {
    // A line with any other number of fields, such as one that reaches the reader's extra field,
    // is not a run.
    if (values.size() != kRunColumnCount) return std::nullopt;
    RunFields fields;
    for (size_t i = 0; i < kRunColumnCount; ++i) fields.values[i] = values[i];
    const std::optional<LocalTime> started = ParseIsoTime(values[kColumnStarted]);
    const std::optional<LocalTime> ended = ParseIsoTime(values[kColumnEnded]);
    if (!started || !ended || !ParseSeconds(values[kColumnSeconds], fields.seconds)) return std::nullopt;
    fields.started = *started;
    fields.ended = *ended;
    return fields;
}

RunRecord RunRecordFromFields(const RunFields& fields) {
    RunRecord record;
    record.started = fields.started;
    record.ended = fields.ended;
    record.seconds = fields.seconds;
    const auto text = [&](RunColumn column) { return std::string(fields.values[column]); };
    record.computer = text(kColumnComputer);
    record.user = text(kColumnUser);
    record.kind = text(kColumnKind);
    record.system = text(kColumnSystem);
    record.operation = text(kColumnOperation);
    record.version = text(kColumnVersion);
    record.program = text(kColumnProgram);
    record.workingDirectory = text(kColumnWorkingDirectory);
    record.outcome = text(kColumnOutcome);
    record.detail = text(kColumnDetail);
    record.messagesFile = text(kColumnMessagesFile);
    return record;
}
