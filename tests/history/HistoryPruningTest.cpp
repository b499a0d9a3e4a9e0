// Which files of the history folder go: only kept messages and renamed
// history files, those past the age limit, then the oldest of the rest until
// they fit the size limit.
#include "history/HistoryPruning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr long long kNow = 1800000000;  // 2027-01-15
// Seconds in one day; File subtracts a day count times this from kNow to date a file, so every age
// in the cases is a whole number of days before kNow.
constexpr long long kDay = 24 * 60 * 60;

// Builds the facts of one file: its name, its size in bytes and a time daysAgo days before kNow. A
// negative daysAgo dates the file after kNow, as the future case needs. Size defaults to 100
// bytes, so only the size cases need to give one.
HistoryFileFacts File(const char* name, long long daysAgo, unsigned long long bytes = 100) {
    return {name, bytes, kNow - daysAgo * kDay};
}

// Starts from the default limits and overrides both fields, so a case reads as Limits(days,
// bytes). By the cases below, 0 in either field turns that limit off.
HistoryKeepLimits Limits(unsigned long long days, unsigned long long bytes) {
    HistoryKeepLimits limits;
    limits.days = days;
    limits.bytes = bytes;
    return limits;
}

}  // namespace

// The accepted names are any name ending in .txt in any case, and runs-...csv in any case, even
// with nothing after the dash. The rejected names include runs.csv itself, pending-runs.csv, names
// with a .bak suffix, a bare "txt" with no dot, other .csv names and the empty name.
TEST(HistoryPruning, OnlyKeptMessagesAndRenamedHistoryFilesCanGo) {
    for (const char* name : {"20251212-214808-kqed-mx01-Get Version.txt", "x.TXT", "runs-2025-01-01.csv",
                             "runs-2025-01-01-2.csv", "RUNS-2025-01-01.CSV", "runs-.csv"})
        EXPECT_TRUE(IsPrunableHistoryFileName(name)) << name;
    for (const char* name : {"runs.csv", "RUNS.CSV", "pending-runs.csv", "launches", "runs-2025-01-01.csv.bak",
                             "x.txt.bak", "txt", "notes.csv", "runs_2025.csv", ""})
        EXPECT_FALSE(IsPrunableHistoryFileName(name)) << name;
}

TEST(HistoryPruning, OldFilesGoThenTheOldestUntilTheRestFit) {
    // The defaults are checked first because every case that passes defaults relies on 365 days
    // and 500 MiB.
    const HistoryKeepLimits defaults;
    EXPECT_EQ(defaults.days, 365u);
    EXPECT_EQ(defaults.bytes, 500ull * 1024 * 1024);

    // doomed lists the names in the order HistoryFilesToPrune must return them: first the files
    // past the age limit, oldest first, then the files removed for size, oldest first, with ties
    // of time broken by name.
    struct Case {
        const char* name;
        std::vector<HistoryFileFacts> files;
        HistoryKeepLimits limits;
        std::vector<std::string> doomed;
    } cases[] = {
        {"nothing old, nothing big", {File("a.txt", 10), File("runs-2026-01-01.csv", 300)}, defaults, {}},
        {"past the age, oldest first",
         {File("new.txt", 1), File("older.txt", 500), File("old.txt", 400), File("runs-2025-06-01.csv", 366)},
         defaults,
         {"older.txt", "old.txt", "runs-2025-06-01.csv"}},
        {"exactly the limit stays, a second more goes",
         {File("edge.txt", 365), {"past.txt", 100, kNow - 365 * kDay - 1}},
         defaults,
         {"past.txt"}},
        {"what the history does not own stays however old",
         {File("runs.csv", 4000), File("pending-runs.csv", 4000), File("notes.csv", 4000), File("a.txt.bak", 4000)},
         defaults,
         {}},
        {"over the size, the oldest go until the rest fit",
         {File("c.txt", 3, 40), File("a.txt", 5, 40), File("b.txt", 4, 40)},
         Limits(365, 79),
         {"a.txt", "b.txt"}},
        {"exactly the size stays", {File("a.txt", 5, 50), File("b.txt", 4, 50)}, Limits(365, 100), {}},
        {"runs.csv takes no share of the size",
         {File("runs.csv", 1, 1000), File("a.txt", 5, 50), File("b.txt", 4, 50)},
         Limits(365, 100),
         {}},
        {"the newest goes too when it alone is too big", {File("big.txt", 1, 101)}, Limits(365, 100), {"big.txt"}},
        {"the same time goes in name order",
         {File("b.txt", 2, 60), File("a.txt", 2, 60), File("c.txt", 2, 60)},
         Limits(365, 100),
         {"a.txt", "b.txt"}},
        {"the age first, then the size of what is left",
         {File("old.txt", 400, 10), File("mid.txt", 20, 80), File("new.txt", 1, 80)},
         Limits(365, 100),
         {"old.txt", "mid.txt"}},
        {"a file dated ahead of now is the newest",
         {File("future.txt", -30, 80), File("today.txt", 0, 80)},
         Limits(365, 100),
         {"today.txt"}},
        {"0 days: no limit by age", {File("ancient.txt", 20000)}, Limits(0, 100), {}},
        {"0 bytes: no limit by size", {File("a.txt", 1, 1ull << 40)}, Limits(365, 0), {}},
        {"days beyond every date: no limit by age", {File("ancient.txt", 20000)}, Limits(~0ull, 0), {}},
        {"a short limit", {File("a.txt", 2), File("b.txt", 1), File("c.txt", 0)}, Limits(1, 0), {"a.txt"}},
    };
    // A worked example is the size case: three 40-byte files make 120 bytes against a limit of 79.
    // Dropping a.txt (5 days old) leaves 80, which is still over the limit, so b.txt (4 days old)
    // goes and c.txt's 40 bytes fit. In the last case, with one day allowed, a.txt at 2 days goes
    // and b.txt at exactly 1 day stays. With ~0ull days, the age limit never reaches a date, so
    // nothing goes.
    for (const Case& c : cases) EXPECT_EQ(HistoryFilesToPrune(c.files, kNow, c.limits), c.doomed) << c.name;
}
