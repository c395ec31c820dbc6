/*
 * Edits the user tool bar live through a check list of commands and separators. CUserBarEditList
 * is the model: it decides what a change means for the bar and returns the bar position or edit,
 * and the dialog carries that out on the bar and the list box. Model rows and list rows share one
 * index, so each insertion or removal must be made in both. Changes reach the bar at once, and the
 * code here has no step that undoes them.
 */
#include "app/UserBarEditor.h"

#include "app/ShortcutDialog.h"
#include "app/UserToolBar.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

// 1 while the bar shows texts, else 0. Being global, it outlives the dialog and sets the check box
// the next time.
int g_nUserBarText = 0;

// ---- the list's bookkeeping ----

void CUserBarEditList::Build(const std::vector<UINT>& palette, const std::vector<UINT>& barIds)
{
    // Palette commands come first, in palette order and unchecked; zeros in the palette are left
    // out.
    m_items.clear();
    for (UINT id : palette)
        if (id != 0)
            m_items.push_back(Item{id, FALSE});
    // Zeros in the bar are separators. They are counted until the next command is found, because
    // they belong right above its row. Palette 10, 20, 30 with bar 20, 0, 30 gives 10 unchecked,
    // then 20, a separator and 30, all checked.
    int pending = 0;
    for (UINT id : barIds) {
        if (id == 0) {
            ++pending;
            continue;
        }
        // A bar command that the palette lacks matches no row, so the pending separators wait for
        // the next command that does.
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].id != id)
                continue;
            // Checked before the insertion, which moves this row down by the number of pending
            // separators.
            m_items[i].checked = TRUE;
            m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(i), static_cast<size_t>(pending), Item{0, TRUE});
            pending = 0;
            break;
        }
    }
    // Separators with no command after them go to the end of the list.
    m_items.insert(m_items.end(), static_cast<size_t>(pending), Item{0, TRUE});
}

int CUserBarEditList::Position(int i) const
{
    // Only checked rows are on the bar, so the count of checked rows above is the bar index. With
    // rows 10 unchecked, 20, separator and 30 checked, row 3 gives 2.
    int position = 0;
    for (int k = 0; k < i && k < Count(); ++k)
        if (m_items[static_cast<size_t>(k)].checked)
            ++position;
    return position;
}

BOOL CUserBarEditList::CanInsertSeparator(int i) const
{
    if (!Valid(i) || i == 0 || IsSeparator(i) || !m_items[static_cast<size_t>(i)].checked)
        return FALSE;
    // Unchecked rows are skipped, since they are not on the bar. Whichever comes first going up
    // decides: a separator refuses, so two never become neighbours this way, and a checked command
    // allows it.
    for (int k = i - 1; k >= 0; --k) {
        const Item& above = m_items[static_cast<size_t>(k)];
        if (above.id == 0)
            return FALSE;  // already a separator right above
        if (above.checked)
            return TRUE;
    }
    return FALSE;  // no checked command above
}

CUserBarEditList::BarEdit CUserBarEditList::SetChecked(int i, BOOL checked)
{
    BarEdit edit;
    if (!Valid(i))
        return edit;
    Item& item = m_items[static_cast<size_t>(i)];
    // No change of state returns the edit as it was built, so the bar is not touched twice for one
    // tick.
    if ((item.checked != FALSE) == (checked != FALSE))
        return edit;
    item.checked = checked ? TRUE : FALSE;
    edit.id = item.id;
    // Position looks only at the rows above, so the new state of this row does not affect the
    // index.
    edit.index = Position(i);
    // A command is removed by its id, but separators all share id 0 and need the index.
    if (item.id != 0)
        edit.kind = checked ? BarEdit::kInsertCommand : BarEdit::kDeleteCommand;
    else
        edit.kind = checked ? BarEdit::kInsertSeparator : BarEdit::kDeleteAt;
    return edit;
}

int CUserBarEditList::InsertSeparatorAbove(int i)
{
    if (!Valid(i))
        return -1;
    // The new row takes index i and the old one moves to i + 1, so the position holds for both bar
    // and model. An invalid row gives -1.
    const int position = Position(i);
    m_items.insert(m_items.begin() + i, Item{0, TRUE});
    return position;
}

int CUserBarEditList::RemoveSeparator(int i)
{
    if (!IsSeparator(i))
        return -1;
    // Taken before the row is erased. An unchecked separator is in the list but not on the bar,
    // and -1 tells the caller to leave the bar alone.
    const int position = m_items[static_cast<size_t>(i)].checked ? Position(i) : -1;
    m_items.erase(m_items.begin() + i);
    return position;
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(CEditUserbarDialog, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CEditUserbarDialog::CEditUserbarDialog(CUserToolBar& bar, const std::vector<UINT>& palette, CWnd* parent)
    : CDialog(IDD_EDIT_USERBAR, parent), m_bar(bar), m_palette(palette)
{
}

void CEditUserbarDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_USERBAR_LIST, m_list);
}

namespace {
CString UserBarItemText(UINT id)
{
    CString text;
    if (id == 0) {
        text.LoadString(IDS_USERBAR_SEPARATOR);
        return text;
    }
    text = KvCommandShortName(static_cast<int>(id));
    // A string without a line break is its own short name; a command
    // without a string still needs a row the user can tell apart.
    if (text.IsEmpty() && !text.LoadString(id))
        text.Format(L"%u", id);
    return text;
}
}  // namespace

BOOL CEditUserbarDialog::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_list; the list cannot be filled before
    // that.
    CDialog::OnInitDialog();
    m_model.Build(m_palette, m_bar.GetButtonIds());
    for (int i = 0; i < m_model.Count(); ++i) {
        const CUserBarEditList::Item& item = m_model.Items()[static_cast<size_t>(i)];
        const int at = m_list.AddString(UserBarItemText(item.id));
        m_list.SetItemData(at, item.id);
        m_list.SetCheck(at, item.checked ? 1 : 0);
    }
    if (CFrameWnd* frame = m_bar.GetDockingFrame())
        frame->ShowControlBar(&m_bar, TRUE, FALSE);
    if (CWnd* box = GetDlgItem(IDC_USERBAR_SHOW_TEXT)) {
        box->ShowWindow(SW_HIDE);
        // Although hidden, the box mirrors the global flag.
        CheckDlgButton(IDC_USERBAR_SHOW_TEXT, g_nUserBarText != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    UpdateButtons();
    return TRUE;
}

BOOL CEditUserbarDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_USERBAR_LIST && code == CCheckListBoxEx::kCheckChanged) {
        // The notification is not asked which row changed; the first row where list and model
        // disagree is taken as the one. ApplyCheck brings the model into line again.
        for (int i = 0; i < m_model.Count() && i < m_list.GetCount(); ++i)
            if ((m_list.GetCheck(i) != 0) != (m_model.Items()[static_cast<size_t>(i)].checked != FALSE)) {
                ApplyCheck(i);
                break;
            }
        UpdateButtons();
        return TRUE;
    }
    if (id == IDC_USERBAR_LIST && code == LBN_SELCHANGE) {
        UpdateButtons();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_USERBAR_INSERT_SEPARATOR:
            InsertSeparator();
            return TRUE;
        case IDC_USERBAR_DELETE_SEPARATOR:
            DeleteSeparator();
            return TRUE;
        case IDC_USERBAR_HELP:
            if (CWinApp* app = AfxGetApp())
                app->WinHelp(0x10000 + ID_EDIT_USER_BAR, HELP_CONTEXT);
            return TRUE;
        case IDC_USERBAR_SHOW_TEXT: {
            g_nUserBarText = IsDlgButtonChecked(IDC_USERBAR_SHOW_TEXT) == BST_CHECKED ? 1 : 0;
            if (CFrameWnd* frame = m_bar.GetDockingFrame())
                frame->SendMessage(kUserBarTextMessage, static_cast<WPARAM>(g_nUserBarText), 0);
            // A separator in and out makes the bar measure itself again.
            m_bar.AppendSeparator();
            // The separator just appended is the last button, so this removes exactly that one.
            m_bar.DeleteButtonAt(m_bar.GetCount() - 1);
            return TRUE;
        }
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CEditUserbarDialog::ApplyCheck(int item)
{
    const BOOL checked = m_list.GetCheck(item) != 0;
    const CUserBarEditList::BarEdit edit = m_model.SetChecked(item, checked);
    switch (edit.kind) {
    case CUserBarEditList::BarEdit::kInsertCommand: {
        // The image number is the command's place in the palette, so the palette order must match
        // the bar's images; -1 means not found.
        int image = -1;
        for (size_t k = 0; k < m_palette.size(); ++k)
            if (m_palette[k] == edit.id) {
                image = static_cast<int>(k);
                break;
            }
        m_bar.InsertCommand(edit.index, edit.id, image);
        break;
    }
    case CUserBarEditList::BarEdit::kDeleteCommand:
        m_bar.DeleteButtonAt(m_bar.CommandToIndex(edit.id));
        break;
    case CUserBarEditList::BarEdit::kInsertSeparator:
        m_bar.InsertSeparator(edit.index);
        break;
    case CUserBarEditList::BarEdit::kDeleteAt:
        m_bar.DeleteButtonAt(edit.index);
        break;
    case CUserBarEditList::BarEdit::kNone:
        // Nothing changed on the bar, so the layout work below is skipped.
        return;
    }
    AfterBarChange();
}

void CEditUserbarDialog::AfterBarChange()
{
    CFrameWnd* frame = m_bar.GetDockingFrame();
    // With texts on, the frame's message handler is left to bring the bar up to date. Otherwise
    // the bar is wrapped anew first, and the frame lays out its bars afterwards with the new size.
    if (g_nUserBarText != 0) {
        if (frame != nullptr)
            frame->SendMessage(kUserBarTextMessage, static_cast<WPARAM>(g_nUserBarText), 0);
        return;
    }
    m_bar.ReWrap();
    m_bar.Invalidate();
    if (frame != nullptr) {
        frame->ShowControlBar(&m_bar, TRUE, FALSE);
        frame->RecalcLayout();
    }
}

void CEditUserbarDialog::UpdateButtons()
{
    const int sel = m_list.GetCurSel();
    if (CWnd* del = GetDlgItem(IDC_USERBAR_DELETE_SEPARATOR))
        del->EnableWindow(m_model.CanDeleteSeparator(sel));
    if (CWnd* ins = GetDlgItem(IDC_USERBAR_INSERT_SEPARATOR))
        ins->EnableWindow(m_model.CanInsertSeparator(sel));
}

void CEditUserbarDialog::InsertSeparator()
{
    const int sel = m_list.GetCurSel();
    // Tested again here, though UpdateButtons also disables the button when a separator is not
    // allowed.
    if (!m_model.CanInsertSeparator(sel))
        return;
    // The model goes first because it supplies the bar position, which can differ from the row:
    // row 3 with one unchecked row above goes in at 2.
    const int position = m_model.InsertSeparatorAbove(sel);
    m_bar.InsertSeparator(position);
    const int at = m_list.InsertString(sel, UserBarItemText(0));
    m_list.SetItemData(at, 0);
    m_list.SetCheck(at, 1);
    // The separator took the selected row's index, so the same command is now one further down and
    // stays selected.
    m_list.SetCurSel(sel + 1);
    if (CWnd* ins = GetDlgItem(IDC_USERBAR_INSERT_SEPARATOR))
        ins->EnableWindow(FALSE);
    AfterBarChange();
}

void CEditUserbarDialog::DeleteSeparator()
{
    const int sel = m_list.GetCurSel();
    if (!m_model.IsSeparator(sel))
        return;
    const int position = m_model.RemoveSeparator(sel);
    // An unchecked separator gives -1 and only leaves the list.
    if (position >= 0)
        m_bar.DeleteButtonAt(position);
    m_list.DeleteString(static_cast<unsigned>(sel));
    // Called after the row has gone, so the buttons follow the new selection.
    UpdateButtons();
    AfterBarChange();
}

void CEditUserbarDialog::OnDestroy()
{
    CDialog::OnDestroy();
    // Called last, so nothing here uses the dialog after the callback.
    if (m_onClosed)
        m_onClosed();
}
