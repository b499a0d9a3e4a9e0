// Plain rules of the Utilities window's selection: which directory entries a
// filter lists, the operation table against real configuration files, the
// version searches and the version texts.
#include "catalogue/CUtilityCatalogue.h"
#include "resources/resource.h"
#include "shared/SystemName.h"
#include "utilities/OperationControls.h"
#include "utilities/SystemFilter.h"
#include "utilities/VersionNames.h"

#include "tests/shared/AnsiStandIn.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kCodes = {"ALL", "LX", "MX", "NVX", "QPN", "RK7"};

TEST(SystemFilter, NamesListedPerFilter) {
    struct Case {
        const char* name;
        const char* filter;
        bool listed;
    } cases[] = {
        {"rova-rk701", "ALL", true},
        {"rova-rk701", "RK7", true},
        {"rova-rk701", "LX", false},
        {"ROVA-RK701", "RK7", true},    // the type is upper-cased before comparing
        {"rova-rk701", "rk7", false},   // the filter is compared exactly
        {"rova-xyz01", "ALL", false},   // XYZ is not one of the codes
        {"rova-xyz01", "XYZ", true},    // but its own filter lists it
        {"a-b-nvx01", "NVX", true},     // the type follows the last "-"
        {"rovark701", "ALL", false},    // no "-": never listed
        {"rovark701", "ROVARK7", false},
        {"rovark701", "", false},
        {"rova-01", "", true},          // empty type: only under the empty filter
        {"rova-01", "ALL", false},
        {"rova-rk701", "", false},
        {"rova-rk7", "RK7", false},     // the last two characters are the number
        {"rova-rk7", "R", true},
        {"-x", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsListedUnderFilter(c.name, c.filter, kCodes), c.listed) << c.name << " / " << c.filter;
    }
}

TEST(SystemFilter, AllListsOnlyTheCataloguesCodes) {
    EXPECT_FALSE(IsListedUnderFilter("rova-rk701", "ALL", {}));
    EXPECT_TRUE(IsListedUnderFilter("rova-xyz01", "ALL", {"ALL", "XYZ"}));
    // An empty code matches the empty type of a name ending in "-" and two characters.
    EXPECT_TRUE(IsListedUnderFilter("rova-01", "ALL", {"", "RK7"}));
}

TEST(SystemName, TypeFromName) {
    struct Case {
        const char* name;
        const char* type;
    } cases[] = {
        {"rova-rk701", "rk7"}, {"KBZT-LX01", "LX"}, {"a-b-c-nvx12", "nvx"}, {"rk701", "rk7"},
        {"rova-01", ""},       {"01", ""},          {"1", ""},             {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemTypeFromName(c.name), c.type) << c.name;
}

std::unique_ptr<CUtilityCatalogue> ReadCatalogue(const std::string& path) {
    auto catalogue = std::make_unique<CUtilityCatalogue>();
    EXPECT_EQ(catalogue->Read(path, "", Utf8FromLatin1), 1) << path;
    return catalogue;
}

// The configuration files shipped with the program and its tests hold the 24
// blocks in button order: each row's display name is the name the catalogue
// stores at that position, so position n and the name lookup agree.
TEST(OperationTable, MatchesTheBlocksOfCompleteFiles) {
    for (const std::string& path : {std::string(TARSEL_UTILITIES_DEMO_CONFIGURATION),
                                   std::string(TARSEL_UTILITIES_COMPLETE_FIXTURE)}) {
        const auto catalogue = ReadCatalogue(path);
        ASSERT_EQ(catalogue->operationCount, kOperationCount) << path;
        for (int position = 0; position < kOperationCount; ++position) {
            EXPECT_STREQ(catalogue->entries[position].displayName, kOperationControls[position].displayName)
                << path << " position " << position + 1;
        }
    }
}

TEST(OperationTable, ButtonsAreDistinctAndFoundByIdentifier) {
    std::set<int> ids;
    for (const OperationControl& row : kOperationControls) {
        EXPECT_TRUE(ids.insert(row.controlId).second) << row.controlId;
        EXPECT_EQ(FindOperationControl(row.controlId), &row);
    }
    EXPECT_EQ(FindOperationControl(IDC_EXECUTE), nullptr);
    EXPECT_EQ(FindOperationControl(IDC_SYSTEM_LIST), nullptr);
    // The four burn operations with versions, and only they.
    EXPECT_EQ(FindOperationControl(IDC_BURN_SOFTWARE)->versionKind, VersionKind::Software);
    EXPECT_EQ(FindOperationControl(IDC_BURN_FIRMWARE)->versionKind, VersionKind::Firmware);
    EXPECT_EQ(FindOperationControl(IDC_BURN_SET)->versionKind, VersionKind::Set);
    EXPECT_EQ(FindOperationControl(IDC_BURN_FW_SINGLE)->versionKind, VersionKind::SingleFirmware);
    int withVersions = 0;
    for (const OperationControl& row : kOperationControls) withVersions += row.versionKind != VersionKind::None;
    EXPECT_EQ(withVersions, 4);
}

TEST(VersionNames, SearchPatterns) {
    const std::string system = "C:\\oxa\\rova-rk701";
    EXPECT_EQ(VersionSearchPattern(VersionKind::Software, system, "burn\\software", "rk7"),
              "C:\\oxa\\rova-rk701\\burn\\software\\rk7sw*.*");
    EXPECT_EQ(VersionSearchPattern(VersionKind::Firmware, system, "burn\\firmware", "RK7"),
              "C:\\oxa\\rova-rk701\\burn\\firmware\\RK7fw*.*");
    EXPECT_EQ(VersionSearchPattern(VersionKind::SingleFirmware, system, "burn\\single", "rk7"),
              "C:\\oxa\\rova-rk701\\burn\\single\\rk7fw*.*");
    EXPECT_EQ(VersionSearchPattern(VersionKind::Set, system, "burn\\release", "rk7"),
              "C:\\oxa\\rova-rk701\\burn\\release\\rel*.bat");
    EXPECT_EQ(VersionSearchPattern(VersionKind::None, system, "telnet", "rk7"), "");
    EXPECT_TRUE(VersionNamesAreReleaseFiles(VersionKind::Set));
    EXPECT_FALSE(VersionNamesAreReleaseFiles(VersionKind::Software));
    EXPECT_FALSE(VersionNamesAreReleaseFiles(VersionKind::SingleFirmware));
}

TEST(VersionNames, ReleaseNameToVersion) {
    struct Case {
        const char* name;
        const char* version;
    } cases[] = {
        {"rel_2.1.bat", "2.1"},
        {"rel_v3_b.bat", "v3_b"},    // only the first "_" separates
        {"REL_5.2.BAT", "5.2"},
        {"rel_.bat", ""},
        {"release.bat", "release"},  // no "_": only the extension goes
        {"rel_7", "7"},              // no ".": nothing more to cut
        {"rel_1.2.3.batx", "1.2.3x"},  // four characters from the last "."
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        ReleaseNameToVersion(name);
        EXPECT_EQ(name, c.version) << c.name;
    }
}

TEST(VersionNames, RemoveBrackets) {
    struct Case {
        const char* text;
        const char* result;
    } cases[] = {
        {"[rk7sw2.1]", "rk7sw2.1"}, {"rk7sw[2].[1]", "rk7sw2.1"}, {"]][[", ""}, {"rk7sw2.1", "rk7sw2.1"}, {"", ""},
        {"SELECT VERSION", "SELECT VERSION"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        RemoveBrackets(text);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

}  // namespace
