/*
 * Builds the file search for a burn operation's version list and turns release batch file names
 * into version text.
 */
#include "utilities/VersionNames.h"

#include <algorithm>

std::string VersionSearchPattern(VersionKind kind, const std::string& systemDir, const std::string& directory,
                                 const std::string& deviceType) {
    const std::string operationDir = systemDir + "\\" + directory + "\\";
    switch (kind) {
    // For example, device type rk7, systemDir C:\sys and directory burn give C:\sys\burn\rk7sw*.*.
    case VersionKind::Software: return operationDir + deviceType + "sw*.*";
    case VersionKind::Firmware:
    case VersionKind::SingleFirmware: return operationDir + deviceType + "fw*.*";
    case VersionKind::Set: return operationDir + "rel*.bat";
    case VersionKind::None: break;
    }
    return {};
}

bool VersionNamesAreReleaseFiles(VersionKind kind) { return kind == VersionKind::Set; }

void ReleaseNameToVersion(std::string& name) {
    const std::string::size_type underscore = name.find('_');
    if (underscore != std::string::npos) name.erase(0, underscore + 1);
    const std::string::size_type dot = name.rfind('.');
    // Removes at most four characters from the last dot. "rel_2.1.bat" first becomes "2.1.bat" and
    // then "2.1", while a longer extension keeps its tail past four characters.
    if (dot != std::string::npos) name.erase(dot, 4);
}

void RemoveBrackets(std::string& text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '[' || c == ']'; }), text.end());
}
