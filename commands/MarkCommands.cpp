// The marking and mark interrupt commands.

#include "commands/CommandMessages.h"
#include "commands/CreateMark.h"
#include "commands/MarkSet.h"
#include "common/LoadText.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/MovePen.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"
#include "resources/ids/commands.h"
#include "settings/ProgramSettings.h"

#include <cmath>

namespace {
// The name of each mark kind: dot, slash, the four arrows, the two terms.
// Each kind has a name of its own: a prompt saying "slash" while an arrow
// is placed would name the wrong mark.
constexpr UINT kMarkNameIds[8] = {24495, 24496, 25987, 25988, 25989, 25990, 25991, 25992};
// 15 degrees in radians. The two strokes of an arrowhead are turned by this to either side, so
// they stand 30 degrees apart.
constexpr double kArrowHalfAngle = 0.26179938;

// The mark size in drawing units, read at each placement.
double MarkSize()
{
    return static_cast<double>(TheProgramSettings().circuit.dot2r16);
}

} // namespace

// ---- marking ----

void CCreateMark::Start()
{
    ShowPrompt(IDS_MARKING_NAME, m_nPoints2 == 0 ? IDS_MARKING_VERTEX : IDS_MARKING_DIAGONAL);
}

CString CCreateMark::GetName(CString& name)
{
    name = KvLoadText(IDS_MARKING_NAME);
    return name;
}

BOOL CCreateMark::AcceptSecondCorner(const CDoublePoint& point)
{
    // Refused just when both coordinates agree. Corners that share one coordinate still pass,
    // which gives a rectangle without width or height.
    if (std::fabs(point.x - m_points2[0].x) < 1e-10 && std::fabs(point.y - m_points2[0].y) < 1e-10) {
        SendToView(VM_WARNING_TEXT, IDS_CMD_SAME_POINT, 0);
        return FALSE;
    }
    return TRUE;
}

void CCreateMark::OnRectangle(const CDoublePoint& first, const CDoublePoint& second)
{
    CDoubleRect rect(first, second);
    // The corners may be clicked in any order: (10, 0) and (0, 5) become (0, 0) and (10, 5), which
    // the marking needs as its two ends.
    rect.NormalizeRect();
    auto* marking = new CMarking;
    marking->m_ptTopLeft = rect.TopLeft();
    marking->m_ptBottomRight = rect.BottomRight();
    SendToView(VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(marking), 0);
    // Called on the same object that the view has just received, so the marking is handed over
    // before its properties come up.
    marking->Property();
}

void CCreateMark::SetCursor(CPoint*)
{
    KvShowCommandCursor(345);
}

// ---- marks ----

int CMarkSet::KindOfInterruptType(int type)
{
    // Ordered by interrupt type, which differs from the order of MarkKind: type 18 gives
    // MarkArrowDown, whose value is 4, not 3.
    static const int kinds[8] = {MarkDot,       MarkSlash,          MarkArrowUp,        MarkArrowDown,
                                 MarkArrowLeft, MarkArrowRight,     MarkTermHorizontal, MarkTermVertical};
    return type >= 15 && type <= 22 ? kinds[type - 15] : -1;
}

int CMarkSet::PreviewModeOf(int kind)
{
    // Preview modes 54..61 follow the interrupt types 15..22.
    static const int modes[8] = {54, 55, 56, 59, 57, 58, 60, 61};
    return kind >= 0 && kind < 8 ? modes[kind] : 54;
}

int CMarkSet::NextKindOnSpace(int kind)
{
    // Dot and slash come back unchanged, which tells OnKeyDown that there is nothing to switch.
    switch (kind) {
    case MarkArrowUp: return MarkArrowRight;
    case MarkArrowRight: return MarkArrowDown;
    case MarkArrowDown: return MarkArrowLeft;
    case MarkArrowLeft: return MarkArrowUp;
    case MarkTermHorizontal: return MarkTermVertical;
    case MarkTermVertical: return MarkTermHorizontal;
    default: return kind;
    }
}

void CMarkSet::Start()
{
    ShowPrompt(kMarkNameIds[m_markKind >= 0 && m_markKind < 8 ? m_markKind : 0], IDS_MARK_STEP);
}

CString CMarkSet::GetName(CString& name)
{
    name = KvLoadText(kMarkNameIds[m_markKind >= 0 && m_markKind < 8 ? m_markKind : 0]);
    return name;
}

void CMarkSet::Activate()
{
    // The preview receives the address of the command's own point array, not a copy of a point.
    SendToView(VM_BAND_CREATE, static_cast<WPARAM>(PreviewModeOf(m_markKind)), reinterpret_cast<LPARAM>(&m_points[0]));
}

void CMarkSet::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    const double x = point->x;
    const double y = point->y;
    const double s = MarkSize();
    // The preview goes before the entities are added, so it does not remain over the finished
    // mark.
    SendToView(VM_BAND_ERASE, 1, 0);
    // A line holds just its end and starts where the entity before it left off, so the pen move
    // has to come first. Both travel in one message.
    auto addPair = [this](const CDoublePoint& a, const CDoublePoint& b) {
        SendToView(VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(new CMovePen(a)), reinterpret_cast<LPARAM>(new CLine(b)));
    };
    switch (m_markKind) {
    case MarkDot: {
        auto* dot = new CCircle;
        dot->m_ptCenter = *point;
        // The mark size is the diameter here: a size of 4 gives a radius of 2.
        dot->m_dRadius = s / 2.0;
        dot->m_dRadius2 = s / 2.0;
        dot->m_bPaint = 1;
        SendToView(VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(dot), 0);
        break;
    }
    case MarkSlash:
        // The slash reaches the full size to each side, twice as far as the dot or the bars: size
        // 2 at (10, 10) runs from (8, 8) to (12, 12).
        addPair(CDoublePoint(x - s, y - s), CDoublePoint(x + s, y + s));
        break;
    case MarkArrowUp:
    case MarkArrowDown:
    case MarkArrowLeft:
    case MarkArrowRight: {
        // The clicked point is the tip. The tail lies one mark size away from it, and turning the
        // tail around the tip by the half angle both ways gives the ends of two strokes of that
        // same length.
        CDoublePoint tail = m_markKind == MarkArrowUp     ? CDoublePoint(x, y - s)
                            : m_markKind == MarkArrowDown ? CDoublePoint(x, y + s)
                            : m_markKind == MarkArrowLeft ? CDoublePoint(x + s, y)
                                                          : CDoublePoint(x - s, y);
        CDoublePoint first = tail;
        first.Rotate(kArrowHalfAngle, *point);
        CDoublePoint second = tail;
        second.Rotate(-kArrowHalfAngle, *point);
        // Both strokes are one undo step: the commit rides on the last line.
        SendToView(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(new CMovePen(*point)), 0);
        SendToView(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(new CLine(first)), 0);
        // The pen returns to the tip, since the second stroke would otherwise start at the end of
        // the first.
        SendToView(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(new CMovePen(*point)), 0);
        SendToView(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(new CLine(second)), 1);
        break;
    }
    case MarkTermHorizontal:
        // Centred on the click with the mark size as its whole length: size 4 at x = 10 runs from
        // 8 to 12.
        addPair(CDoublePoint(x - s / 2.0, y), CDoublePoint(x + s / 2.0, y));
        break;
    case MarkTermVertical:
        addPair(CDoublePoint(x, y - s / 2.0), CDoublePoint(x, y + s / 2.0));
        break;
    default:
        break;
    }
}

int CMarkSet::Back()
{
    SendToView(VM_BAND_DROP, 1, 0);
    return 1;
}

int CMarkSet::Cancel()
{
    return Back();
}

void CMarkSet::SetCursor(CPoint*)
{
    KvShowCommandCursor(393);
}

void CMarkSet::OnKeyDown(UINT key, UINT)
{
    if (key != VK_SPACE) {
        return;
    }
    const int next = NextKindOnSpace(m_markKind);
    if (next == m_markKind) {
        return;
    }
    // The kind has to change before Activate, which picks the preview mode from it. The old
    // preview is dropped in between, and the pointer command afterwards updates the new one
    // without waiting for the mouse to move.
    m_markKind = next;
    SendToView(VM_BAND_DROP, 1, 0);
    Activate();
    SendToView(WM_COMMAND, VC_POINTER_MOVE, 0);
}
