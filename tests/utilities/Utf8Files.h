// Files, folders and window texts by UTF-8 texts, for the tests whose paths
// and texts leave the ANSI code page (Cyrillic, Japanese, emoji): everything
// goes through the wide functions.
#pragma once

#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

#include <windows.h>

#include <string>
#include <vector>

namespace utf8files {

inline bool WriteFile(const std::string& path, const std::string& content)
{
    win::UniqueHandleKernel file(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && ::WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
           written == content.size();
}

// The whole file; empty when it does not open.
inline std::string ReadFile(const std::string& path)
{
    win::UniqueHandleKernel file(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string content;
    if (!file) return content;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
    return content;
}

inline bool FileExists(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Makes `path` and the folders above it that are missing.
inline void MakeDirectories(const std::string& path)
{
    for (std::size_t separator = path.find('\\', 3); ; separator = path.find('\\', separator + 1)) {
        ::CreateDirectoryW(WideFromUtf8(path.substr(0, separator)).c_str(), nullptr);
        if (separator == std::string::npos) break;
    }
}

inline bool CopyFileTo(const std::string& from, const std::string& to)
{
    return ::CopyFileW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), FALSE) != FALSE;
}

// The names in a folder (files and folders, without "." and ".."), in UTF-8.
inline std::vector<std::string> Names(const std::string& folder, const std::string& pattern = "*")
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    win::UniqueFindHandle search(::FindFirstFileW(WideFromUtf8(folder + "\\" + pattern).c_str(), &found));
    if (!search) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(Utf8FromWide(name));
    } while (::FindNextFileW(search.get(), &found));
    return names;
}

inline void RemoveTree(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        for (const std::string& name : Names(path)) RemoveTree(path + "\\" + name);
        ::RemoveDirectoryW(WideFromUtf8(path).c_str());
    } else {
        ::SetFileAttributesW(WideFromUtf8(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(WideFromUtf8(path).c_str());
    }
}

// A window's whole text in UTF-8, as the window holds it.
inline std::string WindowText(HWND window)
{
    const LRESULT size = ::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(size > 0 ? size : 0) + 1, L'\0');
    const LRESULT length = ::SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return Utf8FromWide(text);
}

inline std::string ItemText(HWND dialog, int id) { return WindowText(::GetDlgItem(dialog, id)); }

// The items of a combo box, in UTF-8.
inline std::vector<std::string> ComboItems(HWND dialog, int id)
{
    HWND combo = ::GetDlgItem(dialog, id);
    std::vector<std::string> items;
    const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        const LRESULT got =
            ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        items.push_back(Utf8FromWide(text));
    }
    return items;
}

// Selects the item `text` as the engineer does (the dialog hears of the
// change); false when the combo box has no such item.
inline bool SelectComboItem(HWND dialog, int id, const std::string& text)
{
    const std::vector<std::string> items = ComboItems(dialog, id);
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (items[index] != text) continue;
        HWND combo = ::GetDlgItem(dialog, id);
        ::SendMessageW(combo, CB_SETCURSEL, index, 0);
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        return true;
    }
    return false;
}

}  // namespace utf8files
