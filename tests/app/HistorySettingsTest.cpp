// The run history's limits from the configuration file's [HISTORY] section:
// defaults when missing, 0 for no limit, and a value that is no number turns
// its limit off and is told.
#include "app/HistorySettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The expected byte limits are megabyte settings times this, so KEEP_MB=2 expects 2097152.
constexpr unsigned long long kMegabyte = 1024 * 1024;

// Only plain decimal digits parse, leading zeros included, up to 999999999. Signs, fractions,
// trailing words, empty text and larger values give no number.
TEST(HistorySettings, LimitsAreWholeNumbers) {
    struct Case {
        const char* text;
        std::optional<unsigned long long> value;
    } cases[] = {
        {"365", 365},         {"0", 0},          {"007", 7},           {"999999999", 999999999},
        {"0000000001", 1},    {"", std::nullopt}, {"1000000000", std::nullopt},
        {"-1", std::nullopt}, {"+5", std::nullopt}, {"1.5", std::nullopt}, {"30 days", std::nullopt},
        {"abc", std::nullopt}, {"99999999999999999999999", std::nullopt},
    };
    // The input is streamed after a failure so the failing text is named.
    for (const Case& c : cases) EXPECT_EQ(ParseKeepLimit(c.text), c.value) << c.text;
}

// HistoryLimitsFromSettings takes the raw KEEP_DAYS and KEEP_MB texts. Empty text means the
// default of 365 days or 500 MB, and a value that does not parse sets that limit to 0 and adds a
// sentence naming the setting and the file path.
TEST(HistorySettings, MissingValuesAreTheDefaultsAndBadOnesTurnTheirLimitOff) {
    const std::string path = "C:\\TarselInstallUtility\\TarselInstallUtility.ini";
    struct Case {
        const char* days;
        const char* megabytes;
        unsigned long long keptDays;
        unsigned long long keptBytes;
        // This is empty when both settings are usable. With two bad settings the two sentences are
        // joined by a blank line, days first.
        const char* problem;
    } cases[] = {
        {"", "", 365, 500 * kMegabyte, ""},
        {"30", "", 30, 500 * kMegabyte, ""},
        {"", "2", 365, 2 * kMegabyte, ""},
        {"0", "0", 0, 0, ""},
        {"999999999", "999999999", 999999999, 999999999 * kMegabyte, ""},
        {"a year", "", 0, 500 * kMegabyte,
         "KEEP_DAYS=a year in the [HISTORY] section of C:\\TarselInstallUtility\\TarselInstallUtility.ini is not a "
         "whole number of days, so no run history file is deleted for its age. Write a number of days (0: no "
         "limit)."},
        {"10", "-1", 10, 0,
         "KEEP_MB=-1 in the [HISTORY] section of C:\\TarselInstallUtility\\TarselInstallUtility.ini is not a whole "
         "number of megabytes, so no run history file is deleted for the size of the history. Write a number of "
         "megabytes (0: no limit)."},
        {"x", "y", 0, 0,
         "KEEP_DAYS=x in the [HISTORY] section of C:\\TarselInstallUtility\\TarselInstallUtility.ini is not a "
         "whole number of days, so no run history file is deleted for its age. Write a number of days (0: no "
         "limit).\n\nKEEP_MB=y in the [HISTORY] section of C:\\TarselInstallUtility\\TarselInstallUtility.ini is "
         "not a whole number of megabytes, so no run history file is deleted for the size of the history. Write a "
         "number of megabytes (0: no limit)."},
    };
    for (const Case& c : cases) {
        const HistoryLimitsSetting setting = HistoryLimitsFromSettings(c.days, c.megabytes, path);
        // The megabyte limit comes back in bytes, so 999999999 MB expects 999999999 times 1048576,
        // a value beyond 32 bits held in the unsigned long long fields.
        EXPECT_EQ(setting.limits.days, c.keptDays) << c.days << " / " << c.megabytes;
        EXPECT_EQ(setting.limits.bytes, c.keptBytes) << c.days << " / " << c.megabytes;
        EXPECT_EQ(setting.problem, c.problem) << c.days << " / " << c.megabytes;
    }
}

}  // namespace
