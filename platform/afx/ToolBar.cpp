/*
 * A tool bar whose window and docking behaviour come from the base class, while the buttons,
 * strings, layout, hit tests and painting live in m_core. The setters edit the core's button
 * records, then run its Layout when positions may shift, or just invalidate when only the look
 * changes. DefWindowProc is the hub: mouse moves feed TrackFlyBy, paints and control messages go
 * to the core, and what the core declines falls to CControlBar. Button and image sizes are held
 * both here and in the core, so a change on one side has to reach the other.
 */
#include "platform/afx/ToolBar.h"

#include <algorithm>

#include "platform/afx/DockBar.h"
#include "platform/afx/FrameWnd.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/rc/RcScript.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/CmdUI.h"
#include "platform/win/ImageList.h"
#include "platform/win/PaintDC.h"
#include "platform/win/ToolBarCore.h"
#include "platform/win/ToolTipCtrl.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CToolBar::CToolBar() : m_core(std::make_unique<KvToolBarCore>()) {}

CToolBar::~CToolBar()
{
    // m_ctrlView only borrows this bar's window handle. Clearing it keeps the view's own
    // destructor from acting on a window it does not own.
    m_ctrlView.m_hWnd = nullptr;
    // The tip window may already have gone together with its parent, hence the IsWindow test.
    if (m_pToolTip != nullptr && ::IsWindow(m_pToolTip->GetSafeHwnd()))
        m_pToolTip->DestroyWindow();
    if (m_hbmImageWell != nullptr)
        ::DeleteObject(m_hbmImageWell);
}

// Passes 0 as the control style, so a bar made here lacks the TBSTYLE_FLAT that CreateEx has as
// its default. The null rectangle leaves the borders as they are.
BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect borders, UINT id)
{
    if (!borders.IsRectNull())
        SetBorders(&borders);
    KvToolBarCore::EnsureClass(TOOLBARCLASSNAME);
    // Low control style bits share values with the CBRS_ bits (TBSTYLE_FLAT and CBRS_BORDER_BOTTOM
    // are both 0x0800). So only the high half of ctrlStyle joins the creation style, and the low
    // half is put on the window once it exists.
    if (!CreateBarWindow(TOOLBARCLASSNAME, style | (ctrlStyle & 0xFFFF0000u), parent, id, CRect(0, 0, 0, 0)))
        return FALSE;
    ModifyStyle(0, ctrlStyle & 0xFFFF);
    UpdateCoreGeometry(0);
    return TRUE;
}

CToolBarCtrl& CToolBar::GetToolBarCtrl() const
{
    // Set again on each call, since the handle is null until the bar has been created.
    m_ctrlView.m_hWnd = m_hWnd;
    return m_ctrlView;
}

int CToolBar::GetCount() const { return static_cast<int>(m_core->m_buttons.size()); }

void CToolBar::UpdateCoreGeometry(int wrapWidth)
{
    const CSize grip = GripperSize();
    // The gripper takes its room at the left or top, so its size is added to those two margins
    // only: a left border of 6 with a grip 8 wide gives a left margin of 14.
    m_core->m_margins = CRect(m_cxLeftBorder + grip.cx, m_cyTopBorder + grip.cy, m_cxRightBorder, m_cyBottomBorder);
    // Vertical needs a docked bar with the vertical bits and none of the horizontal ones; a bar
    // that allows both orientations is laid out horizontally.
    m_core->m_bVertical = !IsFloating() && (m_dwStyle & CBRS_ORIENT_VERT) != 0 && (m_dwStyle & CBRS_ORIENT_HORZ) == 0;
    m_core->m_nWrapWidth = wrapWidth;
    m_core->Layout(m_hWnd);
}

// The order matters: SetSizes comes first because SetBitmap makes the image list from m_sizeImage.
// Images of 16 by 15 give buttons of 23 by 22, the same as the defaults in the class. A failure at
// the bitmap leaves the new sizes set and the old buttons in place.
BOOL CToolBar::LoadToolBar(UINT id)
{
    kvrc::ToolBar tb;
    if (!KvFindToolBarResource(nullptr, id, tb))
        return FALSE;
    std::vector<UINT> ids(tb.buttons.begin(), tb.buttons.end());
    SetSizes(CSize(tb.buttonWidth + 7, tb.buttonHeight + 7), CSize(tb.buttonWidth, tb.buttonHeight));
    if (!LoadBitmap(id))
        return FALSE;
    return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

// Takes only names made with MAKEINTRESOURCE, where the pointer value is the number itself; a real
// string gives FALSE.
BOOL CToolBar::LoadToolBar(LPCTSTR name)
{
    if (IS_INTRESOURCE(name))
        return LoadToolBar(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
    return FALSE;
}

BOOL CToolBar::LoadBitmap(UINT id)
{
    const HBITMAP bmp = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    if (bmp == nullptr)
        return FALSE;
    return SetBitmap(bmp);
}

// On success the bar owns the bitmap: it is deleted when another one replaces it or when the bar
// is destroyed, so the caller must not delete it. On FALSE the bar has not taken it.
BOOL CToolBar::SetBitmap(HBITMAP well)
{
    if (well == nullptr)
        return FALSE;
    HIMAGELIST list = ImageList_Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR32 | ILC_MASK, 4, 4);
    if (list == nullptr)
        return FALSE;
    // The grey of the classic bitmaps is their background.
    ImageList_AddMasked(list, well, RGB(192, 192, 192));
    // Setting the same handle again must not delete it, as it is about to be stored once more.
    if (m_hbmImageWell != nullptr && m_hbmImageWell != well)
        ::DeleteObject(m_hbmImageWell);
    m_hbmImageWell = well;
    m_core->SetImageList(list, true);
    Invalidate();
    return TRUE;
}

// Replaces all buttons. Images are numbered over the real buttons only, so the ids 101, 0, 102
// give image 0, a separator, then image 1. The bitmap therefore holds no picture for a separator.
BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    m_core->m_buttons.clear();
    int image = 0;
    for (int i = 0; i < count; ++i) {
        KvToolBarCore::Button b;
        b.data.fsState = TBSTATE_ENABLED;
        // A negative index means no text; GetButtonText returns an empty string for it.
        b.data.iString = -1;
        const UINT id = ids != nullptr ? ids[i] : 0;
        if (ids != nullptr && id == ID_SEPARATOR) {
            b.data.fsStyle = TBSTYLE_SEP;
            b.data.iBitmap = 0;
        } else {
            b.data.fsStyle = TBSTYLE_BUTTON;
            b.data.idCommand = static_cast<int>(id);
            b.data.iBitmap = image++;
        }
        m_core->m_buttons.push_back(b);
    }
    m_core->Layout(m_hWnd);
    Invalidate();
    return TRUE;
}

void CToolBar::SetSizes(SIZE button, SIZE image)
{
    m_sizeButton = button;
    m_sizeImage = image;
    m_core->m_sizeButton = button;
    m_core->m_sizeImage = image;
    m_core->Layout(m_hWnd);
    Invalidate();
}

void CToolBar::SetHeight(int cy)
{
    // The bottom border takes up whatever height is left over: cy 30 with a top border of 2 and
    // buttons 22 high gives 6. A height too small for the buttons gives 0, never a negative
    // border.
    m_cyBottomBorder = std::max<int>(0, cy - m_cyTopBorder - m_sizeButton.cy);
    UpdateCoreGeometry(m_core->m_nWrapWidth);
}

int CToolBar::CommandToIndex(UINT id) const { return m_core->CommandToIndex(id); }

UINT CToolBar::GetItemID(int i) const
{
    if (i < 0 || i >= GetCount())
        return 0;
    return static_cast<UINT>(m_core->m_buttons[static_cast<std::size_t>(i)].data.idCommand);
}

void CToolBar::GetItemRect(int i, LPRECT r) const
{
    if (r == nullptr)
        return;
    if (i < 0 || i >= GetCount()) {
        *r = CRect(0, 0, 0, 0);
        return;
    }
    *r = m_core->m_buttons[static_cast<std::size_t>(i)].rect;
}

// Packs the style into the low word and the state into the high word. XOR flips just the enabled
// bit: a checked, disabled button has state 1, and 1 ^ 4 = 5 reports both checked and disabled. An
// enabled plain button reports 0.
UINT CToolBar::GetButtonStyle(int i) const
{
    if (i < 0 || i >= GetCount())
        return 0;
    const TBBUTTON& b = m_core->m_buttons[static_cast<std::size_t>(i)].data;
    // The enabled state shows as its opposite, TBBS_DISABLED.
    return MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
}

void CToolBar::SetButtonStyle(int i, UINT style)
{
    if (i < 0 || i >= GetCount())
        return;
    TBBUTTON& b = m_core->m_buttons[static_cast<std::size_t>(i)].data;
    const BYTE oldState = b.fsState;
    const BYTE oldStyle = b.fsStyle;
    b.fsStyle = static_cast<BYTE>(LOWORD(style));
    // The same XOR undoes the flip made by GetButtonStyle, so a style read there and written back
    // here leaves the button unchanged.
    b.fsState = static_cast<BYTE>(HIWORD(style) ^ TBSTATE_ENABLED);
    // Wrapping, hiding or a new style can move other buttons, so these need a full layout; any
    // other state bit only changes how this one button looks.
    if (((oldState ^ b.fsState) & (TBSTATE_WRAP | TBSTATE_HIDDEN)) != 0 || oldStyle != b.fsStyle) {
        m_core->Layout(m_hWnd);
        Invalidate();
    } else if (oldState != b.fsState) {
        InvalidateRect(&m_core->m_buttons[static_cast<std::size_t>(i)].rect, FALSE);
    }
}

void CToolBar::GetButtonInfo(int i, UINT& id, UINT& style, int& image) const
{
    if (i < 0 || i >= GetCount()) {
        id = style = 0;
        image = 0;
        return;
    }
    const TBBUTTON& b = m_core->m_buttons[static_cast<std::size_t>(i)].data;
    id = static_cast<UINT>(b.idCommand);
    style = GetButtonStyle(i);
    image = b.iBitmap;
}

void CToolBar::SetButtonInfo(int i, UINT id, UINT style, int image)
{
    if (i < 0 || i >= GetCount())
        return;
    TBBUTTON& b = m_core->m_buttons[static_cast<std::size_t>(i)].data;
    b.idCommand = static_cast<int>(id);
    b.iBitmap = image;
    b.fsStyle = static_cast<BYTE>(LOWORD(style));
    b.fsState = static_cast<BYTE>(HIWORD(style) ^ TBSTATE_ENABLED);
    // Lays out in every case, because for a separator the image value is a width and shifts the
    // buttons after it.
    m_core->Layout(m_hWnd);
    Invalidate();
}

BOOL CToolBar::SetButtonText(int i, LPCTSTR text)
{
    if (i < 0 || i >= GetCount() || text == nullptr)
        return FALSE;
    // A new string is appended instead of written over an old one, so the indexes other buttons
    // hold stay valid.
    m_core->m_strings.emplace_back(text);
    m_core->m_buttons[static_cast<std::size_t>(i)].data.iString = static_cast<INT_PTR>(m_core->m_strings.size() - 1);
    Invalidate();
    return TRUE;
}

CString CToolBar::GetButtonText(int i) const
{
    if (i < 0 || i >= GetCount())
        return CString();
    const INT_PTR s = m_core->m_buttons[static_cast<std::size_t>(i)].data.iString;
    if (s < 0 || s >= static_cast<INT_PTR>(m_core->m_strings.size()))
        return CString();
    return m_core->m_strings[static_cast<std::size_t>(s)];
}

// Measures the bar with no wrap width set. This also changes the core's geometry, so it is not a
// pure query.
CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    UpdateCoreGeometry(0);
    CSize s = m_core->Extent();
    return stretch ? StretchedOverParent(s, horz) : s;
}

// Docked modes use the fixed layout. Otherwise the bar wraps at the given or the remembered width,
// and widths that are not positive or reach 32767 become 0, the value the fixed layout uses. Only
// LM_COMMIT stores a width for later LM_MRUWIDTH calls, so trial sizes leave it alone.
CSize CToolBar::CalcDynamicLayout(int length, DWORD mode)
{
    if ((mode & (LM_HORZDOCK | LM_VERTDOCK)) != 0)
        return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZDOCK) != 0);
    int width = (mode & LM_MRUWIDTH) != 0 ? m_nMRUWidth : length;
    if (width <= 0 || width >= 32767)
        width = 0;
    UpdateCoreGeometry(width);
    if ((mode & LM_COMMIT) != 0 && width > 0)
        m_nMRUWidth = width;
    return m_core->Extent();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disable)
{
    if (target == nullptr)
        return;
    for (std::size_t i = 0; i < m_core->m_buttons.size(); ++i) {
        TBBUTTON& b = m_core->m_buttons[i].data;
        // Separators and buttons without a command have no handler to ask.
        if ((b.fsStyle & TBSTYLE_SEP) != 0 || b.idCommand == 0)
            continue;
        CCmdUI ui;
        ui.m_nID = static_cast<UINT>(b.idCommand);
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_nIndexMax = static_cast<UINT>(m_core->m_buttons.size());
        ui.DoUpdate(target, disable);
        const BYTE old = b.fsState;
        // A negative value means the update set nothing, and the button keeps its current state.
        if (ui.m_nEnabled >= 0)
            b.fsState = ui.m_nEnabled != 0 ? static_cast<BYTE>(b.fsState | TBSTATE_ENABLED)
                                           : static_cast<BYTE>(b.fsState & ~TBSTATE_ENABLED);
        if (ui.m_nChecked >= 0) {
            // Both bits are cleared first, so checked and indeterminate exclude each other and a
            // value of 0 leaves neither.
            b.fsState &= static_cast<BYTE>(~(TBSTATE_CHECKED | TBSTATE_INDETERMINATE));
            if (ui.m_nChecked == 1)
                b.fsState |= TBSTATE_CHECKED;
            else if (ui.m_nChecked == 2)
                b.fsState |= TBSTATE_INDETERMINATE;
        }
        // This runs on idle, so only buttons whose state really changed are repainted.
        if (old != b.fsState)
            InvalidateRect(&m_core->m_buttons[i].rect, FALSE);
    }
}

// Follows the button under the pointer and updates prompt and tip when it changes. Any message but
// WM_MOUSEMOVE leaves hit at -1, which is how leaving the window clears both.
void CToolBar::TrackFlyBy(UINT msg, LPARAM l)
{
    int hit = -1;
    if (msg == WM_MOUSEMOVE) {
        // The coordinates are signed: a low word of 0xFFFF is -1, not 65535.
        const POINT pt{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
        hit = m_core->HitTest(pt);
        if (hit >= 0) {
            const TBBUTTON& b = m_core->m_buttons[static_cast<std::size_t>(hit)].data;
            if ((b.fsStyle & TBSTYLE_SEP) != 0 || b.idCommand == 0)
                hit = -1;
        }
    }
    // Moves within one button end here, so the prompt is sent and the tip rebuilt once per button
    // entered.
    if (hit == m_nFlyBy)
        return;
    m_nFlyBy = hit;
    const UINT id = hit >= 0 ? static_cast<UINT>(m_core->m_buttons[static_cast<std::size_t>(hit)].data.idCommand) : 0;
    if (hit >= 0) {
        // The leave message brings the idle text back.
        TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&t);
    }
    if ((m_dwStyle & CBRS_FLYBY) != 0) {
        CWnd* owner = m_pDockSite != nullptr ? static_cast<CWnd*>(m_pDockSite) : GetOwner();
        if (owner != nullptr)
            owner->SendMessage(WM_SETMESSAGESTRING, hit >= 0 ? id : AFX_IDS_IDLEMESSAGE);
    }
    if ((m_dwStyle & CBRS_TOOLTIPS) == 0)
        return;
    // The old tool goes even when the pointer is now over a gap, else its tip could still show for
    // the earlier button.
    if (m_pToolTip != nullptr && ::IsWindow(m_pToolTip->GetSafeHwnd())) {
        m_pToolTip->Pop();
        m_pToolTip->DelTool(this, 1);
    }
    if (hit < 0)
        return;
    // The tip is the text between the first and second newline: "Open a file\nOpen" gives "Open".
    // A string without a newline gives no tip.
    CString full, tip;
    if (full.LoadString(id)) {
        const int nl = full.Find(L'\n');
        if (nl >= 0) {
            tip = full.Mid(nl + 1);
            const int end = tip.Find(L'\n');
            if (end >= 0)
                tip = tip.Left(end);
        }
    }
    if (tip.IsEmpty())
        return;
    if (m_pToolTip == nullptr || !::IsWindow(m_pToolTip->GetSafeHwnd())) {
        m_pToolTip = std::make_unique<CToolTipCtrl>();
        if (!m_pToolTip->Create(this))
            return;
    }
    const CRect rect = m_core->m_buttons[static_cast<std::size_t>(hit)].rect;
    m_pToolTip->AddTool(this, tip, &rect, 1);
    // The tool was added while this very move was being handled, so the move is handed to the tip
    // control explicitly.
    MSG relay{};
    relay.hwnd = m_hWnd;
    relay.message = WM_MOUSEMOVE;
    relay.lParam = l;
    m_pToolTip->RelayEvent(&relay);
}

LRESULT CToolBar::DefWindowProc(UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_MOUSEMOVE || msg == WM_MOUSELEAVE)
        TrackFlyBy(msg, l);
    else if ((msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) && m_pToolTip != nullptr)
        m_pToolTip->Pop();
    if (msg == WM_PAINT) {
        CPaintDC dc(this);
        CRect update(dc.m_ps.rcPaint);
        CRect client;
        GetClientRect(&client);
        // An empty update rectangle is taken as a request to paint the whole client area.
        if (update.IsRectEmpty())
            update = client;
        m_core->Paint(this, &dc, update);
        DrawGripper(&dc, client);
        return 0;
    }
    if (msg == WM_SIZE) {
        m_core->Layout(m_hWnd);
        return CControlBar::DefWindowProc(msg, w, l);
    }
    LRESULT result = 0;
    if (m_core->Message(this, msg, w, l, result)) {
        // Sizes set through the control's messages are the bar's sizes too.
        m_sizeButton = m_core->m_sizeButton;
        m_sizeImage = m_core->m_sizeImage;
        return result;
    }
    return CControlBar::DefWindowProc(msg, w, l);
}

void CToolBar::OnLButtonDown(UINT flags, CPoint point)
{
    // A press on a button is the control's; one on the background moves the bar.
    if (m_core->HitTest(point) >= 0) {
        Default();
        return;
    }
    CControlBar::OnLButtonDown(flags, point);
}

void CToolBar::OnLButtonUp(UINT flags, CPoint point)
{
    // While the bar is being dragged the release ends the drag in the base class; otherwise it
    // goes to the control, to complete a button press.
    if (m_bTracking) {
        CControlBar::OnLButtonUp(flags, point);
        return;
    }
    Default();
}
