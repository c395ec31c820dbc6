/*
 * Creates linear dimensions from a picked segment (CPDMeasureLine) or from two given points
 * (CPDMeasure2p). Both fill m_ptFirst and m_ptSecond, then call ApplyDirectionLock before
 * StartLinearPreview, and share the placing step, where PlaceDimension has CreateDimension build
 * and send the entity. The direction mode is 0 along the segment, 1 horizontal and 2 vertical. It
 * lives in the shared linear dimension state, not in the tool, so preview, status text and result
 * read the same value and a choice outlasts a single dimension.
 */
#include "tools/PDMeasureLine.h"

#include "commands/CommandMessages.h"
#include "commands/DimensionCore.h"
#include "commands/RubberBand.h"
#include "common/GeometryHelpers.h"
#include "document/DataContainer.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "settings/ProgramSettings.h"
#include "tools/DimensionToolSupport.h"
#include "tools/ToolSupport.h"

#include <algorithm>
#include <cmath>

using namespace kvtools;
using namespace kvdims;

namespace {

// The length a linear dimension of this direction mode shows.
double MeasuredLength(const CDoublePoint& a, const CDoublePoint& b, int mode)
{
    // From (0, 0) to (30, 40), mode 1 gives 30, mode 2 gives 40 and the default 50.
    switch (mode) {
    case 1: return std::fabs(b.x - a.x);
    case 2: return std::fabs(b.y - a.y);
    default: return a.Dist(b);
    }
}

} // namespace

// ---- CPDMeasureLine ----

void CPDMeasureLine::Start()
{
    if (!IsPlacing()) {
        ShowToolPrompt(*this, IDS_DIM_PICK_SEGMENT);
    } else {
        ShowPlacePrompt();
    }
}

void CPDMeasureLine::ShowPlacePrompt()
{
    ShowToolPrompt(*this, m_bDirectionLocked ? IDS_DIM_PLACE : IDS_DIM_PLACE_SWITCH);
}

UINT CPDMeasureLine::NameId() const { return IDS_DIM_LINE_NAME; }

// A horizontal segment measures 0 in vertical mode and a vertical one 0 in horizontal mode, so
// such a mode falls back to 0 in the shared state. The lock also keeps OnKeyDown from switching
// and selects the prompt. The comparison is exact, so a slightly slanted segment stays unlocked.
void CPDMeasureLine::ApplyDirectionLock()
{
    int& mode = TheLinearDimensionState().mode;
    if (m_ptFirst.y == m_ptSecond.y) {
        if (mode == 2) {
            mode = 0;
        }
        m_bDirectionLocked = 1;
    } else if (m_ptFirst.x == m_ptSecond.x) {
        if (mode == 1) {
            mode = 0;
        }
        m_bDirectionLocked = 1;
    } else {
        m_bDirectionLocked = 0;
    }
}

// The create message passes the first point; the second and the Ctrl state are set in the band by
// hand. The reprojection has to come last, when the band has all of them.
void CPDMeasureLine::StartLinearPreview()
{
    SendToToolView(*this, VM_BAND_CREATE, 37, reinterpret_cast<LPARAM>(&m_ptFirst));
    if (m_pRubberBand != nullptr) {
        m_pRubberBand->m_ptWorld[1] = m_ptSecond;
        m_pRubberBand->m_nCount = 2;
        m_pRubberBand->m_bNoPitch = CtrlHeld() ? 1 : 0;
    }
    SendToToolView(*this, WM_COMMAND, VC_BAND_REPROJECT, 0);
}

// Success returns to step 0 and drops the band. After a refusal the points and the band stay, so
// another position can be tried.
void CPDMeasureLine::PlaceDimension(const CDoublePoint& p)
{
    SendToToolView(*this, VM_BAND_ERASE, 1, 0);
    if (CreateDimension(p, CtrlHeld() ? 1 : 0, nullptr)) {
        m_nPoints = 0;
        SendToToolView(*this, VM_BAND_DROP, 0, 0);
    } else {
        Warn(*this, IDS_DIM_UNSUITABLE);
        PointerMoved(*this);
    }
    ElementDone(*this);
}

void CPDMeasureLine::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    const CDoublePoint p = *point;
    if (m_nPoints == 0) {
        CEntity* e = FindNearestInPickRect(kDimSegmentMask, 0);
        bool found = false;
        if (e != nullptr) {
            CDoubleLine segment;
            switch (e->m_nType) {
            case ENTITY_LINE:
                // The start of a line is the point of the entity before it, so a line without a
                // predecessor gives no segment.
                if (CEntity* before = m_pDataContainer->GetPrevEntity(e)) {
                    segment = CDoubleLine(before->GetFirstPoint(), e->GetFirstPoint());
                    found = true;
                }
                break;
            case ENTITY_PLLINE:
                // The click chooses the edge here, and a negative result means that none was
                // found.
                found = static_cast<CPlLine*>(e)->GetNearestLine(p, segment) >= 0;
                break;
            case ENTITY_PAINT:
                found = static_cast<CPaint*>(e)->GetNearestLine(p, segment) >= 0;
                break;
            default:
                break;
            }
            if (found) {
                SendToToolView(*this, VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(e), 0);
                m_ptFirst = segment.m_ptStart;
                m_ptSecond = segment.m_ptEnd;
            }
        }
        if (!found) {
            Warn(*this, IDS_DIM_SELECT_LINE);
        } else {
            ApplyDirectionLock();
            m_points[0] = p;
            m_nPoints = 1;
            StartLinearPreview();
        }
    } else {
        PlaceDimension(p);
    }
    Start();
}

int CPDMeasureLine::CreateDimension(const CDoublePoint& p, int free, CMeasurement* templ)
{
    CDoublePoint a = m_ptFirst;
    CDoublePoint b = m_ptSecond;
    LinearDimensionState& s = TheLinearDimensionState();
    // Refuses positions that leave no distance between segment and dimension line: on either end
    // or in line with both. For a (0, 0) and b (10, 0), a p of (4, 0) fails already in the second
    // test.
    if ((a.x == b.x && p.x == a.x) || (a.y == b.y && p.y == a.y) || p.IsSame(a, kToolSamePoint) ||
        p.IsSame(b, kToolSamePoint) || CDoubleLine(a, b).Lsgn(p) == 0) {
        return 0;
    }
    double offset = 0.0;
    if (!CalcLinearDimension(a, b, p, s.mode, free, offset)) {
        return 0;
    }
    CMeasurement* m = NewToolDimension(true);
    if (m == nullptr) {
        return 0;
    }
    // The template is copied first, so the geometry, text placement and value set below replace
    // its own.
    if (templ != nullptr) {
        *m = *templ;
    }
    // Along an axis, mode 0 equals horizontal or vertical, and the definite mode is recorded. As s
    // is a reference, this changes the shared mode too, and ApplyDirectionLock resets it if the
    // next segment runs the other way.
    if (s.mode == 0) {
        if (a.y == b.y) {
            s.mode = 1;
        } else if (a.x == b.x) {
            s.mode = 2;
        }
    }
    // The state's geometry is read before anything else can compute again.
    const CDoublePoint mid = s.mid;
    const CDoublePoint textPoint = s.textPoint;
    const double textAngle = s.textAngle;
    const int originH = s.textOriginH;
    const double lineLength = s.dimensionLine.GetLength();
    if (TheProgramSettings().dimension.cutline && (s.mode == 1 || s.mode == 2)) {
        CDoublePoint level = p;
        // A hit sets free, which makes the height be worked out again from mid further down.
        if (SnapToExtensionLines(&a, &b, &level, free, offset, s.mode == 2 ? 1 : 0)) {
            free = 1;
        }
    }
    m->m_nKind = static_cast<WORD>(s.mode);
    m->m_dHeight = offset;
    const CDoublePoint points[2] = {a, b};
    m->SetPoints(points, 2);
    m->m_bFree = free;
    m->m_ptMid = mid;
    m->m_Text.SetPoint(textPoint);
    m->m_Text.m_nPosiH = static_cast<WORD>(originH);
    m->m_Text.m_nPosiV = 2;
    m->m_Text.m_dLineSpace = 0.0;
    m->m_Text.m_dAngle = textAngle;
    m->m_Text.m_bProportional = ValueTextProportional();
    // The length is in drawing units, so 500 at a dimension scale of 10 is shown as 50.
    SetDimensionValueText(*m, lineLength / DimensionScale());
    // A free dimension takes its height from where its line really lies, counted from the nearer
    // end. For a vertical one with mid.x 50 and ends at x 10 and 30, that is min(40, 20) = 20. The
    // flag is cleared afterwards, since the height now describes the position.
    if (m->m_bFree) {
        switch (m->m_nKind) {
        case 2: m->m_dHeight = std::min(std::fabs(mid.x - a.x), std::fabs(mid.x - b.x)); break;
        case 1: m->m_dHeight = std::min(std::fabs(mid.y - a.y), std::fabs(mid.y - b.y)); break;
        default: m->m_dHeight = PointLineDistance(mid, a, b, nullptr); break;
        }
        m->m_bFree = 0;
    }
    m->m_ptPos = m->m_ptMid;
    if (!SendDimension(*this, m)) {
        return 0;
    }
    // Remembered only once it has been sent, so a failed attempt leaves the previous entry in
    // place.
    m_pLastDimension = m;
    return 1;
}

int CPDMeasureLine::Back()
{
    return DropBand(*this, false);
}

int CPDMeasureLine::Cancel() { return CPDMeasureLine::Back(); }

void CPDMeasureLine::OnKeyDown(UINT key, UINT)
{
    // Key 32 is the space bar. It acts only while a dimension is being placed and its direction is
    // not locked.
    if (key != 32 || !IsPlacing() || m_bDirectionLocked) {
        return;
    }
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    int& mode = TheLinearDimensionState().mode;
    // Runs 0, 1, 2 and back to 0, for later dimensions as well.
    mode = (mode + 1) % 3;
    PointerMoved(*this);
}

void CPDMeasureLine::OnCtrlDown()
{
    if (m_pRubberBand == nullptr) {
        return;
    }
    // The band is erased before its flag changes, so that it is removed in the shape it was drawn
    // in. PlaceDimension asks for the key itself and does not read this flag.
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    m_pRubberBand->m_bNoPitch = 1;
    PointerMoved(*this);
}

void CPDMeasureLine::OnCtrlUp()
{
    if (m_pRubberBand == nullptr) {
        return;
    }
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    m_pRubberBand->m_bNoPitch = 0;
    PointerMoved(*this);
}

// Snap and pick filter take turns: picking the segment uses only the filter, placing only the
// snap.
int CPDMeasureLine::WantsSnap() { return m_nPoints != 0 ? 1 : 0; }

int CPDMeasureLine::GetSnapFilter() { return m_nPoints == 0 ? static_cast<int>(kDimSegmentMask) : 0; }

UINT CPDMeasureLine::StatusQualifier(int mode) const
{
    return mode == 1 ? IDS_DIM_HORIZONTAL : mode == 2 ? IDS_DIM_VERTICAL : IDS_DIM_SEGMENT;
}

CString CPDMeasureLine::GetStatusText(CString& text, CDoublePoint*)
{
    text.Empty();
    if (!IsPlacing()) {
        return text;
    }
    const int mode = TheLinearDimensionState().mode;
    CString qualifier;
    qualifier.LoadString(StatusQualifier(mode));
    text = FormatDistanceStatus(MeasuredLength(m_ptFirst, m_ptSecond, mode) / DimensionScale(), qualifier);
    if (m_pRubberBand != nullptr) {
        // A copy is needed because Format writes into text while reading its arguments.
        const CString distance = text;
        const CString height = FormatHeightStatus(m_pRubberBand->m_dOffset);
        text.Format(L"%s / %s", static_cast<const wchar_t*>(distance), static_cast<const wchar_t*>(height));
    }
    return text;
}

// ---- CPDMeasure2p ----

void CPDMeasure2p::Start()
{
    if (m_nPoints < 2) {
        ShowToolPrompt(*this, IDS_DIM_NTH_POINT, m_nPoints + 1);
    } else {
        ShowPlacePrompt();
    }
}

UINT CPDMeasure2p::NameId() const { return IDS_DIM_2P_NAME; }

// Takes the first end, the second end and the position in turn. The plain band must go before the
// dimension preview is created, and the ends are copied to m_ptFirst and m_ptSecond because the
// inherited methods read those, not m_points.
void CPDMeasure2p::TakePoint(const CDoublePoint& p)
{
    if (m_nPoints == 0) {
        m_points[0] = p;
        m_nPoints = 1;
        SendToToolView(*this, VM_BAND_CREATE, 0, reinterpret_cast<LPARAM>(m_points));
    } else if (m_nPoints == 1) {
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        m_points[1] = p;
        m_nPoints = 2;
        m_ptFirst = m_points[0];
        m_ptSecond = p;
        ApplyDirectionLock();
        StartLinearPreview();
    } else {
        PlaceDimension(p);
    }
}

void CPDMeasure2p::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    // Equal ends would leave nothing to measure. The first end is kept, and the placing point is
    // checked later in CreateDimension.
    if (m_nPoints == 1 && point->IsSame(m_points[0], kToolSamePoint)) {
        Warn(*this, IDS_TOOL_SAME_POINT);
        return;
    }
    TakePoint(*point);
    Start();
}

int CPDMeasure2p::Back()
{
    if (m_nPoints == 0) {
        return 0;
    }
    --m_nPoints;
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    // The dropped band was the dimension preview, so a plain one is opened again from the first
    // end, which m_points[0] still holds.
    if (m_nPoints == 1) {
        SendToToolView(*this, VM_BAND_CREATE, 0, reinterpret_cast<LPARAM>(m_points));
        PointerMoved(*this);
    }
    Start();
    return 1;
}

// Gives up all points at once, where Back takes one, and returns 1 only if there were any.
int CPDMeasure2p::Cancel()
{
    const int had = m_nPoints;
    m_nPoints = 0;
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    Start();
    return had != 0 ? 1 : 0;
}

int CPDMeasure2p::WantsSnap() { return 1; }

int CPDMeasure2p::GetSnapFilter() { return 0; }

UINT CPDMeasure2p::StatusQualifier(int mode) const
{
    // Only mode 0 gets its own wording here, as the ends are free points and need not belong to a
    // segment.
    return mode == 0 ? IDS_DIM_BETWEEN : CPDMeasureLine::StatusQualifier(mode);
}

CString CPDMeasure2p::GetStatusText(CString& text, CDoublePoint* point)
{
    text.Empty();
    // The text follows the step: the pointer's position, then its distance from the first end in x
    // and y, then the inherited length and height.
    if (m_nPoints == 0) {
        if (point != nullptr) {
            text = FormatPointStatus(*point);
        }
        return text;
    }
    if (m_nPoints == 1) {
        if (point != nullptr) {
            text = FormatRelativeStatus(point->x - m_points[0].x, point->y - m_points[0].y);
        }
        return text;
    }
    return CPDMeasureLine::GetStatusText(text, point);
}
