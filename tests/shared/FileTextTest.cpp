/*
 * Checks how file bytes are classified and turned into UTF-8 text. EncodingOfFileText names the
 * encoding, and Utf8FromFileText returns the text, handing the bytes to the given code-page
 * function when they are not valid UTF-8. MarkedLatin1 plays that function and puts "<ansi>" in
 * front, so each expected text shows whether the bytes went through it. Each table case is checked
 * against both calls under its own trace name.
 */
#include "shared/FileText.h"
#include "tests/shared/AnsiStandIn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The ANSI code page's conversion, marked so that the tests see which bytes
// went through it.
std::string MarkedLatin1(std::string_view bytes) { return "<ansi>" + Utf8FromLatin1(bytes); }

// One input with the encoding expected for it and the text Utf8FromFileText must give; that text
// begins with "<ansi>" exactly when the encoding is Ansi.
struct DecodeCase {
    const char* what;
    std::string bytes;
    FileTextEncoding encoding;
    std::string text;
};

TEST(FileTextTest, ValidUtf8IsTakenAsItIsAndEverythingElseAsTheAnsiCodePage) {
    const DecodeCase cases[] = {
        {"empty", "", FileTextEncoding::Utf8, ""},
        {"ASCII", "Source=C:\\install4400\r\n", FileTextEncoding::Utf8, "Source=C:\\install4400\r\n"},
        {"mark only", "\xEF\xBB\xBF", FileTextEncoding::Utf8WithByteOrderMark, ""},
        {"mark and ASCII", "\xEF\xBB\xBFPASS\r\n", FileTextEncoding::Utf8WithByteOrderMark, "PASS\r\n"},
        {"Cyrillic", "C:\\\xD0\x9F\xD0\xB5\xD1\x80", FileTextEncoding::Utf8, "C:\\\xD0\x9F\xD0\xB5\xD1\x80"},
        {"mark and umlaut", "\xEF\xBB\xBF" "M\xC3\xBCnchen", FileTextEncoding::Utf8WithByteOrderMark,
         "M\xC3\xBCnchen"},
        {"emoji (four bytes)", "\xF0\x9F\x93\xA1", FileTextEncoding::Utf8, "\xF0\x9F\x93\xA1"},
        {"highest character", "\xF4\x8F\xBF\xBF", FileTextEncoding::Utf8, "\xF4\x8F\xBF\xBF"},
        // CP1252 bytes of a site's old files.
        {"CP1252 umlaut", "M\xFCnchen", FileTextEncoding::Ansi, "<ansi>M\xC3\xBCnchen"},
        {"CP1252 umlaut before ASCII", "\xE4" "bc", FileTextEncoding::Ansi, "<ansi>\xC3\xA4" "bc"},
        {"CP1252 two letters that look like a lead", "\xC3\x28", FileTextEncoding::Ansi, "<ansi>\xC3\x83("},
        {"stray continuation byte", "a\x80" "b", FileTextEncoding::Ansi, "<ansi>a\xC2\x80" "b"},
        {"sequence cut at the end", "ab\xD0", FileTextEncoding::Ansi, "<ansi>ab\xC3\x90"},
        {"overlong slash", "\xC0\xAF", FileTextEncoding::Ansi, "<ansi>\xC3\x80\xC2\xAF"},
        {"overlong three bytes", "\xE0\x80\xAF", FileTextEncoding::Ansi, "<ansi>\xC3\xA0\xC2\x80\xC2\xAF"},
        {"surrogate", "\xED\xA0\x80", FileTextEncoding::Ansi, "<ansi>\xC3\xAD\xC2\xA0\xC2\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", FileTextEncoding::Ansi,
         "<ansi>\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
        // A mark before legacy bytes is not a UTF-8 file: all of it goes
        // through the code page, as the old program read it.
        {"mark before CP1252", "\xEF\xBB\xBF\xFC", FileTextEncoding::Ansi, "<ansi>\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xBC"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EncodingOfFileText(c.bytes), c.encoding);
        // With a mark before valid UTF-8 the mark is dropped; with a mark before invalid bytes the
        // mark's three bytes are converted along with the rest.
        EXPECT_EQ(Utf8FromFileText(c.bytes, MarkedLatin1), c.text);
    }
}

TEST(FileTextTest, OnlyTheLeadingMarkIsRemoved) {
    EXPECT_EQ(WithoutUtf8ByteOrderMark("\xEF\xBB\xBF" "a\xEF\xBB\xBF"), "a\xEF\xBB\xBF");
    EXPECT_EQ(WithoutUtf8ByteOrderMark("\xEF\xBB"), "\xEF\xBB");
}

TEST(FileTextTest, AsciiMeansNoByteAbove127) {
    EXPECT_TRUE(IsAscii("sysname=KXYZ-TV 7"));
    EXPECT_FALSE(IsAscii("\xD0\x9F"));
    EXPECT_FALSE(IsAscii("\x7F\x80"));
}

}  // namespace
