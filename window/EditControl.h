// Edit control wrapper.
#pragma once

#include "window/Control.h"

#include <cstddef>
#include <string>

namespace win {

class CEditControl : public CControl {
public:
    void SetReadOnly(bool readOnly) const { Send(EM_SETREADONLY, readOnly ? TRUE : FALSE); }
    void SetSelection(int start, int end) const { Send(EM_SETSEL, static_cast<WPARAM>(start), end); }
    int GetLineCount() const { return static_cast<int>(Send(EM_GETLINECOUNT)); }
    int GetFirstVisibleLine() const { return static_cast<int>(Send(EM_GETFIRSTVISIBLELINE)); }
    void ScrollLines(int lines) const { Send(EM_LINESCROLL, 0, lines); }
    // Replaces the last `count` characters (UTF-16 units, as the control
    // counts) with `text`: the selection is
    // moved to the end first, so only the end of a long text is touched.
    void ReplaceEnd(std::size_t count, const std::string& text) const {
        const LRESULT length = Send(WM_GETTEXTLENGTH);
        const LRESULT start = static_cast<LRESULT>(count) < length ? length - static_cast<LRESULT>(count) : 0;
        Send(EM_SETSEL, static_cast<WPARAM>(start), length);
        SendText(EM_REPLACESEL, FALSE, text);
    }
    // No limit to the text that may be typed or added (the default is 32 KB).
    void RemoveTextLimit() const { Send(EM_SETLIMITTEXT, 0); }
};

}  // namespace win
