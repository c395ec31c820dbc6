// CEntityRenderer: circuit lines and their wire bundles, OR branches, wire
// end marks and risers.

#include "render/EntityRenderer.h"

#include "common/SymConnect.h"
#include "document/LentraxDoc.h"
#include "document/WireSplit.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "render/RenderViewSource.h"
#include "document/DataContainer.h"
#include "settings/ProgramSettings.h"
#include "uitools/DoubleLine.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Radians per degree, cut to nine decimals: 180 degrees comes out as 3.14159256.
constexpr double kWireDegree = 0.017453292;

bool KvIsNearWithin1(double a, double b)
{
    // The comparison is strict, so a difference of exactly 1.0 does not count as near.
    return std::fabs(a - b) < 1.0;
}

} // namespace

// The decimal digit of the number that belongs to wire i, as an offset index
// (digit - 1); wires beyond the digits take no offset.
int KvWireOffsetIndex(DWORD digits, int wire)
{
    // The decimal digits, most significant first (every connect line asks).
    int text[16];
    // A 32-bit value has at most ten decimal digits, so the sixteen slots cannot overflow.
    int n = 0;
    unsigned long v = static_cast<unsigned long>(digits);
    // The loop body runs before the test, so the number 0 still yields one digit, 0.
    do {
        text[n++] = static_cast<int>(v % 10);
        v /= 10;
    } while (v != 0);
    // Division delivers the lowest digit first, so the array is turned round to let wire 0 read
    // the leading digit. For 132, wires 0, 1 and 2 get the digits 1, 3 and 2, hence the offsets 0,
    // 2 and 1.
    std::reverse(text, text + n);
    // A digit of 0 is treated like a missing one; without this test it would give an offset of -1.
    if (wire < 0 || wire >= n || text[wire] < 1)
        return 0;
    return text[wire] - 1;
}

// Stretch state of segment j (1-based) of an OR branch for a selector.
int KvOrStretchState(int points, int selector, int j)
{
    // Three points make two segments, so j is 1 or 2 here. Other point counts use the table below,
    // whose rows cover three segments.
    if (points == 3) {
        switch (selector) {
        case 0: return j == 1 ? 1 : 2;
        case 1: return j == 1 ? 2 : 1;
        case 2: return j == 1 ? 2 : 0;
        case 3: return j == 1 ? 0 : 2;
        default: return 0;
        }
    }
    // Each row gives the states of segments 1, 2 and 3 in turn. Selector 1, for example, gives 2,
    // 1, 2, and selector 3 gives 2, 0, 0.
    switch (selector) {
    case 0: return j == 1 ? 1 : j == 2 ? 2 : 0;
    case 1: return j == 1 ? 2 : j == 2 ? 1 : 2;
    case 2: return j == 1 ? 0 : j == 2 ? 2 : 1;
    case 3: return j == 1 ? 2 : 0;
    case 4: return j == 3 ? 2 : 0;
    case 5: return j == 1 || j == 3 ? 2 : 0;
    case 6: return j == 1 || j == 2 ? 1 : 2;
    case 7: return j == 2 || j == 3 ? 1 : 2;
    default: return 0;
    }
}

// Filters a list down to its symbols and keeps the result, so that repeated queries for the wires
// of one page need not walk every entity. The returned list belongs to m_keptSymbols: callers must
// not delete it, nor hold it past the point where its entry is rebuilt.
const CObList* CEntityRenderer::SymbolsOf(const CObList* list) const
{
    if (list == nullptr)
        return nullptr;
    // An entry is matched by list address and element count together, so adding or removing an
    // entity leads to a rebuild.
    for (const KeptSymbols& kept : m_keptSymbols)
        if (kept.list == list && kept.count == list->GetCount())
            return kept.symbols.get();
    // An entry for this list with another count is dropped first, which leaves at most one entry
    // for a list.
    std::erase_if(m_keptSymbols, [list](const KeptSymbols& kept) { return kept.list == list; });
    KeptSymbols kept;
    kept.list = list;
    kept.count = list->GetCount();
    // The new list holds the same entity pointers as the source, in the same order; nothing is
    // cloned.
    auto symbols = std::make_shared<CEntityList>();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(list->GetNext(pos));
        if (e != nullptr && e->m_nType == ENTITY_SYMBOL)
            symbols->AddTail(e);
    }
    kept.symbols = std::move(symbols);
    // The symbol list has its own shared allocation, so moving the entry into the container leaves
    // the address returned below unchanged.
    m_keptSymbols.push_back(std::move(kept));
    return m_keptSymbols.back().symbols.get();
}

// Picks the list that connection queries run on: the pattern list wins, then the page of the view,
// then the printed list. With a view but no render page the result is null, not the printed list,
// and SymbolsOf passes that null on.
CObList* CEntityRenderer::CircuitEntities() const
{
    if (m_bPattern)
        return m_pPatternList;
    if (m_pView) {
        if (CDataContainer* page = m_pView->GetRenderPage())
            return page->m_pList;
        return nullptr;
    }
    return m_pCircuitList;
}

BOOL CEntityRenderer::ConnectionNear(const CDoublePoint& p) const
{
    if (m_pDocument && m_pView && !m_bPattern) {
        // The document call reports through this flag: it goes in as 1, and a 0 afterwards is
        // taken as a connection near the point.
        WORD flag = 1;
        m_pDocument->ClearFlagAtConnection(m_nPageNumber, p.x, p.y, flag);
        return flag == 0 ? TRUE : FALSE;
    }
    return HasConnectionNear(static_cast<const CEntityList*>(SymbolsOf(CircuitEntities())), p.x, p.y);
}

// Looks along one column or row for a connection between low and high, which callers must pass in
// ascending order. Columns ask for the last connection and rows for the first. Callers read found
// only when the result is TRUE.
BOOL CEntityRenderer::FindConnectionOnWire(BOOL vertical, double at, double low, double high, double& found) const
{
    if (m_pDocument && m_pView) {
        return vertical ? m_pDocument->FindLastConnectionOnColumn(m_nPageNumber, at, low, high, found)
                        : m_pDocument->FindFirstConnectionOnRow(m_nPageNumber, at, low, high, found);
    }
    // A print without its view asks the same of the printed list.
    const auto* symbols = static_cast<const CEntityList*>(SymbolsOf(CircuitEntities()));
    return vertical ? FindLastConnectionOnColumnIn(symbols, nullptr, at, low, high, found)
                    : FindFirstConnectionOnRowIn(symbols, nullptr, m_pPageInfo, at, low, high, found);
}

// Splits one straight wire into the stretches that stay visible. The coordinate at is fixed, x for
// a column and y for a row, while from and to run along the wire. The result is a new list of
// CDoubleLine objects that the caller must dispose of, which DrawWirePieces does; it can be null
// when the page is not found.
CObList* CEntityRenderer::CollectWirePieces(BOOL vertical, double at, double from, BOOL fromFlag, double to,
                                            BOOL toFlag)
{
    if (m_pDocument && m_bPattern && m_pPatternList) {
        auto* list = static_cast<CEntityList*>(m_pPatternList);
        return vertical ? m_pDocument->CollectVertConnectionsInList(list, at, from, fromFlag, to, toFlag, nullptr)
                        : m_pDocument->CollectHorzConnectionsInList(list, at, from, fromFlag, to, toFlag, nullptr);
    }
    if (m_pDocument && m_pView) {
        // What the document's own collection does, over the page's symbols
        // alone (only symbols cut a wire, and no option areas are passed).
        CDataContainer* page = m_pDocument->GetPageData(m_nPageNumber);
        if (page == nullptr)
            return nullptr;
        // Only rows switch to the original list while the second list is being drawn; columns stay
        // with the page's own list.
        const CEntityList* list = !vertical && IsDrawingSecondList() ? page->m_pOriginalList : page->m_pList;
        // SymbolsOf returns null for a null list, so this empty list takes its place and the split
        // functions receive a list in either case.
        CEntityList none;
        const auto* symbols = static_cast<const CEntityList*>(SymbolsOf(list));
        if (symbols == nullptr)
            symbols = &none;
        return vertical ? SplitColumnAtSymbols(symbols, &m_pDocument->m_ConnectPoints, at, from, fromFlag, to,
                                               toFlag, nullptr)
                        : SplitRowAtSymbols(symbols, &m_pDocument->m_ConnectPoints, at, from, fromFlag, to, toFlag,
                                            nullptr, &page->m_PageInfo, nullptr, m_pDocument->m_pOptionMap);
    }
    // No connect points are passed on this path, and the page information comes from the renderer
    // instead of from a page.
    if (m_pDocument && m_pCircuitList) {
        // A print without its view: the same split over the printed list.
        CEntityList none;
        const auto* symbols = static_cast<const CEntityList*>(SymbolsOf(m_pCircuitList));
        if (symbols == nullptr)
            symbols = &none;
        return vertical ? SplitColumnAtSymbols(symbols, nullptr, at, from, fromFlag, to, toFlag, nullptr)
                        : SplitRowAtSymbols(symbols, nullptr, at, from, fromFlag, to, toFlag, nullptr, m_pPageInfo,
                                            nullptr, m_pDocument->m_pOptionMap);
    }
    // Without a document nothing hides the wire: one piece, end to end.
    auto* pieces = new CObList;
    pieces->AddTail(vertical ? new CDoubleLine(CDoublePoint(at, from), CDoublePoint(at, to))
                             : new CDoubleLine(CDoublePoint(from, at), CDoublePoint(to, at)));
    return pieces;
}

// Takes over the list and its pieces: each piece is deleted as it is read and the list itself at
// the end, so the caller must not touch it afterwards. A null list is accepted and draws nothing.
void CEntityRenderer::DrawWirePieces(CDC* dc, CEntity* e, CObList* pieces, CDoublePoint* offset, int angle,
                                     CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin,
                                     int color)
{
    if (!pieces)
        return;
    while (!pieces->IsEmpty()) {
        auto* piece = static_cast<CDoubleLine*>(pieces->RemoveHead());
        // Both ends are copied out before the piece is deleted, since placing them changes the
        // points.
        CDoublePoint a = piece->m_ptStart, b = piece->m_ptEnd;
        delete piece;
        PlacePoint(a, offset, angle, rotationOrigin, scale, scaleOrigin);
        PlacePoint(b, offset, angle, rotationOrigin, scale, scaleOrigin);
        // Colour 10 means invalidate rather than draw: the placed line is marked for repainting,
        // widened by the erase width, and the device context is left alone. The same value has
        // this meaning in the end marks and the riser.
        if (color == 10) {
            InvalidateWorldLine(a, b, GetEraseWidth(e));
            continue;
        }
        CPoint p, q;
        WorldToDevicePoint(&a, p);
        WorldToDevicePoint(&b, q);
        dc->MoveTo(p.x, p.y);
        dc->LineTo(q.x, q.y);
    }
    delete pieces;
}

// Draws a bundle of parallel wires. For each wire it works out the plain position, shifts the two
// ends by their pattern digits, stops the first end at a connection, and then lets
// CollectWirePieces cut the wire and DrawWirePieces draw what is left. End marks go on last, at
// the final ends.
void CEntityRenderer::DrawElecLine(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle,
                                   CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color)
{
    auto* line = static_cast<CElecLine*>(entity);
    const CProgramSettings& s = TheProgramSettings();
    if (color == -1 && line->m_nSelect && s.disp.seldataChangecoloer)
        color = 11;
    const CDoublePoint start = line->m_ptStart, end = line->m_ptEnd;
    // A line without length has no orientation; it leaves here before the device context or the
    // entity is changed.
    if (std::fabs(start.x - end.x) < 1e-10 && std::fabs(start.y - end.y) < 1e-10)
        return;

    // An XOR raster mode marks a rubber-band pass. It uses the pen already selected and does not
    // store the orientation in the entity.
    const BOOL rubber = dc->GetROP2() == R2_XORPEN;
    // 0 is a column, 1 a row and 2 neither. The column test comes first, so a line shorter than
    // 1.0 both ways counts as a column.
    int orientation = 2;
    BOOL direction = FALSE;
    if (KvIsNearWithin1(start.x, end.x)) {
        orientation = 0;
        direction = end.y > start.y;
    } else if (KvIsNearWithin1(start.y, end.y)) {
        orientation = 1;
        direction = start.x > end.x;
    }
    if (rubber) {
        if (line->m_bReverse)
            direction = !direction;
    } else {
        // The orientation is stored even when it is 2, before the early return below.
        line->m_bHorizontal = static_cast<WORD>(orientation);
    }
    if (orientation == 2)
        return;

    const int oldMode = dc->SetBkMode(TRANSPARENT);
    HGDIOBJ oldPen = rubber ? nullptr : CreateEntityPen(dc, line, color);
    const int count = line->m_nPhaseStart;
    // A count of 215 skips the wires and their end marks, but position and selection marks are
    // still drawn.
    if (count != 215) {
        const double X = line->m_nPitchX, Y = line->m_nPitchY, E = line->m_nPitchT;
        const BOOL startFlag = line->m_bConnectStart != 0, endFlag = line->m_bConnectEnd != 0;
        for (int i = 0; i < count; ++i) {
            int so = KvWireOffsetIndex(line->m_nPatternStart, i);
            const int eo = KvWireOffsetIndex(line->m_nPatternEnd, i);
            CDoublePoint ws = start, we = end;  // the wire unshifted
            // Wires stack downward on a row and to the right on a column. With Y at 10, wire 2 of
            // a row at y 100 lies at y 80.
            if (orientation == 1) {
                ws.y -= i * Y;
                we.y -= i * Y;
            } else {
                ws.x += i * X;
                we.x += i * X;
            }
            // A connected start that already has a connection near its unshifted position keeps
            // that position; the end has no such test.
            if (so != 0 && startFlag && ConnectionNear(ws))
                so = 0;
            // The shift runs along the wire, rightward on a row and downward on a column. The
            // start uses the ordinary pitch and the end uses E. With digits 132 and X at 5, wire 1
            // has offset 2, so its start on a row moves 10 to the right.
            CDoublePoint ss = ws, se = we;  // the wire shifted
            if (orientation == 1) {
                ss.x += so * X;
                se.x += eo * E;
            } else {
                ss.y -= so * Y;
                se.y -= eo * E;
            }
            // The first end: left on a row, upper on a column.
            const bool startFirst = orientation == 1 ? ws.x <= we.x : ws.y >= we.y;
            CDoublePoint a = ss, b = se;
            if (!m_bPattern) {
                // Along the wire from the first end to where its offset
                // moves it: the nearest connection point stops it there.
                const CDoublePoint& firstPlain = startFirst ? ws : we;
                const CDoublePoint& firstShifted = startFirst ? ss : se;
                CDoublePoint& first = startFirst ? a : b;
                double found = 0.0;
                if (orientation == 1) {
                    // The shift may run either way from the plain point, so the bounds are sorted
                    // before the search.
                    if (FindConnectionOnWire(FALSE, firstPlain.y, std::min(firstPlain.x, firstShifted.x),
                                             std::max(firstPlain.x, firstShifted.x), found))
                        first.x = found;
                } else if (FindConnectionOnWire(TRUE, firstPlain.x, std::min(firstPlain.y, firstShifted.y),
                                                std::max(firstPlain.y, firstShifted.y), found)) {
                    first.y = found;
                }
            }
            // A first end without a connection goes back to its unshifted place, overriding both
            // the offset and any connection found above. This must come before the pieces are
            // collected. The other end keeps its shift.
            if (startFirst && !startFlag)
                a = ws;
            if (!startFirst && !endFlag)
                b = we;
            CObList* pieces = orientation == 1 ? CollectWirePieces(FALSE, a.y, a.x, startFlag, b.x, endFlag)
                                               : CollectWirePieces(TRUE, a.x, a.y, startFlag, b.y, endFlag);
            DrawWirePieces(dc, line, pieces, offset, angle, rotationOrigin, scale, scaleOrigin, color);
            const COLORREF markColor = GetEntityColor(line, color);
            // The mark sits at the end as finally adjusted, not at the stored point, so it must
            // follow the steps above. A nonzero end flag suppresses it.
            if (startFlag && !line->m_nEndFlagStart)
                DrawWireEndMark(dc, a, line->m_nShapeStart, line->m_nMarkSize, orientation, direction, offset,
                                angle, rotationOrigin, scale, scaleOrigin, markColor, color);
            if (endFlag && !line->m_nEndFlagEnd)
                DrawWireEndMark(dc, b, line->m_nShapeEnd, line->m_nMarkSize, orientation, direction, offset,
                                angle, rotationOrigin, scale, scaleOrigin, markColor, color);
        }
    }
    // This stays null in a rubber-band pass, where no pen was made.
    if (oldPen)
        RestorePen(dc, oldPen);
    dc->SetBkMode(oldMode);
    if (!m_pSymbol && m_pView && s.posmark.circuit)
        DrawPositionMarks(dc, line, color);
    if (line->m_nSelect || line->m_bSelChange)
        DrawSelectionMarks(dc, line);
}

// Draws each wire of a branch as a chain of two or three segments. Segments are handled in order
// because each one starts where the one before it ended, and only the two outer ends carry marks.
void CEntityRenderer::DrawOrBranch(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle,
                                   CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color)
{
    auto* branch = static_cast<COR*>(entity);
    const CProgramSettings& s = TheProgramSettings();
    if (color == -1 && branch->m_nSelect && s.disp.seldataChangecoloer)
        color = 11;
    // At most four points are used, and fewer than three draw nothing.
    const int points = std::min<int>(branch->m_nCount, 4);
    if (points < 3)
        return;
    const BOOL rubber = dc->GetROP2() == R2_XORPEN;
    // The loop may overwrite the stretch state of the entity for single segments, so the entry
    // value is kept, both to decide on that and to be put back afterwards.
    const int stretchOnEntry = branch->m_nStretch;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    HGDIOBJ oldPen = rubber ? nullptr : CreateEntityPen(dc, branch, color);
    const double X = branch->m_nPitchX, Y = branch->m_nPitchY, L = branch->m_nPitchT;
    const BOOL firstFlag = branch->m_bConnectStart != 0, lastFlag = branch->m_bConnectEnd != 0;
    const COLORREF markColor = GetEntityColor(branch, color);
    for (int i = 0; i < branch->m_nPhase; ++i) {
        CDoublePoint previousEnd;
        for (int j = 1; j < points; ++j) {
            if (stretchOnEntry == 2 && !rubber) {
                // The state is set just before the pen is made, so that the pen is created for
                // this segment's state and not for the whole branch.
                branch->m_nStretch = KvOrStretchState(points, branch->m_nPickSegment, j);
                HGDIOBJ previous = CreateEntityPen(dc, branch, color);
                if (!oldPen)
                    oldPen = previous;
            }
            const bool last = j == points - 1;
            // Point j - 1 supplies the digit for the start of the segment and point j the digit
            // for its end.
            const int so = KvWireOffsetIndex(branch->m_nPattern[j - 1], i);
            const int eo = KvWireOffsetIndex(branch->m_nPattern[j], i);
            CDoublePoint a = branch->m_Points[j - 1], b = branch->m_Points[j];
            const bool vertical = KvIsNearWithin1(a.x, b.x);
            // The wire number moves the segment sideways, the digits move its ends lengthwise.
            // Corners use the ordinary pitch and the last point uses L. On a column with Y at 10,
            // a corner digit of 3 lowers that end by 20.
            if (vertical) {
                a.x += i * X;
                b.x += i * X;
                a.y -= so * Y;
                b.y -= eo * (last ? L : Y);
            } else {
                a.y -= i * Y;
                b.y -= i * Y;
                a.x += so * X;
                b.x += eo * (last ? L : X);
            }
            // Taking over the previous end keeps the corner joined. The start also supplies the
            // fixed coordinate passed to CollectWirePieces, so that end decides which column or
            // row this segment lies on.
            if (j > 1)
                a = previousEnd;
            // With the j == 1 tests inside, this concerns the first segment alone: a column that
            // runs downward, or a row in a three-point branch. There a connection between the
            // plain and the shifted start stops the offset.
            if (!m_bPattern && ((vertical && j == 1 && a.y > b.y) || (!vertical && points != 4))) {
                CDoublePoint plain = branch->m_Points[j - 1];
                if (vertical)
                    plain.x += i * X;
                else
                    plain.y -= i * Y;
                double found = 0.0;
                if (j == 1 && vertical &&
                    FindConnectionOnWire(TRUE, plain.x, std::min(plain.y, a.y), std::max(plain.y, a.y), found))
                    a.y = found;
                else if (j == 1 && !vertical &&
                         FindConnectionOnWire(FALSE, plain.y, std::min(plain.x, a.x), std::max(plain.x, a.x), found))
                    a.x = found;
            }
            previousEnd = b;
            // Inner corners count as connected on both sides; the flags of the branch apply to its
            // outer ends alone.
            const BOOL fromFlag = j == 1 ? firstFlag : TRUE;
            const BOOL toFlag = last ? lastFlag : TRUE;
            CObList* pieces = vertical ? CollectWirePieces(TRUE, a.x, a.y, fromFlag, b.y, toFlag)
                                       : CollectWirePieces(FALSE, a.y, a.x, fromFlag, b.x, toFlag);
            DrawWirePieces(dc, branch, pieces, offset, angle, rotationOrigin, scale, scaleOrigin, color);
            const int orientation = vertical ? 0 : 1;
            if (j == 1 && firstFlag)
                DrawWireEndMark(dc, a, branch->m_nShapeStart, branch->m_nMarkSize, orientation, TRUE, offset, angle,
                                rotationOrigin, scale, scaleOrigin, markColor, color);
            if (last && lastFlag)
                DrawWireEndMark(dc, b, branch->m_nShapeEnd, branch->m_nMarkSize, orientation, FALSE, offset,
                                angle, rotationOrigin, scale, scaleOrigin, markColor, color);
        }
    }
    // The entry state goes back before the marks are drawn, so they see the entity as it was.
    branch->m_nStretch = stretchOnEntry;
    if (oldPen)
        RestorePen(dc, oldPen);
    dc->SetBkMode(oldMode);
    if (!m_pSymbol && m_pView && s.posmark.circuit)
        DrawPositionMarks(dc, branch, color);
    if (branch->m_nSelect || branch->m_bSelChange)
        DrawSelectionMarks(dc, branch);
}

// Draws the mark at a wire end by kind: 1 a filled circle, 2 two strokes forming an angle, 3 a bar
// across the wire, 4 a slash. Other kinds draw nothing. Only the circle uses size and brushColor.
void CEntityRenderer::DrawWireEndMark(CDC* dc, const CDoublePoint& point, int kind, int size, int orientation,
                                      BOOL direction, CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin,
                                      double scale, CDoublePoint* scaleOrigin, COLORREF brushColor, int color)
{
    CDoublePoint p = point;
    // Only the point is placed. The mark's own measurements are added afterwards in world units,
    // so scale and angle do not change its size or turn it.
    PlacePoint(p, offset, angle, rotationOrigin, scale, scaleOrigin);
    const double pixel = DeviceLengthToWorld(1);
    auto stroke = [&](CDoublePoint a, CDoublePoint b) {
        if (color == 10)
            InvalidateWorldLine(a, b, 2);
        else
            DrawWorldSegment(dc, a, b);
    };
    switch (kind) {
    case 1: {
        const CDoubleRect box(CDoublePoint(p.x - size / 2.0, p.y + size / 2.0),
                              CDoublePoint(p.x + size / 2.0, p.y - size / 2.0));
        if (color == 10) {
            InvalidateWorldRect(box);
            break;
        }
        CRect device;
        WorldRectToDevice(&box, device);
        device.NormalizeRect();
        CBrush brush(brushColor);
        CGdiObject* old = dc->SelectObject(&brush);
        // GDI leaves the right and bottom edge of the bounding box out of an ellipse, hence the
        // extra pixel on both.
        dc->Ellipse(device.left, device.top, device.right + 1, device.bottom + 1);
        // The old brush must be back in the context before the local brush is destroyed at the end
        // of this block.
        dc->SelectObject(old);
        break;
    }
    case 2: {
        // The base angle turns the two strokes with the wire. On a row with direction set it is
        // 180, giving 315 and 405 degrees: both strokes run right from the point, by about 9.2
        // across and 9.2 up or down. Without direction they run left.
        const double base = orientation == 1 ? (direction ? 180.0 : 0.0) : (direction ? 270.0 : 90.0);
        for (double a : {base + 135.0, base + 225.0}) {
            const double r = a * kWireDegree;
            stroke(p, CDoublePoint(p.x + 13.0 * std::cos(r), p.y - 13.0 * std::sin(r)));
        }
        break;
    }
    case 3:
        if (orientation == 1)
            stroke(CDoublePoint(p.x, p.y + 9.0), CDoublePoint(p.x, p.y - 9.0 - pixel));
        else
            stroke(CDoublePoint(p.x - 9.0, p.y), CDoublePoint(p.x + 9.0 + pixel, p.y));
        break;
    case 4:
        // The slash rises from lower left to upper right, whatever the orientation.
        stroke(CDoublePoint(p.x - 9.0, p.y - 9.0), CDoublePoint(p.x + 9.0 + pixel, p.y + 9.0 + pixel));
        break;
    default:
        break;
    }
}

// Draws a riser as an ellipse or a double arc within its box, then its label and selection marks.
// Pattern and output-only drawing leave it out altogether.
void CEntityRenderer::DrawRiser(CDC* dc, CEntity* entity, CDoublePoint* offset, int angle,
                                CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color)
{
    (void)angle;
    (void)rotationOrigin;
    if (m_bPattern || IsOutputOnly())
        return;
    auto* riser = static_cast<CTachiage*>(entity);
    if (color == -1 && riser->m_nSelect && TheProgramSettings().disp.seldataChangecoloer)
        color = 11;
    CDoublePoint a(riser->m_rcBox.x1, riser->m_rcBox.y1), b(riser->m_rcBox.x2, riser->m_rcBox.y2);
    // The box is placed without rotation, so it stays parallel to the axes and two corners are
    // enough to describe it. The label further down does receive the angle.
    PlacePoint(a, offset, 0, nullptr, scale, scaleOrigin);
    PlacePoint(b, offset, 0, nullptr, scale, scaleOrigin);
    const CDoubleRect placed(a, b);
    if (color == 10) {
        InvalidateWorldRect(placed);
    } else {
        CRect d;
        WorldRectToDevice(&placed, d);
        d.NormalizeRect();
        HGDIOBJ oldPen = CreateEntityPen(dc, riser, color);
        const COLORREF colour = GetEntityColor(riser, color);
        // Two arcs meet in the middle of the box and form an S along its longer side. Their radius
        // is half that side. With H at 40, a centre lies 17.32 sideways and 10 up or down from the
        // middle, which is a distance of 20, so the arc passes through both the middle and the end
        // of the box.
        if (riser->m_nMarkKind == 2) {
            const double W = std::fabs(b.x - a.x), H = std::fabs(b.y - a.y);
            const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
            const double xm = x0 + W / 2.0, ym = y0 + H / 2.0;
            const double t30 = std::tan(30.0 * kWireDegree);
            auto arc = [&](CDoublePoint centre, double radius, POINT from, POINT to) {
                const CDoubleRect square(CDoublePoint(centre.x - radius, centre.y + radius),
                                         CDoublePoint(centre.x + radius, centre.y - radius));
                CRect s;
                WorldRectToDevice(&square, s);
                s.NormalizeRect();
                // By default GDI draws arcs counterclockwise from the first point to the second.
                // Swapping the two would draw the long remainder of the circle instead of the
                // short bow.
                dc->Arc(s.left, s.top, s.right, s.bottom, from.x, from.y, to.x, to.y);
            };
            const POINT centre{(d.left + d.right) / 2, (d.top + d.bottom) / 2};
            // The longer side decides the direction of the S; a square box takes the horizontal
            // form.
            if (H > W) {
                arc(CDoublePoint(xm + (H / 4) / t30, y0 + 3 * H / 4), H / 2, POINT{centre.x, d.top}, centre);
                arc(CDoublePoint(xm - (H / 4) / t30, y0 + H / 4), H / 2, POINT{centre.x, d.bottom}, centre);
            } else {
                arc(CDoublePoint(x0 + W / 4, ym + (W / 4) / t30), W / 2, POINT{d.left, centre.y}, centre);
                arc(CDoublePoint(x0 + 3 * W / 4, ym - (W / 4) / t30), W / 2, POINT{d.right, centre.y}, centre);
            }
        } else {
            CBrush hatch(HS_BDIAGONAL, colour);
            // Kind 1 is hatched; other kinds reaching this branch get a hollow brush, which leaves
            // what lies beneath the ellipse visible.
            CGdiObject* oldBrush = riser->m_nMarkKind == 1 ? dc->SelectObject(&hatch)
                                                            : dc->SelectStockObject(HOLLOW_BRUSH);
            dc->Ellipse(d.left, d.top, d.right, d.bottom);
            dc->SelectObject(oldBrush);
        }
        RestorePen(dc, oldPen);
    }
    if (!riser->m_strLabel.IsEmpty()) {
        // The label is drawn through a temporary text entity that borrows the riser's colour,
        // layer and selection state, so it goes through the ordinary text path. This also happens
        // for colour 10, which is passed on.
        CText label;
        label.m_Text = riser->m_strLabel;
        label.m_ptOrigin = riser->m_ptLabel;
        label.m_Color = riser->m_Color;
        label.m_nLayer = riser->m_nLayer;
        label.m_nSelect = riser->m_nSelect;
        label.m_bSelChange = riser->m_bSelChange;
        // The text part is a member shared with other text drawing, so its value is saved and put
        // back around this one call.
        const int savedPart = m_bTextPart;
        m_bTextPart = 1;
        DrawTextEntity(dc, &label, offset, angle, rotationOrigin, scale, scaleOrigin, color);
        m_bTextPart = savedPart;
    }
    if (riser->m_nSelect || riser->m_bSelChange)
        DrawSelectionMarks(dc, riser);
}
