// The history window: the runs of history\runs.csv in a list, newest first,
// narrowed to one system on request, each with its kind. Under the list, a
// read-only text tells everything the history holds of the selected run (to
// read whole, or copy). Enter or a double-click on a run opens its kept
// messages in the user's viewer for text files; Open Folder opens the
// history folder. Runs that did not end in COMPLETED or SUCCEEDED are drawn
// in red.
//
// The list is virtual: the file is read once when the window opens, and the
// list asks for the texts of the rows it draws. A missing or empty file
// gives an empty list.
#pragma once

#include "history/RunHistoryTable.h"
#include "window/ComboBox.h"
#include "window/DialogBase.h"
#include "window/EditControl.h"
#include "window/Dpi.h"
#include "window/UniqueHandle.h"

#include <commctrl.h>

#include <functional>
#include <string>

class CRunHistoryDlg : public win::CDialogBase {
public:
    // Opens a file or a folder (its path in UTF-8) with the program the user
    // has for it. Returns an empty text, or why it could not be opened.
    using Opener = std::function<std::string(const std::string& path)>;
    // The shell's "open" of the path.
    static std::string ShellOpen(const std::string& path);

    // `historyFolder`: HistoryFolderOf(program directory), in UTF-8.
    explicit CRunHistoryDlg(std::string historyFolder, HWND parent = nullptr, Opener opener = &ShellOpen);

protected:
    BOOL OnInitDialog() override;
    void OnCommand(UINT id, UINT code, HWND control) override;
    // Enter: opens the messages of the selected run when the list has the focus.
    void OnOK() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void AddColumns();
    // Gives the columns their widths at `dpi`, from their widths at m_columnDpi.
    void ScaleColumns(UINT dpi);
    void LoadHistory();
    void FillFilterList();
    void OnFilterChange();
    // Gives the list its rows anew and selects the first.
    void ShowRows();
    void ShowCount();
    int SelectedRow() const;
    // Shows the details of the selected run (none when no run is selected).
    void ShowDetails();
    // What the details say of the row's kept messages: their path, or none.
    std::string KeptMessagesText(int row) const;
    void OpenMessagesOf(int row);
    void OnOpenFolder();
    // The list's notifications; true when handled, with its answer in `result`.
    bool OnListNotify(const NMHDR& header, LRESULT& result);
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW& draw) const;

    std::string m_folder;
    Opener m_opener;
    CRunHistoryTable m_table;
    std::string m_readFailure;
    size_t m_skippedLines = 0;

    win::CComboBox m_comboFilter;
    win::CControl m_list;
    win::CEditControl m_details;
    // The DPI the column widths are set for.
    UINT m_columnDpi = win::kDefaultDpi;
    win::UniqueIcon m_largeIcon;
    win::UniqueIcon m_smallIcon;
};
