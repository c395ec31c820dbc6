// The moved, turned, mirrored or slid selection (mode 46): the entities
// themselves in the XOR colour, or their outline when the program shows
// dragged entities as a rectangle.

#include "commands/RubberBand.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDSelect.h"
#include "common/EntityCopy.h"
#include "common/GeometryHelpers.h"
#include "common/ObjectExpansion.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Line.h"
#include "platform/afx/View.h"
#include "platform/core/ObList.h"
#include "platform/gdi/DC.h"
#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMovedColour = 20;
constexpr double kMovedDegPerRad = 57.29577951;
constexpr double kMovedPi = 3.14159265358979323846;

CDoublePoint MovedScaledAbout(const CDoublePoint& p, const CDoublePoint& centre, double scale)
{
    // Scale 1 leaves the point where it is; the centre itself stays put at any scale.
    return CDoublePoint(centre.x + (p.x - centre.x) * scale, centre.y + (p.y - centre.y) * scale);
}

CDoublePoint MovedMirroredOn(const CDoublePoint& p, const CDoubleLine& axis)
{
    // The foot of the perpendicular lies midway between a point and its mirror image, so the image
    // is twice the foot less the point.
    const CDoublePoint foot = axis.Lvfcrsp(p);
    return CDoublePoint(2.0 * foot.x - p.x, 2.0 * foot.y - p.y);
}

} // namespace

void CRubberBand::DrawWorldSegment(CDC* dc, const CDoublePoint& a, const CDoublePoint& b)
{
    CPoint p1 = ToClient(a);
    CPoint p2 = ToClient(b);
    if (IsSegmentVisible(p1, p2)) {
        SegmentUnclipped(dc, p1, p2);
    }
}

// Draws the box of m_rcExtent after moving it by offset, scaling it about centre and turning it
// about centre, in that order. m_rcExtent has to be measured before the call. Its two corners may
// come in either order, hence the min and max.
void CRubberBand::DrawTransformedRect(CDC* dc, const CDoublePoint& offset, const CDoublePoint& centre, double scale,
                                      double rotation)
{
    const double left = std::min(m_rcExtent.x1, m_rcExtent.x2), right = std::max(m_rcExtent.x1, m_rcExtent.x2);
    const double low = std::min(m_rcExtent.y1, m_rcExtent.y2), high = std::max(m_rcExtent.y1, m_rcExtent.y2);
    CDoublePoint corners[4] = {CDoublePoint(left, low), CDoublePoint(right, low), CDoublePoint(right, high),
                               CDoublePoint(left, high)};
    // The outline turns in whole degrees only.
    const int degrees = static_cast<int>(rotation);
    for (CDoublePoint& p : corners) {
        p = MovedScaledAbout(p + offset, centre, scale);
        if (degrees != 0) {
            p.Rotate(degrees, centre);
        }
    }
    for (int i = 0; i < 4; ++i) {
        DrawWorldSegment(dc, corners[i], corners[(i + 1) % 4]);
    }
}

// The selection (or the outline of its recorded corners) mirrored on the
// perpendicular bisector of the base point and the pointer. The outline's
// sides are drawn as the renderer draws lines under the exclusive-or pen.
void CRubberBand::DrawMirroredEntities(CDC* dc, const CDoublePoint& b0, const CDoublePoint& p, bool outline)
{
    const CDoublePoint v = p - b0;
    const CDoublePoint mid((b0.x + p.x) / 2.0, (b0.y + p.y) / 2.0);
    // The axis runs through the middle at a right angle to v. For b0 (0,0) and p (4,2) the middle
    // is (2,1) and the axis goes from (1,3) to (3,-1), so b0 is mirrored onto p. Equal points
    // would leave the axis without a direction, which the caller rules out.
    const CDoubleLine axis(CDoublePoint(mid.x - v.y / 2.0, mid.y + v.x / 2.0),
                           CDoublePoint(mid.x + v.y / 2.0, mid.y - v.x / 2.0));
    if (outline) {
        CDoublePoint corners[4];
        for (int i = 0; i < 4; ++i) {
            corners[i] = MovedScaledAbout(MovedMirroredOn(m_ptMirrorCorner[i], axis), b0, m_dScale);
        }
        for (int i = 0; i < 4; ++i) {
            DrawWorldSegment(dc, corners[(i + 3) % 4], corners[i]);
        }
        return;
    }
    // Processing mirrors an entity in place, so it is given duplicates and the selection stays
    // unchanged.
    CObList copies(10);
    CEntity* previous = nullptr;
    for (POSITION pos = m_pEntities->GetHeadPosition(); pos;) {
        CEntity* copy = static_cast<CEntity*>(m_pEntities->GetNext(pos))->Duplicate();
        if (copy == nullptr) {
            continue;
        }
        if (auto* line = dynamic_cast<CLine*>(copy)) {
            // The link is set to the copy made just before, null for the first one, so that it
            // refers to the duplicates and not to the selection.
            line->m_pStart = previous;
        }
        copy->Processing(CDoublePoint(0.0, 0.0), b0, 1.0, 0.0, axis, 1);
        copies.AddTail(copy);
        previous = copy;
    }
    if (m_pRenderer != nullptr) {
        CDoublePoint none;
        CDoublePoint centre = b0;
        // The copies are already mirrored, so what is left for the renderer is the scaling about
        // b0.
        m_pRenderer->DrawEntityListTransformed(dc, &copies, &none, 0.0, &centre, m_dScale, &centre, kMovedColour);
    }
    // The copies belong to this method and are deleted even when there was no renderer to draw
    // them.
    DeleteEntities(&copies);
}

// Draws one frame of the dragged selection: first the guide line to the pointer, then the
// mirrored, slid, or moved and turned entities. The mirror and slide branches return early, so the
// code at the end serves moving and turning.
void CRubberBand::DrawMovedEntities(CDC* dc, CPoint client)
{
    if (m_pEntities == nullptr) {
        return;
    }
    const CDoublePoint b0 = m_ptWorld[0];
    const CPoint s0 = ToClient(b0);
    CPoint c = client;
    // Ortho acts on the client point before p and v are taken from it, so the guide line and the
    // entities follow the same limited pointer.
    if (m_bOrtho) {
        if (std::abs(c.y - s0.y) < std::abs(c.x - s0.x)) {
            c.y = s0.y;
        } else {
            c.x = s0.x;
        }
    }
    // The box can be measured just with a view; without one the entities themselves are drawn,
    // whatever the setting says.
    const bool outline = TheProgramSettings().params.expressionrect != 0 && m_pView != nullptr;
    if (outline) {
        // As the view measures them: a library symbol by its definition.
        m_rcExtent = KvCommandHost().GetEntitiesExtent(m_pView, m_pEntities);
    }

    if (m_bBaseLine) {
        if (!(m_bMirror && m_bHidden)) {
            SegmentUnclipped(dc, s0, c);
        }
    } else if (m_bFromReference) {
        CDoublePoint reference;
        // The view writes its point through the address in WPARAM. SendMessage returns after the
        // message is handled, so a local variable serves; a zero result means no guide line.
        if (m_pView != nullptr &&
            m_pView->SendMessage(VM_USER_ORIGIN, reinterpret_cast<WPARAM>(&reference), 0) != 0) {
            SegmentUnclipped(dc, ToClient(reference), c);
        }
    } else if (m_bFromPastePoint) {
        SegmentUnclipped(dc, ToClient(TheSelectSharedState().pasteReference), c);
    }

    const CDoublePoint p = ToWorld(c);
    const CDoublePoint v = p - b0;

    if (m_bMirror) {
        // No axis while the pointer is on the base point.
        if (!m_bHidden && !(p == b0)) {
            DrawMirroredEntities(dc, b0, p, outline);
        }
        return;
    }

    if (m_bSlide) {
        const CDoublePoint f = CalcExpandedCorner(b0, m_dSlideAngle, p);
        const CDoubleLine edge(b0, m_dSlideAngle, 100.0);
        // The direction is at a right angle to the edge, on the side where the pointer lies. For
        // an edge at angle 0 it is pi/2 when Lsgn is zero or positive, and -pi/2 before
        // normalizing when it is negative.
        m_dSlideDirection = edge.Lsgn(p) < 0 ? NormalizeRadians(m_dSlideAngle - kMovedPi / 2.0)
                                             : NormalizeRadians(m_dSlideAngle + kMovedPi / 2.0);
        CObList* stretched = BuildExpandedEntities(m_pSlidePoints, f);
        CDoublePoint offset = f;
        CDoublePoint centre = b0;
        if (outline) {
            // Only moved: the slide neither turns nor scales.
            DrawTransformedRect(dc, f, centre, 1.0, 0.0);
        } else if (m_pRenderer != nullptr) {
            m_pRenderer->DrawEntityListTransformed(dc, m_pEntities, &offset, 0.0, &centre, 1.0, &centre,
                                                   kMovedColour);
        }
        if (stretched != nullptr) {
            if (m_pRenderer != nullptr) {
                m_pRenderer->DrawEntityList(dc, stretched, kMovedColour);
            }
            // The stretched list was built for this draw alone. It is released here whether or not
            // a renderer used it.
            DeleteEntityList(stretched, TRUE);
        }
        return;
    }

    CDoublePoint offset(0.0, 0.0);
    CDoublePoint centre = b0;
    if (m_bRotate) {
        // The turn is the pointer's direction from the base point less the starting angle, in
        // degrees: a pointer straight above with a start of 30 gives 60. A plain move does not set
        // m_dRotation and draws with the value it already has.
        m_dRotation = std::atan2(v.y, v.x) * kMovedDegPerRad - m_dStartRotation;
    } else {
        offset = v;
        // The move carries the base point onto the pointer, so p is the centre about which scaling
        // and turning leave it in place.
        centre = p;
    }
    if (outline) {
        DrawTransformedRect(dc, offset, centre, m_dScale, m_dRotation);
    } else if (m_pRenderer != nullptr) {
        m_pRenderer->DrawEntityListTransformed(dc, m_pEntities, &offset, m_dRotation, &centre, m_dScale, &centre,
                                               kMovedColour);
    }
}
