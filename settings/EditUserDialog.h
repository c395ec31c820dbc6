#pragma once
// CEditUserDialog ("User Information Setting"): the list of users, the user
// for the next start, whether start-up asks for the user, and copying the
// present settings into another user's profile. A change of user takes
// effect at the next start.

#include "controls/ListBoxEx.h"
#include "controls/ListBoxExBuddy.h"
#include "platform/win/Dialog.h"

class CEditUserDialog : public CDialog {
public:
    explicit CEditUserDialog(CWnd* parent = nullptr);

    CListBoxEx m_list;
    CListBoxExBuddy m_buddy;
    // Given by the caller: the user the program runs for.
    CString m_strCurrentUser;
    // 0: start with the current user; 1: ask at every start.
    int m_nStartOption = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnListChanged();
    afx_msg void OnSelChange();
    afx_msg void OnCopy();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    // The selected entry's text when it is another user than the current one.
    BOOL SelectedOtherUser(CString& name) const;
    void UpdateCopyButton();
};
