#pragma once
// CPositionMarkDialog ("Point Mark Setting"): which position marks the
// views show, and the colours of the marks and of connect-line terms.

#include "platform/win/Dialog.h"
#include "settings/ColorComboBox.h"

class CPositionMarkDialog : public CDialog {
public:
    static constexpr UINT IDD = 338;
    static constexpr DWORD kHelpContext = 0x1818F;

    explicit CPositionMarkDialog(CWnd* pParent = nullptr);
    ~CPositionMarkDialog() override;

    CColorComboBox m_comboElt;   // connect-line terms
    CColorComboBox m_comboMark;  // the marks
    int m_bSymbol = 0;
    int m_bText = 0;
    int m_bDim = 0;
    int m_bCircuit = 0;
    int m_bCircle = 0;
    COLORREF m_crMark = 0;
    COLORREF m_crElt = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void SetAll(int state);
    afx_msg void OnAllOn();
    afx_msg void OnAllOff();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};
