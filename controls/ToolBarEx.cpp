/*
 * Paints a toolbar in a flat look and tracks the button under the pointer. When m_bFlatLook is off
 * or there are no images, painting is left to the default. Mouse moves set m_nHotItem and start a
 * timer, which notices when the pointer has left the bar; both only invalidate rectangles, and
 * PaintFlat then draws the buttons, with custom-draw notices going to the window that created the
 * bar. Colours and the picture offset are cached, so a change of system colours, button size or
 * bitmap size must refresh them. KvDockBarBeside is separate and docks one bar next to another.
 */
#include "controls/ToolBarEx.h"

#include <algorithm>

#include "platform/afx/FrameWnd.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ImageList.h"
#include "platform/win/PaintDC.h"
#include "platform/win/ToolBarCore.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowDC.h"

IMPLEMENT_DYNAMIC(CToolBarEx, CToolBar)

BOOL CToolBarEx::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CToolBar::OnCommand(wParam, lParam))
        return TRUE;
    CWnd* owner = GetOwner();
    // Only messages from a child control, which have a window in lParam, are routed on; the low
    // word is the control's id and the high word its notification code.
    if (lParam == 0 || owner == nullptr || LOWORD(wParam) == 0)
        return FALSE;
    return owner->OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr);
}

BEGIN_MESSAGE_MAP(CToolBarEx, CToolBar)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_MESSAGE(TB_SETBUTTONSIZE, OnSetButtonSize)
    ON_MESSAGE(TB_SETBITMAPSIZE, OnSetBitmapSize)
END_MESSAGE_MAP()

namespace {
// The light background of a checked button, unless the face is that light itself.
constexpr COLORREF kCheckedBackground = RGB(0xE0, 0xE0, 0xE0);
// Raster operation that paints the selected brush where the source is black.
constexpr DWORD kRopBrushOnBlack = 0x00E20746u;
}  // namespace

CToolBarEx::CToolBarEx()
{
    ReadSysColors();
    CalcImageOffset();
}

CToolBarEx::~CToolBarEx() = default;

void CToolBarEx::ReadSysColors()
{
    m_clrBtnFace = ::GetSysColor(COLOR_BTNFACE);
    m_clrBtnHilight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_clrBtnShadow = ::GetSysColor(COLOR_BTNSHADOW);
    // A face that already has the checked colour would hide the checked state, so the highlight
    // colour takes over.
    m_clrBtnChecked = m_clrBtnFace == kCheckedBackground ? m_clrBtnHilight : kCheckedBackground;
}

BOOL CToolBarEx::IsDockedVertically() const
{
    // A floating bar counts as horizontal, whatever alignment its style still holds.
    if (IsFloating())
        return FALSE;
    return (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) == 0;
}

BOOL CToolBarEx::HasButtonTexts() const
{
    // iString is used as an index into the core's strings, so values outside that list count as no
    // text. One button with a text is enough.
    for (const KvToolBarCore::Button& b : m_core->m_buttons)
        if (b.data.iString >= 0 && b.data.iString < static_cast<INT_PTR>(m_core->m_strings.size()) &&
            !m_core->m_strings[static_cast<std::size_t>(b.data.iString)].IsEmpty())
            return TRUE;
    return FALSE;
}

// Centres the picture, unless the bar has texts: then it sits at the top border to leave room
// below. A 16 x 15 picture in a 24 x 22 button gets the offset 4, 3.
CPoint CToolBarEx::ImageOffsetFor(CSize button, CSize image, BOOL hasTexts, int topBorder)
{
    CPoint offset;
    offset.x = (button.cx - image.cx) / 2;
    offset.y = hasTexts ? topBorder : (button.cy - image.cy) / 2;
    return offset;
}

void CToolBarEx::CalcImageOffset()
{
    // The constructor calls this too, so the core may not exist yet.
    const BOOL texts = m_core != nullptr && HasButtonTexts();
    m_ptImageOffset = ImageOffsetFor(m_sizeButton, m_sizeImage, texts, m_cyTopBorder);
}

// Gives a line two pixels thick. In a horizontal bar it stands in the middle of the item: left 10
// and width 8 give 13 to 15. Otherwise it lies across one button's width near the item's bottom
// edge: bottom 30 gives centre 27 and rows 26 to 28.
CRect CToolBarEx::EtchedSeparatorRect(const CRect& item, BOOL horizontal, int buttonWidth)
{
    if (horizontal) {
        const int middle = item.left + item.Width() / 2;
        return CRect(middle - 1, item.top, middle + 1, item.bottom);
    }
    const int centre = (2 * item.bottom - 5) / 2;
    return CRect(item.left, centre - 1, item.left + buttonWidth, centre + 1);
}

void CToolBarEx::GripperStrips(const CRect& bar, BOOL horizontal, CRect& first, CRect& second)
{
    CRect inner = bar;
    // The bar's rectangle is moved to the origin first, so the strips depend only on its size. A
    // horizontal bar of 200 x 30 gets strips from 4 to 7 and from 7 to 10, both from 4 down to 26.
    inner.OffsetRect(-inner.left, -inner.top);
    inner.DeflateRect(4, 4);
    if (horizontal) {
        first = CRect(inner.left, inner.top, inner.left + 3, inner.bottom);
        second = first;
        second.OffsetRect(3, 0);
    } else {
        first = CRect(inner.left, inner.top, inner.right, inner.top + 3);
        second = first;
        second.OffsetRect(0, 3);
    }
}

// Returns the index of the button under the pointer, or -1, and collects the buttons whose look
// changes. A move from button 2 to button 3 lists both; a move within one button lists nothing.
// Separators and disabled buttons are passed over and cannot become hot.
int CToolBarEx::TrackHot(const std::vector<HotButton>& buttons, int oldHot, CPoint pt, std::vector<int>& repaint)
{
    int hot = -1;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        const HotButton& b = buttons[static_cast<std::size_t>(i)];
        if (b.separator || !b.enabled)
            continue;
        if (b.rect.PtInRect(pt)) {
            if (i != oldHot)
                repaint.push_back(i);
            hot = i;
        } else if (i == oldHot) {
            repaint.push_back(i);
        }
    }
    return hot;
}

// Keeps one entry for each core button, separators and hidden ones included, because OnMouseMove
// uses TrackHot's indices directly on the core's list.
std::vector<CToolBarEx::HotButton> CToolBarEx::HotButtons() const
{
    std::vector<HotButton> out;
    out.reserve(m_core->m_buttons.size());
    for (const KvToolBarCore::Button& b : m_core->m_buttons) {
        HotButton h;
        h.rect = b.rect;
        h.separator = (b.data.fsStyle & TBSTYLE_SEP) != 0;
        h.enabled = (b.data.fsState & TBSTATE_ENABLED) != 0;
        // A hidden button is marked disabled so that TrackHot skips it.
        if ((b.data.fsState & TBSTATE_HIDDEN) != 0)
            h.enabled = FALSE;
        out.push_back(h);
    }
    return out;
}

int CToolBarEx::OnCreate(LPCREATESTRUCT cs)
{
    if (Default() == -1)
        return -1;
    // This window receives the custom-draw notices, even if the bar is given another parent later.
    m_hwndOwner = cs != nullptr ? cs->hwndParent : nullptr;
    return 0;
}

void CToolBarEx::OnSysColorChange()
{
    Default();
    ReadSysColors();
}

LRESULT CToolBarEx::OnSetButtonSize(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    // Zero means that the size was refused, and the old offset still holds.
    if (result != 0)
        CalcImageOffset();
    return result;
}

LRESULT CToolBarEx::OnSetBitmapSize(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    if (result != 0)
        CalcImageOffset();
    return result;
}

void CToolBarEx::OnUpdateCmdUI(CFrameWnd* target, BOOL disable)
{
    if (!m_bFlatLook) {
        CToolBar::OnUpdateCmdUI(target, disable);
        return;
    }
    const int count = GetCount();
    // The styles are noted before the base class updates the buttons, so that afterwards only
    // those that changed are repainted.
    m_arrStyles.assign(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        m_arrStyles[static_cast<std::size_t>(i)] = GetButtonStyle(i);
    CToolBar::OnUpdateCmdUI(target, disable);
    // GetCount is read again because an update handler may have removed buttons.
    for (int i = 0; i < count && i < GetCount(); ++i) {
        if (GetButtonStyle(i) == m_arrStyles[static_cast<std::size_t>(i)])
            continue;
        CRect rect;
        GetItemRect(i, &rect);
        InvalidateRect(&rect, TRUE);
    }
}

void CToolBarEx::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    if (m_bFlatLook) {
        std::vector<int> repaint;
        m_nHotItem = TrackHot(HotButtons(), m_nHotItem, point, repaint);
        for (int i : repaint)
            InvalidateRect(&m_core->m_buttons[static_cast<std::size_t>(i)].rect, FALSE);
        // The timer starts afresh with each move. It is needed because no mouse message reaches
        // the bar once the pointer is outside.
        if (m_nTimerId != 0)
            KillTimer(m_nTimerId);
        m_nTimerId = SetTimer(kHotTimer, kHotPeriod);
    }
    Default();
}

void CToolBarEx::OnTimer(UINT_PTR id)
{
    if (m_nTimerId == 0 || id != m_nTimerId) {
        Default();
        return;
    }
    if (m_nHotItem < 0)
        return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    // While the pointer is over the bar, OnMouseMove looks after the hot button.
    if (window.PtInRect(cursor))
        return;
    // The button may have been removed since it became hot, so its index is checked before use.
    if (m_nHotItem < GetCount())
        InvalidateRect(&m_core->m_buttons[static_cast<std::size_t>(m_nHotItem)].rect, FALSE);
    m_nHotItem = -1;
    KillTimer(m_nTimerId);
    m_nTimerId = 0;
}

// With no living owner the answer is CDRF_DODEFAULT, which asks for no item or post-paint notices
// and leaves the drawing to the bar.
LRESULT CToolBarEx::SendCustomDraw(CDC* dc, DWORD stage, const CRect& rect, DWORD_PTR item, UINT state)
{
    if (m_hwndOwner == nullptr || !::IsWindow(m_hwndOwner))
        return CDRF_DODEFAULT;
    NMCUSTOMDRAW cd{};
    cd.hdr.hwndFrom = m_hWnd;
    cd.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    cd.hdr.code = NM_CUSTOMDRAW;
    cd.dwDrawStage = stage;
    cd.hdc = dc != nullptr ? dc->GetSafeHdc() : nullptr;
    cd.rc = rect;
    cd.dwItemSpec = item;
    cd.uItemState = state;
    return ::SendMessage(m_hwndOwner, WM_NOTIFY, cd.hdr.idFrom, reinterpret_cast<LPARAM>(&cd));
}

void CToolBarEx::DrawFlatGripper(CDC* dc, const CRect& client)
{
    if (IsFloating() || (m_dwStyle & CBRS_GRIPPER) == 0)
        return;
    CRect first, second;
    GripperStrips(client, !IsDockedVertically(), first, second);
    dc->Draw3dRect(&first, m_clrBtnHilight, m_clrBtnShadow);
    dc->Draw3dRect(&second, m_clrBtnHilight, m_clrBtnShadow);
}

void CToolBarEx::OnPaint()
{
    // This is decided before a CPaintDC exists, since the default painting has to begin the paint
    // itself.
    if (!m_bFlatLook || m_core->m_hImages == nullptr) {
        Default();
        return;
    }
    PaintFlat();
}

void CToolBarEx::PaintFlat()
{
    // Texts may have been set since the offset was last worked out, and they move the picture to
    // the top border.
    if (HasButtonTexts())
        CalcImageOffset();
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);

    CPaintDC dc(this);
    CRect update(dc.m_ps.rcPaint);
    CRect client;
    GetClientRect(&client);
    if (update.IsRectEmpty())
        return;
    dc.FillSolidRect(&update, m_clrBtnFace);
    DrawFlatGripper(&dc, client);

    // The font is made at the first flat paint and kept; if the bar's own font cannot be copied,
    // the stock GUI font is used.
    if (m_pTextFont == nullptr) {
        m_pTextFont = std::make_unique<CFont>();
        LOGFONT lf{};
        CFont* font = GetFont();
        if (font == nullptr || font->GetLogFont(&lf) == 0 || !m_pTextFont->CreateFontIndirect(&lf))
            m_pTextFont->CreateStockObject(DEFAULT_GUI_FONT);
    }
    CFont* oldFont = dc.SelectObject(m_pTextFont.get());

    // The owner's answer decides whether DrawButton announces each button and whether a post-paint
    // notice follows.
    const LRESULT prePaint = SendCustomDraw(&dc, CDDS_PREPAINT, client, 0, 0);
    const BOOL horizontal = !IsDockedVertically();
    for (int i = 0; i < GetCount(); ++i) {
        const KvToolBarCore::Button& b = m_core->m_buttons[static_cast<std::size_t>(i)];
        if ((b.data.fsState & TBSTATE_HIDDEN) != 0)
            continue;
        if ((b.data.fsStyle & TBSTYLE_SEP) != 0) {
            // A control placed over a separator takes its room, so no line is drawn there.
            if (HoldsControl(b.rect))
                continue;
            const BOOL wrapped = (b.data.fsState & TBSTATE_WRAP) != 0;
            CRect line;
            // In a floating bar, a separator that ends a row gets a lying line, and only if it
            // spans the whole client width; otherwise line stays empty and nothing is drawn.
            if (!wrapped || !IsFloating())
                line = EtchedSeparatorRect(b.rect, horizontal, m_sizeButton.cx);
            else if (b.rect.Width() >= client.Width())
                line = EtchedSeparatorRect(b.rect, FALSE, m_sizeButton.cx);
            if (!line.IsRectEmpty())
                dc.Draw3dRect(&line, m_clrBtnShadow, m_clrBtnHilight);
            continue;
        }
        CRect meet;
        if (!meet.IntersectRect(&b.rect, &update))
            continue;
        DrawButton(&dc, i, cursor, prePaint);
    }
    dc.SelectObject(oldFont);
    if ((prePaint & CDRF_NOTIFYPOSTPAINT) != 0)
        SendCustomDraw(&dc, CDDS_POSTPAINT, client, 0, 0);
}

void CToolBarEx::DrawButton(CDC* dc, int index, const CPoint& cursor, LRESULT prePaint)
{
    const KvToolBarCore::Button& b = m_core->m_buttons[static_cast<std::size_t>(index)];
    const CRect rect = b.rect;
    const BOOL pressed = (b.data.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED)) != 0;
    const BOOL enabled = (b.data.fsState & TBSTATE_ENABLED) != 0;
    // Worked out from the pointer at paint time and not from m_nHotItem, so a disabled button can
    // be hot here; the raised edge below therefore tests enabled as well.
    const BOOL hot = rect.PtInRect(cursor);

    LRESULT itemAnswer = CDRF_DODEFAULT;
    if ((prePaint & CDRF_NOTIFYITEMDRAW) != 0) {
        UINT state = enabled ? 0 : CDIS_DISABLED;
        if (pressed)
            state |= CDIS_CHECKED;
        itemAnswer = SendCustomDraw(dc, CDDS_ITEMPREPAINT, rect, static_cast<DWORD_PTR>(b.data.idCommand), state);
        // An owner that draws the button itself ends the work here, before any post-paint notice.
        if ((itemAnswer & CDRF_SKIPDEFAULT) != 0)
            return;
    }

    const COLORREF background = pressed && !hot ? m_clrBtnChecked : m_clrBtnFace;
    dc->FillSolidRect(&rect, background);
    if (pressed) {
        dc->Draw3dRect(&rect, m_clrBtnShadow, m_clrBtnHilight);
        if (!hot) {
            // The ring inside the sunken edge is set back to the face colour, which separates the
            // edge from the lighter background.
            CRect inner = rect;
            inner.DeflateRect(1, 1);
            dc->Draw3dRect(&inner, m_clrBtnFace, m_clrBtnFace);
        }
    } else if (hot && enabled) {
        dc->Draw3dRect(&rect, m_clrBtnHilight, m_clrBtnShadow);
    } else if (enabled) {
        dc->Draw3dRect(&rect, m_clrBtnFace, m_clrBtnFace);
    }

    // A pressed or checked button shifts picture and text by one pixel down and right.
    const int p = pressed ? 1 : 0;
    const BOOL list = (GetStyle() & TBSTYLE_LIST) != 0;
    // In list style the text stands to the right, so the picture is not centred across the button
    // but keeps the same distance from the left edge as from the top.
    const int xOffset = list ? m_ptImageOffset.y : m_ptImageOffset.x;
    ImageList_Draw(m_core->m_hImages, b.data.iBitmap, dc->GetSafeHdc(), rect.left + xOffset + p,
                   rect.top + m_ptImageOffset.y + p, ILD_TRANSPARENT);

    const CString text = GetButtonText(index);
    if (!text.IsEmpty()) {
        dc->SetTextColor(RGB(0, 0, 0));
        dc->SetBkColor(background);
        dc->SetBkMode(TRANSPARENT);
        CRect textRect;
        UINT format = DT_NOCLIP | DT_VCENTER;
        if (list) {
            textRect = CRect(rect.left + m_sizeImage.cx + p + 5, rect.top + m_ptImageOffset.y + p, rect.right + p - 3,
                             rect.bottom + p);
        } else {
            // The text begins one pixel below the picture: with offset 3 and a picture 15 high,
            // that is 19 below the button's top, or 20 when pressed.
            textRect = CRect(rect.left + p + 3, rect.top + m_ptImageOffset.y + m_sizeImage.cy + p + 1,
                             rect.right + p - 3, rect.bottom + p - 3);
            format |= DT_CENTER;
        }
        dc->DrawText(text, &textRect, format);
    }

    // This comes after picture and text because it reads both back from the screen and embosses
    // them together.
    if (!enabled)
        DrawDisabledImage(dc, rect);
    if ((itemAnswer & CDRF_NOTIFYPOSTPAINT) != 0)
        SendCustomDraw(dc, CDDS_ITEMPOSTPAINT, rect, static_cast<DWORD_PTR>(b.data.idCommand), 0);
}

void CToolBarEx::DrawDisabledImage(CDC* dc, const CRect& rect)
{
    // A mask that is white on the face and the highlight and black where
    // the picture is; drawn twice through brushes it gives the embossed look.
    CDC mono;
    if (!mono.CreateCompatibleDC(dc))
        return;
    CBitmap mask;
    if (!mask.CreateBitmap(rect.Width(), rect.Height(), 1, 1, nullptr))
        return;
    CBitmap* old = mono.SelectObject(&mask);
    mono.PatBlt(0, 0, rect.Width(), rect.Height(), WHITENESS);
    // When colour pixels are copied to a monochrome bitmap, those in the source's background
    // colour become white and the others black. The second copy, made with the highlight colour,
    // is combined by OR, so white from either pass remains.
    const COLORREF oldBk = dc->SetBkColor(m_clrBtnFace);
    mono.BitBlt(0, 0, rect.Width(), rect.Height(), dc, rect.left, rect.top, SRCCOPY);
    dc->SetBkColor(m_clrBtnHilight);
    mono.BitBlt(0, 0, rect.Width(), rect.Height(), dc, rect.left, rect.top, SRCPAINT);
    dc->FillSolidRect(&rect, m_clrBtnFace);
    // On the way back, black mask pixels take the text colour and white ones the background
    // colour. White text on a black background thus selects the picture's pixels for the brush and
    // leaves the rest of the face untouched. It must follow FillSolidRect, which sets the
    // background colour itself.
    dc->SetBkColor(RGB(0, 0, 0));
    const COLORREF oldText = dc->SetTextColor(RGB(255, 255, 255));
    CBrush light(m_clrBtnHilight);
    CBrush shade(m_clrBtnShadow);
    CBrush* oldBrush = dc->SelectObject(&light);
    // The highlight copy lies one pixel down and right and is drawn first, so the shadow copy
    // stays whole on top of it.
    dc->BitBlt(rect.left + 1, rect.top + 1, rect.Width(), rect.Height(), &mono, 0, 0, kRopBrushOnBlack);
    dc->SelectObject(&shade);
    dc->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &mono, 0, 0, kRopBrushOnBlack);
    // The brushes and the mask are local, so they must be deselected before their destructors
    // delete them.
    dc->SelectObject(oldBrush);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBk);
    mono.SelectObject(old);
}

void KvDockBarBeside(CFrameWnd& frame, CControlBar* bar, CControlBar* neighbour)
{
    // The layout is brought up to date first, as the neighbour may have been docked just before
    // and its rectangle would otherwise be stale.
    frame.RecalcLayout(TRUE);
    CRect rect;
    neighbour->GetWindowRect(&rect);
    // A rectangle one pixel to the right of the neighbour's makes the docking code place the bar
    // after it in the same row.
    rect.OffsetRect(1, 0);
    const DWORD style = neighbour->GetBarStyle();
    // Stays 0 when the neighbour has no alignment, which leaves the choice of side to
    // DockControlBar.
    UINT side = 0;
    if ((style & CBRS_ALIGN_TOP) != 0)
        side = AFX_IDW_DOCKBAR_TOP;
    else if ((style & CBRS_ALIGN_BOTTOM) != 0)
        side = AFX_IDW_DOCKBAR_BOTTOM;
    else if ((style & CBRS_ALIGN_LEFT) != 0)
        side = AFX_IDW_DOCKBAR_LEFT;
    else if ((style & CBRS_ALIGN_RIGHT) != 0)
        side = AFX_IDW_DOCKBAR_RIGHT;
    frame.DockControlBar(bar, side, &rect);
}
