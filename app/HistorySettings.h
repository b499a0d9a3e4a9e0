// The run history's limits as the configuration file sets them, in a section
// of their own:
//
//   [HISTORY]
//   KEEP_DAYS=365
//   KEEP_MB=500
//
// Kept messages and renamed history files older than KEEP_DAYS days go, and
// then the oldest of them until they take at most KEEP_MB megabytes. A
// missing or empty value is the default; 0 is no limit. A value that is not a
// whole number turns its limit off (nothing is deleted for it) and is told.
#pragma once

#include "history/HistoryPruning.h"

#include <optional>
#include <string>
#include <string_view>

inline constexpr char kHistorySettingsSection[] = "HISTORY";
inline constexpr char kKeepDaysKey[] = "KEEP_DAYS";
inline constexpr char kKeepMegabytesKey[] = "KEEP_MB";

// A limit's value as read (the profile functions have taken off the blanks
// and quotes around it): decimal digits, at most 999999999. No value for
// anything else, an empty text included.
std::optional<unsigned long long> ParseKeepLimit(std::string_view text);

struct HistoryLimitsSetting {
    HistoryKeepLimits limits;
    // The message for the user about the values that are no number; empty
    // when there are none.
    std::string problem;
};

// The limits from the texts of KEEP_DAYS and KEEP_MB (empty: missing) read
// from the file `settingsPath` (named in the message).
HistoryLimitsSetting HistoryLimitsFromSettings(const std::string& daysText, const std::string& megabytesText,
                                               const std::string& settingsPath);
