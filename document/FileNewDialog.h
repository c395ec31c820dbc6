#pragma once
// CFileNewDialog ("New Creation", template 310): what File > New Creation
// makes: 0 a project, 1 a drawing file, 2 a symbol file, 3 a format file,
// 4 a signature symbol file. Only projects and drawings are remembered.

#include "platform/win/Dialog.h"

#define IDD_FILE_NEW 310

class CFileNewDialog : public CDialog {
public:
    explicit CFileNewDialog(CWnd* pParent = nullptr);
    ~CFileNewDialog() override;

    int m_nTarget = 1;
    CString m_strDescription;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTargetClicked();
    afx_msg void OnProjectDoubleClicked();
    afx_msg void OnHelp();
    void ShowDescription();
    DECLARE_MESSAGE_MAP()
};
