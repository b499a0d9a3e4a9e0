/*
 * Builds and serves the history window's table. Load passes each parsed line through ForEachRun.
 * It keeps repeated values once in m_values and system names in m_systemNames, and it appends the
 * other texts to m_text as offset-length spans. It then orders the rows newest first, sorts the
 * system list and resets the filter. SetSystemFilter rebuilds m_shown, the list of row indexes
 * that every accessor goes through. A row number given to CellText, IsSuccessful, MessagesFile or
 * Details therefore counts shown rows, not lines of the file.
 */
#include "history/RunHistoryTable.h"

#include <algorithm>
#include <cctype>

namespace {

// Compares byte by byte after tolower; the cast to unsigned char keeps bytes above 127, such as
// UTF-8 lead bytes, out of tolower's undefined negative range.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// Every call appends, so equal values are stored again. The span stays usable as m_text grows
// because it holds an offset, not a pointer.
CRunHistoryTable::Span CRunHistoryTable::Keep(std::string_view value) {
    Span span;
    span.offset = static_cast<std::uint32_t>(m_text.size());
    span.length = static_cast<std::uint32_t>(value.size());
    m_text.append(value.data(), value.size());
    return span;
}

std::uint32_t CRunHistoryTable::KeepOnce(std::string_view value) {
    const auto found = m_valueIndex.find(value);
    if (found != m_valueIndex.end()) return found->second;
    const auto index = static_cast<std::uint32_t>(m_values.size());
    m_values.emplace_back(value);
    // The key must view the deque's copy, because `value` points into the text being loaded, which
    // is gone once Load returns.
    m_valueIndex.emplace(m_values.back(), index);
    return index;
}

RunHistoryReadCounts CRunHistoryTable::Load(std::string_view text) {
    // Everything is cleared first, since spans and indexes from an earlier load would point into
    // the new buffers.
    m_text.clear();
    m_rows.clear();
    m_shown.clear();
    m_systemNames.clear();
    m_systemIndex.clear();
    m_systems.clear();
    m_valueIndex.clear();
    m_values.clear();
    // Rows address the kept values with 32-bit offsets, and what is kept is
    // never longer than the text it comes from. A history file is renamed
    // long before that size (10 MB); a longer text is read up to it (its
    // last line then counts as torn).
    if (text.size() > 0xFFFFFFFFull) text = text.substr(0, 0xFFFFFFFFull);
    m_text.reserve(text.size() / 2);

    const RunHistoryReadCounts counts = ForEachRun(text, [&](const RunFields& fields) {
        Row row;
        row.startedUtc = UtcSeconds(fields.started);
        row.seconds = fields.seconds;
        const std::string_view system = fields.values[kColumnSystem];
        auto found = m_systemIndex.find(system);
        if (found == m_systemIndex.end()) {
            // The map keeps its own copy of the name, because `system` views text that lives only
            // during Load. std::less<> lets it be searched with a string_view.
            found = m_systemIndex.emplace(std::string(system), static_cast<std::uint32_t>(m_systemNames.size())).first;
            m_systemNames.emplace_back(system);
        }
        row.system = found->second;
        row.kind = KeepOnce(fields.values[kColumnKind]);
        row.computer = KeepOnce(fields.values[kColumnComputer]);
        row.user = KeepOnce(fields.values[kColumnUser]);
        row.program = KeepOnce(fields.values[kColumnProgram]);
        row.workingDirectory = KeepOnce(fields.values[kColumnWorkingDirectory]);
        // Started is formatted once here, since CellText draws it for every shown row.
        row.started = Keep(FormatReadableTime(fields.started));
        row.ended = Keep(fields.values[kColumnEnded]);
        row.operation = Keep(fields.values[kColumnOperation]);
        row.version = Keep(fields.values[kColumnVersion]);
        row.outcome = Keep(fields.values[kColumnOutcome]);
        row.detail = Keep(fields.values[kColumnDetail]);
        row.messagesFile = Keep(fields.values[kColumnMessagesFile]);
        m_rows.push_back(row);
    });
    m_text.shrink_to_fit();
    m_rows.shrink_to_fit();

    // Newest first; among runs started at the same second, the one written later first.
    std::reverse(m_rows.begin(), m_rows.end());
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const Row& a, const Row& b) { return a.startedUtc > b.startedUtc; });

    // Rows with an empty system stay in m_rows and show only when no filter is set.
    for (const std::string& name : m_systemNames)
        if (!name.empty()) m_systems.push_back(name);
    std::sort(m_systems.begin(), m_systems.end(), LessIgnoringCase);
    SetSystemFilter({});
    return counts;
}

void CRunHistoryTable::SetSystemFilter(std::string_view system) {
    m_shown.clear();
    if (system.empty()) {
        m_shown.resize(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i) m_shown[i] = static_cast<std::uint32_t>(i);
        return;
    }
    const auto found = m_systemIndex.find(system);
    // A name never seen leaves no row shown, rather than all of them.
    if (found == m_systemIndex.end()) return;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].system == found->second) m_shown.push_back(static_cast<std::uint32_t>(i));
}

std::string CRunHistoryTable::CellText(size_t row, Column column) const {
    // A row out of range gives an empty text, as does a column outside the enum.
    if (row >= m_shown.size()) return {};
    const Row& shown = ShownRow(row);
    switch (column) {
    case kStartedColumn: return std::string(Text(shown.started));
    case kKindColumn: return RunKindTitle(m_values[shown.kind]);
    case kSystemColumn: return m_systemNames[shown.system];
    case kOperationColumn: return std::string(Text(shown.operation));
    case kVersionColumn: return std::string(Text(shown.version));
    case kOutcomeColumn: {
        std::string text(Text(shown.outcome));
        // For instance, FAILED with the detail exit code 1 reads FAILED (exit code 1).
        if (shown.detail.length > 0) text += " (" + std::string(Text(shown.detail)) + ")";
        return text;
    }
    case kDurationColumn: return FormatDuration(shown.seconds);
    default: return {};
    }
}

bool CRunHistoryTable::IsSuccessful(size_t row) const {
    return row < m_shown.size() && IsSuccessfulOutcome(Text(ShownRow(row).outcome));
}

std::string_view CRunHistoryTable::MessagesFile(size_t row) const {
    return row < m_shown.size() ? Text(ShownRow(row).messagesFile) : std::string_view();
}

RunDetails CRunHistoryTable::Details(size_t row) const {
    RunDetails details;
    if (row >= m_shown.size()) return details;
    const Row& shown = ShownRow(row);
    details.kind = m_values[shown.kind];
    details.system = m_systemNames[shown.system];
    details.operation = Text(shown.operation);
    details.version = Text(shown.version);
    details.started = Text(shown.started);
    // Ended is parsed back from the text as stored; when it does not parse, details.ended keeps
    // its default.
    if (const std::optional<LocalTime> ended = ParseIsoTime(Text(shown.ended)))
        details.ended = FormatReadableTime(*ended);
    details.seconds = shown.seconds;
    details.computer = m_values[shown.computer];
    details.user = m_values[shown.user];
    details.program = m_values[shown.program];
    details.workingDirectory = m_values[shown.workingDirectory];
    details.outcome = Text(shown.outcome);
    details.detail = Text(shown.detail);
    details.messagesFile = Text(shown.messagesFile);
    return details;
}
