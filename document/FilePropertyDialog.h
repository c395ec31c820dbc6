#pragma once
// CFilePropertyDialog ("File property", template 350): a file's path, size
// and the dates it was created and last written. A file that cannot be
// read shows its path with the other texts empty.

#include "platform/win/Dialog.h"

#define IDD_FILE_PROPERTY 350

class CFilePropertyDialog : public CDialog {
public:
    explicit CFilePropertyDialog(CWnd* pParent = nullptr);
    ~CFilePropertyDialog() override;

    CString m_strPath;      // set by the caller
    CString m_strSize;
    CString m_strCreated;
    CString m_strEdited;

    // Fills the three texts from the file's status; FALSE leaves them empty.
    BOOL ReadFileStatus();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
