/*
 * Makes stretched copies of picked elements and leaves the sources as they are.
 * BuildExpandedEntities walks the records; ExpandRecord duplicates each source and, by the
 * record's kind, has a helper shift only the points that the record names, either by an end code
 * or by a list of picked positions. Those positions are compared with the source's points, while
 * the offset is added to the copy's points at the same index. CalcExpandedCorner works out an
 * offset from a cursor position, and DuplicateEntitiesProcessed makes copies without any stretch.
 */
#include "common/ObjectExpansion.h"

#include "common/EntityCopy.h"
#include "common/GeometryHelpers.h"
#include "common/MeasureGripEdit.h"
#include "common/NumberText.h"
#include "common/Slide.h"
#include "geometry/GeoVector.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "platform/core/ObList.h"
#include "uitools/DoubleLine.h"

#include <cmath>

CDoublePoint CalcExpandedCorner(const CDoublePoint& base, double edgeAngle, const CDoublePoint& cursor)
{
    constexpr double kSame = 0.001;
    const double edge = NormalizeRadiansPi(edgeAngle);
    const double dir = NormalizeRadiansPi(base.Rad(cursor));
    // Within 0.001 radians of the edge direction there is no movement across the edge. The extra
    // tests take angles 0 and GEO_PI as the same edge seen from its two ends.
    if (std::fabs(edge - dir) < kSame || (edge == 0.0 && std::fabs(dir - GEO_PI) < kSame) ||
        (edge == GEO_PI && std::fabs(dir) < kSame))
        return CDoublePoint(0.0, 0.0);
    // A line with the edge's direction is laid through the cursor, and base is projected onto it.
    // For base (0, 0), edge angle 0 and cursor (30, 40) the offset is (0, 40).
    const CDoubleLine line(cursor, edge, 10.0);
    return line.Lvfcrsp(base) - base;
}

namespace {

CDoublePoint HalfOf(const CDoublePoint& d) { return CDoublePoint(d.x / 2.0, d.y / 2.0); }

bool IsPicked(const CArray<CDoublePoint>& picked, const CDoublePoint& p)
{
    for (INT_PTR i = 0; i < picked.GetSize(); ++i)
        if (picked[i] == p)
            return true;
    return false;
}

// Moves the copy's vertices that stand where the source's picked points
// stand. Compared with the source, so a vertex moved onto another picked
// point is not moved twice. The start moves when the first picked point is
// the start. Returns whether the last vertex moved.
bool MovePickedVertices(const CArray<CDoublePoint>& picked, const CDoublePoint& offset, const CDoublePoint* start,
                        CDoublePoint* copyStart, const CDoublePoint* points, CDoublePoint* copyPoints, int n)
{
    if (picked.GetSize() > 0 && start != nullptr && picked[0] == *start)
        *copyStart += offset;
    bool lastMoved = false;
    // The copy's array must hold n points like the source's, since both are read with the same
    // index.
    for (int i = 0; points != nullptr && i < n; ++i) {
        if (IsPicked(picked, points[i])) {
            copyPoints[i] += offset;
            // The caller needs to know about the last vertex because an arrow's reference point
            // has to follow it.
            lastMoved = lastMoved || i == n - 1;
        }
    }
    return lastMoved;
}

void ExpandPolyline(const CPlLine& source, CPlLine& copy, const CArray<CDoublePoint>& picked, const CDoublePoint& offset)
{
    copy.m_nState = 2;
    CArray<CDoublePoint> unpicked;
    MarkUnpickedVertices(source.m_ptStart, source.m_nCount, source.m_pPoints, picked, unpicked);
    // Marks the copy already has are dropped first, so that it ends up with the unpicked vertices
    // of this stretch alone.
    copy.m_MarkedPoints.clear();
    for (INT_PTR i = 0; i < unpicked.GetSize(); ++i)
        copy.m_MarkedPoints.push_back(unpicked[i]);
    MovePickedVertices(picked, offset, &source.m_ptStart, &copy.m_ptStart, source.m_pPoints, copy.m_pPoints,
                       source.m_nCount);
}

// The shown length of a stretched dimension: along its direction, divided
// by the page's scale factor.
void RemeasureDimension(CMeasurement& m)
{
    const CDoublePoint& a = m.m_pPoints[0];
    const CDoublePoint& b = m.m_pPoints[1];
    // Kind 1 measures along x, kind 2 along y, others the straight distance: from (0, 0) to (300,
    // 400) that is 300, 400 or 500.
    double length = m.m_nKind == 1 ? std::fabs(a.x - b.x) : m.m_nKind == 2 ? std::fabs(a.y - b.y) : a.Dist(b);
    const double factor = GetMeasureScaleFactor();
    // A zero factor leaves the length undivided. With a factor of 2, a length of 500 is shown as
    // 250.
    if (factor != 0.0)
        length /= factor;
    SetMeasuredLengthText(m, length);
}

void ExpandMeasurement(CMeasurement& m, int end, const CDoublePoint& offset)
{
    if (m.m_pPoints == nullptr || m.m_nPointCount < 2)
        return;
    // End 0 moves the first measured point, end 1 the second and end 2 both.
    if (end != 1)
        m.m_pPoints[0] += offset;
    if (end != 0)
        m.m_pPoints[1] += offset;
    // Both ends: the whole dimension moves. One end: its line and text stay
    // centred between the measured points.
    const CDoublePoint shift = end == 2 ? offset : HalfOf(offset);
    m.m_ptMid += shift;
    m.m_ptPos += shift;
    m.m_Text.m_ptOrigin += shift;
    // Moving both points by the same offset keeps their distance, so the text is not made anew.
    if (end != 2)
        RemeasureDimension(m);
}

void ExpandArrow(const CArrow& source, CArrow& copy, const CSlide& record, const CDoublePoint& offset)
{
    // An arrow with a single segment is stretched by the end code, as a dimension is; the picked
    // points are not looked at.
    if (source.m_nCount == 1 && copy.m_pPoints != nullptr) {
        if (record.m_nEnd != 1)
            copy.m_ptStart += offset;
        if (record.m_nEnd != 0) {
            copy.m_pPoints[0] += offset;
            // For arrow kinds 1 and 2 the second reference point goes along when the end alone is
            // moved.
            if (record.m_nEnd == 1 && (copy.m_nArrowKind == 1 || copy.m_nArrowKind == 2))
                copy.m_ptRef2 += offset;
        }
        return;
    }
    // An arrow of another line form passes through here unchanged, so its copy stays where the
    // source is.
    if (source.m_nLineForm == 2) {
        if (MovePickedVertices(record.m_Points, offset, &source.m_ptStart, &copy.m_ptStart, source.m_pPoints,
                               copy.m_pPoints, source.m_nCount))
            copy.m_ptRef2 += offset;
    }
}

// Which corners of an OR branch move, by its corner count and the record's code.
void ExpandOr(COR& branch, int code, const CDoublePoint& offset)
{
    static const char* const kThree[] = {"01", "12", "0", "2"};
    // Each string lists the indexes of the corners to move. With four corners, code 5 is "03" and
    // moves the first and the last one.
    static const char* const kFour[] = {"01", "12", "23", "0", "3", "03", "012", "123"};
    const char* corners = nullptr;
    if (branch.m_nCount == 3 && code >= 0 && code < 4)
        corners = kThree[code];
    else if (branch.m_nCount == 4 && code >= 0 && code < 8)
        corners = kFour[code];
    // For another corner count, or a code outside the table, corners is still null and no corner
    // moves.
    for (const char* c = corners; c != nullptr && *c != 0; ++c)
        branch.m_Points[*c - '0'] += offset;
}

// The copies one record gives, appended to out in order.
void ExpandRecord(const CSlide& record, const CDoublePoint& offset, CObList& out)
{
    CEntity* source = record.m_pEntity1;
    if (source == nullptr)
        return;
    if (record.m_nKind == CSlide::KIND_LINE) {
        CEntity* startCopy = source->Duplicate();
        CEntity* lineCopy = record.m_pEntity2 != nullptr ? record.m_pEntity2->Duplicate() : nullptr;
        // A line record gives both copies or none; whichever one was made is deleted here.
        if (startCopy == nullptr || lineCopy == nullptr) {
            delete startCopy;
            delete lineCopy;
            return;
        }
        auto* lineAtEnd = dynamic_cast<CLine*>(lineCopy);
        // End 0 moves the start, end 1 the line's own point, and other values move both. The start
        // may be a pen move or a preceding line, and each keeps its position in m_Point.
        if (record.m_nEnd != 1) {
            if (auto* pen = dynamic_cast<CMovePen*>(startCopy))
                pen->m_Point += offset;
            else if (auto* line = dynamic_cast<CLine*>(startCopy))
                line->m_Point += offset;
        }
        if (record.m_nEnd != 0 && lineAtEnd != nullptr)
            lineAtEnd->m_Point += offset;
        // The copied line starts from the copied start.
        if (lineAtEnd != nullptr)
            lineAtEnd->m_pStart = startCopy;
        // The start goes in before the line that points to it. Since m_pStart refers to this very
        // copy, the start must not be deleted while the line still uses it.
        out.AddTail(startCopy);
        out.AddTail(lineCopy);
        return;
    }
    CEntity* copy = source->Duplicate();
    if (copy == nullptr)
        return;
    bool known = true;
    switch (record.m_nKind) {
    case CSlide::KIND_MEASUREMENT:
        if (auto* m = dynamic_cast<CMeasurement*>(copy))
            ExpandMeasurement(*m, record.m_nEnd, offset);
        break;
    case CSlide::KIND_WHOLE:
        copy->Processing(offset, CDoublePoint(0, 0));
        break;
    case CSlide::KIND_ARROW:
        if (auto* a = dynamic_cast<CArrow*>(copy))
            ExpandArrow(static_cast<const CArrow&>(*source), *a, record, offset);
        break;
    case CSlide::KIND_CONNECT_LINE:
        // A wire record moves one end only: code 0 the start, other codes the end.
        if (auto* wire = dynamic_cast<CElecLine*>(copy)) {
            if (record.m_nEnd == 0)
                wire->m_ptStart += offset;
            else
                wire->m_ptEnd += offset;
        }
        break;
    case CSlide::KIND_OR:
        if (auto* branch = dynamic_cast<COR*>(copy))
            ExpandOr(*branch, record.m_nEnd, offset);
        break;
    case CSlide::KIND_POLYLINE:
        if (auto* pl = dynamic_cast<CPlLine*>(copy))
            ExpandPolyline(static_cast<const CPlLine&>(*source), *pl, record.m_Points, offset);
        break;
    case CSlide::KIND_PAINT:
        if (auto* paint = dynamic_cast<CPaint*>(copy)) {
            // The cast of the source relies on Duplicate giving an entity of the source's own
            // class, which the cast of the copy has just tested.
            const auto& from = static_cast<const CPaint&>(*source);
            MovePickedVertices(record.m_Points, offset, nullptr, nullptr, from.m_pPoints, paint->m_pPoints,
                               from.m_nCount);
        }
        break;
    default:
        known = false;
        break;
    }
    // A kind without a case gives no element, so its copy has to be deleted here. In a known kind
    // whose entity has another class, the copy is still appended, unmoved.
    if (!known) {
        delete copy;
        return;
    }
    out.AddTail(copy);
}

}  // namespace

CObList* BuildExpandedEntities(const CObList* records, const CDoublePoint& offset)
{
    if (records == nullptr || records->IsEmpty())
        return nullptr;
    auto* out = new CObList(10);
    for (POSITION pos = records->GetHeadPosition(); pos != nullptr;) {
        const auto* record = dynamic_cast<const CSlide*>(records->GetNext(pos));
        if (record != nullptr)
            ExpandRecord(*record, offset, *out);
    }
    // The list can be empty though not null, when the records gave no copies.
    return out;
}

int DuplicateEntitiesProcessed(const CObList* entities, CObList* out, int value, CDC* dc)
{
    // The result is 1 on each path, so it does not tell whether copies were made.
    if (entities == nullptr || out == nullptr)
        return 1;
    for (POSITION pos = entities->GetHeadPosition(); pos != nullptr;) {
        const auto* entity = dynamic_cast<const CEntity*>(entities->GetNext(pos));
        CEntity* copy = entity != nullptr ? entity->Duplicate() : nullptr;
        if (copy == nullptr)
            continue;
        copy->Processing(CDoublePoint(0, 0), CDoublePoint(0, 0), 1.0, 0.0, CDoubleLine(), value, dc, 1);
        // The copy now belongs to whoever owns the entities of out.
        out->AddTail(copy);
    }
    return 1;
}
