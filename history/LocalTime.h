// A moment as the history records it: the local date and time of the PC and
// the local time's offset from UTC, written in ISO 8601 form
// ("2026-12-12T21:48:08+01:00"). Plain logic: the clock is read elsewhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct LocalTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int offsetMinutes = 0;  // local time minus UTC, e.g. +60 for UTC+01:00

    bool operator==(const LocalTime& other) const;
    bool operator!=(const LocalTime& other) const { return !(*this == other); }
};

// "yyyy-mm-ddThh:mm:ss+hh:mm" (a zero offset is written "+00:00").
std::string FormatIsoTime(const LocalTime& time);
// The form FormatIsoTime writes; "Z" is taken for "+00:00". No value for any
// other text or for a date or time that does not exist.
std::optional<LocalTime> ParseIsoTime(std::string_view text);

// "yyyy-mm-dd hh:mm:ss": the local date and time for people to read.
std::string FormatReadableTime(const LocalTime& time);
// "yyyymmdd-hhmmss": the local date and time for file names.
std::string FormatFileNameTime(const LocalTime& time);
// "yyyy-mm-dd": the local date.
std::string FormatIsoDate(const LocalTime& time);

// Seconds since 1970-01-01 00:00:00 UTC: the same moment gives the same
// number whatever the offset it was written with.
long long UtcSeconds(const LocalTime& time);
// Whole seconds from `started` to `ended`; 0 when `ended` is earlier.
long long SecondsBetween(const LocalTime& started, const LocalTime& ended);

// "m:ss", or "h:mm:ss" from an hour on: how long a run took.
std::string FormatDuration(long long seconds);
