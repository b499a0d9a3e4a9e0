/*
 * Chooses which history files to delete: names are filtered to the prunable kinds, sorted oldest
 * first, and then taken from the front while they are too old or the prunable files together
 * exceed the size limit.
 */
#include "history/HistoryPruning.h"

#include <algorithm>

namespace {

constexpr long long kSecondsPerDay = 24 * 60 * 60;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `prefix` must already be lower case: only `text` is folded, so an upper-case letter in `prefix`
// never matches.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (LowerAscii(text[i]) != prefix[i]) return false;
    return true;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && StartsWithIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

bool IsPrunableHistoryFileName(std::string_view name) {
    if (EndsWithIgnoringCase(name, ".txt")) return true;
    return StartsWithIgnoringCase(name, "runs-") && EndsWithIgnoringCase(name, ".csv");
}

std::vector<std::string> HistoryFilesToPrune(const std::vector<HistoryFileFacts>& files, long long nowSeconds,
                                             const HistoryKeepLimits& limits) {
    std::vector<const HistoryFileFacts*> candidates;
    for (const HistoryFileFacts& file : files)
        if (IsPrunableHistoryFileName(file.name)) candidates.push_back(&file);
    // Ties broken by name keep the choice the same however the folder happened to be listed.
    std::sort(candidates.begin(), candidates.end(), [](const HistoryFileFacts* a, const HistoryFileFacts* b) {
        if (a->lastWriteSeconds != b->lastWriteSeconds) return a->lastWriteSeconds < b->lastWriteSeconds;
        return a->name < b->name;
    });

    // Days beyond any date a file can hold are no limit: the product would
    // not fit.
    const bool ageLimited = limits.days > 0 && limits.days < 1000000000ull;
    const long long oldestKept = ageLimited ? nowSeconds - static_cast<long long>(limits.days) * kSecondsPerDay : 0;
    unsigned long long total = 0;
    for (const HistoryFileFacts* file : candidates) total += file->bytes;

    std::vector<std::string> doomed;
    for (const HistoryFileFacts* file : candidates) {
        const bool tooOld = ageLimited && file->lastWriteSeconds < oldestKept;
        const bool tooMuch = limits.bytes > 0 && total > limits.bytes;
        // Stopping at the first file that is neither too old nor needed for size holds because of
        // the sort: every later file is at least as new, and the total only shrinks. Example: a
        // 100-byte limit and files of 60, 50 and 30 bytes, none too old: the total of 140 drops
        // the first, leaving 80, and the loop stops.
        if (!tooOld && !tooMuch) break;
        doomed.push_back(file->name);
        total -= file->bytes;
    }
    return doomed;
}
