#include "app/CAboutDlg.h"

#include "resources/resource.h"

CAboutDlg::CAboutDlg(HWND parent) : CDialogBase(IDD_ABOUTBOX, parent) {}

BOOL CAboutDlg::OnInitDialog() {
    Bind(m_staticVersion, IDC_VERSION_TEXT);
    m_staticVersion.SetText(std::string("Tarsel Install Utility") + " Version 2.3");
    return TRUE;
}
