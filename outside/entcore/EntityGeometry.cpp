// CEntity: the measuring calls, answered from the kind's shape.

#include "outside/entcore/Entity.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"
#include "platform/gdi/DC.h"
#include "resources/ids/entcore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Upper bound on the points GetCrossPoint writes. The caller's array size is not passed in, so the
// array needs room for this many; further crossings are dropped.
constexpr int kMaxCross = 1024;
constexpr int kMaxVirtualCross = 256;

// The nearest of the points to ref.
int NearestOf(const std::vector<CDoublePoint>& pts, const CDoublePoint& ref, CDoublePoint& out, double& dist)
{
    // The first point is taken whatever dist held on entry; after that the strict comparison lets
    // the earlier of two equal distances win. Distances 5, 3, 3 give the second point. With an
    // empty list, out and dist stay untouched.
    int found = 0;
    for (const CDoublePoint& p : pts) {
        const double d = ref.Dist(p);
        if (!found || d < dist) {
            found = 1;
            dist = d;
            out = p;
        }
    }
    return found;
}

// Shape of another entity whose line starts at the given entity.
void ShapeStartingAt(const CEntity* e, CEntity* before, CEntityShape& shape)
{
    // A line takes its start from the class-wide move pen, so the pen is set to the preceding
    // entity while the shape is built and put back afterwards. For other kinds the before argument
    // plays no part.
    if (e->m_nType == ENTITY_LINE) {
        CEntity* saved = CEntity::GetMovePen();
        CEntity::SetMovePen(before);
        e->BuildPlacedShape(shape, nullptr);
        CEntity::SetMovePen(saved);
        return;
    }
    e->BuildPlacedShape(shape, nullptr);
}
} // namespace

void CEntity::BuildShape(CEntityShape&, CDC*) const {}

// Builds the kind's own geometry first, then moves it by the class-wide CanSee placement if one is
// set. GetArea and Lenght skip this step and measure the entity where it is stored.
void CEntity::BuildPlacedShape(CEntityShape& shape, CDC* dc) const
{
    BuildShape(shape, dc);
    if (IsCanSeeParamSet())
        shape.Place(m_ptCanSeeOffset, m_ptCanSeeBase, m_dCanSeeAngle, m_dCanSeeScale);
}

void CEntity::Transform(const CEntityTransform&, int) {}

// The change stamp moves even if the kind's Transform does nothing. Drawing needs both a dc and
// mode 1, and the shape is built after the transform so that it shows the new position.
void CEntity::Processing(const CDoublePoint& offset, const CDoublePoint& base, double scale, double angle,
                         const CDoubleLine& mirror, int mirrorFlag, CDC* dc, int mode)
{
    Transform(CEntityTransform(offset, base, scale, angle, mirror, mirrorFlag), mode);
    BumpChangeStamp();
    if (dc && mode == 1) {
        CEntityShape shape;
        BuildShape(shape, dc);
        shape.Draw(dc, GetWofP(), m_Height, m_offset);
    }
}

// False means that no cheap bounds are known, which makes QuickMiss give up and leaves the
// decision to the full shape.
bool CEntity::QuickBounds(CDoubleRect&) const
{
    return false;
}

namespace {
// A shape whose bounds miss the box cannot meet it (Relation says 0).
// Texts measure apart on a printer, so its searches build every shape.
bool QuickMiss(const CEntity& e, const CDoubleRect& rect, CDC* dc)
{
    // QuickBounds gets no dc, and the CanSee placement is added in BuildPlacedShape, so in both
    // cases the full shape has to decide.
    if (CEntity::IsCanSeeParamSet() || (dc && dc->IsPrinting()))
        return false;
    CDoubleRect b;
    if (!e.QuickBounds(b))
        return false;
    // Boxes that touch within rounding error still go on to the exact test: with rx2 = 10, a bound
    // starting at 10.0000005 is not a miss.
    constexpr double kSlack = 1e-6;
    // The search box may come with swapped corners and is ordered here; the bounds from
    // QuickBounds must already have x1 <= x2 and y1 <= y2.
    const double rx1 = std::min(rect.x1, rect.x2), rx2 = std::max(rect.x1, rect.x2);
    const double ry1 = std::min(rect.y1, rect.y2), ry2 = std::max(rect.y1, rect.y2);
    return b.x1 > rx2 + kSlack || b.x2 < rx1 - kSlack || b.y1 > ry2 + kSlack || b.y2 < ry1 - kSlack;
}
} // namespace

// Passing boundsMeet as true skips the quick rejection, for a caller that has already compared the
// bounds. Unlike CanSee, this leaves the hit distance and nearest point alone.
int CEntity::SeeRelation(const CDoubleRect& rect, CDC* dc, int mode, bool boundsMeet)
{
    if (!boundsMeet && QuickMiss(*this, rect, dc))
        return 0;
    // One shape per thread keeps its storage from entity to entity; a
    // shape built while it is in use gets its own.
    thread_local CEntityShape kept;
    thread_local bool busy = false;
    if (busy) {
        CEntityShape shape;
        BuildPlacedShape(shape, dc);
        return shape.Relation(rect, mode == 0);
    }
    busy = true;
    // The kept shape still holds the previous entity's geometry, which would otherwise be tested
    // along with this one.
    kept.Clear();
    BuildPlacedShape(kept, dc);
    const int r = kept.Relation(rect, mode == 0);
    busy = false;
    return r;
}

int CEntity::CanSee(const CDoubleRect& rect, CDC* dc, int mode)
{
    if (QuickMiss(*this, rect, dc))
        return 0;
    CEntityShape shape;
    BuildPlacedShape(shape, dc);
    const int r = shape.Relation(rect, mode == 0);
    if (r != 0) {
        // Distance is measured from the centre of the class's NR rectangle when that is set,
        // otherwise from the centre of the search box. The normalizing works on a copy.
        CDoubleRect box = GetNR().IsRectNULL() ? rect : GetNR();
        box.NormalizeRect();
        const CDoublePoint c = box.CenterPoint();
        double d = 0.0;
        CDoublePoint p;
        // The hit members change only on a hit with a nearest point; after a miss they still hold
        // the values of an earlier call.
        if (shape.Nearest(c, p, d)) {
            // A hit inside an area is at the clicked point itself.
            if (mode == 0 && shape.InArea(c)) {
                p = c;
                d = 0.0;
            }
            m_dHitDist = d;
            m_ptNear = p;
        }
    }
    return r;
}

// An entity with an empty shape yields a zero-size rectangle at its first point.
CDoubleRect CEntity::GetArea(CDC* dc)
{
    CEntityShape shape;
    BuildShape(shape, dc);
    CDoubleRect r;
    if (!shape.Bounds(r)) {
        const CDoublePoint p = GetFirstPoint();
        r = CDoubleRect(p, p);
    }
    return r;
}

CDoublePoint CEntity::GetDefaultPoint()
{
    return GetFirstPoint();
}

int CEntity::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    points[0] = GetFirstPoint();
    return 1;
}

int CEntity::GetPositionMark(CDoublePoint*)
{
    return 0;
}

// Call once per candidate grip, with best starting at 0. Since 0 means nothing taken yet, codes
// must be non-zero. A distance equal to tol is accepted, and on a tie the earlier grip stays.
void CEntity::TakeGrip(const CDoublePoint& pt, double tol, const CDoublePoint& p, int code, int& best, double& dist,
                       CDoublePoint& grip)
{
    const double d = pt.Dist(p);
    if (d <= tol && (best == 0 || d < dist)) {
        best = code;
        dist = d;
        grip = p;
    }
}

int CEntity::GetEffectPos(const CDoublePoint&, double, double&, CDoublePoint&, CDC*)
{
    return 0;
}

int CEntity::Edge(CDoublePoint*)
{
    return 0;
}

int CEntity::NearEdge(const CDoublePoint& ref, CDoublePoint& out, double& dist)
{
    CEntityShape shape;
    BuildPlacedShape(shape, nullptr);
    return shape.Nearest(ref, out, dist) ? 1 : 0;
}

// The pen argument is the entity that line starts from; it matters only when line is of the line
// kind.
int CEntity::NearCross(CEntity* pen, CEntity* line, const CDoublePoint& ref, CDoublePoint& out, double& dist)
{
    if (!line)
        return 0;
    CEntityShape mine, theirs;
    BuildPlacedShape(mine, nullptr);
    ShapeStartingAt(line, pen, theirs);
    std::vector<CDoublePoint> pts;
    mine.CrossPoints(theirs, pts);
    return NearestOf(pts, ref, out, dist);
}

// No pen is swapped here, so a line on either side is built from the move pen current at the call.
int CEntity::NearCross(CEntity* other, const CDoublePoint& ref, CDoublePoint& out, double& dist)
{
    if (!other)
        return 0;
    CEntityShape mine, theirs;
    BuildPlacedShape(mine, nullptr);
    other->BuildPlacedShape(theirs, nullptr);
    std::vector<CDoublePoint> pts;
    mine.CrossPoints(theirs, pts);
    return NearestOf(pts, ref, out, dist);
}

int CEntity::SelfCross(const CDoublePoint& ref, CDoublePoint& out, double& dist)
{
    CEntityShape shape;
    BuildPlacedShape(shape, nullptr);
    std::vector<CDoublePoint> pts;
    shape.SelfCrossPoints(pts);
    return NearestOf(pts, ref, out, dist);
}

int CEntity::GetCrossPoint(CEntity* other, CEntity* before, CDoublePoint* out)
{
    if (!other || !out)
        return 0;
    CEntityShape mine, theirs;
    BuildPlacedShape(mine, nullptr);
    ShapeStartingAt(other, before, theirs);
    std::vector<CDoublePoint> pts;
    mine.CrossPoints(theirs, pts);
    const int n = static_cast<int>(std::min<size_t>(pts.size(), kMaxCross));
    std::copy(pts.begin(), pts.begin() + n, out);
    return n;
}

// A line whose two points coincide has no direction and is refused. At most kMaxVirtualCross
// points are written, so out needs room for 256.
int CEntity::GetVirtualLineCross(const CDoubleLine& line, CDoublePoint* out)
{
    if (!out || line.m_ptStart == line.m_ptEnd)
        return 0;
    CEntityShape shape;
    BuildPlacedShape(shape, nullptr);
    std::vector<CDoublePoint> pts;
    shape.VirtualLineCross(line, pts);
    const int n = static_cast<int>(std::min<size_t>(pts.size(), kMaxVirtualCross));
    std::copy(pts.begin(), pts.begin() + n, out);
    return n;
}

int CEntity::GetDivisionPoints(int, CDoublePoint*, double)
{
    return 0;
}

double CEntity::Lenght()
{
    CEntityShape shape;
    BuildShape(shape, nullptr);
    return shape.Length();
}

// Kinds sharing a bit are filtered together, such as texts and circumference texts. A flow owns
// two bits, so a mask with either one lets it through. Kinds not listed give 0 and pass no mask.
unsigned CEntity::FilterBits(WORD kind)
{
    switch (kind) {
    case ENTITY_MOVEPEN:
    case ENTITY_LINE: return 0x1;
    case ENTITY_CIRCLE: return 0x2;
    case ENTITY_ARC: return 0x4;
    case ENTITY_TEXT:
    case ENTITY_CIRCUMSTR: return 0x8;
    case ENTITY_PLLINE: return 0x10;
    case ENTITY_PAINT: return 0x40;
    case ENTITY_MEASUREMENT: return 0x80;
    case ENTITY_ARROW: return 0x100;
    case ENTITY_FLOW: return 0x200 | 0x1000000;
    case ENTITY_TACHIAGE: return 0x400;
    case ENTITY_MARKING: return 0x800;
    case ENTITY_ASSISTLINE: return 0x1000;
    case ENTITY_SPLINE: return 0x2000;
    case ENTITY_OPTION: return 0x4000;
    case ENTITY_OLEOBJECT: return 0x8000;
    case ENTITY_ELECLINE: return 0x10000;
    case ENTITY_OR: return 0x20000;
    case ENTITY_ELLIPSE:
    case ENTITY_BLOCK: return 0x40000;
    case ENTITY_IPOINT: return 0x10000000;
    case ENTITY_CONTPOINT: return 0x20000000;
    case ENTITY_SYMBOL: return 0x40000000;
    default: return 0;
    }
}

BOOL CEntity::IsFilterSafe(unsigned mask) const
{
    return (FilterBits(m_nType) & mask) != 0 ? TRUE : FALSE;
}

CString CEntity::GetDisplayName() const
{
    // String ids run parallel to the kind codes: a circle, code 2, reads IDS_ENTITY_KIND_BASE + 2.
    // Renumbering a kind therefore means moving its string too.
    UINT id = IDS_ENTITY_KIND_BASE + m_nType;
    const auto* elec = dynamic_cast<const CElecLine*>(this);
    if (elec && elec->m_nLineKind == 0)
        id = IDS_ENTITY_POWER_LINE;
    else if (m_nType == ENTITY_CIRCLE && IsOval())
        id = IDS_ENTITY_OVAL;
    else if (m_nType == ENTITY_ARC && IsOval())
        id = IDS_ENTITY_ELLIPTIC_ARC;
    CString name;
    if (!name.LoadString(id))
        return CString();
    return name;
}

// Without an explicit start entity the current move pen serves; if that is missing too, out is
// left as it was.
bool CEntity::StartOf(const CEntity* startEntity, CDoublePoint& out)
{
    const CEntity* s = startEntity ? startEntity : GetMovePen();
    if (!s)
        return false;
    out = s->GetFirstPoint();
    return true;
}

// Corners come first, going round from (x1, y1), then the middle of the side after each corner. A
// frame from (0, 0) to (10, 4) gives h[4] = (5, 0) and h[5] = (10, 2). Normalizing keeps each
// index on the same side when the corners arrive swapped.
void CEntity::FrameHandles(const CDoubleRect& frame, CDoublePoint h[8])
{
    CDoubleRect r(frame);
    r.NormalizeRect();
    const double mx = (r.x1 + r.x2) / 2, my = (r.y1 + r.y2) / 2;
    h[0] = CDoublePoint(r.x1, r.y1);
    h[1] = CDoublePoint(r.x2, r.y1);
    h[2] = CDoublePoint(r.x2, r.y2);
    h[3] = CDoublePoint(r.x1, r.y2);
    h[4] = CDoublePoint(mx, r.y1);
    h[5] = CDoublePoint(r.x2, my);
    h[6] = CDoublePoint(mx, r.y2);
    h[7] = CDoublePoint(r.x1, my);
}
