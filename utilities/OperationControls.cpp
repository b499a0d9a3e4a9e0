#include "utilities/OperationControls.h"

#include "resources/resource.h"

const std::array<OperationControl, kOperationCount> kOperationControls = {{
    {IDC_NET_VERIFICATION, "Net Verification", VersionKind::None},
    {IDC_BURN_SOFTWARE, "Burn Software", VersionKind::Software},
    {IDC_BURN_FIRMWARE, "Burn Firmware", VersionKind::Firmware},
    {IDC_BURN_SET, "Burn Software/Firmware Set", VersionKind::Set},
    {IDC_BURN_ENCODING, "Burn Encoding", VersionKind::None},
    {IDC_GET_ENCODING, "Get Encoding", VersionKind::None},
    {IDC_BURN_LOGOS, "Burn Logos", VersionKind::None},
    {IDC_GET_SYSTEM_INFO, "Get System Info", VersionKind::None},
    {IDC_GET_VERSION, "Get Version", VersionKind::None},
    {IDC_GET_REVISION, "Get Revision", VersionKind::None},
    {IDC_NFS_MOUNT, "NFS Mount", VersionKind::None},
    {IDC_TELNET_CONNECTION, "Telnet Connection", VersionKind::None},
    {IDC_ROUTER_SAVE, "Router Save", VersionKind::None},
    {IDC_ROUTER_LOAD, "Router Load", VersionKind::None},
    {IDC_TIELINE_DISPLAY, "Tieline Display", VersionKind::None},
    {IDC_TIELINE_CLEAR, "Tieline Clear", VersionKind::None},
    {IDC_LOCKS_DISPLAY, "Locks Display", VersionKind::None},
    {IDC_LOCKS_CLEAR, "Locks Clear", VersionKind::None},
    {IDC_BURN_FW_SINGLE, "Burn FW Single", VersionKind::SingleFirmware},
    {IDC_CONFIGURE_SCRIPT_ADDRESSES, "Set IP Addresses", VersionKind::None},
    {IDC_CHASSIS_OPERATIONS, "Chassis Operations", VersionKind::None},
    {IDC_SAVE_ENCODING, "Encoding Save", VersionKind::None},
    {IDC_EDIT_ENCODING, "Encoding Edit", VersionKind::None},
    {IDC_SAVE_SYSTEM_INFO, "Save System Info", VersionKind::None},
}};

const OperationControl* FindOperationControl(int controlId) {
    for (const OperationControl& row : kOperationControls) {
        if (row.controlId == controlId) return &row;
    }
    return nullptr;
}
