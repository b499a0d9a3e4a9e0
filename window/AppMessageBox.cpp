#include "window/AppMessageBox.h"

#include "window/AppContext.h"

namespace win {

int AppMessageBox(const std::string& text, UINT type, HWND owner) {
    const std::string& caption = CAppContext::GetAppName();
    return ::MessageBoxA(CAppContext::ResolveOwner(owner), text.c_str(),
                         caption.empty() ? nullptr : caption.c_str(), type);
}

}  // namespace win
