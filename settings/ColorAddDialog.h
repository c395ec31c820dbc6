#pragma once
// CColorAddDialog ("Add a Color"): one colour table entry's name and colour.
// In add mode the colour dialog opens at once, and cancelling it cancels
// the whole dialog; in edit mode the colour button opens it.

#include "platform/win/Dialog.h"
#include "settings/ColorButton.h"

class CColorAddDialog : public CDialog {
public:
    explicit CColorAddDialog(CWnd* parent = nullptr);
    CColorAddDialog(COLORREF color, const wchar_t* name, CWnd* parent = nullptr);

    CColorButton m_colorButton;
    CString m_strName;
    COLORREF m_color = 0;
    BOOL m_bEditMode = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnColorButton();
    DECLARE_MESSAGE_MAP()
};
