// A file written for later work is read back after it is closed: a file that
// takes the bytes but holds nothing (the NUL device stands for a disk that
// lost them) or cannot be made is not taken as written.
#include "install/CheckedFileWrite.h"
#include "window/SystemErrorText.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(CheckedFileWrite, WrittenOnlyWhenTheFileReadsBackAsWritten) {
    testenv::ScratchDirectory dir{"checked-write"};
    testenv::WriteFile(dir / "longer.dat", "an earlier, longer content");
    struct Case {
        std::string path;
        std::string content;
        CheckedWrite::Result result;
        std::string reason;
    } cases[] = {
        {dir / "sysname.dat", "rova-rk701", CheckedWrite::Result::Written, ""},
        {dir / "longer.dat", "rova-rk702", CheckedWrite::Result::Written, ""},
        {dir / "empty.dat", "", CheckedWrite::Result::Written, ""},
        // Takes every byte and keeps none.
        {"NUL", "rova-rk701", CheckedWrite::Result::NotWritten, "The file reads back empty."},
        {dir / "missing\\sysname.dat", "rova-rk701", CheckedWrite::Result::NotOpened,
         win::SystemErrorText(ERROR_PATH_NOT_FOUND)},
    };
    for (const Case& c : cases) {
        const CheckedWrite write = WriteCheckedFile(c.path, c.content);
        EXPECT_EQ(write.result, c.result) << c.path;
        EXPECT_EQ(write.reason, c.reason) << c.path;
        if (c.result == CheckedWrite::Result::Written) {
            EXPECT_EQ(testenv::ReadFile(c.path), c.content) << c.path;
        }
    }
}

// The name file of a system is written by its wide path, and its content as
// given: ASCII as it always was, anything beyond in UTF-8 without a
// byte-order mark; the read-back compares the bytes exactly.
TEST(CheckedFileWrite, WritesByAPathBeyondTheAnsiCodePageAndKeepsTheBytes) {
    // A Cyrillic folder name, which code page 1252 cannot write.
    const std::string folder = "C:\\tarsel-tests\\\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB4\xD0\xB0\xD1\x87\xD0\xB0";
    std::filesystem::create_directories(std::filesystem::u8path(folder));
    const std::string path = folder + "\\sysname.dat";
    for (const std::string& content : {std::string("rova-rk701"), std::string("\xD1\x89\xD0\xB8\xD1\x82-rk701")}) {
        const CheckedWrite write = WriteCheckedFile(path, content);
        EXPECT_EQ(write.result, CheckedWrite::Result::Written) << write.reason;
        std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), content);
    }
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::u8path(folder), ignored);
}

}  // namespace
