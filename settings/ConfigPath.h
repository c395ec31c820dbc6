#pragma once
// CConfigPath: the "Folder" page of the environment settings: the data,
// symbol, format and PLC folders (template and authentication data folders
// are kept but not shown). OK is refused while the data, symbol or format
// folder does not exist.

#include "platform/core/String.h"
#include "platform/win/PropertyPage.h"

class CConfigPath : public CPropertyPage {
    DECLARE_DYNCREATE(CConfigPath)
public:
    static constexpr UINT IDD = 339;

    CConfigPath();
    ~CConfigPath() override;

    CString m_strProject;
    CString m_strSymbol;
    CString m_strFormat;
    CString m_strTemplate;
    CString m_strAtc;
    CString m_strPlc;
    int m_bLoaded = 0;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    // Trims the three checked folders and checks that they exist; on the
    // first missing one shows this page with the focus in its box and
    // answers FALSE. Stores nothing.
    BOOL CheckFolders();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnBrowse(UINT nID);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};
