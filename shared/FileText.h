// How the program reads the text of a file that a site or a program wrote.
//
// Inside the program every text is UTF-8. Files come in two kinds: UTF-8
// (with or without a byte-order mark), and older files in the PC's ANSI code
// page (an umlaut written as one CP1252 byte). Legacy bytes are almost never
// valid UTF-8, so a text that is valid UTF-8 is taken as UTF-8 and anything
// else as the ANSI code page: every file that was read correctly before reads
// the same, and UTF-8 files read correctly too.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class FileTextEncoding {
    Utf8WithByteOrderMark,
    Utf8,  // valid UTF-8 without a mark (plain ASCII included)
    Ansi,  // not valid UTF-8: the ANSI code page of the PC
};

// True when `bytes` are well-formed UTF-8: no stray continuation bytes, no
// cut sequences, no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The encoding of a whole file's (or a whole line's) bytes.
FileTextEncoding EncodingOfFileText(std::string_view bytes);

// `bytes` without a leading UTF-8 byte-order mark.
std::string_view WithoutUtf8ByteOrderMark(std::string_view bytes);

extern const std::string_view kUtf8ByteOrderMark;

// The text of `bytes` in UTF-8: as it is when valid UTF-8 (its mark
// removed), else through `fromAnsi` (the ANSI code page's conversion, given
// by the window layer on Windows and by the tests elsewhere).
std::string Utf8FromFileText(std::string_view bytes,
                             const std::function<std::string(std::string_view)>& fromAnsi);

// True when `text` (UTF-8) holds only ASCII characters.
bool IsAscii(std::string_view text);
