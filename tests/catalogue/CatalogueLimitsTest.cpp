// What the tables and fields hold at most, and what happens past that.

#include <climits>
#include <string>

#include "CatalogueTestSupport.h"

namespace
{

// Reads a fixture byte by byte in binary mode, so its line ends stay as stored. A file that cannot
// be opened gives an empty string.
std::string ReadWholeFixture(const std::string& name)
{
    std::string contents;
    std::FILE* file = std::fopen(FixturePath(name).c_str(), "rb");
    if (file == nullptr)
        return contents;
    for (int character; (character = std::fgetc(file)) != EOF;)
        contents += static_cast<char>(character);
    std::fclose(file);
    return contents;
}

// count blocks of one kind, numbered from 0; the blocks from firstMarked on
// also carry a top-level key, which must never be read.
std::string Blocks(const std::string& keyword, int count, int firstMarked)
{
    // Blocks("X", 3, 2) gives three X blocks with directories dir0 to dir2, each naming device
    // RK7, and only the third also holds TIMER_TICKS 99. A timerTicks still 0 afterwards shows
    // that the marked blocks were read as blocks to their end and not as top-level lines.
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        text += keyword + "_BEGIN\nDIRECTORY dir" + std::to_string(i) + "\nDEVICES RK7\n";
        if (i >= firstMarked)
            text += "TIMER_TICKS 99\n";
        text += keyword + "_END\n";
    }
    return text;
}

} // namespace

// complete.ini holds 24 operations, so the added block becomes entry 24 with its own directory.
// FindOperation by display name still gives the directory of the fixture's own Net Verification
// block, not second.
TEST_F(CatalogueTest, OperationBlocksPastTheButtonsAreStillEntries)
{
    ASSERT_EQ(ReadText(ReadWholeFixture("complete.ini") +
                           "NET_VERIFICATION_BEGIN\nDIRECTORY second\nNET_VERIFICATION_END\n",
                       "rk7"),
              1);
    ASSERT_EQ(catalogue().operationCount, 25);
    EXPECT_STREQ(catalogue().entries[24].displayName, "Net Verification");
    EXPECT_STREQ(catalogue().entries[24].directory, "second");

    std::string programName;
    std::string directory;
    catalogue().FindOperation("Net Verification", programName, directory);
    EXPECT_EQ(directory, "utils\\netverify");
}

// Of 300 blocks, those from kMaxEntries on carry the marker. The last stored entry holds dir255,
// the dropped blocks' TIMER_TICKS lines are not taken as top-level keys, and the SYSTEM_PATH after
// them is still read.
TEST_F(CatalogueTest, OperationBlocksPastTheTableAreReadToTheirEndAndDropped)
{
    ASSERT_EQ(ReadText(Blocks("TELNET_CONNECTION", 300, CUtilityCatalogue::kMaxEntries) +
                           "SYSTEM_PATH C:\\oxa\n",
                       "rk7"),
              1);
    ASSERT_EQ(catalogue().operationCount, CUtilityCatalogue::kMaxEntries);
    EXPECT_STREQ(catalogue().entries[255].directory, "dir255");
    EXPECT_STREQ(catalogue().entries[255].displayName, "Telnet Connection");
    EXPECT_TRUE(catalogue().entries[255].enabled);
    EXPECT_EQ(catalogue().timerTicks, 0);
    EXPECT_STREQ(catalogue().systemPath, "C:\\oxa");
}

// Of 130 package blocks, the first 128 are kept. The marked ones past the table leave timerTicks
// at 0, and the BURN_LOGOS block read after them becomes the only operation.
TEST_F(CatalogueTest, PackageBlocksPastTheTableAreReadToTheirEndAndDropped)
{
    ASSERT_EQ(ReadText(Blocks("INSTALL_DANTE_V4", 130, CUtilityCatalogue::kMaxPackages) +
                           "SYSTEM_PATH C:\\oxa\nBURN_LOGOS_BEGIN\nBURN_LOGOS_END\n",
                       "rk7"),
              1);
    ASSERT_EQ(catalogue().packageCount, CUtilityCatalogue::kMaxPackages);
    EXPECT_EQ(catalogue().packages[0], "dir0");
    EXPECT_EQ(catalogue().packages[127], "dir127");
    EXPECT_EQ(catalogue().timerTicks, 0);
    EXPECT_STREQ(catalogue().systemPath, "C:\\oxa");
    EXPECT_EQ(catalogue().operationCount, 1);
}

struct LongValueCase
{
    std::string description;
    std::string line;
    std::size_t storedLength;
};

std::ostream& operator<<(std::ostream& stream, const LongValueCase& longValue)
{
    return stream << longValue.description;
}

class LongValueTest : public CatalogueTest, public testing::WithParamInterface<LongValueCase>
{
};

TEST_P(LongValueTest, AValueIsCutToItsField)
{
    // Each value is a run of 'v' of its own length; every field is read.
    ASSERT_EQ(ReadText(GetParam().line, "rk7"), 1);
    EXPECT_EQ(StoredValue(catalogue()), std::string(GetParam().storedLength, 'v'));
}

// A system path keeps at most 127 characters, and a device type, directory or program name keeps
// at most 63. A package directory of 240 characters is kept whole.
INSTANTIATE_TEST_SUITE_P(
    Fields, LongValueTest,
    testing::Values(
        LongValueCase{"system path of 127", "SYSTEM_PATH " + std::string(127, 'v') + "\n", 127},
        LongValueCase{"system path of 200", "SYSTEM_PATH " + std::string(200, 'v') + "\n", 127},
        LongValueCase{"device type of 63", "DEVICE_TYPES " + std::string(63, 'v') + "\n", 63},
        LongValueCase{"device type of 100", "DEVICE_TYPES " + std::string(100, 'v') + "\n", 63},
        LongValueCase{"directory of 63",
                      "GET_VERSION_BEGIN\nDIRECTORY " + std::string(63, 'v') +
                          "\nGET_VERSION_END\n",
                      63},
        LongValueCase{"directory of 100",
                      "GET_VERSION_BEGIN\nDIRECTORY " + std::string(100, 'v') +
                          "\nGET_VERSION_END\n",
                      63},
        LongValueCase{"program name of 100",
                      "GET_VERSION_BEGIN\nPROGRAM_NAME " + std::string(100, 'v') +
                          "\nGET_VERSION_END\n",
                      63},
        LongValueCase{"package directory of 240",
                      "INSTALL_ARDEN_BEGIN\nDIRECTORY " + std::string(240, 'v') +
                          "\nINSTALL_ARDEN_END\n",
                      240}));

// DEVICE_TYPES and 121 blanks with A make 254 characters, or 255 with the line end, so the 122
// tokens give a count of 122 with slot 0 empty. Two characters more make 257, past the line limit:
// no tokens, and the keyword alone sets the count to 1.
TEST_F(CatalogueTest, ALineHoldsAtMost121DeviceTypes)
{
    std::string line = "DEVICE_TYPES";
    for (int i = 0; i < 121; ++i)
        line += " A";
    ASSERT_EQ(ReadText(line + "\n", ""), 1);
    EXPECT_EQ(catalogue().deviceTypeCount, 122);
    EXPECT_STREQ(catalogue().deviceTypes[121], "A");

    ASSERT_EQ(ReadText(line + " A\n", ""), 1);
    EXPECT_EQ(catalogue().deviceTypeCount, 1);
}

struct TimerTicksCase
{
    const char* value;
    int ticks;
};

std::ostream& operator<<(std::ostream& stream, const TimerTicksCase& timer)
{
    return stream << "\"" << timer.value << "\"";
}

class TimerTicksTest : public CatalogueTest, public testing::WithParamInterface<TimerTicksCase>
{
};

TEST_P(TimerTicksTest, TheLeadingDecimalNumberIsTheValue)
{
    // The field is set to a nonzero value first, so a case expecting 0 shows that the field was
    // written and not left as it was.
    catalogue().timerTicks = 42;
    ASSERT_EQ(ReadText(std::string("TIMER_TICKS ") + GetParam().value + "\n", ""), 1);
    EXPECT_EQ(catalogue().timerTicks, GetParam().ticks);
}

// Only leading decimal digits with an optional sign count, so 0x10 stops after the 0 and 12abc
// gives 12. Values beyond the range of int are clamped to INT_MAX or INT_MIN.
INSTANTIATE_TEST_SUITE_P(Values, TimerTicksTest,
                         testing::Values(TimerTicksCase{"15", 15}, TimerTicksCase{"abc", 0},
                                         TimerTicksCase{"12abc", 12}, TimerTicksCase{"", 0},
                                         TimerTicksCase{"0x10", 0}, TimerTicksCase{"-3", -3},
                                         TimerTicksCase{"+7", 7}, TimerTicksCase{"007", 7},
                                         TimerTicksCase{"2147483647", INT_MAX},
                                         TimerTicksCase{"99999999999", INT_MAX},
                                         TimerTicksCase{"-2147483648", INT_MIN},
                                         TimerTicksCase{"-99999999999", INT_MIN}));
