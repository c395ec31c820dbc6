#include "uitools/ListCtrlExEdit.h"

#include "platform/win/WinApi.h"

namespace {
// Asks the edit to take the focus back once the focus change under way is done.
constexpr UINT kRetakeFocus = WM_APP + 0x124;
}  // namespace

BEGIN_MESSAGE_MAP(CListCtrlExEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(kRetakeFocus, OnRetakeFocus)
END_MESSAGE_MAP()

void CListCtrlExEdit::PostToParent(UINT id)
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, id, 0);
}

BOOL CListCtrlExEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_TAB:
            PostToParent((::GetKeyState(VK_SHIFT) & 0x8000) != 0 ? kPrev : kNext);
            return TRUE;
        case VK_RETURN:
            PostToParent(kNext);
            return TRUE;
        case VK_ESCAPE:
            SetWindowText(m_strInitial);
            PostToParent(kKillFocus);
            return TRUE;
        case VK_UP:
            PostToParent(kUp);
            return TRUE;
        case VK_DOWN:
            PostToParent(kDown);
            return TRUE;
        default:
            break;
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CListCtrlExEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_bOnlyNum && !(nChar >= L'0' && nChar <= L'9') && nChar != VK_BACK)
        return;
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CListCtrlExEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    if (m_bClosing)
        return;
    if (!m_bFocusRefused) {
        // The list's own click handling takes the focus right after a click
        // opened this edit; keep the edit open through that.
        m_bFocusRefused = TRUE;
        int from = 0;
        int to = 0;
        GetSel(from, to);
        PostMessage(kRetakeFocus, static_cast<WPARAM>(from), static_cast<LPARAM>(to));
        return;
    }
    PostToParent(kKillFocus);
}

LRESULT CListCtrlExEdit::OnRetakeFocus(WPARAM from, LPARAM to)
{
    if (m_bClosing)
        return 0;
    SetFocus();
    // Taking the focus back keeps the selection the edit had.
    SetSel(static_cast<int>(from), static_cast<int>(to));
    return 0;
}
