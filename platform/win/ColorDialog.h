#pragma once
// CColorDialog: the class library's colour dialog over ChooseColor. The 16
// custom colours live as long as the program, as the class library keeps them.

#include "platform/win/CommDlg.h"
#include "platform/win/Dialog.h"

class CColorDialog : public CDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    CHOOSECOLOR m_cc{};
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr);
    static COLORREF* GetSavedCustomColors();
};
