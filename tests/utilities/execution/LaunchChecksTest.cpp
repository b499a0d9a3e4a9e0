// Which file a program name stands for, and which batch programs may reach
// the command interpreter.
#include "utilities/LaunchChecks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(ProgramFileFor, BareNamesGetTheFirstExistingExtensionInSpawnOrder)
{
    struct Case {
        const char* path;
        std::set<std::string> files;
        const char* expected;
    } cases[] = {
        {"C:\\s\\v\\getver", {"C:\\s\\v\\getver.exe"}, "C:\\s\\v\\getver.exe"},
        {"C:\\s\\v\\getver", {"C:\\s\\v\\getver.bat"}, "C:\\s\\v\\getver.bat"},
        {"C:\\s\\v\\getver", {"C:\\s\\v\\getver.cmd", "C:\\s\\v\\getver.bat"}, "C:\\s\\v\\getver.bat"},
        {"C:\\s\\v\\getver", {"C:\\s\\v\\getver.exe", "C:\\s\\v\\getver.com"}, "C:\\s\\v\\getver.com"},
        {"C:\\s\\v\\getver", {"C:\\s\\v\\getver.exe", "C:\\s\\v\\getver.cmd"}, "C:\\s\\v\\getver.exe"},
        // Nothing found: the bare path, which then fails to start.
        {"C:\\s\\v\\getver", {}, "C:\\s\\v\\getver"},
        // An extension is taken as written, even when only another file exists.
        {"C:\\s\\v\\getver.exe", {"C:\\s\\v\\getver.bat"}, "C:\\s\\v\\getver.exe"},
        // A dot in a directory name is no extension.
        {"C:\\s\\rk7sw 1.2\\burn", {"C:\\s\\rk7sw 1.2\\burn.cmd"}, "C:\\s\\rk7sw 1.2\\burn.cmd"},
        // Nor in one ended by a forward slash, which Windows takes as a separator too.
        {"C:\\s\\rk7sw 1.2/burn", {"C:\\s\\rk7sw 1.2/burn.cmd"}, "C:\\s\\rk7sw 1.2/burn.cmd"},
    };
    for (const Case& c : cases) {
        const auto exists = [&](const std::string& path) { return c.files.count(path) > 0; };
        EXPECT_EQ(ProgramFileFor(c.path, exists), c.expected) << c.path;
    }
}

TEST(IsBatchProgram, OnlyBatAndCmdInAnyCaseAsWindowsOpensTheName)
{
    // Windows drops the dots and blanks at the end of a file name, so these
    // open the batch file and run through the interpreter.
    for (const char* path : {"a\\run.bat", "a\\RUN.BAT", "a\\run.Cmd", "C:\\x.y\\z.bat", "a\\run.bat.",
                             "a\\run.cmd ", "a\\RUN.BAT. . ", "a\\run.bat..."})
        EXPECT_TRUE(IsBatchProgram(path)) << path;
    for (const char* path : {"a\\run.exe", "a\\run", "a.bat\\run", "a\\run.bat.exe", "a\\run.batch",
                             "a\\run.exe.", "a.bat\\run.", "a\\run.ba t", "a\\.bat.\\run"})
        EXPECT_FALSE(IsBatchProgram(path)) << path;
}

TEST(WithoutTrailingDotsAndBlanks, TheNameAsWindowsOpensIt)
{
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\s\\run.bat", "C:\\s\\run.bat"},
        {"C:\\s\\run.bat.", "C:\\s\\run.bat"},
        {"C:\\s\\run.cmd . .", "C:\\s\\run.cmd"},
        {"C:\\s.\\run", "C:\\s.\\run"},
        {"run. ", "run"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithoutTrailingDotsAndBlanks(c.path), c.expected) << c.path;
}

TEST(BatchProgramRefusal, RefusesWhatTheInterpreterWouldExpandOrWhatLeavesTheSystem)
{
    const std::string system = "C:\\oxa\\rova-rk701";
    struct Case {
        const char* directory;
        const char* program;
        std::string path;
        const char* messageStart;  // nullptr: accepted
    } cases[] = {
        {"ops", "run.bat", system + "\\ops\\run.bat", nullptr},
        {"burn\\release", "rel_5.2.bat", system + "\\burn\\release\\rel_5.2.bat", nullptr},
        {"ops", "x\" & echo pwned>m.txt & \".bat", system + "\\ops\\x\" & echo pwned>m.txt & \".bat",
         "The operation program C:\\oxa\\rova-rk701\\ops\\x\" & echo pwned>m.txt & \".bat contains \"\"\""},
        {"%TEMP%", "run.bat", system + "\\%TEMP%\\run.bat", "The operation program "},
        {"ops", "run\t.bat", system + "\\ops\\run\t.bat", "The operation program "},
        {"..\\..\\evil", "run.bat", system + "\\..\\..\\evil\\run.bat", "The operation program "},
        {"ops", "..\\..\\evil.bat", system + "\\ops\\..\\..\\evil.bat", "The operation program "},
        {"C:\\elsewhere", "run.bat", system + "\\C:\\elsewhere\\run.bat", "The operation program "},
        {"\\ops", "run.bat", system + "\\\\ops\\run.bat", "The operation program "},
        // Names that Windows opens as batch files are batch programs too.
        {"%TEMP%", "run.bat.", system + "\\%TEMP%\\run.bat.", "The operation program "},
        {"..\\..\\evil", "run.cmd ", system + "\\..\\..\\evil\\run.cmd ", "The operation program "},
        {"ops", "..\\..\\evil.bat. .", system + "\\ops\\..\\..\\evil.bat. .", "The operation program "},
        // Any other program is started without the interpreter: nothing of
        // this applies to it.
        {"%TEMP%", "run.exe", system + "\\%TEMP%\\run.exe", nullptr},
        {"..\\..\\evil", "run.bat.exe", system + "\\..\\..\\evil\\run.bat.exe", nullptr},
    };
    for (const Case& c : cases) {
        const auto refusal = BatchProgramRefusal(system, c.directory, c.program, c.path);
        if (c.messageStart == nullptr) {
            EXPECT_FALSE(refusal) << c.path << ": " << *refusal;
            continue;
        }
        ASSERT_TRUE(refusal) << c.path;
        EXPECT_EQ(refusal->rfind(c.messageStart, 0), 0u) << *refusal;
        EXPECT_NE(refusal->find("so it is not started."), std::string::npos) << *refusal;
    }
    EXPECT_EQ(*BatchProgramRefusal(system, "..", "run.bat", system + "\\..\\run.bat"),
              "The operation program C:\\oxa\\rova-rk701\\..\\run.bat does not lie inside the system directory "
              "C:\\oxa\\rova-rk701, so it is not started.");
    EXPECT_EQ(*BatchProgramRefusal(system, "ops", "run.bat", "C:\\oxa\\r%x%\\ops\\run.bat"),
              "The operation program C:\\oxa\\r%x%\\ops\\run.bat contains \"%\", which a command line cannot pass "
              "safely, so it is not started.");
}

}  // namespace
