// The cursor tip: a small filled box with a text beside the cursor, drawn
// over the page with the pixels under it saved and put back when it goes.
// Prompts show it sticky, so status texts do not replace them at once.

#include "view/LentraxView.h"

#include "commands/PDFuncManager.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"
#include "view/ViewFeedbackSources.h"

#include <algorithm>

namespace {

// Saving and erasing both clip to this size, so the two copies cover the same pixels.
constexpr int kTipSaveWidth = 1280;
constexpr int kTipSaveHeight = 40;
// The hold is tested with >, so a prompt exactly 800 ms old still stands.
constexpr DWORD kTipStickyMs = 800;
constexpr int kTipStickyLength = 255;

// The save-under memory device of the tip, made on first use and kept for
// the program's life (one tip shows at a time).
struct TipSaveUnder {
    CDC* dc = nullptr;
    CBitmap* bitmap = nullptr;
    CGdiObject* oldBitmap = nullptr;
};

TipSaveUnder& TipSaved()
{
    static TipSaveUnder saved;
    return saved;
}

// The first successful call builds the device, and later calls ignore like. On failure nothing is
// stored, so the next call tries again.
CDC* TipSaveDC(CDC* like)
{
    TipSaveUnder& s = TipSaved();
    if (s.dc == nullptr) {
        auto* dc = new CDC;
        auto* bitmap = new CBitmap;
        // The bitmap is made from like, because a new memory device holds a monochrome bitmap and
        // would give a monochrome copy.
        if (!dc->CreateCompatibleDC(like) || !bitmap->CreateCompatibleBitmap(like, kTipSaveWidth, kTipSaveHeight)) {
            delete bitmap;
            delete dc;
            return nullptr;
        }
        s.oldBitmap = dc->SelectObject(bitmap);
        s.dc = dc;
        s.bitmap = bitmap;
    }
    return s.dc;
}

COLORREF TipColour(int kind)
{
    switch (kind) {
    case 1:
        return RGB(255, 128, 255);
    case 2:
        return RGB(128, 255, 255);
    default:
        return RGB(255, 255, 192);
    }
}

} // namespace

// While a sticky text is held, a plain request redraws the stored text in its own colour instead
// of the new one.
void CLentraxView::ShowCursorTip(const wchar_t* text, int colourKind, BOOL sticky)
{
    KvTrackingState& tracking = TheTrackingState();
    KvFeedbackSources& sources = TheFeedbackSources();
    CString shown = text != nullptr ? text : L"";
    int kind = colourKind;
    // An empty text passes while a prompt is held, since the stored text may replace it below.
    if (tracking.tipsSuppressed || (!m_bStickyTip && shown.IsEmpty()))
        return;
    if (m_bStickyTip) {
        // With a prompt started at tick 1000, a status text at 1500 gives way to it, and one at
        // 1801 ends the hold and is drawn.
        if (sticky || sources.tick() - m_dwStickyTipStart > kTipStickyMs) {
            m_bStickyTip = 0;
        } else {
            shown = tracking.stickyText;
            kind = tracking.stickyColourKind;
        }
    }
    if (sticky) {
        tracking.stickyText = shown.Left(kTipStickyLength);
        tracking.stickyColourKind = kind;
        POINT cursor{};
        sources.cursorPos(&cursor);
        m_ptStickyTipCursor = cursor;
        m_bStickyTip = 1;
        m_dwStickyTipStart = sources.tick();
        // At zero, the next move that reaches the tip step in TrackMouse asks for a tip without
        // counting down first.
        m_nTipCountdown = 0;
    }
    if (shown.IsEmpty() || GetSafeHwnd() == nullptr)
        return;
    // A tip still up would be saved under the new one.
    EraseCursorTip(nullptr);

    CClientDC dc(this);
    OnPrepareDC(&dc);
    CDC* saved = TipSaveDC(&dc);
    CGdiObject* oldFont = dc.SelectStockObject(DEFAULT_GUI_FONT);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
    CGdiObject* oldPen = dc.SelectStockObject(BLACK_PEN);
    CBrush brush(TipColour(kind));
    CBrush* oldBrush = dc.SelectObject(&brush);

    const CSize extent = dc.GetTextExtent(shown);
    // The margins match the TextOut offset of 5 and 2: a 60 by 13 text gets a 70 by 17 box.
    const CSize size(extent.cx + 10, extent.cy + 4);
    POINT cursor{};
    sources.cursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    CPoint corner(cursor.x + 15, cursor.y + 5);
    // With a client 800 wide, the cursor at 760 and a box of 70, 775 + 70 passes the edge, so the
    // box moves to 675, left of the cursor.
    if (corner.x + size.cx > client.right)
        corner.x = cursor.x - size.cx - 15;
    if (corner.y + size.cy > client.bottom)
        corner.y = cursor.y - size.cy - 5;
    m_ptTip = ClientToScrolled(corner);
    m_sizeTip = size;
    // The copy must come before the box is drawn, or it would hold the tip itself.
    if (saved != nullptr)
        saved->BitBlt(0, 0, std::min<int>(size.cx, kTipSaveWidth), std::min<int>(size.cy, kTipSaveHeight), &dc,
                      m_ptTip.x, m_ptTip.y, SRCCOPY);
    dc.Rectangle(m_ptTip.x, m_ptTip.y, m_ptTip.x + size.cx, m_ptTip.y + size.cy);
    dc.TextOut(m_ptTip.x + 5, m_ptTip.y + 2, shown);
    m_bTipShown = 1;

    // The brush is destroyed before dc, so it must be out of the device by then.
    dc.SelectObject(oldBrush);
    if (oldPen)
        dc.SelectObject(oldPen);
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
    if (oldFont)
        dc.SelectObject(oldFont);
}

// A given pDC must already draw in scrolled pixels, as m_ptTip is kept in them. With null the view
// prepares its own device.
void CLentraxView::EraseCursorTip(CDC* pDC)
{
    if (TheTrackingState().tipsSuppressed || !m_bTipShown)
        return;
    // The flag drops before the checks below, so a second call puts nothing back.
    m_bTipShown = 0;
    CDC* saved = TipSaved().dc;
    if (saved == nullptr || GetSafeHwnd() == nullptr)
        return;
    const int w = std::min<int>(m_sizeTip.cx, kTipSaveWidth);
    const int h = std::min<int>(m_sizeTip.cy, kTipSaveHeight);
    if (pDC != nullptr) {
        pDC->BitBlt(m_ptTip.x, m_ptTip.y, w, h, saved, 0, 0, SRCCOPY);
        return;
    }
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.BitBlt(m_ptTip.x, m_ptTip.y, w, h, saved, 0, 0, SRCCOPY);
}

void CLentraxView::ShowStatusTip()
{
    CDoublePoint at = m_bSnapPreviewShown ? m_snapPreviewPoint : CursorWorldPoint();
    CString text;
    CPDFuncManager::GetStatusText(text, &at);
    ShowCursorTip(text.GetString(), 0, FALSE);
}
