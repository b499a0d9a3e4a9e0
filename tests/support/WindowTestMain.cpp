// Entry point of the window test programs: names the application as the
// program's start-up does (the caption of its message boxes), then runs the
// tests.
#include "app/CInstallUtilityApp.h"
#include "window/AppContext.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    win::CAppContext::SetAppName(kApplicationName);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
