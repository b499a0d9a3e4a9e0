// The command line of TarselRun: good lines and what they ask for, bad lines
// and what they are told.
#include "runner/RunnerArguments.h"

#include "resources/resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Parses a line that must succeed. On failure both expectations report the parser's error, and an
// empty RunnerArguments is returned so that the caller's checks list each mismatch instead of
// value() throwing.
RunnerArguments Parsed(const Args& line) {
    const ParsedRunnerArguments parsed = ParseRunnerArguments(line);
    EXPECT_TRUE(parsed.arguments.has_value()) << parsed.error;
    EXPECT_EQ(parsed.error, "");
    return parsed.arguments.value_or(RunnerArguments{});
}

// Each case gives a command line and every field its parse should yield. Fields the line does not
// set keep their defaults: parallel 1, yes false, and empty version, type and report path.
TEST(RunnerArguments, GoodLines) {
    struct Case {
        Args line;
        SystemSelectionKind kind;
        std::vector<std::string> names;
        std::string type;
        int operationId;  // 0: none
        std::string version;
        int parallel;
        bool yes;
        std::string report;
        bool json;
    } cases[] = {
        {{"--system", "rova-rk701", "--operation", "Get Version"},
         SystemSelectionKind::One, {"rova-rk701"}, "", IDC_GET_VERSION, "", 1, false, "", false},
        // "=" joins a value; letter case and outer blanks of a name do not matter.
        {{"--system=rova-rk701", "--operation=  get version "},
         SystemSelectionKind::One, {"rova-rk701"}, "", IDC_GET_VERSION, "", 1, false, "", false},
        // The button's text finds the operation as well as the configuration's name.
        {{"--system", "a-rk701", "--operation", "Configure Script Addresses"},
         SystemSelectionKind::One, {"a-rk701"}, "", IDC_CONFIGURE_SCRIPT_ADDRESSES, "", 1, false, "", false},
        {{"--system", "a-rk701", "--operation", "Set IP Addresses"},
         SystemSelectionKind::One, {"a-rk701"}, "", IDC_CONFIGURE_SCRIPT_ADDRESSES, "", 1, false, "", false},
        {{"--system", "a-rk701", "--operation", "Edit Encoding"},
         SystemSelectionKind::One, {"a-rk701"}, "", IDC_EDIT_ENCODING, "", 1, false, "", false},
        // Names of --systems: blanks around them go, a name given twice counts once.
        {{"--systems", "a-rk701, b-lx01,A-RK701", "--operation", "Router Save", "--parallel", "8", "--yes"},
         SystemSelectionKind::Several, {"a-rk701", "b-lx01"}, "", IDC_ROUTER_SAVE, "", 8, true, "", false},
        {{"--type", "rk7", "--operation", "Router Save", "--report", "C:\\reports\\nightly save.csv", "--json"},
         SystemSelectionKind::Type, {}, "rk7", IDC_ROUTER_SAVE, "", 1, false, "C:\\reports\\nightly save.csv", true},
        {{"--all", "--operation", "Get Version", "--parallel", "64"},
         SystemSelectionKind::All, {}, "", IDC_GET_VERSION, "", 64, false, "", false},
        // The burns that take a version; the brackets of a listed version go.
        {{"--system", "a-rk701", "--operation", "Burn Software", "--version", "rk7sw_4.2"},
         SystemSelectionKind::One, {"a-rk701"}, "", IDC_BURN_SOFTWARE, "rk7sw_4.2", 1, false, "", false},
        {{"--operation", "Burn SW / FW set", "--version", "[2.1]", "--system", "a-rk701"},
         SystemSelectionKind::One, {"a-rk701"}, "", IDC_BURN_SET, "2.1", 1, false, "", false},
        // A single dash is a value, not an option.
        {{"--system", "a-rk701", "--operation", "Burn FW Single", "--version", "-beta"},
         SystemSelectionKind::One, {"a-rk701"}, "", IDC_BURN_FW_SINGLE, "-beta", 1, false, "", false},
        // Listing.
        {{"--list"}, SystemSelectionKind::None, {}, "", 0, "", 1, false, "", false},
        {{"--list", "--system", "rova-rk701"},
         SystemSelectionKind::One, {"rova-rk701"}, "", 0, "", 1, false, "", false},
        {{"--type", "LX", "--list"}, SystemSelectionKind::Type, {}, "LX", 0, "", 1, false, "", false},
    };
    // The line is printed once per case so that every failed expectation below names the command
    // line it came from.
    for (const Case& c : cases) {
        const std::string line = ::testing::PrintToString(c.line);
        const RunnerArguments arguments = Parsed(c.line);
        EXPECT_FALSE(arguments.help) << line;
        // The case table stores no list flag. A line counts as a listing exactly when it names no
        // operation, which holds for every case here, so operationId 0 also means list must be
        // set.
        EXPECT_EQ(arguments.list, c.operationId == 0) << line;
        EXPECT_EQ(arguments.selection.kind, c.kind) << line;
        EXPECT_EQ(arguments.selection.names, c.names) << line;
        EXPECT_EQ(arguments.selection.type, c.type) << line;
        // A missing operation pointer compares as control id 0, so listing lines and operation
        // lines are checked by the same expectation.
        EXPECT_EQ(arguments.operation == nullptr ? 0 : arguments.operation->controlId, c.operationId) << line;
        EXPECT_EQ(arguments.version, c.version) << line;
        EXPECT_EQ(arguments.parallel, c.parallel) << line;
        EXPECT_EQ(arguments.yes, c.yes) << line;
        EXPECT_EQ(arguments.reportPath, c.report) << line;
        EXPECT_EQ(arguments.json, c.json) << line;
    }
}

// Help is honoured wherever it stands on the line, even beside an unknown option such as --bogus
// or beside --list and --json, which otherwise end in errors. Only the help flag is checked, not
// the other fields.
TEST(RunnerArguments, HelpWinsOverEverythingElse) {
    for (const Args& line : {Args{"--help"}, Args{"-h"}, Args{"/?"}, Args{"--system", "x", "--help"},
                             Args{"--bogus", "--help"}, Args{"--help", "--list", "--json"}}) {
        // ASSERT stops this test at the first line that fails to parse, because dereferencing the
        // empty optional on the next line would be invalid.
        const ParsedRunnerArguments parsed = ParseRunnerArguments(line);
        ASSERT_TRUE(parsed.arguments.has_value()) << ::testing::PrintToString(line);
        EXPECT_TRUE(parsed.arguments->help);
    }
}

// Each bad line must yield no arguments and exactly the given error text. An option is quoted in
// the error as it was typed, for example --sytem or -s.
TEST(RunnerArguments, BadLinesAreToldWhy) {
    // The unknown-operation message lists the operations' display names in a fixed order,
    // separated by ", ". Adding, renaming or reordering an operation changes this expected text.
    const std::string operations =
        "Net Verification, Burn Software, Burn Firmware, Burn SW / FW set, Burn Encoding, Get Encoding, Burn Logos, "
        "Get System Info, Get Version, Get Revision, NFS Mount, Telnet Connection, Router Save, Router Load, "
        "Tieline Display, Tieline Clear, Locks Display, Locks Clear, Burn FW Single, Configure Script Addresses, "
        "Chassis Operations, Save Encoding, Edit Encoding, Save System Info";
    const std::string systemsOneWay = "Name the systems one way only: --system, --systems, --type or --all.";
    const std::string listAlone = "--list takes only --system, --systems, --type or --all.";
    // The expected text ends in "not ", and each case appends the quoted value. So 0, 65, -2, 4x
    // and 99999999999 (too large for an int) all get the same message; only the value in it
    // differs.
    const std::string notParallel = "--parallel needs a whole number from 1 to 64, not ";
    // Some cases worth noting. A value that starts with two dashes is not taken as a name
    // (--system --all). "[]" loses its brackets before the check, so its error quotes an empty
    // name. A blank-only or trailing-comma name is an error, not skipped. --list rejects each of
    // --operation, --json, --yes, --parallel and --report.
    struct Case {
        Args line;
        std::string error;
    } cases[] = {
        {{}, "Name the systems: --system, --systems, --type or --all."},
        {{"--operation", "Get Version"}, "Name the systems: --system, --systems, --type or --all."},
        {{"--system", "a-rk701"}, "Name the operation: --operation NAME."},
        {{"--system", "a-rk701", "--operation", "Get Versions"},
         "Unknown operation \"Get Versions\". The operations are: " + operations + "."},
        {{"rova-rk701"}, "Unexpected argument \"rova-rk701\"."},
        {{"--system", "a-rk701", "--operation", "Get", "Version"}, "Unexpected argument \"Version\"."},
        {{"--sytem", "a-rk701"}, "Unknown option --sytem."},
        {{"-s", "a-rk701"}, "Unknown option -s."},
        {{"--system"}, "--system needs a system name."},
        {{"--system", "--all"}, "--system needs a system name."},
        {{"--system="}, "--system needs a system name."},
        {{"--system", "  "}, "--system needs a system name."},
        {{"--all", "--operation"}, "--operation needs an operation name."},
        {{"--all", "--report", "--json"}, "--report needs a file name."},
        {{"--systems", "a-rk701,,b-lx01"}, "--systems has an empty name in \"a-rk701,,b-lx01\"."},
        {{"--systems", "a-rk701,"}, "--systems has an empty name in \"a-rk701,\"."},
        {{"--system", "a", "--system", "b"}, "--system is given more than once."},
        {{"--all", "--json", "--json"}, "--json is given more than once."},
        {{"--json=yes"}, "--json takes no value."},
        {{"--system", "a", "--all"}, systemsOneWay},
        {{"--systems", "a,b", "--type", "RK7"}, systemsOneWay},
        {{"--all", "--operation", "Get Version", "--parallel", "0"}, notParallel + "\"0\"."},
        {{"--all", "--operation", "Get Version", "--parallel", "65"}, notParallel + "\"65\"."},
        {{"--all", "--operation", "Get Version", "--parallel", "-2"}, notParallel + "\"-2\"."},
        {{"--all", "--operation", "Get Version", "--parallel", "4x"}, notParallel + "\"4x\"."},
        {{"--all", "--operation", "Get Version", "--parallel", "99999999999"}, notParallel + "\"99999999999\"."},
        {{"--all", "--operation", "Get Version", "--version", "1.0"}, "Get Version takes no version."},
        {{"--all", "--operation", "Burn Firmware"}, "Burn Firmware needs a version: --version NAME."},
        {{"--all", "--operation", "Burn Firmware", "--version", "..\\..\\Windows"},
         "\"..\\..\\Windows\" is not a version name: a name of the operation's directory, without a path."},
        {{"--all", "--operation", "Burn Firmware", "--version", ".."},
         "\"..\" is not a version name: a name of the operation's directory, without a path."},
        {{"--all", "--operation", "Burn Firmware", "--version", "C:fw"},
         "\"C:fw\" is not a version name: a name of the operation's directory, without a path."},
        {{"--all", "--operation", "Burn Firmware", "--version", "SELECT VERSION"},
         "\"SELECT VERSION\" is not a version name: a name of the operation's directory, without a path."},
        {{"--all", "--operation", "Burn Firmware", "--version", "[]"},
         "\"\" is not a version name: a name of the operation's directory, without a path."},
        {{"--list", "--operation", "Get Version"}, listAlone},
        {{"--list", "--json"}, listAlone},
        {{"--list", "--all", "--yes"}, listAlone},
        {{"--list", "--parallel", "2"}, listAlone},
        {{"--list", "--report", "a.csv"}, listAlone},
    };
    // No bad line may produce partial arguments: the optional must be empty whenever the error is
    // set.
    for (const Case& c : cases) {
        const ParsedRunnerArguments parsed = ParseRunnerArguments(c.line);
        EXPECT_FALSE(parsed.arguments.has_value()) << ::testing::PrintToString(c.line);
        EXPECT_EQ(parsed.error, c.error) << ::testing::PrintToString(c.line);
    }
}

// Every option must appear with its placeholder exactly as written, for example "--systems A,B,C".
// The exit-code sentence is matched with its line break before "4 refused", so rewrapping that
// paragraph fails the test.
TEST(RunnerArguments, UsageNamesEveryOptionAndTheExitCodes) {
    const std::string usage = RunnerUsageText();
    for (const char* option : {"--system NAME", "--systems A,B,C", "--type TYPE", "--all", "--operation NAME",
                               "--version NAME", "--parallel N", "--yes", "--report FILE.csv", "--json", "--list",
                               "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_NE(usage.find("Exit codes: 0 completed, 1 error result, 2 timed out, 3 could not start,\n4 refused"),
              std::string::npos);
    // The command prints this text as it stands, both for --help and after an argument error, so
    // the text must end its last line itself.
    EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
