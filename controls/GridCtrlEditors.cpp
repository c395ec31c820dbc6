// The grids' choice of cell editor: the one-line editor, the borrowed
// status-bar input combos of the first grid, the list editor of the second.
#include "controls/ComboBoxAc.h"
#include "controls/GridComb.h"
#include "controls/GridCtrl.h"
#include "controls/GridCtrl2.h"
#include "controls/GridUndo.h"
#include "controls/InPlaceGridEdit.h"
#include "platform/win/WinApi.h"

namespace {
CGridCtrl::SubTextReader g_subTextReader;

CComboBoxAc* AsInputCombo(CWnd* wnd) { return dynamic_cast<CComboBoxAc*>(wnd); }

// The editor deletes itself once its window is gone; one that got no
// window is deleted here.
void OpenLineEditor(CWnd* grid, CRect& rect, DWORD style, UINT id, int row, int col, LPCTSTR text, UINT nChar,
                    UINT limit, const LOGFONT* lf)
{
    auto* edit = new CInPlaceGridEdit(grid, rect, style, id, row, col, text, nChar, limit, lf);
    if (edit->GetSafeHwnd() == nullptr)
        delete edit;
}
}  // namespace

BEGIN_MESSAGE_MAP(CGridCtrl, CGridCtrlBase)
ON_COMMAND(GRID_END_COMBO_EDIT, OnCommitComboEdit)
ON_COMMAND(CComboBoxAc::kCmdCellEditEnded, OnComboEditEnded)
ON_WM_DESTROY()
END_MESSAGE_MAP()

void CGridCtrl::SetSubTextReader(SubTextReader reader) { g_subTextReader = std::move(reader); }

BOOL CGridCtrl::ReadSubText(DWORD_PTR itemData, CString& subText)
{
    return g_subTextReader ? g_subTextReader(itemData, subText) : FALSE;
}

void CGridCtrl::SetColumnInputKind(int nCol, BYTE kind)
{
    if (nCol >= 0 && nCol < 1024)
        m_arInputKind[nCol] = kind;
}

void CGridCtrl::SetColumnComboRole(int nCol, BYTE role)
{
    if (nCol >= 0 && nCol < 1024 && role <= 2)
        m_arComboRole[nCol] = role;
}

int CGridCtrl::GetFirstMainComboColumn() const
{
    for (int col = 0; col < 1024; ++col)
        if (m_arComboRole[col] == 1)
            return col;
    return -1;
}

int CGridCtrl::GetFirstSubComboColumn() const
{
    for (int col = 0; col < 1024; ++col)
        if (m_arComboRole[col] == 2)
            return col;
    return -1;
}

// The grids of one dialog (the pages of the comment editor, say) share the
// two combos: the first to adopt one takes it from its bar, the others use
// it where it is, and it goes home when the last of them closes. Home is
// kept as a window handle: the bar may be gone by then.
namespace {
struct ComboLoan {
    HWND home = nullptr;
    WINDOWPLACEMENT wp{};
    int users = 0;
};
ComboLoan g_loans[2];
}  // namespace

void CGridCtrl::ForgetIdleCombos()
{
    if (g_loans[0].users == 0)
        s_pMainCombo = nullptr;
    if (g_loans[1].users == 0)
        s_pSubCombo = nullptr;
}

void CGridCtrl::AdoptInputCombos(BOOL bEnable, const LOGFONT* lfMain, const LOGFONT* lfSub)
{
    m_bComboCells = bEnable;
    BorrowCombo(0, CComboBoxAc::GetStatusMainCombo(), m_bMainComboUser, m_fontMainCombo, lfMain);
    BorrowCombo(1, CComboBoxAc::GetStatusSubCombo(), m_bSubComboUser, m_fontSubCombo, lfSub);
}

void CGridCtrl::BorrowCombo(int slot, CComboBoxAc* combo, BOOL& user, CFont& font, const LOGFONT* lf)
{
    if (user || combo == nullptr || combo->GetSafeHwnd() == nullptr)
        return;
    font.DeleteObject();
    if (lf != nullptr)
        font.CreateFontIndirect(lf);
    user = TRUE;
    ComboLoan& loan = g_loans[slot];
    CWnd*& shared = slot == 0 ? s_pMainCombo : s_pSubCombo;
    if (loan.users++ > 0 && shared == combo)
        return;  // another grid of the dialog has it already
    loan.users = 1;
    loan.wp.length = sizeof(loan.wp);
    combo->GetWindowPlacement(&loan.wp);
    CWnd* oldParent = combo->SetParent(this);
    loan.home = oldParent != nullptr ? oldParent->GetSafeHwnd() : nullptr;
    (slot == 0 ? m_pMainComboOldParent : m_pSubComboOldParent) = oldParent;
    (slot == 0 ? m_wpMainCombo : m_wpSubCombo) = loan.wp;
    combo->ModifyStyle(0, WS_TABSTOP);
    combo->m_nDialogHosted = 1;
    ::SetWindowPos(combo->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
    combo->ShowWindow(SW_HIDE);
    combo->SetClearSelectionOnFocus(TRUE);
    combo->SetFont(font.GetSafeHandle() != nullptr ? &font : &m_Font);
    shared = combo;
}

void CGridCtrl::ReattachInputCombos()
{
    for (CWnd* combo : {s_pMainCombo, s_pSubCombo})
        if (combo != nullptr && combo->GetSafeHwnd() != nullptr)
            combo->SetParent(this);
}

// The last user gives the combo back to its bar; an earlier one that holds
// it as a child parks it there, hidden and still on loan, so that it does
// not die with this window.
void CGridCtrl::ReleaseCombo(int slot, CComboBoxAc* combo, BOOL& user)
{
    ComboLoan& loan = g_loans[slot];
    CWnd*& shared = slot == 0 ? s_pMainCombo : s_pSubCombo;
    if (user) {
        user = FALSE;
        if (loan.users > 0)
            --loan.users;
    }
    if (combo == nullptr || combo->GetSafeHwnd() == nullptr) {
        if (loan.users == 0)
            shared = nullptr;
        return;
    }
    CWnd* home = ::IsWindow(loan.home) ? CWnd::FromHandle(loan.home) : nullptr;
    if (loan.users == 0 && shared == combo) {
        shared = nullptr;
        if (home == nullptr)
            return;
        combo->m_nDialogHosted = 0;
        combo->ModifyStyle(WS_TABSTOP, 0);
        combo->SetParent(home);
        const RECT& r = loan.wp.rcNormalPosition;
        combo->SetWindowPos(nullptr, r.left, r.top, r.right - r.left + 1, 300, SWP_NOZORDER);
        combo->ShowWindow(SW_HIDE);
        combo->SetClearSelectionOnFocus(FALSE);
        combo->m_nCellEdit = 0;
        // The grid's font goes with the grid; the combo keeps one that lives on.
        combo->SetFont(combo->m_pFont != nullptr ? combo->m_pFont.get() : home->GetFont(), FALSE);
        loan.home = nullptr;
    } else if (combo->GetParent() == this && home != nullptr) {
        combo->ShowWindow(SW_HIDE);
        combo->SetParent(home);
    }
}

void CGridCtrl::OnDestroy()
{
    CGridCtrlBase::OnDestroy();
    ReleaseCombo(0, CComboBoxAc::GetStatusMainCombo(), m_bMainComboUser);
    ReleaseCombo(1, CComboBoxAc::GetStatusSubCombo(), m_bSubComboUser);
    m_pMainComboOldParent = nullptr;
    m_pSubComboOldParent = nullptr;
    m_bMainComboEditing = FALSE;
    m_bSubComboEditing = FALSE;
}

void CGridCtrl::OpenComboOver(CComboBoxAc* combo, const CRect& rect, int nRow, int nCol, LPCTSTR szText)
{
    // Another grid of the dialog may hold it: it edits this grid's cell here.
    if (combo->GetParent() != this) {
        combo->SetParent(this);
        CFont& font = combo == s_pMainCombo ? m_fontMainCombo : m_fontSubCombo;
        combo->SetFont(font.GetSafeHandle() != nullptr ? &font : &m_Font, FALSE);
    }
    combo->BeginCellEdit(nRow, nCol, szText);
    combo->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER);
    combo->ShowWindow(SW_SHOW);
    combo->SetWindowText(szText);
    combo->SetFocus();
}

void CGridCtrl::CreateInPlaceEditControl(CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, LPCTSTR szText,
                                         UINT nChar)
{
    m_nEditRow = nRow;
    m_nEditCol = nCol;
    const BYTE role = nCol >= 0 && nCol < 1024 ? m_arComboRole[nCol] : 0;
    if (m_bComboCells) {
        if (CComboBoxAc* main = AsInputCombo(s_pMainCombo); role == 1 && main != nullptr) {
            OpenComboOver(main, rect, nRow, nCol, szText);
            m_bMainComboEditing = TRUE;
            return;
        }
        if (CComboBoxAc* sub = AsInputCombo(s_pSubCombo); role == 2 && sub != nullptr) {
            OpenComboOver(sub, rect, nRow, nCol, szText);
            m_bSubComboEditing = TRUE;
            return;
        }
    }
    OpenLineEditor(this, rect, dwStyle, nID, nRow, nCol, szText, nChar, GetColumnTextLimit(nCol),
                         GetItemFont(nRow, nCol));
}

void CGridCtrl::OnCommitComboEdit()
{
    if (!m_bComboCells)
        return;
    const int row = m_nEditRow;
    const int col = m_nEditCol;
    const CString cellText = GetItemText(row, col);
    const BYTE role = col >= 0 && col < 1024 ? m_arComboRole[col] : 0;
    CComboBoxAc* combo = nullptr;
    if (role == 1 && m_bMainComboEditing) {
        combo = AsInputCombo(s_pMainCombo);
        m_bMainComboEditing = FALSE;
    } else if (role == 2 && m_bSubComboEditing) {
        combo = AsInputCombo(s_pSubCombo);
        m_bSubComboEditing = FALSE;
    }
    if (combo == nullptr)
        return;
    CString text;
    combo->GetWindowText(text);
    combo->ShowWindow(SW_HIDE);

    const bool changed = text != cellText;
    if (changed) {
        RecordRowsUndo(row, row, GRIDUNDO_TEXT);
        SetModified(TRUE, row, col);
        SetItemText(row, col, text);
        InvalidateCell(CCellID(row, col));
    }
    NotifyOwner(row, col, GVN_ENDLABELEDIT);

    // A dictionary entry chosen for the main comment brings its sub comment;
    // the row's undo entry above already holds that cell's old text.
    const int subCol = GetFirstSubComboColumn();
    if (role != 1 || !changed || subCol < 0 || s_pSubCombo == nullptr || !g_subTextReader)
        return;
    const int index = combo->FindStringExact(-1, text);
    CString subText;
    if (index >= 0 && g_subTextReader(combo->GetItemData(index), subText)) {
        SetModified(TRUE, row, subCol);
        SetItemText(row, subCol, subText);
        RedrawRow(row);
    }
}

void CGridCtrl::OnComboEditEnded()
{
    CComboBoxAc* combo = m_bMainComboEditing  ? AsInputCombo(s_pMainCombo)
                         : m_bSubComboEditing ? AsInputCombo(s_pSubCombo)
                                              : nullptr;
    if (combo == nullptr)
        return;
    const UINT key = static_cast<UINT>(combo->m_nEndKey);
    if (key == VK_ESCAPE)
        combo->SetWindowText(GetItemText(m_nEditRow, m_nEditCol));
    SendMessage(WM_COMMAND, GRID_END_COMBO_EDIT, 0);
    if (key == VK_TAB && GetSafeHwnd() != nullptr) {
        OnKeyDown(VK_TAB, 0, 0);
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_TAB);
    }
}

void CGridCtrl2::CreateInPlaceEditControl(CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, LPCTSTR szText,
                                          UINT nChar)
{
    m_nEditRow = nRow;
    m_nEditCol = nCol;
    CGridComb* list = m_pListEditor.get();
    const bool listReady = list != nullptr && list->GetSafeHwnd() != nullptr;
    auto openList = [&] {
        list->m_rcCell = rect;
        list->SetFont(&m_Font);
        list->Open(nCol, szText);
        list->m_nRow = nRow;
        list->m_nCol = nCol;
    };
    // An open list elsewhere is committed before another editor opens.
    auto commitListOn = [&](bool onThatCell) {
        if (listReady && list->m_bActive && list->IsWindowVisible() && onThatCell)
            list->Commit();
    };
    if (m_bTableMode) {
        if (nRow == 1 && listReady) {
            openList();
            return;
        }
        commitListOn(listReady && list->m_nRow == 1);
        OpenLineEditor(this, rect, dwStyle, nID, nRow, nCol, szText, nChar, GetColumnTextLimit(nCol), nullptr);
        return;
    }
    if (!m_bComboColumns) {
        OpenLineEditor(this, rect, dwStyle, nID, nRow, nCol, szText, nChar, 0, &m_Logfont);
        return;
    }
    if ((nCol == 4 || nCol == 6) && listReady) {
        openList();
        return;
    }
    commitListOn(listReady && (list->m_nCol == 4 || list->m_nCol == 6));
    OpenLineEditor(this, rect, dwStyle, nID, nRow, nCol, szText, nChar, GetColumnTextLimit(nCol), nullptr);
}
