/*
 * Formats each system's run result three ways: a CSV record through EncodeCsvRecord, a one-line
 * JSON object, and a readable outcome line. It also picks the last non-blank line of a run's
 * messages. The CSV and JSON share the same started and seconds texts, and every JSON string goes
 * through JsonString, which checks each byte with Utf8SequenceLength.
 */
#include "runner/RunReport.h"

#include "history/CsvText.h"

#include <cstdio>

namespace {

std::string StartedText(const SystemRunResult& result) {
    return result.started ? FormatIsoTime(*result.started) : std::string();
}

std::string SecondsText(const SystemRunResult& result) {
    // A negative duration is written as 0, so -3 gives "0"; no value gives an empty field.
    return result.seconds ? std::to_string(*result.seconds < 0 ? 0 : *result.seconds) : std::string();
}

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when
// it does not begin with one (a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate, a code point past U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text) {
    // The text must not be empty, since the first byte is read unchecked; JsonString calls this
    // only while text remains.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF fall to the last branch and are invalid. Only the
    // second byte's range depends on the lead byte: E0 80 80 fails because 0x80 is below 0xA0.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0) low = 0xA0;   // no overlong form
        if (first == 0xED) high = 0x9F;  // no surrogate
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0) low = 0x90;   // no overlong form
        if (first == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text counts as invalid and is not read past.
    if (text.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

std::string RunReportHeaderLine() {
    return EncodeCsvRecord({"system", "operation", "version", "outcome", "detail", "started", "seconds",
                            "messages file", "last message line"});
}

std::string RunReportLine(const SystemRunResult& result) {
    return EncodeCsvRecord({result.system, result.operation, result.version, OutcomeText(result.outcome),
                            result.detail, StartedText(result), SecondsText(result), result.messagesFile,
                            result.lastMessageLine});
}

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    json.reserve(text.size() + 2);
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.front());
        const std::size_t length = Utf8SequenceLength(text);
        // Each bad byte becomes one U+FFFD and only that byte is skipped, so the next byte is
        // tried afresh as a lead byte.
        if (length == 0) {
            json += "\\ufffd";
            text.remove_prefix(1);
            continue;
        }
        // Valid multi-byte characters are copied unescaped; only single bytes reach the escape
        // switch.
        if (length > 1) {
            json.append(text.data(), length);
            text.remove_prefix(length);
            continue;
        }
        switch (c) {
        case '"': json += "\\\""; break;
        case '\\': json += "\\\\"; break;
        case '\b': json += "\\b"; break;
        case '\f': json += "\\f"; break;
        case '\n': json += "\\n"; break;
        case '\r': json += "\\r"; break;
        case '\t': json += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                json += escaped;
            } else {
                json += static_cast<char>(c);
            }
        }
        text.remove_prefix(1);
    }
    json += '"';
    return json;
}

std::string RunResultJson(const SystemRunResult& result) {
    std::string json = "{";
    // Puts a comma before every field but the first, which it detects by json still being just
    // "{". The values arrive already as JSON text.
    const auto field = [&](const char* name, const std::string& value) {
        if (json.size() > 1) json += ',';
        json += JsonString(name);
        json += ':';
        json += value;
    };
    field("system", JsonString(result.system));
    field("operation", JsonString(result.operation));
    field("version", JsonString(result.version));
    field("outcome", JsonString(OutcomeText(result.outcome)));
    field("exitCode", std::to_string(ExitCodeOf(result.outcome)));
    field("detail", JsonString(result.detail));
    field("started", result.started ? JsonString(StartedText(result)) : "null");
    field("seconds", result.seconds ? SecondsText(result) : "null");
    field("messagesFile", JsonString(result.messagesFile));
    field("lastMessageLine", JsonString(result.lastMessageLine));
    json += '}';
    return json;
}

std::string OutcomeLine(const SystemRunResult& result) {
    std::string line = result.system + ": " + OutcomeText(result.outcome);
    if (!result.detail.empty()) line += ": " + result.detail;
    return line;
}

std::string LastMessageLine(std::string_view messages) {
    // Trailing blanks and line ends are skipped first, so "one\ntwo  \n\n" gives "two". Text of
    // only blanks gives an empty line.
    const std::string_view::size_type end = messages.find_last_not_of(" \t\r\n");
    if (end == std::string_view::npos) return {};
    const std::string_view::size_type previous = messages.find_last_of("\r\n", end);
    const std::size_t start = previous == std::string_view::npos ? 0 : previous + 1;
    return std::string(messages.substr(start, end + 1 - start));
}
