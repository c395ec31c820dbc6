/*
 * Lets a docked or floating bar be sized and remembers a separate size for each kind of place.
 * Layout gets its size from CalcFixedLayout and CalcDynamicLayout, and the resulting window size
 * comes back through OnSize, which refreshes the stored one. Dragging the inner edge runs from
 * EdgeHit through OnLButtonDown to OnLButtonUp, which changes the stored size and has the dock
 * site lay out again. SaveBarExtra and LoadBarExtra carry the sizes and the docking permission
 * through the application profile.
 */
#include "platform/afx/MRCSizeControlBar.h"

#include <algorithm>

#include "platform/afx/DockBar.h"
#include "platform/afx/WinApp.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CMRCSizeControlBar, CControlBar)

BEGIN_MESSAGE_MAP(CMRCSizeControlBar, CControlBar)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {
constexpr int kEdge = 5;
// The lower limit in pixels both for a size set by dragging and for one read from the profile.
constexpr int kMinSize = 16;
}  // namespace

CMRCSizeControlBar::CMRCSizeControlBar(int style) : m_Style(style)
{
    SetBorders(0, 0, 0, 0);
}

CMRCSizeControlBar::~CMRCSizeControlBar() = default;

BOOL CMRCSizeControlBar::Create(CWnd* parent, LPCTSTR name, UINT id, DWORD style, const RECT& rect)
{
    // Only the width and height of the rectangle count: (10, 10, 160, 310) starts all three places
    // at 150 by 300. An empty rectangle, or a left of 0x80000000 as in a default rectangle, gives
    // 200 by 200.
    CSize size(200, 200);
    if (rect.left != static_cast<int>(0x80000000) && rect.right > rect.left && rect.bottom > rect.top)
        size = CSize(rect.right - rect.left, rect.bottom - rect.top);
    m_HorzDockSize = m_VertDockSize = m_FloatSize = size;
    const DWORD windowStyle = (style & ~CBRS_ALL) | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    if (!CreateBarWindow(nullptr, windowStyle | (style & CBRS_ALL), parent, id, CRect(0, 0, size.cx, size.cy)))
        return FALSE;
    if (name != nullptr)
        SetWindowText(name);
    return TRUE;
}

void CMRCSizeControlBar::OnSizedOrDocked(int, int, BOOL, int) {}

CSize CMRCSizeControlBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    CSize s = horz ? m_HorzDockSize : m_VertDockSize;
    return stretch ? StretchedOverParent(s, horz) : s;
}

// The length is ignored; a mode with neither dock bit gets the floating size.
CSize CMRCSizeControlBar::CalcDynamicLayout(int, DWORD mode)
{
    if ((mode & (LM_HORZDOCK | LM_VERTDOCK)) != 0)
        return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZDOCK) != 0);
    return m_FloatSize;
}

void CMRCSizeControlBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disable)
{
    if (target != nullptr)
        UpdateDialogControls(target, disable);
}

// While docked, only the thickness is stored: the height along top or bottom, the width along left
// or right. The other dimension comes from stretching over the row and must not replace the stored
// one. Minimized and empty sizes are skipped, so a stored size never drops to zero here.
void CMRCSizeControlBar::OnSize(UINT type, int cx, int cy)
{
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0)
        return;
    // Remember the size for the place the bar is in now.
    if (IsFloating())
        m_FloatSize = CSize(cx, cy);
    else if (IsHorzDocked())
        m_HorzDockSize.cy = cy;
    else
        m_VertDockSize.cx = cx;
    OnSizedOrDocked(cx, cy, IsFloating(), 0);
}

void CMRCSizeControlBar::OnPaint()
{
    CPaintDC dc(this);
    EraseBackground(&dc);
}

void CMRCSizeControlBar::OnHide()
{
    if (CFrameWnd* frame = m_pDockSite != nullptr ? m_pDockSite : GetDockingFrame())
        frame->ShowControlBar(this, FALSE, FALSE);
}

// A zero m_dwDockStyle means docking is forbidden, so the old style is kept in m_dwAllowedDocking
// before it is cleared. Allowing docking puts the style back before the frame is asked to dock the
// bar.
void CMRCSizeControlBar::OnToggleAllowDocking()
{
    CFrameWnd* frame = m_pDockSite;
    if (frame == nullptr)
        return;
    if (m_dwDockStyle != 0) {
        m_dwAllowedDocking = m_dwDockStyle;
        m_dwDockStyle = 0;
        if (!IsFloating()) {
            CRect wr;
            GetWindowRect(&wr);
            frame->FloatControlBar(this, wr.TopLeft());
        }
    } else {
        m_dwDockStyle = m_dwAllowedDocking != 0 ? m_dwAllowedDocking : CBRS_ALIGN_ANY;
        frame->DockControlBar(this);
    }
}

// Returns 1 to 4 for a hit while docked left, right, top or bottom, and 0 otherwise. A left-docked
// bar with a client width of 200 is hit from x = 195 on.
int CMRCSizeControlBar::EdgeHit(CPoint pt) const
{
    // The inner edge: the one facing the frame's middle.
    if (IsFloating() || m_pDockBar == nullptr)
        return 0;
    CRect rc;
    GetClientRect(&rc);
    switch (m_pDockBar->GetDlgCtrlID()) {
    case AFX_IDW_DOCKBAR_LEFT: return pt.x >= rc.right - kEdge ? 1 : 0;
    case AFX_IDW_DOCKBAR_RIGHT: return pt.x < kEdge ? 2 : 0;
    case AFX_IDW_DOCKBAR_TOP: return pt.y >= rc.bottom - kEdge ? 3 : 0;
    case AFX_IDW_DOCKBAR_BOTTOM: return pt.y < kEdge ? 4 : 0;
    default: return 0;
    }
}

void CMRCSizeControlBar::OnLButtonDown(UINT flags, CPoint pt)
{
    if (EdgeHit(pt) != 0) {
        m_bSizing = TRUE;
        m_ptSizeStart = pt;
        // Both ends of the drag are measured in screen coordinates, and the capture brings the
        // button release here even when the pointer has left the bar.
        ClientToScreen(&m_ptSizeStart);
        m_sizeAtStart = IsHorzDocked() ? m_HorzDockSize : m_VertDockSize;
        SetCapture();
        return;
    }
    CControlBar::OnLButtonDown(flags, pt);
}

void CMRCSizeControlBar::OnLButtonUp(UINT flags, CPoint pt)
{
    if (!m_bSizing) {
        CControlBar::OnLButtonUp(flags, pt);
        return;
    }
    m_bSizing = FALSE;
    if (GetCapture() == this)
        ::ReleaseCapture();
    CPoint at = pt;
    ClientToScreen(&at);
    const int dx = at.x - m_ptSizeStart.x;
    const int dy = at.y - m_ptSizeStart.y;
    // Right and bottom bars grow when the pointer moves towards smaller coordinates, hence the
    // minus. From a width of 200, moving 30 to the right gives 230 on the left side but 170 on the
    // right side. A bar that is in none of the four side dock bars keeps its sizes.
    switch (m_pDockBar != nullptr ? m_pDockBar->GetDlgCtrlID() : 0) {
    case AFX_IDW_DOCKBAR_LEFT: m_VertDockSize.cx = std::max(kMinSize, m_sizeAtStart.cx + dx); break;
    case AFX_IDW_DOCKBAR_RIGHT: m_VertDockSize.cx = std::max(kMinSize, m_sizeAtStart.cx - dx); break;
    case AFX_IDW_DOCKBAR_TOP: m_HorzDockSize.cy = std::max(kMinSize, m_sizeAtStart.cy + dy); break;
    case AFX_IDW_DOCKBAR_BOTTOM: m_HorzDockSize.cy = std::max(kMinSize, m_sizeAtStart.cy - dy); break;
    default: return;
    }
    if (m_pDockSite != nullptr)
        m_pDockSite->RecalcLayout();
}

void CMRCSizeControlBar::SaveBarExtra(LPCTSTR sec) const
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    app->WriteProfileInt(sec, L"SizeHorzCX", m_HorzDockSize.cx);
    app->WriteProfileInt(sec, L"SizeHorzCY", m_HorzDockSize.cy);
    app->WriteProfileInt(sec, L"SizeVertCX", m_VertDockSize.cx);
    app->WriteProfileInt(sec, L"SizeVertCY", m_VertDockSize.cy);
    app->WriteProfileInt(sec, L"SizeFloatCX", m_FloatSize.cx);
    app->WriteProfileInt(sec, L"SizeFloatCY", m_FloatSize.cy);
    app->WriteProfileInt(sec, L"AllowDocking", m_dwDockStyle != 0 ? 1 : 0);
}

void CMRCSizeControlBar::LoadBarExtra(LPCTSTR sec)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    // The current value serves as the default, so a missing entry changes nothing; values outside
    // 16 to 9999 are ignored as well.
    auto read = [&](LPCTSTR key, LONG& v) {
        const int got = static_cast<int>(app->GetProfileInt(sec, key, v));
        if (got >= kMinSize && got < 10000)
            v = got;
    };
    read(L"SizeHorzCX", m_HorzDockSize.cx);
    read(L"SizeHorzCY", m_HorzDockSize.cy);
    read(L"SizeVertCX", m_VertDockSize.cx);
    read(L"SizeVertCY", m_VertDockSize.cy);
    read(L"SizeFloatCX", m_FloatSize.cx);
    read(L"SizeFloatCY", m_FloatSize.cy);
    // A missing entry counts as allowed. The style is set aside first so that OnToggleAllowDocking
    // can restore it.
    if (app->GetProfileInt(sec, L"AllowDocking", 1) == 0 && m_dwDockStyle != 0) {
        m_dwAllowedDocking = m_dwDockStyle;
        m_dwDockStyle = 0;
    }
}
