// The one place where the program's texts change form.
//
// Inside the program every text (paths included) is UTF-8 in a std::string.
// Windows takes and gives texts in UTF-16: every call into Windows that
// takes or returns a path or a text uses the wide function, converting here
// (WideFromUtf8 on the way in, Utf8FromWide on the way out). Files written in
// the PC's ANSI code page are read through Utf8FromFileBytes.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
std::string Utf8FromWide(const wchar_t* text);  // null gives ""

// The ANSI code page of the PC, for files written in it.
std::string Utf8FromAnsi(std::string_view text);
// Characters the ANSI code page lacks become "?".
std::string AnsiFromUtf8(std::string_view text);
// True when every character of `text` (UTF-8) has its own character in the
// ANSI code page (no "?" and no look-alike stands in for it).
bool FitsAnsiCodePage(std::string_view text);

// The text of a file's bytes in UTF-8: valid UTF-8 (with or without a
// byte-order mark) as it is, anything else read in the ANSI code page.
std::string Utf8FromFileBytes(std::string_view bytes);

// The system's text for an error code (FormatMessage), without its final
// full stop and line end; "error <code>" when the system has none.
std::string SystemErrorText(DWORD error);
