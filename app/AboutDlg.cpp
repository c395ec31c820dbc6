/*
 * Prepares the about box as it opens: the base class initialises first, then the address label
 * becomes a blue underlined link and the version line is filled in.
 */
#include "app/AboutDlg.h"

#include "platform/afx/WinApp.h"

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD_KORVANE_ABOUT, pParent) {}

CString CAboutDlg::VersionText()
{
    CString text;
    text.Format(L"KVDudeviZ  Version %s Revision %s", L"1.0", L"09");
    return text;
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_link.SubclassDlgItem(IDC_ABOUT_LINK, this)) {
        m_link.SetTextColor(RGB(0, 0, 255)).SetFontUnderline(TRUE).SetLink(TRUE);
        // The cursor is loaded through the application object, so this step is left out without
        // one.
        if (CWinApp* app = AfxGetApp())
            m_link.SetLinkCursor(app->LoadCursor(IDC_LINK_CURSOR));
    }
    SetDlgItemText(IDC_ABOUT_VERSION, VersionText());
    // The notice line is the template's own text, in the interface language.
    return TRUE;
}
