// The help popup's place: its top edge is centred on the point asked for, as
// HTML Help places a text popup, and it stays whole on the work area.
#include "resources/resource.h"
#include "utilities/CHelpPopup.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

class HelpPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = ::CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoA(::MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
        work = monitor.rcWork;
    }
    void TearDown() override {
        popup.Close();
        ::DestroyWindow(owner);
    }

    // The popup's window rectangle after showing Get Version's text at `at`.
    RECT ShowAt(POINT at) {
        RECT placed{};
        EXPECT_TRUE(popup.Show(owner, IDC_GET_VERSION, at));
        HWND window = popup.GetPopupWindow();
        EXPECT_NE(window, nullptr);
        if (window != nullptr) ::GetWindowRect(window, &placed);
        popup.Close();
        return placed;
    }

    HWND owner = nullptr;
    RECT work{};
    CHelpPopup popup;
};

TEST_F(HelpPopupTest, TopEdgeIsCentredOnThePoint) {
    const POINT at{(work.left + work.right) / 2, work.top + 120};
    const RECT placed = ShowAt(at);
    EXPECT_NEAR((placed.left + placed.right) / 2.0, at.x, 1.0);
    EXPECT_EQ(placed.top, at.y);
    EXPECT_GT(placed.right - placed.left, 100);
}

TEST_F(HelpPopupTest, StaysWholeOnTheWorkArea) {
    const LONG middleX = (work.left + work.right) / 2;
    const LONG middleY = (work.top + work.bottom) / 2;
    struct Case {
        const char* name;
        POINT at;
    } cases[] = {
        {"near the left edge", {work.left + 10, middleY}},
        {"near the right edge", {work.right - 10, middleY}},
        {"near the bottom", {middleX, work.bottom - 5}},
        {"in the bottom right corner", {work.right - 1, work.bottom - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT placed = ShowAt(c.at);
        const LONG width = placed.right - placed.left;
        EXPECT_GE(placed.left, work.left);
        EXPECT_LE(placed.right, work.right);
        EXPECT_GE(placed.top, work.top);
        EXPECT_LE(placed.bottom, work.bottom);
        // Moved only as far as needed: against the edge it would cross.
        if (c.at.x - width / 2 < work.left) {
            EXPECT_EQ(placed.left, work.left);
        }
        if (c.at.x + width / 2 > work.right) {
            EXPECT_EQ(placed.right, work.right);
        }
        if (c.at.y + (placed.bottom - placed.top) > work.bottom) {
            EXPECT_EQ(placed.bottom, work.bottom);
        } else {
            EXPECT_EQ(placed.top, c.at.y);
        }
    }
}

}  // namespace
