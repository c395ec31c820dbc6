#pragma once
// "Cautions" (template 489): asked before the circuit blocks below a line
// move to a new next page, which Undo cannot take away again.

#include "platform/win/Dialog.h"

class CLineMoveNewPageDialog : public CDialog {
public:
    static constexpr UINT IDD = 489;
    static constexpr int IDC_DONT_SHOW = 1771;
    explicit CLineMoveNewPageDialog(CWnd* parent = nullptr);

    // The check box "This message will not be displayed from now on".
    int m_bDontShow = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnYes();
    afx_msg void OnNo();
    DECLARE_MESSAGE_MAP()
};

// TRUE for Yes, with dontShowAgain as the user left the check box.
BOOL KvConfirmLineMoveToNewPage(BOOL& dontShowAgain);
