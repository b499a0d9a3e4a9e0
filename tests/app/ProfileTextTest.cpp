// The settings file's text read and changed line by line: reads agree with
// the profile functions, and a change touches the entry's line only.
#include "app/ProfileText.h"

#include "tests/shared/AnsiStandIn.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace {

const char* const kSection = "SAVED_SOURCE_PATH";
const char* const kKey = "Source";

TEST(ProfileText, ReadsAsTheProfileFunctionsDo) {
    struct Case {
        const char* content;
        std::optional<std::string> value;
    } cases[] = {
        {"", std::nullopt},
        {"SYSTEM_PATH C:\\oxa\r\nSource=C:\\x\r\n", std::nullopt},  // not in the section
        {"[SAVED_SOURCE_PATH]\r\nSource=C:\\x\r\n", "C:\\x"},
        {"[saved_source_path]\nSOURCE=C:\\x", "C:\\x"},            // names without case, LF, no last line end
        {"  [SAVED_SOURCE_PATH]  \r\n\t Source \t=  C:\\x y  \r\n", "C:\\x y"},  // blanks around
        {"[ SAVED_SOURCE_PATH\t]\r\nSource=C:\\x\r\n", "C:\\x"},              // blanks inside the brackets
        {"[SAVED_SOURCE_PATH]\r\nSource=\r\n", ""},
        {"[SAVED_SOURCE_PATH]\r\nSource\r\n", std::nullopt},       // no "=": the default
        {"[SAVED_SOURCE_PATH]\r\nSource=\" C:\\x \"\r\n", " C:\\x "},  // one pair of quotes taken off
        {"[SAVED_SOURCE_PATH]\r\nSource='C:\\x'\r\n", "C:\\x"},
        {"[SAVED_SOURCE_PATH]\r\nSource=\"C:\\x\r\n", "\"C:\\x"},  // a single quote stays
        {"[SAVED_SOURCE_PATH]\r\nSource=\"\r\n", "\""},  // a lone quote is the value, not an empty pair
        {"[SAVED_SOURCE_PATH]\r\nSource=a=b\r\n", "a=b"},
        {"[SAVED_SOURCE_PATH]\r\nSourceX=1\r\nSource=2\r\nSource=3\r\n", "2"},  // the first of the key
        {"[SAVED_SOURCE_PATH]\r\nOther=1\r\n[SAVED_SOURCE_PATH]\r\nSource=2\r\n", std::nullopt},  // first section only
        {"[SAVED_SOURCE_PATH]\r\n[Next]\r\nSource=2\r\n", std::nullopt},
        {"[SAVED_SOURCE_PATH\r\nSource=2\r\n", std::nullopt},      // not a header
        {"\xEF\xBB\xBF[SAVED_SOURCE_PATH]\r\nSource=C:\\x\r\n", "C:\\x"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadProfileValue(c.content, kSection, kKey), c.value) << c.content;
}

TEST(ProfileText, AChangeTouchesTheEntryLineOnly) {
    struct Case {
        const char* content;
        const char* value;
        const char* changed;
    } cases[] = {
        // The entry's line is replaced, indentation and line end kept.
        {"; c\r\n  X Y\r\n\r\n[SAVED_SOURCE_PATH]\r\n\t source = C:\\old \r\n; after\r\nZ  \r\n", "D:\\new",
         "; c\r\n  X Y\r\n\r\n[SAVED_SOURCE_PATH]\r\n\t Source=D:\\new\r\n; after\r\nZ  \r\n"},
        {"[SAVED_SOURCE_PATH]\nSource=C:\\old", "D:\\new", "[SAVED_SOURCE_PATH]\nSource=D:\\new"},
        {"[SAVED_SOURCE_PATH]\r\nSource\r\n", "D:\\new", "[SAVED_SOURCE_PATH]\r\nSource=D:\\new\r\n"},
        {"[ SAVED_SOURCE_PATH ]\r\nSource=C:\\old\r\n", "D:\\new", "[ SAVED_SOURCE_PATH ]\r\nSource=D:\\new\r\n"},
        // Only the first entry of the first section changes.
        {"[SAVED_SOURCE_PATH]\r\nSource=1\r\nSource=2\r\n[SAVED_SOURCE_PATH]\r\nSource=3\r\n", "D:\\new",
         "[SAVED_SOURCE_PATH]\r\nSource=D:\\new\r\nSource=2\r\n[SAVED_SOURCE_PATH]\r\nSource=3\r\n"},
        // A missing entry becomes the section's first line.
        {"A\r\n[SAVED_SOURCE_PATH]\r\n\r\nB=1\r\n[Next]\r\nSource=9\r\n", "D:\\new",
         "A\r\n[SAVED_SOURCE_PATH]\r\nSource=D:\\new\r\n\r\nB=1\r\n[Next]\r\nSource=9\r\n"},
        {"A\n[SAVED_SOURCE_PATH]", "D:\\new", "A\n[SAVED_SOURCE_PATH]\nSource=D:\\new\n"},
        // A missing section is appended, with the file's line ends.
        {"", "D:\\new", "[SAVED_SOURCE_PATH]\r\nSource=D:\\new\r\n"},
        {"A\r\n  B\r\n", "D:\\new", "A\r\n  B\r\n[SAVED_SOURCE_PATH]\r\nSource=D:\\new\r\n"},
        {"A\n  B", "D:\\new", "A\n  B\n[SAVED_SOURCE_PATH]\nSource=D:\\new\n"},
        {"[SAVED_SOURCE_PATH_2]\r\nSource=1\r\n", "D:\\new",
         "[SAVED_SOURCE_PATH_2]\r\nSource=1\r\n[SAVED_SOURCE_PATH]\r\nSource=D:\\new\r\n"},
        {"\xEF\xBB\xBF[SAVED_SOURCE_PATH]\r\nSource=1\r\n", "2", "\xEF\xBB\xBF[SAVED_SOURCE_PATH]\r\nSource=2\r\n"},
        // Values the profile functions would change are quoted.
        {"[SAVED_SOURCE_PATH]\r\nSource=1\r\n", "", "[SAVED_SOURCE_PATH]\r\nSource=\r\n"},
        {"[SAVED_SOURCE_PATH]\r\nSource=1\r\n", "D:\\x ", "[SAVED_SOURCE_PATH]\r\nSource=\"D:\\x \"\r\n"},
        {"[SAVED_SOURCE_PATH]\r\nSource=1\r\n", " D:\\x", "[SAVED_SOURCE_PATH]\r\nSource=\" D:\\x\"\r\n"},
        {"[SAVED_SOURCE_PATH]\r\nSource=1\r\n", "\"", "[SAVED_SOURCE_PATH]\r\nSource=\"\r\n"},
        {"[SAVED_SOURCE_PATH]\r\nSource=1\r\n", "'D:\\x'", "[SAVED_SOURCE_PATH]\r\nSource=\"'D:\\x'\"\r\n"},
        {"[SAVED_SOURCE_PATH]\r\nSource=1\r\n", "D:\\a b", "[SAVED_SOURCE_PATH]\r\nSource=D:\\a b\r\n"},
    };
    for (const Case& c : cases) {
        const std::string changed = WriteProfileValue(c.content, kSection, kKey, c.value);
        EXPECT_EQ(changed, c.changed) << c.content;
        EXPECT_EQ(ReadProfileValue(changed, kSection, kKey), std::string(c.value)) << c.content;
    }
}

// Reads into a buffer of a given size: a value is cut between two UTF-8
// characters; a list gives its first name and is complete only with two
// bytes to spare; a section without keys gives the default.
TEST(ProfileText, ReadsIntoABufferOfAGivenSize) {
    const std::string content = "[First]\r\nalpha=M\xC3\xBCnchen\r\n; comment=1\r\nnone\r\nbeta=2\r\n"
                                "[Empty]\r\n[\xD0\xA3]\r\n";
    struct Case {
        const char* section;
        const char* key;
        std::size_t size;
        std::string value;
        bool complete;
    } cases[] = {
        {"first", "ALPHA", 1024, "M\xC3\xBCnchen", true},
        {"first", "ALPHA", 3, "M", true},  // the umlaut's two bytes do not fit in two
        {"first", "ALPHA", 4, "M\xC3\xBC", true},
        {"first", "gamma", 1024, "<default>", true},
        {"first", "gamma", 4, "<de", true},
        {"First", "", 1024, "alpha", true},  // alpha and beta: the comment and the line without "=" are no keys
        {"First", "", 14, "alpha", true},  // "alpha", "beta" and the closing NUL: 12 bytes
        {"First", "", 13, "alpha", false},
        {"First", "", 5, "alp", false},
        {"First", "", 2, "<", true},  // no room for a key: the default
        {"Empty", "", 1024, "<default>", true},
        {"Empty", "", 11, "<default>", false},  // as long as a list that fills the buffer
        {"missing", "", 1024, "<default>", true},
        {"", "", 1024, "First", true},
        {"", "", 18, "First", true},  // "First", "Empty", the Cyrillic name and the closing NUL: 16 bytes
        {"", "", 17, "First", false},
        {"", "x", 3, "F", false},
        {"a", "b", 1, "", false},
    };
    for (const Case& c : cases) {
        const ProfileRead read = ReadProfileString(content, c.section, c.key, "<default>", c.size);
        EXPECT_EQ(read.value, c.value) << "[" << c.section << "] " << c.key << " size " << c.size;
        EXPECT_EQ(read.complete, c.complete) << "[" << c.section << "] " << c.key << " size " << c.size;
    }
}

// The setting's line in the file's own encoding: a stand-in code page of
// one byte per character up to U+00FF (as CP1252 holds the umlauts).
TEST(ProfileText, ASettingIsWrittenInTheFilesEncodingWhileItFits) {
    AnsiCodePage latin1;
    latin1.toUtf8 = Utf8FromLatin1;
    latin1.fits = [](std::string_view text) {
        for (const char c : text)
            if (static_cast<unsigned char>(c) >= 0xC4) return false;  // lead bytes above U+00FF
        return true;
    };
    latin1.fromUtf8 = [](std::string_view text) {
        std::string bytes;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const unsigned char u = static_cast<unsigned char>(text[i]);
            if (u < 0x80) {
                bytes += text[i];
            } else {
                bytes += static_cast<char>(((u & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
                ++i;
            }
        }
        return bytes;
    };
    const std::string mark = "\xEF\xBB\xBF";
    const std::string umlaut = "M\xC3\xBCnchen";
    const std::string cyrillic = "\xD0\xA3";
    struct Case {
        std::string before;
        std::string value;
        std::string after;
    } cases[] = {
        {"A=1\r\n", umlaut, "A=1\r\n[SAVED_SOURCE_PATH]\r\nSource=M\xFCnchen\r\n"},
        {"A=\xE4\r\n", umlaut, "A=\xE4\r\n[SAVED_SOURCE_PATH]\r\nSource=M\xFCnchen\r\n"},
        {"A=\xE4\r\n", "x", "A=\xE4\r\n[SAVED_SOURCE_PATH]\r\nSource=x\r\n"},
        {"A=\xE4\r\n", cyrillic, mark + "A=\xC3\xA4\r\n[SAVED_SOURCE_PATH]\r\nSource=" + cyrillic + "\r\n"},
        {"A=1\r\n", cyrillic, mark + "A=1\r\n[SAVED_SOURCE_PATH]\r\nSource=" + cyrillic + "\r\n"},
        {"", cyrillic, mark + "[SAVED_SOURCE_PATH]\r\nSource=" + cyrillic + "\r\n"},
        {"A=\xC3\xA4\r\n", umlaut, "A=\xC3\xA4\r\n[SAVED_SOURCE_PATH]\r\nSource=" + umlaut + "\r\n"},
        {mark + "A=1\r\n", umlaut, mark + "A=1\r\n[SAVED_SOURCE_PATH]\r\nSource=" + umlaut + "\r\n"},
        {mark + "A=1\r\n", "x", mark + "A=1\r\n[SAVED_SOURCE_PATH]\r\nSource=x\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsFileWithValue(c.before, kSection, kKey, c.value, latin1), c.after) << c.before << c.value;
}

}  // namespace
