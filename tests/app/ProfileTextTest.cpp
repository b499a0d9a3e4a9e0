// The settings file's text read and changed line by line: reads agree with
// the profile functions, and a change touches the entry's line only.
#include "app/ProfileText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

}  // namespace
