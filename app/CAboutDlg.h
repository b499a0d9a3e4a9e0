// The About box: the program's name and version.
#pragma once

#include "window/Control.h"
#include "window/DialogBase.h"

class CAboutDlg : public win::CDialogBase {
public:
    explicit CAboutDlg(HWND parent = nullptr);

protected:
    BOOL OnInitDialog() override;

private:
    win::CControl m_staticVersion;
};
