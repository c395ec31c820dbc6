#pragma once
// CMarkSizeIkkatuDialog ("Batch Alteration for Dot/Mark Size"): the size
// and the scope of a change of the dots and marks already drawn; the
// document carries the change out.

#include "platform/win/Dialog.h"
#include "platform/win/SpinButtonCtrl.h"

class CMarkSizeIkkatuDialog : public CDialog {
public:
    static constexpr UINT IDD = 459;
    static constexpr DWORD kHelpContext = 0x101CB;

    explicit CMarkSizeIkkatuDialog(CWnd* pParent = nullptr);
    ~CMarkSizeIkkatuDialog() override;

    CSpinButtonCtrl m_spin;
    int m_nSize = 0;
    int m_nScope = 0;  // 0 the present page, 1 all the pages

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};
