// CEntityRenderer: whether an entity can show in the area being painted.
// Lines, circles and arcs are rejected by bounds in world units, paints by
// their polygon and texts line by line; other kinds always draw.

#include "render/EntityRenderer.h"

#include "document/DataContainer.h"
#include "document/PageBounds.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "common/GeometryHelpers.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiTableHold.h"
#include "platform/gdi/Rgn.h"
#include "render/PaintState.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

KvPaintClip& KvPaintClipBox()
{
    static KvPaintClip clip;
    return clip;
}

namespace {

// The paint box of a page's screen walk, kept while the walk lasts (the
// view's placement holds meanwhile), with the device box it came from:
// every entity's view test asks for it.
struct KeptPaintBox {
    const CEntityRenderer* walker = nullptr;
    bool kept = false;
    RECT device{};
    CDoubleRect world;
};

KeptPaintBox& TheKeptPaintBox()
{
    thread_local KeptPaintBox box;
    return box;
}

} // namespace

namespace {

// The lines of a text as IsTextInView measures them: each paragraph as
// CStringEx::GetParagraphText gives it, its leading marker taken off and
// "WW" added, in one buffer kept per thread (every text of a page is
// measured at each paint). f(n, line) returns false to stop.
template <typename F>
void ForEachViewLine(const CStringEx& text, F&& f)
{
    thread_local CStringEx line;
    const std::wstring& s = text.str();
    std::wstring& b = line.str();
    for (size_t start = 0, n = 0;; ++n) {
        const size_t lf = s.find(L'\n', start);
        if (lf == std::wstring::npos && start >= s.size())
            return;
        // The character before a line feed (the CR of a pair) is left out.
        const size_t count = lf == std::wstring::npos ? s.size() - start : lf > start ? lf - start - 1 : 0;
        b.assign(s, start, count);
        CEntityRenderer::StripLeadingMarker(line);
        b += L"WW";
        if (!f(static_cast<int>(n), static_cast<const CStringEx&>(line)) || lf == std::wstring::npos)
            return;
        start = lf + 1;
    }
}

} // namespace

BOOL CEntityRenderer::GetPaintWorldBox(CDC* dc, CDoubleRect& box, RECT& device) const
{
    const KvPaintClip& clip = KvPaintClipBox();
    if (clip.valid) {
        device = clip.rect;
    } else {
        const int kind = dc ? dc->GetClipBox(&device) : ERROR;
        if (kind == ERROR || kind == NULLREGION)
            return FALSE;
    }
    KeptPaintBox& keptBox = TheKeptPaintBox();
    const bool walking = keptBox.walker == this;
    if (walking && keptBox.kept && device.left == keptBox.device.left && device.top == keptBox.device.top &&
        device.right == keptBox.device.right && device.bottom == keptBox.device.bottom) {
        box = keptBox.world;
        return TRUE;
    }
    CDoubleRect corners;
    DeviceRectToWorldCorners(&device, corners);
    box = CDoubleRect(std::min(corners.x1, corners.x2), std::min(corners.y1, corners.y2),
                      std::max(corners.x1, corners.x2), std::max(corners.y1, corners.y2));
    if (walking) {
        keptBox.kept = true;
        keptBox.device = device;
        keptBox.world = box;
    }
    return TRUE;
}

BOOL CEntityRenderer::IsEntityInView(CDC* dc, CEntity* e, CDoublePoint* offset, double angle,
                                     CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int)
{
    if ((m_pOwner && !m_pView) || m_bPrinting || m_bMetafile || (dc && dc->IsPrinting()))
        return TRUE;
    const BOOL text = e->m_nType == ENTITY_TEXT;
    if (text && m_pSymbol) {
        if (static_cast<CText*>(e)->m_Text.CompareNoCase(L"*IE") == 0 || angle != 0.0)
            return TRUE;
    }
    if (text && m_bFormat) {
        const CString& t = static_cast<CText*>(e)->m_Text;
        if (!t.IsEmpty() && t[0] == L'*')
            return TRUE;
    }
    // A symbol whose attributes are edited in place shows its texts only.
    const KvAttributeEditState& edit = KvAttributeEdit();
    if (m_pSymbol && edit.on && edit.second && edit.symbol == m_pSymbol)
        return text;
    switch (e->m_nType) {
    case ENTITY_LINE:
    case ENTITY_CIRCLE:
    case ENTITY_ARC:
    case ENTITY_PAINT:
    case ENTITY_TEXT:
        break;
    default:
        // Every other kind draws wherever it lies.
        return TRUE;
    }
    CDoubleRect world;
    RECT device{};
    if (!GetPaintWorldBox(dc, world, device))
        return TRUE;
    const double minX = world.x1, minY = world.y1, maxX = world.x2, maxY = world.y2;
    switch (e->m_nType) {
    case ENTITY_LINE: {
        if (!m_pPrevPen)
            return TRUE;
        CDoublePoint a = m_pPrevPen->GetFirstPoint();
        CDoublePoint b = static_cast<CLine*>(e)->m_Point;
        PlacePoint(a, offset, angle, rotationOrigin, scale, scaleOrigin);
        PlacePoint(b, offset, angle, rotationOrigin, scale, scaleOrigin);
        // Ends on opposite sides pass even when the segment misses the box.
        if ((a.x < minX && b.x < minX) || (a.x > maxX && b.x > maxX) || (a.y < minY && b.y < minY) ||
            (a.y > maxY && b.y > maxY))
            return FALSE;
        return TRUE;
    }
    case ENTITY_CIRCLE:
    case ENTITY_ARC: {
        // Arcs are tested as their full circle.
        if (e->IsOval())
            return TRUE;
        CDoublePoint centre = e->GetFirstPoint();
        const double radius = e->m_nType == ENTITY_CIRCLE ? static_cast<CCircle*>(e)->m_dRadius
                                                          : static_cast<CArc*>(e)->m_dRadius;
        PlacePoint(centre, offset, angle, rotationOrigin, scale, scaleOrigin);
        const double r = radius * scale;
        if (minX > centre.x + r || maxX < centre.x - r || minY > centre.y + r || maxY < centre.y - r)
            return FALSE;
        return TRUE;
    }
    case ENTITY_PAINT:
        return IsPaintInView(static_cast<CPaint*>(e), world);
    case ENTITY_TEXT:
        return IsTextInView(dc, static_cast<CText*>(e), offset, angle, rotationOrigin, scale, scaleOrigin, world,
                            device);
    default:
        return TRUE;
    }
}

namespace {

// How the screen walk may pass an entity by (CPageBounds::ScreenRects).
// A text whose view box (world units, as IsTextInView makes it on the page)
// lies two pixels or more apart from the painted area: the view test would
// refuse it.
constexpr unsigned char kPassViewBox = 1;
// A polyline or connect line whose drawing (its points, a connect line's
// further wires, shifts and end marks, in world units) lies further from
// the painted area than the widest pen reaches: its drawing would ink
// nothing there.
constexpr unsigned char kPassInk = 2;

void Extend(CDoubleRect& r, const CDoublePoint& p)
{
    r.x1 = std::min(r.x1, p.x);
    r.y1 = std::min(r.y1, p.y);
    r.x2 = std::max(r.x2, p.x);
    r.y2 = std::max(r.y2, p.y);
}

CDoubleRect PointRect(const CDoublePoint& p)
{
    return CDoubleRect(p.x, p.y, p.x, p.y);
}

// Everything DrawElecLine may draw: each further wire, the shifts of its
// ends (at most eight pitches), the pieces between symbols (up to 3.5 past
// an end) and the end marks (half the dot size or 13 units).
CDoubleRect ConnectLineReach(const CElecLine& line)
{
    const CDoublePoint& start = line.m_ptStart;
    const CDoublePoint& end = line.m_ptEnd;
    CDoubleRect r = PointRect(start);
    Extend(r, end);
    const double wires = line.m_nPhaseStart == 215 ? 0.0 : std::max(0, line.m_nPhaseStart - 1);
    const double shift = 8.0 * std::max({line.m_nPitchX, line.m_nPitchY, line.m_nPitchT});
    if (IsNearWithin1(start.x, end.x)) {
        r.x2 += wires * line.m_nPitchX;
        r.y1 -= shift;
    } else {
        r.y1 -= wires * line.m_nPitchY;
        r.x2 += shift;
    }
    const double reach = std::max(line.m_nMarkSize / 2.0, 13.0) + 4.0;
    r.x1 -= reach;
    r.y1 -= reach;
    r.x2 += reach;
    r.y2 += reach;
    return r;
}

// The screen walk's tests of a page's entities (world units: they hold at
// any zoom); IsTextInView's line boxes are asked of the renderer.
void FillScreenRects(CEntityRenderer& renderer, const CPageBounds& kept, CPageBounds::ScreenRects& out)
{
    const size_t count = kept.entities.size();
    out.how.assign(count, 0);
    out.rects.assign(count, CDoubleRect());
    CDoublePoint offset, rotationOrigin, scaleOrigin;
    for (size_t i = 0; i < count; ++i) {
        CEntity* e = kept.entities[i];
        if (!e)
            continue;
        CDoubleRect& r = out.rects[i];
        if (e->m_nType == ENTITY_TEXT) {
            // IsTextInView on the page: no symbol, no placement.
            auto* text = static_cast<CText*>(e);
            if (text->m_bVertical && text->m_dAngle != 0.0)
                continue;
            if (text->m_nAreaKind == 1) {
                if (text->m_dAngle != 0.0)
                    continue;
                r = text->m_rcArea;
                r.NormalizeRect();
                out.how[i] = kPassViewBox;
                continue;
            }
            const double pitch = text->m_dHeight * 1.0 + text->m_dLineSpace;
            ForEachViewLine(text->m_Text, [&](int n, const CStringEx& line) {
                CDoublePoint corners[4];
                const int turned = renderer.GetTextLineCorners(nullptr, text, line, &offset, 0, &rotationOrigin, 1.0,
                                                               &scaleOrigin, n * pitch, corners, 1);
                if (n == 0)
                    r = PointRect(corners[0]);
                for (int k = 0; k < (turned ? 4 : 2); ++k)
                    Extend(r, corners[k]);
                out.how[i] = kPassViewBox;
                return true;
            });
        } else if (e->m_nType == ENTITY_PLLINE && typeid(*e) == typeid(CPlLine)) {
            // DrawPolyline's points.
            const auto* pl = static_cast<const CPlLine*>(e);
            r = PointRect(pl->m_ptStart);
            for (int k = 0; pl->m_pPoints && k < pl->m_nCount; ++k)
                Extend(r, pl->m_pPoints[k]);
            out.how[i] = kPassInk;
        } else if (e->m_nType == ENTITY_ELECLINE && typeid(*e) == typeid(CElecLine)) {
            // (A plain connect line has no position marks.)
            r = ConnectLineReach(*static_cast<const CElecLine*>(e));
            out.how[i] = kPassInk;
        }
    }
}

} // namespace

namespace {

// Whether the page was painted whole before, unchanged since, without kept
// rectangles (the last such page of the thread): making them costs more than
// a walk's view tests, so the first whole paint of a page (its opening, the
// paint after an edit) walks without them and a repaint of it makes them.
// Only when they are made depends on this, never what is drawn.
bool PaintedWholeBefore(CDataContainer& page)
{
    struct Painted {
        const CDataContainer* page = nullptr;
        const CEntityList* list = nullptr;
        unsigned long long serial = 0, changes = 0, stamp = 0;
    };
    thread_local Painted last;
    const CEntityList* list = page.m_pList;
    const Painted now{&page, list, static_cast<unsigned long long>(list->GetListSerial()),
                      static_cast<unsigned long long>(list->GetChangeCount()), CEntity::GetChangeStamp()};
    const bool before = last.page == now.page && last.list == now.list && last.serial == now.serial &&
                        last.changes == now.changes && last.stamp == now.stamp;
    last = before ? Painted{} : now;
    return before;
}

} // namespace

// The page's own list drawn on the screen: what lies apart from the painted
// area is passed by the page's kept rectangles (document/PageBounds.h), so
// that a scroll step that paints a band does not test every entity of the
// page, and what lies wholly inside it is drawn without its view test, which
// would pass it (reading each text's string and measuring its lines at every
// paint). A part of the window makes the rectangles when none are kept, and
// so does a whole paint of a page painted whole before (PaintedWholeBefore);
// they hold until the page changes, and the searches make the same ones.
void CEntityRenderer::DrawPageEntityList(CDC* dc, CDataContainer* page)
{
    if (!page || !page->m_pList || page->m_pList->IsEmpty())
        return;
    // Each entity selects and restores its pen and font: the drawing-object
    // table is taken once for the walk instead of at every call.
    CGdiTableHold hold;
    // Where IsEntityInView passes every entity, so does this walk.
    const bool screen = dc && !(m_pOwner && !m_pView) && !m_bPrinting && !m_bMetafile && !m_bLayerFilter &&
                        !m_pSymbol && !dc->IsPrinting();
    // Every point of the walk converts with the placement it starts with.
    DeviceFrame deviceFrame(*this, screen);
    // The walk keeps its paint box for every entity's view test; a walk
    // within it (another renderer's) keeps its own and gives this one back.
    struct KeepBox {
        KeptPaintBox saved;
        explicit KeepBox(const CEntityRenderer* walker) : saved(TheKeptPaintBox())
        {
            TheKeptPaintBox() = KeptPaintBox{walker};
        }
        ~KeepBox() { TheKeptPaintBox() = saved; }
    } keepBox(screen ? this : nullptr);
    CDoubleRect world;
    RECT device{};
    std::shared_ptr<const CPageBounds> kept;
    if (screen && GetPaintWorldBox(dc, world, device)) {
        kept = CPageBounds::Kept(*page);
        const bool wholeClient = !m_rcPaint.IsRectEmpty() && device.left <= m_rcPaint.left &&
                                 device.top <= m_rcPaint.top && device.right >= m_rcPaint.right &&
                                 device.bottom >= m_rcPaint.bottom;
        if (!kept && (!wholeClient || PaintedWholeBefore(*page)))
            kept = CPageBounds::For(*page);
    }
    if (!kept) {
        DrawEntityList(dc, page->m_pList, -1);
        return;
    }
    const CPageBounds::ScreenRects& screenRects =
        kept->Screen([this](const CPageBounds& bounds, CPageBounds::ScreenRects& out) {
            FillScreenRects(*this, bounds, out);
        });
    // The painted area widened by what the view test's device rounding may
    // add (texts), and by the widest pen a polyline or connect line may take
    // here and its joins (a mitre reaches a pen's width past a corner).
    auto widened = [&](int pixels) {
        RECT r{device.left - pixels, device.top - pixels, device.right + pixels, device.bottom + pixels};
        CDoubleRect w;
        DeviceRectToWorld(&r, w);
        return w;
    };
    const int rop = dc->GetROP2();
    const bool passTexts = rop != R2_NOT && !m_bFormat;
    const bool passInk = rop != R2_XORPEN && !m_pPrintVariants;
    const CDoubleRect textBox = widened(2);
    const CDoubleRect inkBox = widened(ScaledPenWidth(dc, 10) + 3);
    // A text whose view box lies inside the painted area by the view test's
    // device rounding and more: its first line's device box is inside too.
    CDoubleRect textInside = widened(-3);
    if (device.right - device.left <= 8 || device.bottom - device.top <= 8) {
        // Too small to narrow: no box lies inside this one.
        textInside.x1 = textInside.y1 = 1.0;
        textInside.x2 = textInside.y2 = 0.0;
    }
    // Pixels per world unit, the smaller of both ways: a text at least two
    // pixels high and wide has a device box the truncation cannot empty.
    const double perUnit = m_device.on ? std::min(std::fabs(m_device.fx), std::fabs(m_device.fy)) : 0.0;
    auto textSeen = [&](const CEntity* e) {
        const auto* text = static_cast<const CText*>(e);
        return e->m_nType == ENTITY_TEXT && !text->m_bVertical && text->m_dAngle == 0.0 && text->m_nAreaKind != 1 &&
               text->m_dPitch >= 0.0 && text->m_dHeight * perUnit >= 2.0 &&
               text->m_dHeight * text->m_dWratio * perUnit >= 2.0;
    };
    CDoublePoint offset, rotationOrigin, scaleOrigin;
    const size_t count = kept->entities.size();
    for (size_t i = 0; i < count; ++i) {
        CEntity* e = kept->entities[i];
        POSITION at = kept->positions[i];
        if (!e)
            continue;
        // Apart from the area: the view test would refuse it, or its drawing
        // would ink nothing here. Only what the whole walk leaves for it
        // stays: its place, what a connect line's drawing notes of itself,
        // and (below) the pen the next line starts from. A line's own start
        // is left as it is, as the whole walk leaves it: a line given its
        // start here would take its move pen with it when it is deleted,
        // where an unpainted one leaves the pen.
        const unsigned char how = screenRects.how[i];
        bool pass = kept->paintByRect[i] && CPageBounds::Misses(kept->rects[i], world);
        if (!pass && how == kPassViewBox)
            pass = passTexts && CPageBounds::Misses(screenRects.rects[i], textBox);
        else if (!pass && how == kPassInk)
            pass = passInk && !e->m_nSelect && !e->m_bSelChange && CPageBounds::Misses(screenRects.rects[i], inkBox);
        if (pass) {
            e->m_Pos = at;
            if (how == kPassInk && e->m_nType == ENTITY_ELECLINE) {
                // DrawElecLine notes which way the line runs.
                auto* line = static_cast<CElecLine*>(e);
                const CDoublePoint a = line->m_ptStart, b = line->m_ptEnd;
                if (std::fabs(a.x - b.x) >= 1e-10 || std::fabs(a.y - b.y) >= 1e-10)
                    line->m_bHorizontal =
                        std::fabs(a.x - b.x) < 1.0 ? WORD{0} : std::fabs(a.y - b.y) < 1.0 ? WORD{1} : WORD{2};
            }
        } else {
            // Wholly inside: the view test would pass it (DrawListEntry
            // without it, as it goes on a screen walk).
            bool seen = false;
            if (kept->paintByRect[i])
                seen = CPageBounds::Inside(kept->rects[i], world);
            else if (how == kPassViewBox)
                seen = passTexts && CPageBounds::Inside(screenRects.rects[i], textInside) && textSeen(e);
            if (seen) {
                e->m_Pos = at;
                if (e->m_nType == ENTITY_SYMBOL || IsLayerVisible(e->m_nLayer, e))
                    DrawEntityTransformed(dc, e, &offset, 0.0, &rotationOrigin, 1.0, &scaleOrigin, -1);
            } else {
                DrawListEntry(dc, e, at, &offset, 0.0, &rotationOrigin, 1.0, &scaleOrigin, -1);
            }
        }
        SetPenPosition(e, &at);
    }
}

BOOL CEntityRenderer::IsPaintInView(CPaint* paint, const CDoubleRect& world)
{
    if (m_pSymbol || !paint->m_pPoints || paint->m_nCount == 0)
        return TRUE;
    // The page's own points: a paint is never placed by a walk.
    if (world.PilesUpPoly(paint->m_nCount, paint->m_pPoints))
        return TRUE;
    // The box may lie wholly inside the polygon.
    std::vector<POINT> points(paint->m_nCount);
    for (int i = 0; i < paint->m_nCount; ++i)
        points[i] = POINT{static_cast<LONG>(paint->m_pPoints[i].x), static_cast<LONG>(paint->m_pPoints[i].y)};
    CRgn region;
    if (!region.CreatePolygonRgn(points.data(), paint->m_nCount, WINDING))
        return TRUE;
    const int cx = static_cast<int>((world.x1 + world.x2) / 2);
    const int cy = static_cast<int>((world.y1 + world.y2) / 2);
    return region.PtInRegion(cx, cy) ? TRUE : FALSE;
}

void CEntityRenderer::PlaceBySymbol(CDoublePoint& p, const CDoublePoint* offset, int degrees,
                                    const CDoublePoint* rotationOrigin, double scale,
                                    const CDoublePoint* scaleOrigin) const
{
    if (offset)
        p.Offset(*offset);
    PlaceByEnclosing(p);
    if (degrees != 0 && rotationOrigin)
        p.Rotate(degrees * 0.017453292, *rotationOrigin);
    if (scaleOrigin)
        p.Scaling(*scaleOrigin, scale);
}

BOOL CEntityRenderer::IsTextInView(CDC* dc, CText* text, CDoublePoint* offset, double angle,
                                   CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin,
                                   const CDoubleRect& world, const RECT& device)
{
    if (dc && dc->GetROP2() == R2_NOT)
        return TRUE;
    const CString& code = text->m_Text;
    const BOOL attributeCode = m_pSymbol && code.GetLength() > 2 && code[0] == L'*';
    if (text->m_bVertical && (text->m_dAngle != 0.0 || m_pSymbol)) {
        if (attributeCode)
            m_pSymbol->GetAttTextSeeCheck(code);
        return TRUE;
    }
    const int degrees = static_cast<int>(angle);
    BOOL result = FALSE;
    if (text->m_nAreaKind == 1) {
        if (!m_pSymbol && degrees == 0 && text->m_dAngle == 0.0) {
            CDoubleRect area = text->m_rcArea;
            area.NormalizeRect();
            result = world.PilesUpRect(area) || world.InclusionRect(area);
        } else if (m_pSymbol) {
            const CDoubleRect& a = text->m_rcArea;
            CDoublePoint c[4] = {{a.x1, a.y1}, {a.x2, a.y1}, {a.x2, a.y2}, {a.x1, a.y2}};
            CDoubleRect placed;
            for (int i = 0; i < 4; ++i) {
                PlaceBySymbol(c[i], offset, degrees, rotationOrigin, scale, scaleOrigin);
                if (i == 0)
                    placed = CDoubleRect(c[0].x, c[0].y, c[0].x, c[0].y);
                placed.x1 = std::min(placed.x1, c[i].x);
                placed.y1 = std::min(placed.y1, c[i].y);
                placed.x2 = std::max(placed.x2, c[i].x);
                placed.y2 = std::max(placed.y2, c[i].y);
            }
            result = world.PilesUpRect(placed) || world.InclusionRect(placed);
            if (attributeCode)
                m_pSymbol->GetAttTextSeeCheck(code);
        } else {
            result = TRUE;
        }
    } else {
        const double pitch = text->m_dHeight * scale + text->m_dLineSpace;
        // Every text of a page passes here at each paint: its own string is
        // read in place, and each line measured in one buffer kept per thread.
        const CStringEx* measured = &text->m_Text;
        CStringEx value;
        if (attributeCode) {
            // An attribute without a value still takes two lines, so the
            // comment above a contact is not cut off.
            const CSymAttText* att = m_pSymbol->GetAttTextSeeCheck(code);
            value = att ? att->m_Value : CStringEx(L"接点上コメントが\n欠けてしまうので");
            measured = &value;
        }
        ForEachViewLine(*measured, [&](int n, const CStringEx& line) {
            CDoublePoint corners[4];
            const int turned = GetTextLineCorners(dc, text, line, offset, degrees, rotationOrigin, scale, scaleOrigin,
                                                  n * pitch, corners, 1);
            if (turned) {
                POINT poly[4];
                for (int i = 0; i < 4; ++i) {
                    CPoint d;
                    WorldToDevicePoint(&corners[i], d);
                    poly[i] = d;
                }
                CRgn region;
                result = region.CreatePolygonRgn(poly, 4, WINDING) && region.RectInRegion(&device);
            } else {
                CPoint a, b;
                WorldToDevicePoint(&corners[0], a);
                WorldToDevicePoint(&corners[1], b);
                CRect box(a, b);
                box.NormalizeRect();
                if (dc && !KvPaintClipBox().valid)
                    result = dc->RectVisible(&box);
                else
                    result = CRect().IntersectRect(&box, &device);
            }
            return !result;
        });
    }
    if (!result && m_pSymbol) {
        // Counted as used, so it is not drawn later among the missing ones.
        CString value;
        m_pSymbol->GetAttText(code, value);
    }
    return result;
}

int CEntityRenderer::GetTextLineCorners(CDC*, CText* text, const CStringEx& line, const CDoublePoint* offset,
                                        int degrees, const CDoublePoint* rotationOrigin, double scale,
                                        const CDoublePoint* scaleOrigin, double lineOffset, CDoublePoint corners[4],
                                        int applyPlacement)
{
    CDoublePoint anchor = text->m_ptOrigin;
    if (offset)
        anchor.Offset(*offset);
    if (applyPlacement) {
        if (degrees != 0 && rotationOrigin)
            anchor.Rotate(degrees * 0.017453292, *rotationOrigin);
        if (scaleOrigin)
            anchor.Scaling(*scaleOrigin, scale);
    }
    if (m_pSymbol)
        PlaceByEnclosing(anchor);
    const double size = text->m_dHeight * scale;
    // Corners: top-left, bottom-left, bottom-right, top-right.
    double left = anchor.x, right = anchor.x, top = anchor.y, bottom = anchor.y;
    if (!text->m_bVertical) {
        top -= lineOffset;
        bottom -= lineOffset;
        const double w = line.GetTextWidth(size, text->m_dWratio, text->m_dPitch);
        const double h = size;
        switch (text->m_nPosiH) {
        case 0: left -= w / 2; right += w / 2; break;
        case 1: right += w; break;
        case 2: left -= w; break;
        default: break;
        }
        switch (text->m_nPosiV) {
        case 0: bottom -= h; break;
        case 1: top += h / 2; bottom -= h / 2; break;
        case 2: top += h; break;
        default: break;
        }
        bottom -= 0.2 * h;
    } else {
        const double column = text->m_nVertLineDir == 1 ? -lineOffset : lineOffset;
        left += column;
        right += column;
        const double l = line.GetTextHeight(size, text->m_dPitch);
        const double e = size;
        switch (text->m_nPosiH) {
        case 0: top += l / 2; bottom -= l / 2; break;
        case 1: bottom -= l; break;
        case 2: top += l; break;
        default: break;
        }
        switch (text->m_nPosiV) {
        case 0: right += e; break;
        case 1: left -= e / 2; right += e / 2; break;
        case 2: left -= e; break;
        default: break;
        }
    }
    CDoublePoint box[4] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
    for (CDoublePoint& p : box) {
        if (text->m_dAngle != 0.0)
            p.Rotate(text->m_dAngle * 0.017453292, anchor);
        if (degrees != 0 && rotationOrigin)
            p.Rotate(degrees * 0.017453292, *rotationOrigin);
    }
    double total = degrees + text->m_dAngle;
    if (total >= 360.0)
        total -= 360.0;
    // Only the four right angles count as unturned: 359.5 degrees is a turned
    // text (near 0 from below is not near 0 here).
    const BOOL square = IsNearWithin1(total, 0.0) || IsNearWithin1(total, 90.0) || IsNearWithin1(total, 180.0) ||
                        IsNearWithin1(total, 270.0);
    if (square) {
        // The turned box's own top-left and bottom-right; the caller
        // normalises the device rectangle they span.
        corners[0] = box[0];
        corners[1] = box[2];
        return 0;
    }
    for (int i = 0; i < 4; ++i)
        corners[i] = box[i];
    return 1;
}
