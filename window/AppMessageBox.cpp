/*
 * Shows a message box with UTF-8 texts converted to UTF-16; an empty application name gives a null
 * caption.
 */
#include "window/AppMessageBox.h"

#include "window/AppContext.h"
#include "window/TextConversion.h"

namespace win {

int AppMessageBox(const std::string& text, UINT type, HWND owner) {
    const std::string& caption = CAppContext::GetAppName();
    return ::MessageBoxW(CAppContext::ResolveOwner(owner), WideFromUtf8(text).c_str(),
                         caption.empty() ? nullptr : WideFromUtf8(caption).c_str(), type);
}

}  // namespace win
