// Which systems and operations a command takes, by the Utilities window's
// rules, against the demo's configuration: the systems listed, --type, --all
// and --systems with names that are not systems, the operations that apply
// to a system, the runs planned, and which operations change a device.
#include "catalogue/CUtilityCatalogue.h"
#include "resources/resource.h"
#include "runner/RunPlan.h"
#include "runner/SystemChoice.h"
#include "utilities/OperationControls.h"

#include "tests/shared/AnsiStandIn.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The configuration's type codes in order. Error messages list them in this order.
const std::vector<std::string> kCodes = {"ALL", "LX", "MX", "NVX", "QPN", "RK7"};
// A system folder as the window finds it: systems of every type, one whose
// type is not the configuration's, names that are no systems, a file.
const std::vector<std::string> kEntries = {"wnyc-nvx01", "rova-rk702", "readme.txt", "ROVA-RK701", "kbzt-lx01",
                                           "kqed-mx01", "wgbh-qpn01", "rova-xyz01", "rovark701", "spare"};

// Keeps only the names, in the order given, so vectors can be compared directly.
std::vector<std::string> Names(const std::vector<ListedSystem>& systems) {
    std::vector<std::string> names;
    for (const ListedSystem& system : systems) names.push_back(system.name);
    return names;
}

// Fills only the fields a case uses; the others keep their default values.
SystemSelection Selection(SystemSelectionKind kind, std::vector<std::string> names = {}, std::string type = {}) {
    SystemSelection selection;
    selection.kind = kind;
    selection.names = std::move(names);
    selection.type = std::move(type);
    return selection;
}

TEST(SystemChoice, ListedAsTheWindowListsThem) {
    // Keeps entries shaped as call letters, "-", a configured type and a number, sorted without
    // regard to case. "rova-xyz01" has a type that is not configured, while "rovark701", "spare"
    // and "readme.txt" are not in that shape. So of ten entries, six remain, with ROVA-RK701
    // before rova-rk702.
    const std::vector<ListedSystem> listed = ListedSystems(kEntries, kCodes);
    EXPECT_EQ(Names(listed), (std::vector<std::string>{"kbzt-lx01", "kqed-mx01", "ROVA-RK701", "rova-rk702",
                                                       "wgbh-qpn01", "wnyc-nvx01"}));
    // listed[2] is ROVA-RK701, and its type is the configuration's code RK7.
    EXPECT_EQ(listed[2].type, "RK7");
    // Without device types the window lists nothing.
    EXPECT_TRUE(ListedSystems(kEntries, {}).empty());
}

TEST(SystemChoice, SelectionsAndTheirErrors) {
    // This hint ends every "Not a system" or "Not systems" error.
    const std::string unknownHint = ". TarselRun --list lists the systems.";
    struct Case {
        const char* what;
        SystemSelection selection;
        std::vector<std::string> systems;
        std::string error;
    } cases[] = {
        {"all", Selection(SystemSelectionKind::All),
         {"kbzt-lx01", "kqed-mx01", "ROVA-RK701", "rova-rk702", "wgbh-qpn01", "wnyc-nvx01"}, ""},
        {"none (list)", Selection(SystemSelectionKind::None),
         {"kbzt-lx01", "kqed-mx01", "ROVA-RK701", "rova-rk702", "wgbh-qpn01", "wnyc-nvx01"}, ""},
        {"type", Selection(SystemSelectionKind::Type, {}, "RK7"), {"ROVA-RK701", "rova-rk702"}, ""},
        {"type in lower case", Selection(SystemSelectionKind::Type, {}, "nvx"), {"wnyc-nvx01"}, ""},
        {"type ALL", Selection(SystemSelectionKind::Type, {}, "all"),
         {"kbzt-lx01", "kqed-mx01", "ROVA-RK701", "rova-rk702", "wgbh-qpn01", "wnyc-nvx01"}, ""},
        {"type not configured", Selection(SystemSelectionKind::Type, {}, "XYZ"), {},
         "\"XYZ\" is not a device type of the configuration (ALL, LX, MX, NVX, QPN, RK7)."},
        {"one, letter case of the folder", Selection(SystemSelectionKind::One, {"rova-rk701"}), {"ROVA-RK701"}, ""},
        {"several, in the order given", Selection(SystemSelectionKind::Several, {"wnyc-nvx01", "kbzt-lx01"}),
         {"wnyc-nvx01", "kbzt-lx01"}, ""},
        {"unknown", Selection(SystemSelectionKind::One, {"rova-rk703"}), {}, "Not a system: rova-rk703" + unknownHint},
        {"several unknown, one of a type not configured",
         Selection(SystemSelectionKind::Several, {"kbzt-lx01", "nope", "ROVA-xyz01", "spare"}), {},
         "Not systems: nope, rova-xyz01 (its type XYZ is not one of the configuration's device types), spare (not a "
         "system name: call letters, \"-\", type and number)" + unknownHint},
        {"a file that is no system", Selection(SystemSelectionKind::One, {"readme.txt"}), {},
         "Not a system: readme.txt (not a system name: call letters, \"-\", type and number)" + unknownHint},
    };
    // Any unknown name empties the whole choice. In the several-unknown case the valid kbzt-lx01
    // is not returned, and unknown names are reported in the folder's spelling, such as
    // rova-xyz01. Types match without regard to case, and "all" chooses every system.
    for (const Case& c : cases) {
        const SystemChoice choice = ChooseSystems(c.selection, kEntries, kCodes);
        EXPECT_EQ(Names(choice.systems), c.systems) << c.what;
        EXPECT_EQ(choice.error, c.error) << c.what;
    }
}

// With no matching entries, a type selection names the type, while All lists every configured
// type.
TEST(SystemChoice, NoSystemFoundIsAnError) {
    const std::vector<std::string> onlyLx = {"kbzt-lx01"};
    EXPECT_EQ(ChooseSystems(Selection(SystemSelectionKind::Type, {}, "RK7"), onlyLx, kCodes).error,
              "No system of the type RK7 is installed.");
    EXPECT_EQ(ChooseSystems(Selection(SystemSelectionKind::All), {"readme.txt"}, kCodes).error,
              "No system is installed under any of the configuration's device types (ALL, LX, MX, NVX, QPN, RK7).");
}

// The operations that write to a device, by the names engineers know them.
TEST(DeviceChangingOperations, TheBurnsTheLoadTheClearsAddressesChassisAndEditEncoding) {
    // Twelve button texts. They must be exactly the rows marked changesDevice, no more and no
    // fewer.
    const std::set<std::string> changing = {
        "Burn Software", "Burn Firmware",  "Burn SW / FW set",           "Burn Encoding",
        "Burn Logos",    "Burn FW Single", "Router Load",                "Tieline Clear",
        "Locks Clear",   "Chassis Operations", "Configure Script Addresses", "Edit Encoding"};
    std::set<std::string> found;
    // Each row must be found by its button text and by its display name, and both must return the
    // address of that same row.
    for (const OperationControl& row : kOperationControls) {
        if (row.changesDevice) found.insert(row.buttonText);
        // Found by either of its names, to the same row.
        EXPECT_EQ(FindOperationByName(row.buttonText), &row) << row.buttonText;
        EXPECT_EQ(FindOperationByName(row.displayName), &row) << row.displayName;
    }
    EXPECT_EQ(found, changing);
    // Other names that reach the device-changing rows. "router load" shows that names match
    // without regard to case.
    for (const char* name : {"Set IP Addresses", "Encoding Edit", "Burn Software/Firmware Set", "router load"})
        EXPECT_TRUE(FindOperationByName(name)->changesDevice) << name;
    for (const char* name : {"Router Save", "Encoding Save", "Get Version", "Tieline Display", "Telnet Connection"})
        EXPECT_FALSE(FindOperationByName(name)->changesDevice) << name;
    // A partial name such as "Burn", or an empty name, matches no row.
    EXPECT_EQ(FindOperationByName("Burn"), nullptr);
    EXPECT_EQ(FindOperationByName(""), nullptr);
}

// Expects Read to return 1 for the demo configuration. The device type decides which operations
// are enabled.
std::unique_ptr<CUtilityCatalogue> DemoCatalogue(const std::string& deviceType) {
    auto catalogue = std::make_unique<CUtilityCatalogue>();
    EXPECT_EQ(catalogue->Read(TARSEL_RUNNER_DEMO_CONFIGURATION, deviceType, Utf8FromLatin1), 1);
    return catalogue;
}

// Keeps the operations' order, so the order ApplyingOperations returns is checked as well.
std::vector<std::string> ButtonTexts(const std::vector<const OperationControl*>& operations) {
    std::vector<std::string> texts;
    for (const OperationControl* operation : operations) texts.push_back(operation->buttonText);
    return texts;
}

// The type is given in lower case. The list keeps the buttons' order.
TEST(OperationChoice, TheOperationsTheWindowEnablesForAType) {
    EXPECT_EQ(ButtonTexts(ApplyingOperations(*DemoCatalogue("qpn"))),
              (std::vector<std::string>{"Net Verification", "Burn Encoding", "Get Encoding", "Get System Info",
                                        "Get Version", "Telnet Connection", "Configure Script Addresses",
                                        "Save Encoding", "Edit Encoding", "Save System Info"}));
    // No system chosen: nothing applies.
    EXPECT_TRUE(ApplyingOperations(*DemoCatalogue("")).empty());
    // A block past the buttons' positions, or a button past the file's last
    // block, applies to nothing.
    CUtilityCatalogue shortFile;
    // operationCount 2 counts only the first two blocks. Entry 1 is disabled, and entry 2 is
    // enabled but past the count, so only the first button applies.
    shortFile.operationCount = 2;
    shortFile.entries[0].enabled = true;
    shortFile.entries[1].enabled = false;
    shortFile.entries[2].enabled = true;
    EXPECT_EQ(ButtonTexts(ApplyingOperations(shortFile)), std::vector<std::string>{"Net Verification"});
}

// The checks report in order: no system path, then no device types, then no operation blocks, then
// nullopt once all three are present.
TEST(OperationChoice, ConfigurationsThatCannotChooseAnything) {
    CUtilityCatalogue catalogue;
    EXPECT_EQ(ConfigurationProblem(catalogue, "C:\\x.ini"),
              "The configuration C:\\x.ini names no system folder (a SYSTEM_PATH line).");
    // A non-empty systemPath passes the first check.
    catalogue.systemPath[0] = 'C';
    catalogue.deviceTypeCount = 1;  // "DEVICE_TYPES" with no code
    EXPECT_EQ(ConfigurationProblem(catalogue, "C:\\x.ini"),
              "The configuration C:\\x.ini names no device types (a DEVICE_TYPES line), so no system can be chosen.");
    // A deviceTypeCount of 1, as for a DEVICE_TYPES line with no code, still counts as no types; 2
    // passes.
    catalogue.deviceTypeCount = 2;
    EXPECT_EQ(ConfigurationProblem(catalogue, "C:\\x.ini"), "The configuration C:\\x.ini has no operation blocks.");
    catalogue.operationCount = 1;
    EXPECT_EQ(ConfigurationProblem(catalogue, "C:\\x.ini"), std::nullopt);
    EXPECT_EQ(ConfigurationProblem(*DemoCatalogue(""), "demo"), std::nullopt);
}

// Lists the names through ListedSystems, so the plans see them sorted and typed as the window
// would.
std::vector<ListedSystem> Systems(const std::vector<std::string>& names) {
    return ListedSystems(names, kCodes);
}

// Firmware is burned on two systems with version rk7fw1.5.0, in the flagged-as-named mode.
TEST(RunPlans, WhereEachRunStartsWhichProgram) {
    const RunPlan plan = PlanRuns(TARSEL_RUNNER_DEMO_CONFIGURATION, Utf8FromLatin1,
                                  Systems({"rova-rk701", "kbzt-lx01"}), *FindOperationByName("Burn Firmware"),
                                  "rk7fw1.5.0", true);
    ASSERT_EQ(plan.error, "");
    ASSERT_EQ(plan.runs.size(), 2u);
    // The runs follow the sorted listing, so kbzt-lx01 comes first even though it is given second.
    EXPECT_EQ(plan.runs[0].system, "kbzt-lx01");
    EXPECT_EQ(plan.runs[0].deviceType, "lx");
    EXPECT_EQ(plan.runs[0].systemDirectory, "C:\\oxa\\kbzt-lx01");
    // The work folder is the system folder, then the block's DIRECTORY, then the version. The
    // program path adds PROGRAM_NAME to that folder.
    EXPECT_EQ(plan.runs[0].launch.workDir, "C:\\oxa\\kbzt-lx01\\burn\\firmware\\rk7fw1.5.0");
    EXPECT_EQ(plan.runs[0].launch.programPath, "C:\\oxa\\kbzt-lx01\\burn\\firmware\\rk7fw1.5.0\\burnfw.bat");
    EXPECT_EQ(plan.runs[0].version, "rk7fw1.5.0");
    EXPECT_EQ(plan.runs[1].launch.programPath, "C:\\oxa\\rova-rk701\\burn\\firmware\\rk7fw1.5.0\\burnfw.bat");

    // The set inserts its version into the program's name.
    const RunPlan set = PlanRuns(TARSEL_RUNNER_DEMO_CONFIGURATION, Utf8FromLatin1, Systems({"rova-rk701"}),
                                 *FindOperationByName("Burn SW / FW set"), "2.1", true);
    ASSERT_EQ(set.runs.size(), 1u);
    // The version goes before the extension: rel_.bat with version 2.1 becomes rel_2.1.bat.
    EXPECT_EQ(set.runs[0].launch.programPath, "C:\\oxa\\rova-rk701\\burn\\release\\rel_2.1.bat");
}

TEST(RunPlans, AnOperationThatDoesNotApply) {
    // Router Save is not enabled for LX or NVX in the demo configuration.
    const OperationControl& routerSave = *FindOperationByName("Router Save");
    // Named: the whole command is refused.
    const RunPlan named = PlanRuns(TARSEL_RUNNER_DEMO_CONFIGURATION, Utf8FromLatin1,
                                   Systems({"rova-rk701", "kbzt-lx01"}), routerSave, "", true);
    // With the true flag, one system the operation does not apply to refuses the whole plan, and
    // the error names that system.
    EXPECT_TRUE(named.runs.empty());
    EXPECT_EQ(named.error,
              "Router Save does not apply to kbzt-lx01: the configuration does not enable it for the type LX.");
    // All systems: those it does not apply to are left out.
    const RunPlan all = PlanRuns(TARSEL_RUNNER_DEMO_CONFIGURATION, Utf8FromLatin1,
                                 Systems({"rova-rk701", "kbzt-lx01", "rova-rk702", "wnyc-nvx01"}), routerSave, "",
                                 false);
    // With the false flag, such systems are moved to leftOut and the rest still run, with no
    // error.
    EXPECT_EQ(all.error, "");
    ASSERT_EQ(all.runs.size(), 2u);
    EXPECT_EQ(all.runs[0].system, "rova-rk701");
    EXPECT_EQ(all.runs[1].system, "rova-rk702");
    EXPECT_EQ(Names(all.leftOut), (std::vector<std::string>{"kbzt-lx01", "wnyc-nvx01"}));
    // And when it applies to none of them, nothing can run.
    const RunPlan none =
        PlanRuns(TARSEL_RUNNER_DEMO_CONFIGURATION, Utf8FromLatin1, Systems({"kbzt-lx01"}), routerSave, "", false);
    // If every system is left out, there are no runs and an error is returned.
    EXPECT_TRUE(none.runs.empty());
    EXPECT_EQ(none.error, "Router Save applies to none of the chosen systems.");
    // A configuration that cannot be read.
    const RunPlan unread =
        PlanRuns("no such configuration.ini", Utf8FromLatin1, Systems({"rova-rk701"}), routerSave, "", true);
    // An unreadable configuration is reported with its path as given.
    EXPECT_EQ(unread.error, "The configuration no such configuration.ini could not be read.");
}

}  // namespace
