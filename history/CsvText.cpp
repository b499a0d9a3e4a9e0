#include "history/CsvText.h"

namespace {

// A value a spreadsheet might evaluate, or one that begins with the guard's
// apostrophe. A tab or a carriage return in front is passed over by some
// spreadsheets before they look for a formula.
bool StartsLikeFormula(std::string_view value) {
    if (value.empty()) return false;
    const char first = value.front();
    return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\r' ||
           first == '\'';
}

// Where an unquoted field stops: a separator, a line end, or a quote (which
// makes it malformed).
inline bool IsFieldEnd(char c) { return c == ',' || c == '\r' || c == '\n' || c == '"'; }

bool NeedsQuotes(std::string_view value) { return value.find_first_of(",\"\r\n") != std::string_view::npos; }

}  // namespace

std::string EncodeCsvField(std::string_view value) {
    const bool guard = StartsLikeFormula(value);
    if (!guard && !NeedsQuotes(value)) return std::string(value);
    std::string field;
    field.reserve(value.size() + 4);
    field += '"';
    if (guard) field += '\'';
    for (const char c : value) {
        if (c == '"') field += '"';
        field += c;
    }
    field += '"';
    return field;
}

std::string EncodeCsvRecord(const std::vector<std::string>& values) {
    std::string record;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) record += ',';
        record += EncodeCsvField(values[i]);
    }
    record += "\r\n";
    return record;
}

CCsvRecordParser::CCsvRecordParser(std::string_view text, size_t maxFields)
    : m_text(text), m_maxFields(maxFields == 0 ? 1 : maxFields) {
    // Sized once: the values handed out point into these buffers, so they
    // must never move.
    m_undoubled.resize(m_maxFields);
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_position = 3;
}

void CCsvRecordParser::SkipLine(size_t from) {
    const size_t lineFeed = m_text.find('\n', from);
    m_position = lineFeed == std::string_view::npos ? m_text.size() : lineFeed + 1;
}

CCsvRecordParser::Result CCsvRecordParser::Next(std::vector<std::string_view>& fields) {
    fields.clear();
    if (m_position >= m_text.size()) return Result::End;
    const size_t start = m_position;
    for (size_t index = 0;; ++index) {
        if (index >= m_maxFields) break;
        const FieldEnd end = ReadField(index, fields);
        if (end == FieldEnd::LineEnd) return Result::Record;
        if (end == FieldEnd::Bad) break;
    }
    fields.clear();
    SkipLine(start);
    return Result::Skipped;
}

CCsvRecordParser::FieldEnd CCsvRecordParser::ReadField(size_t index, std::vector<std::string_view>& fields) {
    const size_t size = m_text.size();
    size_t p = m_position;
    std::string_view value;
    if (p < size && m_text[p] == '"') {
        const size_t open = p + 1;
        size_t close = m_text.find('"', open);
        bool doubled = false;
        while (close != std::string_view::npos && close + 1 < size && m_text[close + 1] == '"') {
            doubled = true;
            close = m_text.find('"', close + 2);
        }
        if (close == std::string_view::npos) return FieldEnd::Bad;  // quote left open
        value = m_text.substr(open, close - open);
        if (doubled) {
            std::string& buffer = m_undoubled[index];
            buffer.clear();
            for (size_t i = 0; i < value.size(); ++i) {
                buffer += value[i];
                if (value[i] == '"') ++i;  // the second of a doubled quote
            }
            value = buffer;
        }
        // The apostrophe of the formula guard.
        if (!value.empty() && value.front() == '\'') value.remove_prefix(1);
        p = close + 1;
    } else {
        size_t stop = p;
        while (stop < size && !IsFieldEnd(m_text[stop])) ++stop;
        if (stop >= size) return FieldEnd::Bad;  // no line end
        if (m_text[stop] == '"') return FieldEnd::Bad;
        value = m_text.substr(p, stop - p);
        p = stop;
    }
    if (p >= size) return FieldEnd::Bad;  // cut short: no line end
    fields.push_back(value);
    if (m_text[p] == ',') {
        m_position = p + 1;
        return FieldEnd::Comma;
    }
    if (m_text[p] == '\n') {
        m_position = p + 1;
        return FieldEnd::LineEnd;
    }
    if (m_text[p] == '\r' && p + 1 < size && m_text[p + 1] == '\n') {
        m_position = p + 2;
        return FieldEnd::LineEnd;
    }
    return FieldEnd::Bad;
}
