#pragma once
// CSymbolPreviewDialog ("Symbol Preview", template 429): the frame's
// modeless window that shows the symbol chosen last in the symbol bar, in a
// read-only drawing view fitted to an A3 landscape sheet.

#include "platform/core/String.h"
#include "platform/win/Dialog.h"

class CPagePreview;

class CSymbolPreviewDialog : public CDialog {
public:
    enum { IDD = 429, IDC_FRAME = 1064 };
    explicit CSymbolPreviewDialog(CWnd* parent = nullptr);
    ~CSymbolPreviewDialog() override;
    CSymbolPreviewDialog(const CSymbolPreviewDialog&) = delete;
    CSymbolPreviewDialog& operator=(const CSymbolPreviewDialog&) = delete;

    // Shows symbol n of the library; nothing when it is the one shown.
    // place: the first showing puts the window where it was last closed.
    void ShowSymbol(const CString& title, int number, BOOL place);

    BOOL OnInitDialog() override;
    void OnCancel() override;

    CString m_strTitle;
    int m_nNumber = 0;
    // The preview view with its private document; owned.
    CPagePreview* m_pView = nullptr;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    void Fit();
    DECLARE_MESSAGE_MAP()
};
