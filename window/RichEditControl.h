// A read-only rich edit control that shows a text growing at its end, such
// as the log of a running program, for reading and copying.
//
// Its window class is registered by the system's rich edit library
// (kLibraryName), which the program loads before a window of the class is
// made. The wrapper keeps the text plain (one format for all of it), without
// undo and without a length limit. Text is added at the end only; the view
// follows the end while it is at the bottom and otherwise stays where the
// reader scrolled to, and the reader's selection stays as it was. A
// right-click, or the menu key, opens a menu with Copy and Select All.
//
// Texts are UTF-8 on this side. The control counts characters in UTF-16
// units (a letter outside the Basic Multilingual Plane, such as an emoji,
// is two) and a line end as one, whether it was given as CR LF, a CR or an
// LF alone: counts of characters are the control's (CharacterCount turns a
// text into that count).
//
// It looks like the program's edit controls: the margins of text chosen with
// SetTextMargins, and, when the system draws controls with a visual style,
// its border drawn in the style of an edit control (the rich edit control
// does not everywhere draw it so by itself).
#pragma once

#include "window/SubclassedControl.h"

#include <uxtheme.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace win {

class CRichEditControl : public CSubclassedControl {
public:
    static constexpr const char* kClassName = "RICHEDIT50W";
    static constexpr const char* kLibraryName = "msftedit.dll";

    ~CRichEditControl() override;

    // Text drawn in `text` on `background`: all of it, present and to come.
    void SetColors(COLORREF text, COLORREF background);
    // Room left and right of the text, in pixels at 96 DPI (scaled to the
    // window's DPI, and kept when the control changes size or font).
    void SetTextMargins(int pixelsAt96Dpi);

    // Takes the last `count` characters off the end and adds `text`
    // (UTF-8), in one change without undo. The selection is kept (cut short
    // where it reaches into what was taken off); a caret at the very end
    // stays at the end.
    // The view shows the new end when it was at the bottom, and otherwise
    // stays exactly where it was.
    void ReplaceEnd(std::size_t count, const std::string& text);

    // The number of characters the control makes of `text` (UTF-8): its
    // UTF-16 units, each CR LF one. (The control reads CR CR LF as one line
    // end too; the texts given to it do not hold that.)
    static std::size_t CharacterCount(std::string_view text);

    // Characters held.
    std::size_t GetLength() const;
    int GetFirstVisibleLine() const;
    // Whether the view is at the bottom of the text (or the text fits).
    bool IsScrolledToBottom() const;
    // Scrolls to the bottom, which is at most `linesBelow` lines of the
    // view further down.
    void ScrollToBottom(int linesBelow) const;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ApplyTextColor() const;
    void ApplyTextMargins() const;
    // Draws the border in the edit control's visual style, and the rest of
    // the frame (the scroll bar) as the control does; false when there is no
    // visual style to draw it in.
    bool PaintThemedBorder(HRGN update);
    void CloseTheme();
    // The menu at `screenPoint` (the lParam of WM_CONTEXTMENU: -1 from the keyboard).
    void ShowContextMenu(LPARAM screenPoint);
    // How far the text is scrolled down, in pixels.
    LONG ScrollOffset() const;

    // The font the control was given (the dialog's; not owned): the control
    // does not tell it back by itself everywhere.
    HFONT m_font = nullptr;
    COLORREF m_textColor = 0;
    bool m_textColorSet = false;
    // -1: the control's own margins.
    int m_marginAt96Dpi = -1;
    // The edit control's visual style, opened at the first border drawn.
    HTHEME m_theme = nullptr;
    bool m_themeOpened = false;
};

}  // namespace win
