/*
 * Turns the texts of KEEP_DAYS and KEEP_MB into run history limits. Each nonempty text is parsed
 * as a bounded decimal, and megabytes are scaled to bytes. A text that fails to parse sets its
 * limit to 0 and adds a sentence to the user's message, the two sentences joined by a blank line.
 */
#include "app/HistorySettings.h"

namespace {

constexpr unsigned long long kLargestLimit = 999999999;
constexpr unsigned long long kBytesPerMegabyte = 1024 * 1024;

std::string NotANumberText(const char* key, const std::string& text, const std::string& settingsPath,
                           const char* unit, const char* consequence) {
    return std::string(key) + "=" + text + " in the [" + kHistorySettingsSection + "] section of " + settingsPath +
           " is not a whole number of " + unit + ", so " + consequence + ". Write a number of " + unit +
           " (0: no limit).";
}

}  // namespace

std::optional<unsigned long long> ParseKeepLimit(std::string_view text) {
    if (text.empty()) return std::nullopt;
    unsigned long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned long long>(c - '0');
        // Checked after every digit, so the value stays below 10^10 and cannot overflow:
        // "1000000000" fails at its tenth digit.
        if (value > kLargestLimit) return std::nullopt;
    }
    return value;
}

HistoryLimitsSetting HistoryLimitsFromSettings(const std::string& daysText, const std::string& megabytesText,
                                               const std::string& settingsPath) {
    HistoryLimitsSetting setting;
    // An empty text leaves the limit as HistoryKeepLimits starts it.
    if (!daysText.empty()) {
        if (const std::optional<unsigned long long> days = ParseKeepLimit(daysText)) {
            setting.limits.days = *days;
        } else {
            setting.limits.days = 0;
            setting.problem = NotANumberText(kKeepDaysKey, daysText, settingsPath, "days",
                                             "no run history file is deleted for its age");
        }
    }
    if (!megabytesText.empty()) {
        if (const std::optional<unsigned long long> megabytes = ParseKeepLimit(megabytesText)) {
            // The largest value, 999999999 times 1048576, is about 1.05e15 bytes, far inside the
            // range of unsigned long long.
            setting.limits.bytes = *megabytes * kBytesPerMegabyte;
        } else {
            setting.limits.bytes = 0;
            if (!setting.problem.empty()) setting.problem += "\n\n";
            setting.problem += NotANumberText(kKeepMegabytesKey, megabytesText, settingsPath, "megabytes",
                                              "no run history file is deleted for the size of the history");
        }
    }
    return setting;
}
