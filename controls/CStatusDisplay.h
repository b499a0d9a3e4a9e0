// A styled edit control drawn in colours chosen by its owner, whose text or
// background can blink on a timer of its own. Its tooltip shows its whole
// text; a text with a part that may be shortened is fitted to its width.
//
// Colours are 32-bit colour values read by their top byte: kColorNotSet
// (0xFF000000) leaves the system's colour for the kind of control asking,
// top byte 0x80 names a GetSysColor index in the low bits, anything else is
// an RGB colour in the low 24 bits.
#pragma once

#include "controls/CStyledEdit.h"

#include "window/UniqueHandle.h"

#include <string>

// Parts that flash (StartFlash / StopFlash).
constexpr unsigned int FLASH_TEXT = 0x1;
constexpr unsigned int FLASH_BK = 0x2;

// Colour values.
constexpr DWORD kColorNotSet = 0xFF000000;
constexpr DWORD SysColorValue(int index) { return 0x80000000u | static_cast<DWORD>(index); }

class CStatusDisplay : public CStyledEdit {
public:
    // Identifier of the flash timer on the control's own window.
    static constexpr UINT_PTR kFlashTimerId = 1;
    static constexpr UINT kDefaultFlashInterval = 1000;

    CStatusDisplay() = default;
    ~CStatusDisplay() override { Detach(); }

    // Normal colours; the control is redrawn when it exists.
    void SetTextColor(DWORD color);
    void SetBkColor(DWORD color);
    // Text colours of flash phases 0 and 1 (shown at the next flash).
    void SetTextFlashColors(DWORD phase0, DWORD phase1);

    // The given parts (FLASH_TEXT, FLASH_BK) start flashing. A non-zero
    // interval (ms per phase) replaces the current one and restarts a running
    // timer with it.
    void StartFlash(unsigned int parts, UINT interval);
    // The given parts stop flashing; when nothing flashes any more the timer
    // stops, the phase returns to 0 and the control is drawn in its normal colours.
    void StopFlash(unsigned int parts);

    // Shows head + value + tail (UTF-8). Where the field is too narrow for
    // all of it, the end of the value gives way, by whole characters, to
    // "..." so that the text fits the
    // field's layout width in the field's font; the text is fitted again
    // whenever the field's size or font changes, until another text is set.
    void SetFittedText(const std::string& head, const std::string& value, const std::string& tail);

    // The RGB colour a colour value stands for; false when it is not set.
    static bool ResolveColor(DWORD value, COLORREF& rgb);

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Answer to a colour request (`kind` as kReflectedCtlColor): a brush, or
    // null to leave the colours to the system.
    HBRUSH OnReflectedCtlColor(HDC dc, UINT kind);
    // Sets the fitted text (SetFittedText) for the field as it is now.
    void ShowFittedText();
    // The tooltip shows `text`; none for a text of blanks only.
    void SetTip(const std::string& text);
    void StartFlashTimer();
    void StopFlashTimer();
    void OnFlashTimer();

    UINT_PTR m_nFlashTimer = 0;
    int m_nFlashPhase = 0;
    UINT m_nFlashInterval = kDefaultFlashInterval;
    bool m_bFlashText = false;
    bool m_bFlashBk = false;
    DWORD m_clrText = kColorNotSet;
    DWORD m_clrTextFlash[2] = {kColorNotSet, kColorNotSet};
    DWORD m_clrBk = kColorNotSet;
    DWORD m_clrBkFlash[2] = {kColorNotSet, kColorNotSet};
    // The parts of the fitted text, while it is shown.
    bool m_bFitted = false;
    std::string m_strHead;
    std::string m_strValue;
    std::string m_strTail;
    // True while the control sets its own text.
    bool m_bSettingText = false;
    // The tooltip window (owned by the field's top-level window, made at the
    // first text it shows) and whether it has the field as its tool.
    win::UniqueWindow m_tip;
    bool m_bTipHasTool = false;
    // The brush last handed out for the background; kept until the next
    // colour request or the control's end.
    win::UniqueBrush m_brBk;
};
