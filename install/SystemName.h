// System names: call letters, "-", system type and a two-digit number, for
// example rova-rk701 (type rk7).
#pragma once

#include <string>

// The system type of a system name: the name without its last two characters,
// from after its last "-" (the whole shortened name when it has none). The
// case is kept. A name of fewer than two characters has an empty type.
std::string SystemTypeFromName(const std::string& name);
