// Characters of a UTF-8 text, for the rules that count, cut or name them:
// a character has one byte below 0x80 or a lead byte and up to three bytes
// that continue it (0x80 to 0xBF). Plain C++, on top of shared/FileText.h.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// A byte that continues a character rather than starting one.
inline bool IsUtf8ContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The characters of `text`: its bytes that start one. For a text that is
// UTF-8 this is the number of its characters.
std::size_t Utf8CharacterCount(std::string_view text);

// The length, at most `limit`, of the longest start of `text` that ends
// between two characters: a character cut by the limit is left out whole.
std::size_t Utf8WholeCharactersLength(std::string_view text, std::size_t limit);

// How many bytes at the end of `text` start a character whose other bytes
// have not come yet (0 when it ends with a whole character).
std::size_t Utf8IncompleteTailLength(std::string_view text);

// The characters of `text`, each as its bytes. A byte that starts no
// well-formed character (a stray or cut sequence, an overlong form, a
// surrogate) is a character of one byte: never taken for the ASCII
// character an overlong form would spell.
std::vector<std::string_view> Utf8Characters(std::string_view text);
