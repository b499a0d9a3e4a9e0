// Counting, cutting and splitting UTF-8 texts by their characters.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "shared/Utf8Text.h"

namespace
{

// One character each of two, three and four bytes, so that limits and cuts can fall inside
// characters of every multi-byte length.
const std::string kO = "\xC3\xB6";               // 2 bytes
const std::string kEuro = "\xE2\x82\xAC";         // 3 bytes
const std::string kPackage = "\xF0\x9F\x93\xA6";  // 4 bytes

} // namespace

TEST(Utf8Text, CountsCharactersNotBytes)
{
    EXPECT_EQ(Utf8CharacterCount(""), 0u);
    EXPECT_EQ(Utf8CharacterCount("abc"), 3u);
    EXPECT_EQ(Utf8CharacterCount("a" + kO + kEuro + kPackage), 4u);
}

// Utf8WholeCharactersLength gives the longest byte prefix within the limit that ends at a
// character boundary: for "a" plus the euro sign and a limit of 3, the euro sign needs bytes 1 to
// 3, four bytes in all, so only 1 byte fits.
TEST(Utf8Text, CutsBeforeTheCharacterThatDoesNotFitWhole)
{
    struct Case
    {
        std::string text;
        std::size_t limit;
        std::size_t length;
    } cases[] = {
        {"abc", 5, 3},
        {"abc", 2, 2},
        {"a" + kO, 2, 1},
        {"a" + kO, 3, 3},
        {"a" + kEuro, 2, 1},
        {"a" + kEuro, 3, 1},
        {"a" + kPackage, 4, 1},
        {"a" + kPackage + "b", 5, 5},
        {kO, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8WholeCharactersLength(c.text, c.limit), c.length) << c.text << " " << c.limit;
}

// The result is how many bytes at the end begin a character without completing it; a complete last
// character counts 0.
TEST(Utf8Text, FindsTheStartOfACharacterNotComplete)
{
    EXPECT_EQ(Utf8IncompleteTailLength(""), 0u);
    EXPECT_EQ(Utf8IncompleteTailLength("ab"), 0u);
    EXPECT_EQ(Utf8IncompleteTailLength("a" + kO), 0u);
    EXPECT_EQ(Utf8IncompleteTailLength("a" + kO.substr(0, 1)), 1u);
    EXPECT_EQ(Utf8IncompleteTailLength("a" + kEuro.substr(0, 2)), 2u);
    EXPECT_EQ(Utf8IncompleteTailLength("a" + kPackage.substr(0, 3)), 3u);
    EXPECT_EQ(Utf8IncompleteTailLength("a" + kPackage), 0u);
}

TEST(Utf8Text, SplitsIntoCharactersAndStrayBytesAlone)
{
    using Views = std::vector<std::string_view>;
    const std::string text = "a" + kO + kPackage;
    EXPECT_EQ(Utf8Characters(text), (Views{"a", kO, kPackage}));
    // A cut character, an overlong quote and a surrogate: each byte alone.
    EXPECT_EQ(Utf8Characters("\xC3" "a"), (Views{"\xC3", "a"}));
    // "\xC0\xA2" is an overlong encoding of a quote, so neither byte forms a character.
    EXPECT_EQ(Utf8Characters("\xC0\xA2"), (Views{"\xC0", "\xA2"}));
    EXPECT_EQ(Utf8Characters("\xED\xA0\x80"), (Views{"\xED", "\xA0", "\x80"}));
}
