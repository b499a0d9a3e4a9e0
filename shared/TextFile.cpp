/*
 * Reads files named by UTF-8 paths. ReadFileBytes gathers the raw bytes through a path built by
 * u8path, and ReadFileText hands them to Utf8FromFileText with the caller's ANSI converter.
 */
#include "shared/TextFile.h"

#include "shared/FileText.h"

#include <fstream>

std::filesystem::path PathFromUtf8(const std::string& path) { return std::filesystem::u8path(path); }

std::optional<std::string> ReadFileBytes(const std::string& path)
{
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file.is_open())
        return std::nullopt;
    std::string bytes;
    char buffer[16384];
    // The gcount test keeps the last, partial block: read fails on it but still reports how many
    // bytes it delivered.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    // The end of the file sets failbit with eofbit; anything else is an error.
    if (file.bad() || !file.eof())
        return std::nullopt;
    return bytes;
}

std::optional<std::string> ReadFileText(const std::string& path, const AnsiToUtf8& fromAnsi)
{
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return Utf8FromFileText(*bytes, fromAnsi);
}
