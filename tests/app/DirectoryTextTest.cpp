// The install directory's text as typed or pasted: outer blanks and one pair
// of surrounding quotes taken off, nothing else changed.
#include "app/DirectoryText.h"

#include <gtest/gtest.h>

namespace {

TEST(DirectoryText, OuterBlanksAndOnePairOfQuotesAreTakenOff) {
    struct Case {
        const char* text;
        const char* directory;
    } cases[] = {
        {"D:\\Install", "D:\\Install"},
        {"\"D:\\My Install\"", "D:\\My Install"},
        {" D:\\Install", "D:\\Install"},
        {"D:\\Install \t", "D:\\Install"},
        {"\t \"D:\\My Install\"  ", "D:\\My Install"},
        {"\" D:\\My Install \"", "D:\\My Install"},      // blanks inside the quotes
        {"\"\"D:\\x\"\"", "\"D:\\x\""},                   // one pair only
        {"\"D:\\x", "\"D:\\x"},                           // a lone quote stays
        {"D:\\x\"", "D:\\x\""},
        {"\"", "\""},
        {"\"\"", ""},
        {"   ", ""},
        {"", ""},
        {"D:\\My  Install\\", "D:\\My  Install\\"},       // blanks within and the trailing backslash stay
        {"\\\\srv\\share", "\\\\srv\\share"},
        {"\"install4400\"", "install4400"},
    };
    for (const Case& c : cases) EXPECT_EQ(DirectoryFromText(c.text), c.directory) << "[" << c.text << "]";
}

}  // namespace
