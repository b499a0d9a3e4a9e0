// The operation programs this process has started and that still run, each
// with the working directory it was started in. Launched programs are never
// stopped by us; while one runs, no second program may be started in its
// working directory (two burners on one device, and the second run would read
// the first one's result files). Owned by the application, so it outlives
// every Utilities window; used on the user-interface thread only.
#pragma once

#include "history/LocalTime.h"
#include "window/UniqueHandle.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CRunningPrograms {
public:
    // A run as the run history names it.
    struct RunNames {
        LocalTime started;
        std::string system;
        std::string operation;
    };

    // The program started in `workDir` that still runs, or an empty text.
    // Programs that have ended are forgotten here.
    std::string ProgramRunningIn(const std::string& workDir);

    // Keeps `process` (its handle) until the program has ended, and the
    // run's names for as long as this object lives.
    void Add(const std::string& workDir, const std::string& program, win::UniqueHandleKernel process,
             RunNames names);
    // The names of the run started last in `workDir`, whether its program
    // still runs or not; nothing when none was started there.
    std::optional<RunNames> LastRunIn(const std::string& workDir) const;

    // The message files of runs are kept in the run history when the runs
    // end. A program left running goes on writing after that, so before a
    // launch deletes a message file it is kept again, unless it is just as it
    // was when it was last kept (its size and write time).
    void NoteMessagesKept(const std::string& messageFile);
    bool WereMessagesKept(const std::string& messageFile) const;

private:
    struct Entry {
        std::string directoryKey;
        std::string program;
        win::UniqueHandleKernel process;
    };

    void ForgetEnded();
    // Full path, upper case, without a trailing "\": one key for every
    // spelling of a directory or file.
    static std::string PathKey(const std::string& path);

    std::vector<Entry> m_entries;
    // The names of the run started last in each working directory.
    std::map<std::string, RunNames> m_lastRuns;
    // Size and write time of each message file when it was last kept.
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> m_keptMessages;
};
