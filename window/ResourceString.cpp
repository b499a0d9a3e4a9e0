#include "window/ResourceString.h"

namespace win {

std::string LoadResourceString(UINT id) {
    // The program's longest string (a help text) has a few hundred characters.
    std::string buffer(4096, '\0');
    const int copied = ::LoadStringA(::GetModuleHandleA(nullptr), id, buffer.data(), static_cast<int>(buffer.size()));
    buffer.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return buffer;
}

}  // namespace win
