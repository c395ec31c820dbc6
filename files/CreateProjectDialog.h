#pragma once
// CCreateProjectDialog: the name, location, creator, date and comment of a
// new workspace (mode 0), or the properties of an open one (mode 1, only
// creator and comment editable). CNotFoundFileWorkSpaceDialog: the notice
// for a workspace whose file has gone, with "Exclude from workspace".

#include "platform/win/Dialog.h"

#include <functional>

class CProjectBar;
class CFileInfomation;

// The location after the project name changed from oldName to newName:
// its last component keeps following the name.
CString FollowLocationToName(const CString& location, const CString& oldName, const CString& newName);
// Non-empty, no trailing backslash, an existing parent folder and a valid last component.
BOOL IsValidProjectLocation(const CString& location);

class CCreateProjectDialog : public CDialog {
public:
    enum { IDD = 137 };
    enum { IDC_NAME = 1000, IDC_LOCATION = 1001, IDC_CREATOR = 1002, IDC_CREATE_DAY = 1003, IDC_REMARKS = 1004,
           IDC_REFER = 1005 };
    CCreateProjectDialog(int mode, CWnd* parent = nullptr);

    int m_nMode;
    CString m_strName, m_strLocation, m_strCreator, m_strCreateDay, m_strRemarks;
    // Whether a workspace file is open in the project bar already.
    std::function<BOOL(const CString&)> m_isOpen;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnNameChanged();
    afx_msg void OnRefer();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strPreviousName;
    BOOL m_bFollowing = FALSE;
};

class CNotFoundFileWorkSpaceDialog : public CDialog {
public:
    enum { IDD = 723, IDC_MESSAGE = 1445, IDC_EXCLUDE = 2389 };
    // The answer of the exclude button.
    static constexpr int kExclude = 3;
    explicit CNotFoundFileWorkSpaceDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
    CString m_strMessage;
    BOOL OnInitDialog() override;

protected:
    afx_msg void OnExclude();
    DECLARE_MESSAGE_MAP()
};

// New Project: the dialog, the folder, the file, and the workspace added to
// the bar and shown. FALSE when nothing was created.
BOOL RunNewProject(CProjectBar& bar, CWnd* parent);
