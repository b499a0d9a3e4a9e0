// Combo box wrapper (drop-down lists).
#pragma once

#include "window/Control.h"

#include <string>

namespace win {

class CComboBox : public CControl {
public:
    // Returns the index where the string landed (sorted lists place it), or CB_ERR.
    int AddString(const std::string& text) const {
        return static_cast<int>(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    }
    void ResetContent() const { Send(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(Send(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(Send(CB_GETCURSEL)); }
    void SetCurSel(int index) const { Send(CB_SETCURSEL, static_cast<WPARAM>(index)); }
    std::string GetItemText(int index) const { return ItemText(CB_GETLBTEXTLEN, CB_GETLBTEXT, index); }
    // Text of the selected item, or an empty string when nothing is selected.
    std::string GetSelectedText() const {
        const int index = GetCurSel();
        return index < 0 ? std::string() : GetItemText(index);
    }
};

}  // namespace win
