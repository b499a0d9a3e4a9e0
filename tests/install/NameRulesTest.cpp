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
