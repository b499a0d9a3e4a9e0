// Stands for the PC's ANSI code page in the plain tests, where there is none
// (natively) or where the plain logic is tested alone.
#pragma once

#include <string>
#include <string_view>

// Latin-1: every byte the character of its number, which code page 1252
// agrees with for its letters from 0xA0 on, the umlauts among them.
inline std::string Utf8FromLatin1(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

// Code page 1252 of a Western PC as far as the tests use it: Latin-1 with the
// euro sign and the curly double quotes at their places.
inline std::string Utf8FromCp1252(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        switch (static_cast<unsigned char>(c)) {
        case 0x80: text += "\xE2\x82\xAC"; break;
        case 0x93: text += "\xE2\x80\x9C"; break;
        case 0x94: text += "\xE2\x80\x9D"; break;
        default: text += Utf8FromLatin1(std::string_view(&c, 1));
        }
    }
    return text;
}
