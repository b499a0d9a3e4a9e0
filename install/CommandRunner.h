// Runs a command through the command interpreter in a console window of its
// own and waits for it to end. While it waits, the program's windows keep
// painting and answering the system, but take no input: keyboard and mouse
// messages are dropped and the windows show the wait cursor, so a long setup
// never leaves a window that looks dead or that acts on clicks made meanwhile.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// Runs `command` (UTF-8) as cmd.exe /d /v:off /s /c "<command>" in
// `workingDirectory` (the process's current directory when empty), both
// handed to Windows wide. Returns
// the interpreter's exit code (that of the batch file it ran); no value when
// the interpreter could not be started.
std::optional<unsigned long> RunInterpreterAndWait(const std::string& command,
                                                   const std::string& workingDirectory = std::string());

// The file the interpreter runs for `path` given without an extension: the
// first of path.com, path.exe, path.bat and path.cmd that is a file. No value
// when there is none.
std::optional<std::string> FindCommandFile(const std::string& path);

// True while RunInterpreterAndWait waits (on this, the user-interface thread).
// Windows ignore their commands meanwhile.
bool IsWaitingForCommand();

// For a window's WM_SETCURSOR while a command runs: sets the wait cursor and
// gives the message's result. Returns false (nothing done) otherwise.
bool ShowWaitCursorWhileWaiting(UINT message, LRESULT& result);
