// Reading whole configuration files: keys, blocks, the device rule, packages
// and the lookup by display name.

#include <string>
#include <vector>

#include "CatalogueTestSupport.h"

namespace
{

// One row of the expected reading of complete.ini: what the entry at the same position must hold.
// The lookup test near the end also uses each row's display name as the name to find.
struct ExpectedOperation
{
    const char* displayName;
    const char* directory;
    const char* programName;
};

// The operations of complete.ini in file order.
const ExpectedOperation kCompleteOperations[] = {
    {"Net Verification", "utils\\netverify", "netverify.bat"},
    {"Burn Software", "burn\\software", "burnsw.bat"},
    {"Burn Firmware", "burn\\firmware", "burnfw.bat"},
    {"Burn Software/Firmware Set", "burn\\release", "rel_.bat"},
    {"Burn Encoding", "encoding\\burn", "burnenc.exe"},
    {"Get Encoding", "encoding\\get", "getenc.exe"},
    {"Burn Logos", "logos", "burnlogo.bat"},
    {"Get System Info", "sysinfo\\get", "getinfo.bat"},
    {"Get Version", "version", "getver.bat"},
    {"Get Revision", "revision", "getrev.bat"},
    {"NFS Mount", "nfs", "mount.bat"},
    {"Telnet Connection", "telnet", "telnet.bat"},
    {"Router Save", "router\\save", "rtrsave.exe"},
    {"Router Load", "router\\load", "rtrload.exe"},
    {"Tieline Display", "tieline\\display", "tldisp.exe"},
    {"Tieline Clear", "tieline\\clear", "tlclear.exe"},
    {"Locks Display", "locks\\display", "lkdisp.exe"},
    {"Locks Clear", "locks\\clear", "lkclear.exe"},
    {"Burn FW Single", "burn\\single", "burnone.bat"},
    {"Set IP Addresses", "network", "setip.bat"},
    {"Chassis Operations", "chassis", "chassis.exe"},
    {"Encoding Save", "encoding\\save", "encsave.exe"},
    {"Encoding Edit", "encoding\\edit", "encedit.exe"},
    {"Save System Info", "sysinfo\\save", "saveinfo.bat"},
};

} // namespace

// ReadFixture returns 1 for a file that was read and 0 when none could be opened. Every reading
// also passes the catalogue invariant check in CatalogueTest::ReadPath.
TEST_F(CatalogueTest, CompleteFileFillsEveryField)
{
    ASSERT_EQ(ReadFixture("complete.ini", "rk7"), 1);

    EXPECT_STREQ(catalogue().systemPath, "C:\\oxa");
    EXPECT_EQ(catalogue().timerTicks, 15);
    // Slot 0 of deviceTypes stays empty and the codes start at slot 1. The count of 7 is therefore
    // the empty slot plus six codes.
    ASSERT_EQ(catalogue().deviceTypeCount, 7);
    EXPECT_STREQ(catalogue().deviceTypes[0], "");
    const char* const codes[] = {"ALL", "LX", "MX", "NVX", "QPN", "RK7"};
    // Slot and code index differ by one: slot 4 is compared with codes[3], "NVX".
    for (int slot = 1; slot < 7; ++slot)
        EXPECT_STREQ(catalogue().deviceTypes[slot], codes[slot - 1]) << "slot " << slot;

    ASSERT_EQ(catalogue().operationCount, 24);
    for (int i = 0; i < 24; ++i)
    {
        // The trace is 1-based, so a failure at "position 3" concerns entries[2], "Burn Firmware".
        SCOPED_TRACE("position " + std::to_string(i + 1));
        EXPECT_STREQ(catalogue().entries[i].displayName, kCompleteOperations[i].displayName);
        EXPECT_STREQ(catalogue().entries[i].directory, kCompleteOperations[i].directory);
        EXPECT_STREQ(catalogue().entries[i].programName, kCompleteOperations[i].programName);
    }

    ASSERT_EQ(catalogue().packageCount, 8);
    // Copying the eight packages into strings lets one comparison check their content and their
    // order together.
    const std::vector<std::string> packages(catalogue().packages, catalogue().packages + 8);
    EXPECT_EQ(packages, (std::vector<std::string>{"arden", "brisk", "calvo", "calvov2", "dante",
                                                  "dantev4", "evros", "fango"}));
}

// A device type to read for, and the flags expected from EnabledFlags: one character per entry in
// file order, 24 for complete.ini.
struct DeviceFlagsCase
{
    const char* deviceType;
    const char* flags;
};

class CompleteFileFlagsTest : public CatalogueTest,
                              public testing::WithParamInterface<DeviceFlagsCase>
{
};

// For rk7, position 5 ("Burn Encoding") is '0' and position 24 ("Save System Info") is '1'. NVX2
// gets its own pattern although complete.ini lists NVX, because a code only has to begin the
// device type. An empty or unknown type enables nothing at all.
TEST_P(CompleteFileFlagsTest, EntriesApplyToTheirListedDeviceTypes)
{
    ASSERT_EQ(ReadFixture("complete.ini", GetParam().deviceType), 1);
    EXPECT_EQ(EnabledFlags(), GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(
    DeviceTypes, CompleteFileFlagsTest,
    testing::Values(DeviceFlagsCase{"rk7", "111100011111111111110001"},
                    DeviceFlagsCase{"NVX2", "100011011001000000011111"},
                    DeviceFlagsCase{"", "000000000000000000000000"},
                    DeviceFlagsCase{"zz", "000000000000000000000000"}));

// A file with nothing but comment lines still counts as read, with result 1, and leaves every
// count at zero.
TEST_F(CatalogueTest, CommentLinesAloneGiveAnEmptyCatalogue)
{
    EXPECT_EQ(ReadFixture("comments_only.ini", "rk7"), 1);
    EXPECT_EQ(catalogue().operationCount, 0);
    EXPECT_EQ(catalogue().packageCount, 0);
    EXPECT_EQ(catalogue().deviceTypeCount, 0);
    EXPECT_STREQ(catalogue().systemPath, "");
}

// The keywords are written in lower case and the device type is passed as "RK7". The full reading,
// including the entry's enabled flag, must still come through.
TEST_F(CatalogueTest, KeywordsIgnoreCase)
{
    ASSERT_EQ(ReadFixture("keywords_lower_case.ini", "RK7"), 1);
    EXPECT_STREQ(catalogue().systemPath, "c:\\oxa");
    EXPECT_EQ(catalogue().deviceTypeCount, 4);
    EXPECT_EQ(catalogue().timerTicks, 7);
    ASSERT_EQ(catalogue().operationCount, 1);
    EXPECT_STREQ(catalogue().entries[0].displayName, "Telnet Connection");
    EXPECT_STREQ(catalogue().entries[0].directory, "telnet");
    EXPECT_STREQ(catalogue().entries[0].programName, "telnet.bat");
    EXPECT_TRUE(catalogue().entries[0].enabled);
}

// Every key in this file is indented, so nothing is read. The timer stays 0 because each test
// starts with a fresh catalogue.
TEST_F(CatalogueTest, KeywordsCountOnlyInTheFirstColumn)
{
    ASSERT_EQ(ReadFixture("keywords_indented.ini", "rk7"), 1);
    EXPECT_STREQ(catalogue().systemPath, "");
    EXPECT_EQ(catalogue().deviceTypeCount, 0);
    EXPECT_EQ(catalogue().timerTicks, 0);
    EXPECT_EQ(catalogue().operationCount, 0);
}

// Keywords followed by extra letters still count, so all four kinds of key come through here.
TEST_F(CatalogueTest, KeywordsMatchAsPrefixOfLongerWords)
{
    ASSERT_EQ(ReadFixture("keywords_prefix.ini", "rk7"), 1);
    EXPECT_STREQ(catalogue().systemPath, "C:\\oxa");
    EXPECT_EQ(catalogue().deviceTypeCount, 3);
    EXPECT_EQ(catalogue().timerTicks, 12);
    ASSERT_EQ(catalogue().operationCount, 1);
    EXPECT_STREQ(catalogue().entries[0].displayName, "Net Verification");
    EXPECT_STREQ(catalogue().entries[0].directory, "utils");
    EXPECT_STREQ(catalogue().entries[0].programName, "nv.bat");
    EXPECT_TRUE(catalogue().entries[0].enabled);
}

// The file is read a second time for "mx" to show that the entry is also enabled for that type.
TEST_F(CatalogueTest, BlanksTabsAndCommasSeparateInAnyMix)
{
    ASSERT_EQ(ReadFixture("separators.ini", "rk7"), 1);
    ASSERT_EQ(catalogue().deviceTypeCount, 4);
    EXPECT_STREQ(catalogue().deviceTypes[0], "");
    EXPECT_STREQ(catalogue().deviceTypes[1], "ALL");
    EXPECT_STREQ(catalogue().deviceTypes[2], "RK7");
    EXPECT_STREQ(catalogue().deviceTypes[3], "LX");
    EXPECT_STREQ(catalogue().systemPath, "C:\\oxa");
    ASSERT_EQ(catalogue().operationCount, 1);
    EXPECT_STREQ(catalogue().entries[0].directory, "utils\\net");
    EXPECT_STREQ(catalogue().entries[0].programName, "nv.bat");
    EXPECT_TRUE(catalogue().entries[0].enabled);

    // A fresh ReadFixture call replaces the whole catalogue, so entries[0] here comes from the
    // second reading.
    ASSERT_EQ(ReadFixture("separators.ini", "mx"), 1);
    EXPECT_TRUE(catalogue().entries[0].enabled);
}

// The block itself still takes a position, but none of its lines counts as a key. The entry is
// therefore empty and disabled.
TEST_F(CatalogueTest, IndentedJoinedAndCommentedKeysAreNotKeys)
{
    ASSERT_EQ(ReadFixture("block_keys_not_recognised.ini", "rk7"), 1);
    ASSERT_EQ(catalogue().operationCount, 1);
    EXPECT_STREQ(catalogue().entries[0].displayName, "");
    EXPECT_STREQ(catalogue().entries[0].directory, "");
    EXPECT_STREQ(catalogue().entries[0].programName, "");
    EXPECT_FALSE(catalogue().entries[0].enabled);
}

// Only keys followed by a separator count. The package block still takes its slot, with an empty
// name. The directory key, which is not joined by "=", is still read.
TEST_F(CatalogueTest, AKeyJoinedToItsValueByEqualsIsNotTheKey)
{
    ASSERT_EQ(ReadFixture("keys_joined_by_equals.ini", "rk7"), 1);
    EXPECT_STREQ(catalogue().systemPath, "");
    EXPECT_EQ(catalogue().timerTicks, 0);
    EXPECT_EQ(catalogue().deviceTypeCount, 0);
    ASSERT_EQ(catalogue().packageCount, 1);
    EXPECT_EQ(catalogue().packages[0], "");
    ASSERT_EQ(catalogue().operationCount, 1);
    EXPECT_STREQ(catalogue().entries[0].directory, "utils");
    EXPECT_STREQ(catalogue().entries[0].programName, "");
    EXPECT_FALSE(catalogue().entries[0].enabled);
}

// One case: a single-operation fixture, the device type passed to Read, and whether that operation
// must come out enabled.
struct DeviceRuleCase
{
    const char* fixture;
    const char* deviceType;
    bool applies;
};

// Gives gtest a readable name for each case in failure messages, such as devices_r.ini for "xr".
std::ostream& operator<<(std::ostream& stream, const DeviceRuleCase& rule)
{
    return stream << rule.fixture << " for \"" << rule.deviceType << "\"";
}

class DeviceRuleTest : public CatalogueTest, public testing::WithParamInterface<DeviceRuleCase>
{
};

// The cases pin down the rule. Case does not matter ("rK7"). Longer types such as "rk70" or "lx2"
// match, while "r", "l" and "xr" do not. So a listed code must begin the device type, not the
// other way round, and an empty type matches nothing.
TEST_P(DeviceRuleTest, AnOperationAppliesWhenACodeBeginsTheDeviceType)
{
    ASSERT_EQ(ReadFixture(GetParam().fixture, GetParam().deviceType), 1);
    ASSERT_EQ(catalogue().operationCount, 1);
    EXPECT_EQ(catalogue().entries[0].enabled, GetParam().applies);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DeviceRuleTest,
    testing::Values(DeviceRuleCase{"devices_lx_rk7.ini", "rk7", true},
                    DeviceRuleCase{"devices_lx_rk7.ini", "RK7", true},
                    DeviceRuleCase{"devices_lx_rk7.ini", "rK7", true},
                    DeviceRuleCase{"devices_lx_rk7.ini", "lx2", true},
                    DeviceRuleCase{"devices_lx_rk7.ini", "rk70", true},
                    DeviceRuleCase{"devices_lx_rk7.ini", "", false},
                    DeviceRuleCase{"devices_lx_rk7.ini", "r", false},
                    DeviceRuleCase{"devices_lx_rk7.ini", "l", false},
                    DeviceRuleCase{"devices_lx_rk7.ini", "mx", false},
                    DeviceRuleCase{"devices_r.ini", "rk7", true},
                    DeviceRuleCase{"devices_r.ini", "R", true},
                    DeviceRuleCase{"devices_r.ini", "", false},
                    DeviceRuleCase{"devices_r.ini", "xr", false},
                    DeviceRuleCase{"devices_rk7x.ini", "rk7", false},
                    DeviceRuleCase{"devices_rk7x.ini", "rk7x2", true}));

// Each fixture block lists two device lines and only the later one counts. This gives "01" for rk7
// and "10" for mx over the file's two entries.
TEST_F(CatalogueTest, TheLastDevicesLineOfABlockDecides)
{
    ASSERT_EQ(ReadFixture("devices_repeated.ini", "rk7"), 1);
    EXPECT_EQ(EnabledFlags(), "01");
    ASSERT_EQ(ReadFixture("devices_repeated.ini", "mx"), 1);
    EXPECT_EQ(EnabledFlags(), "10");
}

TEST_F(CatalogueTest, BlocksWithoutKeysStillTakeTheirPosition)
{
    ASSERT_EQ(ReadFixture("blocks_without_keys.ini", "rk7"), 1);
    ASSERT_EQ(catalogue().operationCount, 3);

    // No "DIRECTORY" line: no display name, but the flag still counts.
    EXPECT_STREQ(catalogue().entries[0].displayName, "");
    EXPECT_STREQ(catalogue().entries[0].programName, "nv.bat");
    EXPECT_TRUE(catalogue().entries[0].enabled);
    // No line at all: an empty entry that applies to nothing.
    EXPECT_STREQ(catalogue().entries[1].displayName, "");
    EXPECT_STREQ(catalogue().entries[1].programName, "");
    EXPECT_FALSE(catalogue().entries[1].enabled);
    EXPECT_STREQ(catalogue().entries[2].displayName, "Burn Firmware");

    // The outputs are seeded so that a failed lookup can be seen to leave them untouched. Entry 0
    // has no display name, so "Net Verification" finds nothing.
    std::string programName = "previous.bat";
    std::string directory = "previous";
    catalogue().FindOperation("Net Verification", programName, directory);
    EXPECT_EQ(programName, "previous.bat");
    EXPECT_EQ(directory, "previous");
    catalogue().FindOperation("Burn Firmware", programName, directory);
    EXPECT_EQ(programName, "burnfw.bat");
    EXPECT_EQ(directory, "burn\\firmware");
}

// The display name travels with its block while the flags follow file position. rk7 enables the
// first entry shown, "Burn Software", and mx enables the second.
TEST_F(CatalogueTest, SwappedBlocksSwapPositionsButKeepTheirNames)
{
    ASSERT_EQ(ReadFixture("blocks_swapped.ini", "rk7"), 1);
    ASSERT_EQ(catalogue().operationCount, 2);
    EXPECT_STREQ(catalogue().entries[0].displayName, "Burn Software");
    EXPECT_STREQ(catalogue().entries[1].displayName, "Net Verification");
    EXPECT_EQ(EnabledFlags(), "10");

    ASSERT_EQ(ReadFixture("blocks_swapped.ini", "mx"), 1);
    EXPECT_EQ(EnabledFlags(), "01");

    // Lookup goes by display name, so each name still finds its own block's program and directory
    // after the swap.
    std::string programName;
    std::string directory;
    catalogue().FindOperation("Net Verification", programName, directory);
    EXPECT_EQ(programName, "netverify.bat");
    EXPECT_EQ(directory, "utils\\netverify");
    catalogue().FindOperation("Burn Software", programName, directory);
    EXPECT_EQ(programName, "burnsw.bat");
    EXPECT_EQ(directory, "burn\\software");
}

TEST_F(CatalogueTest, ABlockWithoutEndLineRunsToTheEndOfTheFile)
{
    // Inside the open block the top-level key and the second begin line are
    // ignored; the last line, which has no line end, still counts.
    ASSERT_EQ(ReadFixture("missing_end_line.ini", "rk7"), 1);
    EXPECT_STREQ(catalogue().systemPath, "C:\\oxa");
    // The timer stays 0 here because a fresh catalogue is read.
    EXPECT_EQ(catalogue().timerTicks, 0);
    ASSERT_EQ(catalogue().operationCount, 1);
    EXPECT_STREQ(catalogue().entries[0].displayName, "Net Verification");
    EXPECT_STREQ(catalogue().entries[0].directory, "burn");
    EXPECT_STREQ(catalogue().entries[0].programName, "nv.bat");
    EXPECT_TRUE(catalogue().entries[0].enabled);
}

// The trailing begin line closes the open block and opens no second one, so the count stays at 1.
TEST_F(CatalogueTest, ABeginLineThatEndsAnOpenBlockAtTheEndOfTheFileStartsNoBlock)
{
    ASSERT_EQ(ReadFixture("missing_end_at_begin_line.ini", "rk7"), 1);
    ASSERT_EQ(catalogue().operationCount, 1);
    EXPECT_STREQ(catalogue().entries[0].directory, "utils");
}

// Package blocks fill the packages array without taking a slot in entries. That is why the two
// operations sit at positions 1 and 2.
TEST_F(CatalogueTest, PackagesBetweenOperationBlocksTakeNoEntry)
{
    ASSERT_EQ(ReadFixture("packages_between_operations.ini", "rk7"), 1);
    ASSERT_EQ(catalogue().operationCount, 2);
    EXPECT_STREQ(catalogue().entries[0].displayName, "Net Verification");
    EXPECT_STREQ(catalogue().entries[1].displayName, "Burn Software");
    // A stray package end line inside an operation block does not end it.
    EXPECT_STREQ(catalogue().entries[1].directory, "burn\\software");

    ASSERT_EQ(catalogue().packageCount, 3);
    EXPECT_EQ(catalogue().packages[0], "arden");
    EXPECT_EQ(catalogue().packages[1], "brisk"); // the last "DIRECTORY" line stands
    EXPECT_EQ(catalogue().packages[2], "");      // a block without one names none
}

// The first reading leaves "arden" in slot 0. The second reading, through a temporary file, must
// blank it because its package block has no directory line.
TEST_F(CatalogueTest, APackageBlockWithoutDirectoryKeepsNoStringOfAnEarlierReading)
{
    ASSERT_EQ(ReadFixture("packages_between_operations.ini", ""), 1);
    ASSERT_EQ(catalogue().packages[0], "arden");

    ASSERT_EQ(ReadText("INSTALL_FANGO_BEGIN\nINSTALL_FANGO_END\n", ""), 1);
    ASSERT_EQ(catalogue().packageCount, 1);
    EXPECT_EQ(catalogue().packages[0], "");
}

// A later device-types line replaces the whole earlier list. The count of 3 covers the empty slot
// 0 plus two codes, and slot 3 reads "" so nothing of a longer earlier list is left behind.
TEST_F(CatalogueTest, ARepeatedKeyReplacesTheEarlierValue)
{
    ASSERT_EQ(ReadFixture("repeated_keys.ini", ""), 1);
    EXPECT_STREQ(catalogue().systemPath, "D:\\x");
    ASSERT_EQ(catalogue().deviceTypeCount, 3);
    EXPECT_STREQ(catalogue().deviceTypes[1], "ALL");
    EXPECT_STREQ(catalogue().deviceTypes[2], "QPN");
    EXPECT_STREQ(catalogue().deviceTypes[3], "");
    ASSERT_EQ(catalogue().operationCount, 1);
    EXPECT_STREQ(catalogue().entries[0].directory, "nv");
    EXPECT_STREQ(catalogue().entries[0].programName, "nv.bat");
}

// One lookup case: the fixture, the name searched for, and the program and directory expected
// afterwards. "unchanged" values mean the lookup must find nothing.
struct LookupCase
{
    const char* fixture;
    const char* name;
    const char* programName;
    const char* directory;
};

// Names each case in gtest output by the searched name and the fixture.
std::ostream& operator<<(std::ostream& stream, const LookupCase& lookup)
{
    return stream << "\"" << lookup.name << "\" in " << lookup.fixture;
}

class FindOperationTest : public CatalogueTest, public testing::WithParamInterface<LookupCase>
{
};

// Matching is case-insensitive and by prefix of the display name, and the first match in file
// order wins. "Burn" finds "Burn Software". Where the Software/Firmware Set block stands first,
// "Burn Software" finds rel_.bat. A name longer than any display name, or an empty name, finds
// nothing.
TEST_P(FindOperationTest, TheFirstEntryBeginningWithTheNameIsTaken)
{
    ASSERT_EQ(ReadFixture(GetParam().fixture, "rk7"), 1);
    // These seeded values are the ones expected back from every case that finds nothing.
    std::string programName = "unchanged.bat";
    std::string directory = "unchanged";
    catalogue().FindOperation(GetParam().name, programName, directory);
    EXPECT_EQ(programName, GetParam().programName);
    EXPECT_EQ(directory, GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FindOperationTest,
    testing::Values(
        LookupCase{"complete.ini", "Burn Software", "burnsw.bat", "burn\\software"},
        LookupCase{"burn_set_before_software.ini", "Burn Software", "rel_.bat", "burn\\release"},
        LookupCase{"burn_set_before_software.ini", "Burn Software/Firmware Set", "rel_.bat",
                   "burn\\release"},
        LookupCase{"complete.ini", "Burn Software/Firmware Set", "rel_.bat", "burn\\release"},
        LookupCase{"complete.ini", "burn fw single", "burnone.bat", "burn\\single"},
        LookupCase{"complete.ini", "Burn", "burnsw.bat", "burn\\software"},
        LookupCase{"complete.ini", "Save System Info", "saveinfo.bat", "sysinfo\\save"},
        LookupCase{"complete.ini", "Net Verification!", "unchanged.bat", "unchanged"},
        LookupCase{"complete.ini", "Format Disk", "unchanged.bat", "unchanged"},
        LookupCase{"complete.ini", "", "unchanged.bat", "unchanged"},
        LookupCase{"comments_only.ini", "Net Verification", "unchanged.bat", "unchanged"}));

TEST_F(CatalogueTest, EveryOperationOfACompleteFileIsFoundByItsDisplayName)
{
    ASSERT_EQ(ReadFixture("complete.ini", "rk7"), 1);
    // Each name is looked up in a full catalogue and must lead back to its own row's program and
    // directory.
    for (const ExpectedOperation& operation : kCompleteOperations)
    {
        // "Burn Software" finds its own entry only because it stands first.
        std::string programName;
        std::string directory;
        catalogue().FindOperation(operation.displayName, programName, directory);
        EXPECT_EQ(programName, operation.programName) << operation.displayName;
        EXPECT_EQ(directory, operation.directory) << operation.displayName;
    }
}

// A failed reading returns 0 and clears what the earlier reading stored, including entries[0]. The
// timer keeps the 15 from complete.ini.
TEST_F(CatalogueTest, AMissingFileLeavesTheCatalogueEmpty)
{
    ASSERT_EQ(ReadFixture("complete.ini", "rk7"), 1);

    EXPECT_EQ(ReadFixture("no_such_file.ini", "rk7"), 0);
    EXPECT_EQ(catalogue().operationCount, 0);
    EXPECT_EQ(catalogue().packageCount, 0);
    EXPECT_EQ(catalogue().deviceTypeCount, 0);
    EXPECT_STREQ(catalogue().systemPath, "");
    EXPECT_STREQ(catalogue().entries[0].displayName, "");
    EXPECT_FALSE(catalogue().entries[0].enabled);
    EXPECT_EQ(catalogue().timerTicks, 15);
}

TEST_F(CatalogueTest, AFolderIsNotAReadableFile)
{
    // An empty name makes FixturePath return the fixtures folder itself, which cannot be read as a
    // file.
    EXPECT_EQ(ReadFixture("", "rk7"), 0);
    EXPECT_EQ(catalogue().operationCount, 0);
}

// keywords_indented.ini sets no timer, so the value from the earlier reading must carry over.
TEST_F(CatalogueTest, TimerTicksSurviveAReadingOfAFileWithoutThem)
{
    ASSERT_EQ(ReadFixture("complete.ini", "rk7"), 1);
    ASSERT_EQ(catalogue().timerTicks, 15);
    ASSERT_EQ(ReadFixture("keywords_indented.ini", "rk7"), 1);
    EXPECT_EQ(catalogue().timerTicks, 15);
}

// blocks_swapped.ini has two entries, so entries[2] being empty shows that the third entry from
// complete.ini was cleared.
TEST_F(CatalogueTest, ReadingAgainStartsFromAnEmptyCatalogue)
{
    ASSERT_EQ(ReadFixture("complete.ini", "rk7"), 1);
    ASSERT_EQ(ReadFixture("blocks_swapped.ini", "rk7"), 1);
    EXPECT_EQ(catalogue().operationCount, 2);
    EXPECT_EQ(catalogue().packageCount, 0);
    EXPECT_EQ(catalogue().deviceTypeCount, 0);
    EXPECT_STREQ(catalogue().systemPath, "");
    EXPECT_STREQ(catalogue().entries[2].displayName, "");
}

// The catalogue is built on the heap, as in the fixture. Its empty state must already satisfy the
// invariants that each reading is checked against.
TEST(CatalogueConstruction, ANewCatalogueIsEmpty)
{
    const auto catalogue = std::make_unique<CUtilityCatalogue>();
    EXPECT_EQ(catalogue->operationCount, 0);
    EXPECT_EQ(catalogue->packageCount, 0);
    EXPECT_EQ(catalogue->deviceTypeCount, 0);
    EXPECT_EQ(catalogue->timerTicks, 0);
    EXPECT_EQ(FindCatalogueInvariantViolation(*catalogue), "");
}
