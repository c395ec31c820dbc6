#pragma once
// CMarkSizeDialog ("Mark Size Setting"): the diameter of connection dots
// and circuit marks, 1..255.

#include "platform/win/Dialog.h"
#include "platform/win/SpinButtonCtrl.h"

class CMarkSizeDialog : public CDialog {
public:
    static constexpr UINT IDD = 402;

    explicit CMarkSizeDialog(CWnd* pParent = nullptr);
    ~CMarkSizeDialog() override;

    CSpinButtonCtrl m_spin;
    int m_nSize = 0;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The size box and its spin, shared with the batch dialog.
constexpr int IDC_MARK_SIZE = 1458;
constexpr int IDC_MARK_SIZE_SPIN = 1112;
constexpr int kMarkSizeMin = 1;
constexpr int kMarkSizeMax = 255;
// Numbers only: no input method, and the spin's range.
void SetUpMarkSizeBox(CWnd* dialog, CSpinButtonCtrl& spin);
