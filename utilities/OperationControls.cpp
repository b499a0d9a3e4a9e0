/*
 * Defines the table of operation buttons and the lookups over it: by control identifier, by name
 * (display name or button text), and by position. Position is what links a row to the catalogue.
 * OperationPosition turns a row reference back into its index, and OperationApplies reads the
 * catalogue entry at that index. Rows are handed out as pointers into the one static table, so
 * they live as long as the program and are compared by address.
 */
#include "utilities/OperationControls.h"

#include "catalogue/CUtilityCatalogue.h"
#include "resources/resource.h"

#include <algorithm>

// Row order matters: catalogue position n governs row n. Inserting or reordering a row therefore
// moves every later button onto another block of the configuration file.
const std::array<OperationControl, kOperationCount> kOperationControls = {{
    {IDC_NET_VERIFICATION, "Net Verification", VersionKind::None, "Net Verification", false},
    {IDC_BURN_SOFTWARE, "Burn Software", VersionKind::Software, "Burn Software", true},
    {IDC_BURN_FIRMWARE, "Burn Firmware", VersionKind::Firmware, "Burn Firmware", true},
    {IDC_BURN_SET, "Burn Software/Firmware Set", VersionKind::Set, "Burn SW / FW set", true},
    {IDC_BURN_ENCODING, "Burn Encoding", VersionKind::None, "Burn Encoding", true},
    {IDC_GET_ENCODING, "Get Encoding", VersionKind::None, "Get Encoding", false},
    {IDC_BURN_LOGOS, "Burn Logos", VersionKind::None, "Burn Logos", true},
    {IDC_GET_SYSTEM_INFO, "Get System Info", VersionKind::None, "Get System Info", false},
    {IDC_GET_VERSION, "Get Version", VersionKind::None, "Get Version", false},
    {IDC_GET_REVISION, "Get Revision", VersionKind::None, "Get Revision", false},
    {IDC_NFS_MOUNT, "NFS Mount", VersionKind::None, "NFS Mount", false},
    {IDC_TELNET_CONNECTION, "Telnet Connection", VersionKind::None, "Telnet Connection", false},
    {IDC_ROUTER_SAVE, "Router Save", VersionKind::None, "Router Save", false},
    {IDC_ROUTER_LOAD, "Router Load", VersionKind::None, "Router Load", true},
    {IDC_TIELINE_DISPLAY, "Tieline Display", VersionKind::None, "Tieline Display", false},
    {IDC_TIELINE_CLEAR, "Tieline Clear", VersionKind::None, "Tieline Clear", true},
    {IDC_LOCKS_DISPLAY, "Locks Display", VersionKind::None, "Locks Display", false},
    {IDC_LOCKS_CLEAR, "Locks Clear", VersionKind::None, "Locks Clear", true},
    {IDC_BURN_FW_SINGLE, "Burn FW Single", VersionKind::SingleFirmware, "Burn FW Single", true},
    {IDC_CONFIGURE_SCRIPT_ADDRESSES, "Set IP Addresses", VersionKind::None, "Configure Script Addresses", true},
    {IDC_CHASSIS_OPERATIONS, "Chassis Operations", VersionKind::None, "Chassis Operations", true},
    {IDC_SAVE_ENCODING, "Encoding Save", VersionKind::None, "Save Encoding", false},
    {IDC_EDIT_ENCODING, "Encoding Edit", VersionKind::None, "Edit Encoding", true},
    {IDC_SAVE_SYSTEM_INFO, "Save System Info", VersionKind::None, "Save System Info", false},
}};

// A linear search where the first matching identifier wins, so a later row with a duplicate
// identifier could never be found here.
const OperationControl* FindOperationControl(int controlId) {
    for (const OperationControl& row : kOperationControls) {
        if (row.controlId == controlId) return &row;
    }
    return nullptr;
}

namespace {

// Only spaces and tabs are trimmed; a carriage return or other white space stays and makes the
// name fail to match.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Case folding is ASCII only: bytes outside A to Z, including UTF-8 bytes, must match exactly.
// Sizes are compared first, so "Burn Logos." never matches "Burn Logos".
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

// Rows are tried in table order, each by display name and then by button text, and the first hit
// wins. For example, "set ip addresses" finds the Configure Script Addresses row through its
// display name.
const OperationControl* FindOperationByName(std::string_view name) {
    name = TrimBlanks(name);
    for (const OperationControl& row : kOperationControls) {
        if (EqualNoCase(name, row.displayName) || EqualNoCase(name, row.buttonText)) return &row;
    }
    return nullptr;
}

// Compares addresses, not contents: a copy of a row gives -1 even with identical fields. Only
// references into kOperationControls, such as those the Find functions return, have a position.
int OperationPosition(const OperationControl& row) {
    for (int position = 0; position < kOperationCount; ++position) {
        if (&kOperationControls[position] == &row) return position;
    }
    return -1;
}

bool OperationApplies(const CUtilityCatalogue& catalogue, const OperationControl& row) {
    // Clamps the catalogue's count to 0 to kOperationCount. A negative count governs no row, a
    // count of 5 governs positions 0 to 4, and a count of 30 governs all 24.
    const int governed = std::min<int>(std::max<int>(catalogue.operationCount, 0), kOperationCount);
    const int position = OperationPosition(row);
    // The position is checked before entries is indexed, so a row outside the table never reaches
    // the lookup.
    return position >= 0 && position < governed && catalogue.entries[position].enabled;
}
