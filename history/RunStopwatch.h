// How long a run takes, measured with the system's tick count, which runs on
// steadily whatever is done to the clock: the difference of the wall-clock
// start and end would come out shorter, or as no time at all, when the clock
// is set back (by hand or by a time server) during the run.
//
//   RunStopwatch stopwatch;             // when the program is started
//   ...
//   record.measuredSeconds = stopwatch.ElapsedSeconds();  // when it has ended
#pragma once

#include <windows.h>

class RunStopwatch {
public:
    RunStopwatch() : m_startedTicks(::GetTickCount64()) {}

    // Starts measuring again from now.
    void Restart() { m_startedTicks = ::GetTickCount64(); }

    // Whole seconds since the stopwatch was made or restarted.
    long long ElapsedSeconds() const { return static_cast<long long>((::GetTickCount64() - m_startedTicks) / 1000); }

private:
    ULONGLONG m_startedTicks;
};
