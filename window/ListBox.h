// List box wrapper.
#pragma once

#include "window/Control.h"

#include <string>

namespace win {

class CListBox : public CControl {
public:
    // Returns the index the item took (not always the last in a sorted list), or a negative error
    // code.
    int AddString(const std::string& text) const { return static_cast<int>(SendText(LB_ADDSTRING, 0, text)); }
    void ResetContent() const { Send(LB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(Send(LB_GETCOUNT)); }
    // Negative (LB_ERR) when nothing is selected, which GetSelectedText checks.
    int GetCurSel() const { return static_cast<int>(Send(LB_GETCURSEL)); }
    // An index of -1 clears the selection.
    void SetCurSel(int index) const { Send(LB_SETCURSEL, static_cast<WPARAM>(index)); }
    std::string GetItemText(int index) const { return ItemText(LB_GETTEXTLEN, LB_GETTEXT, index); }
    std::string GetSelectedText() const {
        const int index = GetCurSel();
        return index < 0 ? std::string() : GetItemText(index);
    }
};

}  // namespace win
