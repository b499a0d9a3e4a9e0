/*
 * Adds a Run History item at the end of a window's system menu and recognises its WM_SYSCOMMAND.
 * When chosen, it shows the history dialog modally over the history folder of the program
 * directory.
 */
#include "history/RunHistoryMenu.h"

#include "history/CRunHistoryDlg.h"
#include "history/HistoryFileNames.h"
#include "resources/resource.h"
#include "window/ResourceString.h"
#include "window/TextConversion.h"

void AppendRunHistoryMenuItem(HWND window) {
    HMENU systemMenu = ::GetSystemMenu(window, FALSE);
    const std::string text = win::LoadResourceString(IDS_RUN_HISTORY);
    if (systemMenu == nullptr || text.empty()) return;
    ::AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(systemMenu, MF_STRING, IDM_RUN_HISTORY, WideFromUtf8(text).c_str());
}

// The system uses the low four bits of WM_SYSCOMMAND's value, so they are masked off before
// comparing.
bool IsRunHistoryCommand(WPARAM command) { return (command & 0xFFF0) == IDM_RUN_HISTORY; }

void ShowRunHistory(const std::string& programDirectory, HWND owner) {
    CRunHistoryDlg window(HistoryFolderOf(programDirectory), owner);
    window.DoModal();
}
