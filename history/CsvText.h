// Comma-separated values as RFC 4180 describes them: fields separated by
// commas, each record ended by CR LF; a field holding a comma, a quote, a
// carriage return or a line feed is enclosed in quotes, and a quote inside
// it is doubled. The text is UTF-8 and passed through byte for byte.
//
// Formula guard: a spreadsheet takes a field that begins with "=", "+", "-"
// or "@" for a formula and evaluates it; some pass over a tab or a carriage
// return in front first. A value that begins with any of these is written
// quoted with an apostrophe in front ("'=1+2"), which a spreadsheet shows as
// text rather than evaluating. So that the reader can tell the added
// apostrophe from a value's own, a value that itself begins with an
// apostrophe gets one too, and the reader removes exactly one leading
// apostrophe from every quoted field: every value reads back exactly as it
// was given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One field as written (quoted and guarded where needed).
std::string EncodeCsvField(std::string_view value);
// The fields as one record: encoded, separated by commas, ended by CR LF.
std::string EncodeCsvRecord(const std::vector<std::string>& values);

// Reads the records of a text one after the other.
class CCsvRecordParser {
public:
    enum class Result {
        Record,   // `fields` holds the next record's decoded values
        Skipped,  // a line that is not a complete record was passed over
        End,      // no text left
    };

    // `text` must outlive the parser; a UTF-8 byte-order mark is passed over.
    // A record with more than `maxFields` fields is not one.
    explicit CCsvRecordParser(std::string_view text, size_t maxFields = 64);

    // The next record. Its values stay valid until the next call: they point
    // into the text, or into the parser where quotes had to be undoubled.
    // A record that is cut short (no line end before the end of the text, a
    // quote left open) or malformed (a quote inside an unquoted field,
    // anything but a comma or a line end after a closing quote, a lone
    // carriage return, too many fields) is skipped from its start to the
    // end of the line it starts on, and reading goes on from there.
    Result Next(std::vector<std::string_view>& fields);

private:
    enum class FieldEnd { Comma, LineEnd, Bad };
    FieldEnd ReadField(size_t index, std::vector<std::string_view>& fields);
    void SkipLine(size_t from);

    std::string_view m_text;
    size_t m_position = 0;
    size_t m_maxFields;
    // Fields whose doubled quotes had to be undone, one buffer per field index.
    std::vector<std::string> m_undoubled;
};
