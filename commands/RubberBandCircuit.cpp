// Previews of circuit entities the band owns and changes in place: a
// connect line whose end follows the pointer (mode 47) and an OR branch
// being drawn or having a corner moved (mode 48). Both are drawn by the
// renderer in their own colours.

#include "commands/RubberBand.h"

#include "commands/PDFuncManager.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"
#include "outside/flatten/PageInfo.h"
#include "platform/afx/View.h"
#include "render/EntityRenderer.h"
#include "render/RenderViewSource.h"
#include "settings/ProgramSettings.h"

#include <cmath>
#include <utility>

namespace {

constexpr UINT kCircuitOnConnection = 33298;  // view: -1 when no line lies at the point
constexpr UINT kCircuitBundleSpacing = 33092; // view: spacing of the bundle at a point, or -1
constexpr int kCircuitCommandType = 12;
constexpr int kRestructureInterrupt = 23;

// The connect-line and OR commands that draw a new circuit entity.
bool IsCircuitDrawingCommand()
{
    if (CPDFuncManager::IsInterruptActive())
        return false;
    if (CPDFuncManager::GetFuncType() != kCircuitCommandType)
        return false;
    const int kind = CPDFuncManager::GetFuncKind();
    return kind >= 0 && kind <= 3;
}

bool IsRestructuring()
{
    return CPDFuncManager::IsInterruptActive() && CPDFuncManager::GetInterruptType() == kRestructureInterrupt;
}

bool IsThreePointOrCommand()
{
    return !CPDFuncManager::IsInterruptActive() && CPDFuncManager::GetFuncType() == kCircuitCommandType
           && CPDFuncManager::GetFuncKind() == 2;
}

WORD PitchOf(int value)
{
    return static_cast<WORD>(value < 0 ? 0 : value);
}

}  // namespace

void CRubberBand::DrawCircuitShape(CDC* dc)
{
    if (m_nCount < 0 || m_nCount >= kRubberBandPointCapacity)
        return;
    const CDoublePoint pointer = m_ptWorld[m_nCount];
    if (m_nMode == 47)
        DrawMovingConnectLine(dc, pointer);
    else
        DrawOrBranch(dc, pointer);
}

void CRubberBand::DrawMovingConnectLine(CDC* dc, const CDoublePoint& pointer)
{
    CElecLine* line = m_pElecLine;
    if (line == nullptr)
        return;
    const bool restructuring = IsRestructuring();
    if (restructuring || IsCircuitDrawingCommand()) {
        if (!restructuring) {
            const CProgramSettings& settings = TheProgramSettings();
            const bool meets = IsConnectionAt(pointer) != FALSE;
            if (line->m_nLineKind == 1)
                line->m_nShapeEnd = meets ? settings.shapeEl.endOl : settings.shapeEl.end;
            else
                line->m_nShapeEnd = meets ? settings.shapePl.endOl : settings.shapePl.end;
        }
        // The same rule as a new connect line's legs: level unless it rises more than it runs.
        const bool horizontal = std::fabs(pointer.y - line->m_ptStart.y) <= std::fabs(pointer.x - line->m_ptStart.x);
        line->m_ptEnd = horizontal ? CDoublePoint(pointer.x, line->m_ptStart.y)
                                   : CDoublePoint(line->m_ptStart.x, pointer.y);
        line->m_bHorizontal = horizontal ? 1 : 0;
    } else {
        // The select command's corner: the grabbed end slides along the line.
        CDoublePoint& moving = m_nLineEnd == 0 ? line->m_ptStart : line->m_ptEnd;
        const CDoublePoint& other = m_nLineEnd == 0 ? line->m_ptEnd : line->m_ptStart;
        if (line->m_ptStart.y == line->m_ptEnd.y)
            moving = CDoublePoint(pointer.x, other.y);
        else
            moving = CDoublePoint(other.x, pointer.y);
    }
    if (m_pRenderer != nullptr)
        m_pRenderer->DrawEntity(dc, line, -1);
}

void CRubberBand::SetOrEndShape(const CDoublePoint& pointer)
{
    const CProgramSettings::ShapeOr& shapes = TheProgramSettings().shapeOr;
    m_pOR->m_nShapeEnd = IsConnectionAt(pointer) ? shapes.endOl : shapes.end;
}

void CRubberBand::DrawOrBranch(CDC* dc, const CDoublePoint& pointer)
{
    COR* branch = m_pOR;
    if (branch == nullptr)
        return;
    const int n = branch->m_nCount;
    switch (m_nORStage) {
    case 0: {
        if (n < 2 || n > 4)
            return;
        CDoublePoint& last = branch->m_Points[n - 1];
        const CDoublePoint& before = branch->m_Points[n - 2];
        last = pointer;
        SetOrEndShape(pointer);
        // The legs alternate: the last one is vertical after a horizontal
        // first leg of three points or a vertical one of four.
        const bool lastVertical = (n == 3 && branch->m_nDir == 1) || (n == 4 && branch->m_nDir == 0);
        if (lastVertical)
            last.x = before.x;
        else
            last.y = before.y;
        break;
    }
    case 1:
        if (!PlaceNewOrBranch(pointer))
            return;
        break;
    case 2: {
        if (n < 2 || n > 4 || m_nGrip < 0 || m_nGrip >= n)
            return;
        // The reference leg is the first, or the last for the far end vertex.
        const int reference = (n > 2 && m_nGrip == n - 1) ? n - 2 : 0;
        auto legHorizontal = [&](int leg) {
            const bool same = ((leg - reference) % 2) == 0;
            return same ? m_nOROrientation == 1 : m_nOROrientation != 1;
        };
        branch->m_Points[m_nGrip] = pointer;
        if (m_nGrip > 0) {
            CDoublePoint& q = branch->m_Points[m_nGrip - 1];
            if (legHorizontal(m_nGrip - 1))
                q.y = pointer.y;
            else
                q.x = pointer.x;
        }
        if (m_nGrip < n - 1) {
            CDoublePoint& q = branch->m_Points[m_nGrip + 1];
            if (legHorizontal(m_nGrip))
                q.y = pointer.y;
            else
                q.x = pointer.x;
        }
        break;
    }
    default:
        return;
    }
    if (m_pRenderer != nullptr)
        m_pRenderer->DrawEntity(dc, branch, -1);
}

// A new branch from the first point: the first leg's direction is decided
// once the pointer leaves the start off the diagonal; the pitches follow the
// page's circuit layout and a bundle met at the pointer.
BOOL CRubberBand::PlaceNewOrBranch(const CDoublePoint& pointer)
{
    COR* branch = m_pOR;
    const CDoublePoint first = m_ptWorld[0];
    // Undo the last drawing's exchange, so that every drawing starts from
    // the same shapes and the exclusive-or erase matches.
    if (m_bORReversed) {
        std::swap(branch->m_nShapeStart, branch->m_nShapeEnd);
        m_bORReversed = 0;
    }
    if (m_nOROrientation == -1 && !(pointer == first)) {
        const double dx = std::fabs(pointer.x - first.x);
        const double dy = std::fabs(pointer.y - first.y);
        if (dy > dx)
            m_nOROrientation = 0;
        else if (dy < dx)
            m_nOROrientation = 1;
        if (m_nOROrientation != -1) {
            m_nORSavedPitch = m_nOROrientation == 0 ? branch->m_nPitchY : branch->m_nPitchX;
            branch->m_nDir = static_cast<WORD>(m_nOROrientation);
        }
    }
    if (m_nOROrientation == -1)
        return FALSE;
    SetOrEndShape(pointer);

    // A bundle of several wires at the pointer gives its own spacing.
    int bundleSpacing = -1;
    if (m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr) {
        CDoublePoint at = pointer;
        int wires = 0;
        if (m_pView->SendMessage(kCircuitOnConnection, reinterpret_cast<WPARAM>(&at), reinterpret_cast<LPARAM>(&wires))
                != -1
            && wires > 1) {
            double xy[2] = {pointer.x, pointer.y};
            bundleSpacing = static_cast<int>(
                m_pView->SendMessage(kCircuitBundleSpacing, reinterpret_cast<WPARAM>(xy), m_nOROrientation == 0 ? 0 : 1));
        }
    }
    const CProgramSettings::Circuit& circuit = TheProgramSettings().circuit;
    const int pitchX = circuit.orPitchX;
    const int pitchY = circuit.orPitchY;
    const int pitchT = circuit.orPitchT;
    auto orBundle = [&](int fallback) { return bundleSpacing >= 0 ? bundleSpacing : fallback; };
    const int saved = m_nORSavedPitch;

    bool exchangedLayout = false;
    if (auto* source = dynamic_cast<CRenderViewSource*>(m_pView)) {
        if (const CPageInfo* page = source->GetRenderPageRecord())
            exchangedLayout = page->gridLayout == 1;
    }

    int x = pitchX, y = pitchY, t = pitchT;
    bool threePoints = false;
    branch->m_Points[0] = first;
    if (m_nOROrientation == 0) {
        if (pointer.x != first.x) {
            threePoints = true;
            branch->m_Points[1] = CDoublePoint(first.x, pointer.y);
            branch->m_Points[2] = pointer;
            if (exchangedLayout) {
                x = orBundle(pitchY);
                y = pitchX;
                t = saved;
            } else {
                x = pitchX;
                y = saved;
                t = orBundle(pitchT);
            }
        } else {
            branch->m_Points[1] = pointer;
            x = pitchX;
            // A remembered pitch of 0 leaves the branch's own.
            y = saved != 0 ? saved : branch->m_nPitchY;
            t = pitchT;
        }
    } else {
        if (pointer.y != first.y) {
            threePoints = true;
            branch->m_Points[1] = CDoublePoint(pointer.x, first.y);
            branch->m_Points[2] = pointer;
            if (exchangedLayout) {
                x = saved;
                y = pitchX;
                t = orBundle(pitchT);
            } else {
                x = pitchX;
                y = orBundle(pitchY);
                t = saved;
            }
        } else {
            branch->m_Points[1] = pointer;
            x = saved != 0 ? saved : branch->m_nPitchX;
            y = pitchY;
            t = pitchT;
        }
    }
    branch->m_nCount = static_cast<WORD>(threePoints ? 3 : 2);
    branch->m_nPitchX = PitchOf(x);
    branch->m_nPitchY = PitchOf(y);
    branch->m_nPitchT = PitchOf(t);

    // The three-point OR command starts such a branch from its far end, so
    // that the remembered pitch applies at the joint it ends on.
    const bool savedAtJoint = threePoints && (exchangedLayout ? m_nOROrientation == 0 : m_nOROrientation == 1);
    if (savedAtJoint && IsThreePointOrCommand()) {
        std::swap(branch->m_Points[0], branch->m_Points[2]);
        std::swap(branch->m_nShapeStart, branch->m_nShapeEnd);
        m_bORReversed = 1;
    }
    return TRUE;
}
