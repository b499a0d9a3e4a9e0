// The system's own text for an error code, for messages that say why
// something failed.
#pragma once

#include <windows.h>

#include <string>

namespace win {

// The text of `error` (a GetLastError code), in UTF-8, without its trailing line end,
// or "error <code>" when the system has none.
std::string SystemErrorText(DWORD error);

}  // namespace win
