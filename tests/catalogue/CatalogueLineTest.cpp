// Lines: splitting into tokens, the 256-character rule, lines read in pieces
// of 1023 characters, and the text-mode reading of line ends.

#include <string>
#include <vector>

#include "CatalogueTestSupport.h"

namespace
{

// A line of exactly length characters, the line end included: the start,
// then one blank and a filler token that reaches the line end.
std::string LineOfLength(const std::string& start, std::size_t length)
{
    // Needs length to be at least start.size() + 2. For SYSTEM_PATH C:\oxa (18 characters) and
    // length 256, the filler is 236 y's: 18 + 1 + 236 + 1 = 256.
    return start + " " + std::string(length - start.size() - 2, 'y') + "\n";
}

std::vector<std::string> TokensInUse(const CUtilityCatalogue& catalogue)
{
    // Scans back from the last slot to the last non-empty token and returns every slot up to it,
    // including empty ones before it, so " A" gives {"", "A"}. When every slot is empty, last ends
    // at -1 and the vector is empty.
    int last = CUtilityCatalogue::kMaxTokens - 1;
    while (last >= 0 && catalogue.tokens[last][0] == '\0')
        --last;
    return std::vector<std::string>(catalogue.tokens, catalogue.tokens + (last + 1));
}

} // namespace

struct SplitCase
{
    std::string line;
    std::vector<std::string> tokens;
    int consumed;
};

std::ostream& operator<<(std::ostream& stream, const SplitCase& split)
{
    return stream << testing::PrintToString(split.line);
}

class SplitLineTest : public CatalogueTest, public testing::WithParamInterface<SplitCase>
{
};

TEST_P(SplitLineTest, SplitsAtEveryRunOfSeparators)
{
    // SplitLine must clear a token left from an earlier line, or it would show up in TokensInUse.
    catalogue().tokens[5][0] = 'x'; // left from an earlier line
    EXPECT_EQ(catalogue().SplitLine(GetParam().line), GetParam().consumed);
    EXPECT_EQ(TokensInUse(catalogue()), GetParam().tokens);
    EXPECT_EQ(FindCatalogueInvariantViolation(catalogue()), "");
}

// consumed counts the characters taken, the line end included. Blanks, commas and tabs separate
// tokens, and a leading separator gives an empty first token, while =, ; and CR stay inside
// tokens. A line of more than 256 characters, its line end included, consumes nothing and gives no
// tokens.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitLineTest,
    testing::Values(
        SplitCase{"DEVICES RK7 LX\n", {"DEVICES", "RK7", "LX"}, 15},
        SplitCase{"A,\t ,B\t\tC,,D\n", {"A", "B", "C", "D"}, 13},
        SplitCase{" A\n", {"", "A"}, 3},
        SplitCase{",,A\n", {"", "A"}, 4},
        SplitCase{"A  ,\n", {"A"}, 5},
        SplitCase{"A", {"A"}, 1},
        SplitCase{"\n", {}, 1},
        SplitCase{"", {}, 0},
        SplitCase{"DIRECTORY=x\n", {"DIRECTORY=x"}, 12},
        SplitCase{";a b\n", {";a", "b"}, 5},
        SplitCase{"A\rB\n", {"A\rB"}, 4},
        SplitCase{"A\nB\nC", {"A", "B\nC"}, 5},
        SplitCase{std::string(255, 'x') + "\n", {std::string(255, 'x')}, 256},
        // Without a line end a 256-character token is cut to 255 characters.
        SplitCase{std::string(256, 'x'), {std::string(255, 'x')}, 256},
        SplitCase{std::string(256, ' '), {}, 256},
        SplitCase{std::string(257, 'x'), {}, 0},
        SplitCase{std::string(256, 'x') + "\n", {}, 0}));

// 127 pairs of a letter and a comma, plus z and the line end, make 256 characters and 128 tokens,
// one per token slot. The letters cycle from a to z, so token 1 is b.
TEST_F(CatalogueTest, SplitLineFillsAllTokensOfA256CharacterLine)
{
    std::string line;
    for (int i = 0; i < CUtilityCatalogue::kMaxTokens - 1; ++i)
        line += static_cast<char>('a' + i % 26) + std::string(",");
    line += "z\n";
    ASSERT_EQ(line.size(), 256u);

    EXPECT_EQ(catalogue().SplitLine(line), 256);
    const std::vector<std::string> tokens = TokensInUse(catalogue());
    ASSERT_EQ(tokens.size(), 128u);
    EXPECT_EQ(tokens[1], "b");
    EXPECT_EQ(tokens[127], "z");
}

struct LongLineCase
{
    std::string description;
    std::string contents;
    const char* systemPath;
    int deviceTypeCount;
    int operationCount;
    const char* directory; // of entry 0
};

std::ostream& operator<<(std::ostream& stream, const LongLineCase& longLine)
{
    return stream << longLine.description;
}

class LongLineTest : public CatalogueTest, public testing::WithParamInterface<LongLineCase>
{
};

// The directory of entry 0 is checked only when the case expects an entry to exist.
TEST_P(LongLineTest, OverLongLinesGiveNoTokensButKeepTheirKeyword)
{
    ASSERT_EQ(ReadText(GetParam().contents, "rk7"), 1);
    EXPECT_STREQ(catalogue().systemPath, GetParam().systemPath);
    EXPECT_EQ(catalogue().deviceTypeCount, GetParam().deviceTypeCount);
    ASSERT_EQ(catalogue().operationCount, GetParam().operationCount);
    if (GetParam().operationCount > 0)
    {
        EXPECT_STREQ(catalogue().entries[0].directory, GetParam().directory);
    }
}

const std::string kBlockBegin = "NET_VERIFICATION_BEGIN\n";
const std::string kBlockEnd = "NET_VERIFICATION_END\n";
const std::string kSecondBlock = "BURN_SOFTWARE_BEGIN\nBURN_SOFTWARE_END\n";

// On a line over 256 characters a key yields no value, but its keyword still acts. DEVICE_TYPES
// sets the count to 1, DIRECTORY leaves an entry with an empty directory, and long begin and end
// lines still open and close blocks. CR LF counts as one line end, so 255 characters plus CR LF
// stay within the limit. Lines are read in pieces of 1023 characters: after 1023 x's the key
// starts a line of its own, while after 1022 the first piece takes its S and the rest is no key.
INSTANTIATE_TEST_SUITE_P(
    Lengths, LongLineTest,
    testing::Values(
        LongLineCase{"top-level key, 256 characters",
                     LineOfLength("SYSTEM_PATH C:\\oxa", 256) +
                         LineOfLength("DEVICE_TYPES ALL RK7", 256),
                     "C:\\oxa", 4, 0, ""},
        LongLineCase{"top-level key, 257 characters",
                     LineOfLength("SYSTEM_PATH C:\\oxa", 257) +
                         LineOfLength("DEVICE_TYPES ALL RK7", 257),
                     "", 1, 0, ""},
        LongLineCase{"top-level key, 256 characters with CR LF",
                     LineOfLength("SYSTEM_PATH C:\\oxa", 255) + "\r\n" +
                         LineOfLength("DEVICE_TYPES ALL RK7", 255) + "\r\n",
                     "C:\\oxa", 4, 0, ""},
        LongLineCase{"block key, 256 characters",
                     kBlockBegin + LineOfLength("DIRECTORY utils", 256) + kBlockEnd, "", 0, 1,
                     "utils"},
        LongLineCase{"block key, 257 characters",
                     kBlockBegin + LineOfLength("DIRECTORY utils", 257) + kBlockEnd, "", 0, 1, ""},
        LongLineCase{"end line, 300 characters",
                     kBlockBegin + "DIRECTORY utils\n" + LineOfLength("NET_VERIFICATION_END", 300) +
                         kSecondBlock,
                     "", 0, 2, "utils"},
        LongLineCase{"begin line, 300 characters",
                     LineOfLength("NET_VERIFICATION_BEGIN", 300) + "DIRECTORY utils\n" + kBlockEnd,
                     "", 0, 1, "utils"},
        LongLineCase{"key after 1023 characters is a line of its own",
                     std::string(1023, 'x') + "SYSTEM_PATH C:\\oxa\n", "C:\\oxa", 0, 0, ""},
        LongLineCase{"key after 1022 characters is cut in two",
                     std::string(1022, 'x') + "SYSTEM_PATH C:\\oxa\n", "", 0, 0, ""},
        LongLineCase{"line end after 1023 characters is an empty line",
                     std::string(1023, 'x') + "\nSYSTEM_PATH C:\\oxa\n", "C:\\oxa", 0, 0, ""},
        LongLineCase{"end line after 1023 characters of a block line",
                     kBlockBegin + std::string(1023, ' ') + kBlockEnd + kSecondBlock, "", 0, 2,
                     ""},
        LongLineCase{"block line of 3000 characters",
                     kBlockBegin + std::string(3000, 'q') + "\nDIRECTORY utils\n" + kBlockEnd, "",
                     0, 1, "utils"}));

// Turns every LF of the fixture into CR LF and reads that. The result is copied aside before the
// plain fixture is read into the same catalogue, and then the two are compared field by field.
TEST_F(CatalogueTest, CarriageReturnLineFeedReadsLikeLineFeed)
{
    std::string contents;
    {
        std::FILE* file = std::fopen(FixturePath("complete.ini").c_str(), "rb");
        ASSERT_NE(file, nullptr);
        for (int character; (character = std::fgetc(file)) != EOF;)
        {
            if (character == '\n')
                contents += '\r';
            contents += static_cast<char>(character);
        }
        std::fclose(file);
    }
    ASSERT_EQ(ReadText(contents, "rk7"), 1);
    // The copy is needed because ReadFixture below overwrites catalogue().
    const auto crlf = std::make_unique<CUtilityCatalogue>(catalogue());
    ASSERT_EQ(ReadFixture("complete.ini", "rk7"), 1);

    EXPECT_STREQ(crlf->systemPath, catalogue().systemPath);
    EXPECT_EQ(crlf->deviceTypeCount, catalogue().deviceTypeCount);
    EXPECT_STREQ(crlf->deviceTypes[6], "RK7");
    EXPECT_EQ(crlf->timerTicks, 15);
    ASSERT_EQ(crlf->operationCount, 24);
    for (int i = 0; i < 24; ++i)
    {
        EXPECT_STREQ(crlf->entries[i].displayName, catalogue().entries[i].displayName);
        EXPECT_STREQ(crlf->entries[i].directory, catalogue().entries[i].directory);
        EXPECT_STREQ(crlf->entries[i].programName, catalogue().entries[i].programName);
        EXPECT_EQ(crlf->entries[i].enabled, catalogue().entries[i].enabled);
    }
    ASSERT_EQ(crlf->packageCount, 8);
    EXPECT_EQ(crlf->packages[7], "fango");
}

// Byte 0x1A ends the text, so the TIMER_TICKS line after it is never read.
TEST_F(CatalogueTest, ControlZEndsTheFile)
{
    ASSERT_EQ(ReadText("SYSTEM_PATH C:\\oxa\n\x1ATIMER_TICKS 5\n", ""), 1);
    EXPECT_STREQ(catalogue().systemPath, "C:\\oxa");
    EXPECT_EQ(catalogue().timerTicks, 0);
}

TEST_F(CatalogueTest, AZeroByteEndsTheTextOfItsLine)
{
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes in the string. The first line keeps C:\oxa and the next
    // line is read, while the line starting with a zero byte is empty, so DEVICE_TYPES is never
    // seen.
    ASSERT_EQ(ReadText("SYSTEM_PATH C:\\oxa\0 junk\nTIMER_TICKS 5\n\0DEVICE_TYPES ALL\n"s, ""), 1);
    EXPECT_STREQ(catalogue().systemPath, "C:\\oxa");
    EXPECT_EQ(catalogue().timerTicks, 5);
    EXPECT_EQ(catalogue().deviceTypeCount, 0);
}
