// What TarselRun prints while runs go on: each status change as
// "<system>: <status>", and the messages as they come. With one system the
// messages are printed as they are; with several, each line is printed whole
// with "<system>: " in front, so that lines of runs going on at once do not
// mix.
#pragma once

#include "runner/RunEngine.h"

#include <map>
#include <mutex>
#include <ostream>
#include <string>

class CConsoleProgress : public IRunProgress {
public:
    CConsoleProgress(std::ostream& out, bool severalSystems);

    void OnStatus(const std::string& system, const std::string& status) override;
    void OnMessages(const std::string& system, const std::string& text) override;
    // A line of the runner's own, for example a run's outcome line.
    void PrintLine(const std::string& line);
    // Prints what is left of a system's last message line (one that had no
    // line end yet).
    void Finish(const std::string& system);

private:
    // With one system: ends a message line left without its line end
    // before a line of the runner's own.
    void CloseOpenLine();

    std::ostream& m_out;
    const bool m_prefixed;
    std::mutex m_mutex;
    // With several systems: the start of each system's line still being written.
    std::map<std::string, std::string> m_pending;
    // With one system: the last text printed did not end its line.
    bool m_lineOpen = false;
};
