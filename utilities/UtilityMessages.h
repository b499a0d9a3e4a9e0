// The private messages through which an operation's worker reaches the
// Utilities window, and the window's operation time-out timer.
//
// Texts travel as heap strings: the sender gives up its string only when the
// message was posted (PostText), the receiving handler adopts it
// (AdoptPostedText), and a window that goes away with texts still queued
// frees them (DiscardPostedTexts).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

// lParam 1: the status field stops flashing its text.
constexpr UINT WM_UTIL_STOP_FLASH = WM_USER + 3;
// lParam: the timer to kill (0: none); the tick count is reset.
constexpr UINT WM_UTIL_STOP_TIMER = WM_USER + 4;
// (Re)starts the operation time-out timer.
constexpr UINT WM_UTIL_START_TIMER = WM_USER + 5;
// wParam: a heap std::string (kinds 0 and 1); lParam: the kind.
constexpr UINT WM_UTIL_SHOW_TEXT = WM_USER + 6;

// Kinds of WM_UTIL_SHOW_TEXT.
constexpr LPARAM kShowStatusText = 0;   // the text becomes the status field's
constexpr LPARAM kShowMessageText = 1;  // the text becomes the message pane's
constexpr LPARAM kBlankBothTexts = 2;   // both get a single blank; no text travels

// The operation time-out: identifier and period.
constexpr UINT_PTR kOperationTimerId = 1224;
constexpr UINT kOperationTimerPeriodMs = 40000;

// Posts `text` to `target` as WM_UTIL_SHOW_TEXT of `kind`. The window owns the
// string once the post succeeded; when it fails the string is freed here.
inline bool PostText(HWND target, std::string text, LPARAM kind)
{
    auto heapText = std::make_unique<std::string>(std::move(text));
    if (!::PostMessageA(target, WM_UTIL_SHOW_TEXT, reinterpret_cast<WPARAM>(heapText.get()), kind))
        return false;
    heapText.release();
    return true;
}

// Takes ownership of the string that a WM_UTIL_SHOW_TEXT carries (kinds 0 and 1).
inline std::unique_ptr<std::string> AdoptPostedText(WPARAM wParam, LPARAM kind)
{
    if (kind != kShowStatusText && kind != kShowMessageText)
        return nullptr;
    return std::unique_ptr<std::string>(reinterpret_cast<std::string*>(wParam));
}

// Removes the WM_UTIL_SHOW_TEXT messages still queued for `hwnd` and frees
// their texts. Returns how many were removed. Call it on the window's thread
// once no worker can post to the window any more.
inline int DiscardPostedTexts(HWND hwnd)
{
    int count = 0;
    MSG msg{};
    while (::PeekMessageA(&msg, hwnd, WM_UTIL_SHOW_TEXT, WM_UTIL_SHOW_TEXT, PM_REMOVE)) {
        AdoptPostedText(msg.wParam, msg.lParam);
        ++count;
    }
    return count;
}
