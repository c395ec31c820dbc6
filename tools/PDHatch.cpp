/*
 * Each of the three commands obtains outline points, has NewHatchPaint build an area from the
 * shared settings, gives it its shape and passes it on through HandOverPaint. The rectangle and
 * polygon commands keep their points between calls of OnPoint and drop the rubber band before the
 * area is built; the closed-area command finishes within a single click. Typed rectangle corners
 * are turned into points and sent through OnPoint, so they meet the same checks as clicked ones.
 */
#include "tools/PDHatch.h"

#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "outside/entcore/Paint.h"
#include "platform/core/PtrList.h"
#include "render/EntitySearch.h"
#include "tools/ToolSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace kvtools;

namespace {

constexpr UINT IDS_HATCH_RECT = 24312;
constexpr UINT IDS_HATCH_POLYGON = 24314;
constexpr UINT IDS_HATCH_CLOSED = 24545;
constexpr UINT IDS_VERTEX = 24034;
constexpr UINT IDS_HATCH_DIAGONAL = 24035;
constexpr UINT IDS_POINT_N = 24047;
constexpr UINT IDS_POINT_N_DOUBLE = 24408;
constexpr UINT IDS_POINT_N_DECIDE = 24129;
constexpr UINT IDS_CLOSED_INSIDE = 24546;
constexpr UINT IDS_NOT_CLOSED = 24566;
constexpr int kRectBandMode = 15;
constexpr int kLineBandMode = 0;
constexpr int kPolygonBandMode = 11;
constexpr int kStartBar = 1;
constexpr int kWidthHeightBar = 12;

// Takes ownership of the paint in both branches: it goes to the view with the message, or is
// deleted here when there is no live view to receive it. Callers must not touch the paint
// afterwards.
void HandOverPaint(CPDFunc& f, CPaint* paint)
{
    if (HasLiveView(f))
        SendToToolView(f, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(paint), 0);
    else
        delete paint;
}

} // namespace

// Built on the first call and handed out by reference, so a change made through it reaches every
// area created later.
KvHatchSettings& TheHatchSettings()
{
    static KvHatchSettings settings;
    return settings;
}

// The caller owns the result. The settings are copied in at this moment, and the area has no shape
// until SetRect or SetPolygon is called.
CPaint* NewHatchPaint()
{
    auto* paint = new CPaint;
    const KvHatchSettings& s = TheHatchSettings();
    paint->m_nHatch = s.pattern;
    paint->m_bOutline = s.outline;
    paint->m_bOpaque = s.background;
    return paint;
}

// ---- rectangle ----

void CPDHatchRect::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? IDS_VERTEX : IDS_HATCH_DIAGONAL);
}

UINT CPDHatchRect::NameId() const { return IDS_HATCH_RECT; }

// The first point anchors the band and the second builds the area. When CloseBand refuses the
// second point, the early return leaves prompt and input bar as they were, so another corner can
// be given.
void CPDHatchRect::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr)
        return;
    if (m_nPoints == 0) {
        StartBand(*this, *point, kRectBandMode);
    } else {
        if (!CloseBand(*this, *point)) {
            return;
        }
        // The first corner has the smaller x and the larger y.
        const CDoublePoint a = m_points[0];
        // Any two opposite corners work: (10, 5) and (2, 20) become first (2, 20) and second (10,
        // 5).
        const CDoublePoint b = *point;
        const CDoublePoint first(std::min(a.x, b.x), std::max(a.y, b.y));
        const CDoublePoint second(std::max(a.x, b.x), std::min(a.y, b.y));
        CPaint* paint = NewHatchPaint();
        paint->SetRect(first, second);
        HandOverPaint(*this, paint);
        ElementDone(*this);
    }
    Start();
    ShowInputBar();
}

int CPDHatchRect::Back()
{
    return DropBand(*this, true);
}

int CPDHatchRect::Cancel()
{
    return Back();
}

void CPDHatchRect::ShowInputBar()
{
    ShowBarLayout(*this, m_nPoints == 0 ? kStartBar : kWidthHeightBar);
}

// The first corner is typed as an absolute position, the second as an offset from the first,
// matching the bar that ShowInputBar chose.
void CPDHatchRect::ApplyTypedInput()
{
    double v[2];
    if (!ReadBarValues(*this, v, 2))
        return;
    CDoublePoint p = m_nPoints == 0 ? TypedAbsolute(*this, v[0], v[1]) : TypedRelative(*this, v[0], v[1], m_points[0]);
    OnPoint(&p, nullptr, 0);
}

CString CPDHatchRect::GetStatusText(CString& text, CDoublePoint* point)
{
    text.Empty();
    if (point == nullptr)
        return text;
    // The absolute differences keep width and height positive whichever way the box is spanned.
    if (m_nPoints == 1)
        text = FormatWidthHeightStatus(std::fabs(point->x - m_points[0].x), std::fabs(point->y - m_points[0].y));
    else
        text = FormatPointStatus(*point);
    return text;
}

// ---- polygon ----

void CPDHatchPolygon::Start()
{
    ShowChainPrompt(*this, IDS_POINT_N, IDS_POINT_N_DOUBLE, IDS_POINT_N_DECIDE);
}

UINT CPDHatchPolygon::NameId() const { return IDS_HATCH_POLYGON; }

// A decide is handled first and ignores the point passed with it. With fewer than
// kFewestChainPoints points it does nothing and the chain stays open.
void CPDHatchPolygon::OnPoint(CDoublePoint* point, CDC*, int decide)
{
    if (decide) {
        if (m_nPoints < kFewestChainPoints)
            return;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        CPaint* paint = NewHatchPaint();
        paint->SetPolygon(m_points, m_nPoints);
        HandOverPaint(*this, paint);
        // The count is cleared only after SetPolygon has read the points.
        m_nPoints = 0;
        ElementDone(*this);
    } else if (point != nullptr) {
        if (m_nPoints == 0) {
            StartChain(*this, *point, kLineBandMode);
            // Set only at the first point, once StartChain has run; the pointer is tested because
            // there may be no band.
            if (m_pRubberBand != nullptr)
                m_pRubberBand->m_bClose = 1;
        } else {
            // Only the previous point is compared, within kToolSamePoint. A repeat brings a
            // warning and leaves the chain unchanged, so no edge of zero length arises.
            if (point->IsSame(m_points[m_nPoints - 1], kToolSamePoint)) {
                Warn(*this, IDS_TOOL_SAME_POINT);
                return;
            }
            if (!AppendChainPoint(*this, *point, kPolygonBandMode))
                return;
        }
    } else {
        return;
    }
    Start();
    ShowInputBar();
}

int CPDHatchPolygon::Back()
{
    if (!DropChainPoint(*this, kLineBandMode, true))
        return 0;
    Start();
    ShowInputBar();
    return 1;
}

// Discards the whole chain at once and returns 1 even when no point was held.
int CPDHatchPolygon::Cancel()
{
    if (m_nPoints > 0) {
        m_nPoints = 0;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
    }
    Start();
    ShowInputBar();
    return 1;
}

// ---- closed area ----

void CPDHatchCloseArea::Start()
{
    ShowToolPrompt(*this, IDS_CLOSED_INSIDE);
}

UINT CPDHatchCloseArea::NameId() const { return IDS_HATCH_CLOSED; }

void CPDHatchCloseArea::OnPoint(CDoublePoint* point, CDC* dc, int)
{
    if (point == nullptr || m_pDataContainer == nullptr)
        return;
    CPtrList* outline = nullptr;
    {
        // The inner block ends the search before its result is used or a message is sent. The
        // search gets a copy of the point, so the caller's stays as it was.
        CEntitySearch search(m_pDataContainer, GetSearchContext(), dc);
        CDoublePoint at = *point;
        outline = search.GetClosedArea(at);
    }
    // A null outline means no closed area surrounds the click; the command reports it and prompts
    // again.
    if (outline == nullptr) {
        SendToToolView(*this, VM_INFO_TEXT, IDS_NOT_CLOSED, 0);
        Start();
        return;
    }
    std::vector<CDoublePoint> vertices;
    // The list and its points belong to this method. GetNext moves pos on before the point is
    // deleted, and the coordinates are copied out first; null entries are skipped.
    for (POSITION pos = outline->GetHeadPosition(); pos != nullptr;) {
        auto* p = static_cast<CDoublePoint*>(outline->GetNext(pos));
        if (p != nullptr)
            vertices.push_back(*p);
        delete p;
    }
    delete outline;
    if (!vertices.empty()) {
        // The dialog's outline and background never apply here.
        CPaint* paint = NewHatchPaint();
        paint->m_bOutline = 0;
        paint->m_bOpaque = 0;
        paint->SetPolygon(vertices.data(), static_cast<int>(vertices.size()));
        HandOverPaint(*this, paint);
    }
    Start();
}
