// The command line of TarselRun: which systems, which operation, and how to
// run and report it. Plain logic: the arguments after the program's name in,
// the request or a clear reason out.
#pragma once

#include "utilities/OperationControls.h"

#include <optional>
#include <string>
#include <vector>

// How the systems are named.
enum class SystemSelectionKind {
    None,     // not named (only --list and --help go without)
    One,      // --system NAME
    Several,  // --systems A,B,C
    Type,     // --type TYPE
    All,      // --all
};

struct SystemSelection {
    SystemSelectionKind kind = SystemSelectionKind::None;
    // --system's name, or --systems' names in the order given, each once.
    std::vector<std::string> names;
    // --type's value as given.
    std::string type;
};

// Most systems run at a time.
inline constexpr int kMaxParallelRuns = 64;

struct RunnerArguments {
    bool help = false;
    bool list = false;
    SystemSelection selection;
    // The operation to run; null with --list and --help.
    const OperationControl* operation = nullptr;
    // --version's value, for the operations that take one; empty otherwise.
    std::string version;
    int parallel = 1;
    bool yes = false;
    // --report's file; empty for none.
    std::string reportPath;
    bool json = false;
};

struct ParsedRunnerArguments {
    // Set when the command line is good; `error` then is empty.
    std::optional<RunnerArguments> arguments;
    std::string error;
};

// Reads the arguments (without the program's name). Each option may be given
// once, its value as the next argument or after "=" (--system=rova-rk701).
// --help anywhere asks for the usage text alone, whatever else is given.
ParsedRunnerArguments ParseRunnerArguments(const std::vector<std::string>& arguments);

// The usage text, ending with a line end.
std::string RunnerUsageText();
