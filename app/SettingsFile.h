// The settings file's bytes and text, as its reader and its writer take them.
//
// The file is the site's configuration, kept by hand in any editor: in
// UTF-8 (with or without a byte-order mark) or, as older editors and
// programs wrote it, in the PC's ANSI code page (FileText.h tells them
// apart), or in UTF-16 with a byte-order mark, which the profile functions
// read too.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// The whole file (its path in UTF-8). An empty text and `exists` false when
// it does not exist; no value and `error` set when it cannot be read.
std::optional<std::string> ReadSettingsFileBytes(const std::string& path, bool& exists, DWORD& error);

// True when the bytes start with a UTF-16 byte-order mark.
bool IsUtf16SettingsFile(std::string_view bytes);

// The text of the file's bytes in UTF-8, without a byte-order mark.
std::string SettingsFileText(std::string_view bytes);

// The text of the file at `path` in UTF-8; empty when it is missing or
// cannot be read.
std::string ReadSettingsFileText(const std::string& path);
