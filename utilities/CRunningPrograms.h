// The operation programs this process has started and that still run, each
// with the working directory it was started in. Launched programs are never
// stopped by us; while one runs, no second program may be started in its
// working directory (two burners on one device, and the second run would read
// the first one's result files). Owned by the application, so it outlives
// every Utilities window; used on the user-interface thread only.
#pragma once

#include "window/UniqueHandle.h"

#include <string>
#include <vector>

class CRunningPrograms {
public:
    // The program started in `workDir` that still runs, or an empty text.
    // Programs that have ended are forgotten here.
    std::string ProgramRunningIn(const std::string& workDir);

    // Keeps `process` (its handle) until the program has ended.
    void Add(const std::string& workDir, const std::string& program, win::UniqueHandleKernel process);

private:
    struct Entry {
        std::string directoryKey;
        std::string program;
        win::UniqueHandleKernel process;
    };

    void ForgetEnded();
    // Full path, upper case, without a trailing "\": one key for every
    // spelling of a directory.
    static std::string DirectoryKey(const std::string& workDir);

    std::vector<Entry> m_entries;
};
