/*
 * Draws boxes with plain, rounded or cut corners, from two corners or from a centre and a corner.
 * m_nPoints is 0 before the first point, 1 while the box is spanned and 2 in the optional offset
 * step, where typed values add further copies. Clicks and typed points meet in OnPoint, which
 * normalises the box, and BuildBoxes turns it into entities for both the box and its copies.
 * m_points then holds the upper left and lower right corners, which the offset step builds on.
 * Reset ends each round.
 */
#include "tools/PDRectStd.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "common/AppShell.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "tools/ToolSupport.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

using namespace kvtools;

namespace {

constexpr UINT kOffsetCursor = 639;
constexpr int kMostOffsetCopies = 100;

// The value is kept in the profile as text; wcstod gives 0 for text that does not begin with a
// number.
double ReadCornerValue()
{
    const CString text = KvAppShell().GetProfile().GetProfileString(L"BOX", L"CORNER_VAL", L"0.0");
    return std::wcstod(text.GetString(), nullptr);
}

void WriteCornerValue(double value)
{
    KvAppShell().GetProfile().WriteProfileString(L"BOX", L"CORNER_VAL", CPDRectStd::FormatCornerValue(value));
}

} // namespace

// Drops trailing zeros but keeps one digit after the point: 2.5 is formatted as 2.5000000000 and
// returned as 2.5, and 3 comes back as 3.0.
CString CPDRectStd::FormatCornerValue(double value)
{
    CString text;
    text.Format(L"%.10f", value);
    int end = text.GetLength();
    const int point = text.Find(L'.');
    while (end > point + 2 && text[end - 1] == L'0') {
        --end;
    }
    return text.Left(end);
}

void CPDRectStd::Start()
{
    UINT step = 25069;
    if (m_nPoints == 0) {
        step = m_nCenter ? 25349 : 25347;
    } else if (m_nPoints == 1) {
        step = m_nCenter ? 25350 : 25348;
    }
    ShowToolPrompt(*this, step);
}

// The row depends on centre or corner input, the column on the corner mode, so the name changes as
// soon as either is switched.
UINT CPDRectStd::NameId() const
{
    static const UINT names[2][3] = {{24033, 25361, 25362}, {24036, 25363, 25364}};
    return names[m_nCenter ? 1 : 0][std::clamp(m_nCornerMode, 0, 2)];
}

// m_nCenter returns to the command's own base, so a switch made with ALT lasts for one box. The
// corner value is not reset.
void CPDRectStd::Reset()
{
    m_nPoints = 0;
    m_nCenter = m_nBaseCenter;
    m_nCornerMode = 0;
}

void CPDRectStd::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        // GetKeyState sets the top bit while the key is down, which makes the result negative.
        if (::GetKeyState(VK_MENU) < 0) {
            m_nCenter = m_nCenter ? 0 : 1;
        }
        StartBand(*this, *point, m_nCenter ? 16 : 15);
    } else if (m_nPoints == 1) {
        if (point->IsSame(m_points[0], kToolSamePoint)) {
            Warn(*this, IDS_TOOL_SAME_POINT);
            return;
        }
        const CDoublePoint a = m_points[0];
        CDoublePoint b = *point;
        const bool square = m_pRubberBand != nullptr && m_pRubberBand->m_bSquare;
        CDoublePoint upperLeft, lowerRight;
        if (!m_nCenter) {
            if (square) {
                // The longer side wins and each direction is kept: from a (0,0), a click at (5,-3)
                // becomes (5,-5). A zero difference counts as negative.
                const double s = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
                b = CDoublePoint(a.x + (b.x > a.x ? s : -s), a.y + (b.y > a.y ? s : -s));
            }
            upperLeft = CDoublePoint(std::min(a.x, b.x), std::max(a.y, b.y));
            lowerRight = CDoublePoint(std::max(a.x, b.x), std::min(a.y, b.y));
        } else {
            // The click gives half the size: centre (10,10) and click (14,7) make hx 4 and hy 3,
            // so the box runs from (6,13) to (14,7).
            double hx = std::fabs(b.x - a.x);
            double hy = std::fabs(b.y - a.y);
            if (square) {
                hx = hy = std::max(hx, hy);
            }
            upperLeft = CDoublePoint(a.x - hx, a.y + hy);
            lowerRight = CDoublePoint(a.x + hx, a.y - hy);
        }
        // A box needs a width and a height: two of its sides would have none.
        if (lowerRight.x - upperLeft.x <= kToolSamePoint || upperLeft.y - lowerRight.y <= kToolSamePoint) {
            Warn(*this, IDS_TOOL_SAME_POINT);
            return;
        }
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        // The normalised corners replace the clicked ones because the offset step moves them
        // outward by sign, which relies on the first being the upper left.
        m_points[0] = upperLeft;
        m_points[1] = lowerRight;
        BuildBoxes(upperLeft, lowerRight, 1, 0.0, 0.0);
        ElementDone(*this);
        if (TheProgramSettings().config.offsetInput != 0) {
            m_nPoints = 2;
        } else {
            Reset();
        }
    } else {
        // A click in the offset step adds nothing.
        Reset();
    }
    Start();
    ShowInputBar();
}

// Builds count boxes, each grown by step on all four sides over the one before; a negative step
// shrinks them. The caller passes the first box already in place, and extra brings its corner size
// in line with that. The entities are collected first and added at the end.
void CPDRectStd::BuildBoxes(CDoublePoint upperLeft, CDoublePoint lowerRight, int count, double step, double extra)
{
    std::vector<CEntity*> entities;
    auto segment = [&entities](const CDoublePoint& from, const CDoublePoint& to, bool side, CPDRectStd& self) {
        // A corner that takes the whole side leaves nothing of it.
        if (from.IsSame(to, kToolSamePoint)) {
            return;
        }
        auto* pen = new CMovePen;
        pen->SetPoint(from);
        auto* line = new CLine;
        line->SetPoint(to);
        // Only real sides get a line number; the cut across a corner passes false.
        if (side) {
            self.AssignLineNumber(pen, line);
        }
        entities.push_back(pen);
        entities.push_back(line);
    };
    double left = upperLeft.x;
    double top = upperLeft.y;
    double right = lowerRight.x;
    double bottom = lowerRight.y;
    for (int i = 0; i < count; ++i) {
        const double width = right - left;
        const double height = top - bottom;
        // Copies stepping inward end where a box would turn inside out.
        if (width <= kToolSamePoint || height <= kToolSamePoint) {
            break;
        }
        // The corner grows with its box, so that rounded copies stay concentric. With corner value
        // 2, unit factor 1 and both step and extra 3, the copies get radius 5, then 8, then 11.
        double r = m_dCornerValue * GetUnitFactor() + i * step + extra;
        // No corner larger than half a side, or that side would run backwards.
        r = std::min(r, std::min(width, height) / 2.0);
        if (m_nCornerMode == 0 || r <= 0.0) {
            segment(CDoublePoint(left, top), CDoublePoint(right, top), true, *this);
            segment(CDoublePoint(right, top), CDoublePoint(right, bottom), true, *this);
            segment(CDoublePoint(right, bottom), CDoublePoint(left, bottom), true, *this);
            segment(CDoublePoint(left, bottom), CDoublePoint(left, top), true, *this);
        } else {
            struct Corner {
                CDoublePoint centre;
                double start;
                CDoublePoint cutFrom, cutTo;
                CDoublePoint sideFrom, sideTo;
            };
            // The corners go upper left, upper right, lower right, lower left, each with the side
            // drawn after it. Every arc sweeps a quarter turn anticlockwise from its start angle.
            // The pieces need not join end to start, because each segment begins with its own
            // CMovePen.
            const Corner corners[4] = {
                {CDoublePoint(left + r, top - r), M_PI / 2.0, CDoublePoint(left, top - r), CDoublePoint(left + r, top),
                 CDoublePoint(left + r, top), CDoublePoint(right - r, top)},
                {CDoublePoint(right - r, top - r), 0.0, CDoublePoint(right - r, top), CDoublePoint(right, top - r),
                 CDoublePoint(right, top - r), CDoublePoint(right, bottom + r)},
                {CDoublePoint(right - r, bottom + r), 4.71238898, CDoublePoint(right - r, bottom),
                 CDoublePoint(right, bottom + r), CDoublePoint(right - r, bottom), CDoublePoint(left + r, bottom)},
                {CDoublePoint(left + r, bottom + r), M_PI, CDoublePoint(left, bottom + r), CDoublePoint(left + r, bottom),
                 CDoublePoint(left, bottom + r), CDoublePoint(left, top - r)},
            };
            for (const Corner& c : corners) {
                if (m_nCornerMode == 1) {
                    auto* arc = new CArc;
                    arc->m_ptCenter = c.centre;
                    arc->m_dRadius = r;
                    arc->m_dRadius2 = r;
                    arc->m_dStartAngle = c.start;
                    arc->m_dSweepAngle = M_PI / 2.0;
                    entities.push_back(arc);
                } else {
                    segment(c.cutFrom, c.cutTo, false, *this);
                }
                segment(c.sideFrom, c.sideTo, true, *this);
            }
        }
        left -= step;
        top += step;
        right += step;
        bottom -= step;
    }
    // Only the last entity passes true, so all boxes end as one step. Which entity is last is
    // known only now, since the loop above may stop early.
    for (size_t i = 0; i < entities.size(); ++i) {
        AddEntity(*this, entities[i], i + 1 == entities.size());
    }
}

// From the offset step this gives up further copies; the box already added is not touched.
int CPDRectStd::Back()
{
    if (m_nPoints == 0) {
        return 0;
    }
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    Reset();
    Start();
    ShowInputBar();
    return 1;
}

int CPDRectStd::Cancel()
{
    return CPDRectStd::Back();
}

void CPDRectStd::SetCursor(CPoint* pos)
{
    if (m_nPoints == 2) {
        ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kOffsetCursor)));
        return;
    }
    CPDFunc::SetCursor(pos);
}

void CPDRectStd::ShowInputBar()
{
    if (m_nPoints == 0) {
        ShowBarLayout(*this, m_nCenter ? 3 : 1);
        return;
    }
    if (m_nPoints == 2) {
        ShowBarLayout(*this, 16);
        return;
    }
    // The plain box uses a fixed layout; the other two modes need a third field, for the corner
    // value, and build the bar by hand.
    if (m_nCornerMode == 0) {
        ShowBarLayout(*this, 12);
        return;
    }
    CWnd* bar = GetInputBar();
    if (bar == nullptr) {
        return;
    }
    // Read again whenever this bar is shown, so the member and the field agree with the stored
    // value before a click uses it.
    m_dCornerValue = ReadCornerValue();
    CCommandHost& host = KvCommandHost();
    host.ShowInput(bar, 0);
    host.ResetFields(bar, 3);
    const UINT labels[3] = {24088, 24087, m_nCornerMode == 1 ? 25359u : 25360u};
    for (int i = 0; i < 3; ++i) {
        CString label;
        label.LoadString(labels[i]);
        host.SetField(bar, i, label, 0, 0, 0, 0.0, 0.0);
    }
    host.SetFieldText(bar, 2, FormatCornerValue(m_dCornerValue));
    host.LayoutFields(bar);
    host.ShowInput(bar, 1);
}

void CPDRectStd::ToggleInputMode()
{
    // The corner mode can change only while the box is being spanned; it cycles plain, rounded,
    // cut.
    if (m_nPoints != 1) {
        return;
    }
    m_nCornerMode = (m_nCornerMode + 1) % 3;
    Start();
    ShowInputBar();
}

void CPDRectStd::ApplyTypedInput()
{
    double v[3];
    if (!ReadBarValues(*this, v, 3)) {
        return;
    }
    const double unit = GetUnitFactor();
    if (m_nPoints == 0) {
        CDoublePoint p = TypedAbsolute(*this, v[0], v[1]);
        OnPoint(&p, nullptr, 0);
        return;
    }
    if (m_nPoints == 1) {
        // Typed width and height are full sizes, so with a centre half is used: width 40 puts the
        // corner 20 to the right. A positive height goes downward, hence the minus on y.
        const double f = m_nCenter ? 0.5 : 1.0;
        CDoublePoint p(m_points[0].x + v[0] * f * unit, m_points[0].y - v[1] * f * unit);
        if (m_nCornerMode != 0) {
            // Stored before OnPoint runs, because BuildBoxes takes the corner size from the
            // member. It is also written to the profile at once, so the ShowInputBar call below
            // reads back the new value.
            m_dCornerValue = v[2];
            WriteCornerValue(v[2]);
            if (v[0] == 0.0 || v[1] == 0.0) {
                // Only the corner value was meant.
                ShowInputBar();
                return;
            }
        }
        OnPoint(&p, nullptr, 0);
        return;
    }
    // In the offset step the fields are distance and quantity. A negative distance steps inward,
    // and BuildBoxes then stops when no box is left.
    const double d = v[0] * unit;
    // The quantity field counts 1 to 100; a count below one makes nothing.
    const int n = std::min(static_cast<int>(v[1]), kMostOffsetCopies);
    if (n >= 1) {
        SendToToolView(*this, VM_CROSS_HAIR, 0, 0);
        const CDoublePoint upperLeft(m_points[0].x - d, m_points[0].y + d);
        const CDoublePoint lowerRight(m_points[1].x + d, m_points[1].y - d);
        // The first copy already lies one distance out, so d serves both as the step between
        // copies and as the extra corner size. With d = 5 the copies lie 5, 10 and 15 outside the
        // box.
        BuildBoxes(upperLeft, lowerRight, n, d, d);
        SendToToolView(*this, VM_CROSS_HAIR, 1, 0);
    }
    Reset();
    Start();
    ShowInputBar();
}

void CPDRectStd::OnKeyDown(UINT, UINT) {}

// The offset step takes typed values and no page point, so snapping is off there.
int CPDRectStd::WantsSnap()
{
    return m_nPoints != 2 ? 1 : 0;
}

CString CPDRectStd::GetStatusText(CString& text, CDoublePoint* point)
{
    text.Empty();
    if (point == nullptr || m_nPoints == 2) {
        return text;
    }
    if (m_nPoints == 0) {
        text = FormatPointStatus(*point);
        return text;
    }
    const CDoublePoint a = m_points[0];
    // From a centre the pointer shows half the box, so the differences are doubled to give the
    // full width and height. Outside square mode they keep their sign.
    const double f = m_nCenter ? 2.0 : 1.0;
    if (m_pRubberBand != nullptr && m_pRubberBand->m_bSquare) {
        const double s = std::max(std::fabs(point->x - a.x), std::fabs(point->y - a.y));
        text = FormatWidthHeightStatus(f * s, f * s);
    } else {
        text = FormatWidthHeightStatus(f * (point->x - a.x), f * (point->y - a.y));
    }
    return text;
}

int CPDRectStd::GetCursorShape()
{
    return m_nPoints == 2 ? 0 : CPDFunc::GetCursorShape();
}

void CPDRectStd::SetPreviewSquare(int on)
{
    if (m_pRubberBand == nullptr) {
        return;
    }
    // The band is erased while the flag still matches the shape on the screen; PointerMoved then
    // brings it up to date with the new one.
    SendToToolView(*this, VM_BAND_ERASE, 1, 0);
    m_pRubberBand->m_bSquare = on;
    PointerMoved(*this);
}

void CPDRectStd::OnShiftDown()
{
    SetPreviewSquare(1);
}

void CPDRectStd::OnShiftUp()
{
    SetPreviewSquare(0);
}

void CPDRectStd::OnAltDown() {}
void CPDRectStd::OnAltUp() {}
