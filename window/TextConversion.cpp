/*
 * Converts texts between UTF-8, UTF-16 and the PC's ANSI code page using the Windows two-pass
 * conversion calls: the first pass measures the output, and the second fills a buffer of that
 * size. ANSI-to-UTF-8 and UTF-8-to-ANSI both pass through UTF-16. Empty input or a failed measure
 * gives an empty result, so a failure and an empty text look the same.
 */
#include "window/TextConversion.h"

#include "shared/FileText.h"
#include "window/SystemErrorText.h"

namespace {

std::wstring ToWide(UINT codePage, std::string_view text) {
    if (text.empty()) return {};
    // With a null buffer and a size of 0, the call only returns the number of UTF-16 units needed
    // and converts nothing.
    const int length = ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string FromWide(UINT codePage, std::wstring_view text) {
    if (text.empty()) return {};
    const int length =
        ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string narrow(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                          nullptr);
    return narrow;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) { return ToWide(CP_UTF8, text); }
std::string Utf8FromWide(std::wstring_view text) { return FromWide(CP_UTF8, text); }
std::string Utf8FromAnsi(std::string_view text) { return Utf8FromWide(ToWide(CP_ACP, text)); }
std::string AnsiFromUtf8(std::string_view text) { return FromWide(CP_ACP, WideFromUtf8(text)); }

std::string Utf8FromWide(const wchar_t* text) { return text == nullptr ? std::string() : Utf8FromWide(std::wstring_view(text)); }

bool FitsAnsiCodePage(std::string_view text) {
    const std::wstring wide = WideFromUtf8(text);
    // An empty string, or one whose UTF-8 fails to convert, counts as fitting.
    if (wide.empty()) return true;
    // Without best-fit mapping a missing character is replaced by the
    // default character and reported, instead of by a look-alike.
    BOOL usedDefault = FALSE;
    // The measuring call alone sets usedDefault, so no output buffer is needed.
    const int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                             nullptr, 0, nullptr, &usedDefault);
    return length > 0 && !usedDefault;
}

std::string Utf8FromFileBytes(std::string_view bytes) { return Utf8FromFileText(bytes, Utf8FromAnsi); }

std::string SystemErrorText(DWORD error) {
    std::string text = win::SystemErrorText(error);
    // Strips one trailing full stop after win::SystemErrorText has already removed line ends and
    // spaces, so "Access is denied." becomes "Access is denied".
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
