/*
 * Edits the text of one cell for the parent matrix window. Keys that end the edit call EditAccept
 * on the owner, and a navigation key is then replayed to the owner as WM_KEYDOWN so that it moves
 * its own cell. Other characters go to the stock edit control first, then the window is widened to
 * fit and the owner is marked as edited.
 */
#include "uitools/PageEdit.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"
#include "uitools/MtxWnd.h"

IMPLEMENT_DYNAMIC(CPageEdit, CEdit)

BEGIN_MESSAGE_MAP(CPageEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_SHOWWINDOW()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {
constexpr int kPageEditLimit = 255;
}  // namespace

CMtxWnd* CPageEdit::Owner()
{
    // A parent of another type leaves the pointer null and the lookup is repeated on the next
    // call, so callers test the result.
    if (m_pOwner == nullptr)
        m_pOwner = dynamic_cast<CMtxWnd*>(GetParent());
    return m_pOwner;
}

BOOL CPageEdit::PreTranslateMessage(MSG* pMsg)
{
    // SendMessage goes straight to the window procedure and so to OnKeyDown; TRUE then ends the
    // handling of the queued message.
    if (pMsg->hwnd == m_hWnd && pMsg->message == WM_KEYDOWN &&
        (pMsg->wParam == VK_TAB || pMsg->wParam == VK_RETURN)) {
        // Neither a character nor a move to the next control of a dialog.
        SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CPageEdit::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CEdit::OnShowWindow(bShow, nStatus);
    if (bShow) {
        // FitWidth compares against this rectangle, which keeps the size at show time even after
        // the window was widened.
        GetClientRect(&m_rcClient);
        SetFocus();
    }
}

void CPageEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CMtxWnd* owner = Owner();
    if (owner == nullptr) {
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    auto moveOn = [&](UINT key) {
        // The text is stored before the key can move the owner to another cell. The repeat count
        // and flags are packed back into the low and high words of the lParam.
        owner->EditAccept(true);
        if (key != 0)
            owner->SendMessage(WM_KEYDOWN, key, MAKELPARAM(nRepCnt, nFlags));
        owner->EditVisible();
    };
    switch (nChar) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        int start = 0, end = 0;
        GetSel(start, end);
        const int length = GetWindowTextLength();
        const bool atEdge = (nChar == VK_LEFT && start == 0) || (nChar == VK_RIGHT && end >= length) ||
                            nChar == VK_UP || nChar == VK_DOWN;
        // With "abc" and the caret at 3, Right leaves the cell because 3 >= 3; at 2 it moves the
        // caret. Shift or a selection keeps the key in the editor.
        if (!shift && start == end && atEdge) {
            moveOn(nChar);
            return;
        }
        break;
    }
    case VK_TAB:
        moveOn(shift ? VK_LEFT : VK_RIGHT);
        return;
    case VK_RETURN:
        // 0 stores without moving, 1 moves right, other values move down.
        moveOn(owner->m_nEnterMove == 0 ? 0 : owner->m_nEnterMove == 1 ? VK_RIGHT : VK_DOWN);
        return;
    default:
        break;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CPageEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CMtxWnd* owner = Owner();
    if (nChar == VK_RETURN) {
        if (owner != nullptr)
            owner->EditAccept(true);
        return;
    }
    if (nChar == VK_ESCAPE) {
        if (owner != nullptr) {
            owner->EditAccept(false);
            owner->SetFocus();
        }
        return;
    }
    // The base class inserts the character first, so that FitWidth measures the new text.
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    FitWidth();
    if (owner != nullptr)
        owner->m_bEdited = TRUE;
}

void CPageEdit::FitWidth()
{
    if (m_hWnd == nullptr)
        return;
    wchar_t buffer[kPageEditLimit + 1] = {};
    const int n = GetWindowText(buffer, kPageEditLimit + 1);
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
    const int width = n > 0 ? dc.GetTextExtent(buffer, n).cx : 0;
    if (old != nullptr)
        dc.SelectObject(old);
    if (n > 0)
        m_nCharWidth = width / n;
    // 14 pixels are kept beside the text: in a client width of 100, a text of 90 resizes the
    // window to 104, while one of 80 needs 94 and changes nothing.
    if (width + 14 >= m_rcClient.Width()) {
        CRect rc;
        GetWindowRect(&rc);
        SetWindowPos(nullptr, 0, 0, width + 14, rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Passes the focus to the ancestor four levels above the editor; a shorter parent chain leaves it
// alone.
void CPageEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    CWnd* owner = GetParent();
    CWnd* p1 = owner != nullptr ? owner->GetParent() : nullptr;
    CWnd* p2 = p1 != nullptr ? p1->GetParent() : nullptr;
    CWnd* p3 = p2 != nullptr ? p2->GetParent() : nullptr;
    if (p3 != nullptr)
        p3->SetFocus();
}

BOOL CPageEdit::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(LoadCursor(nullptr, IDC_IBEAM));
    return TRUE;
}
