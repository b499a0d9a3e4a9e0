// Version lists of the burn operations: where their names are searched and
// how a found name becomes the version text.
#pragma once

#include "utilities/OperationControls.h"

#include <string>

// The text shown first in every version list; choosing it means no version.
inline constexpr char kSelectVersion[] = "SELECT VERSION";

// The file search that lists the versions of an operation of `kind` in the
// operation directory `directory` of the system directory `systemDir`:
// names beginning with the device type and "sw" (software) or "fw" (firmware,
// single firmware), or the release batch files "rel*.bat" (set). Empty for
// an operation without versions.
std::string VersionSearchPattern(VersionKind kind, const std::string& systemDir, const std::string& directory,
                                 const std::string& deviceType);

// True when the found names are release batch file names to be turned into
// versions with ReleaseNameToVersion.
bool VersionNamesAreReleaseFiles(VersionKind kind);

// A release batch file name rel_<version>.bat becomes <version>: everything
// up to and including the first "_" goes, then the four characters from the
// last "." (the extension). A name without "_" loses only its extension; a
// name without "." keeps its end.
void ReleaseNameToVersion(std::string& name);

// Removes every "[" and "]".
void RemoveBrackets(std::string& text);
