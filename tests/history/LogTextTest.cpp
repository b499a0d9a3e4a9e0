// The text of a program's log in UTF-8: line by line UTF-8 or the ANSI code
// page, the byte-order mark at its start dropped, the same however the log
// is cut when it is read in parts.
#include "history/LogText.h"

#include "tests/shared/AnsiStandIn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    std::string log;
    std::string text;
};

const Case kCases[] = {
    {"ASCII, byte for byte", "a\r\n\r\nb  \nlast", "a\r\n\r\nb  \nlast"},
    // "Привет 🔥"
    {"UTF-8", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xF0\x9F\x94\xA5\r\n",
     "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xF0\x9F\x94\xA5\r\n"},
    {"a mark at the start", "\xEF\xBB\xBFmarked\r\n", "marked\r\n"},
    {"a mark further down stays", "a\r\n\xEF\xBB\xBF" "b\r\n", "a\r\n\xEF\xBB\xBF" "b\r\n"},
    {"only a mark", "\xEF\xBB\xBF", ""},
    {"a mark cut short", "\xEF\xBB", "\xC3\xAF\xC2\xBB"},
    // "München €", in code page 1252 and beside a UTF-8 line.
    {"code page 1252", "M\xFCnchen \x80\r\n", "M\xC3\xBCnchen \xE2\x82\xAC\r\n"},
    {"each line on its own", "\xC3\xBC\r\n\xFC\r\n\xC3\xBC", "\xC3\xBC\r\n\xC3\xBC\r\n\xC3\xBC"},
    // A UTF-8 line cut short at the end of the log is no UTF-8.
    {"a last line cut inside a character", "ok\n\xD0", "ok\n\xC3\x90"},
};

TEST(LogText, EachLineIsUtf8WhenItIsElseTheAnsiCodePage) {
    for (const Case& c : kCases) EXPECT_EQ(LogText(c.log, Utf8FromCp1252), c.text) << c.name;
}

TEST(LogText, ReadInPartsCutAnywhereItGivesTheSameText) {
    for (const Case& c : kCases) {
        for (size_t first = 0; first <= c.log.size(); ++first) {
            for (size_t second = first; second <= c.log.size(); ++second) {
                CLogTextDecoder decoder(Utf8FromCp1252);
                std::string text = decoder.Add(std::string_view(c.log).substr(0, first));
                text += decoder.Add(std::string_view(c.log).substr(first, second - first));
                text += decoder.Add(std::string_view(c.log).substr(second));
                text += decoder.Finish();
                ASSERT_EQ(text, c.text) << c.name << " cut at " << first << " and " << second;
            }
        }
    }
}

}  // namespace
