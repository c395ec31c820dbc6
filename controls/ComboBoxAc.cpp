/*
 * Runs a text input combo that completes what is typed and turns keys into commands for its
 * parent. PreTranslateMessage sees each key first and decides whether completion applies to it;
 * OnEditUpdate then completes the text and reports the change. A host can borrow the combo for a
 * grid cell through BeginCellEdit and EndCellEdit, and a timer can keep the focus on it. The hooks
 * and the two published combos are shared by all instances.
 */
#include "controls/ComboBoxAc.h"

#include "common/AppShell.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CComboBoxAc, CComboBox)

namespace {
CComboBoxAc::Hooks g_hooks;
// Plain pointers that own nothing; the destructor clears them.
CComboBoxAc* g_pStatusMain = nullptr;
CComboBoxAc* g_pStatusSub = nullptr;
}  // namespace

BEGIN_MESSAGE_MAP(CComboBoxAc, CComboBox)
ON_CONTROL_REFLECT(CBN_EDITUPDATE, OnEditUpdate)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
ON_CONTROL_REFLECT(CBN_EDITCHANGE, OnNothing)
ON_CONTROL_REFLECT(CBN_CLOSEUP, OnNothing)
ON_WM_SETFOCUS()
ON_WM_TIMER()
END_MESSAGE_MAP()

void CComboBoxAc::SetHooks(const Hooks& hooks) { g_hooks = hooks; }
const CComboBoxAc::Hooks& CComboBoxAc::GetHooks() { return g_hooks; }

void CComboBoxAc::PublishStatusCombos(CComboBoxAc* pMain, CComboBoxAc* pSub)
{
    g_pStatusMain = pMain;
    g_pStatusSub = pSub;
}

CComboBoxAc* CComboBoxAc::GetStatusMainCombo() { return g_pStatusMain; }
CComboBoxAc* CComboBoxAc::GetStatusSubCombo() { return g_pStatusSub; }

CComboBoxAc::CComboBoxAc() = default;

CComboBoxAc::~CComboBoxAc()
{
    // A combo that goes away must not stay published.
    if (g_pStatusMain == this)
        g_pStatusMain = nullptr;
    if (g_pStatusSub == this)
        g_pStatusSub = nullptr;
}

void CComboBoxAc::SetControlFont(LPCTSTR face, BYTE charSet)
{
    m_pFont.reset();
    auto font = std::make_unique<CFont>();
    // A negative height asks for character height instead of cell height; at a scale of 1.5 it is
    // -21.
    const int height = -static_cast<int>(14 * KvAppShell().GetScreenScale());
    if (!font->CreateFont(height, 0, 0, 0, 0, FALSE, FALSE, FALSE, charSet, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, DEFAULT_PITCH, face))
        return;
    m_pFont = std::move(font);
    // Without a window the font is only kept in m_pFont, and nothing here applies it later.
    if (GetSafeHwnd() != nullptr)
        SetFont(m_pFont.get(), TRUE);
}

// Returns the former setting so that a borrower can put it back.
BOOL CComboBoxAc::SetClearSelectionOnFocus(BOOL flag)
{
    const BOOL old = m_nClearSelOnFocus;
    m_nClearSelOnFocus = flag;
    return old;
}

void CComboBoxAc::StartFocusTimer() { SetTimer(kFocusTimer, 50); }

void CComboBoxAc::BeginCellEdit(int nRow, int nCol, LPCTSTR text)
{
    m_nCellEdit = 1;
    m_nEndKey = 0;
    m_nCellRow = nRow;
    m_nCellCol = nCol;
    m_strCellText = text != nullptr ? text : L"";
}

void CComboBoxAc::EndCellEdit(UINT key)
{
    // The key is stored before the command is posted, so the handler can read from m_nEndKey how
    // the edit ended. m_nCellEdit stays set until the host clears it.
    m_nEndKey = static_cast<int>(key);
    CWnd* target = GetOwner();
    if (target == nullptr)
        target = GetParent();
    if (target != nullptr)
        target->PostMessage(WM_COMMAND, kCmdCellEditEnded, 0);
}

int CComboBoxAc::FindStringExactCase(LPCTSTR text) const
{
    const CString wanted = text != nullptr ? text : L"";
    // This search ignores case, so it only finds where the candidates begin. With "abc", "ABC",
    // "abd" and the text "ABC" it gives 0, and the loop goes on to 1. Items that differ only in
    // case must be neighbours, as the loop stops at the first other text.
    const int first = FindStringExact(-1, wanted);
    if (first < 0)
        return -1;
    const int count = GetCount();
    for (int i = first; i < count; ++i) {
        CString item;
        GetLBText(i, item);
        if (item.CompareNoCase(wanted) != 0)
            break;
        if (item == wanted)
            return i;
    }
    return -1;
}

void CComboBoxAc::SendToParent(UINT id)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, id, 0);
}

void CComboBoxAc::PostToParent(UINT id)
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, id, 0);
}

BOOL CComboBoxAc::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        const UINT key = static_cast<UINT>(pMsg->wParam);
        // Starts each key from the general setting, so the exception for deleting lasts for one
        // key only.
        m_nAcPerKey = m_nAutoComplete;
        // During a cell edit these keys end it and are swallowed, so a surrounding dialog does not
        // act on them as well.
        if (m_nCellEdit != 0 && (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE)) {
            EndCellEdit(key);
            if (CWnd* parent = GetParent())
                parent->SetFocus();
            return TRUE;
        }
        // Completing after a deletion would put the removed characters straight back.
        if (key == VK_BACK || key == VK_DELETE)
            m_nAcPerKey = 0;
        if (key == VK_ESCAPE) {
            if (GetDroppedState()) {
                ShowDropDown(FALSE);
                return TRUE;
            }
            SendToParent(kCmdEscape);
        } else if (key == VK_UP || key == VK_DOWN) {
            // The first Up or Down only opens the list; later ones move within it.
            if (!GetDroppedState()) {
                ShowDropDown(TRUE);
                return TRUE;
            }
        } else if (m_nDialogHosted == 0) {
            if (key == VK_CONTROL)
                SendToParent(kCmdCtrlDown);
            else if (key == VK_RETURN)
                PostToParent(kCmdEnter);
        } else if (key == VK_RETURN && GetKeyState(VK_CONTROL) < 0) {
            PostToParent(kCmdCtrlEnter);
        }
    } else if (pMsg->message == WM_KEYUP && pMsg->wParam == VK_CONTROL && m_nDialogHosted == 0) {
        SendToParent(kCmdCtrlUp);
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

void CComboBoxAc::OnEditUpdate()
{
    if (m_nAcPerKey == 0) {
        SendToParent(kCmdInputChanged);
        return;
    }
    CString text;
    GetWindowText(text);
    const int n = text.GetLength();
    const DWORD sel = GetEditSel();
    // CB_ERR means the selection could not be read, so its two halves must not be used as
    // positions.
    const bool selRead = sel != static_cast<DWORD>(CB_ERR);
    const int selStart = LOWORD(sel);
    const int selEnd = HIWORD(sel);

    const int found = FindString(-1, text);
    if (found >= 0) {
        CString item;
        GetLBText(found, item);
        // Completing would change the case of what was typed.
        if (item.Left(n) != text)
            return;
    }
    // A match replaces the edit text with the whole item. Without one, the typed text and caret
    // are written back.
    if (SelectString(-1, text) == CB_ERR) {
        SetWindowText(text);
        if (selRead)
            SetEditSel(selStart, selEnd);
    }
    // With the caret at the end, the added part is selected so that the next key overwrites it:
    // typing "ab" with an item "abc" leaves "c" selected. A caret further left stays where it was.
    if (!selRead || selEnd >= n)
        SetEditSel(n, -1);
    else
        SetEditSel(selStart, selEnd);
    SendToParent(kCmdInputChanged);
}

// Posted, because the edit field still holds the old text while CBN_SELCHANGE is being handled.
void CComboBoxAc::OnSelChange() { PostToParent(kCmdInputChanged); }

void CComboBoxAc::OnSetFocus(CWnd* pOldWnd)
{
    CComboBox::OnSetFocus(pOldWnd);
    // A start of -1 removes the selection, so typing does not replace the text.
    if (m_nClearSelOnFocus != 0)
        SetEditSel(-1, 0);
}

void CComboBoxAc::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kFocusTimer)
        ApplyFocusRule();
    else
        CComboBox::OnTimer(nIDEvent);
}

// While the status-bar input shows, the keyboard focus comes back to it.
void CComboBoxAc::ApplyFocusRule()
{
    if (m_nDialogHosted != 0)
        return;
    // An unset hook tests false and so counts as "no".
    if ((g_hooks.focusInFrameControl && g_hooks.focusInFrameControl()) ||
        (g_hooks.focusInProjectTree && g_hooks.focusInProjectTree()))
        return;
    if (!IsWindowVisible())
        return;
    CWnd* focus = CWnd::GetFocus();
    // The combo's own edit field is a child window, so focus there already counts as being in the
    // combo. A null focus is left alone.
    if (focus == nullptr || focus == this || focus->GetParent() == this)
        return;
    SetFocus();
}

LRESULT CComboBoxAc::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The stock brush keeps the list white whatever the system colours are, and it must not be
    // deleted.
    if (message == WM_CTLCOLORLISTBOX)
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    return CComboBox::WindowProc(message, wParam, lParam);
}
