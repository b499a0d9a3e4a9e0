// Strings of the program's string table.
#pragma once

#include <windows.h>

#include <string>

namespace win {

// The string resource `id` of the program in UTF-8, or an empty string when
// there is none.
std::string LoadResourceString(UINT id);

}  // namespace win
