// Combo box wrapper (drop-down lists).
#pragma once

#include "window/Control.h"

#include <string>

namespace win {

class CComboBox : public CControl {
public:
    // Returns the index where the string landed (sorted lists place it), or CB_ERR.
    int AddString(const std::string& text) const { return static_cast<int>(SendText(CB_ADDSTRING, 0, text)); }
    // Selects the first item from `start` on (-1: from the top) that begins
    // with `text` (letter case ignored). Returns its index, or CB_ERR.
    int SelectString(const std::string& text, int start = -1) const {
        return static_cast<int>(SendText(CB_SELECTSTRING, static_cast<WPARAM>(start), text));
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
