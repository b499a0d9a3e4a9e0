// What the history records about where and when a run happened: the local
// time with its offset from UTC, the computer and the user.
#pragma once

#include "history/LocalTime.h"

#include <windows.h>

#include <string>

// Now, in local time, with the offset in force now.
LocalTime CurrentLocalTime();
// A moment given in UTC (GetSystemTimeAsFileTime, a file's times) in local
// time, with the offset in force at that moment.
LocalTime LocalTimeFromFileTime(const FILETIME& utc);
// The computer's name and the user's name, in UTF-8; empty when unknown.
std::string ComputerNameUtf8();
std::string UserNameUtf8();
