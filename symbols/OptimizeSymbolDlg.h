#pragma once
// "Optimize Symbol File" (template 483): a library rewritten symbol by
// symbol into a fresh file of a chosen capacity type; the old file stays
// as the "ST_" backup.

#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"

class CFile;

class COptimizeSymbolDlg : public CDialog {
public:
    explicit COptimizeSymbolDlg(CWnd* parent = nullptr);
    CString m_strPath;      // the library
    int m_nType = 0;        // chosen capacity type, 0 compact .. 2 large
    int m_nFileType = 0;    // the type the file had
    CString m_strSymbolFolder;

    // The capacity type of a library (0 when it cannot be read).
    static int ReadCapacityType(const CString& path);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnBrowse();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_Type;
};

// The work after OK: TRUE when the library was replaced (its message shown).
BOOL OptimizeSymbolFile(const CString& path, int capacityType, CWnd* owner = nullptr);
// Every symbol of source written under its number into target; false on
// cancel, on a failed write or when there was nothing to copy.
bool CopyLibrarySymbols(CFile& source, CFile& target, CWnd* owner = nullptr);
