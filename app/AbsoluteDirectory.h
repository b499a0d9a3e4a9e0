// Install directories made absolute when they are taken, so that no later
// change of the process's current directory (which the install windows make)
// changes what they name.
#pragma once

#include <string>

// `directory` (UTF-8) as an absolute path. A relative one ("install4400",
// "..\install4400") is taken from `baseDirectory`; one that starts at a
// root or names a drive keeps it; "." and ".." parts are resolved, a
// trailing backslash stays. An empty text stays empty; a network path
// (\\server\share) is returned unchanged.
std::string AbsoluteDirectory(const std::string& directory, const std::string& baseDirectory);
