/*
 * Binds a C++ object to an existing control through comctl32 window subclassing, so the control's
 * messages pass through the virtual WindowProc, which by default hands them on through
 * DefSubclassProc. Attach stores the object both as subclass reference data and as a window
 * property, letting FromHandle map a bare handle back to it. The binding ends in Detach or, when
 * the window is destroyed first, at WM_NCDESTROY.
 */
#include "window/SubclassedControl.h"

namespace win {
namespace {
constexpr UINT_PTR kSubclassId = 0x7A75;
// Window property naming the object that subclasses a control.
const wchar_t* const kObjectProperty = L"TarselSubclassedControl";
}

CSubclassedControl::~CSubclassedControl() { Detach(); }

bool CSubclassedControl::Attach(HWND hwnd) {
    Detach();
    if (!CControl::Attach(hwnd)) return false;
    PreSubclassWindow();
    // PreSubclassWindow ran before this, so the messages it sends reach the control's own
    // procedure, not WindowProc.
    m_subclassed = ::SetWindowSubclass(hwnd, &SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)) != FALSE;
    if (m_subclassed) ::SetPropW(hwnd, kObjectProperty, this);
    return m_subclassed;
}

void CSubclassedControl::Detach() {
    if (m_subclassed && m_hwnd != nullptr) {
        ::RemovePropW(m_hwnd, kObjectProperty);
        ::RemoveWindowSubclass(m_hwnd, &SubclassProc, kSubclassId);
    }
    m_subclassed = false;
    m_hwnd = nullptr;
}

CSubclassedControl* CSubclassedControl::FromHandle(HWND hwnd) {
    return hwnd == nullptr ? nullptr : static_cast<CSubclassedControl*>(::GetPropW(hwnd, kObjectProperty));
}

LRESULT CSubclassedControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return Default(message, wParam, lParam);
}

LRESULT CSubclassedControl::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefSubclassProc(m_hwnd, message, wParam, lParam);
}

LRESULT CALLBACK CSubclassedControl::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                  UINT_PTR, DWORD_PTR refData) {
    auto* self = reinterpret_cast<CSubclassedControl*>(refData);
    LRESULT result = 0;
    try {
        result = self->WindowProc(message, wParam, lParam);
    } catch (...) {
        // No exception may cross into the system; the message gets its default handling.
        result = ::DefSubclassProc(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        ::RemovePropW(hwnd, kObjectProperty);
        ::RemoveWindowSubclass(hwnd, &SubclassProc, kSubclassId);
        // The handle is dead after WM_NCDESTROY; clearing it makes a later Detach or the
        // destructor do nothing.
        self->m_subclassed = false;
        self->m_hwnd = nullptr;
    }
    return result;
}

}  // namespace win
