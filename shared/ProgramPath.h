// The full path of the running program.
#pragma once

#include <string>

// The executable's full path as the system reports it, in UTF-8 (of any
// length the system allows). Unlike argv[0], this
// is complete even when the program was started by its bare name, so the
// settings and configuration files are always the ones beside the program.
std::string GetProgramPath();
