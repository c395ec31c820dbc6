#pragma once
// CHatchingSetDialog: "Hatching Setting", the pattern, outline and
// background of the areas the hatching commands make.

#include "platform/win/Dialog.h"

class CHatchingSetDialog : public CDialog {
public:
    enum { IDD = 288 };
    enum { IDC_PATTERN = 1147, IDC_OUTLINE = 1148, IDC_BACKGROUND = 1149 };

    explicit CHatchingSetDialog(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    int m_nPattern = -1;
    int m_bOutline = 0;
    int m_bBackground = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The view's Hatching Setting: the dialog over the program's hatching
// settings, which take its values when it closes.
void KvEditHatchSettings();
