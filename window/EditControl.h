// Edit control wrapper.
#pragma once

#include "window/Control.h"

namespace win {

class CEditControl : public CControl {
public:
    void SetReadOnly(bool readOnly) const { Send(EM_SETREADONLY, readOnly ? TRUE : FALSE); }
    void SetSelection(int start, int end) const { Send(EM_SETSEL, static_cast<WPARAM>(start), end); }
    int GetLineCount() const { return static_cast<int>(Send(EM_GETLINECOUNT)); }
    int GetFirstVisibleLine() const { return static_cast<int>(Send(EM_GETFIRSTVISIBLELINE)); }
    void ScrollLines(int lines) const { Send(EM_LINESCROLL, 0, lines); }
};

}  // namespace win
