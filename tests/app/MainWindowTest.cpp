// The main window built from its real template in this process, driven from
// a second thread: the install directory, its settings entry, the buttons'
// checks and messages, the About box and the example line.
#include "app/CInstallUtilityApp.h"
#include "app/CInstallUtilityDlg.h"
#include "app/CProfileFile.h"
#include "resources/resource.h"
#include "shared/ConfigurationFolder.h"
#include "window/TextConversion.h"
#include "window/UniqueHandle.h"

#include "ModalRunner.h"
#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <shlobj.h>

namespace {

const char* const kAppCaption = "Tarsel Install Utility";

// A configuration file as an engineer keeps it by hand: comments, blank
// lines, indented lines (which the configuration reader leaves inert),
// "KEY = value" lines, CR LF line ends, a tab-indented line, mixed case,
// configuration lines after the remembered directory's section and another
// section after them. `source` is the remembered directory's line.
std::string HandKeptConfiguration(const std::string& source) {
    return "; Tarsel Install Utility configuration\r\n"
           "\r\n"
           "SYSTEM_PATH C:\\oxa\r\n"
           "  SYSTEM_PATH D:\\old\r\n"
           "\tTIMER_TICKS 0\r\n"
           "TIMER_TICKS 5\r\n"
           "DEVICE_TYPES ALL, RK7, LX\r\n"
           "\r\n"
           "\r\n"
           "[SAVED_SOURCE_PATH]\r\n" +
           source +
           "\r\n"
           "; remembered by the main window\r\n"
           "\r\n"
           "NET_VERIFICATION_BEGIN\r\n"
           "DIRECTORY = utils\\netverify\r\n"
           "PROGRAM_NAME\tnetverify.bat   \r\n"
           "  Devices RK7 LX\r\n"
           "NET_VERIFICATION_END\r\n"
           "[Other]\r\n"
           "Name = Value\r\n"
           "  mixed=Case  \r\n"
           "last line without an end";
}

HANDLE OpenExisting(const std::string& path, DWORD access) {
    return ::CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

int CountFiles(const std::string& pattern) {
    WIN32_FIND_DATAA entry{};
    const win::UniqueFindHandle find(::FindFirstFileA(pattern.c_str(), &entry));
    if (!find) return 0;
    int count = 0;
    do ++count;
    while (::FindNextFileA(find.get(), &entry));
    return count;
}

// A folder name in a script the PC's ANSI code page (1252 here) lacks, in
// UTF-8: "Ustanovka 4400" in Cyrillic letters.
const std::string kCyrillicFolder =
    "\xD0\xA3\xD1\x81\xD1\x82\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBA\xD0\xB0 4400";

// A configuration without the settings section.
const char* const kConfigurationWithoutSettings = "SYSTEM_PATH C:\\oxa\r\n";

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { app.CheckPlatform(); }
    void TearDown() override {
        ::SetFileAttributesA(settingsPath.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(settingsPath.c_str());
        testenv::RemoveTree(DataFolder());
    }

    // Types `directory` into the install-directory edit and moves the focus
    // on, which takes and saves it. `posted`: without waiting for the
    // window, which may show a message meanwhile.
    static void TypeDirectory(HWND hwnd, const std::string& directory, bool posted = false) {
        ui::FocusItem(hwnd, IDC_INSTALL_DIR);
        ui::SetItemText(hwnd, IDC_INSTALL_DIR, directory);
        if (posted) {
            ui::PostFocusItem(hwnd, IDC_UTILITIES);
        } else {
            ui::FocusItem(hwnd, IDC_UTILITIES);
        }
    }

    std::string ReadSetting() const {
        std::string value;
        CProfileFile(settingsPath, 1024).GetString("SAVED_SOURCE_PATH", "Source", value, "<none>");
        return value;
    }

    // The portable layout, made before the application object, which finds
    // its history folder when it is made: the configuration beside the
    // (test) program, and no data folder.
    static bool MakePortableLayout(const std::string& configuration) {
        testenv::RemoveTree(DataFolder());
        testenv::WriteFile(configuration, kConfigurationWithoutSettings);
        return true;
    }

    const std::string programDir = testenv::TestProgramDirectory();
    const std::string settingsPath = programDir + "\\TarselInstallUtility.ini";
    const bool portableLayout = MakePortableLayout(settingsPath);
    CInstallUtilityApp app{"tarsel-tests-main-window-app"};
    testenv::ScratchDirectory source{"main-window-source"};
};

TEST_F(MainWindowTest, TemplateControlsTextsAndTabOrder) {
    CInstallUtilityDlg dialog(app);
    ui::RunModal(dialog, [&](HWND hwnd) {
        EXPECT_EQ(ui::GetText(hwnd), "Halvern Install Utility");
        struct Item {
            int id;
            const char* text;
            bool tabStop;
        } items[] = {
            {IDC_BROWSE, "...", true},
            {IDC_INSTALL_DIR, nullptr, true},
            {IDC_INSTALL_SYSTEM, "&Install System Software on PC", true},
            {IDC_UPDATE_SYSTEM, "&Update System Software on PC", true},
            {IDC_UTILITIES, "Utilities", true},
            {IDCANCEL, "Done", true},
            {IDC_EXAMPLE_LABEL, "( ex.   x:\\rova_install_x.xx\\install4400 )", false},
            {IDC_INSTALL_APPS, "Install Application Software on PC", true},
        };
        for (const Item& item : items) {
            HWND control = ::GetDlgItem(hwnd, item.id);
            ASSERT_NE(control, nullptr) << item.id;
            if (item.text) {
                EXPECT_EQ(ui::GetText(control), item.text);
            }
            EXPECT_EQ((::GetWindowLongPtrA(control, GWL_STYLE) & WS_TABSTOP) != 0, item.tabStop) << item.id;
        }
        // Tab order: browse, edit, the three buttons, Done, then (statics) Install Application.
        EXPECT_EQ(::GetNextDlgTabItem(hwnd, ::GetDlgItem(hwnd, IDC_BROWSE), FALSE), ::GetDlgItem(hwnd, IDC_INSTALL_DIR));
        EXPECT_EQ(::GetNextDlgTabItem(hwnd, ::GetDlgItem(hwnd, IDCANCEL), FALSE), ::GetDlgItem(hwnd, IDC_INSTALL_APPS));
        // No default push button; the first focus is the "..." button.
        for (int id : {IDC_BROWSE, IDC_INSTALL_SYSTEM, IDC_UPDATE_SYSTEM, IDC_UTILITIES, IDCANCEL, IDC_INSTALL_APPS})
            EXPECT_FALSE(::GetWindowLongPtrA(::GetDlgItem(hwnd, id), GWL_STYLE) & BS_DEFPUSHBUTTON) << id;
        EXPECT_EQ(ui::FocusedItem(hwnd), ::GetDlgItem(hwnd, IDC_BROWSE));
        EXPECT_TRUE(::GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    });
}

TEST_F(MainWindowTest, FirstStartShowsTheProgramDirectory) {
    CInstallUtilityDlg dialog(app);
    ui::RunModal(dialog, [&](HWND hwnd) {
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DIR), programDir);
        EXPECT_EQ(app.m_strInstallDir, programDir);
    });
}

// The configuration beside the program is the one in use when it is there;
// otherwise the one in the data folder. The settings are read from and
// saved to the file in use, and the run history lies beside it.
TEST_F(MainWindowTest, TheConfigurationBesideTheProgramComesBeforeTheDataFolder) {
    const std::string data = DataFolder();
    ASSERT_EQ(data, "C:\\ProgramData\\Tarsel Install Utility");
    ASSERT_TRUE(::CreateDirectoryA(data.c_str(), nullptr));
    const std::string dataConfiguration = data + "\\TarselInstallUtility.ini";
    testenv::WriteFile(dataConfiguration, "[SAVED_SOURCE_PATH]\r\nSource=D:\\from data\r\n");
    testenv::WriteFile(settingsPath, "[SAVED_SOURCE_PATH]\r\nSource=D:\\from beside\r\n");

    struct Case {
        bool besideTheProgram;
        std::string folder;
        std::string shown;
        std::string file;
    } cases[] = {
        {true, programDir, "D:\\from beside", settingsPath},
        {false, data, "D:\\from data", dataConfiguration},
    };
    for (const Case& c : cases) {
        if (!c.besideTheProgram) {
            ASSERT_TRUE(::DeleteFileA(settingsPath.c_str()));
        }
        EXPECT_EQ(ConfigurationFolder(), c.folder);
        CInstallUtilityApp started{"tarsel-tests-main-window-layout"};
        EXPECT_EQ(started.m_runHistory.Folder(), c.folder + "\\history");
        CInstallUtilityDlg dialog(started);
        ui::RunModal(dialog, [&](HWND hwnd) {
            EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DIR), c.shown);
            TypeDirectory(hwnd, "E:\\typed");
            EXPECT_TRUE(ui::NoMessageBoxWithin(200));
        });
        EXPECT_EQ(testenv::ReadFile(c.file), "[SAVED_SOURCE_PATH]\r\nSource=E:\\typed\r\n") << c.folder;
    }
    EXPECT_FALSE(testenv::FileExists(settingsPath)) << "nothing made beside the program";
}

// Neither beside the program nor in the data folder is there a
// configuration: the window opens as usual; Utilities says which file is
// missing, where it goes and where a sample is; the install directory is
// used but not saved, since a configuration made just for it would be taken
// for the site's, and no file is made.
TEST_F(MainWindowTest, WithoutAConfigurationUtilitiesSaysWhatIsMissingAndNothingIsMade) {
    const std::string data = DataFolder();
    const std::string missing =
        "The Utilities need the site's configuration file TarselInstallUtility.ini, which is neither in " + data +
        " nor beside the program in " + programDir + ". Put the site's configuration in " + data +
        " as TarselInstallUtility.ini.";
    const std::string dataSample = data + "\\TarselInstallUtility.sample.ini";
    const std::string besideSample = programDir + "\\TarselInstallUtility.sample.ini";
    struct Cleanup {
        std::string path;
        ~Cleanup() { ::DeleteFileA(path.c_str()); }
    } cleanup{besideSample};
    ASSERT_TRUE(::DeleteFileA(settingsPath.c_str()));
    struct Case {
        bool dataFolder;
        std::string sample;  // where one lies; empty: none
        std::string sampleSentence;
    } cases[] = {
        {false, "",
         " No sample configuration (TarselInstallUtility.sample.ini) was found beside it or beside the program."},
        {true, dataSample, " A sample to start from is " + dataSample + "."},
        {false, besideSample, " A sample to start from is " + besideSample + "."},
    };
    for (const Case& c : cases) {
        testenv::RemoveTree(data);
        ::DeleteFileA(besideSample.c_str());
        if (c.dataFolder) {
            ASSERT_TRUE(::CreateDirectoryA(data.c_str(), nullptr));
        }
        if (!c.sample.empty()) testenv::WriteFile(c.sample, kConfigurationWithoutSettings);
        CInstallUtilityDlg dialog(app);
        ui::RunModal(dialog, [&](HWND hwnd) {
            EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DIR), programDir);
            ui::ClickItem(hwnd, IDC_UTILITIES);
            const ui::MessageBoxInfo box = ui::WaitForMessageBox();
            ASSERT_NE(box.hwnd, nullptr);
            EXPECT_EQ(box.text, missing + c.sampleSentence);
            EXPECT_EQ(box.caption, kAppCaption);
            EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));
            EXPECT_TRUE(ui::NoMessageBoxWithin(200)) << "Utilities does not go on to the server check";

            TypeDirectory(hwnd, "D:\\install4400", true);
            const ui::MessageBoxInfo unsaved = ui::WaitForMessageBox();
            ASSERT_NE(unsaved.hwnd, nullptr);
            EXPECT_EQ(unsaved.text, "The install directory could not be saved in " + data +
                                        "\\TarselInstallUtility.ini: there is no configuration file there yet, and "
                                        "the install directory is kept in it. It is used until the program ends, "
                                        "but the next start will not offer it.");
            EXPECT_TRUE(ui::AnswerMessageBox(unsaved.hwnd, IDOK));
            EXPECT_EQ(app.m_strInstallDir, "D:\\install4400");
        });
        EXPECT_FALSE(testenv::FileExists(settingsPath));
        EXPECT_FALSE(testenv::FileExists(data + "\\TarselInstallUtility.ini"));
        EXPECT_EQ(testenv::DirectoryExists(data), c.dataFolder);
    }
}

// "Open Configuration Folder" in the system menu opens the folder of the
// configuration in use; a folder that is not there, or that the shell
// cannot open, is told.
TEST_F(MainWindowTest, TheSystemMenuOpensTheConfigurationFolder) {
    std::vector<std::string> opened;
    std::string failure;
    const auto opener = [&](const std::string& path) {
        opened.push_back(path);
        return failure;
    };
    const auto openFolder = [&](HWND hwnd) {
        HMENU menu = ::GetSystemMenu(hwnd, FALSE);
        char item[128] = "";
        EXPECT_GT(::GetMenuStringA(menu, IDM_OPEN_CONFIGURATION_FOLDER, item, sizeof(item), MF_BYCOMMAND), 0);
        EXPECT_STREQ(item, "Open Configuration Folder");
        ::PostMessageA(hwnd, WM_SYSCOMMAND, IDM_OPEN_CONFIGURATION_FOLDER, 0);
    };
    const auto expectFailure = [&](const std::string& folder, const std::string& reason) {
        const ui::MessageBoxInfo box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr);
        EXPECT_EQ(box.text, "The configuration folder could not be opened:\n" + folder + "\n\n" + reason);
        EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));
    };
    // The opener runs on the window's thread: what it answers is set, and
    // what it was asked is read, only while no window runs.
    {
        CInstallUtilityDlg dialog(app, nullptr, opener);
        ui::RunModal(dialog, [&](HWND hwnd) {
            openFolder(hwnd);
            EXPECT_TRUE(ui::NoMessageBoxWithin(300));
        });
    }
    EXPECT_EQ(opened, std::vector<std::string>{programDir});
    failure = "No program is associated with this folder";
    {
        CInstallUtilityDlg dialog(app, nullptr, opener);
        ui::RunModal(dialog, [&](HWND hwnd) {
            openFolder(hwnd);
            expectFailure(programDir, "No program is associated with this folder.");
        });
    }
    EXPECT_EQ(opened, (std::vector<std::string>{programDir, programDir}));

    // The installed layout before the data folder is made.
    ASSERT_TRUE(::DeleteFileA(settingsPath.c_str()));
    failure.clear();
    CInstallUtilityDlg dialog(app, nullptr, opener);
    ui::RunModal(dialog, [&](HWND hwnd) {
        openFolder(hwnd);
        expectFailure(DataFolder(), "It does not exist.");
    });
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(MainWindowTest, RememberedDirectoryIsShownUnchecked) {
    CProfileFile(settingsPath, 1024).WriteString("SAVED_SOURCE_PATH", "Source", "Q:\\gone\\install4400\\");
    CInstallUtilityDlg dialog(app);
    ui::RunModal(dialog, [&](HWND hwnd) {
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DIR), "Q:\\gone\\install4400\\");
        EXPECT_EQ(app.m_strInstallDir, "Q:\\gone\\install4400\\");
    });
}

TEST_F(MainWindowTest, EnterTakesTheTextAndFocusLossWritesIt) {
    CInstallUtilityDlg dialog(app);
    const INT_PTR result = ui::RunModal(dialog, [&](HWND hwnd) {
        ui::FocusItem(hwnd, IDC_INSTALL_DIR);
        ui::SetItemText(hwnd, IDC_INSTALL_DIR, "D:\\typed dir");
        ui::PressKey(::GetDlgItem(hwnd, IDC_INSTALL_DIR), VK_RETURN);
        ASSERT_TRUE(ui::WaitUntil([&] { return app.m_strInstallDir == "D:\\typed dir"; }));
        EXPECT_TRUE(::IsWindowVisible(hwnd));           // Enter does not end the window
        EXPECT_EQ(ReadSetting(), "<none>");              // nor writes the settings file
        ui::FocusItem(hwnd, IDC_UTILITIES);
        EXPECT_EQ(ReadSetting(), "D:\\typed dir");
    });
    EXPECT_EQ(result, IDCANCEL);
}

// Saving the install directory changes its own line and nothing else: every
// other byte of the file stays as it was, and a file without the section
// gets it appended.
TEST_F(MainWindowTest, SavingTheDirectoryChangesOnlyItsOwnLine) {
    struct Case {
        std::string before;
        std::string shown;
        std::string after;  // with %s for the saved directory
    } cases[] = {
        {HandKeptConfiguration("Source = C:\\install4400"), "C:\\install4400", HandKeptConfiguration("Source=%s")},
        {HandKeptConfiguration("  source=C:\\install4400"), "C:\\install4400", HandKeptConfiguration("  Source=%s")},
        {HandKeptConfiguration(""), programDir, HandKeptConfiguration("Source=%s\r\n")},
        {"SYSTEM_PATH C:\\oxa\r\n  TIMER_TICKS 0\r\n", programDir,
         "SYSTEM_PATH C:\\oxa\r\n  TIMER_TICKS 0\r\n[SAVED_SOURCE_PATH]\r\nSource=%s\r\n"},
    };
    for (const Case& c : cases) {
        testenv::WriteFile(settingsPath, c.before);
        CInstallUtilityDlg dialog(app);
        ui::RunModal(dialog, [&](HWND hwnd) {
            EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DIR), c.shown);
            for (const std::string directory : {"D:\\first", "E:\\second dir\\install4400"}) {
                TypeDirectory(hwnd, directory);
                std::string expected = c.after;
                expected.replace(expected.find("%s"), 2, directory);
                EXPECT_EQ(testenv::ReadFile(settingsPath), expected) << c.before;
                EXPECT_EQ(ReadSetting(), directory);
            }
            EXPECT_TRUE(ui::NoMessageBoxWithin(200));
        });
    }
}

// Leaving the edit without a change writes nothing.
TEST_F(MainWindowTest, AnUnchangedDirectoryIsNotWrittenAgain) {
    testenv::WriteFile(settingsPath, HandKeptConfiguration("Source=C:\\install4400"));
    FILETIME old{};
    old.dwHighDateTime = 0x01D00000;  // years ago
    {
        const win::UniqueHandleKernel file(OpenExisting(settingsPath, FILE_WRITE_ATTRIBUTES));
        ASSERT_TRUE(::SetFileTime(file.get(), nullptr, nullptr, &old));
    }
    CInstallUtilityDlg dialog(app);
    ui::RunModal(dialog, [&](HWND hwnd) { TypeDirectory(hwnd, "C:\\install4400"); });
    FILETIME written{};
    {
        const win::UniqueHandleKernel file(OpenExisting(settingsPath, GENERIC_READ));
        ASSERT_TRUE(::GetFileTime(file.get(), nullptr, nullptr, &written));
    }
    EXPECT_EQ(::CompareFileTime(&written, &old), 0);
}

// A directory named in a script that the ANSI code page lacks is taken and
// shown whole, its device-types file is found, and it is saved: the
// configuration becomes UTF-8 with a byte-order mark, every other line as it
// was, and the next start offers the directory.
TEST_F(MainWindowTest, ADirectoryInAnotherScriptIsSavedAndOfferedByTheNextStart) {
    const std::string directory = source / kCyrillicFolder;
    ASSERT_TRUE(::CreateDirectoryW(WideFromUtf8(directory).c_str(), nullptr));
    ASSERT_TRUE(testenv::WriteFile(directory + "\\oxadevicetypes.dat", "RK7\r\n"));
    const std::string remembered = "Source = C:\\install4400";
    const std::string before = HandKeptConfiguration(remembered);
    testenv::WriteFile(settingsPath, before);
    const std::string wontOpen = "The file oxadevicetypes.dat won't open. Check install Directory source.";
    {
        CInstallUtilityDlg dialog(app);
        ui::RunModal(dialog, [&](HWND hwnd) {
            ui::FocusItem(hwnd, IDC_INSTALL_DIR);
            ui::SetItemText(hwnd, IDC_INSTALL_DIR, " \"" + directory + "\" ");
            ui::FocusItem(hwnd, IDC_UTILITIES);
            EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DIR), directory);
            EXPECT_EQ(app.m_strInstallDir, directory);
            EXPECT_TRUE(ui::NoMessageBoxWithin(200));

            // The main window finds the device-types file and opens the
            // Install window (which may say for itself how it read the file).
            ui::ClickItem(hwnd, IDC_INSTALL_SYSTEM);
            HWND install = nullptr;
            std::string refusal;
            ui::WaitUntil([&] {
                for (HWND window : ui::DialogWindows()) {
                    if (window == hwnd) continue;
                    if (ui::GetText(window) == "Halvern Install") {
                        install = window;
                        return true;
                    }
                    const ui::MessageBoxInfo box = ui::ReadMessageBox(window);
                    if (box.text.empty()) continue;
                    ui::AnswerMessageBox(window, IDOK);
                    if (box.text == wontOpen) {
                        refusal = box.text;
                        return true;
                    }
                }
                return false;
            });
            EXPECT_EQ(refusal, "");
            ASSERT_NE(install, nullptr);
            EXPECT_TRUE(ui::CloseDialog(install));
        });
    }
    std::string after = before;
    after.replace(after.find(remembered), remembered.size(), "Source=" + directory);
    EXPECT_EQ(testenv::ReadFile(settingsPath), "\xEF\xBB\xBF" + after);
    EXPECT_EQ(ReadSetting(), directory);

    app.SetInstallDirectory("");
    CInstallUtilityDlg restarted(app);
    ui::RunModal(restarted, [&](HWND hwnd) {
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DIR), directory);
        EXPECT_EQ(app.m_strInstallDir, directory);
    });
}

// A settings file that cannot be written: one message, the file unchanged,
// and the directory still used for this run.
TEST_F(MainWindowTest, ReadOnlySettingsFileIsReportedOnceAndLeftUnchanged) {
    const std::string before = HandKeptConfiguration("Source = C:\\install4400");
    testenv::WriteFile(settingsPath, before);
    ASSERT_TRUE(::SetFileAttributesA(settingsPath.c_str(), FILE_ATTRIBUTE_READONLY));
    CInstallUtilityDlg dialog(app);
    ui::RunModal(dialog, [&](HWND hwnd) {
        TypeDirectory(hwnd, "D:\\new", true);
        const ui::MessageBoxInfo box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr);
        EXPECT_EQ(box.text, "The install directory could not be saved in " + settingsPath +
                                ": the file is read-only. It is used until the program ends, but the next start "
                                "will not offer it.");
        EXPECT_EQ(box.caption, kAppCaption);
        EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
        EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));
        EXPECT_EQ(app.m_strInstallDir, "D:\\new");
        // Said once: leaving the edit again tries again quietly.
        ui::FocusItem(hwnd, IDC_INSTALL_DIR);
        ui::PostFocusItem(hwnd, IDC_UTILITIES);
        EXPECT_TRUE(ui::NoMessageBoxWithin(500));
    });
    EXPECT_EQ(testenv::ReadFile(settingsPath), before);
    EXPECT_EQ(CountFiles(programDir + "\\*.tmp"), 0) << "no temporary file left behind";
}

// A relative install directory is taken from the program's directory, shown
// and saved absolute, whatever the process's current directory is, and the
// install then runs the setup batch file of that directory.
TEST_F(MainWindowTest, ARelativeDirectoryIsShownSavedAndUsedAbsolute) {
    const std::string relative = "relative-source";
    const std::string absolute = programDir + "\\" + relative;
    struct Cleanup {
        std::string path;
        ~Cleanup() {
            ::SetCurrentDirectoryA(testenv::TestProgramDirectory().c_str());
            testenv::RemoveTree(path);
            testenv::RemoveTree("C:\\oxa");
        }
    } cleanup{absolute};
    testenv::RemoveTree("C:\\oxa");
    ASSERT_TRUE(::CreateDirectoryA(absolute.c_str(), nullptr));
    testenv::WriteFile(absolute + "\\oxadevicetypes.dat", "RK7");
    testenv::WriteFile(absolute + "\\OXASETUP-RK7.bat",
                       "@echo off\r\necho %1 %2 \"%CD%\">>\"%~dp0record.txt\"\r\n");
    // Somewhere else than the program's directory.
    ASSERT_TRUE(::SetCurrentDirectoryA(source.path().c_str()));

    CInstallUtilityDlg dialog(app);
    ui::RunModal(dialog, [&](HWND hwnd) {
        // Enter takes it (absolute, not saved yet), focus loss saves it.
        ui::FocusItem(hwnd, IDC_INSTALL_DIR);
        ui::SetItemText(hwnd, IDC_INSTALL_DIR, "x\\..\\" + relative);
        ui::PressKey(::GetDlgItem(hwnd, IDC_INSTALL_DIR), VK_RETURN);
        EXPECT_TRUE(ui::WaitUntil([&] { return app.m_strInstallDir == absolute; }));
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DIR), absolute);
        ui::SetItemText(hwnd, IDC_INSTALL_DIR, relative);
        ui::FocusItem(hwnd, IDC_UTILITIES);
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DIR), absolute);
        EXPECT_EQ(app.m_strInstallDir, absolute);
        EXPECT_EQ(ReadSetting(), absolute);

        ui::ClickItem(hwnd, IDC_INSTALL_SYSTEM);
        HWND install = ui::WaitForDialog("Halvern Install");
        ASSERT_NE(install, nullptr);
        ui::SetItemText(install, IDC_CALL_LETTERS, "ROVA");
        ASSERT_TRUE(ui::SelectComboItem(install, IDC_SYSTEM_TYPE, "RK7"));
        ui::ClickItem(install, IDC_RUN_INSTALL);
        const ui::MessageBoxInfo box = ui::WaitForMessageBox();
        EXPECT_EQ(box.text, "System installation was successful  ");
        ui::AnswerMessageBox(box.hwnd, IDOK);
        EXPECT_TRUE(ui::CloseDialog(install));
    });
    // The batch file ran from the (lower-cased) absolute directory.
    char lower[MAX_PATH] = "";
    absolute.copy(lower, absolute.size());
    ::CharLowerA(lower);
    EXPECT_EQ(testenv::ReadFile(absolute + "\\record.txt"),
              "C:\\oxa\\rova-rk701 rova-rk701 \"" + std::string(lower) + "\"\r\n");
}

// A directory typed or pasted (Explorer's "Copy as path" quotes it) is
// taken without one pair of surrounding quotes and without outer blanks; one
// still relative is taken from the program's folder. What is taken is shown,
// and the next start offers it. A network path is kept, and refused when
// Install is pressed.
TEST_F(MainWindowTest, TypedDirectoriesAreTakenAndOfferedByTheNextStart) {
    struct Case {
        std::string typed;
        std::string taken;
    } cases[] = {
        {"\"D:\\My Install\"", "D:\\My Install"},
        {" D:\\Install", "D:\\Install"},
        {"\t \"D:\\My Install\"  ", "D:\\My Install"},
        {"install4400", programDir + "\\install4400"},
        {" \"install4400\"", programDir + "\\install4400"},
        {"D:\\Install\\", "D:\\Install\\"},
        {"\\\\srv\\share", "\\\\srv\\share"},
    };
    for (const Case& c : cases) {
        {
            CInstallUtilityDlg dialog(app);
            ui::RunModal(dialog, [&](HWND hwnd) {
                TypeDirectory(hwnd, c.typed);
                EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DIR), c.taken) << c.typed;
                EXPECT_EQ(app.m_strInstallDir, c.taken) << c.typed;
            });
        }
        CInstallUtilityDlg restarted(app);
        ui::RunModal(restarted, [&](HWND hwnd) {
            EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DIR), c.taken) << c.typed;
            if (c.taken.rfind("\\\\", 0) != 0) return;
            ui::ClickItem(hwnd, IDC_INSTALL_SYSTEM);
            const ui::MessageBoxInfo box = ui::WaitForMessageBox();
            ASSERT_NE(box.hwnd, nullptr);
            EXPECT_EQ(box.text, "The install directory \\\\srv\\share is on a network share, where the command "
                                "interpreter cannot run batch files. Map the share to a drive letter and choose the "
                                "install directory on that drive.");
            EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));
            EXPECT_EQ(ui::WaitForDialog("Halvern Install", 0, 500), nullptr);
        });
    }
}

// The message that the directory could not be saved, caused by the focus
// leaving the edit for a button, waits for the click on that button: the
// button still acts. Done, too, closes the window after the message.
TEST_F(MainWindowTest, TheSaveFailureWaitsForTheClickThatMovedTheFocus) {
    testenv::WriteFile(source / "oxadevicetypes.dat", "RK7\n");
    ASSERT_TRUE(::SetFileAttributesA(settingsPath.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string failure = "The install directory could not be saved in " + settingsPath +
                                ": the file is read-only. It is used until the program ends, but the next start "
                                "will not offer it.";
    CInstallUtilityDlg dialog(app);
    const INT_PTR result = ui::RunModal(dialog, [&](HWND hwnd) {
        ui::FocusItem(hwnd, IDC_INSTALL_DIR);
        ui::SetItemText(hwnd, IDC_INSTALL_DIR, source.path());
        ui::ClickItem(hwnd, IDC_INSTALL_SYSTEM);
        const ui::MessageBoxInfo box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr);
        EXPECT_EQ(box.text, failure);
        EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));
        HWND install = ui::WaitForDialog("Halvern Install");
        ASSERT_NE(install, nullptr) << "the click on Install was lost";
        EXPECT_TRUE(ui::NoMessageBoxWithin(300)) << "told once";
        EXPECT_TRUE(ui::CloseDialog(install));
        EXPECT_EQ(app.m_strInstallDir, source.path());

        ui::FocusItem(hwnd, IDC_INSTALL_DIR);
        ui::SetItemText(hwnd, IDC_INSTALL_DIR, "D:\\other");
        ui::ClickItem(hwnd, IDCANCEL);
        const ui::MessageBoxInfo again = ui::WaitForMessageBox();
        ASSERT_NE(again.hwnd, nullptr);
        EXPECT_EQ(again.text, failure);
        EXPECT_TRUE(ui::AnswerMessageBox(again.hwnd, IDOK));
        EXPECT_TRUE(ui::WaitUntil([&] { return !::IsWindow(hwnd); }));
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(MainWindowTest, InstallAndUpdateNeedADirectoryAndItsDeviceTypesFile) {
    struct Case {
        int button;
        std::string directory;
        bool writeDeviceTypes;
        const char* message;  // null: the window would open, no message
    } cases[] = {
        {IDC_INSTALL_SYSTEM, "", false, "Please enter an Install Directory before proceeding.   "},
        {IDC_UPDATE_SYSTEM, "", false, "Please enter an Install Directory before proceeding.   "},
        {IDC_INSTALL_SYSTEM, source.path(), false,
         "The file oxadevicetypes.dat won't open. Check install Directory source."},
        {IDC_UPDATE_SYSTEM, source.path(), false,
         "The file oxadevicetypes.dat won't open. Check install Directory source."},
    };
    for (const Case& c : cases) {
        ::DeleteFileA((source / "oxadevicetypes.dat").c_str());
        CInstallUtilityDlg dialog(app);
        ui::RunModal(dialog, [&](HWND hwnd) {
            ui::FocusItem(hwnd, IDC_INSTALL_DIR);
            ui::SetItemText(hwnd, IDC_INSTALL_DIR, c.directory);
            // A mouse click on the button: the edit loses the focus first and commits.
            ui::ClickItem(hwnd, c.button);
            const ui::MessageBoxInfo box = ui::WaitForMessageBox();
            ASSERT_NE(box.hwnd, nullptr) << c.button << " " << c.directory;
            EXPECT_EQ(box.text, c.message);
            EXPECT_EQ(box.caption, kAppCaption);
            EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
            EXPECT_FALSE(box.hasIcon);
            EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));
            EXPECT_EQ(ReadSetting(), c.directory);
        });
    }
}

TEST_F(MainWindowTest, DirectoryWithTrailingBackslashFindsTheDeviceTypesFile) {
    testenv::WriteFile(source / "oxadevicetypes.dat", "RK7\n");
    CInstallUtilityDlg dialog(app);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ui::FocusItem(hwnd, IDC_INSTALL_DIR);
        ui::SetItemText(hwnd, IDC_INSTALL_DIR, source.path() + "\\");
        ui::ClickItem(hwnd, IDC_UPDATE_SYSTEM);
        ASSERT_TRUE(ui::WaitUntil([&] { return app.m_strInstallDir == source.path() + "\\"; }));
        const ui::MessageBoxInfo box = ui::WaitForMessageBox(0, 1500);
        EXPECT_NE(box.text, "The file oxadevicetypes.dat won't open. Check install Directory source.");
    });
}

TEST_F(MainWindowTest, UtilitiesWithoutServerShowsTheServerMessage) {
    CInstallUtilityDlg dialog(app);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ui::ClickItem(hwnd, IDC_UTILITIES);
        const ui::MessageBoxInfo box = ui::WaitForMessageBox();
        ASSERT_NE(box.hwnd, nullptr);
        EXPECT_EQ(box.text,
                  "Can't find NFS SERVER running on this PC....Please start NFS Server before proceeding.");
        EXPECT_EQ(box.caption, kAppCaption);
        EXPECT_TRUE(box.hasIcon);
        EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));
        EXPECT_FALSE(::IsWindowEnabled(hwnd) == FALSE);  // back in the main window
    });
}

TEST_F(MainWindowTest, CancelledFolderBrowserChangesNothing) {
    CInstallUtilityDlg dialog(app);
    ui::RunModal(dialog, [&](HWND hwnd) {
        const std::string before = ui::GetItemText(hwnd, IDC_INSTALL_DIR);
        ui::ClickItem(hwnd, IDC_BROWSE);
        // The shell's folder browser, with our title inside it.
        HWND browser = nullptr;
        ASSERT_TRUE(ui::WaitUntil([&] {
            for (HWND candidate : ui::DialogWindows()) {
                if (candidate == hwnd) continue;
                for (HWND child = ::GetWindow(candidate, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                    if (ui::GetText(child) == "Pick the Install Directory") browser = candidate;
            }
            return browser != nullptr;
        }));
        EXPECT_FALSE(::IsWindowEnabled(hwnd));  // the main window waits for it
        EXPECT_TRUE(ui::CloseDialog(browser));
        EXPECT_TRUE(ui::WaitUntil([&] { return ::IsWindowEnabled(hwnd) != FALSE; }));
        EXPECT_EQ(ui::GetItemText(hwnd, IDC_INSTALL_DIR), before);
        EXPECT_EQ(ReadSetting(), "<none>");
    });
}

// The shell's folder browser of the main window, once it is open.
HWND WaitForFolderBrowser(HWND mainWindow) {
    HWND browser = nullptr;
    ui::WaitUntil([&] {
        for (HWND candidate : ui::DialogWindows()) {
            if (candidate == mainWindow) continue;
            for (HWND child = ::GetWindow(candidate, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                if (ui::GetText(child) == "Pick the Install Directory") browser = candidate;
        }
        return browser != nullptr;
    });
    return browser;
}

// Browse opens at the directory in the field when there is one, so that OK
// at once keeps it; otherwise where the browser begins by itself (the
// Desktop), as OK at once shows.
// The name of the folder the browser's tree has chosen (UTF-8), or "" before it has.
std::string ChosenFolderName(HWND browser) {
    HWND tree = ::FindWindowExW(browser, nullptr, WC_TREEVIEWW, nullptr);
    if (tree == nullptr) return {};
    const HTREEITEM chosen = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (chosen == nullptr) return {};
    wchar_t text[MAX_PATH] = L"";
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = chosen;
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    if (!::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return {};
    return Utf8FromWide(text);
}

TEST_F(MainWindowTest, FolderBrowserOpensAtTheDirectoryInTheField) {
    testenv::ScratchDirectory tree{"browse start"};
    const std::string existing = tree / "install 4400";
    ASSERT_TRUE(::CreateDirectoryA(existing.c_str(), nullptr));
    testenv::WriteFile(tree / "notes.txt", "not a directory\r\n");
    char desktop[MAX_PATH] = "";
    ASSERT_TRUE(::SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE));

    struct Case {
        std::string typed;
        std::string picked;  // the field after OK at once
    } cases[] = {
        {existing, existing},
        {"  \"" + existing + "\"  ", existing},  // as the field takes it: blanks and quotes gone
        {existing + "\\", existing},
        {tree / "missing", desktop},
        {tree / "notes.txt", desktop},
        {"", desktop},
    };
    for (const Case& c : cases) {
        CInstallUtilityDlg dialog(app);
        ui::RunModal(dialog, [&](HWND hwnd) {
            ui::SetItemText(hwnd, IDC_INSTALL_DIR, c.typed);
            ui::ClickItem(hwnd, IDC_BROWSE);
            HWND browser = WaitForFolderBrowser(hwnd);
            ASSERT_NE(browser, nullptr) << c.typed;
            // The browser fills its tree and chooses the start folder before
            // OK; at the Desktop it chooses none.
            const std::string name = c.picked.substr(c.picked.find_last_of('\\') + 1);
            if (c.picked != desktop)
                ui::WaitUntil([&] { return ChosenFolderName(browser) == name; }, 5000);
            else
                ::Sleep(300);
            ::PostMessageA(browser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            ASSERT_TRUE(ui::WaitUntil([&] { return !::IsWindow(browser); })) << c.typed;
            EXPECT_TRUE(ui::WaitUntil([&] { return ui::GetItemText(hwnd, IDC_INSTALL_DIR) == c.picked; }))
                << "typed \"" << c.typed << "\", got \"" << ui::GetItemText(hwnd, IDC_INSTALL_DIR) << "\"";
        });
    }
}

// A folder named in a script that the ANSI code page lacks: the browser
// opens at it, and OK gives it back whole to the field and the settings.
TEST_F(MainWindowTest, FolderBrowserOpensAtAndGivesBackAFolderInAnotherScript) {
    testenv::ScratchDirectory tree{"browse script"};
    const std::string folder = tree / kCyrillicFolder;
    ASSERT_TRUE(::CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr));
    CInstallUtilityDlg dialog(app);
    ui::RunModal(dialog, [&](HWND hwnd) {
        ui::SetItemText(hwnd, IDC_INSTALL_DIR, folder);
        ui::ClickItem(hwnd, IDC_BROWSE);
        HWND browser = WaitForFolderBrowser(hwnd);
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(ui::WaitUntil([&] { return ChosenFolderName(browser) == kCyrillicFolder; }, 5000))
            << "chosen: " << ChosenFolderName(browser);
        ::PostMessageW(browser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        ASSERT_TRUE(ui::WaitUntil([&] { return !::IsWindow(browser); }));
        EXPECT_TRUE(ui::WaitUntil([&] { return ui::GetItemText(hwnd, IDC_INSTALL_DIR) == folder; }))
            << ui::GetItemText(hwnd, IDC_INSTALL_DIR);
        EXPECT_EQ(app.m_strInstallDir, folder);
        EXPECT_EQ(ReadSetting(), folder);
    });
}

TEST_F(MainWindowTest, SystemMenuOpensTheAboutBox) {
    CInstallUtilityDlg dialog(app);
    ui::RunModal(dialog, [&](HWND hwnd) {
        HMENU menu = ::GetSystemMenu(hwnd, FALSE);
        char item[128] = "";
        ASSERT_GT(::GetMenuStringA(menu, 0x10, item, sizeof(item), MF_BYCOMMAND), 0);
        EXPECT_STREQ(item, "&About Tarsel Install Utility...");

        ::PostMessageA(hwnd, WM_SYSCOMMAND, 0x10, 0);
        HWND about = ui::WaitForDialog("About Tarsel Install Utility");
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(ui::GetItemText(about, IDC_VERSION_TEXT), "Tarsel Install Utility Version 2.3");
        EXPECT_FALSE(::IsWindowEnabled(hwnd));  // the main window waits for the box
        ::PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(ui::WaitUntil([&] { return !::IsWindow(about); }));
        EXPECT_TRUE(ui::WaitUntil([&] { return ::IsWindowEnabled(hwnd) != FALSE; }));
    });
}

TEST_F(MainWindowTest, ExampleLineIsPaintedBoldGreen) {
    CInstallUtilityDlg dialog(app);
    ui::RunModal(dialog, [&](HWND hwnd) {
        HWND label = ::GetDlgItem(hwnd, IDC_EXAMPLE_LABEL);
        EXPECT_TRUE(::GetWindowLongPtrA(label, GWL_STYLE) & SS_NOTIFY);
        ::RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        ::Sleep(200);
        RECT client{};
        ::GetClientRect(label, &client);
        HDC dc = ::GetDC(label);
        int green = 0;
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                if (::GetPixel(dc, x, y) == RGB(0, 128, 0)) ++green;
            }
        }
        ::ReleaseDC(label, dc);
        EXPECT_GT(green, 100);  // a solid (not antialiased-away) green body of text
    });
}

}  // namespace
