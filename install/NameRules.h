// What may go into the command lines and paths that the install windows
// build. Call letters, system types and system names are passed to batch
// files as bare arguments and become directory names under C:\oxa, so they
// are limited to characters the command interpreter never treats specially.
// Paths are passed quoted; quoting does not stop the interpreter from
// expanding "%", and a path cannot carry a quote of its own.
//
// Texts are UTF-8. The rules look at whole characters: a character of
// several bytes is refused and named as one, and bytes that form no
// character (a stray or cut sequence, an overlong form such as C0 A2 for a
// quote) are refused one by one, never read as the ASCII character they
// might spell. The command line reaches the interpreter wide (UTF-16), so
// the characters that an ANSI code page's best-fit conversion would turn
// into a quote, a percent sign or a dot (the full-width forms U+FF02, U+FF05,
// U+FF0E, typographic quotes) are ordinary characters to it and no danger in
// a path. Names keep to ASCII all the same: a batch file hands them on to
// programs that may read their arguments in the ANSI code page.
#pragma once

#include <string>

// The characters of `value` that a name may not contain (anything but ASCII
// letters, digits, "-", "_" and "."), each once, in order of appearance.
std::string UnsafeNameCharacters(const std::string& value);

// The characters of `path` that a quoted path in a command line may not
// contain ("%", the quote itself, control characters and bytes that are no
// UTF-8 character), each once. Letters of every script pass.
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
// control characters by name), "é" quoted whole; characters beyond ASCII
// that show nothing (a no-break space) as "character U+00A0", and a byte
// that is no character as "byte 0xE9".
std::string DescribeCharacters(const std::string& characters);
