// The Install window on its real template: the type list, Run creating
// numbered systems under C:\oxa and running the setup batch file (a batch
// file that records its arguments and current directory), its messages, and
// the refusal of values that would run other commands or leave C:\oxa.
#include "install/CInstallSystemDlg.h"
#include "resources/resource.h"

#include "InstallFixture.h"
#include "ModalRunner.h"
#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using installtest::ExpectMessage;
using installtest::ReadLines;
using installtest::RecordLine;

namespace {

const char* const kSuccess = "System installation was successful  ";
const char* const kSelectBoth = "You have to select both call letters and system devices.";

class InstallSystemWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::RemoveTree("C:\\oxa");
        testenv::RemoveTree("C:\\evil-rk701");
        ::DeleteFileA("C:\\tarsel-tests\\pwned.txt");
        UseSource(source.path());
    }
    void TearDown() override { testenv::RemoveTree("C:\\oxa"); }

    // Makes `directory` the install source with the device types RK7, LX, MX
    // and the recording setup batch file of RK7.
    void UseSource(const std::string& directory) {
        std::filesystem::create_directories(directory);
        testenv::WriteFile(directory + "\\oxadevicetypes.dat", "RK7 LX\r\nMX\r\n");
        testenv::WriteFile(directory + "\\OXASETUP-RK7.bat", installtest::kRecorderBatch);
        installDirectory = directory;
    }

    // Types the call letters, picks the type and presses Run.
    static void Run(HWND hwnd, const std::string& callLetters, const std::string& type) {
        ui::SetItemText(hwnd, IDC_CALL_LETTERS, callLetters);
        if (!type.empty()) {
            ASSERT_TRUE(ui::SelectComboItem(hwnd, IDC_SYSTEM_TYPE, type));
        }
        ui::ClickItem(hwnd, IDC_RUN_INSTALL);
    }

    std::vector<std::string> Records() const { return ReadLines(source / "record.txt"); }

    // Mixed case on purpose: the install procedure lower-cases it.
    testenv::ScratchDirectory source{"Install-Source"};
    // The install directory the main window would hand the window.
    std::string installDirectory;
    const std::string lowerSource = "c:\\tarsel-tests\\install-source";
};

TEST_F(InstallSystemWindowTest, TemplateSortedTypesAndNothingChosen) {
    CInstallSystemDlg dialog(installDirectory);
    ui::RunModal(dialog, [&](HWND hwnd) {
        EXPECT_EQ(ui::GetText(hwnd), "Halvern Install");
        EXPECT_TRUE(::GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_RUN_INSTALL), "&Run");
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DONE), "&Done");
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_CALL_LETTERS), "");
        EXPECT_EQ(ui::ComboItems(hwnd, IDC_SYSTEM_TYPE), (std::vector<std::string>{"LX", "MX", "RK7"}));
        EXPECT_EQ(ui::ComboSelection(hwnd, IDC_SYSTEM_TYPE), -1);
        // Tab order: call letters, type, Run, Done; the call letters have the focus.
        EXPECT_EQ(ui::FocusedItem(hwnd), ::GetDlgItem(hwnd, IDC_CALL_LETTERS));
        const int order[] = {IDC_CALL_LETTERS, IDC_SYSTEM_TYPE, IDC_RUN_INSTALL, IDC_INSTALL_DONE, IDC_CALL_LETTERS};
        for (int i = 0; i + 1 < 5; ++i)
            EXPECT_EQ(::GetNextDlgTabItem(hwnd, ::GetDlgItem(hwnd, order[i]), FALSE), ::GetDlgItem(hwnd, order[i + 1]));
    });
}

TEST_F(InstallSystemWindowTest, RunCreatesNumberedSystemsAndRunsTheSetupBatchFile) {
    CInstallSystemDlg dialog(installDirectory);
    ui::RunModal(dialog, [&](HWND hwnd) {
        Run(hwnd, "ROVA", "RK7");
        ExpectMessage(kSuccess);
        EXPECT_TRUE(testenv::DirectoryExists("C:\\oxa\\rova-rk701"));
        EXPECT_EQ(testenv::ReadFile("C:\\oxa\\rova-rk701\\sysname.dat"), "rova-rk701");  // no line end
        EXPECT_EQ(Records(), std::vector<std::string>{RecordLine("C:\\oxa\\rova-rk701", "rova-rk701", lowerSource)});
        EXPECT_EQ(installDirectory, lowerSource);

        // The window stays open; the same input makes the next number.
        ASSERT_TRUE(::IsWindowVisible(hwnd));
        ui::ClickItem(hwnd, IDC_RUN_INSTALL);
        ExpectMessage(kSuccess);
        EXPECT_EQ(testenv::ReadFile("C:\\oxa\\rova-rk702\\sysname.dat"), "rova-rk702");
        ASSERT_EQ(Records().size(), 2u);
        EXPECT_EQ(Records()[1], RecordLine("C:\\oxa\\rova-rk702", "rova-rk702", lowerSource));
    });
}

TEST_F(InstallSystemWindowTest, AFileInTheWayAndMixedCaseInput) {
    ::CreateDirectoryA("C:\\oxa", nullptr);
    testenv::WriteFile("C:\\oxa\\rova-rk701", "not a system");
    testenv::WriteFile(source / "oxadevicetypes.dat", "Rk7");
    CInstallSystemDlg dialog(installDirectory);
    ui::RunModal(dialog, [&](HWND hwnd) {
        Run(hwnd, "RoVa", "Rk7");
        ExpectMessage(kSuccess);
        EXPECT_EQ(testenv::ReadFile("C:\\oxa\\rova-rk701"), "not a system");
        EXPECT_EQ(testenv::ReadFile("C:\\oxa\\rova-rk702\\sysname.dat"), "rova-rk702");
        EXPECT_EQ(Records(), std::vector<std::string>{RecordLine("C:\\oxa\\rova-rk702", "rova-rk702", lowerSource)});
    });
}

TEST_F(InstallSystemWindowTest, BuiltInTypesWhenTheDeviceTypesFileWillNotOpen) {
    ::DeleteFileA((source / "oxadevicetypes.dat").c_str());
    // The message comes while the window is being set up, before it shows.
    std::thread answer([] {
        ExpectMessage("The file oxadevicetypes.dat won't open. Check install Directory source.\n"
                      " Using default list of devices");
    });
    CInstallSystemDlg dialog(installDirectory);
    ui::RunModal(dialog, [&](HWND hwnd) {
        EXPECT_EQ(ui::ComboItems(hwnd, IDC_SYSTEM_TYPE),
                  (std::vector<std::string>{"LX", "MX", "NVX", "QPN", "RK7"}));
        EXPECT_EQ(ui::ComboSelection(hwnd, IDC_SYSTEM_TYPE), -1);
    });
    answer.join();
}

TEST_F(InstallSystemWindowTest, EmptyInputAndEmptyTypeListAskForBoth) {
    testenv::WriteFile(source / "oxadevicetypes.dat", " \r\n");
    CInstallSystemDlg dialog(installDirectory);
    ui::RunModal(dialog, [&](HWND hwnd) {
        EXPECT_TRUE(ui::ComboItems(hwnd, IDC_SYSTEM_TYPE).empty());
        Run(hwnd, "ROVA", "");
        ExpectMessage(kSelectBoth);
        Run(hwnd, "", "");
        ExpectMessage(kSelectBoth);
    });
    testenv::WriteFile(source / "oxadevicetypes.dat", "RK7");
    CInstallSystemDlg second(installDirectory);
    ui::RunModal(second, [&](HWND hwnd) {
        Run(hwnd, "", "RK7");
        ExpectMessage(kSelectBoth);
    });
    EXPECT_FALSE(testenv::DirectoryExists("C:\\oxa"));
    EXPECT_TRUE(Records().empty());
}

TEST_F(InstallSystemWindowTest, EnterMovesToTheNextControlInsteadOfClosing) {
    CInstallSystemDlg dialog(installDirectory);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ui::SetItemText(hwnd, IDC_CALL_LETTERS, "ROVA");
        ui::PressKey(::GetDlgItem(hwnd, IDC_CALL_LETTERS), VK_RETURN);
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::FocusedItem(hwnd) == ::GetDlgItem(hwnd, IDC_SYSTEM_TYPE); }));
        ui::PressKey(::GetDlgItem(hwnd, IDC_SYSTEM_TYPE), VK_RETURN);
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::FocusedItem(hwnd) == ::GetDlgItem(hwnd, IDC_RUN_INSTALL); }));
        EXPECT_TRUE(ui::NoMessageBoxWithin(300));
        EXPECT_TRUE(::IsWindowVisible(hwnd));
        // Enter on Run presses it.
        ui::PressKey(::GetDlgItem(hwnd, IDC_RUN_INSTALL), VK_RETURN);
        ExpectMessage(kSelectBoth);
    });
}

// Values that the command interpreter would take as commands, redirections or
// paths: refused with their characters named, before anything is created or run.
TEST_F(InstallSystemWindowTest, HostileCallLettersAndTypesAreRefused) {
    const std::string allowed = "Use only letters, digits, \"-\", \"_\" and \".\".";
    struct Case {
        const char* callLetters;
        const char* type;
        std::string message;
    } cases[] = {
        {"x&del C:\\x", "RK7", "The call letters may not contain \"&\", blank, \":\", \"\\\".\n" + allowed},
        {"a|b", "RK7", "The call letters may not contain \"|\".\n" + allowed},
        {"a>b", "RK7", "The call letters may not contain \">\".\n" + allowed},
        {"..\\..\\evil", "RK7", "The call letters may not contain \"\\\".\n" + allowed},
        {"x&echo pwned>C:\\tarsel-tests\\pwned.txt", "RK7",
         "The call letters may not contain \"&\", blank, \">\", \":\", \"\\\".\n" + allowed},
        {"a%PATH%", "RK7", "The call letters may not contain \"%\".\n" + allowed},
        {"K OXA", "RK7", "The call letters may not contain blank.\n" + allowed},
        {"rova", "RK7&pwn", "The system type may not contain \"&\".\n" + allowed},
    };
    testenv::WriteFile(source / "oxadevicetypes.dat", "RK7 RK7&pwn");
    // An unquoted command line would run this after the "&".
    testenv::WriteFile(source / "pwn.bat", installtest::kRecorderBatch);
    for (const Case& c : cases) {
        CInstallSystemDlg dialog(installDirectory);
        ui::RunModal(dialog, [&](HWND hwnd) {
            Run(hwnd, c.callLetters, c.type);
            ExpectMessage(c.message);
            EXPECT_TRUE(::IsWindowVisible(hwnd));
        });
        EXPECT_FALSE(testenv::DirectoryExists("C:\\oxa")) << c.callLetters;
        EXPECT_FALSE(testenv::DirectoryExists("C:\\evil-rk701")) << c.callLetters;
        EXPECT_FALSE(testenv::FileExists("C:\\tarsel-tests\\pwned.txt")) << c.callLetters;
        EXPECT_TRUE(Records().empty()) << c.callLetters;
        EXPECT_EQ(installDirectory, source.path()) << "nothing changed";
    }
}

// A type offered without its setup batch file: refused before anything is
// created. A setup batch file that fails: its exit code instead of success.
TEST_F(InstallSystemWindowTest, AMissingOrFailingSetupBatchFileIsNoSuccess) {
    testenv::WriteFile(source / "OXASETUP-MX.cmd", installtest::kFailingBatch);
    CInstallSystemDlg dialog(installDirectory);
    ui::RunModal(dialog, [&](HWND hwnd) {
        Run(hwnd, "ROVA", "LX");
        ExpectMessage("There is no setup batch file OXASETUP-LX (.com, .exe, .bat or .cmd) in the install directory " +
                      source.path() + ", so nothing was installed.");
        EXPECT_FALSE(testenv::DirectoryExists("C:\\oxa"));
        EXPECT_EQ(installDirectory, source.path()) << "nothing changed";

        Run(hwnd, "ROVA", "MX");
        ExpectMessage("The setup batch file " + source.path() +
                      "\\OXASETUP-MX.cmd ended with exit code 3, so the installation of rova-mx01 may be "
                      "incomplete.");
        EXPECT_EQ(Records(), std::vector<std::string>{RecordLine("C:\\oxa\\rova-mx01", "rova-mx01", lowerSource)});
        EXPECT_TRUE(ui::NoMessageBoxWithin(300)) << "no success text";
    });
}

// The interpreter cannot work in a directory on a network share (it would run
// the setup batch file's relative commands in the Windows directory).
TEST_F(InstallSystemWindowTest, InstallDirectoryOnANetworkShareIsRefused) {
    installDirectory = installtest::kNetworkDirectory;
    // The share is not there: its device-types file does not open either.
    std::thread answer([] {
        ExpectMessage("The file oxadevicetypes.dat won't open. Check install Directory source.\n"
                      " Using default list of devices");
    });
    CInstallSystemDlg dialog(installDirectory);
    ui::RunModal(dialog, [&](HWND hwnd) {
        answer.join();
        Run(hwnd, "ROVA", "RK7");
        ExpectMessage(installtest::kNetworkDirectoryRefused);
    });
    if (answer.joinable()) answer.join();
    EXPECT_FALSE(testenv::DirectoryExists("C:\\oxa"));
    EXPECT_EQ(installDirectory, installtest::kNetworkDirectory);
}

TEST_F(InstallSystemWindowTest, InstallDirectoryWithPercentIsRefused) {
    testenv::ScratchDirectory percent{"100%install"};
    UseSource(percent.path());
    CInstallSystemDlg dialog(installDirectory);
    ui::RunModal(dialog, [&](HWND hwnd) {
        Run(hwnd, "ROVA", "RK7");
        ExpectMessage("The install directory C:\\tarsel-tests\\100%install contains \"%\", which a command line "
                      "cannot pass safely. Use a directory without these characters.");
    });
    EXPECT_FALSE(testenv::DirectoryExists("C:\\oxa"));
    EXPECT_TRUE(ReadLines(percent / "record.txt").empty());
}

TEST_F(InstallSystemWindowTest, InstallDirectoryWithBlanksAndParenthesesWorks) {
    testenv::ScratchDirectory spaced{"Program Files (x86)"};
    const std::string directory = spaced / "Install 4400";
    UseSource(directory);
    CInstallSystemDlg dialog(installDirectory);
    ui::RunModal(dialog, [&](HWND hwnd) {
        Run(hwnd, "ROVA", "RK7");
        ExpectMessage(kSuccess);
    });
    EXPECT_EQ(ReadLines(directory + "\\record.txt"),
              std::vector<std::string>{RecordLine("C:\\oxa\\rova-rk701", "rova-rk701",
                                                  "c:\\tarsel-tests\\program files (x86)\\install 4400")});
}

}  // namespace
