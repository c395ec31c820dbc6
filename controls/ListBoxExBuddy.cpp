/*
 * Paints a caption with a strip of picture buttons at its right and turns clicks into calls on the
 * attached list. LayoutButtons fills m_rects, from which painting, hit tests and tooltips take
 * their places. A press captures the mouse and freezes m_nHot until the release, which runs
 * DoButton if the pointer is still on that button. Until SetListbox has given a list with a
 * window, the buttons do nothing.
 */
#include "controls/ListBoxExBuddy.h"

#include "controls/ListBoxEx.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"
#include "resources/ids/controls.h"

#include "platform/core/WideCrt.h"

#include <cwchar>

namespace {
constexpr int kButtonWidth = 22;
constexpr int kButtonHeight = 20;
constexpr int kStripWidth = kButtonWidth * CListBoxExBuddy::kButtons;
}  // namespace

CListBoxExBuddy::CListBoxExBuddy() { m_buttons.LoadMappedBitmap(IDB_LISTBOXEX_BUTTONS); }
CListBoxExBuddy::~CListBoxExBuddy() = default;

CString CListBoxExBuddy::TooltipText(UINT_PTR nTool)
{
    CString text;
    // Tools count from 1 and buttons from 0, and the string ids must follow each other in button
    // order: tool 2 loads IDS_LISTBOXEX_ADD + 1. Other numbers give an empty text.
    if (nTool >= 1 && nTool <= kButtons)
        text.LoadString(static_cast<UINT>(IDS_LISTBOXEX_ADD + nTool - 1));
    return text;
}

// A dialog names the bar as a static text holding the caption; a static
// paints itself, so the bar takes its place as a window of its own, with
// the same number, place, caption and tab order.
void CListBoxExBuddy::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    wchar_t windowClass[32] = {};
    ::GetClassName(m_hWnd, windowClass, 32);
    CWnd* parent = GetParent();
    // The window made below has a class of its own, so a pass through here for it stops at this
    // test and is not replaced again.
    if (_wcsicmp(windowClass, L"Static") != 0 || parent == nullptr) {
        CreateTooltips();
        return;
    }
    CRect rect;
    // Place, caption, number, styles and neighbour must be read now, while the static still
    // exists.
    GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    CString caption;
    GetWindowText(caption);
    const int id = GetDlgCtrlID();
    const DWORD style = (GetStyle() & (WS_VISIBLE | WS_DISABLED | WS_GROUP)) | WS_CHILD;
    const DWORD exStyle = GetExStyle();
    // Z-order sets a dialog's tab order. The new window goes behind this neighbour, or to the top
    // when the static had none before it.
    const HWND before = ::GetWindow(m_hWnd, GW_HWNDPREV);
    // Detached first, so that destroying the static does not run through this object, which
    // CreateEx then attaches to the new window.
    const HWND old = UnsubclassWindow();
    ::DestroyWindow(old);
    LPCTSTR ownClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    if (!CreateEx(exStyle, ownClass, caption, style, rect, parent, static_cast<UINT>(id), nullptr))
        return;
    ::SetWindowPos(m_hWnd, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CreateTooltips();
}

void CListBoxExBuddy::CreateTooltips()
{
    if (m_tips.GetSafeHwnd() == nullptr && m_tips.Create(this)) {
        // The texts are not stored here: the callback value makes the control ask through
        // TTN_GETDISPINFO. The empty rectangles are filled by LayoutButtons.
        for (UINT_PTR i = 1; i <= kButtons; ++i)
            m_tips.AddTool(this, LPSTR_TEXTCALLBACK, CRect(0, 0, 0, 0), i);
        m_tips.Activate(TRUE);
    }
    // Stands outside the test because the buttons need their places even when the tooltip window
    // could not be made.
    LayoutButtons();
}

void CListBoxExBuddy::LayoutButtons()
{
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int top = (client.Height() - kButtonHeight) / 2;
    for (int i = 0; i < kButtons; ++i) {
        // The strip is 4 * 22 = 88 wide and hangs on the right edge: in a bar 200 wide, button 0
        // covers 112 to 134 and button 3 ends at 200.
        m_rects[i] = CRect(w - kStripWidth + kButtonWidth * i, top, w - kStripWidth + kButtonWidth * (i + 1),
                           top + kButtonHeight);
        if (m_tips.GetSafeHwnd() != nullptr)
            m_tips.SetToolRect(this, static_cast<UINT_PTR>(i + 1), &m_rects[i]);
    }
}

int CListBoxExBuddy::ButtonAt(CPoint pt) const
{
    for (int i = 0; i < kButtons; ++i)
        if (m_rects[i].PtInRect(pt))
            return i;
    return kNone;
}

void CListBoxExBuddy::DoButton(int nButton)
{
    if (m_pList == nullptr || m_pList->GetSafeHwnd() == nullptr)
        return;
    const int s = m_pList->GetCurSel();
    const bool fixed = m_pList->IsFirstItemFixed() != FALSE;
    switch (nButton) {
    case kAdd:
        m_pList->BeginNewItem();
        return;  // the list reports when the edit ends
    case kDelete:
        if (s != -1 && !(fixed && s == 0)) {
            m_pList->DeleteString(static_cast<UINT>(s));
            const int n = m_pList->GetCount();
            if (n > 0)
                m_pList->SetCurSel(s < n ? s : n - 1);
        }
        break;
    case kUp:
        // With a fixed first item, item 1 may not move up either, because the swap would push item
        // 0 down.
        if (s >= 1 && !(fixed && s == 1))
            m_pList->MoveUp(s);
        break;
    case kDown:
        if (s != -1 && !(fixed && s == 0))
            m_pList->MoveDown(s);
        break;
    default:
        return;
    }
    // Reached even when a test above refused the action, so the parent may find the list
    // unchanged.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, CListBoxEx::kChangedCommand, 0);
}

void CListBoxExBuddy::Paint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    CFont* oldFont = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    CString caption;
    GetWindowText(caption);
    CRect text = client;
    text.left += 2;
    text.right = m_rects[0].left;
    dc.DrawText(caption, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    dc.SelectObject(oldFont);
    CDC pictures;
    CBitmap* oldPictures = nullptr;
    // A non-null oldPictures also tells the loop that the pictures can be copied; without them the
    // hot button still gets its edge.
    if (m_buttons.GetSafeHandle() != nullptr && pictures.CreateCompatibleDC(&dc))
        oldPictures = pictures.SelectObject(&m_buttons);
    for (int i = 0; i < kButtons; ++i) {
        CRect r = m_rects[i];
        if (oldPictures != nullptr)
            dc.BitBlt(r.left, r.top, kButtonWidth, kButtonHeight, &pictures, kButtonWidth * i, 0, SRCCOPY);
        if (i == m_nHot)
            dc.DrawEdge(&r, m_bPressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    if (oldPictures != nullptr)
        pictures.SelectObject(oldPictures);
}

LRESULT CListBoxExBuddy::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Worked out for each message, but a real point only for the mouse messages.
    const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message) {
    case WM_CREATE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        if (r != -1)
            CreateTooltips();
        return r;
    }
    case WM_SIZE:
        CWnd::WindowProc(message, wParam, lParam);
        LayoutButtons();
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_NOTIFY: {
        auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
        if (info != nullptr && info->hdr.code == TTN_GETDISPINFO) {
            const CString text = TooltipText(info->hdr.idFrom);
            // The buffer holds 80 characters. wcsncpy writes no terminator when the text fills its
            // 79, so the last place is set by hand.
            wcsncpy(info->szText, text, 79);
            info->szText[79] = L'\0';
            info->lpszText = info->szText;
            return 0;
        }
        break;
    }
    case WM_MOUSEMOVE: {
        // A leave request is used up once WM_MOUSELEAVE has come, so each move asks again.
        TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
        const int hot = ButtonAt(pt);
        // While a button is pressed the hot one stays, as the release compares against it.
        if (hot != m_nHot && !m_bPressed) {
            m_nHot = hot;
            Invalidate(FALSE);
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        if (!m_bPressed) {
            m_nHot = kNone;
            Invalidate(FALSE);
        }
        return 0;
    case WM_LBUTTONDOWN:
        m_nHot = ButtonAt(pt);
        if (m_nHot != kNone) {
            SetCapture();
            m_bPressed = true;
            Invalidate(FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_bPressed) {
            const int pressed = m_nHot;
            // Letting go on another button or outside the strip drops the click.
            if (ButtonAt(pt) == pressed)
                DoButton(pressed);
            m_bPressed = false;
            ::ReleaseCapture();
            Invalidate(FALSE);
        }
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
