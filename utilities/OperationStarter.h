// Starts an operation's program without waiting for it.
#pragma once

#include <string>

// The command line an operation's program receives: its own path, quoted so
// that it stays one argument when it holds blanks, and the single argument
// "no_msg".
std::string OperationCommandLine(const std::string& programPath);

// Starts `programPath` in `workDir` with OperationCommandLine. Batch files are
// run through the command interpreter. The process is neither waited for nor
// kept. False when it could not be started.
bool StartOperationProgram(const std::string& programPath, const std::string& workDir);
