// Which files of the history folder go, so that the folder never grows
// without bound: the kept messages (*.txt) and the renamed history files
// (runs-*.csv) older than a number of days, and then, oldest first, as many
// as it takes to bring those files under a total size. The current runs.csv
// and every other file of the folder are never chosen. Plain logic: the
// folder is listed and the files deleted elsewhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct HistoryKeepLimits {
    // Files last written more than this many days ago go; 0: no limit by age.
    unsigned long long days = 365;
    // The files that may go take at most this many bytes together; 0: no
    // limit by size.
    unsigned long long bytes = 500ull * 1024 * 1024;
};

// One file of the history folder, as listed.
struct HistoryFileFacts {
    std::string name;  // the file's name in the folder, no path
    unsigned long long bytes = 0;
    long long lastWriteSeconds = 0;  // seconds since 1970-01-01 00:00:00 UTC
};

// True for a name the history may delete: "*.txt" (a kept messages file) or
// "runs-*.csv" (a renamed history file), letters in any case. Never runs.csv.
bool IsPrunableHistoryFileName(std::string_view name);

// The names of `files` (the files directly in the history folder) to delete
// at `nowSeconds` (seconds since 1970 UTC), oldest first: the prunable ones
// older than `limits.days`, then the oldest of the rest until the rest take
// at most `limits.bytes`. Files of the same time go in name order. A file
// dated after now is as new as can be.
std::vector<std::string> HistoryFilesToPrune(const std::vector<HistoryFileFacts>& files, long long nowSeconds,
                                             const HistoryKeepLimits& limits);
