#pragma once
// CPatternLoadDialog ("Paste Pattern File", template 415): the pattern
// files of a folder with a preview; OK gives the chosen file.

#include "tools/PatternListDialog.h"

class CPatternLoadDialog : public CPatternListDialog {
public:
    enum : UINT { IDD = 415, IDC_PATTERN_HELP = 1388 };
    explicit CPatternLoadDialog(CWnd* parent = nullptr);

    // Set by the opener: the opening view's document is no drawing.
    BOOL m_bNotDrawing = FALSE;
    // After OK: the chosen file's full path and its name without extension.
    CString m_strPath;
    CString m_strFileName;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()
};
