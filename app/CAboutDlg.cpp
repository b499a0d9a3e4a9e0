#include "app/CAboutDlg.h"

#include "resources/resource.h"

#include "TarselVersion.h"

CAboutDlg::CAboutDlg(HWND parent) : CDialogBase(IDD_ABOUTBOX, parent) {}

BOOL CAboutDlg::OnInitDialog() {
    Bind(m_staticVersion, IDC_VERSION_TEXT);
    // " Version 2.3": major and minor of the project's version.
    m_staticVersion.SetText(std::string("Tarsel Install Utility") + " Version " TARSEL_VERSION_SHORT_TEXT);
    return TRUE;
}
