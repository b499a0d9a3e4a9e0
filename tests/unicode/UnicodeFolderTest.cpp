// The real program, as an engineer uses it, in folders whose names do not
// fit the PC's ANSI code page (the test prefix's is the Western 1252): the
// program's own folder with its configuration beside it, an install source
// inside it from which a system is installed, and the directory saved and
// read back by the next start.
#include "resources/resource.h"
#include "window/TextConversion.h"

#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const char* const kMainCaption = "Halvern Install Utility";
const char* const kInstallCaption = "Halvern Install";
const char* const kSuccess = "System installation was successful  ";

struct Folder {
    const char* name;  // of the test case
    const char* folder;
};

void PrintTo(const Folder& folder, std::ostream* out) { *out << folder.name; }

// UTF-8 escapes, so that every compiler reads the same characters.
const Folder kFolders[] = {
    {"Cyrillic", "\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB4\xD0\xB0\xD1\x87\xD0\xB0"},       // Передача
    {"Greek", "\xCE\x9C\xCE\xB5\xCF\x84\xCE\xAC\xCE\xB4\xCE\xBF\xCF\x83\xCE\xB7"},          // Μετάδοση
    {"Polish", "\xC5\x81\xC3\xB3\x64\xC5\xBA Studio"},                                        // Łódź Studio
    {"Japanese", "\xE6\x94\xBE\xE9\x80\x81\xE5\xB1\x80"},                                     // 放送局
    {"Emoji", "Sendung \xF0\x9F\x93\xA1"},                                                    // Sendung + satellite antenna
};

// The setup batch file of type RK7: it writes the system name it was given
// into its current directory, the install source, where the program runs it.
const char* const kSetupBatch =
    "@echo off\r\n"
    "echo %2> written-by-setup.txt\r\n";

std::string Lower(const std::string& text) {
    std::wstring wide = WideFromUtf8(text);
    ::CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return Utf8FromWide(wide);
}

class UnicodeFolderTest : public ::testing::TestWithParam<Folder> {
protected:
    void SetUp() override {
        ASSERT_EQ(::GetACP(), 1252u) << "the names must be ones the ANSI code page cannot hold";
        testenv::RemoveTree("C:\\oxa");
        ASSERT_TRUE(testenv::CopyFileTo(testenv::FromBuildPath(TARSEL_PROGRAM_PATH), program));
        testenv::WriteFile(dir / "TarselInstallUtility.ini", "SYSTEM_PATH C:\\oxa\r\n");
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::u8path(source), error);
        testenv::WriteFile(source + "\\oxadevicetypes.dat", "RK7 LX\r\nMX\r\n");
        testenv::WriteFile(source + "\\OXASETUP-RK7.bat", kSetupBatch);
    }
    void TearDown() override { testenv::RemoveTree("C:\\oxa"); }

    bool Start(testenv::ChildProcess& process) { return process.Start("\"" + program + "\"", dir.path()); }
    static void Close(HWND hwnd, testenv::ChildProcess& process) {
        ::PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        EXPECT_TRUE(process.WaitForExit(10000));
    }

    testenv::ScratchDirectory dir{std::string("unicode\\") + GetParam().folder};
    const std::string program = dir / "TarselInstallUtility.exe";
    const std::string source = dir / "install4400";
};

TEST_P(UnicodeFolderTest, TheProgramInstallsFromItAndRemembersIt) {
    {
        testenv::ChildProcess run;
        ASSERT_TRUE(Start(run));
        HWND main = ui::WaitForDialog(kMainCaption, run.id());
        ASSERT_NE(main, nullptr);
        // With nothing saved the program offers its own folder: found, not
        // "C:\????".
        EXPECT_EQ(ui::GetItemText(main, IDC_INSTALL_DIR), dir.path());

        ui::FocusItem(main, IDC_INSTALL_DIR);
        ui::SetItemText(main, IDC_INSTALL_DIR, source);
        ui::ClickItem(main, IDC_INSTALL_SYSTEM);
        HWND install = ui::WaitForDialog(kInstallCaption, run.id());
        ASSERT_NE(install, nullptr) << "no Install window; a message instead: "
                                    << ui::WaitForMessageBox(run.id(), 500).text;
        EXPECT_EQ(ui::ComboItems(install, IDC_SYSTEM_TYPE), (std::vector<std::string>{"LX", "MX", "RK7"}));

        ui::SetItemText(install, IDC_CALL_LETTERS, "ROVA");
        ASSERT_TRUE(ui::SelectComboItem(install, IDC_SYSTEM_TYPE, "RK7"));
        ui::ClickItem(install, IDC_RUN_INSTALL);
        const ui::MessageBoxInfo box = ui::WaitForMessageBox(run.id());
        ASSERT_NE(box.hwnd, nullptr);
        EXPECT_EQ(box.text, kSuccess);
        ui::AnswerMessageBox(box.hwnd, IDOK);
        // The batch file ran in the install source and could write there.
        EXPECT_EQ(testenv::ReadFile(source + "\\written-by-setup.txt"), "rova-rk701\r\n");
        EXPECT_EQ(testenv::ReadFile("C:\\oxa\\rova-rk701\\sysname.dat"), "rova-rk701");

        ui::ClickItem(install, IDC_INSTALL_DONE);
        ASSERT_TRUE(ui::WaitUntil([&] { return !::IsWindow(install); }));
        Close(main, run);
    }

    // The setting is saved in UTF-8 (with its mark: the file's old encoding
    // cannot hold the name) beside the program.
    const std::string settings = testenv::ReadFile(dir / "TarselInstallUtility.ini");
    EXPECT_EQ(settings.rfind("\xEF\xBB\xBF", 0), 0u) << settings;
    EXPECT_NE(settings.find("Source=" + source + "\r\n"), std::string::npos) << settings;
    // The run history is kept beside the program too, the install source's
    // name intact in it.
    const std::string history = testenv::ReadFile(dir / "history\\runs.csv");
    EXPECT_NE(history.find(Lower(source)), std::string::npos) << history;

    testenv::ChildProcess again;
    ASSERT_TRUE(Start(again));
    HWND main = ui::WaitForDialog(kMainCaption, again.id());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(ui::GetItemText(main, IDC_INSTALL_DIR), source);
    Close(main, again);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnicodeFolderTest, ::testing::ValuesIn(kFolders),
                         [](const ::testing::TestParamInfo<Folder>& info) { return std::string(info.param.name); });

}  // namespace
