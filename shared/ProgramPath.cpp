#include "shared/ProgramPath.h"

#include "window/TextConversion.h"

#include <windows.h>

#include <vector>

std::string GetProgramPath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return Utf8FromWide(std::wstring_view(buffer.data(), length));
        // A path is at most 32,767 UTF-16 units long.
        if (buffer.size() > 32768) return {};
        buffer.resize(buffer.size() * 2);  // cut short: try a larger buffer
    }
}
