#include "window/ResourceString.h"

#include "window/TextConversion.h"

namespace win {

std::string LoadResourceString(UINT id) {
    // With no buffer, the string is given in place, read-only and whole
    // (not terminated): no length limit.
    const wchar_t* text = nullptr;
    const int length = ::LoadStringW(::GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    if (length <= 0 || text == nullptr) return {};
    return Utf8FromWide(std::wstring_view(text, static_cast<size_t>(length)));
}

}  // namespace win
