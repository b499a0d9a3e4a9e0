// A file written for later work is read back after it is closed: a file that
// takes the bytes but holds nothing (the NUL device stands for a disk that
// lost them) or cannot be made is not taken as written.
#include "install/CheckedFileWrite.h"
#include "window/SystemErrorText.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <windows.h>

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

}  // namespace
