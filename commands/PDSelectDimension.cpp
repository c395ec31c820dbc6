// The dimension edits of the select command: length, extension-line length,
// height of one or several dimensions, value text position, split, and the
// value end of a diameter or radius. Each writes the page as one undo step.

#include "commands/PDSelect.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/DimensionEdits.h"
#include "commands/RubberBand.h"
#include "commands/SelectEditModes.h"
#include "common/EntityCopy.h"
#include "common/GeometryHelpers.h"
#include "common/MeasureGripEdit.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Measurement.h"
#include "settings/ProgramSettings.h"
#include "uitools/DoubleLine.h"

#include <cmath>

namespace {

constexpr double kDimEditRadPerDeg = 0.017453292;
constexpr double kDimEditPi = 3.14159265358979323846;

// The high bit of GetKeyState means the key is down. The low bit carries the toggle state and is
// masked out, so it can't make a released key look held.
bool DimEditKeyHeld(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

// The crossing of the line through from at angle with the perpendicular
// through p; from itself when there is none.
CDoublePoint DimEditSlideAlong(const CDoublePoint& from, double angle, const CDoublePoint& p)
{
    // In effect p is projected onto the line: from (0, 0), angle 0 and p (7, 3) give (7, 0).
    const CDoubleLine along(from, angle, 10.0);
    const CDoubleLine across(p, angle + kDimEditPi / 2.0, 10.0);
    // Preset to the old position, because the result of CrossPoint is not checked and out is
    // returned either way.
    CDoublePoint out = from;
    along.CrossPoint(across, out);
    return out;
}

// Must hold before m_pPoints[0] and m_pPoints[1] are read.
bool DimEditHasPair(const CMeasurement& m) { return m.m_pPoints != nullptr && m.m_nPointCount >= 2; }

// The axis of a dimension whose measured points share a coordinate: 1 same
// y, 2 same x, 0 neither.
int DimEditSharedAxis(const CMeasurement& m)
{
    if (!DimEditHasPair(m)) {
        return 0;
    }
    // The comparison is exact, so a y differing by a rounding error counts as slanted. As y is
    // tested first, two coincident points give 1.
    if (m.m_pPoints[0].y == m.m_pPoints[1].y) {
        return 1;
    }
    return m.m_pPoints[0].x == m.m_pPoints[1].x ? 2 : 0;
}

} // namespace

// Shift slides the text along the dimension line, Ctrl moves it across, and Shift wins when both
// are held. The text angle is written only for kinds 5 and 6 with Shift, so the caller must preset
// it.
CDoublePoint DimensionValueMovePoint(const CMeasurement& m, const CDoublePoint& p, int shift, int ctrl,
                                     double* textAngle)
{
    const CDoublePoint old = m.m_Text.m_ptOrigin;
    if (!shift && !ctrl) {
        return p;
    }
    if (m.m_nKind <= 2) {
        const int axis = DimEditSharedAxis(m);
        if (axis == 1) {
            // With the text at (50, 20) and p at (80, 35), Shift gives (80, 20) and Ctrl gives
            // (50, 35). Taking over the old coordinate keeps it exact, which a computed crossing
            // might not.
            return shift ? CDoublePoint(p.x, old.y) : CDoublePoint(old.x, p.y);
        }
        if (axis == 2) {
            return shift ? CDoublePoint(old.x, p.y) : CDoublePoint(p.x, old.y);
        }
        double along;
        double across;
        // m_dAngle is in degrees. Kind 0 ignores it and takes its direction from the measured
        // points. At 30 degrees kind 1 runs along 30 and across 120, and kind 2 the other way
        // round.
        const double frame = m.m_dAngle * kDimEditRadPerDeg;
        if (m.m_nKind == 0) {
            along = DimEditHasPair(m) ? m.m_pPoints[0].Rad(m.m_pPoints[1]) : 0.0;
            across = NormalizeRadiansPi(along + kDimEditPi / 2.0);
        } else if (m.m_nKind == 1) {
            along = frame;
            across = NormalizeRadiansPi(frame + kDimEditPi / 2.0);
        } else {
            along = NormalizeRadiansPi(frame + kDimEditPi / 2.0);
            across = frame;
        }
        return DimEditSlideAlong(old, shift ? along : across, p);
    }
    if (m.m_nKind == 3 || m.m_nKind == 4) {
        const double along = m.m_ptMid.Rad(m.m_ptCenter);
        return DimEditSlideAlong(old, shift ? along : NormalizeRadiansPi(along + kDimEditPi / 2.0), p);
    }
    if ((m.m_nKind == 5 || m.m_nKind == 6) && shift) {
        // On the arc's circle just outside or inside it, read along it.
        const double direction = m.m_ptCenter.Rad(p);
        const bool outside = m.m_ptCenter.Dist(p) > m.m_dRadius;
        // The distance of p from the centre decides just the side; r itself is fixed. With centre
        // (0, 0), radius 50 and p (0, 80) the direction is 90 degrees and r is 60, so the text
        // lands on (0, 60) with angle 0. From p (0, 30) it would land on (0, 40), turned by 180.
        const double r = outside ? m.m_dRadius + 10.0 : m.m_dRadius - 10.0;
        if (textAngle != nullptr) {
            const double a = NormalizeRadians(outside ? direction - kDimEditPi / 2.0 : direction + kDimEditPi / 2.0);
            *textAngle = a * 57.29577951;
        }
        return CDoublePoint(m.m_ptCenter.x + r * std::cos(direction), m.m_ptCenter.y + r * std::sin(direction));
    }
    return p;
}

// Unlike the value move, kinds 1 and 2 are held to x or y here without a look at the measured
// points. Slanted kind 0 and kinds 3 and 4 are handed on to DimensionValueMovePoint; the null
// angle is fine, since those kinds don't write it.
CDoublePoint DimensionEndPointLeader(const CMeasurement& m, const CDoublePoint& p, int shift, int ctrl)
{
    if (!shift && !ctrl) {
        return p;
    }
    const CDoublePoint old = m.m_Text.m_ptOrigin;
    const int axis = DimEditSharedAxis(m);
    if (m.m_nKind == 1 || (m.m_nKind == 0 && axis == 1)) {
        return shift ? CDoublePoint(p.x, old.y) : CDoublePoint(old.x, p.y);
    }
    if (m.m_nKind == 2 || (m.m_nKind == 0 && axis == 2)) {
        return shift ? CDoublePoint(old.x, p.y) : CDoublePoint(p.x, old.y);
    }
    if (m.m_nKind == 0 || m.m_nKind == 3 || m.m_nKind == 4) {
        return DimensionValueMovePoint(m, p, shift, ctrl, nullptr);
    }
    return p;
}

// m_ptMid is lent to SetMeasureTextAngle as the centre and must be set back to the leader
// afterwards. Text origin, m_ptMid and m_ptPos all end on the same point.
void PlaceDimensionValueEnd(CMeasurement& m, const CDoublePoint& leader)
{
    m.m_Text.m_ptOrigin = leader;
    // The text reads from the centre outwards: taken from the text base,
    // which is the leader point itself now, the direction would be none and
    // the angle always 0.
    m.m_ptMid = m.m_ptCenter;
    SetMeasureTextAngle(m, leader);
    m.m_ptMid = leader;
    m.m_ptPos = leader;
}

// The axis move is tried first, and the general move runs only when that one refuses. The result
// is 0 when both refuse.
int FitOrChangeDimensionHeight(CMeasurement& m, const CDoublePoint& point)
{
    if (MoveAxisDimensionLine(m, point)) {
        return 1;
    }
    return MoveDimensionLineTo(m, point, 0);
}

// Fits one part of a split dimension to the extension lines near it. Parts with a frame angle, of
// another kind or without two points are left as they are and give 0.
int CorrectSplitExtensions(CMeasurement& m, double limit, CPDFunc& command)
{
    if (m.m_dAngle != 0.0 || (m.m_nKind != 1 && m.m_nKind != 2) || !DimEditHasPair(m)) {
        return 0;
    }
    const int vertical = m.m_nKind == 2 ? 1 : 0;
    CDoublePoint level = m.m_ptMid;
    if (!command.SnapToExtensionLines(&m.m_pPoints[0], &m.m_pPoints[1], &level, 0, m.m_dHeight, vertical)) {
        return 0;
    }
    // Only the component across the dimension line counts: for kind 1 with m_ptMid (50, 100) and
    // level (52, 90) the shift is (0, -10). The text gets the same shift and so keeps its place
    // relative to the line.
    const CDoublePoint shift(vertical ? level.x - m.m_ptMid.x : 0.0, vertical ? 0.0 : level.y - m.m_ptMid.y);
    m.m_ptMid += shift;
    m.m_ptPos = m.m_ptMid;
    m.m_Text.m_ptOrigin += shift;
    const double d1 = vertical ? std::fabs(m.m_pPoints[0].x - level.x) : std::fabs(m.m_pPoints[0].y - level.y);
    const double d2 = vertical ? std::fabs(m.m_pPoints[1].x - level.x) : std::fabs(m.m_pPoints[1].y - level.y);
    // The nearer measured point sets the height: points at y 0 and 20 with level 90 give 90 and
    // 70, so 70, then cut to limit if that is smaller.
    m.m_dHeight = std::min(d1, d2);
    if (m.m_dHeight > limit) {
        m.m_dHeight = limit;
    }
    return 1;
}

CMeasurement* CPDSelect::SingleWorkingDimension()
{
    // A second working entity makes the result null, as does a first one that is not a dimension.
    return GetWorkingEntity(1) == nullptr ? dynamic_cast<CMeasurement*>(GetWorkingEntity(0)) : nullptr;
}

// Expects the old entities to be deleted and the selection cleared already. The page takes
// duplicates, so list stays with the caller, who frees it if it is temporary.
void CPDSelect::WriteDimensionEdit(CObList* list, const CDoublePoint& point, int noDraw)
{
    TransformedCopyArgs args;
    args.origin = point;
    args.duplicate = 1;
    args.commit = 1;
    args.noDraw = noDraw;
    POSITION first = KvCommandHost().AddTransformedCopies(m_pView, m_pDataContainer, list, args);
    if (noDraw) {
        SelectAddedEntities(first, 1);
    } else {
        CEntity* firstAdded = SelectAddedEntities(first, 0);
        if (firstAdded != nullptr) {
            SendToView(VM_DRAW_FROM, reinterpret_cast<WPARAM>(firstAdded), 0);
        }
    }
    // The working list must follow the entities just written, or a further edit would work on the
    // replaced ones. m_ptBase and the band's first point move together.
    RebuildWorkingList();
    m_ptBase = point;
    if (m_pRubberBand != nullptr) {
        m_pRubberBand->m_ptWorld[0] = point;
    }
}

// Returns 1 when the page was written, 0 when the edit was refused, and -1 for a mode that is not
// a dimension edit.
int CPDSelect::RunDimensionEdit(int mode, const CDoublePoint& point)
{
    if (m_pDataContainer == nullptr) {
        return 0;
    }
    const int grip = m_pRubberBand != nullptr ? m_pRubberBand->m_nGrip : 0;
    switch (static_cast<SelectEditMode>(mode)) {
    case SelectEditMode::DimensionLengthChange:
    case SelectEditMode::DimensionLeaderLengthChange: {
        CMeasurement* m = SingleWorkingDimension();
        if (m == nullptr) {
            return 0;
        }
        const bool length = mode == static_cast<int>(SelectEditMode::DimensionLengthChange);
        const int freeEnd = m_pRubberBand != nullptr ? m_pRubberBand->m_bShift : 0;
        auto work = [&](int test) {
            return length ? StretchMeasuredPoint(*m, grip, point, test)
                          : MoveMeasuredPoint(*m, grip, point, freeEnd, test);
        };
        // A trial run with test set comes before the deletion, so a refusal leaves page and
        // selection untouched. m is used again after ClearSelection, which therefore must not
        // empty the working list.
        if (!work(1)) {
            return 0;
        }
        SendToView(VM_DELETE_SELECTION, 1, 0);
        ClearSelection();
        work(0);
        WriteDimensionEdit(&m_workList, point, 0);
        return 1;
    }
    case SelectEditMode::DimensionHeightChange:
    case SelectEditMode::DimensionsHeightChange: {
        // Every dimension is changed on a copy first; the page is touched
        // only when all of them take the new height, so a late refusal
        // leaves no half-written step behind.
        CObList changed(10);
        int dimensions = 0;
        int ok = 1;
        for (POSITION pos = m_workList.GetHeadPosition(); pos && ok;) {
            auto* e = static_cast<CEntity*>(m_workList.GetNext(pos));
            CEntity* copy = e->Duplicate();
            if (copy == nullptr) {
                ok = 0;
                break;
            }
            changed.AddTail(copy);
            // Entities that are not dimensions are copied unchanged, because the deletion below
            // takes the whole selection and they have to be written back with the rest.
            if (auto* m = dynamic_cast<CMeasurement*>(copy)) {
                ++dimensions;
                ok = MoveDimensionLineTo(*m, point, 1) && FitOrChangeDimensionHeight(*m, point);
            }
        }
        if (ok && dimensions > 0) {
            SendToView(VM_DELETE_SELECTION, 1, 0x10000);
            ClearSelection();
            WriteDimensionEdit(&changed, point, 1);
        }
        // Frees the copies after success and refusal alike; the page has its own duplicates.
        DeleteEntities(&changed);
        return ok && dimensions > 0 ? 1 : 0;
    }
    case SelectEditMode::DimensionValueMove:
    case SelectEditMode::EndPointDiameterChange: {
        CMeasurement* m = SingleWorkingDimension();
        if (m == nullptr) {
            return 0;
        }
        const int shift = DimEditKeyHeld(VK_SHIFT) ? 1 : 0;
        const int ctrl = DimEditKeyHeld(VK_CONTROL) ? 1 : 0;
        SendToView(VM_DELETE_SELECTION, 1, 0);
        ClearSelection();
        if (mode == static_cast<int>(SelectEditMode::DimensionValueMove)) {
            // Preset with the present angle, which stays unless the move turns the text.
            double angle = m->m_Text.m_dAngle;
            m->m_Text.m_ptOrigin = DimensionValueMovePoint(*m, point, shift, ctrl, &angle);
            m->m_Text.m_dAngle = angle;
        } else {
            PlaceDimensionValueEnd(*m, DimensionEndPointLeader(*m, point, shift, ctrl));
        }
        WriteDimensionEdit(&m_workList, point, 0);
        return 1;
    }
    case SelectEditMode::DimensionLineSplit: {
        CMeasurement* m = SingleWorkingDimension();
        if (m == nullptr) {
            return 0;
        }
        CObList parts(10);
        if (!SplitMeasurement(*m, point, &parts)) {
            // A failed split may already have put parts into the list, so they are freed here too.
            DeleteEntities(&parts);
            return 0;
        }
        SendToView(VM_DELETE_SELECTION, 1, 0);
        ClearSelection();
        if (TheProgramSettings().dimension.cutline) {
            for (POSITION pos = parts.GetHeadPosition(); pos;) {
                auto* part = dynamic_cast<CMeasurement*>(static_cast<CEntity*>(parts.GetNext(pos)));
                if (part != nullptr) {
                    // The height of the undivided dimension caps that of the parts. m is read
                    // here, before WriteDimensionEdit rebuilds the working list it came from.
                    CorrectSplitExtensions(*part, m->m_dHeight, *this);
                }
            }
        }
        WriteDimensionEdit(&parts, point, 0);
        DeleteEntities(&parts);
        return 1;
    }
    default:
        return -1;
    }
}
