/*
 * Reads the settings file's bytes whole through one handle and turns them into UTF-8 text. UTF-16
 * files, told by their byte-order mark, are decoded here unit by unit, and every other file goes
 * through Utf8FromFileBytes. A missing file reads as empty content rather than a failure, so a
 * writer can create it. Other failures hand back the system's error code.
 */
#include "app/SettingsFile.h"

#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

namespace {

// A file larger than this is not a settings file.
constexpr LONGLONG kLargestFile = 16 * 1024 * 1024;

}  // namespace

std::optional<std::string> ReadSettingsFileBytes(const std::string& path, bool& exists, DWORD& error) {
    exists = false;
    // The wide sharing lets the open succeed while another handle has the file open for writing or
    // deleting.
    const win::UniqueHandleKernel file(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return std::string();
        return std::nullopt;
    }
    exists = true;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) {
        error = ::GetLastError();
        return std::nullopt;
    }
    if (size.QuadPart > kLargestFile) {
        error = ERROR_FILE_TOO_LARGE;
        return std::nullopt;
    }
    // The size is at most 16 MiB at this point, so it fits both size_t and the DWORD that ReadFile
    // takes.
    std::string content(static_cast<std::size_t>(size.QuadPart), '\0');
    // An empty file needs no read.
    if (content.empty()) return content;
    DWORD read = 0;
    if (!::ReadFile(file.get(), &content[0], static_cast<DWORD>(content.size()), &read, nullptr)) {
        error = ::GetLastError();
        return std::nullopt;
    }
    // Fewer bytes than the file's size (it was cut meanwhile) is a failed
    // read too, with no system error of its own to tell.
    if (read != content.size()) {
        error = ERROR_READ_FAULT;
        return std::nullopt;
    }
    return content;
}

bool IsUtf16SettingsFile(std::string_view bytes) {
    return bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
}

std::string SettingsFileText(std::string_view bytes) {
    if (!IsUtf16SettingsFile(bytes)) return Utf8FromFileBytes(bytes);
    const bool bigEndian = bytes[0] == '\xFE';
    std::wstring text;
    text.reserve(bytes.size() / 2);
    // The loop starts after the two-byte mark, and a trailing odd byte is dropped.
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
        const unsigned first = static_cast<unsigned char>(bytes[at]);
        const unsigned second = static_cast<unsigned char>(bytes[at + 1]);
        text += static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return Utf8FromWide(text);
}

std::string ReadSettingsFileText(const std::string& path) {
    bool exists = false;
    DWORD error = 0;
    const std::optional<std::string> bytes = ReadSettingsFileBytes(path, exists, error);
    return bytes ? SettingsFileText(*bytes) : std::string();
}
