/*
 * Moves control texts between UTF-16 windows and UTF-8 strings.
 */
#include "window/Control.h"

#include "window/TextConversion.h"

#include <vector>

namespace win {

std::string GetWindowTextString(HWND hwnd) {
    if (hwnd == nullptr) return {};
    const int length = ::GetWindowTextLengthW(hwnd);
    if (length <= 0) return {};
    // One wchar_t more than the reported length leaves room for the terminating zero.
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(hwnd, buffer.data(), length + 1);
    // The copied count, not the earlier length, bounds the text, since the text may change in
    // between.
    return Utf8FromWide(std::wstring_view(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0));
}

bool CControl::Attach(HWND hwnd) {
    m_hwnd = hwnd;
    return hwnd != nullptr;
}

std::string CControl::ItemText(UINT lengthMessage, UINT textMessage, int index) const {
    const LRESULT length = Send(lengthMessage, static_cast<WPARAM>(index));
    // A negative reply (CB_ERR or LB_ERR for a bad index) gives an empty string.
    if (length < 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = Send(textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    // The count returned by the text message excludes the terminator, so the result holds only the
    // item's characters.
    return copied < 0 ? std::string() : Utf8FromWide(std::wstring_view(buffer.data(), static_cast<size_t>(copied)));
}

void CControl::SetText(const std::string& text) const { ::SetWindowTextW(m_hwnd, WideFromUtf8(text).c_str()); }

LRESULT CControl::SendText(UINT message, WPARAM wParam, const std::string& text) const {
    return Send(message, wParam, reinterpret_cast<LPARAM>(WideFromUtf8(text).c_str()));
}

}  // namespace win
