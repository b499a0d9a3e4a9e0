// Text in the forms the history meets: the program's own texts in the ANSI
// code page (as every window of the program reads and writes them), the file
// in UTF-8, and the system's UTF-16 for file names and the list. Also the
// system's wording of an error code.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

std::wstring WideFromUtf8(std::string_view text);
std::wstring WideFromAnsi(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
std::string Utf8FromAnsi(std::string_view text);
// Characters the ANSI code page lacks become "?".
std::string AnsiFromWide(std::wstring_view text);
std::string AnsiFromUtf8(std::string_view text);

// The system's text for an error code (FormatMessage), without its final
// full stop and line end; "error <code>" when the system has none.
std::string SystemErrorText(DWORD error);
