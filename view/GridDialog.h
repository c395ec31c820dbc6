#pragma once
// CGridDialog: the Grid dialog (282) of the view's Grid command: pitch in x
// and y and the paper margin as texts, grid display, dotted or solid lines
// and the four grid colours. It edits only its members; the command fills
// them before and takes them back after.

#include "platform/win/Dialog.h"
#include "settings/ColorComboBox.h"

class CGridDialog : public CDialog {
public:
    explicit CGridDialog(CWnd* parent = nullptr);

    CColorComboBox m_dottedCombo{TRUE};
    CColorComboBox m_solidCombo{TRUE};
    CColorComboBox m_frameCombo{TRUE};
    CColorComboBox m_axisCombo{TRUE};
    CString m_strMargin;
    CString m_strPitchX;
    CString m_strPitchY;
    int m_bGridDisplay = 0;
    int m_nLineStyle = 0;  // 0 dotted, 1 solid
    COLORREF m_dottedColor = 0;
    COLORREF m_solidColor = 0;
    COLORREF m_frameColor = 0;
    COLORREF m_axisColor = 0;

    // The text as the command converts it: wcstod, 0 for no number.
    static double TextValue(const CString& text);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHelpButton();
    afx_msg void OnLineStyle();
    afx_msg void OnDefault();
    void EnableByLineStyle();
    DECLARE_MESSAGE_MAP()
};
