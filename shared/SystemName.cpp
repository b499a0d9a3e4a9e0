/*
 * Builds and takes apart system names. SystemTypeFromName cuts the number and the call letters off
 * a name, while SystemBaseName, NumberedSystemName and SystemDirectoryPath build the lower-cased
 * base, its numbered form and its directory under kSystemRoot. The helpers share no state, and the
 * case changes touch ASCII letters only.
 */
#include "shared/SystemName.h"

#include <cstdio>

std::string SystemTypeFromName(const std::string& name) {
    // The last two characters (the number) go: whole UTF-8 characters, so a
    // name beyond ASCII never leaves a part of one behind.
    size_t end = name.size();
    // Each pass steps back over continuation bytes to a character's first byte. For rova-rk701 the
    // passes drop '1' and then '0', leaving end at 8, so the type is rk7.
    for (int dropped = 0; dropped < 2; ++dropped) {
        if (end == 0) return {};
        --end;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    }
    const std::string shortened = name.substr(0, end);
    const std::string::size_type dash = shortened.rfind('-');
    return dash == std::string::npos ? shortened : shortened.substr(dash + 1);
}

std::string ToLowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string ToUpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string SystemBaseName(const std::string& callLetters, const std::string& systemType) {
    return ToLowerAscii(callLetters + "-" + systemType);
}

std::string NumberedSystemName(const std::string& baseName, int number) {
    char digits[16] = "";
    std::snprintf(digits, sizeof(digits), "%02d", number);
    return baseName + digits;
}

std::string SystemDirectoryPath(const std::string& systemName) {
    return std::string(kSystemRoot) + "\\" + systemName;
}
