// The runs as the history window lists them: newest first, all of them or
// only one system's, each row's texts ready to draw and everything else the
// file says of it for the details. The file's text is read once; a row's own
// texts are packed into one buffer, and the values that repeat from run to
// run (kinds, computers, users, programs, directories) are kept once each, so
// that a long history takes little memory.
#pragma once

#include "history/RunDetails.h"
#include "history/RunHistoryReader.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CRunHistoryTable {
public:
    enum Column { kStartedColumn, kKindColumn, kSystemColumn, kOperationColumn, kVersionColumn, kOutcomeColumn,
                  kDurationColumn, kColumnCount };

    // Replaces the rows with the runs of a history file's text (UTF-8) and
    // shows them all.
    RunHistoryReadCounts Load(std::string_view text);

    // Every non-empty system name seen, each once, sorted without regard to case.
    const std::vector<std::string>& Systems() const { return m_systems; }
    // Shows only the runs of `system` (as Systems() names it); an empty name
    // shows every run.
    void SetSystemFilter(std::string_view system);

    // Rows shown, newest first (by start; runs started at the same moment
    // in the reverse of their order in the file).
    size_t RowCount() const { return m_shown.size(); }
    size_t TotalCount() const { return m_rows.size(); }
    // A shown row's text in a column (UTF-8): Started "yyyy-mm-dd hh:mm:ss",
    // Kind as RunKindTitle gives it, Duration "m:ss", Outcome followed by its
    // detail in brackets.
    std::string CellText(size_t row, Column column) const;
    // False for the rows drawn in the warning colour (other outcomes than
    // COMPLETED and SUCCEEDED).
    bool IsSuccessful(size_t row) const;
    // The name of the row's kept messages file (empty when it kept none).
    std::string_view MessagesFile(size_t row) const;
    // Everything the file says of a shown row (UTF-8); empty past the end.
    RunDetails Details(size_t row) const;

private:
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    struct Row {
        long long startedUtc = 0;
        long long seconds = 0;
        std::uint32_t system = 0;  // index into m_systemNames
        // Indexes into m_values.
        std::uint32_t kind = 0;
        std::uint32_t computer = 0;
        std::uint32_t user = 0;
        std::uint32_t program = 0;
        std::uint32_t workingDirectory = 0;
        Span started;
        Span ended;  // as the file writes it: formatted only for the details
        Span operation;
        Span version;
        Span outcome;
        Span detail;
        Span messagesFile;
    };

    Span Keep(std::string_view value);
    // The index of `value` in m_values, added when new.
    std::uint32_t KeepOnce(std::string_view value);
    std::string_view Text(Span span) const { return std::string_view(m_text).substr(span.offset, span.length); }
    const Row& ShownRow(size_t row) const { return m_rows[m_shown[row]]; }

    std::string m_text;  // every kept value, one after the other
    std::vector<Row> m_rows;
    std::vector<std::uint32_t> m_shown;  // indexes into m_rows
    std::vector<std::string> m_systemNames;  // in order of first appearance
    std::map<std::string, std::uint32_t, std::less<>> m_systemIndex;
    std::vector<std::string> m_systems;  // sorted, non-empty
    // In order of first appearance; a deque, so that the index's keys, which
    // view these strings, stay where they are as values are added.
    std::deque<std::string> m_values;
    std::unordered_map<std::string_view, std::uint32_t> m_valueIndex;
};
