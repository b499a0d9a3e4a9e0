// What may go into the command lines and paths that the install windows
// build. Call letters, system types and system names are passed to batch
// files as bare arguments and become directory names under C:\oxa, so they
// are limited to characters the command interpreter never treats specially.
// Paths are passed quoted; quoting does not stop the interpreter from
// expanding "%", and a path cannot carry a quote of its own.
#pragma once

#include <string>

// The characters of `value` that a name may not contain (anything but ASCII
// letters, digits, "-", "_" and "."), each once, in order of appearance.
std::string UnsafeNameCharacters(const std::string& value);

// The characters of `path` that a quoted path in a command line may not
// contain ("%", the quote itself and control characters), each once.
std::string UnsafePathCharacters(const std::string& path);

// True when `relative` names a place inside the directory it is appended to:
// not absolute (no drive, no leading "\" or "/") and no part that is only
// dots, such as "..". An empty text stays in the directory.
bool StaysInsideDirectory(const std::string& relative);

// True when `directory` lies on a network share (\\server\share, also written
// with slashes or as \\?\UNC\...). The command interpreter cannot make such a
// directory current: it falls back to the Windows directory.
bool IsNetworkPath(const std::string& directory);

// The characters for a message: "&", blank, "\" (each quoted, blanks and
// control characters by name).
std::string DescribeCharacters(const std::string& characters);
