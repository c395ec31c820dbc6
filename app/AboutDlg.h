#pragma once
// The about box (dialog 100): program name, version and revision, a notice
// line and the support address as a link.

#include "controls/Label.h"
#include "platform/win/Dialog.h"

enum : UINT {
    IDD_KORVANE_ABOUT = 100,
    IDC_ABOUT_VERSION = 1584,
    IDC_ABOUT_NOTICE = 1849,
    IDC_ABOUT_LINK = 1396,
    IDC_LINK_CURSOR = 374,
};

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* pParent = nullptr);

    // "KVDudeviZ  Version 1.0 Revision 09".
    static CString VersionText();

protected:
    BOOL OnInitDialog() override;

private:
    CLabel m_link;
};
