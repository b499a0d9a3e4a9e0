// The Utilities window built from its real template and driven from a second
// thread, with real configuration files beside the test program and real
// system directories under C:\oxa.
#include "app/CInstallUtilityApp.h"
#include "app/CInstallUtilityDlg.h"
#include "history/HistoryFileNames.h"
#include "resources/resource.h"
#include "utilities/CUtilitiesDlg.h"
#include "utilities/runs/CLaunchRecords.h"
#include "utilities/OperationControls.h"
#include "window/SubclassedControl.h"

#include "ModalRunner.h"
#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Private message that ProbedUtilitiesDlg answers by copying its selection members into the
// Snapshot whose address comes in lParam. Probe sends it, so the members are read on the window's
// own thread while the driver thread waits.
constexpr UINT kProbeMessage = WM_APP + 71;
// Private message that only increments `settled`. Settle posts it rather than sending it, so its
// handling comes after the messages posted to the window before it.
constexpr UINT kSettleMessage = WM_APP + 72;
// Exact text of the box that reports an empty system list; the tests compare collected and
// waited-for box texts against it.
const char* const kNoSystems = "There were no system devices for this filter selection.";

// The window's selection state, read on the window's own thread.
struct Snapshot {
    // String members of the window, copied by the kProbeMessage handler; they stay empty when no
    // system or operation has set them.
    std::string filter, deviceType, systemDir, programName, directory, version;
    // Which kind of burn operation is chosen; Snapshot starts them false, so a probe that is not
    // answered reads as nothing chosen.
    bool software = false, firmware = false, set = false, singleFirmware = false;
};

// What the application keeps for the window: made before the window.
struct RunningProgramsHolder {
    // Records built from the launch-records folder beside the test program. They sit in a base
    // listed before CUtilitiesDlg, so they are fully constructed before that base's constructor
    // receives a reference to them.
    CLaunchRecords programs{LaunchRecordsFolderOf(HistoryFolderOf(testenv::TestProgramDirectory()))};
};

// Base order matters: bases are initialised in declaration order, so RunningProgramsHolder must
// stay first for `programs` to exist when CUtilitiesDlg is built.
class ProbedUtilitiesDlg : private RunningProgramsHolder, public CUtilitiesDlg {
public:
    // `programs` is the member inherited from RunningProgramsHolder, already constructed at this
    // point because of the base order.
    ProbedUtilitiesDlg() : CUtilitiesDlg(programs) {}
    // Atomic because the window thread increments it and the driver thread polls it in Settle.
    std::atomic<int> settled{0};

protected:
    // Handles the two test messages itself and passes every other message on unchanged, so the
    // window behaves as the real dialog apart from the probes.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == kProbeMessage) {
            // The Snapshot belongs to the caller of Probe. It stays valid because SendMessageA
            // does not return until this handler has filled it.
            auto* s = reinterpret_cast<Snapshot*>(lParam);
            s->filter = m_strFilter;
            s->deviceType = m_strDeviceType;
            s->systemDir = m_strSystemDir;
            s->programName = m_strProgramName;
            s->directory = m_strDirectory;
            s->version = m_strVersion;
            s->software = m_bSoftwareVersion;
            s->firmware = m_bFirmwareVersion;
            s->set = m_bSetVersion;
            s->singleFirmware = m_bSingleFirmwareVersion;
            // The probe reports itself handled with result 1; the reply value is not read by
            // Probe.
            result = 1;
            return true;
        }
        if (message == kSettleMessage) {
            // One step per handled settle message; Settle compares the value before and after
            // posting.
            ++settled;
            result = 0;
            return true;
        }
        // Everything else goes to the real dialog's handler, result included.
        return CUtilitiesDlg::OnMessage(message, wParam, lParam, result);
    }
};

// Returns a default Snapshot, empty strings and false flags, if the message is not handled.
Snapshot Probe(HWND dialog) {
    Snapshot snapshot;
    ::SendMessageA(dialog, kProbeMessage, 0, reinterpret_cast<LPARAM>(&snapshot));
    // The snapshot is complete here, since the send above has already returned.
    return snapshot;
}

// Waits until everything posted to the window before has been handled.
bool Settle(HWND dialog, ProbedUtilitiesDlg& window) {
    // The count is read before posting, so a settle message handled earlier cannot satisfy this
    // wait.
    const int before = window.settled.load();
    ::PostMessageA(dialog, kSettleMessage, 0, 0);
    // False when the count has not grown within 5000 ms, for example while the window thread is
    // stuck in a modal loop that does not pump this queue.
    return ui::WaitUntil([&] { return window.settled.load() > before; }, 5000);
}

// True only for BST_CHECKED; an indeterminate state counts as unchecked.
bool Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
// Enabled state of the child with this id.
bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

// The begin/end keywords of the 24 operation blocks, in button order.
const char* const kBlockKeywords[kOperationCount] = {
    "NET_VERIFICATION", "BURN_SOFTWARE",  "BURN_FIRMWARE",  "BURN_SOFTWARE_FIRMWARE", "BURN_ENCODING",
    "GET_ENCODING",     "BURN_LOGOS",     "GET_SYSTEM_INFO", "GET_VERSION",          "GET_REVISION",
    "NFS_MOUNT",        "TELNET_CONNECTION", "ROUTER_SAVE", "ROUTER_LOAD",           "TIELINE_DISPLAY",
    "TIELINE_CLEAR",    "LOCKS_DISPLAY",  "LOCKS_CLEAR",    "BURN_FW_SINGLE",         "SET_IP_ADRS",
    "CHASSIS_OPERATIONS", "ENCODING_SAVE", "ENCODING_EDIT", "SAVE_SYSTEM_INFO"};

// DEVICES of each position in the standard file. Telnet Connection (12)
// does not apply to RK7.
const char* const kDevices[kOperationCount] = {
    "RK7 LX", "RK7 LX", "RK7", "RK7", "NVX", "NVX", "LX", "RK7 LX NVX", "RK7", "RK7", "RK7", "LX NVX",
    "RK7",    "LX",     "RK7", "LX",  "RK7", "LX",  "RK7", "LX",        "RK7", "LX",  "RK7", "LX"};

// Folder of each position's block. The burn positions (2, 3, 4 and 19) point at the burn folders
// SetUp builds under rova-rk701; every other position gets "op<n>", e.g. position 9 gives "op9".
std::string DirectoryOf(int position) {
    switch (position) {
    case 2: return "burn\\software";
    case 3: return "burn\\firmware";
    case 4: return "burn\\release";
    case 19: return "burn\\single";
    default: return "op" + std::to_string(position);
    }
}

// Program of each position's block. The release program is "rel_.bat", whose stem is the prefix of
// the release batch files SetUp writes; the others follow "prog<n>.bat", e.g. 12 gives
// "prog12.bat".
std::string ProgramOf(int position) {
    switch (position) {
    case 2: return "burnsw.bat";
    case 3: return "burnfw.bat";
    case 4: return "rel_.bat";
    case 19: return "burnone.bat";
    default: return "prog" + std::to_string(position) + ".bat";
    }
}

// One block of the configuration, with a 1-based position. Position 9, for example, gives
// GET_VERSION_BEGIN, DIRECTORY op9, PROGRAM_NAME prog9.bat, DEVICES RK7, GET_VERSION_END, with
// tabs between key and value.
std::string Block(int position) {
    const std::string keyword = kBlockKeywords[position - 1];
    return keyword + "_BEGIN\nDIRECTORY\t" + DirectoryOf(position) + "\nPROGRAM_NAME\t" + ProgramOf(position) +
           "\nDEVICES\t" + kDevices[position - 1] + "\n" + keyword + "_END\n";
}

// Comment line, system path, device types and timer ticks. Tests that vary the filter codes pass
// their own DEVICE_TYPES line, which must end in a newline.
std::string Header(const std::string& deviceTypesLine = "DEVICE_TYPES ALL, LX, MX, NVX, QPN, RK7\n") {
    return "; configuration of the window tests\nSYSTEM_PATH C:\\oxa\n" + deviceTypesLine + "TIMER_TICKS 15\n";
}

// Header followed by blocks 1 to `blocks` in button order. With `blocks` of 10, the buttons from
// position 11 on have no entry.
std::string Configuration(int blocks = kOperationCount, const std::string& header = Header()) {
    std::string text = header;
    for (int position = 1; position <= blocks; ++position) text += Block(position);
    return text;
}

// Each test starts from a freshly built system tree and the standard configuration, and leaves
// neither behind.
class UtilitiesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Removes the whole tree first, so folders left by an earlier test cannot show up in the
        // system lists.
        testenv::RemoveTree("C:\\oxa");
        // Creating a system folder fails while the root is missing; MakeRoot then creates the root
        // and retries. The names cover dashed types, a type only some headers list, a name without
        // a dash and a short name.
        for (const char* system : {"rova-rk701", "rova-rk702", "kbzt-lx01", "rova-xyz01", "nodash", "abc-01"})
            ::CreateDirectoryA(("C:\\oxa\\" + std::string(system)).c_str(), nullptr) || MakeRoot(system);
        // Two plain files in the root. The standard expected lists include "file-rk799" but never
        // "readme.txt".
        testenv::WriteFile("C:\\oxa\\readme.txt", "not a system");
        testenv::WriteFile("C:\\oxa\\file-rk799", "a file named like a system");
        // Only this system gets burn folders, so it is the one the version-list tests select.
        const std::string rk7 = "C:\\oxa\\rova-rk701\\";
        // Software and firmware entries mix case, a bracketed name, another device's prefix and an
        // unrelated folder. The tests expect only the rk7-prefixed names in the lists.
        for (const char* dir : {"burn", "burn\\software", "burn\\firmware", "burn\\single", "burn\\release",
                                "burn\\software\\rk7sw2.1", "burn\\software\\RK7SW2.2", "burn\\software\\rk7sw[3.0]",
                                "burn\\software\\lxsw1.0", "burn\\software\\archive", "burn\\firmware\\rk7fw1.4",
                                "burn\\firmware\\rk7fw1.5", "burn\\single\\rk7fw1.5-cpu"})
            ::CreateDirectoryA((rk7 + dir).c_str(), nullptr);
        // A file, not a folder, with the software prefix; the software list is expected to include
        // it.
        testenv::WriteFile(rk7 + "burn\\software\\rk7sw-notes.txt", "notes");
        // Release files. The set's expected versions are "2.1" and "v3_b", so "readme.bat" and the
        // ".txt" file are expected to be left out.
        for (const char* file : {"rel_2.1.bat", "rel_v3_b.bat", "readme.bat", "rel_4.0.txt"})
            testenv::WriteFile(rk7 + "burn\\release\\" + file, "@echo off\r\n");
        // All 24 blocks with the standard header; tests that need another file overwrite it.
        WriteConfiguration(Configuration());
    }
    // Runs even when the test fails, so the next test again finds no configuration file and no
    // tree.
    void TearDown() override {
        ::SetCurrentDirectoryA(programDir.c_str());
        ::DeleteFileA(configPath.c_str());
        testenv::RemoveTree("C:\\oxa");
    }

    // Creates the root, whose failure when it already exists is ignored, then the system folder;
    // returns whether that second creation succeeded.
    static bool MakeRoot(const char* system) {
        ::CreateDirectoryA("C:\\oxa", nullptr);
        return ::CreateDirectoryA(("C:\\oxa\\" + std::string(system)).c_str(), nullptr) != FALSE;
    }
    // Writes beside the test program, where the window reads its configuration when it opens.
    void WriteConfiguration(const std::string& text) const { testenv::WriteFile(configPath, text); }

    // Runs the window; message boxes that appear while it opens are answered
    // with OK and their texts returned in `openingMessages`.
    INT_PTR Run(ProbedUtilitiesDlg& dialog, const std::function<void(HWND)>& driver,
                std::vector<std::string>* openingMessages = nullptr) {
        // Set once the window is up, telling the answering thread to stop polling.
        std::atomic<bool> opened{false};
        // Only the answering thread writes this until it has been joined, so no lock is needed.
        std::vector<std::string> messages;
        // Boxes shown while the window opens keep RunModal from calling the driver, so a second
        // thread polls for them every 100 ms, answers OK and records each text.
        std::thread answerer([&] {
            while (!opened.load()) {
                const ui::MessageBoxInfo box = ui::WaitForMessageBox(0, 100);
                if (box.hwnd == nullptr) continue;
                messages.push_back(box.text);
                ui::AnswerMessageBox(box.hwnd, IDOK);
            }
        });
        // The driver is called only once the window is up. It stops and joins the answerer before
        // copying `messages`, so the list is complete and boxes the test itself waits for are not
        // answered behind its back.
        const INT_PTR result = ui::RunModal(dialog, [&](HWND hwnd) {
            opened = true;
            answerer.join();
            if (openingMessages != nullptr) *openingMessages = messages;
            driver(hwnd);
        });
        // If the window never reached the driver, the answerer is still running. It must be
        // stopped and joined here, because destroying a joinable std::thread terminates the
        // program.
        if (answerer.joinable()) {
            opened = true;
            answerer.join();
        }
        // The value the modal window ended with, e.g. IDCANCEL after Done.
        return result;
    }

    // Selects a system and waits until the window has handled it.
    static void SelectSystem(HWND hwnd, ProbedUtilitiesDlg& dialog, const std::string& name) {
        // Fails the test, and stops the caller's helper, when the name is not in the list; Settle
        // then waits until the window has handled the selection before state is read.
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_SYSTEM_LIST, name)) << name;
        ASSERT_TRUE(Settle(hwnd, dialog));
    }
    // Clicks an operation's radio button, waits until the window has handled the click, then
    // checks that the button shows as chosen.
    static void Choose(HWND hwnd, ProbedUtilitiesDlg& dialog, int button) {
        ui::ClickItem(hwnd, button);
        ASSERT_TRUE(Settle(hwnd, dialog));
        EXPECT_TRUE(Checked(hwnd, button)) << button;
    }

    // The folder the window reads its configuration from, and the one the current directory is
    // restored to in TearDown.
    const std::string programDir = testenv::TestProgramDirectory();
    const std::string configPath = programDir + "\\TarselInstallUtility.ini";
};

// Checks the window against its template: caption, styles, client size, and each child's class,
// id, text, place and size in creation order, then the first focus and the first Tab step.
TEST_F(UtilitiesWindowTest, TemplateCaptionStylesControlsAndTabOrder) {
    ProbedUtilitiesDlg dialog;
    Run(dialog, [&](HWND hwnd) {
        EXPECT_EQ(ui::GetText(hwnd), "Halvern Utilities");
        const LONG_PTR style = ::GetWindowLongPtrA(hwnd, GWL_STYLE);
        EXPECT_TRUE(style & WS_CAPTION);
        EXPECT_TRUE(style & WS_SYSMENU);
        EXPECT_TRUE(style & WS_POPUP);
        EXPECT_TRUE(::GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);  // title-bar help button
        EXPECT_TRUE(style & DS_MODALFRAME);
        EXPECT_TRUE(style & DS_CONTEXTHELP);
        // The template's size in dialog units; MapDialogRect converts it to pixels with the
        // dialog's own font, so the check holds at any DPI.
        RECT size{0, 0, 302, 339};
        ::MapDialogRect(hwnd, &size);
        RECT client{};
        ::GetClientRect(hwnd, &client);
        EXPECT_EQ(client.right, size.right);
        EXPECT_EQ(client.bottom, size.bottom);

        // One row per child in template order; -1 is the id of the unnamed labels, and `box` holds
        // x, y, width and height.
        struct Item {
            int id;
            const char* cls;
            const char* text;
            RECT box;  // dialog units: x, y, width, height
        } items[] = {
            {IDC_FILTER, "ComboBox", nullptr, {31, 28, 48, 82}},
            {IDC_SYSTEM_LIST, "ComboBox", nullptr, {98, 28, 124, 86}},
            {IDC_BURN_ENCODING, "Button", "Burn Encoding", {27, 68, 62, 10}},
            {IDC_BURN_SOFTWARE, "Button", "Burn Software", {27, 82, 58, 10}},
            {IDC_BURN_FIRMWARE, "Button", "Burn Firmware", {27, 95, 62, 10}},
            {IDC_BURN_FW_SINGLE, "Button", "Burn FW Single", {27, 108, 69, 10}},
            {IDC_BURN_SET, "Button", "Burn SW / FW set", {27, 122, 75, 10}},
            {IDC_BURN_LOGOS, "Button", "Burn Logos", {27, 135, 53, 10}},
            {IDC_CHASSIS_OPERATIONS, "Button", "Chassis Operations", {27, 149, 81, 10}},
            {IDC_CONFIGURE_SCRIPT_ADDRESSES, "Button", "Configure Script Addresses", {27, 162, 98, 10}},
            {IDC_EDIT_ENCODING, "Button", "Edit Encoding", {129, 68, 61, 10}},
            {IDC_GET_ENCODING, "Button", "Get Encoding", {129, 82, 58, 10}},
            {IDC_GET_SYSTEM_INFO, "Button", "Get System Info", {129, 95, 65, 10}},
            {IDC_GET_VERSION, "Button", "Get Version", {129, 108, 53, 10}},
            {IDC_GET_REVISION, "Button", "Get Revision", {129, 122, 56, 10}},
            {IDC_LOCKS_DISPLAY, "Button", "Locks Display", {129, 135, 60, 10}},
            {IDC_LOCKS_CLEAR, "Button", "Locks Clear", {129, 148, 54, 10}},
            {IDC_NET_VERIFICATION, "Button", "Net Verification", {129, 162, 63, 10}},
            {IDC_NFS_MOUNT, "Button", "NFS Mount", {208, 68, 50, 10}},
            {IDC_ROUTER_SAVE, "Button", "Router Save", {208, 82, 54, 10}},
            {IDC_ROUTER_LOAD, "Button", "Router Load", {208, 95, 55, 10}},
            {IDC_SAVE_ENCODING, "Button", "Save Encoding", {208, 108, 65, 10}},
            {IDC_SAVE_SYSTEM_INFO, "Button", "Save System Info", {208, 122, 73, 10}},
            {IDC_TIELINE_DISPLAY, "Button", "Tieline Display", {208, 135, 62, 10}},
            {IDC_TIELINE_CLEAR, "Button", "Tieline Clear", {208, 148, 56, 10}},
            {IDC_TELNET_CONNECTION, "Button", "Telnet Connection", {208, 162, 73, 10}},
            {IDC_VERSION_LIST, "ComboBox", nullptr, {32, 196, 239, 84}},
            {IDC_EXECUTE, "Button", "Execute Utility", {31, 215, 83, 14}},
            {IDC_UTILITIES_DONE, "Button", "Done", {188, 214, 83, 14}},
            {IDC_STATUS, "Edit", nullptr, {31, 235, 239, 14}},
            {IDC_GROUP_UTILITIES, "Button", "Utilities", {14, 53, 274, 127}},
            {-1, "Static", "Device Type Filter", {26, 14, 60, 8}},
            {-1, "Static", "Select System:", {116, 14, 58, 8}},
            {IDC_VERSION_LABEL, "Static", "Select Software/Firmware Version:", {103, 184, 116, 8}},
            {IDC_MESSAGES, "RichEdit50W", nullptr, {31, 256, 239, 70}},
        };
        // Template order: the children in creation order.
        HWND child = ::GetWindow(hwnd, GW_CHILD);
        // Walks the children in the same order as the table, so a child added, dropped or
        // reordered shows up as a mismatch here.
        for (const Item& item : items) {
            ASSERT_NE(child, nullptr) << item.id;
            char cls[32] = "";
            ::GetClassNameA(child, cls, sizeof(cls));
            EXPECT_STREQ(cls, item.cls) << item.id;
            // The id is read through a short, so a stored 0xFFFF comes back as -1 and matches the
            // labels' rows.
            EXPECT_EQ(static_cast<int>(static_cast<short>(::GetDlgCtrlID(child))), item.id);
            if (item.text != nullptr) {
                EXPECT_EQ(ui::GetText(child), item.text);
            }
            // MapDialogRect converts each member on its own, so right and bottom become the width
            // and height in pixels rather than corners.
            RECT expected = item.box;  // place and size are converted separately
            ::MapDialogRect(hwnd, &expected);
            RECT actual{};
            ::GetWindowRect(child, &actual);
            ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&actual), 2);
            EXPECT_EQ(actual.left, expected.left) << item.id;
            EXPECT_EQ(actual.top, expected.top) << item.id;
            EXPECT_EQ(actual.right - actual.left, expected.right) << item.id;
            // The template height of a combo box is that of its open list, so only other classes
            // have their height checked.
            if (std::string(item.cls) != "ComboBox") {
                EXPECT_EQ(actual.bottom - actual.top, expected.bottom) << item.id;  // a closed combo box is one line high
            }
            child = ::GetWindow(child, GW_HWNDNEXT);
        }
        // No child beyond the table's last row.
        EXPECT_EQ(child, nullptr);

        const auto styleOf = [&](int id) { return ::GetWindowLongPtrA(::GetDlgItem(hwnd, id), GWL_STYLE); };
        // Both bits must be set; the mask keeps other style bits from affecting the comparison.
        EXPECT_EQ(styleOf(IDC_FILTER) & (CBS_DROPDOWNLIST | CBS_SORT), CBS_DROPDOWNLIST | CBS_SORT);
        EXPECT_EQ(styleOf(IDC_SYSTEM_LIST) & (CBS_DROPDOWNLIST | CBS_SORT | CBS_AUTOHSCROLL),
                  CBS_DROPDOWNLIST | CBS_SORT | CBS_AUTOHSCROLL);
        // CBS_SORT must be clear here, so version names stay in the order the window adds them
        // rather than alphabetical order.
        EXPECT_EQ(styleOf(IDC_VERSION_LIST) & (CBS_DROPDOWNLIST | CBS_SORT), CBS_DROPDOWNLIST);
        // The status field can only be read, and centres and scrolls its text.
        EXPECT_EQ(styleOf(IDC_STATUS) & (ES_READONLY | ES_CENTER | ES_AUTOHSCROLL), ES_READONLY | ES_CENTER | ES_AUTOHSCROLL);
        EXPECT_EQ(styleOf(IDC_MESSAGES) & (ES_READONLY | ES_MULTILINE | WS_VSCROLL), ES_READONLY | ES_MULTILINE | WS_VSCROLL);
        // Either a plain border or a client edge passes, since a 3-D dialog may turn one into the
        // other.
        for (int id : {IDC_STATUS, IDC_MESSAGES}) {
            // A border; in a 3-D dialog the system draws it as a sunken edge.
            const bool border = (styleOf(id) & WS_BORDER) ||
                                (::GetWindowLongPtrA(::GetDlgItem(hwnd, id), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
            EXPECT_TRUE(border) << id;
        }
        // The low four style bits hold the button type; each operation control must be an
        // automatic radio button.
        for (const OperationControl& row : kOperationControls)
            EXPECT_EQ(styleOf(row.controlId) & 0x0F, BS_AUTORADIOBUTTON) << row.controlId;
        // The first focus is the filter; Tab goes on to the system list.
        EXPECT_EQ(ui::FocusedItem(hwnd), ::GetDlgItem(hwnd, IDC_FILTER));
        // The next Tab stop after the filter, searching forward.
        EXPECT_EQ(::GetNextDlgTabItem(hwnd, ::GetDlgItem(hwnd, IDC_FILTER), FALSE), ::GetDlgItem(hwnd, IDC_SYSTEM_LIST));
    });
}

// The window just opened with the standard configuration: no system selected, every operation
// button disabled and unchecked, the version list empty and disabled, and no message box.
TEST_F(UtilitiesWindowTest, OpeningState) {
    ProbedUtilitiesDlg dialog;
    std::vector<std::string> messages;
    Run(
        dialog,
        [&](HWND hwnd) {
            for (const OperationControl& row : kOperationControls) {
                EXPECT_FALSE(Enabled(hwnd, row.controlId)) << row.controlId;
                EXPECT_FALSE(Checked(hwnd, row.controlId)) << row.controlId;
            }
            EXPECT_FALSE(Enabled(hwnd, IDC_VERSION_LIST));
            EXPECT_FALSE(Enabled(hwnd, IDC_VERSION_LABEL));
            EXPECT_TRUE(ui::ComboItems(hwnd, IDC_VERSION_LIST).empty());
            EXPECT_TRUE(Enabled(hwnd, IDC_EXECUTE));
            EXPECT_TRUE(Enabled(hwnd, IDC_UTILITIES_DONE));
            // CB_ERR means no system is selected, although the list has entries.
            EXPECT_EQ(ui::ComboSelection(hwnd, IDC_SYSTEM_LIST), CB_ERR);
            // Both icon sizes are set on the window.
            EXPECT_NE(::SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0), 0);
            EXPECT_NE(::SendMessageA(hwnd, WM_GETICON, ICON_SMALL, 0), 0);
            // Filter "ALL" is chosen on opening while the device type, system and program are
            // still empty.
            const Snapshot state = Probe(hwnd);
            EXPECT_EQ(state.filter, "ALL");
            EXPECT_EQ(state.deviceType, "");
            EXPECT_EQ(state.systemDir, "");
            EXPECT_EQ(state.programName, "");
        },
        &messages);
    // The standard configuration finds systems, so opening shows no box.
    EXPECT_TRUE(messages.empty());
}

// The filter list is the empty entry followed by the codes in sorted order. The first non-empty
// entry after sorting is chosen, and the system list shows that filter's names.
TEST_F(UtilitiesWindowTest, FilterListAndSystemsPerFilter) {
    struct Case {
        std::string codes;       // DEVICE_TYPES line
        std::vector<std::string> filterItems;
        std::string firstFilter;
        std::vector<std::string> firstSystems;
    } cases[] = {
        {"DEVICE_TYPES ALL, LX, MX, NVX, QPN, RK7\n",
         {"", "ALL", "LX", "MX", "NVX", "QPN", "RK7"},
         "ALL",
         {"file-rk799", "kbzt-lx01", "rova-rk701", "rova-rk702"}},  // files are listed like directories
        // A code that sorts before ALL becomes the first filter.
        {"DEVICE_TYPES RK7 ALL XYZ AAA\n", {"", "AAA", "ALL", "RK7", "XYZ"}, "AAA", {}},
    };
    // Each case writes its own configuration and opens a fresh window, because the window reads
    // the file when it opens.
    for (const Case& c : cases) {
        WriteConfiguration(Configuration(kOperationCount, Header(c.codes)));
        ProbedUtilitiesDlg dialog;
        std::vector<std::string> messages;
        Run(
            dialog,
            [&](HWND hwnd) {
                EXPECT_EQ(ui::ComboItems(hwnd, IDC_FILTER), c.filterItems);
                EXPECT_EQ(ui::ComboSelectedText(hwnd, IDC_FILTER), c.firstFilter);
                EXPECT_EQ(Probe(hwnd).filter, c.firstFilter);
                EXPECT_EQ(ui::ComboItems(hwnd, IDC_SYSTEM_LIST), c.firstSystems);
            },
            &messages);
        // The box appears while opening only when the first filter lists no system, as for "AAA"
        // in the second case.
        EXPECT_EQ(messages, c.firstSystems.empty() ? std::vector<std::string>{kNoSystems} : std::vector<std::string>{});
    }
}

TEST_F(UtilitiesWindowTest, ChangingTheFilterListsItsSystems) {
    // XYZ is a code in this header, so "rova-xyz01" is listed under its own filter and also under
    // ALL.
    WriteConfiguration(Configuration(kOperationCount, Header("DEVICE_TYPES ALL RK7 LX XYZ NVX\n")));
    struct Case {
        const char* filter;
        std::vector<std::string> systems;
    } cases[] = {
        {"RK7", {"file-rk799", "rova-rk701", "rova-rk702"}},
        {"ALL", {"file-rk799", "kbzt-lx01", "rova-rk701", "rova-rk702", "rova-xyz01"}},  // XYZ is a code here
        {"XYZ", {"rova-xyz01"}},
        {"", {"abc-01"}},  // the empty entry lists the names with an empty type
        {"LX", {"kbzt-lx01"}},
    };
    // The five filters are chosen one after another in the same window.
    ProbedUtilitiesDlg dialog;
    Run(dialog, [&](HWND hwnd) {
        for (const Case& c : cases) {
            // Waits after each selection, because reading the list before the window has handled
            // the change would see the old names.
            ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_FILTER, c.filter));
            ASSERT_TRUE(Settle(hwnd, dialog));
            EXPECT_EQ(ui::ComboItems(hwnd, IDC_SYSTEM_LIST), c.systems) << c.filter;
            EXPECT_EQ(Probe(hwnd).filter, c.filter);
        }
        // No system of the type: the message, and the operation buttons are
        // disabled again even after a system had been selected.
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_FILTER, "RK7"));
        ASSERT_TRUE(Settle(hwnd, dialog));
        SelectSystem(hwnd, dialog, "rova-rk701");
        EXPECT_TRUE(Enabled(hwnd, IDC_BURN_SOFTWARE));
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_FILTER, "NVX"));
        // The box is shown while the window handles the change, so the test waits for it instead
        // of settling first.
        const ui::MessageBoxInfo box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr);
        EXPECT_EQ(box.text, kNoSystems);
        EXPECT_EQ(box.caption, "Tarsel Install Utility");
        EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
        EXPECT_FALSE(box.hasIcon);
        ASSERT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));
        // Settles after answering, since the window clears the list and buttons only once the box
        // has closed.
        ASSERT_TRUE(Settle(hwnd, dialog));
        EXPECT_TRUE(ui::ComboItems(hwnd, IDC_SYSTEM_LIST).empty());
        for (const OperationControl& row : kOperationControls) {
            EXPECT_FALSE(Enabled(hwnd, row.controlId)) << row.controlId;
            EXPECT_FALSE(Checked(hwnd, row.controlId)) << row.controlId;
        }
        // The last system's selection state stays until another system is chosen.
        EXPECT_EQ(Probe(hwnd).systemDir, "C:\\oxa\\rova-rk701");
    });
}

// No DEVICE_TYPES line, no codes after the key, or no configuration file: nothing is selected in
// the filter, no system is listed and the empty-list box appears once.
TEST_F(UtilitiesWindowTest, NoCodesOrNoFileListsNothing) {
    struct Case {
        const char* name;
        bool writeFile;
        std::string header;
        std::vector<std::string> filterItems;
    } cases[] = {
        {"no DEVICE_TYPES line", true, "SYSTEM_PATH C:\\oxa\n", {}},
        {"DEVICE_TYPES without codes", true, "SYSTEM_PATH C:\\oxa\nDEVICE_TYPES\n", {""}},
        {"no configuration file", false, "", {}},
    };
    for (const Case& c : cases) {
        // The third case deletes the file instead of writing one.
        if (c.writeFile) {
            WriteConfiguration(Configuration(kOperationCount, c.header));
        } else {
            ::DeleteFileA(configPath.c_str());
        }
        ProbedUtilitiesDlg dialog;
        std::vector<std::string> messages;
        Run(
            dialog,
            [&](HWND hwnd) {
                EXPECT_EQ(ui::ComboItems(hwnd, IDC_FILTER), c.filterItems) << c.name;
                EXPECT_EQ(ui::ComboSelection(hwnd, IDC_FILTER), CB_ERR) << c.name;
                EXPECT_TRUE(ui::ComboItems(hwnd, IDC_SYSTEM_LIST).empty()) << c.name;
                EXPECT_EQ(Probe(hwnd).filter, "") << c.name;
            },
            &messages);
        EXPECT_EQ(messages, std::vector<std::string>{kNoSystems}) << c.name;
    }
}

// Selecting an RK7 system enables exactly the operations whose DEVICES include RK7, checks Telnet
// Connection, and clears the status and messages to a single space.
TEST_F(UtilitiesWindowTest, SelectingASystemEnablesItsOperations) {
    ProbedUtilitiesDlg dialog;
    Run(dialog, [&](HWND hwnd) {
        // Old texts are set first, so the clearing done by the selection can be seen.
        ui::SetItemText(hwnd, IDC_STATUS, "OPERATION COMPLETED");
        ui::SetItemText(hwnd, IDC_MESSAGES, "old messages");
        SelectSystem(hwnd, dialog, "rova-rk701");
        for (int position = 1; position <= kOperationCount; ++position) {
            const int id = kOperationControls[position - 1].controlId;
            // A substring test, so combined entries like "RK7 LX NVX" count as applying.
            const bool applies = std::string(kDevices[position - 1]).find("RK7") != std::string::npos;
            EXPECT_EQ(Enabled(hwnd, id), applies) << "position " << position;
            EXPECT_EQ(Checked(hwnd, id), id == IDC_TELNET_CONNECTION) << "position " << position;
        }
        EXPECT_FALSE(Enabled(hwnd, IDC_TELNET_CONNECTION));  // chosen although it does not apply
        // Status and messages become one space, not an empty string.
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_STATUS), " ");
        EXPECT_EQ(ui::GetItemTextCrLf(hwnd, IDC_MESSAGES), " ");
        Snapshot state = Probe(hwnd);
        EXPECT_EQ(state.deviceType, "rk7");
        EXPECT_EQ(state.systemDir, "C:\\oxa\\rova-rk701");
        // Program and folder come from the block of the checked button, position 12.
        EXPECT_EQ(state.programName, "prog12.bat");  // Telnet Connection is the chosen operation
        EXPECT_EQ(state.directory, "op12");

        // A version list in use is emptied by the next system selection.
        Choose(hwnd, dialog, IDC_BURN_SOFTWARE);
        EXPECT_FALSE(ui::ComboItems(hwnd, IDC_VERSION_LIST).empty());
        SelectSystem(hwnd, dialog, "kbzt-lx01");
        EXPECT_TRUE(ui::ComboItems(hwnd, IDC_VERSION_LIST).empty());
        EXPECT_FALSE(Enabled(hwnd, IDC_VERSION_LIST));
        for (int position = 1; position <= kOperationCount; ++position) {
            // Now the LX positions are the ones enabled.
            const bool applies = std::string(kDevices[position - 1]).find("LX") != std::string::npos;
            EXPECT_EQ(Enabled(hwnd, kOperationControls[position - 1].controlId), applies) << "position " << position;
        }
        EXPECT_TRUE(Checked(hwnd, IDC_TELNET_CONNECTION));
        EXPECT_FALSE(Checked(hwnd, IDC_BURN_SOFTWARE));
        state = Probe(hwnd);
        EXPECT_EQ(state.deviceType, "lx");
        EXPECT_EQ(state.systemDir, "C:\\oxa\\kbzt-lx01");
        EXPECT_FALSE(state.software);
    });
}

// With only ten blocks, buttons 11 to 24 keep the template's enabled state both before and after a
// system is selected, while buttons 1 to 10 follow their DEVICES.
TEST_F(UtilitiesWindowTest, ButtonsPastTheLastBlockAreLeftAsTheTemplateHasThem) {
    WriteConfiguration(Configuration(10));
    ProbedUtilitiesDlg dialog;
    Run(dialog, [&](HWND hwnd) {
        for (int position = 1; position <= kOperationCount; ++position)
            EXPECT_EQ(Enabled(hwnd, kOperationControls[position - 1].controlId), position > 10) << position;
        SelectSystem(hwnd, dialog, "rova-rk701");
        for (int position = 11; position <= kOperationCount; ++position)
            EXPECT_TRUE(Enabled(hwnd, kOperationControls[position - 1].controlId)) << position;
        // An operation past the file's blocks can be chosen; it has no entry, so
        // the previous (here: none found for Telnet either) names stay.
        Choose(hwnd, dialog, IDC_ROUTER_SAVE);
        // Router Save has no block, so the program name is still the empty one left from the
        // Telnet Connection selection.
        EXPECT_EQ(Probe(hwnd).programName, "");
    });
}

// Each burn operation fills the version list with "SELECT VERSION" and the entries of its folder,
// enables the list and its label, and sets exactly one kind flag.
TEST_F(UtilitiesWindowTest, BurnOperationsListTheirVersions) {
    struct Case {
        int button;
        const char* program;
        const char* directory;
        // A set, because the order of the names is the search's; the size check below catches
        // duplicates the set would hide.
        std::set<std::string> versions;  // in the order the search returns them
        bool software, firmware, set, singleFirmware;
    } cases[] = {
        {IDC_BURN_SOFTWARE, "burnsw.bat", "burn\\software",
         {"rk7sw2.1", "RK7SW2.2", "rk7sw[3.0]", "rk7sw-notes.txt"}, true, false, false, false},
        {IDC_BURN_FIRMWARE, "burnfw.bat", "burn\\firmware", {"rk7fw1.4", "rk7fw1.5"}, false, true, false, false},
        {IDC_BURN_FW_SINGLE, "burnone.bat", "burn\\single", {"rk7fw1.5-cpu"}, false, false, false, true},
        {IDC_BURN_SET, "rel_.bat", "burn\\release", {"2.1", "v3_b"}, false, false, true, false},
    };
    ProbedUtilitiesDlg dialog;
    Run(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd, dialog, "rova-rk701");
        for (const Case& c : cases) {
            Choose(hwnd, dialog, c.button);
            const std::vector<std::string> items = ui::ComboItems(hwnd, IDC_VERSION_LIST);
            ASSERT_FALSE(items.empty()) << c.button;
            EXPECT_EQ(items.front(), "SELECT VERSION");
            EXPECT_EQ(std::set<std::string>(items.begin() + 1, items.end()), c.versions) << c.button;
            EXPECT_EQ(items.size(), c.versions.size() + 1) << c.button;
            // The prompt entry is selected first.
            EXPECT_EQ(ui::ComboSelection(hwnd, IDC_VERSION_LIST), 0);
            EXPECT_TRUE(Enabled(hwnd, IDC_VERSION_LIST));
            EXPECT_TRUE(Enabled(hwnd, IDC_VERSION_LABEL));
            const Snapshot state = Probe(hwnd);
            EXPECT_EQ(state.programName, c.program);
            EXPECT_EQ(state.directory, c.directory);
            // The prompt being selected does not count as a chosen version.
            EXPECT_EQ(state.version, "");  // the window's own selection is no choice
            EXPECT_EQ(state.software, c.software) << c.button;
            EXPECT_EQ(state.firmware, c.firmware) << c.button;
            EXPECT_EQ(state.set, c.set) << c.button;
            EXPECT_EQ(state.singleFirmware, c.singleFirmware) << c.button;
        }
    });
}

// Brackets are dropped from a chosen name, e.g. "rk7sw[3.0]" becomes "rk7sw3.0"; the prompt entry,
// when chosen, is stored as it is written.
TEST_F(UtilitiesWindowTest, ChosenVersionLosesItsBracketsAndNonVersionOperationsKeepIt) {
    ProbedUtilitiesDlg dialog;
    Run(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd, dialog, "rova-rk701");
        Choose(hwnd, dialog, IDC_BURN_SOFTWARE);
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_VERSION_LIST, "rk7sw[3.0]"));
        ASSERT_TRUE(Settle(hwnd, dialog));
        EXPECT_EQ(Probe(hwnd).version, "rk7sw3.0");
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_VERSION_LIST, "SELECT VERSION"));
        ASSERT_TRUE(Settle(hwnd, dialog));
        EXPECT_EQ(Probe(hwnd).version, "SELECT VERSION");
        ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_VERSION_LIST, "RK7SW2.2"));
        ASSERT_TRUE(Settle(hwnd, dialog));

        // A non-burn operation empties and disables the list but keeps the last version chosen,
        // "RK7SW2.2".
        Choose(hwnd, dialog, IDC_GET_VERSION);
        EXPECT_TRUE(ui::ComboItems(hwnd, IDC_VERSION_LIST).empty());
        EXPECT_FALSE(Enabled(hwnd, IDC_VERSION_LIST));
        EXPECT_FALSE(Enabled(hwnd, IDC_VERSION_LABEL));
        const Snapshot state = Probe(hwnd);
        EXPECT_EQ(state.version, "RK7SW2.2");
        EXPECT_EQ(state.programName, "prog9.bat");
        EXPECT_EQ(state.directory, "op9");
        EXPECT_FALSE(state.software || state.firmware || state.set || state.singleFirmware);

        // Choosing a burn operation again starts without a version.
        Choose(hwnd, dialog, IDC_BURN_FIRMWARE);
        // Choosing a burn operation again clears the version to the empty string.
        EXPECT_EQ(Probe(hwnd).version, "");
    });
}

// The set's block is placed before Burn Software's. Its keyword begins with BURN_SOFTWARE, so the
// window takes the set's program and folder for Burn Software while still setting the software
// flag.
TEST_F(UtilitiesWindowTest, DisplayNameFindsTheFirstBlockItBegins) {
    // The set's block ("Burn Software/Firmware Set") before Burn Software's:
    // Burn Software finds the set's entry.
    std::string text = Header() + Block(1) + Block(4) + Block(3) + Block(2);
    // The remaining blocks keep their usual order.
    for (int position = 5; position <= kOperationCount; ++position) text += Block(position);
    WriteConfiguration(text);
    ProbedUtilitiesDlg dialog;
    Run(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd, dialog, "rova-rk701");
        Choose(hwnd, dialog, IDC_BURN_SOFTWARE);
        const Snapshot state = Probe(hwnd);
        EXPECT_EQ(state.programName, "rel_.bat");
        EXPECT_EQ(state.directory, "burn\\release");
        EXPECT_TRUE(state.software);
        // The software prefix is searched in the set's directory: nothing there.
        EXPECT_EQ(ui::ComboItems(hwnd, IDC_VERSION_LIST), std::vector<std::string>{"SELECT VERSION"});
    });
}

// Enter on the filter, the system list, a radio button or the version list moves focus to the next
// Tab stop. On Execute it presses the button and keeps focus there; on Done it closes the window
// with IDCANCEL.
TEST_F(UtilitiesWindowTest, EnterMovesOnExceptOnExecuteAndDone) {
    ProbedUtilitiesDlg dialog;
    const INT_PTR result = Run(dialog, [&](HWND hwnd) {
        SelectSystem(hwnd, dialog, "rova-rk701");
        for (int id : {IDC_FILTER, IDC_SYSTEM_LIST, IDC_BURN_SOFTWARE, IDC_VERSION_LIST}) {
            // The version list is enabled only after a burn operation is chosen, and a disabled
            // control cannot take the focus.
            if (id == IDC_VERSION_LIST) Choose(hwnd, dialog, IDC_BURN_SOFTWARE);
            ui::FocusItem(hwnd, id);
            HWND control = ::GetDlgItem(hwnd, id);
            ASSERT_EQ(ui::FocusedItem(hwnd), control) << id;
            // The expected target is taken before the key, while the focus is still on this
            // control.
            HWND next = ::GetNextDlgTabItem(hwnd, control, FALSE);
            ui::PressKey(control, VK_RETURN);
            ASSERT_TRUE(Settle(hwnd, dialog));
            // Two settles: the first lets the key be handled, the second lets the focus move that
            // the handling posts.
            ASSERT_TRUE(Settle(hwnd, dialog));  // the move is posted by the key's handling
            EXPECT_EQ(ui::FocusedItem(hwnd), next) << id;
            EXPECT_TRUE(::IsWindowVisible(hwnd));
        }
        ui::FocusItem(hwnd, IDC_EXECUTE);
        ASSERT_EQ(ui::FocusedItem(hwnd), ::GetDlgItem(hwnd, IDC_EXECUTE));
        ui::PressKey(::GetDlgItem(hwnd, IDC_EXECUTE), VK_RETURN);
        // The key presses the button; whatever it says is answered, and the
        // focus stays on it instead of moving on.
        const ui::MessageBoxInfo box = ui::WaitForMessageBox(0, 1500);
        // Whether Execute shows a box depends on the state, so the wait is short and an answer is
        // optional.
        if (box.hwnd != nullptr) {
            ui::AnswerMessageBox(box.hwnd, IDOK);
        }
        ASSERT_TRUE(Settle(hwnd, dialog));
        EXPECT_EQ(ui::FocusedItem(hwnd), ::GetDlgItem(hwnd, IDC_EXECUTE));
        EXPECT_TRUE(::IsWindowVisible(hwnd));

        ui::FocusItem(hwnd, IDC_UTILITIES_DONE);
        ui::PressKey(::GetDlgItem(hwnd, IDC_UTILITIES_DONE), VK_RETURN);
        EXPECT_TRUE(ui::WaitUntil([&] { return !::IsWindow(hwnd); }, 5000));
    });
    // Done with Enter ends the modal loop with IDCANCEL.
    EXPECT_EQ(result, IDCANCEL);
}

// What a colour request returned: the brush and its colour, and the text and background colours
// left in the device context.
struct DcReply {
    LRESULT brush = 0;
    COLORREF brushColor = 0, text = 0, bk = 0;
};

// Sends a WM_CTLCOLOR message as the control itself would. The memory DC starts with colours
// RGB(1,1,1) and RGB(2,2,2), so any change made by the dialog's handler shows in the reply.
DcReply AskDialog(HWND dialog, int id, UINT message) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    ::SetTextColor(dc, RGB(1, 1, 1));
    ::SetBkColor(dc, RGB(2, 2, 2));
    DcReply reply;
    reply.brush = ::SendMessageA(dialog, message, reinterpret_cast<WPARAM>(dc),
                                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    // A zero reply carries no brush, so brushColor keeps its 0.
    if (reply.brush != 0) {
        LOGBRUSH brush{};
        ::GetObjectA(reinterpret_cast<HBRUSH>(reply.brush), sizeof(brush), &brush);
        reply.brushColor = brush.lbColor;
    }
    reply.text = ::GetTextColor(dc);
    reply.bk = ::GetBkColor(dc);
    ::DeleteDC(dc);
    return reply;
}

// Counts pixels of exactly `color` in the control's client area after a forced repaint; the 200 ms
// wait gives painting time to finish before the pixels are read.
int CountPixels(HWND control, COLORREF color) {
    ::RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ::Sleep(200);
    RECT client{};
    ::GetClientRect(control, &client);
    HDC dc = ::GetDC(control);
    int count = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) count += ::GetPixel(dc, x, y) == color;
    ::ReleaseDC(control, dc);
    return count;
}

// Four controls are answered with a grey brush, grey background and blue text; buttons, the
// version label and the group box keep the system's colours. The status field and the message pane
// are also checked on the screen.
TEST_F(UtilitiesWindowTest, ControlColours) {
    const COLORREF blue = RGB(0, 0, 0xAA);
    const COLORREF grey = RGB(0xEE, 0xEE, 0xEE);
    ProbedUtilitiesDlg dialog;
    Run(dialog, [&](HWND hwnd) {
        struct Case {
            int id;
            UINT message;
        } coloured[] = {{IDC_SYSTEM_LIST, WM_CTLCOLORLISTBOX}, {IDC_VERSION_LIST, WM_CTLCOLOREDIT},
                        {IDC_FILTER, WM_CTLCOLORLISTBOX}, {IDC_STATUS, WM_CTLCOLORSTATIC}};
        // The message pane, a rich edit control, asks for no colours: it
        // is given them, and its pixels are counted below.
        for (const Case& c : coloured) {
            const DcReply reply = AskDialog(hwnd, c.id, c.message);
            ASSERT_NE(reply.brush, 0) << c.id;
            EXPECT_EQ(reply.brushColor, grey) << c.id;
            EXPECT_EQ(reply.bk, grey) << c.id;
            EXPECT_EQ(reply.text, blue) << c.id;
        }
        for (int id : {IDC_EXECUTE, IDC_BURN_SOFTWARE, IDC_VERSION_LABEL, IDC_GROUP_UTILITIES}) {
            // The label gets a static-control request, the buttons and the group box a button
            // request.
            const DcReply reply = AskDialog(hwnd, id, id == IDC_VERSION_LABEL ? WM_CTLCOLORSTATIC : WM_CTLCOLORBTN);
            // The system's colours, not the window's.
            EXPECT_NE(reply.brushColor, grey) << id;
            EXPECT_NE(reply.text, blue) << id;
        }

        // The status line: bold, dark blue on light grey on the screen.
        LOGFONTA font{};
        ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(::GetDlgItem(hwnd, IDC_STATUS), WM_GETFONT, 0, 0)),
                     sizeof(font), &font);
        // The status field's font is bold.
        EXPECT_EQ(font.lfWeight, FW_BOLD);
        ui::SetItemText(hwnd, IDC_STATUS, "OPERATION COMPLETED");
        ui::SetItemText(hwnd, IDC_MESSAGES, "MESSAGES OF THE RUN");
        HWND status = ::GetDlgItem(hwnd, IDC_STATUS);
        RECT client{};
        ::GetClientRect(status, &client);
        // More than half of the field's client area is grey; the blue pixels come from the text
        // drawn on it.
        EXPECT_GT(CountPixels(status, grey), client.right * client.bottom / 2);
        EXPECT_GT(CountPixels(status, blue), 20);
        // The rich edit pane is checked only by its pixels, since it asks the dialog for no
        // colours.
        EXPECT_GT(CountPixels(::GetDlgItem(hwnd, IDC_MESSAGES), grey), 1000);
        EXPECT_GT(CountPixels(::GetDlgItem(hwnd, IDC_MESSAGES), blue), 20);
    });
}

// The idle program is copied under the server's executable name and started, then the main window
// opens the Utilities window; the main window stays disabled until the Utilities window closes.
TEST_F(UtilitiesWindowTest, MainWindowOpensItWhileTheServerRuns) {
    testenv::ScratchDirectory nfs("utilities-nfs");
    const std::string server = nfs / "Nfs_serv.exe";
    ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_IDLE_PROCESS_PATH), server));
    testenv::ChildProcess process;
    ASSERT_TRUE(process.Start("\"" + server + "\""));
    CInstallUtilityApp app("tarsel-tests-utilities-app");
    app.CheckPlatform();
    // Waits until the main window's server check, for this platform, reports a server running
    // before the main window is opened.
    ASSERT_TRUE(ui::WaitUntil([&] { return CInstallUtilityDlg::IsNfsServerRunning(app.m_dwPlatformId); }, 5000));
    CInstallUtilityDlg main(app);
    ui::RunModal(main, [&](HWND hwnd) {
        ui::ClickItem(hwnd, IDC_UTILITIES);
        HWND utilities = ui::WaitForDialog("Halvern Utilities");
        ASSERT_NE(utilities, nullptr);
        // Disabled while the Utilities window is open.
        EXPECT_FALSE(::IsWindowEnabled(hwnd));  // the main window waits for it
        EXPECT_EQ(ui::ComboItems(utilities, IDC_SYSTEM_LIST),
                  (std::vector<std::string>{"file-rk799", "kbzt-lx01", "rova-rk701", "rova-rk702"}));
        EXPECT_TRUE(ui::CloseDialog(utilities));
        // Enabled again once the Utilities window has closed.
        EXPECT_TRUE(ui::WaitUntil([&] { return ::IsWindowEnabled(hwnd) != FALSE; }));
    });
    // Stops the server copy started for this test.
    process.Kill();
}

}  // namespace
