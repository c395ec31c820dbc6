// The view's own cursor: the XOR cursor mark whose shape the command
// chooses, held on a command's hot point or snapped to the circuit grid,
// the snap preview under the pointer, the rubber band following it and the
// status tip after a pause.

#include "view/LentraxView.h"

#include "commands/CommandHost.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "common/TextSearch.h"
#include "outside/flatten/PageInfo.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"
#include "render/EntitySearch.h"
#include "settings/ProgramSettings.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewHost.h"
#include "view/ViewMessages.h"
#include "view/ViewState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kTrkFrameModelessFocus = 33441;  // nonzero: a modeless window of the frame has the keys
constexpr UINT kTrkStepLineCursor = 33532;      // WM_COMMAND: the line cursor steps on
// Sets the box of cursor shape 4, the hot point mark and the tighter of the two hot point locks.
constexpr int kTrkPickAperture = 4;
constexpr int kTrkLooseLockRadius = 15;
constexpr DWORD kTrkClickGuardMs = 200;
constexpr DWORD kTrkSymbolNumberWindowMs = 100;
constexpr int kTrkSymbolNumberInterrupt = 24;
// The filled plus in DrawCrosshair, shown while the pointer is held on a grid point.
constexpr int kTrkSnappedShape = 3;

// Looks without removing the message, and gives false for a null window. PeekMessage also delivers
// messages sent from other threads, so handlers may run during this call.
BOOL TrkPaintPending(HWND wnd)
{
    MSG msg;
    return wnd != nullptr && ::PeekMessage(&msg, wnd, WM_PAINT, WM_PAINT, PM_NOREMOVE);
}

// The XOR pen and brush the snap preview mark is drawn and erased with.
class TrkSnapPen {
public:
    // The device must outlive this object, because the destructor puts its old state back.
    explicit TrkSnapPen(CDC* dc) : m_dc(dc), m_pen(PS_SOLID, 2, GetInvertedBackColor())
    {
        m_oldPen = dc->SelectObject(&m_pen);
        m_oldBrush = dc->SelectStockObject(NULL_BRUSH);
        m_oldRop = dc->SetROP2(R2_XORPEN);
    }
    ~TrkSnapPen()
    {
        m_dc->SetROP2(m_oldRop);
        if (m_oldBrush)
            m_dc->SelectObject(m_oldBrush);
        // The member pen is destroyed after this body ends, so it has to leave the device here.
        m_dc->SelectObject(m_oldPen);
    }
    // A copy would restore the same device twice.
    TrkSnapPen(const TrkSnapPen&) = delete;
    TrkSnapPen& operator=(const TrkSnapPen&) = delete;

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_oldPen = nullptr;
    CGdiObject* m_oldBrush = nullptr;
    int m_oldRop = 0;
};

// Compares the pointers in list order, so the same entities in another order count as different.
bool TrkSameEntities(const CTypedPtrList<CObList, CEntity*>& shown, const CObList& found)
{
    // Two empty lists also count as different, which makes TrackMouse treat the list as changed.
    if (shown.IsEmpty() || found.IsEmpty() || shown.GetCount() != found.GetCount())
        return false;
    POSITION a = shown.GetHeadPosition();
    POSITION b = found.GetHeadPosition();
    while (a != nullptr && b != nullptr)
        if (static_cast<CObject*>(shown.GetNext(a)) != found.GetNext(b))
            return false;
    return true;
}

} // namespace

// ---- the cursor mark ----

void CLentraxView::DrawCrosshair(CDC* pDC, const CPoint& point)
{
    // White under R2_XORPEN inverts the pixels, so a second call with the same point, shape,
    // scroll position and client size removes the mark. If one of these changes between the two
    // calls, remains stay on the page.
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    const int oldRop = pDC->SetROP2(R2_XORPEN);
    CRect client;
    GetClientRect(&client);
    const CPoint scroll = GetScrollOrigin();
    CPoint p = point;
    const int shape = CPDFuncManager::GetCursorShape();
    switch (shape) {
    // Shape 2 is shape 1 with a square of 30 pixels around the crossing.
    case 2:
    case 1:
        p.Offset(1, 1);
        if (shape == 2)
            pDC->Rectangle(p.x - 15, p.y - 15, p.x + 15, p.y + 15);
        // The device draws in scrolled pixels, so the lines start at the scroll origin to span the
        // visible client.
        pDC->MoveTo(scroll.x, p.y);
        pDC->LineTo(scroll.x + client.Width(), p.y);
        pDC->MoveTo(p.x, scroll.y);
        pDC->LineTo(p.x, scroll.y + client.Height());
        if (m_bCrosshairPlus) {
            const CPoint c(p.x + 6, p.y + 6);
            pDC->MoveTo(c.x - 4, c.y);
            // LineTo leaves out its end pixel, so running from -4 to +5 gives nine pixels centred
            // on c.
            pDC->LineTo(c.x + 5, c.y);
            pDC->MoveTo(c.x, c.y - 4);
            pDC->LineTo(c.x, c.y + 5);
        }
        break;
    case 3: {
        // A filled plus: arms 12 pixels long, 2 pixels thick.
        const POINT plus[12] = {{p.x - 1, p.y - 12}, {p.x + 1, p.y - 12}, {p.x + 1, p.y - 1}, {p.x + 12, p.y - 1},
                                {p.x + 12, p.y + 1}, {p.x + 1, p.y + 1},  {p.x + 1, p.y + 12}, {p.x - 1, p.y + 12},
                                {p.x - 1, p.y + 1},  {p.x - 12, p.y + 1}, {p.x - 12, p.y - 1}, {p.x - 1, p.y - 1}};
        // The XOR mode applies to the fill as well, so the white brush inverts the body of the
        // plus.
        CGdiObject* white = pDC->SelectStockObject(WHITE_BRUSH);
        const int oldFill = pDC->SetPolyFillMode(WINDING);
        pDC->Polygon(plus, 12);
        pDC->SetPolyFillMode(oldFill);
        if (white)
            pDC->SelectObject(white);
        break;
    }
    case 4: {
        // With an aperture of 4 this is 5, so the box runs from p - 5 to p + 5. Rectangle leaves
        // out its right and bottom edge, hence the + 1 there, which the polyline does not need.
        const int a = kTrkPickAperture + 1;
        if (ViewHost().GetWindowsVersionClass() == 6) {
            const POINT box[5] = {{p.x - a, p.y - a}, {p.x + a, p.y - a}, {p.x + a, p.y + a}, {p.x - a, p.y + a},
                                  {p.x - a, p.y - a}};
            pDC->Polyline(box, 5);
        } else {
            pDC->Rectangle(p.x - a, p.y - a, p.x + a + 1, p.y + a + 1);
        }
        pDC->MoveTo(p.x, p.y - a);
        pDC->LineTo(p.x, p.y - a - 20);
        pDC->MoveTo(p.x, p.y + a);
        pDC->LineTo(p.x, p.y + a + 20);
        pDC->MoveTo(p.x - a, p.y);
        pDC->LineTo(p.x - a - 20, p.y);
        pDC->MoveTo(p.x + a, p.y);
        pDC->LineTo(p.x + a + 20, p.y);
        break;
    }
    case 5: {
        // Both arms turned about p by the select command's edit angle.
        const double angle = TheCommandViewState().cursorRotation;
        // Twice the longer side reaches past the client at each angle while p lies inside it: an
        // 800 by 600 client gives 1600, and its diagonal is 1000.
        const double arm = 2.0 * std::max(client.Width(), client.Height());
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        // Device y runs down, so a positive angle turns the arms clockwise: at 90 degrees the end
        // (arm, 0) lands straight below p.
        auto turned = [&](double dx, double dy) {
            return CPoint(p.x + static_cast<int>(dx * c - dy * s), p.y + static_cast<int>(dx * s + dy * c));
        };
        const CPoint ends[4] = {turned(-arm, 0), turned(arm, 0), turned(0, -arm), turned(0, arm)};
        pDC->MoveTo(ends[0]);
        pDC->LineTo(ends[1]);
        pDC->MoveTo(ends[2]);
        pDC->LineTo(ends[3]);
        break;
    }
    default:
        break;
    }
    pDC->SetROP2(oldRop);
    if (oldBrush)
        pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// Draws or removes the mark at its last place. While a system cursor shows, it leaves the mark
// alone unless the pointer is held on a grid point.
void CLentraxView::ShowCrosshair(BOOL show)
{
    if (TheFeedbackSources().cursor() != nullptr && !m_bOnLineNumber)
        return;
    // The mark is a toggle, so drawing it when the wanted state already stands would do the
    // opposite. Both flags are reduced to 0 or 1 because a BOOL may hold other nonzero values.
    if ((show ? 1 : 0) == (m_bCursorMarkShown ? 1 : 0) || GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    DrawCrosshair(&dc, m_ptCursorMark);
    m_bCursorMarkShown = show ? 1 : 0;
}

void CLentraxView::DrawHotPointMark(CDC* pDC, int x, int y, BOOL erase)
{
    // Gives a square of 7 pixels from x - 3 to x + 3. It is a plain fill and not XOR, so erasing
    // paints white.
    const int side = 2 * kTrkPickAperture - 1;
    const int h = side / 2;
    pDC->FillSolidRect(x - h, y - h, side, side, erase ? RGB(255, 255, 255) : RGB(127, 127, 127));
}

// The caller must have a TrkSnapPen on pDC, since the square is drawn with whatever pen, brush and
// mode the device holds. The place is taken from m_snapPreviewPoint, which must be set first.
void CLentraxView::DrawSnapPreviewMark(CDC* pDC)
{
    if (m_bOnLineNumber || !TheProgramSettings().config.adjustPreview)
        return;
    // The paint has already covered the tip's pixels.
    if (!m_bPainting)
        EraseCursorTip(nullptr);
    const CPoint q = WorldToDevice(m_snapPreviewPoint);
    const int h = m_nSnapPreviewHalfSize;
    // The + 1 makes up for the right and bottom edge that Rectangle leaves out, so the square is
    // centred on q.
    pDC->Rectangle(q.x - h, q.y - h, q.x + h + 1, q.y + h + 1);
    m_bSnapPreviewShown = 1;
}

// Answers once per arming: the first call disarms the guard whatever the result, and is true
// within 200 ms of the stored tick.
BOOL CLentraxView::IsActivationClick()
{
    KvViewState& state = TheViewState();
    if (!state.clickGuardArmed)
        return FALSE;
    state.clickGuardArmed = FALSE;
    return TheFeedbackSources().tick() - state.clickGuardTick < kTrkClickGuardMs ? TRUE : FALSE;
}

// ---- the pointer-move processing ----

void CLentraxView::TrackMouse(CPoint& point)
{
    // The zoom functions set m_bSkipNextMove, so a move that follows a change of window is not
    // tracked.
    if (m_bSkipNextMove || GetSafeHwnd() == nullptr || KvSendToViewFrame(kTrkFrameModelessFocus) != 0)
        return;
    KvFeedbackSources& sources = TheFeedbackSources();
    KvTrackingState& tracking = TheTrackingState();
    const BOOL useArrow = TheProgramSettings().dataSelect.useArrow != 0;
    // The tip goes first. Put back later, its saved pixels would cover marks drawn in the
    // meantime.
    EraseCursorTip(nullptr);

    if (m_bHotPointLock) {
        const double d = std::hypot(static_cast<double>(point.x - m_ptHotPoint.x),
                                    static_cast<double>(point.y - m_ptHotPoint.y));
        // With the hot point at (100, 100), a pointer at (103, 102) is 3.6 away and stays locked
        // in both modes. At (110, 100) the lock ends in arrow mode but holds in the other, where
        // the limit is 15.
        if (d < (useArrow ? kTrkPickAperture : kTrkLooseLockRadius)) {
            // point is a reference, so the caller also goes on with the held position.
            point = m_ptHotPoint;
        } else {
            m_bHotPointLock = 0;
            if (useArrow) {
                // This device is not prepared for scrolling, because the hot point is kept in
                // client pixels.
                CClientDC mark(this);
                DrawHotPointMark(&mark, m_ptHotPoint.x, m_ptHotPoint.y, TRUE);
            }
        }
    }

    // The old state is kept to tell entering a grid point from leaving it or staying on it.
    const BOOL wasOnLineNumber = m_bOnLineNumber;
    m_bOnLineNumber = 0;
    CClientDC dc(this);
    OnPrepareDC(&dc);

    const BOOL circuitSnap = m_nZoomDrag == 0 && SendMessage(VM_CIRCUIT_SNAP_ALLOWED, 0, 0) != 0;
    // The cursor row and column follow the pointer on a circuit page also
    // where it does not snap (grid display on, Shift held): Insert Row and
    // Delete Row act at them.
    if (m_nZoomDrag == 0) {
        CDoublePoint node;
        int indices[2] = {0, 0};
        if (FindCircuitGridPoint(point, node, indices)) {
            m_nGridColumn = indices[0];
            m_nGridRow = indices[1];
        }
    }
    if (circuitSnap) {
        CDoublePoint world = DeviceToWorld(ClientToScrolled(point));
        const BOOL shiftHeld = sources.keyState(VK_SHIFT) < 0;
        if (!shiftHeld && m_pPage != nullptr) {
            const CPageInfo& info = m_pPage->m_PageInfo;
            CDoubleRect box(world, 1.2 * info.columnPitch, 1.2 * info.rowPitch);
            CEntitySearch search(m_pPage, &m_wofp, &dc);
            CDoublePoint node;
            int indices[2] = {0, 0};
            if (FindCircuitGridPoint(point, node, indices)) {
                m_nGridColumn = indices[0];
                m_nGridRow = indices[1];
                // The search is tied to the grid node found under the pointer, and SnapPoint then
                // decides whether the pointer is held.
                search.m_bFixedPoint = 1;
                search.m_ptFixed = node;
                CDoublePoint snapped = world;
                if (search.SnapPoint(box, snapped, 0, 0)) {
                    if (m_bSnapPreviewShown) {
                        // The inner block ends the XOR pen's life, so dc has its own objects back
                        // before further drawing.
                        TrkSnapPen pen(&dc);
                        EraseSnapPreviewMark(&dc);
                    }
                    // point becomes the held position in client pixels, and world is set to match,
                    // so the rubber band gets the same place in both forms.
                    point = ScrolledToClient(WorldToDevice(snapped));
                    m_bOnLineNumber = 1;
                    m_lineNumberPoint = snapped;
                    world = snapped;
                }
            }
        }
        if (CRubberBand* band = CPDFuncManager::GetRubberBand())
            band->Track(&dc, point, world);
        // Leaving a grid point ends the number input and reaching one starts it. Staying on one
        // starts it again if another interrupt, or none, is now running.
        if (wasOnLineNumber && !m_bOnLineNumber) {
            EndSymbolNumberInput();
        } else if (!wasOnLineNumber && m_bOnLineNumber) {
            StartSymbolNumberInput();
            if (tracking.symbolNumberPlaced && sources.tick() - tracking.symbolNumberPlacedTick < kTrkSymbolNumberWindowMs)
                PostMessage(WM_COMMAND, kTrkStepLineCursor, 0);
        } else if (m_bOnLineNumber && CPDFuncManager::GetInterruptType() != kTrkSymbolNumberInterrupt) {
            StartSymbolNumberInput();
        }
        // The pointer shows at once whether it holds a grid point.
        if (wasOnLineNumber != m_bOnLineNumber)
            SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    } else if (!m_bHotPointLock) {
        // OnHover gets a copy, so point stays as it was when the command reports no hot point.
        CPoint hover = point;
        if (CPDFuncManager::OnHover(&hover, &dc)) {
            point = hover;
            m_bHotPointLock = 1;
            m_ptHotPoint = point;
            if (useArrow) {
                CClientDC mark(this);
                DrawHotPointMark(&mark, m_ptHotPoint.x, m_ptHotPoint.y, FALSE);
            }
        }
    }

    // The cursor mark follows where no system cursor shows, and always on a node.
    const CPoint scrolled = ClientToScrolled(point);
    if (sources.cursor() == nullptr || m_bOnLineNumber) {
        if (scrolled != m_ptCursorMark || !m_bCursorMarkShown) {
            // The old mark goes while the old point and shape still stand, since XOR removes just
            // what it drew.
            if (m_bCursorMarkShown)
                DrawCrosshair(&dc, m_ptCursorMark);
            int& shape = TheCommandViewState().crossHairShape;
            if (m_bOnLineNumber) {
                // Moving from one grid point to the next finds the shape already snapped, and
                // saving it then would lose the command's own shape.
                if (shape != kTrkSnappedShape) {
                    tracking.savedCursorShape = shape;
                    tracking.savedCursorShapeTaken = TRUE;
                }
                shape = kTrkSnappedShape;
            } else if (shape == kTrkSnappedShape && tracking.savedCursorShapeTaken) {
                shape = tracking.savedCursorShape;
            }
            m_ptCursorMark = scrolled;
            DrawCrosshair(&dc, m_ptCursorMark);
            m_bCursorMarkShown = 1;
        }
    } else if (m_bCursorMarkShown) {
        DrawCrosshair(&dc, m_ptCursorMark);
        m_bCursorMarkShown = 0;
    }

    m_nHoverResult = 0;
    // A negative key state means the button is down. The preview rests while either button is
    // held.
    const BOOL buttonsUp = sources.asyncKeyState(VK_LBUTTON) >= 0 && sources.asyncKeyState(VK_RBUTTON) >= 0;
    if (TheProgramSettings().config.adjustPreview && m_nZoomDrag == 0 && !m_bPainting && buttonsUp &&
        m_pPage != nullptr) {
        TrkSnapPen pen(&dc);
        const CDoublePoint world = DeviceToWorld(scrolled);
        CDoublePoint snapped = world;
        CObList owners;
        m_nHoverResult = SnapAtPoint(&dc, point, world, snapped, &owners);
        if (m_nHoverResult != 0) {
            // An exact match of the coordinates leaves the mark alone, so moving about near one
            // snap point does not redraw it.
            const BOOL samePoint = m_bSnapPreviewShown && snapped.x == m_snapPreviewPoint.x &&
                                   snapped.y == m_snapPreviewPoint.y;
            if (!samePoint) {
                const bool changed = !TrkSameEntities(m_snapPreviewEntities, owners);
                // The square stands at m_snapPreviewPoint, so it has to go before that point is
                // overwritten.
                if (m_bSnapPreviewShown)
                    EraseSnapPreviewMark(&dc);
                // A changed list always goes, so entities of an earlier mark never pile up.
                if (changed)
                    ClearSnapEntities();
                m_snapPreviewPoint = snapped;
                // A mark put off here gets another chance on the next move, because samePoint is
                // false while no mark shows.
                if (!m_bStickyTip && !TrkPaintPending(GetSafeHwnd())) {
                    if (changed) {
                        for (POSITION pos = owners.GetHeadPosition(); pos;)
                            m_snapPreviewEntities.AddTail(static_cast<CEntity*>(owners.GetNext(pos)));
                        // The entities are repainted before the square is drawn, or they would
                        // paint over it.
                        RepaintSnapEntities();
                    }
                    DrawSnapPreviewMark(&dc);
                }
            }
        } else if (m_bSnapPreviewShown) {
            EraseSnapPreviewMark(&dc);
            ClearSnapEntities();
        }
    }

    if (m_pPage != nullptr) {
        CRubberBand* band = CPDFuncManager::GetRubberBand();
        if (band != nullptr || CPDFuncManager::HasSelection() == 0) {
            if (band != nullptr) {
                // The band's end is chosen in order: the snap preview point, then the held grid
                // point, then the pointer. For a grid point at needs no change, as point was
                // already moved there.
                CPoint at = point;
                CDoublePoint world = DeviceToWorld(scrolled);
                if (m_nHoverResult != 0) {
                    at = ScrolledToClient(WorldToDevice(m_snapPreviewPoint));
                    world = m_snapPreviewPoint;
                } else if (m_bOnLineNumber) {
                    world = m_lineNumberPoint;
                }
                band->Track(&dc, at, world);
            }
        }
    }

    // The tip comes last because it saves the pixels under it, which must already include the
    // marks drawn above.
    if (m_nZoomDrag == 0 && !m_bPainting && !TrkPaintPending(GetSafeHwnd())) {
        if (m_nTipCountdown != 0) {
            // It counts moves, not time: from 3, three moves that get here count down and the
            // fourth asks for the tip.
            --m_nTipCountdown;
        } else {
            CDoublePoint at = m_bSnapPreviewShown ? m_snapPreviewPoint
                              : m_bOnLineNumber   ? m_lineNumberPoint
                                                  : DeviceToWorld(scrolled);
            CString text;
            CPDFuncManager::GetStatusText(text, &at);
            ShowCursorTip(text.GetString(), 0, FALSE);
        }
    }
}
