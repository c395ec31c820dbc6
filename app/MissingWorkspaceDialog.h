#pragma once
// The notice for a workspace file of the project tree that is not there
// (dialog 723): OK, or "Exclude from workspace", which ends with kExclude.

#include "platform/win/Dialog.h"

class CMissingWorkspaceDialog : public CDialog {
public:
    static constexpr int kExclude = 3;
    static constexpr UINT IDD = 723;
    CMissingWorkspaceDialog(const CString& path, CWnd* parent);
    BOOL OnInitDialog() override;

protected:
    afx_msg void OnExclude();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strPath;
};
