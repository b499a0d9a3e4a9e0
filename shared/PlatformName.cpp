/*
 * Turns a Windows platform id and minor version into a refusal. UnsupportedPlatformText builds its
 * message around the name that UnsupportedPlatformName picks, so both agree on which platforms are
 * refused.
 */
#include "shared/PlatformName.h"

std::string UnsupportedPlatformName(std::uint32_t platformId, std::uint32_t minorVersion) {
    constexpr std::uint32_t kWin32Windows = 1;  // VER_PLATFORM_WIN32_WINDOWS
    if (platformId != kWin32Windows) return {};
    if (minorVersion == 0) return "Windows 95";
    if (minorVersion == 10) return "Windows 98";
    return {};
}

std::string UnsupportedPlatformText(std::uint32_t platformId, std::uint32_t minorVersion) {
    const std::string name = UnsupportedPlatformName(platformId, minorVersion);
    // An accepted platform yields an empty message, not a sentence built around an empty name.
    if (name.empty()) return {};
    return "This application is not supported on a " + name + " OS platform";
}
