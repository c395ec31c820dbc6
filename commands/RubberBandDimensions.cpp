// Previews of dimensions: the linear dimension being placed, the dimension
// edits of the select command (drawn on copies, exactly as the edit will
// leave them) and the series dimension whose second point follows the
// pointer.

#include "commands/RubberBand.h"

#include "commands/DimensionCore.h"
#include "commands/DimensionEdits.h"
#include "common/EntityCopy.h"
#include "geometry/GeoAngle.h"
#include "common/MeasureEditing.h"
#include "common/MeasureGripEdit.h"
#include "outside/entcore/Measurement.h"
#include "platform/core/ObList.h"
#include "platform/gdi/DC.h"
#include "render/EntityRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Shows dimensions as they would look if the command ended at the current pointer position.
// DrawDimensionShape selects by m_nMode; edits of existing dimensions run on duplicates that are
// drawn and then deleted, so the picked entities stay as they were. The series dimension is the
// exception: it is updated in place in m_pWorkEntity, and only its height is put back afterwards.
// PrepareDimensionEdit fills m_dDimAngle and m_nDimSide, members that DrawSeriesDimension also
// reads. Dimensions reach the screen through DrawBandDimension, which needs m_pRenderer, while
// plain lines are drawn directly.
constexpr int kBandDimensionColour = 20;   // the renderer draws it white, so XOR inverts
constexpr double kBandDimRadPerDeg = 0.017453292;
constexpr double kBandDimPi = 3.14159265358979323846;

// Gives the dimension only when the list holds exactly one entity and that entity is a
// CMeasurement. Callers take null as nothing to preview; the list keeps ownership.
CMeasurement* BandSingleDimension(CObList* list)
{
    if (list == nullptr || list->GetCount() != 1) {
        return nullptr;
    }
    return dynamic_cast<CMeasurement*>(static_cast<CObject*>(list->GetHead()));
}

// The caller owns the duplicate and may change it freely without touching the entity in the
// drawing.
std::unique_ptr<CMeasurement> BandCopyOf(const CMeasurement& m)
{
    return std::unique_ptr<CMeasurement>(static_cast<CMeasurement*>(m.Duplicate()));
}

} // namespace

// Kinds above 2, or a list without exactly one dimension, leave both members at their former
// values.
void CRubberBand::PrepareDimensionEdit()
{
    CMeasurement* m = BandSingleDimension(m_pEntities);
    if (m == nullptr || m->m_nKind > 2) {
        return;
    }
    if (m->m_nKind == 0) {
        // Kind 0 has its direction taken from its first two points, already in radians; kinds 1
        // and 2 store degrees, so 90 becomes about 1.5708.
        m_dDimAngle = m->m_pPoints != nullptr && m->m_nPointCount >= 2 ? m->m_pPoints[0].Rad(m->m_pPoints[1]) : 0.0;
    } else {
        m_dDimAngle = m->m_dAngle * kBandDimRadPerDeg;
    }
    if (m->m_pPoints != nullptr && m->m_nPointCount >= 1) {
        // Only the sign counts: it tells on which side of the line through m_ptMid the first
        // measured point lies. The length of 10 merely gives the line a direction.
        m_nDimSide = CDoubleLine(m->m_ptMid, m_dDimAngle, 10.0).Lsgn(m->m_pPoints[0]);
    }
}

// The radius or diameter line through the pointer, at least as long as the
// picked circle's radius, and the shoulder of an outside value text.
void CRubberBand::DrawRadiusLine(CDC* dc, const CDoublePoint& pointer)
{
    const CDoublePoint m = m_ptWorld[0];
    const double R = m_dRefRadius[0];
    const double v[2] = {pointer.x - m.x, pointer.y - m.y};
    const double a = GeoAngleOf(v);
    const double r = m.Dist(pointer);
    // Inside the circle the line still reaches its edge. With R = 50, a pointer 30 away gives 50
    // and one 80 away gives 80.
    const double reach = std::max(R, r);
    const CDoublePoint end(m.x + reach * std::cos(a), m.y + reach * std::sin(a));
    const RadiusDimensionState& state = TheRadiusDimensionState();
    CDoublePoint start = m;
    // Choice 0 starts on the opposite side of the circle, which makes the line a diameter;
    // otherwise it starts at the centre. The opposite angle is kept below a full turn: 270 degrees
    // becomes 450 and then 90.
    if (state.radiusChoice == 0) {
        double back = a + kBandDimPi;
        if (back >= 2.0 * kBandDimPi)
            back -= 2.0 * kBandDimPi;
        start = CDoublePoint(m.x + R * std::cos(back), m.y + R * std::sin(back));
    }
    SegmentUnclipped(dc, ToClient(start), ToClient(end));
    // The shoulder appears only with the pointer outside the circle, where end is the pointer
    // itself. It runs 150 world units sideways, slants back to a point 18 above the 113 mark and
    // drops onto the line; mode 1 goes right, mode 2 left.
    if ((state.displayMode == 1 || state.displayMode == 2) && r > R) {
        const double side = state.displayMode == 1 ? 1.0 : -1.0;
        const CDoublePoint shoulder[3] = {CDoublePoint(end.x + side * 150.0, end.y),
                                          CDoublePoint(end.x + side * 113.0, end.y + 18.0),
                                          CDoublePoint(end.x + side * 113.0, end.y)};
        CDoublePoint from = end;
        for (const CDoublePoint& to : shoulder) {
            SegmentUnclipped(dc, ToClient(from), ToClient(to));
            from = to;
        }
    }
}

void CRubberBand::DrawBandDimension(CDC* dc, CMeasurement* m)
{
    if (m_pRenderer != nullptr && m != nullptr) {
        m_pRenderer->DrawEntity(dc, m, kBandDimensionColour);
    }
}

// One by one: the copies are the entities being edited, shown whatever
// the layer filter of a list drawing would make of them.
void CRubberBand::DrawBandDimensions(CDC* dc, CObList* list)
{
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        // An entity that is not a CMeasurement becomes null in the cast and is passed over by
        // DrawBandDimension.
        DrawBandDimension(dc, dynamic_cast<CMeasurement*>(static_cast<CObject*>(list->GetNext(pos))));
    }
}

// TRUE means that the mode is a dimension mode, even if the calculation failed and nothing was
// drawn.
BOOL CRubberBand::DrawDimensionShape(CDC* dc, CPoint client)
{
    switch (m_nMode) {
    case 46:
        DrawMovedEntities(dc, client);
        return TRUE;
    case 42:
    case 43:
        DrawMarkedDimensions(dc, client);
        return TRUE;
    case 40:
        DrawRadiusLine(dc, ToWorld(client));
        return TRUE;
    case 37: {
        const CDoublePoint pointer = ToWorld(client);
        LinearDimensionState& s = TheLinearDimensionState();
        // The three lines are read from the shared linear dimension state, and only after the
        // calculation has succeeded; on failure the preview is empty.
        if (CalcLinearDimension(m_ptWorld[0], m_ptWorld[1], pointer, s.mode, m_bNoPitch, m_dOffset)) {
            const CDoubleLine lines[3] = {s.extension[0], s.extension[1], s.dimensionLine};
            for (const CDoubleLine& line : lines) {
                SegmentUnclipped(dc, ToClient(line.m_ptStart), ToClient(line.m_ptEnd));
            }
        }
        return TRUE;
    }
    case 50:
    case 51:
    case 53:
    case 72: {
        CMeasurement* m = BandSingleDimension(m_pEntities);
        if (m == nullptr) {
            return TRUE;
        }
        const CDoublePoint pointer = ToWorld(client);
        std::unique_ptr<CMeasurement> copy = BandCopyOf(*m);
        // Stays 1 for mode 53, which accepts any kind. The other modes check the kind first, and
        // the short circuit then leaves the copy alone when the kind does not fit.
        int ok = 1;
        if (m_nMode == 50) {
            ok = m->m_nKind <= 2 && StretchMeasuredPoint(*copy, m_nGrip, pointer, 0);
        } else if (m_nMode == 51) {
            ok = m->m_nKind <= 2 && MoveMeasuredPoint(*copy, m_nGrip, pointer, m_bShift, 0);
        } else if (m_nMode == 53) {
            // The angle is handed over preset with the current one, so the text keeps its angle
            // unless the call changes it.
            double angle = copy->m_Text.m_dAngle;
            copy->m_Text.m_ptOrigin = DimensionValueMovePoint(*copy, pointer, m_bAlong, m_bAcross, &angle);
            copy->m_Text.m_dAngle = angle;
        } else {
            ok = m->m_nKind == 3 || m->m_nKind == 4;
            if (ok) {
                PlaceDimensionValueEnd(*copy, DimensionEndPointLeader(*copy, pointer, m_bAlong, 0));
            }
        }
        if (ok) {
            DrawBandDimension(dc, copy.get());
        }
        return TRUE;
    }
    case 52: {
        // All or nothing, like the edit itself.
        if (m_pEntities == nullptr) {
            return TRUE;
        }
        const CDoublePoint pointer = ToWorld(client);
        CObList copies(10);
        int ok = 1;
        for (POSITION pos = m_pEntities->GetHeadPosition(); pos && ok;) {
            auto* m = dynamic_cast<CMeasurement*>(static_cast<CObject*>(m_pEntities->GetNext(pos)));
            if (m == nullptr) {
                continue;
            }
            CMeasurement* copy = BandCopyOf(*m).release();
            // The copy joins the list before it is edited, so DeleteEntities also frees the one
            // whose edit fails and ends the loop.
            copies.AddTail(copy);
            ok = MoveDimensionLineTo(*copy, pointer, 1) && FitOrChangeDimensionHeight(*copy, pointer);
        }
        if (ok) {
            DrawBandDimensions(dc, &copies);
        }
        DeleteEntities(&copies);
        return TRUE;
    }
    case 69:
        DrawSeriesDimension(dc, ToWorld(client));
        return TRUE;
    case 71: {
        auto* m = dynamic_cast<CMeasurement*>(m_pWorkEntity);
        if (m == nullptr) {
            return TRUE;
        }
        CObList parts(10);
        if (SplitMeasurement(*m, ToWorld(client), &parts)) {
            DrawBandDimensions(dc, &parts);
        }
        // Runs whether or not the split succeeded, so parts already added to the list are freed as
        // well.
        DeleteEntities(&parts);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Works on m_pWorkEntity itself: its second point, middle and text position follow the pointer
// from one drawing to the next. Kinds 1 and 2 are solved here, other kinds by
// CalcMeasureExtensionPoints.
void CRubberBand::DrawSeriesDimension(CDC* dc, const CDoublePoint& pointer)
{
    auto* m = dynamic_cast<CMeasurement*>(m_pWorkEntity);
    if (m == nullptr || m->m_pPoints == nullptr || m->m_nPointCount < 2) {
        return;
    }
    const double height = m->m_dHeight;
    m->m_pPoints[1] = pointer;
    if (m->m_nKind == 1 || m->m_nKind == 2) {
        const bool vertical = m->m_nKind == 2;
        const CDoublePoint origin = m->m_pPoints[0];
        const double turn = m->m_dAngle * kBandDimRadPerDeg;
        // A local copy, because it is turned with the others but m_ptDimRef must stay unturned for
        // the next pointer move. That is also why it is left out when the points are turned back.
        CDoublePoint ref = m_ptDimRef;
        CDoublePoint* turned[] = {&m->m_pPoints[1], &m->m_ptMid, &ref, &m->m_Text.m_ptOrigin};
        if (m->m_dAngle != 0.0) {
            for (CDoublePoint* p : turned) {
                // Turning everything back by the dimension's angle about its first point makes the
                // dimension axis-parallel, so the offset and the middle below need just one
                // coordinate each.
                p->Rotate(-turn, origin);
            }
        }
        const CDoublePoint& a = m->m_pPoints[0];
        const CDoublePoint& b = m->m_pPoints[1];
        double offset = m->m_dHeight;
        const int fits = vertical ? FitDimensionOffset(a.x, b.x, offset, ref.x, m_nDimSide)
                                  : FitDimensionOffset(a.y, b.y, offset, ref.y, m_nDimSide);
        m->m_dHeight = offset;
        m_bDimInvalid = fits ? 0 : 1;
        if (vertical) {
            m->m_ptMid.y = (a.y + b.y) / 2.0;
            m->m_Text.m_ptOrigin.y = m->m_ptMid.y;
        } else {
            // Only the coordinate along the measured direction is centred. With points (0, 0) and
            // (100, 20) the middle moves to x = 50 and its y is kept.
            m->m_ptMid.x = (a.x + b.x) / 2.0;
            m->m_Text.m_ptOrigin.x = m->m_ptMid.x;
        }
        if (m->m_dAngle != 0.0) {
            for (CDoublePoint* p : turned) {
                if (p != &ref) {
                    p->Rotate(turn, origin);
                }
            }
        }
        m->m_ptPos = m->m_ptMid;
    } else {
        CalcMeasureExtensionPoints(*m, pointer, m_dDimAngle, m_ptDimRef);
    }
    if (!m_bDimInvalid) {
        DrawBandDimension(dc, m);
    }
    // The fitted height is good for this drawing only. Restoring the old one lets the next pointer
    // move start from the same height instead of adding one fit to another.
    m->m_dHeight = height;
}
