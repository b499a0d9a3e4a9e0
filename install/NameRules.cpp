#include "install/NameRules.h"

#include "shared/Utf8Text.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

bool IsAsciiCharacter(std::string_view character) {
    return character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80;
}

// A byte beyond ASCII that starts no character.
bool IsStrayByte(std::string_view character) {
    return character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x80;
}

bool IsNameCharacter(std::string_view character) {
    if (!IsAsciiCharacter(character)) return false;
    const char c = character[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

bool IsControlCharacter(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// The code point of a well-formed character of two to four bytes.
unsigned long CodePoint(std::string_view character) {
    static const unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    unsigned long value = static_cast<unsigned char>(character[0]) & kLeadBits[character.size()];
    for (std::size_t i = 1; i < character.size(); ++i)
        value = (value << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    return value;
}

// Characters beyond ASCII that show nothing in a message: control
// characters, spaces other than the blank, joiners, marks of direction and
// the byte-order mark. They are named by their code.
bool ShowsNothing(unsigned long code) {
    return (code >= 0x80 && code <= 0xA0) || code == 0xAD || code == 0x180E || (code >= 0x2000 && code <= 0x200F) ||
           (code >= 0x2028 && code <= 0x202F) || (code >= 0x205F && code <= 0x206F) || code == 0x3000 ||
           (code >= 0xFE00 && code <= 0xFE0F) || code == 0xFEFF;
}

// Collects refused characters, each once, in order of appearance.
class CRefused {
public:
    void Add(std::string_view character) {
        for (const std::string_view earlier : m_characters)
            if (earlier == character) return;
        m_characters.push_back(character);
    }
    std::string Text() const {
        std::string text;
        for (const std::string_view character : m_characters) text += character;
        return text;
    }

private:
    std::vector<std::string_view> m_characters;
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string UnsafeNameCharacters(const std::string& value) {
    CRefused refused;
    for (const std::string_view character : Utf8Characters(value)) {
        if (!IsNameCharacter(character)) refused.Add(character);
    }
    return refused.Text();
}

std::string UnsafePathCharacters(const std::string& path) {
    CRefused refused;
    for (const std::string_view character : Utf8Characters(path)) {
        if (IsStrayByte(character)) {
            refused.Add(character);
        } else if (IsAsciiCharacter(character)) {
            const char c = character[0];
            if (c == '%' || c == '"' || IsControlCharacter(c)) refused.Add(character);
        }
    }
    return refused.Text();
}

bool StaysInsideDirectory(const std::string& relative) {
    // The bytes looked at are ASCII, which never occur inside a character of
    // several bytes in UTF-8.
    if (relative.find(':') != std::string::npos) return false;
    if (!relative.empty() && IsSeparator(relative.front())) return false;
    std::string::size_type start = 0;
    while (start <= relative.size()) {
        std::string::size_type end = start;
        while (end < relative.size() && !IsSeparator(relative[end])) ++end;
        const std::string part = relative.substr(start, end - start);
        // Windows drops trailing dots and blanks of a path part, so "..",
        // "..." and ". ." all lead out of (or stay at) the directory.
        if (!part.empty() && part.find_first_not_of(". ") == std::string::npos && part != ".") return false;
        start = end + 1;
    }
    return true;
}

bool IsNetworkPath(const std::string& directory) {
    return directory.size() >= 2 && IsSeparator(directory[0]) && IsSeparator(directory[1]);
}

std::string DescribeCharacters(const std::string& characters) {
    std::string text;
    for (const std::string_view character : Utf8Characters(characters)) {
        if (!text.empty()) text += ", ";
        char code[32] = "";
        if (character == " ") {
            text += "blank";
        } else if (character == "\t") {
            text += "tab";
        } else if (IsAsciiCharacter(character) && IsControlCharacter(character[0])) {
            std::snprintf(code, sizeof(code), "control character 0x%02X",
                          static_cast<unsigned>(static_cast<unsigned char>(character[0])));
            text += code;
        } else if (IsStrayByte(character)) {
            std::snprintf(code, sizeof(code), "byte 0x%02X",
                          static_cast<unsigned>(static_cast<unsigned char>(character[0])));
            text += code;
        } else if (character.size() > 1 && ShowsNothing(CodePoint(character))) {
            std::snprintf(code, sizeof(code), "character U+%04lX", CodePoint(character));
            text += code;
        } else {
            text += '"';
            text += character;
            text += '"';
        }
    }
    return text;
}
