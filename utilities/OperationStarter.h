// Starts an operation's program without waiting for it.
#pragma once

#include "window/UniqueHandle.h"

#include <string>

// The command line an operation's program receives: its own path, quoted so
// that it stays one argument when it holds blanks, and the single argument
// "no_msg".
std::string OperationCommandLine(const std::string& programPath);

// The program's process, or why it did not start.
struct StartedProgram {
    win::UniqueHandleKernel process;
    // Its first thread, to resume a program started suspended.
    win::UniqueHandleKernel thread;
    // The system's text for the failure (empty when it started).
    std::string failure;
};

// Starts `programPath` (a full path with its extension, UTF-8) in `workDir`
// (UTF-8) with OperationCommandLine. Batch files run through the command interpreter of
// the system directory, with no AutoRun commands and no delayed expansion;
// their paths must have been checked (BatchProgramRefusal). The process is
// not waited for. A program started `suspended` does nothing until its
// thread is resumed (so that it can be recorded first).
StartedProgram StartOperationProgram(const std::string& programPath, const std::string& workDir,
                                     bool suspended = false);
