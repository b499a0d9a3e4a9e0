// The application's message box: the application's name as caption, owned by
// the window currently in front (see CAppContext::ResolveOwner).
#pragma once

#include <windows.h>

#include <string>

namespace win {

// `text` is UTF-8. `type` is a MB_* combination (MB_OK, MB_YESNO, MB_ICONEXCLAMATION...).
// Returns the button pressed (IDOK, IDYES, IDNO...).
int AppMessageBox(const std::string& text, UINT type = MB_OK, HWND owner = nullptr);

}  // namespace win
