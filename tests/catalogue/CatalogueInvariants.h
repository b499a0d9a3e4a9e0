#pragma once

#include <string>

class CUtilityCatalogue;

// Checks what must hold after any reading, whatever the file held: every
// count within its table, every text field terminated within its width and
// UTF-8 (a file's text is UTF-8 once read, and a cut never splits a
// character), entries past operationCount untouched and slot 0 of the device
// types empty.
// Returns a description of the first violation, or an empty string.
std::string FindCatalogueInvariantViolation(const CUtilityCatalogue& catalogue);
