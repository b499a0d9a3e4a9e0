/*
 * Converts LocalTime values to and from their text forms and to seconds since 1970 UTC;
 * ParseIsoTime checks each field's range so only real dates and times get through, and UtcSeconds,
 * built on a day count, lets times written with different offsets be compared and subtracted.
 */
#include "history/LocalTime.h"

#include <cstdio>

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the date (proleptic Gregorian calendar).
long long DaysFromCivil(int year, int month, int day) {
    // Years are counted from March so that the leap day falls at the end of a year; a 400-year era
    // holds 146097 days, and the final subtraction makes 1970-01-01 give 0: y 1969, era 4,
    // yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 4 * 146097 + 135080 = 719468.
    const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
    // Subtracting 399 makes the division round down for negative years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Reads exactly `count` decimal digits at `position`.
bool ReadDigits(std::string_view text, size_t position, size_t count, int& value) {
    if (position + count > text.size()) return false;
    value = 0;
    for (size_t i = position; i < position + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

bool LocalTime::operator==(const LocalTime& other) const {
    return year == other.year && month == other.month && day == other.day && hour == other.hour &&
           minute == other.minute && second == other.second && offsetMinutes == other.offsetMinutes;
}

std::string FormatIsoTime(const LocalTime& time) {
    const int offset = time.offsetMinutes < 0 ? -time.offsetMinutes : time.offsetMinutes;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time.year, time.month, time.day,
                  time.hour, time.minute, time.second, time.offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

std::optional<LocalTime> ParseIsoTime(std::string_view text) {
    // yyyy-mm-ddThh:mm:ss then +hh:mm, -hh:mm or Z
    LocalTime time;
    // Only two lengths can be valid: 20 for a "Z" ending, 25 for a "+hh:mm" or "-hh:mm" one.
    if (text.size() != 20 && text.size() != 25) return std::nullopt;
    if (!ReadDigits(text, 0, 4, time.year) || text[4] != '-' || !ReadDigits(text, 5, 2, time.month) ||
        text[7] != '-' || !ReadDigits(text, 8, 2, time.day) || text[10] != 'T' ||
        !ReadDigits(text, 11, 2, time.hour) || text[13] != ':' || !ReadDigits(text, 14, 2, time.minute) ||
        text[16] != ':' || !ReadDigits(text, 17, 2, time.second))
        return std::nullopt;
    if (text.size() == 20) {
        if (text[19] != 'Z') return std::nullopt;
        time.offsetMinutes = 0;
    } else {
        int hours = 0;
        int minutes = 0;
        if ((text[19] != '+' && text[19] != '-') || !ReadDigits(text, 20, 2, hours) || text[22] != ':' ||
            !ReadDigits(text, 23, 2, minutes) || hours > 18 || minutes > 59)
            return std::nullopt;
        time.offsetMinutes = (hours * 60 + minutes) * (text[19] == '-' ? -1 : 1);
    }
    // Month is checked before DaysInMonth is called, so its table is never indexed out of range; a
    // second of 60 is let through.
    if (time.month < 1 || time.month > 12 || time.day < 1 || time.day > DaysInMonth(time.year, time.month) ||
        time.hour > 23 || time.minute > 59 || time.second > 60)
        return std::nullopt;
    return time;
}

std::string FormatReadableTime(const LocalTime& time) {
    // Written digit by digit: the history window forms one for every run.
    std::string text = "0000-00-00 00:00:00";
    // Writes `digits` digits of `value` right to left, ending at index `end`: put(3, 2026, 4)
    // fills indexes 3, 2, 1, 0 with 6, 2, 0, 2. Higher digits of a larger value are dropped.
    const auto put = [&](size_t end, int value, int digits) {
        for (int i = 0; i < digits; ++i, value /= 10) text[end - i] = static_cast<char>('0' + value % 10);
    };
    put(3, time.year, 4);
    put(6, time.month, 2);
    put(9, time.day, 2);
    put(12, time.hour, 2);
    put(15, time.minute, 2);
    put(18, time.second, 2);
    return text;
}

std::string FormatFileNameTime(const LocalTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    return text;
}

std::string FormatIsoDate(const LocalTime& time) {
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.year, time.month, time.day);
    return text;
}

long long UtcSeconds(const LocalTime& time) {
    const long long days = DaysFromCivil(time.year, time.month, time.day);
    const long long local = ((days * 24 + time.hour) * 60 + time.minute) * 60 + time.second;
    // Subtracting the offset turns local time into UTC: 08:00 at +01:00 (offset 60) becomes 07:00.
    return local - static_cast<long long>(time.offsetMinutes) * 60;
}

long long SecondsBetween(const LocalTime& started, const LocalTime& ended) {
    const long long seconds = UtcSeconds(ended) - UtcSeconds(started);
    return seconds < 0 ? 0 : seconds;
}

std::string FormatDuration(long long seconds) {
    if (seconds < 0) seconds = 0;
    char text[40];
    // 3725 seconds gives "1:02:05", 125 gives "2:05"; below an hour the minutes are not padded.
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}
