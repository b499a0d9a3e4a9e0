// The 24 operation buttons of the Utilities window in catalogue position
// order: position n of the configuration file governs row n. Each row names
// the button, the display name its catalogue entry is found by, and the kind
// of version the operation needs.
#pragma once

#include "utilities/OperationLaunch.h"  // VersionKind

#include <array>

struct OperationControl {
    int controlId;
    const char* displayName;
    VersionKind versionKind;
};

constexpr int kOperationCount = 24;

extern const std::array<OperationControl, kOperationCount> kOperationControls;

// The row of a button, or null when the identifier is not an operation button.
const OperationControl* FindOperationControl(int controlId);
