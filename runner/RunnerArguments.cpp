/*
 * Parses the runner's command line into RunnerArguments. A help argument anywhere wins at once.
 * Otherwise each option is matched against kOptions, checked for repeats and for its value, and
 * recorded. The rules that span options come after the loop: --list admits only a system choice;
 * otherwise systems and an operation are required, and the version must fit what the operation
 * takes. Every failure returns only an error text built by Failure.
 */
#include "runner/RunnerArguments.h"

#include "utilities/VersionNames.h"

#include <cctype>

namespace {

// What the options are and whether they take a value.
enum class Option { Help, List, System, Systems, Type, All, Operation, Version, Parallel, Yes, Report, Json };

// One row per option; the row's position in kOptions also indexes the parser's given array.
struct OptionName {
    const char* name;
    Option option;
    // The value's description in "needs ..." messages; null for a flag.
    const char* value;
};

const OptionName kOptions[] = {
    {"--help", Option::Help, nullptr},
    {"--list", Option::List, nullptr},
    {"--system", Option::System, "a system name"},
    {"--systems", Option::Systems, "system names separated by commas"},
    {"--type", Option::Type, "a device type"},
    {"--all", Option::All, nullptr},
    {"--operation", Option::Operation, "an operation name"},
    {"--version", Option::Version, "a version name"},
    {"--parallel", Option::Parallel, "a number"},
    {"--yes", Option::Yes, nullptr},
    {"--report", Option::Report, "a file name"},
    {"--json", Option::Json, nullptr},
};

const OptionName* FindOption(const std::string& name) {
    for (const OptionName& option : kOptions) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

// Checked before any other argument, so --help beside an unknown option still shows help.
bool IsHelp(const std::string& argument) { return argument == "--help" || argument == "-h" || argument == "/?"; }

// Strips only spaces and tabs at both ends: "  a b\t" gives "a b", and all blanks gives empty.
std::string Trimmed(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::string::size_type last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Compares byte by byte through std::tolower, so names of different lengths never match.
bool SameNameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The names of --systems, each once (letter case ignored, as for folders), or
// the reason they are not good.
std::optional<std::string> SplitSystemNames(const std::string& value, std::vector<std::string>& names) {
    // Each comma-separated piece is trimmed and must be non-empty, so "a,,b" and a trailing comma
    // both fail. A later duplicate is dropped: "a, B ,A" gives a and B.
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type comma = value.find(',', start);
        const std::string name =
            Trimmed(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (name.empty()) return "--systems has an empty name in \"" + value + "\".";
        bool known = false;
        for (const std::string& earlier : names) known = known || SameNameNoCase(earlier, name);
        if (!known) names.push_back(name);
        if (comma == std::string::npos) return std::nullopt;
        start = comma + 1;
    }
}

// A whole number from 1 to kMaxParallelRuns.
bool ParseParallel(const std::string& value, int& parallel) {
    // Allowing at most three digits keeps the number small before the range check. So "1000" fails
    // without overflowing, and "007" gives 7.
    if (value.empty() || value.size() > 3) return false;
    int number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    if (number < 1 || number > kMaxParallelRuns) return false;
    parallel = number;
    return true;
}

// A version is a name in an operation directory (a subdirectory, or the
// part of a release batch file's name): no path, no drive.
bool IsPlainVersionName(const std::string& version) {
    // Rejects the names that step out of the directory, and any character that separates a path,
    // names a drive or is not allowed in a Windows file name.
    if (version.empty() || version == "." || version == "..") return false;
    return version.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

// Joins the button texts with ", " in table order, for the unknown-operation message.
std::string OperationNames() {
    std::string text;
    for (const OperationControl& row : kOperationControls) {
        if (!text.empty()) text += ", ";
        text += row.buttonText;
    }
    return text;
}

// Default arguments with only the error set.
ParsedRunnerArguments Failure(std::string error) {
    ParsedRunnerArguments parsed;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

ParsedRunnerArguments ParseRunnerArguments(const std::vector<std::string>& arguments) {
    RunnerArguments result;
    for (const std::string& argument : arguments) {
        if (IsHelp(argument)) {
            result.help = true;
            return ParsedRunnerArguments{result, {}};
        }
    }

    // One flag per kOptions row, found by the row's offset, so each option may appear only once.
    bool given[sizeof kOptions / sizeof kOptions[0]] = {};
    std::string operationName;
    bool versionGiven = false;
    bool parallelGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Anything not starting with "--" is an error: a single-dash word is an unknown option,
        // and anything else is an unexpected argument.
        if (argument.rfind("--", 0) != 0) {
            if (argument.size() > 1 && argument[0] == '-') return Failure("Unknown option " + argument + ".");
            return Failure("Unexpected argument \"" + argument + "\".");
        }
        const std::string::size_type equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const OptionName* option = FindOption(name);
        if (option == nullptr) return Failure("Unknown option " + name + ".");
        // seen refers into given, so setting it marks the option for the rest of the loop.
        bool& seen = given[option - kOptions];
        if (seen) return Failure(name + " is given more than once.");
        seen = true;

        std::string value;
        // A value comes from "=value", or else from the next argument unless that starts with
        // "--". So "--system -x" takes "-x" as the name. A flag given "=" is refused.
        if (option->value == nullptr) {
            if (equals != std::string::npos) return Failure(name + " takes no value.");
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0) {
            value = arguments[++i];
        } else {
            return Failure(name + " needs " + option->value + ".");
        }
        // A value of only blanks, as from "--report=", counts as missing.
        if (option->value != nullptr && Trimmed(value).empty())
            return Failure(name + " needs " + option->value + ".");

        switch (option->option) {
        case Option::Help: break;  // handled above
        case Option::List: result.list = true; break;
        case Option::System:
        case Option::Systems:
        case Option::Type:
        case Option::All: {
            // The four system choices exclude each other. The second one given fails here, since a
            // repeat of the same option has already failed above.
            if (result.selection.kind != SystemSelectionKind::None)
                return Failure("Name the systems one way only: --system, --systems, --type or --all.");
            if (option->option == Option::System) {
                result.selection.kind = SystemSelectionKind::One;
                result.selection.names.push_back(Trimmed(value));
            } else if (option->option == Option::Systems) {
                result.selection.kind = SystemSelectionKind::Several;
                if (const std::optional<std::string> error = SplitSystemNames(value, result.selection.names))
                    return Failure(*error);
            } else if (option->option == Option::Type) {
                result.selection.kind = SystemSelectionKind::Type;
                result.selection.type = Trimmed(value);
            } else {
                // --all takes no value and leaves both names and type empty.
                result.selection.kind = SystemSelectionKind::All;
            }
            break;
        }
        // The operation is only stored here; it is looked up after the loop, once list mode is
        // known.
        case Option::Operation: operationName = value; break;
        case Option::Version:
            versionGiven = true;
            result.version = value;
            break;
        case Option::Parallel:
            parallelGiven = true;
            if (!ParseParallel(value, result.parallel))
                return Failure("--parallel needs a whole number from 1 to " + std::to_string(kMaxParallelRuns) +
                               ", not \"" + value + "\".");
            break;
        case Option::Yes: result.yes = true; break;
        case Option::Report: result.reportPath = value; break;
        case Option::Json: result.json = true; break;
        }
    }

    // List mode returns before the operation checks, so a system choice is optional and any run
    // option is refused.
    if (result.list) {
        if (!operationName.empty() || versionGiven || parallelGiven || result.yes ||
            !result.reportPath.empty() || result.json)
            return Failure("--list takes only --system, --systems, --type or --all.");
        return ParsedRunnerArguments{result, {}};
    }

    if (result.selection.kind == SystemSelectionKind::None)
        return Failure("Name the systems: --system, --systems, --type or --all.");
    if (operationName.empty()) return Failure("Name the operation: --operation NAME.");
    // Looked up only when not listing; an unknown name lists every operation's button text.
    result.operation = FindOperationByName(operationName);
    if (result.operation == nullptr)
        return Failure("Unknown operation \"" + operationName + "\". The operations are: " + OperationNames() + ".");

    // The version must fit the operation: it is refused when the operation takes none and required
    // otherwise. It is checked only after RemoveBrackets.
    if (result.operation->versionKind == VersionKind::None) {
        if (versionGiven) return Failure(std::string(result.operation->displayName) + " takes no version.");
    } else {
        if (!versionGiven)
            return Failure(std::string(result.operation->displayName) + " needs a version: --version NAME.");
        RemoveBrackets(result.version);
        // A value equal to kSelectVersion is refused along with any path-like name.
        if (!IsPlainVersionName(result.version) || result.version == kSelectVersion)
            return Failure("\"" + result.version + "\" is not a version name: a name of the operation's directory, "
                           "without a path.");
    }
    return ParsedRunnerArguments{result, {}};
}

// The option list and exit codes here follow kOptions and the kExit constants, so a change to
// either belongs here too.
std::string RunnerUsageText() {
    return "Usage:\n"
           "  TarselRun --system NAME --operation NAME [--version NAME] [--report FILE.csv] [--json]\n"
           "  TarselRun (--systems A,B,C | --type TYPE | --all) --operation NAME [--version NAME]\n"
           "            [--parallel N] [--yes] [--report FILE.csv] [--json]\n"
           "  TarselRun --list [--system NAME | --systems A,B,C | --type TYPE | --all]\n"
           "  TarselRun --help\n"
           "\n"
           "Runs one operation of the Utilities window on installed systems, with the\n"
           "configuration TarselInstallUtility.ini the Tarsel Install Utility uses.\n"
           "\n"
           "Systems (as the Utilities window lists them):\n"
           "  --system NAME       one system, for example rova-rk701\n"
           "  --systems A,B,C     these systems\n"
           "  --type TYPE         every system of one of the configuration's device types\n"
           "  --all               every system\n"
           "Operation:\n"
           "  --operation NAME    the operation, by the name on its button or in the\n"
           "                      configuration, for example \"Get Version\"\n"
           "  --version NAME      the version, for the burns that take one\n"
           "Options:\n"
           "  --parallel N        run on up to N systems at a time (1 to 64; default 1:\n"
           "                      one after another)\n"
           "  --yes               run an operation that changes a device on several systems;\n"
           "                      without it such a command lists what it would do and\n"
           "                      runs nothing\n"
           "  --report FILE.csv   write one line per system to FILE.csv\n"
           "  --json              print one JSON object per system on standard output\n"
           "                      (everything else then goes to standard error)\n"
           "  --list              list the systems; with systems named, the operations\n"
           "                      that apply to each\n"
           "  --help              show this text\n"
           "\n"
           "Exit codes: 0 completed, 1 error result, 2 timed out, 3 could not start,\n"
           "4 refused (busy system, bad arguments, configuration missing or invalid),\n"
           "5 interrupted. On several systems, the highest code of any of them.\n";
}
