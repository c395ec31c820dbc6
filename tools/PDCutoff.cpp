/*
 * Cuts the drawing along a rectangle or circle given by two clicks. The second click runs Clip,
 * which searches the area, selects what it finds, copies the usable elements into a work list and
 * turns them into flat records for the cutter. The result replaces the selected originals, or,
 * when copying with restore, only a frame may be added. A copied part goes to the paste buffer and
 * on to the paste starter. Duplicates and records are released along the way, and the page info is
 * put back at the end.
 */
#include "tools/PDCutoff.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "common/CircleCuts.h"
#include "common/EntityCopy.h"
#include "document/DataContainer.h"
#include "fileformats/kvfile/DataApl.h"
#include "fileformats/kvfile/DataInfo.h"
#include "outside/areacut/Cutoff.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/DataMemConv.h"
#include "platform/afx/View.h"
#include "render/EntitySearch.h"
#include "settings/ProgramSettings.h"
#include "tools/EntityListBuilders.h"
#include "tools/ToolSupport.h"

#include <algorithm>
#include <cmath>

using namespace kvtools;

namespace {

constexpr UINT IDS_CUTOFF_NAME = 24567;
constexpr UINT IDS_CUTOFF_FIRST = 24017;
constexpr UINT IDS_CUTOFF_SECOND = 24025;
constexpr int kCutoffBandBox = 15;
constexpr int kCutoffBandCircle = 19;

BOOL NoCutoffPaste(CView*, const CString&, int, const CDoublePoint&, BOOL) { return FALSE; }

// Starts on a stand-by function that does nothing and answers FALSE, so Clip can call the pointer
// without a null test.
KvCutoffPasteStarter g_cutoffPasteStarter = &NoCutoffPaste;

bool PointOutside(const CDoublePoint& c, double r, const CDoublePoint& p)
{
    const double centre[2] = {c.x, c.y};
    const double point[2] = {p.x, p.y};
    return IsOutsideRadius(centre, r, point) != 0;
}

// Both ends outside and no crossing.
bool SegmentOutside(const CDoublePoint& c, double r, const CDoublePoint& a, const CDoublePoint& b)
{
    // An end inside already settles it. Two ends outside are not enough: with radius 10 around the
    // origin, a segment from (-20, 0) to (20, 0) still passes through.
    if (!PointOutside(c, r, a) || !PointOutside(c, r, b))
        return false;
    const double centre[2] = {c.x, c.y};
    const double from[2] = {a.x, a.y};
    const double to[2] = {b.x, b.y};
    double cross1[2], cross2[2];
    return CrossCircleWithSegment(centre, r, from, to, cross1, cross2) == 0;
}

bool ArcOutside(const CArc& arc, const CDoublePoint& c, double r)
{
    // A clockwise arc is the same span run the other way.
    double start = arc.m_dStartAngle;
    double sweep = arc.m_dSweepAngle;
    // For example, start 90 and sweep -30 degrees become start 60 and sweep 30.
    if (sweep < 0.0) {
        start += sweep;
        sweep = -sweep;
    }
    const double clip[2] = {c.x, c.y};
    const double centre[2] = {arc.m_ptCenter.x, arc.m_ptCenter.y};
    double pieces[4];
    int tooShort = 0;
    if (ClipArcToCircle(clip, r, centre, arc.m_dRadius, start, sweep, pieces, &tooShort) > 0)
        return false;
    // An arc reported as too short counts as outside, so PrepareElements leaves it out of the cut.
    if (tooShort != 0)
        return true;
    // No crossing on the span: it lies wholly inside or wholly outside.
    const CDoublePoint from(arc.m_ptCenter.x + arc.m_dRadius * std::cos(arc.m_dStartAngle),
                            arc.m_ptCenter.y + arc.m_dRadius * std::sin(arc.m_dStartAngle));
    return PointOutside(c, r, from);
}

} // namespace

void KvSetCutoffPasteStarter(KvCutoffPasteStarter starter)
{
    // Null puts the do-nothing starter back, which keeps the pointer callable.
    g_cutoffPasteStarter = starter != nullptr ? starter : &NoCutoffPaste;
}

KvCutoffPasteStarter KvCutoffPasteStarterInForce() { return g_cutoffPasteStarter; }

// Answers true only for an element taken to be wholly outside, which is then left out of the cut.
// movePen supplies the start of a line and is not used for other kinds.
bool KvCutoffOutsideCircle(const CEntity& e, const CEntity* movePen, const CDoublePoint& c, double r)
{
    switch (e.m_nType) {
    case ENTITY_LINE: {
        if (movePen == nullptr)
            return false;  // the preparation refuses it
        return SegmentOutside(c, r, movePen->GetFirstPoint(), static_cast<const CLine&>(e).m_Point);
    }
    case ENTITY_CIRCLE: {
        const auto& circle = static_cast<const CCircle&>(e);
        const double clip[2] = {c.x, c.y};
        const double centre[2] = {circle.m_ptCenter.x, circle.m_ptCenter.y};
        double angles[2];
        const bool crossTwice = GetArcInsideCircle(clip, r, centre, circle.m_dRadius, angles) != 0;
        // Two crossings mean part of the outline is inside. Without them, a centre outside or a
        // larger radius means the outline stays clear: a circle of radius 8 around a concentric
        // cut of radius 5 surrounds it without entering.
        return !crossTwice && (PointOutside(c, r, circle.m_ptCenter) || r < circle.m_dRadius);
    }
    case ENTITY_ARC:
        return ArcOutside(static_cast<const CArc&>(e), c, r);
    case ENTITY_PLLINE: {
        const auto& pl = static_cast<const CPlLine&>(e);
        // A polyline without further points is judged by its start alone.
        if (pl.m_pPoints == nullptr || pl.m_nCount == 0)
            return PointOutside(c, r, pl.m_ptStart);
        CDoublePoint from = pl.m_ptStart;
        for (int i = 0; i < pl.m_nCount; ++i) {
            if (!SegmentOutside(c, r, from, pl.m_pPoints[i]))
                return false;
            // Each segment starts where the last one ended; one that touches the circle is enough
            // to keep the whole polyline.
            from = pl.m_pPoints[i];
        }
        return true;
    }
    case ENTITY_TEXT: {
        // Text is judged by its bounding box. The centre alone would miss a circle that only
        // reaches a corner, so the four edges are tested as well.
        CDoubleRect area = const_cast<CEntity&>(e).GetArea(nullptr);
        area.NormalizeRect();
        const CDoublePoint mid((area.x1 + area.x2) / 2, (area.y1 + area.y2) / 2);
        if (!PointOutside(c, r, mid))
            return false;
        const CDoublePoint k[4] = {{area.x1, area.y1}, {area.x2, area.y1}, {area.x2, area.y2}, {area.x1, area.y2}};
        for (int i = 0; i < 4; ++i)
            if (!SegmentOutside(c, r, k[i], k[(i + 1) % 4]))
                return false;
        return true;
    }
    default:
        // Kinds without a test here count as not outside and stay in the cut.
        return false;
    }
}

void CPDCutoff::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? IDS_CUTOFF_FIRST : IDS_CUTOFF_SECOND);
}

UINT CPDCutoff::NameId() const { return IDS_CUTOFF_NAME; }

int CPDCutoff::Back()
{
    return DropBand(*this, true);
}

// At most one point is pending, so a single step back ends the command's input.
int CPDCutoff::Cancel() { return Back(); }

void CPDCutoff::ShowInputBar() { HideBar(*this); }

void CPDCutoff::ToggleInputMode()
{
    if (m_nPoints != 1)
        return;
    m_inputMode = (m_inputMode + 1) % 3;
    ShowInputBar();
}

void CPDCutoff::ApplyTypedInput()
{
    // No typed coordinates: the span is given by the mouse only.
    GetInputBar();
}

void CPDCutoff::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr)
        return;
    // The shape is read from the settings at each click; any method other than 1 draws and cuts as
    // a box.
    const int circle = TheProgramSettings().cutoff.method == 1 ? 1 : 0;
    if (m_nPoints == 0) {
        m_points[0] = *point;
        m_nPoints = 1;
        SendToToolView(*this, VM_BAND_CREATE, circle != 0 ? kCutoffBandCircle : kCutoffBandBox,
                       reinterpret_cast<LPARAM>(m_points));
    } else {
        // The step count and band are reset before the cut, but m_points[0] still holds the first
        // corner, which Clip reads.
        m_nPoints = 0;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        Clip(*point);
    }
    Start();
    ShowInputBar();
}

// Fills out with duplicates and trims the selection to match. Answers the number of elements, not
// counting pens, or -1 for a line without its pen. In that case out may already hold duplicates,
// which the caller must delete.
int CPDCutoff::PrepareElements(int circle, const CDoublePoint& centre, double radius, CObList& out)
{
    int count = 0;
    for (POSITION pos = m_pSelection->GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the current position is kept for RemoveAt and the walk can
        // continue after a removal.
        const POSITION here = pos;
        auto* e = static_cast<CEntity*>(m_pSelection->GetNext(pos));
        CEntity* pen = nullptr;
        if (e->m_nType == ENTITY_LINE) {
            // The start of a line is in the pen directly before it in the document, not
            // necessarily in the selection.
            CEntity* before = m_pDataContainer->GetPrevEntity(e);
            if (before != nullptr && before->m_nType == ENTITY_MOVEPEN)
                pen = before;
        }
        // Locked elements stay as they are: neither cut nor copied.
        const bool locked = IsLayerLocked(e->m_nLayer) != 0;
        if (locked || (circle != 0 && KvCutoffOutsideCircle(*e, pen, centre, radius))) {
            // The view deletes by this flag, so an element left out of the cut must lose it or it
            // would vanish with the originals.
            if (e->m_nSelect != 0) {
                e->m_nSelect = 0;
                SendToToolView(*this, VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
            }
            m_pSelection->RemoveAt(here);
            continue;
        }
        if (e->m_nType == ENTITY_MOVEPEN)
            continue;  // its line brings it
        if (e->m_nType == ENTITY_LINE) {
            if (pen == nullptr)
                return -1;
            // The pen goes in ahead of its line, keeping the order the pair has in the document.
            out.AddTail(pen->Duplicate());
        }
        out.AddTail(e->Duplicate());
        ++count;
    }
    return count;
}

void CPDCutoff::Clip(const CDoublePoint& second)
{
    // The settings are copied once, so the whole cut works with the same values.
    const CProgramSettings::Cutoff settings = TheProgramSettings().cutoff;
    const int circle = settings.method == 1 ? 1 : 0;
    if (m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr)
        return;
    CDoubleRect span(m_points[0].x, m_points[0].y, second.x, second.y);
    span.NormalizeRect();
    // The clicks are the ends of a diameter: (0, 0) and (6, 8) give centre (3, 4) and radius 5.
    const CDoublePoint centre((m_points[0].x + second.x) / 2, (m_points[0].y + second.y) / 2);
    const double radius = std::hypot(second.x - m_points[0].x, second.y - m_points[0].y) / 2;
    CDoubleRect box = span;
    // The search takes a rectangle, so the circle is searched by its enclosing square, here (-2,
    // -1) to (8, 9). Elements found only in its corners are dropped later by PrepareElements.
    if (circle != 0)
        box = CDoubleRect(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);

    CEntitySearch search(m_pDataContainer, GetSearchContext());
    CEntityList* found = search.CollectInRect(box, static_cast<unsigned>(TheProgramSettings().search.filter), 0, 0,
                                              0, 0, 0, 0, 0, 0);
    ElementDone(*this);
    if (found == nullptr)
        return;
    auto* picked = new CObList(10);
    for (POSITION pos = found->GetHeadPosition(); pos;) {
        CEntity* e = found->GetNext(pos);
        e->m_nSelect = 1;  // what the view deletes
        picked->AddTail(e);
    }
    // Only the list is freed; the entities in it still belong to the document.
    delete found;
    AddSelectionList(picked);
    if (m_pSelection == nullptr)
        return;

    // A selection of nothing but fills, texts, measurements and symbols ends the command. One
    // element of another kind is enough to go on, and the rest then goes along with it.
    bool cuttable = false;
    for (POSITION pos = m_pSelection->GetHeadPosition(); pos && !cuttable;) {
        switch (static_cast<CEntity*>(m_pSelection->GetNext(pos))->m_nType) {
        case ENTITY_PAINT:
        case ENTITY_TEXT:
        case ENTITY_CIRCUMSTR:
        case ENTITY_MEASUREMENT:
        case ENTITY_SYMBOL: break;
        default: cuttable = true; break;
        }
    }
    if (!cuttable) {
        ClearSelection();
        return;
    }

    CObList work(10);
    // Covers both an empty result and a refused line; the duplicates made so far are deleted
    // before leaving.
    if (PrepareElements(circle, centre, radius, work) <= 0) {
        DeleteEntities(&work);
        ClearSelection();
        return;
    }

    // The conversions below receive the page info by pointer, so it is saved first and restored on
    // the last line.
    const CPageInfo savedPage = m_pDataContainer->m_PageInfo;
    CDataMemConv conv;
    DataInfo info{};
    DataApl apl{};
    UINT count = 0;
    entity* records = conv.DataStructConvert(&work, &m_pDataContainer->m_PageInfo, &info, &apl, count,
                                             m_pDataContainer->m_nPageNo, L"", 0);
    CCutoff cutter;
    entity* result = nullptr;
    if (records != nullptr)
        result = cutter.CutoffRect(span, records, count, settings.method, settings.copy, settings.frame1,
                                   settings.frame2);
    // The cut works on records, so the duplicates can go now. The originals have not been touched
    // yet.
    DeleteEntities(&work);
    if (records != nullptr)
        conv.FreeStructMemory(records, count);

    CView* view = GetView();
    if (result != nullptr) {
        // Copying with restore keeps the originals: nothing is deleted, and only the frame is
        // added if asked for.
        if (settings.copy != 0 && settings.restore != 0) {
            if (settings.frame1 != 0) {
                CObList frame(10);
                if (circle != 0)
                    AppendCircleEntity(&frame, centre, radius);
                else
                    AppendRectangleEntities(&frame, CDoublePoint(span.x1, span.y2), CDoublePoint(span.x2, span.y1));
                KvCommandHost().AddTransformedCopies(view, m_pDataContainer, &frame, TransformedCopyArgs());
                DeleteEntities(&frame);
            }
        } else {
            CObList made(10);
            // The originals are deleted only once the result has been converted, so a failed
            // conversion leaves them in the drawing.
            if (conv.DataConv(&made, &m_pDataContainer->m_PageInfo, &info, &apl, result, cutter.m_nCount) != 0) {
                SendToToolView(*this, VM_DELETE_SELECTION, 1, 1);
                KvCommandHost().AddTransformedCopies(view, m_pDataContainer, &made, TransformedCopyArgs());
            }
            DeleteEntities(&made);
        }
        ClearSelection();
        conv.FreeStructMemory(result, cutter.m_nCount);
        // The copied part replaces the contents of the paste buffer, which is emptied first. The
        // starter runs only after a successful conversion, with the second click as its point.
        if (cutter.m_pCopy != nullptr && cutter.m_nCopyCount > 0 && settings.copy != 0) {
            CDoublePoint origin;
            CObList* buffer = HasLiveView(*this) ? KvCommandHost().GetPasteBuffer(view, &origin) : nullptr;
            if (buffer != nullptr) {
                DeleteEntities(buffer);
                if (conv.DataConv(buffer, &m_pDataContainer->m_PageInfo, &info, &apl, cutter.m_pCopy,
                                  cutter.m_nCopyCount) != 0)
                    g_cutoffPasteStarter(view, m_pDataContainer->m_strPath, m_pDataContainer->m_nPageNo, second,
                                         settings.paste != 0 ? TRUE : FALSE);
            }
        }
    } else {
        ClearSelection();
    }
    // Released outside the branches, so the copy records also go when there was no result or no
    // paste buffer.
    if (cutter.m_pCopy != nullptr)
        conv.FreeStructMemory(cutter.m_pCopy, cutter.m_nCopyCount);
    cutter.m_pCopy = nullptr;
    cutter.m_nCopyCount = 0;
    m_pDataContainer->m_PageInfo = savedPage;
}
