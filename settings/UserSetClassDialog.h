#pragma once
// CUserSetClassDialog ("Edit User Classification"): the names and signs of
// the page classifications 1 to 255 in a grid. Classification 0 is not
// edited here. OK writes every row back and saves them all.

#include "controls/GridCtrl.h"
#include "platform/win/Dialog.h"

class CUserSetClassDialog : public CDialog {
public:
    explicit CUserSetClassDialog(CWnd* parent = nullptr);

    CGridCtrl m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};
