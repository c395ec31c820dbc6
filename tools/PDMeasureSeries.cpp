/*
 * Places linear dimensions one after another, either end to end or in parallel from a common
 * point. The first click picks an existing linear dimension as the base or starts a new one from
 * given points. StartRun copies the latest dimension into the rubber band as a template,
 * PlaceRunDimension turns a click into the next dimension, and that one becomes the source of the
 * next template. m_bBaseReady is set while a template is waiting for a click, and m_pLastDimension
 * carries a dimension from one step to the next.
 */
#include "tools/PDMeasureSeries.h"

#include "commands/CommandMessages.h"
#include "commands/DimensionCore.h"
#include "commands/RubberBand.h"
#include "common/GeometryHelpers.h"
#include "common/MeasureEditing.h"
#include "common/MeasureGripEdit.h"
#include "outside/entcore/Measurement.h"
#include "settings/ProgramSettings.h"
#include "tools/DimensionToolSupport.h"
#include "tools/ToolSupport.h"

#include <cmath>
#include <utility>

using namespace kvtools;
using namespace kvdims;

namespace {

constexpr double kRunDegToRad = 0.017453292;

// The points that follow a rotated frame: the second measured point, the
// midpoint and the text position (and an extra point when given).
void TurnRunTemplate(CMeasurement& m, double angle, CDoublePoint* extra = nullptr)
{
    // The first measured point is the pivot and does not move, so turning by -angle and later by
    // +angle restores the template.
    const CDoublePoint origin = m.m_pPoints[0];
    m.m_pPoints[1].Rotate(angle, origin);
    m.m_ptMid.Rotate(angle, origin);
    m.m_Text.m_ptOrigin.Rotate(angle, origin);
    if (extra != nullptr) {
        extra->Rotate(angle, origin);
    }
}

// Guards the direct access to m_pPoints[0] and m_pPoints[1] in StartRun and PlaceRunDimension.
bool HasMeasuredPair(const CMeasurement* m)
{
    return m != nullptr && m->m_pPoints != nullptr && m->m_nPointCount >= 2;
}

} // namespace

UINT CPDMeasureSeries::NameId() const { return IDS_DIM_SERIES_NAME; }

UINT CPDMeasureParallel::NameId() const { return IDS_DIM_PARALLEL_NAME; }

void CPDMeasureRun::Start()
{
    if (m_bBaseReady) {
        ShowToolPrompt(*this, IDS_DIM_POSITION);
    } else if (m_nPoints == 0) {
        ShowToolPrompt(*this, IDS_DIM_RUN_START);
    } else {
        CPDMeasure2p::Start();
    }
}

// Compares plain x or y, so a rotated dimension must first be turned into its own axes. For kind 1
// with marks[1].y = 30 and marks[3].y = 10 the result is -1; kind 0 gives 1 in every case.
int CPDMeasureRun::SideOf(const CMeasurement& m, const CDoublePoint* marks)
{
    if ((m.m_nKind == 1 && marks[1].y > marks[3].y) || (m.m_nKind == 2 && marks[1].x > marks[3].x)) {
        return -1;
    }
    return 1;
}

void CPDMeasureRun::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    const CDoublePoint p = *point;
    if (m_bBaseReady) {
        if (PlaceRunDimension(p) && m_pLastDimension != nullptr) {
            StartRun();
        }
        Start();
        return;
    }
    // A new run starts from defaults: a series goes on from the second point of the last
    // dimension, a parallel run keeps the first. m_pLastDimension must be cleared too, since a
    // value left in it would start a run at the end of this method.
    m_bStartFixed = 0;
    m_bSwapEnds = IsParallel() ? 0 : 1;
    m_pLastDimension = nullptr;
    if (m_nPoints > 0) {
        if (m_nPoints == 1 && p.IsSame(m_points[0], kToolSamePoint)) {
            Warn(*this, IDS_TOOL_SAME_POINT);
            return;
        }
        TakePoint(p);
    } else if (auto* base = dynamic_cast<CMeasurement*>(FindNearestInPickRect(kDimBaseMask, 0))) {
        // Only kinds 0 to 2 are linear and can be continued; the kinds above are diameters, radii
        // and angles.
        if (base->m_nKind >= 3) {
            Warn(*this, IDS_DIM_BAD_BASE);
            Start();
            return;
        }
        m_pLastDimension = base;
        CDoublePoint marks[8];
        // A result above 4 means that marks[1] to marks[4], the two side lines, are filled in. A
        // click 5 from the first and 40 from the second makes a series go on from the first point.
        if (base->GetMarkPos(marks, nullptr) > 4) {
            const double toFirst = PointLineDistance(p, marks[1], marks[3], nullptr);
            const double toSecond = PointLineDistance(p, marks[2], marks[4], nullptr);
            if (toSecond > toFirst) {
                // The series goes on from the end next to the click; the
                // parallel run keeps the far end as its common point.
                m_bSwapEnds = IsParallel() ? 1 : 0;
            }
        }
    } else {
        TakePoint(p);
    }
    if (m_pLastDimension != nullptr) {
        StartRun();
    }
    Start();
}

// Works on a duplicate, because the shifting and swapping below must not alter the dimension
// already on the page.
void CPDMeasureRun::StartRun()
{
    if (!HasMeasuredPair(m_pLastDimension)) {
        m_pLastDimension = nullptr;
        return;
    }
    auto* templ = static_cast<CMeasurement*>(m_pLastDimension->Duplicate());
    m_pLastDimension = nullptr;
    if (IsParallel()) {
        OffsetDimensionLine(*templ, TheProgramSettings().dimension.xspStandardPitch);
    }
    m_points[0] = templ->m_pPoints[0];
    SendToToolView(*this, VM_BAND_CREATE, 69, reinterpret_cast<LPARAM>(m_points));
    // A series takes its line position, side and direction from the first dimension only, which
    // keeps all later ones in line. A parallel run reads them again each time, as its line has
    // just moved by the pitch.
    if (!m_bStartFixed) {
        CDoublePoint marks[8];
        if (templ->GetMarkPos(marks, nullptr) > 4) {
            m_ptStart = marks[3];
            m_nSide = SideOf(*templ, marks);
        }
        if (templ->m_nKind == 0) {
            m_dStepAngle = templ->m_pPoints[0].Rad(templ->m_pPoints[1]);
        }
        // SideOf needs unrotated axes, so the template is turned flat with its angle set to 0,
        // tested, and turned back. The step direction adds a quarter turn for kind 2: a frame at
        // 30 degrees steps along 120.
        if (templ->m_dAngle != 0.0) {
            const double angle = templ->m_dAngle;
            TurnRunTemplate(*templ, -angle * kRunDegToRad);
            templ->m_dAngle = 0.0;
            if (templ->GetMarkPos(marks, nullptr) > 4) {
                m_nSide = SideOf(*templ, marks);
            }
            m_dStepAngle = angle * kRunDegToRad + (templ->m_nKind == 2 ? M_PI / 2.0 : 0.0);
            TurnRunTemplate(*templ, angle * kRunDegToRad);
            templ->m_dAngle = angle;
        }
        if (!IsParallel()) {
            m_bStartFixed = 1;
        }
    }
    // Swapped only after the direction has been read from the original order. From here
    // m_pPoints[0] is where the next dimension starts and m_ptRunBack the end it leaves behind.
    if (m_bSwapEnds) {
        std::swap(templ->m_pPoints[0], templ->m_pPoints[1]);
    }
    m_ptRunBack = templ->m_pPoints[1];
    templ->m_bWork = 0;
    // The template belongs to this method until the band takes it over, so without a band it is
    // deleted here. With one, the previous work entity is deleted first.
    if (m_pRubberBand == nullptr) {
        delete templ;
        return;
    }
    delete m_pRubberBand->m_pWorkEntity;
    m_pRubberBand->m_pWorkEntity = templ;
    m_pRubberBand->m_ptDimRef = m_ptStart;
    m_pRubberBand->m_nDimSide = m_nSide;
    m_pRubberBand->m_dDimAngle = m_dStepAngle;
    m_bBaseReady = 1;
}

// Returns 1 once a dimension has been made. After a refused fit the band stays for another click;
// only a missing template ends the run.
int CPDMeasureRun::PlaceRunDimension(const CDoublePoint& p)
{
    CRubberBand* band = m_pRubberBand;
    auto* templ = band != nullptr ? dynamic_cast<CMeasurement*>(band->m_pWorkEntity) : nullptr;
    if (!HasMeasuredPair(templ)) {
        LeaveRun();
        return 0;
    }
    if (band->m_bDimInvalid) {
        Warn(*this, IDS_DIM_UNSUITABLE);
        return 0;
    }
    SendToToolView(*this, VM_BAND_ERASE, 1, 0);
    const bool axis = templ->m_nKind == 1 || templ->m_nKind == 2;
    if (axis) {
        // The preview leaves the second point at the pointer, that is, here.
        templ->m_pPoints[1] = p;
        m_ptFirst = templ->m_pPoints[0];
        m_ptSecond = p;
    } else {
        CalcMeasureExtensionPoints(*templ, p, m_dStepAngle, m_ptStart);
        m_ptFirst = templ->m_pPoints[0];
        m_ptSecond = templ->m_pPoints[1];
    }
    TheLinearDimensionState().mode = templ->m_nKind;
    int nextSwap = 0;
    if (!IsParallel()) {
        // The series goes on from the click only when it lies ahead of the
        // run's point; a click back on the near side (towards the dimension
        // the run came from) leaves the next one starting where this did.
        const double along = templ->m_nKind == 0  ? m_dStepAngle
                             : templ->m_nKind == 2 ? templ->m_dAngle * kRunDegToRad + M_PI / 2.0
                                                   : templ->m_dAngle * kRunDegToRad;
        const CDoublePoint& c = templ->m_pPoints[0];
        // Both distances are measured from the start point along the run. With the old end at -40,
        // a click at 30 gives a negative product and the next dimension starts at the click; a
        // click at -10 gives 400 and it starts at the same point again.
        const double ahead = (p.x - c.x) * std::cos(along) + (p.y - c.y) * std::sin(along);
        const double back = (m_ptRunBack.x - c.x) * std::cos(along) + (m_ptRunBack.y - c.y) * std::sin(along);
        nextSwap = ahead * back > 0.0 ? 0 : 1;
    }

    if (templ->m_dAngle == 0.0) {
        LinearDimensionState& s = TheLinearDimensionState();
        // Set for this one call and reset before the result is tested, so a refusal cannot leave
        // it on for other dimensions.
        s.suppressShortText = 1;
        const int made = CreateDimension(m_ptStart, 1, templ);
        s.suppressShortText = 0;
        if (!made) {
            Warn(*this, IDS_DIM_UNSUITABLE);
            PointerMoved(*this);
            return 0;
        }
        SendToToolView(*this, VM_BAND_DROP, 0, 0);
        m_bSwapEnds = nextSwap;
        return 1;
    }

    // A rotated frame: refitted in its own axes, then turned back.
    auto* copy = static_cast<CMeasurement*>(templ->Duplicate());
    copy->m_bWork = 1;
    const double turn = copy->m_dAngle * kRunDegToRad;
    CDoublePoint start = m_ptStart;
    // The start point is turned along with the copy, so that its x or y can be compared with the
    // measured points in the same axes.
    TurnRunTemplate(*copy, -turn, &start);
    const CDoublePoint& a = copy->m_pPoints[0];
    const CDoublePoint& b = copy->m_pPoints[1];
    double offset = copy->m_dHeight;
    int fits;
    // Kind 2 measures along y, so its line is offset in x and the text centred in y; otherwise the
    // two axes change places.
    if (copy->m_nKind == 2) {
        fits = FitDimensionOffset(a.x, b.x, offset, start.x, m_nSide);
        copy->m_ptMid.y = (a.y + b.y) / 2.0;
        copy->m_Text.m_ptOrigin.y = copy->m_ptMid.y;
    } else {
        fits = FitDimensionOffset(a.y, b.y, offset, start.y, m_nSide);
        copy->m_ptMid.x = (a.x + b.x) / 2.0;
        copy->m_Text.m_ptOrigin.x = copy->m_ptMid.x;
    }
    copy->m_dHeight = offset;
    TurnRunTemplate(*copy, turn);
    copy->m_ptPos = copy->m_ptMid;
    CDoublePoint marks[8];
    if (copy->GetMarkPos(marks, nullptr) > 4) {
        // Measured between the marks only after the copy has been turned back and its offset is
        // final, then divided by the scale.
        SetDimensionValueText(*copy, marks[3].Dist(marks[4]) / DimensionScale());
    }
    if (!fits) {
        delete copy;
        Warn(*this, IDS_DIM_UNSUITABLE);
        PointerMoved(*this);
        return 0;
    }
    copy->m_bWork = 0;
    if (!SendDimension(*this, copy)) {
        return 0;
    }
    SendToToolView(*this, VM_BAND_DROP, 0, 0);
    // The next StartRun duplicates this dimension. The swap choice is stored only now, so a
    // refused click does not change where the run continues.
    m_pLastDimension = copy;
    m_bSwapEnds = nextSwap;
    return 1;
}

void CPDMeasureRun::LeaveRun()
{
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    m_bBaseReady = 0;
}

// The first step back only ends the run and leaves the placed dimensions alone; with m_bBaseReady
// cleared, a further one goes to the two-point tool.
int CPDMeasureRun::Back()
{
    if (!m_bBaseReady) {
        return CPDMeasure2p::Back();
    }
    LeaveRun();
    Start();
    return 1;
}

int CPDMeasureRun::Cancel()
{
    if (!m_bBaseReady) {
        return CPDMeasure2p::Cancel();
    }
    LeaveRun();
    Start();
    return 1;
}

int CPDMeasureRun::HasInput() { return m_bBaseReady ? 1 : CPDMeasure2p::HasInput(); }

// Existing dimensions can be picked only by the very first click; later clicks are free points.
int CPDMeasureRun::GetSnapFilter()
{
    return !m_bBaseReady && m_nPoints == 0 ? static_cast<int>(kDimBaseMask) : 0;
}
