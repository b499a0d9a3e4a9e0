#pragma once

#include <string>
#include <string_view>

// Stands for the PC's ANSI code page where there is none (natively) and
// where the plain logic is tested alone: Latin-1, which code page 1252
// agrees with for its letters from 0xA0 on, the umlauts among them.
std::string Utf8FromLatin1(std::string_view text);
