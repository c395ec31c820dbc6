#pragma once
// CColorEditDialog ("Colors Setting"): adds, edits, deletes and reorders the
// entries of the colour table; OK writes the list as the new table.

#include "platform/win/Dialog.h"
#include "settings/ColorEditListBox.h"

class CColorEditDialog : public CDialog {
public:
    explicit CColorEditDialog(CWnd* parent = nullptr);

    CColorEditListBox m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnAdd();
    afx_msg void OnEdit();
    afx_msg void OnDelete();
    afx_msg void OnDblclkList();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};
