/*
 * Draws a row of text panes along a bar and keeps their ids, styles, widths and texts in m_panes.
 * SetIndicators builds the list, PaneRects derives the positions from it on demand, and OnPaint
 * draws the result, so no rectangle is stored that could go stale. Pane 0 doubles as the window's
 * own text, reached through the standard text messages. The panes after it are refreshed by
 * OnUpdateCmdUI from the handlers of the target frame.
 */
#include "platform/afx/StatusBar.h"

#include <algorithm>

#include "platform/afx/FrameWnd.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/CmdUI.h"
#include "platform/win/PaintDC.h"
#include "platform/win/ToolBarDefs.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
    ON_MESSAGE(SB_SETTEXT, OnSbSetText)
END_MESSAGE_MAP()

namespace {
// Free space after each pane, the last one included.
constexpr int kPaneGap = 2;
// Between a pane's edge and its text: the sunken border and the text inset.
constexpr int kPaneTextInset = 4;
}

CStatusBar::CStatusBar()
{
    SetBorders(0, 2, 0, 0);
}

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, 0, style, id); }

// The second parameter is ignored.
BOOL CStatusBar::CreateEx(CWnd* parent, DWORD, DWORD style, UINT id)
{
    if (!CreateBarWindow(nullptr, style, parent, id, CRect(0, 0, 0, 0)))
        return FALSE;
    // One line of the bar's font with a little room around it.
    CDC* dc = GetDC();
    // Zeroed so that without a device context the height is 0 + 8, which the minimum raises to 20.
    // A text height of 16 gives 24.
    TEXTMETRIC tm{};
    if (dc != nullptr) {
        dc->GetTextMetrics(&tm);
        ReleaseDC(dc);
    }
    m_cyBar = std::max<int>(static_cast<int>(tm.tmHeight) + 8, 20);
    return TRUE;
}

// Replaces all panes, so earlier texts and styles are lost. With null ids each pane gets id 0; a
// count of 0 leaves the bar without panes.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    m_panes.clear();
    // Measured in the font the panes are drawn with.
    CDC* dc = GetDC();
    CFont* oldFont = nullptr;
    if (CFont* font = GetFont(); font != nullptr && dc != nullptr)
        oldFont = dc->SelectObject(font);
    for (int i = 0; i < count; ++i) {
        Pane p;
        p.id = ids != nullptr ? ids[i] : 0;
        // Command panes take their text from the string resource with the same id, and that text
        // fixes their width. Separators have no text to measure.
        if (p.id != ID_SEPARATOR) {
            p.text.LoadString(p.id);
            if (dc != nullptr)
                p.cx = dc->GetTextExtent(p.text).cx;
        } else {
            p.style = SBPS_NOBORDERS | SBPS_STRETCH;
        }
        m_panes.push_back(p);
    }
    if (dc != nullptr) {
        // The old font goes back before the context is released, so the bar's font does not stay
        // selected in it.
        if (oldFont != nullptr)
            dc->SelectObject(oldFont);
        ReleaseDC(dc);
    }
    // The first pane takes what the others leave.
    if (!m_panes.empty())
        m_panes[0].style |= SBPS_STRETCH;
    Invalidate();
    return TRUE;
}

// Computes one rectangle per pane from left to right. In a width of 400 with text widths 0
// (stretching), 40 and 30, fixed is 50 + 40 = 90 and the first pane gets 400 - 90 - 2 = 308. The
// panes then span 0 to 308, 310 to 358 and 360 to 398.
std::vector<CRect> CStatusBar::PaneRects() const
{
    std::vector<CRect> out(m_panes.size());
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
    int fixed = 0;
    int stretch = -1;
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        // Only the first stretching pane grows. Any later one counts as fixed, with its text
        // width.
        if ((m_panes[i].style & SBPS_STRETCH) != 0 && stretch < 0)
            stretch = static_cast<int>(i);
        else
            fixed += m_panes[i].cx + 2 * kPaneTextInset + kPaneGap;
    }
    int x = client.left;
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        // A pane's width is its text's; the border and inset come on top.
        int w = m_panes[i].cx + 2 * kPaneTextInset;
        // In a bar too narrow for all panes the stretching one keeps its minimum width, and the
        // panes after it run past the right edge.
        if (static_cast<int>(i) == stretch)
            w = std::max<int>(w, client.Width() - fixed - kPaneGap);
        out[i] = CRect(x, client.top, x + w, client.bottom);
        x += w + kPaneGap;
    }
    return out;
}

// Returns the first match, so of several panes with the same id only the leftmost can be found
// this way; -1 means none.
int CStatusBar::CommandToIndex(UINT id) const
{
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == id)
            return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int i) const
{
    return i >= 0 && i < GetCount() ? m_panes[static_cast<std::size_t>(i)].id : 0;
}

void CStatusBar::GetItemRect(int i, LPRECT r) const
{
    if (r == nullptr)
        return;
    if (i < 0 || i >= GetCount()) {
        *r = CRect(0, 0, 0, 0);
        return;
    }
    *r = PaneRects()[static_cast<std::size_t>(i)];
}

CString CStatusBar::GetPaneText(int i) const
{
    return i >= 0 && i < GetCount() ? m_panes[static_cast<std::size_t>(i)].text : CString();
}

// Null text counts as empty. The pane's width is not measured again, so a text longer than the
// pane is cut with an ellipsis in OnPaint.
BOOL CStatusBar::SetPaneText(int i, LPCTSTR text, BOOL update)
{
    if (i < 0 || i >= GetCount())
        return FALSE;
    Pane& p = m_panes[static_cast<std::size_t>(i)];
    const CString next = text != nullptr ? text : L"";
    // Unchanged text causes no repaint, so callers may set the same text repeatedly without
    // flicker.
    if (p.text == next)
        return TRUE;
    p.text = next;
    // With update FALSE the text is stored and shows at the next paint.
    if (update && m_hWnd != nullptr) {
        const CRect r = PaneRects()[static_cast<std::size_t>(i)];
        InvalidateRect(&r, TRUE);
    }
    return TRUE;
}

void CStatusBar::GetPaneInfo(int i, UINT& id, UINT& style, int& cx) const
{
    if (i < 0 || i >= GetCount()) {
        id = style = 0;
        cx = 0;
        return;
    }
    const Pane& p = m_panes[static_cast<std::size_t>(i)];
    id = p.id;
    style = p.style;
    cx = p.cx;
}

// cx is the width of the text alone; PaneRects adds the inset on both sides. The whole bar is
// redrawn because a new width shifts the neighbours.
void CStatusBar::SetPaneInfo(int i, UINT id, UINT style, int cx)
{
    if (i < 0 || i >= GetCount())
        return;
    Pane& p = m_panes[static_cast<std::size_t>(i)];
    p.id = id;
    p.style = style;
    p.cx = cx;
    Invalidate();
}

UINT CStatusBar::GetPaneStyle(int i) const
{
    return i >= 0 && i < GetCount() ? m_panes[static_cast<std::size_t>(i)].style : 0;
}

// Replaces the whole style. A caller who wants to change one flag must pass the others along, or
// pane 0 loses its SBPS_STRETCH.
void CStatusBar::SetPaneStyle(int i, UINT style)
{
    if (i < 0 || i >= GetCount())
        return;
    m_panes[static_cast<std::size_t>(i)].style = style;
    Invalidate();
}

// Raises the base class's height to the one measured in CreateEx, if that is larger.
CSize CStatusBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    CSize s = CControlBar::CalcFixedLayout(stretch, horz);
    s.cy = std::max<int>(s.cy, m_cyBar);
    return s;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disable)
{
    // Indicator panes follow their update handlers; the message pane is the frame's.
    if (target == nullptr)
        return;
    for (std::size_t i = 1; i < m_panes.size(); ++i) {
        Pane& p = m_panes[i];
        if (p.id == ID_SEPARATOR)
            continue;
        CCmdUI ui;
        ui.m_nID = p.id;
        ui.m_nIndex = static_cast<UINT>(i);
        // Panes are no commands: one without a handler keeps its state.
        (void)disable;
        ui.DoUpdate(target, FALSE);
        if (ui.m_bTextSet)
            SetPaneText(static_cast<int>(i), ui.m_strText);
        // A negative value means that no handler set the state, so the pane stays as it is.
        if (ui.m_nEnabled >= 0) {
            const UINT next = ui.m_nEnabled != 0 ? (p.style & ~SBPS_DISABLED) : (p.style | SBPS_DISABLED);
            // Repaints only on a real change, since updates may come often with the same state.
            if (next != p.style) {
                p.style = next;
                Invalidate();
            }
        }
    }
}

void CStatusBar::OnPaint()
{
    CPaintDC dc(this);
    EraseBackground(&dc);
    const std::vector<CRect> rects = PaneRects();
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    dc.SetBkMode(TRANSPARENT);
    CFont* oldFont = nullptr;
    if (CFont* font = GetFont())
        oldFont = dc.SelectObject(font);
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        CRect r = rects[i];
        if ((p.style & SBPS_NOBORDERS) == 0) {
            // Light on the top and left edges makes the pane look raised; the swapped colours make
            // it look sunken.
            if ((p.style & SBPS_POPOUT) != 0)
                dc.Draw3dRect(&r, light, shadow);
            else
                dc.Draw3dRect(&r, shadow, light);
        }
        // A disabled pane keeps its border and its place but shows no text.
        if ((p.style & SBPS_DISABLED) != 0)
            continue;
        // Takes off the inset that PaneRects added: a pane 48 wide leaves 40 for the text, just
        // its measured width.
        r.DeflateRect(kPaneTextInset, 1);
        dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        dc.DrawText(p.text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (oldFont != nullptr)
        dc.SelectObject(oldFont);
}

// A new width changes the stretching pane and moves those after it, so the whole bar is redrawn.
void CStatusBar::OnSize(UINT, int, int) { Invalidate(); }

// A bar without panes gets a borderless, stretching one first, so a message can be shown before
// SetIndicators is called.
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM l)
{
    if (m_panes.empty()) {
        Pane p;
        p.style = SBPS_NOBORDERS | SBPS_STRETCH;
        m_panes.push_back(p);
    }
    SetPaneText(0, reinterpret_cast<LPCTSTR>(l));
    return TRUE;
}

// The capacity in w includes the terminating zero: with room for 5, the text "Ready" is copied as
// "Read" and 4 is returned. A null buffer or zero capacity copies nothing.
LRESULT CStatusBar::OnGetText(WPARAM w, LPARAM l)
{
    const CString text = GetPaneText(0);
    auto* buf = reinterpret_cast<LPWSTR>(l);
    const int cap = static_cast<int>(w);
    if (buf == nullptr || cap <= 0)
        return 0;
    const int n = std::min(text.GetLength(), cap - 1);
    std::wmemcpy(buf, text.GetString(), static_cast<std::size_t>(n));
    buf[n] = 0;
    return n;
}

// The length excludes the terminating zero, so a caller needs a buffer one character larger.
LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) { return GetPaneText(0).GetLength(); }

// The low byte of w is the pane index and the higher bits are ignored, so 0x0102 addresses pane 2.
// An index beyond the last pane returns FALSE.
LRESULT CStatusBar::OnSbSetText(WPARAM w, LPARAM l)
{
    return SetPaneText(static_cast<int>(LOBYTE(LOWORD(w))), reinterpret_cast<LPCTSTR>(l));
}
