// The command lines given to the interpreter: the batch file quoted by its
// full path, the arguments bare.
#include "install/CommandLines.h"

#include <gtest/gtest.h>

TEST(CommandLines, SetupNamesTheBatchFileOfTheTypeInTheInstallDirectory) {
    EXPECT_EQ(SetupCommand("c:\\install4400", "RK7", "C:\\oxa\\rova-rk701", "rova-rk701"),
              "\"c:\\install4400\\OXASETUP-RK7\" C:\\oxa\\rova-rk701 rova-rk701");
    EXPECT_EQ(SetupCommand("c:\\program files (x86)\\src", "Rk7", "C:\\oxa\\rova-rk702", "rova-rk702"),
              "\"c:\\program files (x86)\\src\\OXASETUP-Rk7\" C:\\oxa\\rova-rk702 rova-rk702");
}

TEST(CommandLines, UpgradeKeepsTheInstallDirectoryAsGiven) {
    EXPECT_EQ(UpgradeCommand("d:\\install", "rk7", "rova-rk701"), "\"d:\\install\\rk7-UPGRADE\" rova-rk701");
    // Nothing normalises the path: a root directory keeps its doubled backslash.
    EXPECT_EQ(UpgradeCommand("d:\\", "rk7", "rova-rk701"), "\"d:\\\\rk7-UPGRADE\" rova-rk701");
}

TEST(CommandLines, PackageBatchFileIsQuotedAndRunsFromItsDirectory) {
    EXPECT_EQ(PackageDirectory("D:\\Install", "config"), "D:\\Install\\config");
    EXPECT_EQ(PackageCommand("D:\\Install", "config", "setup.bat"), "\"D:\\Install\\config\\setup.bat\"");
    EXPECT_EQ(PackageCommand("C:\\My Install", "view & edit", "a (1).bat"),
              "\"C:\\My Install\\view & edit\\a (1).bat\"");
}

TEST(CommandLines, InterpreterTakesTheCommandBetweenOneOuterPairOfQuotes) {
    EXPECT_EQ(InterpreterCommandLine("\"c:\\a b\\OXASETUP-RK7\" C:\\oxa\\x-rk701 x-rk701"),
              "cmd.exe /d /v:off /s /c \"\"c:\\a b\\OXASETUP-RK7\" C:\\oxa\\x-rk701 x-rk701\"");
}

// Paths are UTF-8 inside the program and pass into the command line as they
// are, whatever their script; the line becomes wide only when it is started.
TEST(CommandLines, PathsBeyondAsciiPassUnchanged) {
    const std::string cyrillic = "c:\\\xD0\xBF\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB4\xD0\xB0\xD1\x87\xD0\xB0\\install4400";
    const std::string japanese = "\xE3\x82\xA2\xE3\x83\x97\xE3\x83\xAA";
    const std::string emoji = "\xF0\x9F\x9A\x80 start.bat";
    struct Case {
        std::string command;
        std::string expected;
    } cases[] = {
        {SetupCommand(cyrillic, "RK7", "C:\\oxa\\rova-rk701", "rova-rk701"),
         "\"" + cyrillic + "\\OXASETUP-RK7\" C:\\oxa\\rova-rk701 rova-rk701"},
        {UpgradeCommand(cyrillic, "rk7", "rova-rk701"), "\"" + cyrillic + "\\rk7-UPGRADE\" rova-rk701"},
        {PackageCommand(cyrillic, japanese, emoji), "\"" + cyrillic + "\\" + japanese + "\\" + emoji + "\""},
        {InterpreterCommandLine("\"" + cyrillic + "\\x.bat\""),
         "cmd.exe /d /v:off /s /c \"\"" + cyrillic + "\\x.bat\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.command, c.expected);
}
