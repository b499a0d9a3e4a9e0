// System names: the type read back from a name, and the names the install
// procedure makes.
#include "shared/SystemName.h"

#include <gtest/gtest.h>

TEST(SystemTypeFromName, DropsTheNumberAndKeepsWhatFollowsTheLastDash) {
    struct Case {
        const char* name;
        const char* type;
    } cases[] = {
        {"rova-rk701", "rk7"},
        {"ROVA-RK701", "RK7"},      // case is kept
        {"rova-rk7100", "rk71"},    // three-digit numbers shift the type
        {"k-oxa-lx-nvx02", "nvx"},  // call letters with dashes
        {"abc-1", "abc"},           // the dash falls within the last two characters
        {"rova-01", ""},
        {"nodash12", "nodash"},
        {"ab", ""},
        {"a", ""},
        {"", ""},
        // A folder named by hand beyond ASCII: whole characters go, never
        // a part of one.
        {"rova-\xD0\xBA\xD0\xB0\xD0\xBD\xD0\xB0\xD0\xBB", "\xD0\xBA\xD0\xB0\xD0\xBD"},  // канал
        {"rova-rk7\xF0\x9F\x93\xA1\xF0\x9F\x93\xA1", "rk7"},  // two emoji in the place of the number
        {"\xC3\xA4\xC3\xB6", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemTypeFromName(c.name), c.type) << c.name;
}

TEST(SystemNames, AreLowerCaseAndNumberedWithAtLeastTwoDigits) {
    EXPECT_EQ(SystemBaseName("ROVA", "RK7"), "rova-rk7");
    EXPECT_EQ(SystemBaseName("RoVa", "Rk7"), "rova-rk7");
    EXPECT_EQ(NumberedSystemName("rova-rk7", 1), "rova-rk701");
    EXPECT_EQ(NumberedSystemName("rova-rk7", 99), "rova-rk799");
    EXPECT_EQ(NumberedSystemName("rova-rk7", 100), "rova-rk7100");
    EXPECT_EQ(NumberedSystemName("rova-rk7", 999), "rova-rk7999");
    EXPECT_EQ(SystemDirectoryPath("rova-rk701"), "C:\\oxa\\rova-rk701");
}

TEST(SystemNames, EveryNumberReadsBackTheTypeUpTo99) {
    for (int number = 1; number <= 99; ++number)
        EXPECT_EQ(SystemTypeFromName(NumberedSystemName(SystemBaseName("k-oxa", "NVX"), number)), "nvx") << number;
}
