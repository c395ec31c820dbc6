/*
 * Turns clicks into leaders and balloon comments. For a leader, OnPoint gathers the clicks in
 * m_points, BuildArrow makes the CArrow from them, and Finish hands it to the view before TextStep
 * asks for or counts up its text. Because the entity is already on the page by then, each later
 * change of its text ends with a repaint. m_nPoints tells which click comes next, and m_nLineForm
 * holds the form of the line from the second click until the leader is finished. The balloon
 * comment follows the same order with two clicks and a single handler.
 */
#include "tools/PDRemarks.h"

#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "common/NumberingText.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Flow.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "tools/InputTextDialog.h"
#include "tools/TextToolSupport.h"
#include "tools/ToolSupport.h"
#include "uitools/StringEx.h"

#include <cmath>

using namespace kvtools;

namespace {

constexpr UINT IDS_BALLOON_COMMENT = 24097;
constexpr UINT IDS_LEADER_FIRST = 24098;  // leader, comment leader, balloon
constexpr UINT IDS_LEADER_START = 24017;
constexpr UINT IDS_END_POINT = 24018;
constexpr UINT IDS_PLAIN_END = 24343;
constexpr UINT IDS_PLAIN_MORE = 24344;
constexpr UINT IDS_CURVE_MODE = 24345;
constexpr UINT IDS_COMMENT_END = 24346;
constexpr UINT IDS_COMMENT_MORE = 24347;
constexpr UINT IDS_INDICATION_MORE = 25384;
constexpr int kLeaderBandMode = 67;
constexpr int kCurveBandMode = 13;
constexpr int kFlowBandMode = 44;
constexpr int kBalloonLeaderKind = 2;
constexpr int kLeaderPreset = 2;
constexpr int kLeaderPaintMode = 0;
// The view forgets a double click it was waiting for (after a modal dialog).
constexpr UINT VC_FORGET_DOUBLE_CLICK = 32886;

enum { kStraight = 0, kCurve = 1, kIndication = 2 };

// GetKeyState returns a negative value while the key is down; the low bit, the toggle state, plays
// no part here.
bool KeyHeld(int key)
{
    return ::GetKeyState(key) < 0;
}

void Repaint(const CPDFunc& f, CEntity* e)
{
    SendToToolView(f, VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), kLeaderPaintMode);
}

// The last point of the leader and the one before it.
CDoublePoint LastPoint(const CArrow& a)
{
    // The start point is held apart from m_pPoints. A leader clicked at A, B, C has m_ptStart = A
    // and the points {B, C}, so this gives C; without further points the start itself is the
    // answer.
    return a.m_nCount > 0 && a.m_pPoints != nullptr ? a.m_pPoints[a.m_nCount - 1] : a.m_ptStart;
}

CDoublePoint PointBeforeLast(const CArrow& a)
{
    // For A, B, C this gives B; with a single point after the start, the point before the last is
    // the start.
    return a.m_nCount > 1 && a.m_pPoints != nullptr ? a.m_pPoints[a.m_nCount - 2] : a.m_ptStart;
}

} // namespace

// The text is joined from the parts as they stand and kept in currentText before AfterTextPlaced
// is called, so the caller gets the number that was due, not the one after it.
CString TakeRemarkNumber()
{
    TextNumbering& numbering = TheTextNumbering();
    const NumberingDefinition& p = numbering.parts;
    const CString text = JoinTextParts(p.head, p.middle, p.tail, p.separator1, p.separator2,
                                       TheProgramSettings().numbering.lfpos);
    numbering.currentText = text;
    AfterTextPlaced(text);
    return text;
}

// ---- leaders ----

void CPDRemarksArrow::Start()
{
    UINT step = IDS_LEADER_START;
    if (m_nPoints == 1)
        step = m_nKind == 0 ? IDS_PLAIN_END : IDS_COMMENT_END;
    else if (m_nPoints >= 2)
        step = m_nKind == 0 ? IDS_PLAIN_MORE : m_nLineForm == kIndication ? IDS_INDICATION_MORE : IDS_COMMENT_MORE;
    ShowToolPrompt(*this, step);
}

// The kind is added to the first id, so the three name strings must keep consecutive ids in the
// order of the kinds: kind 2 gives 24100.
UINT CPDRemarksArrow::NameId() const { return IDS_LEADER_FIRST + static_cast<UINT>(m_nKind); }

CString CPDRemarksArrow::GetStatusText(CString& text, CDoublePoint* point)
{
    text.Empty();
    if (point != nullptr)
        text = FormatPointStatus(*point);
    return text;
}

// Answers 1 only for a curve with at least three points, the same limit that OnPoint applies
// before it lets a double click finish the leader.
int CPDRemarksArrow::OnDoubleClick()
{
    return m_nLineForm == kCurve && m_nPoints > 2 ? 1 : 0;
}

// Reads m_points directly and not m_nPoints, so a caller may clear the counter first but must have
// stored every point up to count - 1. The caller owns the result until Finish takes it.
CArrow* CPDRemarksArrow::BuildArrow(int count, const CDoublePoint& clicked, bool ctrl) const
{
    const auto& settings = TheProgramSettings();
    auto* arrow = new CArrow;
    CText& t = arrow->m_Text;
    t.m_dPitch = 0.0;
    if (OlderDrawingForm())
        t.m_bProportional = 0;
    else
        t.m_bProportional = m_nLineForm == kStraight ? settings.font.proportional : 1;
    t.m_nLeMethod = settings.font.lemethod;
    ApplyPresetAttributes(arrow, kLeaderPreset);
    ApplyPresetAttributes(&t, kLeaderPreset);
    // A straight leader keeps the line form that the new arrow and the preset gave it.
    if (m_nLineForm != kStraight)
        arrow->m_nLineForm = m_nLineForm;
    arrow->m_ptStart = m_points[0];
    arrow->SetPoints(m_points + 1, count - 1);
    // Ctrl counts here for the plain leader only; for the other kinds it selects indication points
    // in OnPoint.
    if (m_nKind == 0 && ctrl)
        arrow->m_bBoth = 1;
    if (m_nKind == 2) {
        arrow->m_nCommentKind = 2;
        arrow->m_ptBaloon = clicked;
    }
    return arrow;
}

// Prepares the text attributes of a plain leader without asking for a text. It runs before the
// handover, so no repaint is needed. A start at x 50 and a click at x 20 give the horizontal
// position 2, otherwise it is 1.
void CPDRemarksArrow::PlainTextValues(CArrow* arrow, const CDoublePoint& clicked) const
{
    CText& t = arrow->m_Text;
    t.m_bVertical = 0;
    t.m_dAngle = 0.0;
    t.m_dHeight = CEntity::GetCurrentArrowTextSize();
    t.m_ptOrigin = LastPoint(*arrow);
    t.m_bUnderLine = 1;
    t.m_nPosiH = arrow->m_ptStart.x > clicked.x ? 2 : 1;
    t.m_nPosiV = 2;
}

// Gives a comment or balloon leader its text once it is on the page. A straight leader gets its
// text attributes at once, even if no text follows; the other forms get them only together with a
// text. Cancelling the dialog or leaving it empty keeps the leader, without text.
void CPDRemarksArrow::TextStep(CArrow* arrow, const CDoublePoint& clicked, bool straight)
{
    CText& t = arrow->m_Text;
    const bool comment = m_nKind == 1;
    const WORD sideOfClick = arrow->m_ptStart.x > clicked.x ? 2 : 1;
    if (straight) {
        t.m_bVertical = 0;
        t.m_dAngle = 0.0;
        t.m_ptOrigin = clicked;
        if (comment) {
            arrow->m_nCommentKind = 1;
            t.m_dHeight = CEntity::GetCurrentArrowTextSize();
            t.m_bUnderLine = 1;
            t.m_nPosiH = sideOfClick;
            t.m_nPosiV = 2;
        } else {
            t.m_dHeight = CEntity::GetCurrentBaloonTextSize();
            t.m_nPosiH = 0;
            t.m_nPosiV = 1;
        }
    }
    WORD side = straight ? t.m_nPosiH : sideOfClick;
    CString text;
    bool dialogShown = false;
    if (TextNumberingOn()) {
        text = TakeRemarkNumber();
        // Without a dialog the side follows the last segment instead of the whole leader. For (0,
        // 0), (80, 0), (50, 20) the first point against the click would give 1, but the last
        // segment runs from 80 back to 50 and gives 2.
        if (!straight && comment)
            side = PointBeforeLast(*arrow).x > LastPoint(*arrow).x ? 2 : 1;
    } else {
        CInputTextDialog dialog;
        dialog.m_strFontName = t.m_FontName;
        dialog.m_nCharSet = t.m_nCharSet;
        if (comment) {
            dialog.m_bShowDirection = 1;
            // The dialog counts directions differently: its 0 stands for side 2 and its 1 for side
            // 1. The answer is turned back the same way below.
            dialog.m_nDirection = side == 2 ? 0 : 1;
        }
        dialogShown = true;
        if (dialog.DoModal() == IDOK && !dialog.m_strText.IsEmpty()) {
            text = dialog.m_strText;
            if (comment)
                side = dialog.m_nDirection == 0 ? 2 : 1;
        }
    }
    if (!text.IsEmpty()) {
        CStringEx lines(text);
        lines.ConvertLfCode(1);
        t.m_Text = lines;
        if (!straight) {
            t.m_bVertical = 0;
            t.m_dAngle = 0.0;
            t.m_ptOrigin = LastPoint(*arrow);
            if (comment) {
                arrow->m_nCommentKind = 1;
                t.m_dHeight = CEntity::GetCurrentArrowTextSize();
                t.m_bUnderLine = 1;
                t.m_nPosiV = 2;
            } else {
                t.m_dHeight = CEntity::GetCurrentBaloonTextSize();
                t.m_nPosiH = 0;
                t.m_nPosiV = 1;
            }
        }
        arrow->AdjustCommentPosition();
        // The side chosen for a comment holds over the leader's direction.
        if (comment)
            t.m_nPosiH = side;
        Repaint(*this, arrow);
    }
    // Indication points send this with or without a dialog, a curve only when the dialog was
    // really shown.
    if (m_nLineForm == kIndication || (m_nLineForm == kCurve && dialogShown))
        SendToToolView(*this, WM_COMMAND, VC_FORGET_DOUBLE_CLICK, 0);
}

// The order matters: the plain values go in before the view gets the arrow, while TextStep works
// on the arrow after it has been added and reaches it through the same pointer. Without a live
// view nobody takes the arrow, so it is deleted here.
void CPDRemarksArrow::Finish(CArrow* arrow, const CDoublePoint& clicked, bool straight)
{
    if (m_nKind == 0)
        PlainTextValues(arrow, clicked);
    if (!HasLiveView(*this)) {
        delete arrow;
        return;
    }
    SendToToolView(*this, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(arrow), 0);
    if (m_nKind != 0)
        TextStep(arrow, clicked, straight);
}

void CPDRemarksArrow::OnPoint(CDoublePoint* point, CDC*, int decide)
{
    if (point == nullptr)
        return;
    const CDoublePoint p = *point;
    const bool ctrl = KeyHeld(VK_CONTROL);
    // The form of the line is chosen at the second click only. Ctrl is tested after Shift, so for
    // a comment or balloon leader it wins when both are held.
    if (m_nPoints == 1) {
        if (KeyHeld(VK_SHIFT)) {
            m_nLineForm = kCurve;
            SendToToolView(*this, VM_INFO_TEXT, IDS_CURVE_MODE, 0);
        }
        if (m_nKind != 0 && ctrl)
            m_nLineForm = kIndication;
    }
    if (m_nPoints == 0) {
        StartChain(*this, p, kLeaderBandMode);
        if (m_nKind == 2 && m_pRubberBand != nullptr)
            m_pRubberBand->m_nArrowStyle = kBalloonLeaderKind;
    } else if (m_nLineForm == kStraight) {
        if (!CloseBand(*this, p)) {
            return;
        }
        ElementDone(*this);
        // BuildArrow takes its points from m_points, so the closing click has to be stored before
        // the call.
        m_points[1] = p;
        Finish(BuildArrow(2, p, ctrl), p, true);
    } else if (m_nLineForm == kCurve) {
        if (!decide) {
            if (!AppendChainPoint(*this, p, kCurveBandMode))
                return;
        } else {
            // A double click finishes with the points held; it needs three.
            if (m_nPoints <= 2)
                return;
            // The double click itself adds no point: four held points give a start and three
            // further points. Its position still goes along as the finishing click.
            const int count = m_nPoints;
            SendToToolView(*this, VM_BAND_DROP, 1, 0);
            CArrow* arrow = BuildArrow(count, p, ctrl);
            // Cleared before Finish because the text dialog there runs its own message loop; the
            // command is then already back at its first step. m_nLineForm has to wait until Finish
            // returns, since TextStep still reads it.
            m_nPoints = 0;
            Finish(arrow, p, false);
            m_nLineForm = kStraight;
        }
    } else {
        // An indication point may not fall on any point already held, not just the last one. The
        // refused click leaves the chain as it was.
        for (int i = 0; i < m_nPoints; ++i)
            if (p.IsSame(m_points[i], kToolSamePoint)) {
                Warn(*this, IDS_TOOL_SAME_POINT);
                return;
            }
        // Ctrl keeps the chain open for more points; a click without it adds the last point and
        // finishes the leader.
        if (ctrl) {
            if (!AppendChainPoint(*this, p, kLeaderBandMode))
                return;
        } else {
            SendToToolView(*this, VM_BAND_DROP, 1, 0);
            if (m_nPoints >= kCommandPointCapacity) {
                Warn(*this, IDS_TOOL_POINT_LIMIT);
                return;
            }
            m_points[m_nPoints++] = p;
            const int count = m_nPoints;
            CArrow* arrow = BuildArrow(count, p, ctrl);
            m_nPoints = 0;
            Finish(arrow, p, false);
            m_nLineForm = kStraight;
            ElementDone(*this);
        }
    }
    Start();
}

int CPDRemarksArrow::Back()
{
    if (!DropChainPoint(*this, kLeaderBandMode, false))
        return 0;
    // With one point or none left, the next second click must be free to choose the form again.
    if (m_nPoints <= 1)
        m_nLineForm = kStraight;
    Start();
    return 1;
}

int CPDRemarksArrow::Cancel()
{
    return Back();
}

// ---- balloon comments ----

void CPDRemarksFlow::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? IDS_LEADER_START : IDS_END_POINT);
}

UINT CPDRemarksFlow::NameId() const { return IDS_BALLOON_COMMENT; }

CString CPDRemarksFlow::GetStatusText(CString& text, CDoublePoint* point)
{
    text.Empty();
    if (point != nullptr)
        text = FormatPointStatus(*point);
    return text;
}

// The first click starts the band, the second makes the balloon. A second click on the first point
// is refused and the first point stays held, so the user can simply click elsewhere.
void CPDRemarksFlow::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr)
        return;
    if (m_nPoints == 0) {
        StartBand(*this, *point, kFlowBandMode);
        Start();
        return;
    }
    const CDoublePoint start = m_points[0];
    const CDoublePoint end = *point;
    if (end.IsSame(start, kToolSamePoint)) {
        Warn(*this, IDS_TOOL_SAME_POINT);
        return;
    }
    // The start is already copied, so the command can return to its first step before the dialog
    // opens.
    m_nPoints = 0;
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    const auto& font = TheProgramSettings().font;
    auto* flow = new CFlow;
    flow->m_Text.m_nLeMethod = font.lemethod;
    flow->m_rcFrame = CDoubleRect(start, end);
    if (HasLiveView(*this)) {
        // The balloon is added before its text is asked for; a cancelled or empty dialog leaves it
        // on the page without text.
        SendToToolView(*this, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(flow), 0);
        CInputTextDialog dialog;
        dialog.m_strFontName = flow->m_Text.m_FontName;
        dialog.m_nCharSet = flow->m_Text.m_nCharSet;
        if (dialog.DoModal() == IDOK && !dialog.m_strText.IsEmpty()) {
            CText& t = flow->m_Text;
            // The middle of the body: the pointer takes the part of the
            // height that the balloon's ratio gives it.
            const CDoublePoint bodyStart(start.x, start.y + (end.y - start.y) * flow->m_dTailRatio);
            // With start (0, 0), end (200, 100) and a tail ratio of 0.25 the body runs from y 25
            // to y 100, and the text is centred at (100, 62.5).
            const CDoublePoint at((bodyStart.x + end.x) / 2.0, (bodyStart.y + end.y) / 2.0);
            t.SetText(dialog.m_strText);
            t.m_bVertical = 0;
            t.m_bLfLeft = OlderDrawingForm() ? 0 : font.vtextlfleft;
            t.m_dAngle = 0.0;
            t.m_dHeight = CEntity::m_dCurrentFlowTextSize;
            t.m_nLeMethod = font.lemethod;
            flow->RecalcTextLauout();
            // Origin and positions are written after the layout call, so the values set here are
            // the ones that hold.
            t.m_ptOrigin = at;
            t.m_nPosiH = 0;
            t.m_nPosiV = 1;
            Repaint(*this, flow);
        }
    } else {
        delete flow;
    }
    ElementDone(*this);
    Start();
}

int CPDRemarksFlow::Back()
{
    return DropBand(*this, true);
}

int CPDRemarksFlow::Cancel()
{
    return Back();
}
