/*
 * Turns a device-types file into codes. ReadDeviceTypesFile gets the text through ReadFileText,
 * and DeviceTypesFromText splits it on white space; BuiltInDeviceTypes is the fallback list.
 */
#include "install/DeviceTypesFile.h"

#include <optional>

namespace {

// White space as the C locale has it: the only bytes that part codes.
bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::vector<std::string> BuiltInDeviceTypes() { return {"LX", "MX", "NVX", "RK7", "QPN"}; }

std::vector<std::string> DeviceTypesFromText(std::string_view text) {
    std::vector<std::string> codes;
    std::size_t position = 0;
    // Each pass skips white space, then takes one run. The text " LX\r\nMX " gives LX and MX, and
    // trailing white space adds nothing.
    while (position < text.size()) {
        while (position < text.size() && IsWhiteSpace(text[position])) ++position;
        const std::size_t start = position;
        while (position < text.size() && !IsWhiteSpace(text[position])) ++position;
        if (position > start) codes.emplace_back(text.substr(start, position - start));
    }
    return codes;
}

bool ReadDeviceTypesFile(const std::string& path, std::vector<std::string>& codes, const AnsiToUtf8& fromAnsi) {
    codes.clear();
    const std::optional<std::string> text = ReadFileText(path, fromAnsi);
    if (!text) return false;
    codes = DeviceTypesFromText(*text);
    return true;
}
