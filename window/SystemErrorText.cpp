/*
 * Asks FormatMessageW to allocate and fill the system's text for an error code, converts it to
 * UTF-8, frees the system buffer, and trims trailing line ends and spaces.
 */
#include "window/SystemErrorText.h"

#include "window/TextConversion.h"

namespace win {

std::string SystemErrorText(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length > 0 && buffer != nullptr ? Utf8FromWide(std::wstring_view(buffer, length)) : std::string();
    if (buffer != nullptr)
        ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    // A code with no system text gives "error " followed by its decimal number.
    if (text.empty())
        text = "error " + std::to_string(error);
    return text;
}

}  // namespace win
