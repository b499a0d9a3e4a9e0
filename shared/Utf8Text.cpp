/*
 * Works on UTF-8 text without decoding it. The counting and cutting helpers only tell lead bytes
 * from continuation bytes, while Utf8Characters uses the length a lead byte announces, plus
 * IsValidUtf8, to split a text into characters.
 */
#include "shared/Utf8Text.h"

#include "shared/FileText.h"

namespace {

// The length a lead byte announces (1 for ASCII and for a byte that leads nothing).
std::size_t AnnouncedLength(char lead) {
    const unsigned char byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

}  // namespace

std::size_t Utf8CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text)
        if (!IsUtf8ContinuationByte(byte)) ++count;
    return count;
}

std::size_t Utf8WholeCharactersLength(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t cut = limit;
    // Stepping back at most three bytes reaches the lead of the cut character. For "aé" with limit
    // 2, text[2] continues é, so cut becomes 1.
    for (int back = 0; back < 3 && cut > 0 && IsUtf8ContinuationByte(text[cut]); ++back) --cut;
    return cut;
}

std::size_t Utf8IncompleteTailLength(std::string_view text) {
    std::size_t back = 0;
    while (back < 3 && back < text.size() && IsUtf8ContinuationByte(text[text.size() - 1 - back])) ++back;
    if (back == text.size()) return 0;
    // A text ending in C3 has back 0 and announces 2, so one byte is waiting. One ending in E2 82
    // AC has back 2 and announces 3, so it is whole and gives 0.
    return AnnouncedLength(text[text.size() - 1 - back]) > back + 1 ? back + 1 : 0;
}

std::vector<std::string_view> Utf8Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t length = AnnouncedLength(text[position]);
        const std::string_view candidate = text.substr(position, length);
        const std::size_t taken = length > 1 && candidate.size() == length && IsValidUtf8(candidate) ? length : 1;
        characters.push_back(text.substr(position, taken));
        position += taken;
    }
    return characters;
}
