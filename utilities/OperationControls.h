// The 24 operation buttons of the Utilities window in catalogue position
// order: position n of the configuration file governs row n. Each row names
// the button, the display name its catalogue entry is found by, the kind of
// version the operation needs, the button's own text and whether the
// operation changes the device it runs on.
#pragma once

#include "utilities/OperationLaunch.h"  // VersionKind

#include <array>
#include <string_view>

class CUtilityCatalogue;

struct OperationControl {
    int controlId;
    const char* displayName;
    VersionKind versionKind;
    // The text on the button (the template's), which differs from the
    // display name for four operations ("Configure Script Addresses" runs
    // the block "Set IP Addresses").
    const char* buttonText;
    // Writes to the device: the burns, Router Load, the clears, Configure
    // Script Addresses, Chassis Operations and Edit Encoding. The others
    // read, save to the PC or open a session.
    bool changesDevice;
};

constexpr int kOperationCount = 24;

extern const std::array<OperationControl, kOperationCount> kOperationControls;

// The row of a button, or null when the identifier is not an operation button.
const OperationControl* FindOperationControl(int controlId);

// The row whose display name or button text is `name`, letter case and outer
// blanks ignored; null when none is.
const OperationControl* FindOperationByName(std::string_view name);

// The row's position (0 to kOperationCount - 1); -1 for a row not of the table.
int OperationPosition(const OperationControl& row);

// True when the Utilities window enables the row's button for the system type
// `catalogue` was read for: the configuration has a block at the row's
// position and that block's DEVICES apply. A button past the file's last
// block keeps the template's state in the window but has no block of its
// own, so it does not apply.
bool OperationApplies(const CUtilityCatalogue& catalogue, const OperationControl& row);
