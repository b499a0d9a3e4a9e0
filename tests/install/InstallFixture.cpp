/*
 * Shared helpers for the install window tests. Batch file texts, written into an install source,
 * append their arguments and current directory to record.txt beside themselves. Readers return
 * that file's lines and a directory's names, other helpers manage the configuration file beside
 * the test program, and one checks and answers the application's message box. A test writes a
 * batch text, runs a window, then compares ReadLines with RecordLine.
 */
#include "InstallFixture.h"

#include "TestEnvironment.h"
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>

namespace installtest {

const char* const kRecorderBatch =
    "@echo off\r\n"
    "echo 1=[%1] 2=[%2] 3=[%3] cwd=\"%CD%\">>\"%~dp0record.txt\"\r\n";

const char* const kFailingBatch =
    "@echo off\r\n"
    "echo 1=[%1] 2=[%2] 3=[%3] cwd=\"%CD%\">>\"%~dp0record.txt\"\r\n"
    "exit /b 3\r\n";

const char* const kNetworkDirectory = "\\\\server\\install4400";
const char* const kNetworkDirectoryRefused =
    "The install directory \\\\server\\install4400 is on a network share, where the command interpreter cannot "
    "run batch files. Map the share to a drive letter and choose the install directory on that drive.";

// Loops, pausing about a second per ping, until release.txt exists, so a test can act while the
// batch file is still running.
const char* const kWaitingBatch =
    "@echo off\r\n"
    "echo started>>\"%~dp0record.txt\"\r\n"
    ":wait\r\n"
    "if exist \"%~dp0release.txt\" goto done\r\n"
    "ping -n 2 127.0.0.1 >nul\r\n"
    "goto wait\r\n"
    ":done\r\n"
    "echo ended>>\"%~dp0record.txt\"\r\n";

std::string RecordLine(const std::string& first, const std::string& second, const std::string& directory) {
    // The third argument is always empty, e.g. ("C:\\oxa\\rova-rk701", "rova-rk701", "c:\\src")
    // gives 1=[C:\oxa\rova-rk701] 2=[rova-rk701] 3=[] cwd="c:\src".
    return "1=[" + first + "] 2=[" + second + "] 3=[] cwd=\"" + directory + "\"";
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream text(testenv::ReadFile(path));
    std::string line;
    while (std::getline(text, line)) {
        // Batch files end lines with CRLF; the '\r' is stripped so lines compare equal to
        // RecordLine.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> DirectoryEntries(const std::string& directory) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry{};
    // A missing directory makes FindFirstFileA fail, giving an empty list.
    HANDLE find = ::FindFirstFileA((directory + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileA(find, &entry));
    ::FindClose(find);
    return names;
}

std::string ConfigurationPath() { return testenv::TestProgramDirectory() + "\\TarselInstallUtility.ini"; }

void WriteConfiguration(const std::string& content) { testenv::WriteFile(ConfigurationPath(), content); }

void RemoveConfiguration() { ::DeleteFileA(ConfigurationPath().c_str()); }

void ExpectMessage(const std::string& text) {
    const ui::MessageBoxInfo box = ui::WaitForMessageBox();
    // ASSERT returns from this function, so OK is never pressed without a box.
    ASSERT_NE(box.hwnd, nullptr) << "no message box; expected: " << text;
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, "Tarsel Install Utility");
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(box.hasIcon);
    EXPECT_TRUE(ui::AnswerMessageBox(box.hwnd, IDOK));
}

}  // namespace installtest
