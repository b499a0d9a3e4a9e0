/*
 * Turns a UTC moment into the history's local time and reads the computer and user names in UTF-8.
 * LocalTimeFromFileTime converts through the system's time zone rules and finds the UTC offset by
 * counting whole minutes on both sides of that conversion; CurrentLocalTime feeds it the clock's
 * present moment.
 */
#include "history/RunEnvironment.h"

#include "window/TextConversion.h"

namespace {

long long FileTimeMinutes(const SYSTEMTIME& time) {
    FILETIME file{};
    ::SystemTimeToFileTime(&time, &file);
    const unsigned long long ticks = (static_cast<unsigned long long>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
    // Minutes since the FILETIME epoch of 1601: 10,000,000 ticks of 100 ns make a second, and 60
    // seconds make a minute.
    return static_cast<long long>(ticks / 10000000ull / 60ull);
}

}  // namespace

LocalTime LocalTimeFromFileTime(const FILETIME& utc) {
    SYSTEMTIME universal{};
    ::FileTimeToSystemTime(&utc, &universal);
    SYSTEMTIME local = universal;
    // When the zone conversion fails, the local time stays equal to UTC, so the offset comes out
    // as 0.
    if (!::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) local = universal;
    // The offset is what the conversion added, to the minute (seconds and
    // milliseconds are the same on both sides).
    SYSTEMTIME universalMinute = universal;
    SYSTEMTIME localMinute = local;
    universalMinute.wSecond = localMinute.wSecond = 0;
    universalMinute.wMilliseconds = localMinute.wMilliseconds = 0;
    LocalTime time;
    time.year = local.wYear;
    time.month = local.wMonth;
    time.day = local.wDay;
    time.hour = local.wHour;
    time.minute = local.wMinute;
    time.second = local.wSecond;
    // For a zone two hours east of UTC, 14:30 local minus 12:30 UTC gives an offset of 120.
    time.offsetMinutes = static_cast<int>(FileTimeMinutes(localMinute) - FileTimeMinutes(universalMinute));
    return time;
}

LocalTime CurrentLocalTime() {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    return LocalTimeFromFileTime(now);
}

std::string ComputerNameUtf8() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = L"";
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (!::GetComputerNameW(name, &length)) return {};
    return Utf8FromWide(std::wstring_view(name, length));
}

std::string UserNameUtf8() {
    wchar_t name[257] = L"";
    DWORD length = 257;
    if (!::GetUserNameW(name, &length) || length == 0) return {};
    return Utf8FromWide(std::wstring_view(name, length - 1));  // the length counts the final NUL
}
