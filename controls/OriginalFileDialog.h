#pragma once
// COriginalFileDialog: the program's open and save dialog. Callers may set
// a caption for its OK button before showing it.

#include "platform/win/FileDialog.h"

class COriginalFileDialog : public CFileDialog {
    DECLARE_DYNAMIC(COriginalFileDialog)
public:
    explicit COriginalFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                                 DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                                 CWnd* pParentWnd = nullptr);
    ~COriginalFileDialog() override;

    BOOL OnInitDialog() override;
    // Shows the dialog with m_strCaption on its OK button.
    INT_PTR DoModal() override;

    CString m_strCaption;  // the OK button's caption; empty keeps the default
};
