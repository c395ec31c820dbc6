#pragma once
// The Shortcut Setting dialog (382): the commands that can take a key, by
// group, with the key bound to each; Assign captures a key with
// CKeyTypingDlg (384), Delete drops a command's key. The table is written
// when the dialog closes.

#include "platform/win/Dialog.h"
#include "uitools/ListCtrlEx.h"

class CShortcutTable;

enum : UINT {
    IDD_SHORTCUT_SETTING = 382,
    IDD_KEY_TYPING = 384,
    IDC_SHORTCUT_LIST = 1412,
    IDC_SHORTCUT_ASSIGN = 1413,
    IDC_SHORTCUT_DELETE = 1414,
    IDC_SHORTCUT_HELP = 1388,
    IDS_SHORTCUT_COMMAND = 24453,
    IDS_SHORTCUT_KEY = 24454,
    ID_SHORTCUT_SETTING = 33253,
};

// One entry of the dialog's fixed list: a heading (command 0) or a command.
struct KvShortcutListEntry {
    int command;
    UINT heading;  // a heading's string, 0 for a command
};
// The fixed list, headings and commands in order; count through out.
const KvShortcutListEntry* KvShortcutListEntries(int& count);
// The short name of a command (its string after the first line break);
// empty when the string has none or begins with one.
CString KvCommandShortName(int command);

class CKeyTypingDlg : public CDialog {
public:
    explicit CKeyTypingDlg(CWnd* parent = nullptr);

    WORD m_wKey = 0;
    BYTE m_bModifiers = 0;

    // One look at the keys (the 10 ms timer does this): the last held key
    // of 0-9, A-Z and F1-F24 ends the dialog with OK. True when one was.
    bool PollKeys();
    static bool IsAnyCaptureKeyDown();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};

class CShortcutDialog : public CDialog {
public:
    CShortcutDialog(CShortcutTable& table, const CString& savePath, CWnd* parent = nullptr);

    CListCtrlEx m_list;

    // Assign and Delete on the selected row (the buttons' work).
    void AssignSelected();
    void DeleteSelected();
    void UpdateButtons();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnAssign();
    afx_msg void OnDelete();
    afx_msg void OnHelpButton();
    afx_msg void OnDestroy();
    afx_msg void OnListClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnListDoubleClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnListKeyDown(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    int SelectedCommand() const;
    void ShowKeyOf(int row, int command);

    CShortcutTable& m_table;
    CString m_savePath;
};
