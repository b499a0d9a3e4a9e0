// Names of the Windows platforms the program refuses to run on.
#pragma once

#include <cstdint>
#include <string>

// "Windows 95" or "Windows 98" for the 95/98 family (platform id 1 with minor
// version 0 or 10); an empty string for every platform that is accepted,
// Windows ME (minor version 90) and the NT family included.
std::string UnsupportedPlatformName(std::uint32_t platformId, std::uint32_t minorVersion);
// The message that refuses to run on such a platform; empty when it is accepted.
std::string UnsupportedPlatformText(std::uint32_t platformId, std::uint32_t minorVersion);
