#include "window/Control.h"

#include <vector>

namespace win {

std::string GetWindowTextString(HWND hwnd) {
    if (hwnd == nullptr) return {};
    const int length = ::GetWindowTextLengthA(hwnd);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    const int copied = ::GetWindowTextA(hwnd, buffer.data(), length + 1);
    return std::string(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

bool CControl::Attach(HWND hwnd) {
    m_hwnd = hwnd;
    return hwnd != nullptr;
}

std::string CControl::ItemText(UINT lengthMessage, UINT textMessage, int index) const {
    const LRESULT length = Send(lengthMessage, static_cast<WPARAM>(index));
    if (length < 0) return {};
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied = Send(textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return copied < 0 ? std::string() : std::string(buffer.data(), static_cast<size_t>(copied));
}

}  // namespace win
