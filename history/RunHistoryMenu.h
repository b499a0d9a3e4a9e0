// "Run History..." in a window's system menu, and the history window it opens.
#pragma once

#include <windows.h>

#include <string>

// Appends a separator and "Run History..." to `window`'s system menu.
void AppendRunHistoryMenuItem(HWND window);
// True when WM_SYSCOMMAND's `command` is that item.
bool IsRunHistoryCommand(WPARAM command);
// Opens the history window on <programDirectory>\history, owned by `owner`,
// and returns when it closes.
void ShowRunHistory(const std::string& programDirectory, HWND owner);
