/*
 * Runs one cell edit from the key or click that began it to the notification that hands the text
 * back. The constructor creates the window, fills in the text and replays the starting character.
 * Ending keys go through LeaveWith and a lost focus through OnKillFocus; both reach EndEdit, which
 * reports to the owner once and posts a close. The object is deleted when its window has been
 * destroyed.
 */
#include "controls/InPlaceGridEdit.h"

#include "controls/GridItem.h"
#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"
#include "uitools/StringEx.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CInPlaceGridEdit, CEdit)
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CInPlaceGridEdit::CInPlaceGridEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol,
                                   CString sInitText, UINT nFirstChar, UINT nMaxLength, const LOGFONT* lf)
    : m_nRow(nRow), m_nCol(nCol), m_sInitText(sInitText), m_bExitOnArrows(nFirstChar != VK_LBUTTON), m_Rect(rect)
{
    if (!Create(dwStyle | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, pParent, nID))
        return;
    if (nMaxLength != 0)
        SetLimitText(nMaxLength);
    if (lf != nullptr && m_font.CreateFontIndirect(lf))
        SetFont(&m_font);
    else if (pParent != nullptr && pParent->GetFont() != nullptr)
        SetFont(pParent->GetFont());
    SetWindowText(sInitText);
    SetFocus();

    const int end = sInitText.GetLength();
    switch (nFirstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
        SetSel(end, end);
        break;
    case VK_BACK:
        // The key is replayed as a character at the end of the text, so starting on "abc" with
        // Backspace leaves "ab".
        SetSel(end, end);
        SendMessage(WM_CHAR, VK_BACK, 0);
        break;
    case VK_TAB:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        SetSel(0, -1);
        break;
    default:
        // The typed character replaces the whole text.
        SetSel(0, -1);
        SendMessage(WM_CHAR, nFirstChar, 0);
        break;
    }
}

CInPlaceGridEdit::~CInPlaceGridEdit() = default;

// The editor must therefore be allocated with new, and no pointer to it may be used after its
// window is destroyed.
void CInPlaceGridEdit::PostNcDestroy() { delete this; }

BOOL CInPlaceGridEdit::PreTranslateMessage(MSG* pMsg)
{
    // Characters typed with Alt held are swallowed here and never reach the edit.
    if (pMsg->message == WM_SYSCHAR)
        return TRUE;
    return CEdit::PreTranslateMessage(pMsg);
}

// Without this, a dialog's keyboard handling would take Tab, Enter, Escape and the arrows before
// OnKeyDown saw them.
UINT CInPlaceGridEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

// The grid hears of the end while this editor still has the focus, so an
// editor it opens on the next cell keeps the focus it takes.
void CInPlaceGridEdit::LeaveWith(UINT key)
{
    // The key is stored first because EndEdit copies it into the notification.
    m_nLastChar = key;
    CWnd* parent = GetParent();
    EndEdit();
    // The focus moves only if the owner has not already moved it. The resulting OnKillFocus calls
    // EndEdit again, which returns at once on m_bEnded.
    if (parent != nullptr && CWnd::GetFocus() == this)
        parent->SetFocus();
}

void CInPlaceGridEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar) {
    case VK_TAB:
    case VK_RETURN:
        LeaveWith(nChar);
        return;
    case VK_ESCAPE:
        // The first text is put back before the report, so Escape hands the owner the unchanged
        // text together with the key.
        SetWindowText(m_sInitText);
        LeaveWith(nChar);
        return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        // An edit begun by a key ends on these keys directly; one begun with the mouse needs Ctrl
        // held as well, else the key goes to the edit.
        if (m_bExitOnArrows || GetKeyState(VK_CONTROL) < 0) {
            LeaveWith(nChar);
            return;
        }
        break;
    default:
        break;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CInPlaceGridEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The ending keys were handled as keys; their characters type nothing.
    if (nChar == VK_TAB || nChar == VK_RETURN || nChar == VK_ESCAPE)
        return;
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    // Measured after the base class has put the character in, so the new text counts.
    GrowToText();
}

// The editor widens and heightens to its text, up to the grid's client
// area; it never shrinks.
void CInPlaceGridEdit::GrowToText()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CString text;
    GetWindowText(text);
    // Two extra spaces leave room for the caret and the next character.
    CStringEx measured(text + L"  ");
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetFont());
    const CSize size = measured.GetTextExtent(&dc);
    dc.SelectObject(old);

    CRect parentRect;
    if (CWnd* parent = GetParent())
        parent->GetClientRect(&parentRect);
    else
        return;
    bool changed = false;
    // For example, with left 100, width 60 and a text 80 wide, the right edge becomes 185, or the
    // client area's right edge if that is less.
    if (m_Rect.Width() < size.cx) {
        m_Rect.right = std::min<int>(m_Rect.left + size.cx + 5, parentRect.right);
        changed = true;
    }
    if (m_Rect.Height() < size.cy) {
        m_Rect.bottom = std::min<int>(m_Rect.top + size.cy + 5, parentRect.bottom);
        changed = true;
    }
    if (changed)
        MoveWindow(&m_Rect);
}

void CInPlaceGridEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    EndEdit();
}

void CInPlaceGridEdit::EndEdit()
{
    // Destroying the window takes the focus once more; one report is enough.
    if (m_bEnded || GetSafeHwnd() == nullptr)
        return;
    // Set before the owner is told, since its handler may move the focus and come back here
    // through OnKillFocus.
    m_bEnded = TRUE;
    CString text;
    GetWindowText(text);
    GRIDDISPINFO info{};
    info.hdr.hwndFrom = GetSafeHwnd();
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = static_cast<UINT>(GVN_ENDLABELEDIT);
    info.item.row = m_nRow;
    info.item.col = m_nCol;
    info.item.mask = GVIF_TEXT | GVIF_PARAM;
    info.item.szText = text;
    // This is still 0 when the focus was lost without an ending key.
    info.item.lParam = static_cast<LPARAM>(m_nLastChar);
    // The owner may destroy the window, and with it this object, while handling the message; after
    // the send only this local handle is used.
    const HWND self = GetSafeHwnd();
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
    // The close is posted, not carried out here, because this code still runs inside one of the
    // editor's own message handlers.
    if (::IsWindow(self))
        ::PostMessage(self, WM_CLOSE, 0, 0);
}
