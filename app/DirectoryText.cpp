/*
 * Trims spaces and tabs from a typed directory, then drops one pair of enclosing double quotes and
 * trims the text inside them.
 */
#include "app/DirectoryText.h"

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const std::string_view::size_type first = text.find_first_not_of(" \t");
    // Empty or all blanks: an empty view.
    if (first == std::string_view::npos) return {};
    const std::string_view::size_type last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string DirectoryFromText(std::string_view text) {
    std::string_view directory = TrimBlanks(text);
    if (directory.size() >= 2 && directory.front() == '"' && directory.back() == '"')
        directory = TrimBlanks(directory.substr(1, directory.size() - 2));
    return std::string(directory);
}
