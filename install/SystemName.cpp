/*
 * Recovers the system type from a system name: rova-rk701 drops "01" and keeps "rk7" after the
 * dash.
 */
#include "install/SystemName.h"

std::string SystemTypeFromName(const std::string& name) {
    if (name.size() < 2) return {};
    const std::string shortened = name.substr(0, name.size() - 2);
    const std::string::size_type dash = shortened.rfind('-');
    return dash == std::string::npos ? shortened : shortened.substr(dash + 1);
}
