#include "history/RunHistoryReader.h"

#include "history/CsvText.h"

RunHistoryReadCounts ForEachRun(std::string_view text, const std::function<void(const RunFields&)>& onRun) {
    RunHistoryReadCounts counts;
    // One field more than a run has: a line with too many fields is told
    // from a run without reading all of it.
    CCsvRecordParser parser(text, kRunColumnCount + 1);
    std::vector<std::string_view> values;
    values.reserve(kRunColumnCount + 1);
    for (;;) {
        const CCsvRecordParser::Result result = parser.Next(values);
        if (result == CCsvRecordParser::Result::End) break;
        if (result == CCsvRecordParser::Result::Skipped) {
            ++counts.skippedLines;
            continue;
        }
        if (!values.empty() && values.front() == kRunColumnNames[kColumnStarted]) continue;  // a header line
        const std::optional<RunFields> fields = RunFieldsFromValues(values);
        if (!fields) {
            ++counts.skippedLines;
            continue;
        }
        ++counts.runs;
        onRun(*fields);
    }
    return counts;
}

std::vector<RunRecord> ReadRunHistory(std::string_view text) {
    std::vector<RunRecord> records;
    ForEachRun(text, [&](const RunFields& fields) { records.push_back(RunRecordFromFields(fields)); });
    return records;
}
