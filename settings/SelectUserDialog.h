#pragma once
// CSelectUserDialog ("Select User"): asks at start-up which user the
// program runs for. It has no way out but OK: Escape and the title bar's
// close are refused.

#include "platform/win/Dialog.h"

class CSelectUserDialog : public CDialog {
public:
    explicit CSelectUserDialog(CWnd* parent = nullptr);

    // Given before the dialog runs, the choice afterwards.
    CString m_strUserName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
};
