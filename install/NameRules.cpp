#include "install/NameRules.h"

#include <cstdio>

namespace {

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

bool IsControlCharacter(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

void AddOnce(std::string& found, char c) {
    if (found.find(c) == std::string::npos) found += c;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string UnsafeNameCharacters(const std::string& value) {
    std::string found;
    for (char c : value) {
        if (!IsNameCharacter(c)) AddOnce(found, c);
    }
    return found;
}

std::string UnsafePathCharacters(const std::string& path) {
    std::string found;
    for (char c : path) {
        if (c == '%' || c == '"' || IsControlCharacter(c)) AddOnce(found, c);
    }
    return found;
}

bool StaysInsideDirectory(const std::string& relative) {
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
    for (char c : characters) {
        if (!text.empty()) text += ", ";
        if (c == ' ') {
            text += "blank";
        } else if (c == '\t') {
            text += "tab";
        } else if (IsControlCharacter(c)) {
            char code[32] = "";
            std::snprintf(code, sizeof(code), "control character 0x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            text += code;
        } else {
            text += '"';
            text += c;
            text += '"';
        }
    }
    return text;
}
