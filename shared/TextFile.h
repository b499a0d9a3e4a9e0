// Reading a whole file named by a UTF-8 path, and its text by the rule of
// shared/FileText.h. Plain C++: the standard library opens a
// std::filesystem::path by its wide form on Windows, so a file is found
// whichever characters its path holds; elsewhere the path's bytes are used.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The conversion of a text in the PC's ANSI code page to UTF-8, for files
// written in that code page: given by the window layer on Windows
// (Utf8FromAnsi), by the tests elsewhere.
using AnsiToUtf8 = std::function<std::string(std::string_view)>;

// The path to hand the standard library for `path` (UTF-8).
std::filesystem::path PathFromUtf8(const std::string& path);

// Every byte of the file at `path` (UTF-8); nothing when it does not open
// or cannot be read to its end (a folder, say).
std::optional<std::string> ReadFileBytes(const std::string& path);

// The text of the file at `path` in UTF-8: valid UTF-8 (a byte-order mark
// removed) as it is, anything else through `fromAnsi`. Nothing when the file
// does not open or cannot be read.
std::optional<std::string> ReadFileText(const std::string& path, const AnsiToUtf8& fromAnsi);
