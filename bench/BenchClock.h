// The benchmarks' clock: the performance counter and the seconds between two
// of its readings.
#pragma once

#include <windows.h>

inline long long Counter() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

inline double SecondsBetween(long long from, long long to) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to - from) / static_cast<double>(frequency.QuadPart);
}
