/*
 * Works out how a file's bytes are encoded and turns them into UTF-8. EncodingOfFileText strips a
 * leading byte-order mark, checks the rest with IsValidUtf8, and uses whether anything was
 * stripped to tell the two UTF-8 kinds apart. Utf8FromFileText then returns valid text without its
 * mark, or passes all the original bytes to the caller's ANSI conversion.
 */
#include "shared/FileText.h"

const std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        // The allowed range of the second byte narrows for the leads whose
        // shortest forms or surrogates it must exclude.
        unsigned char low = 0x80, high = 0xBF;
        // For example, E2 82 AC has length 3 with 82 and AC in 80..BF, so it is accepted and i
        // moves on by 3. E0 80 80 fails because 80 is below the A0 limit for E0.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            return false;  // a continuation byte, C0, C1 or F5..FF
        }
        // This is checked before bytes[i + 1] is read, so a sequence cut off at the end gives
        // false and nothing past the view is read.
        if (bytes.size() - i < length) return false;
        const unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high) return false;
        for (size_t k = 2; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if (next < 0x80 || next > 0xBF) return false;
        }
        i += length;
    }
    return true;
}

std::string_view WithoutUtf8ByteOrderMark(std::string_view bytes) {
    if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    return bytes;
}

FileTextEncoding EncodingOfFileText(std::string_view bytes) {
    const std::string_view text = WithoutUtf8ByteOrderMark(bytes);
    if (!IsValidUtf8(text)) return FileTextEncoding::Ansi;
    // Validity is judged after the mark is removed, so a mark followed by invalid bytes counts as
    // Ansi.
    return text.size() == bytes.size() ? FileTextEncoding::Utf8 : FileTextEncoding::Utf8WithByteOrderMark;
}

std::string Utf8FromFileText(std::string_view bytes,
                             const std::function<std::string(std::string_view)>& fromAnsi) {
    // ANSI text reaches `fromAnsi` with any leading EF BB BF bytes still in place.
    if (EncodingOfFileText(bytes) == FileTextEncoding::Ansi) return fromAnsi(bytes);
    return std::string(WithoutUtf8ByteOrderMark(bytes));
}

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
