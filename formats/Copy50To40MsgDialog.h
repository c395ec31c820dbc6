#pragma once
// "Warning" (template 499): data is about to go into a drawing of the older
// file version. Continue writes whether the warning stays off
// (ALERT DISABLE_COPY50TO40); Cancel writes nothing, so a ticked box and
// Cancel leave the warning on.

#include "platform/win/Dialog.h"

class CCopy50To40MsgDialog : public CDialog {
public:
    explicit CCopy50To40MsgDialog(CWnd* parent = nullptr);
    int m_bDontShow = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()
};

// The warning when the profile asks for it: IDOK to go on (also when it is
// switched off), IDCANCEL to stop.
int KvAskCopyToOlderVersion(CWnd* parent);
