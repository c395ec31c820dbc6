#pragma once
// The "Edit User Bar" dialog (426): the palette's commands in a check list;
// checking one puts its button on the user bar, separators are listed as
// checked "Separator" items above the command they precede. Every change
// reaches the bar at once; the frame saves the file when the dialog closes.
// CUserBarEditList is the list's bookkeeping, kept apart from the window.

#include <functional>
#include <vector>

#include "platform/win/Dialog.h"
#include "uitools/CheckListBoxEx.h"

class CUserToolBar;

enum : UINT {
    IDD_EDIT_USERBAR = 426,
    IDC_USERBAR_LIST = 1412,
    IDC_USERBAR_INSERT_SEPARATOR = 1553,
    IDC_USERBAR_DELETE_SEPARATOR = 1554,
    IDC_USERBAR_HELP = 1388,
    IDC_USERBAR_SHOW_TEXT = 2259,
    IDS_USERBAR_SEPARATOR = 24573,
    ID_EDIT_USER_BAR = 33357,
    ID_CHANGE_USER_BAR = 33358,
};

// The frame's message that shows or hides the user bar's button texts
// (its FM_SETUSERBARTEXT).
constexpr UINT kUserBarTextMessage = 0x83C2;

// The user-bar text flag: buttons show their command names (not stored).
extern int g_nUserBarText;

class CUserBarEditList {
public:
    struct Item {
        UINT id = 0;  // 0: a separator item
        BOOL checked = FALSE;
    };
    // One unchecked item per palette command, then the bar's buttons
    // checked; every separator of the bar becomes a checked separator item
    // directly above the command it precedes (those after the last command
    // go to the end), so item positions always match bar indexes.
    void Build(const std::vector<UINT>& palette, const std::vector<UINT>& barIds);

    // Where item i sits on the bar: the checked items above it.
    int Position(int i) const;
    BOOL IsSeparator(int i) const { return Valid(i) && m_items[static_cast<size_t>(i)].id == 0; }
    BOOL CanDeleteSeparator(int i) const { return IsSeparator(i); }
    // A checked command that is not the first item, with a checked command
    // above it, whose nearest separator-or-checked item above is a command.
    BOOL CanInsertSeparator(int i) const;

    // The bar edits of a check change of item i, done on the bar by the caller.
    struct BarEdit {
        enum Kind { kNone, kInsertCommand, kDeleteCommand, kInsertSeparator, kDeleteAt } kind = kNone;
        int index = -1;  // bar index for inserts and kDeleteAt
        UINT id = 0;     // command for kInsertCommand and kDeleteCommand
    };
    BarEdit SetChecked(int i, BOOL checked);
    // Inserts a checked separator item above item i; the bar index it takes.
    int InsertSeparatorAbove(int i);
    // Removes separator item i; the bar index to delete, or -1 when it was unchecked.
    int RemoveSeparator(int i);

    const std::vector<Item>& Items() const { return m_items; }
    int Count() const { return static_cast<int>(m_items.size()); }

private:
    BOOL Valid(int i) const { return i >= 0 && i < Count(); }
    std::vector<Item> m_items;
};

class CEditUserbarDialog : public CDialog {
public:
    // palette: the user bar's palette (image index = position); onTextFlag
    // tells the frame to show or hide the button texts (0x83C2).
    CEditUserbarDialog(CUserToolBar& bar, const std::vector<UINT>& palette, CWnd* parent = nullptr);

    CCheckListBoxEx m_list;
    CUserBarEditList m_model;

    // The work of the list's toggle notification and the two buttons.
    void ApplyCheck(int item);
    void InsertSeparator();
    void DeleteSeparator();
    void UpdateButtons();
    // Called once the dialog is gone (the frame saves the bar).
    std::function<void()> m_onClosed;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnDestroy();
    void AfterBarChange();

    CUserToolBar& m_bar;
    std::vector<UINT> m_palette;
    DECLARE_MESSAGE_MAP()
};
