// Stands in for the ANSI code page of a Western PC (code page 1252) in the
// plain tests: the euro sign and the curly quotes at their places, every
// other byte the Latin-1 character of its number.
#pragma once

#include <string>
#include <string_view>

inline std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else if (byte == 0x80) {
            text += "\xE2\x82\xAC";
        } else if (byte == 0x93) {
            text += "\xE2\x80\x9C";
        } else if (byte == 0x94) {
            text += "\xE2\x80\x9D";
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}
