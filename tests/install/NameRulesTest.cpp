// What may go into a command line or a path, and how refused characters are
// named in the messages.
#include "install/InstallTexts.h"
#include "install/NameRules.h"

#include <gtest/gtest.h>

TEST(UnsafeNameCharacters, AcceptsLettersDigitsDashUnderscoreAndDot) {
    for (const char* value : {"ROVA", "rova", "K-OXA", "rk7", "a_b.c-9", "..", "NVX", ""})
        EXPECT_EQ(UnsafeNameCharacters(value), "") << value;
}

TEST(UnsafeNameCharacters, NamesEachRefusedCharacterOnceInOrder) {
    struct Case {
        const char* value;
        const char* refused;
    } cases[] = {
        {"x&del C:\\x", "& :\\"},
        {"a|b", "|"},
        {"a>b", ">"},
        {"a<b", "<"},
        {"..\\..\\evil", "\\"},
        {"../../evil", "/"},
        {"K OXA", " "},
        {"x%PATH%", "%"},
        {"x^y", "^"},
        {"x\"y", "\""},
        {"x(y)", "()"},
        {"x!y", "!"},
        {"a;b,c=d", ";,="},
        {"tab\there", "\t"},
        {"line\nfeed", "\n"},
        {"caf\xE9", "\xE9"},
        {"a&&b||c", "&|"},
    };
    for (const Case& c : cases) EXPECT_EQ(UnsafeNameCharacters(c.value), c.refused) << c.value;
}

// Names are UTF-8: a character beyond ASCII is refused and named whole,
// once, however many bytes it takes. A byte that is no UTF-8 character is
// named on its own.
TEST(UnsafeNameCharacters, NamesCharactersBeyondAsciiWhole) {
    struct Case {
        const char* value;
        const char* refused;
    } cases[] = {
        {"caf\xC3\xA9", "\xC3\xA9"},
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC5\x81\xC3\xB3\xC5\xBA"},            // Polish, three letters
        {"\xD1\x89\xD0\xB8\xD1\x82-rk7", "\xD1\x89\xD0\xB8\xD1\x82"},            // Cyrillic
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9"},                                          // once
        {"a\xEF\xBC\x86" "b", "\xEF\xBC\x86"},                                      // a full-width "&"
        {"\xE3\x82\xA2\xE3\x83\x97\xE3\x83\xAA", "\xE3\x82\xA2\xE3\x83\x97\xE3\x83\xAA"},  // Japanese
        {"\xF0\x9F\x93\xA6" "1", "\xF0\x9F\x93\xA6"},                               // an emoji
        {"K\xC2\xA0OXA", "\xC2\xA0"},                                                // a no-break space
        {"\xC0\xA6", "\xC0\xA6"},  // an overlong "&": two bytes that are no character, never "&"
    };
    for (const Case& c : cases) EXPECT_EQ(UnsafeNameCharacters(c.value), c.refused) << c.value;
}

TEST(UnsafePathCharacters, RefusesWhatQuotesCannotProtect) {
    struct Case {
        const char* path;
        const char* refused;
    } cases[] = {
        {"C:\\Program Files (x86)\\install4400", ""},
        {"D:\\a&b\\setup;1,2=3^!", ""},
        {"C:\\100%\\install", "%"},
        {"C:\\%TEMP%\\x", "%"},
        {"C:\\a\"b", "\""},
        {"C:\\a\tb", "\t"},
        {"C:\\a\x7F" "b", "\x7F"},  // DEL is a control character too
    };
    for (const Case& c : cases) EXPECT_EQ(UnsafePathCharacters(c.path), c.refused) << c.path;
}

// The command line reaches the interpreter wide, so letters of any script
// pass, and so do characters that an ANSI code page would turn into a quote
// or a percent sign: the interpreter never sees them as such. A "%" or a
// quote cannot hide in a character of several bytes (those bytes are all
// beyond ASCII); bytes that are no UTF-8 character cannot be passed on as
// they are and are refused.
TEST(UnsafePathCharacters, PathsBeyondAsciiPassAndNothingHidesAMetacharacter) {
    struct Case {
        const char* path;
        const char* refused;
    } cases[] = {
        {"C:\\\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB4\xD0\xB0\xD1\x87\xD0\xB0\\install4400", ""},
        {"C:\\\xC5\x81\xC3\xB3" "d\xC5\xBA\\\xF0\x9F\x93\xA6 Paczki", ""},
        {"C:\\\xE3\x82\xA4\xE3\x83\xB3\xE3\x82\xB9\xE3\x83\x88\xE3\x83\xBC\xE3\x83\xAB", ""},
        {"C:\\a\xEF\xBC\x82" "b", ""},              // full-width quotation mark
        {"C:\\100\xEF\xBC\x85", ""},                 // full-width percent sign
        {"C:\\\xE2\x80\x9Cq\xE2\x80\x9D", ""},     // typographic quotes
        {"C:\\\xD0\x9F%\xD0\x9F", "%"},
        {"C:\\\xD0\x9F\"", "\""},
        {"C:\\\xC0\xA2x", "\xC0\xA2"},              // an overlong quote
        {"C:\\caf\xE9", "\xE9"},                      // ANSI, not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(UnsafePathCharacters(c.path), c.refused) << c.path;
}

TEST(StaysInsideDirectory, RefusesAbsolutePathsAndPartsOfDots) {
    struct Case {
        const char* relative;
        bool inside;
    } cases[] = {
        {"viewer", true},          {"apps\\viewer", true}, {"", true},
        {".\\viewer", true},       {"v1.2", true},         {"..", false},
        {"..\\..\\Windows", false}, {"apps\\..\\..", false}, {"...", false},
        {"../x", false},           {"C:\\tools", false},   {"\\tools", false},
        {"/tools", false},         {"x\\. .\\y", false},   {"D:tools", false},
    };
    for (const Case& c : cases) EXPECT_EQ(StaysInsideDirectory(c.relative), c.inside) << c.relative;
}

TEST(IsNetworkPath, SharesInAnySpellingButNotDrives) {
    for (const char* share : {"\\\\server\\install4400", "//server/install4400", "\\/server\\x", "\\\\?\\UNC\\server\\x",
                              "\\\\"})
        EXPECT_TRUE(IsNetworkPath(share)) << share;
    for (const char* local : {"", "C:\\install4400", "\\install4400", "install4400", "C:\\\\x", "Z:"})
        EXPECT_FALSE(IsNetworkPath(local)) << local;
}

TEST(DescribeCharacters, QuotesPrintableCharactersAndNamesTheOthers) {
    EXPECT_EQ(DescribeCharacters("&"), "\"&\"");
    EXPECT_EQ(DescribeCharacters("& \\"), "\"&\", blank, \"\\\"");
    EXPECT_EQ(DescribeCharacters("\t\x01"), "tab, control character 0x01");
}

// A refused character beyond ASCII is shown whole in quotes; one that shows
// nothing (a no-break or zero-width space) by its code, and a byte that is
// no character by its value.
TEST(DescribeCharacters, NamesCharactersBeyondAsciiWholeAndTheInvisibleByCode) {
    struct Case {
        const char* characters;
        const char* described;
    } cases[] = {
        {"\xC3\xA9", "\"\xC3\xA9\""},
        {"\xF0\x9F\x93\xA6&", "\"\xF0\x9F\x93\xA6\", \"&\""},
        {"\xD1\x89\xD0\xB8", "\"\xD1\x89\", \"\xD0\xB8\""},
        {"\xC2\xA0", "character U+00A0"},
        {"\xE2\x80\x8B", "character U+200B"},
        {"\xEF\xBB\xBF", "character U+FEFF"},
        {"\xE9", "byte 0xE9"},
        {"\xC0\xA2", "byte 0xC0, byte 0xA2"},
    };
    for (const Case& c : cases) EXPECT_EQ(DescribeCharacters(c.characters), c.described) << c.characters;
    EXPECT_EQ(install_texts::install_window::UnsafeCallLetters("\xD1\x89\xD0\xB8\xD1\x82"),
              "The call letters may not contain \"\xD1\x89\", \"\xD0\xB8\", \"\xD1\x82\".\n"
              "Use only letters, digits, \"-\", \"_\" and \".\".");
}

TEST(InstallTexts, RefusalsNameTheOffendingCharacters) {
    namespace install = install_texts::install_window;
    EXPECT_EQ(install::UnsafeCallLetters("& \\:"),
              "The call letters may not contain \"&\", blank, \"\\\", \":\".\n"
              "Use only letters, digits, \"-\", \"_\" and \".\".");
    EXPECT_EQ(install::UnsafeSystemType("|"),
              "The system type may not contain \"|\".\nUse only letters, digits, \"-\", \"_\" and \".\".");
    EXPECT_EQ(install::UnsafeInstallDirectory("C:\\100%", "%"),
              "The install directory C:\\100% contains \"%\", which a command line cannot pass safely. "
              "Use a directory without these characters.");
    EXPECT_EQ(install_texts::update_window::UnsafeSystemName("k oxa-rk701", " "),
              "The system name k oxa-rk701 may not contain blank, so it cannot be updated.\n"
              "Use only letters, digits, \"-\", \"_\" and \".\".");
    EXPECT_EQ(install_texts::apps_window::UnsafeBatchPath("C:\\i\\p\\50%.bat", "%"),
              "The path of the batch file C:\\i\\p\\50%.bat contains \"%\", which a command line cannot pass "
              "safely, so it is not run.");
}
