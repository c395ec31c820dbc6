/*
 * Carries out the steps that drawing commands have in common by sending messages to the command's
 * view and to the main frame. The command keeps its fixed points in m_points and m_nPoints, while
 * the view's rubber band keeps a second copy for the preview, and the chain functions change both
 * together. A preview is erased first, then its data changes, then it is drawn again. Messages to
 * a window that does not exist are dropped, and new entities are then deleted instead of sent.
 */
#include "tools/ToolSupport.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "commands/RubberBand.h"
#include "commands/SelectMessages.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/afx/View.h"
#include "platform/core/String.h"
#include "render/PaintState.h"
#include "uitools/DoubleRect.h"
#include "platform/win/WinApi.h"

#include <cmath>
#include <utility>

namespace kvtools {

namespace {

bool IsLiveToolWindow(const CWnd* w)
{
    // A CWnd object can exist without its window, so the handle is tested as well as the pointer.
    return w != nullptr && ::IsWindow(w->GetSafeHwnd());
}

} // namespace

LRESULT SendToToolView(const CPDFunc& f, UINT message, WPARAM wParam, LPARAM lParam)
{
    CView* view = f.GetView();
    if (!IsLiveToolWindow(view)) {
        // The 0 returned without a view looks the same as a 0 from the message handler; a caller
        // that must know the difference asks HasLiveView.
        return 0;
    }
    return view->SendMessage(message, wParam, lParam);
}

LRESULT SendToToolFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* frame = KvCommandMainWindow();
    if (!IsLiveToolWindow(frame)) {
        return 0;
    }
    return frame->SendMessage(message, wParam, lParam);
}

bool HasLiveView(const CPDFunc& f)
{
    return IsLiveToolWindow(f.GetView());
}

void Warn(const CPDFunc& f, UINT stringId)
{
    SendToToolView(f, VM_WARNING_TEXT, stringId, 0);
}

void ElementDone(const CPDFunc& f)
{
    SendToToolView(f, WM_COMMAND, VC_ELEMENT_DONE, 0);
}

void PointerMoved(const CPDFunc& f)
{
    SendToToolView(f, WM_COMMAND, VC_POINTER_MOVE, 0);
}

void RepaintToolView(const CPDFunc& f)
{
    if (!HasLiveView(f)) {
        return;
    }
    CView* view = f.GetView();
    // Invalidate marks the area and UpdateWindow paints it before returning, so the page is up to
    // date before a modal dialog opens. FALSE leaves the background unerased.
    view->Invalidate(FALSE);
    view->UpdateWindow();
}

void ShowToolPrompt(CPDFunc& f, UINT stepId, int number)
{
    CString name;
    f.GetName(name);
    CString step;
    // Number 2 puts " 2" in place of %1, leading space included. Zero counts as a number too; a
    // negative one loads the step text unchanged.
    if (number >= 0) {
        CString n;
        n.Format(L" %d", number);
        AfxFormatString1(step, stepId, n);
    } else {
        step.LoadString(stepId);
    }
    CString prompt;
    CPDFunc::FormatPrompt(prompt, name, step);
    // The text belongs to a local string, which is enough because SendMessage returns after the
    // frame has handled it. A posted message would carry a dangling pointer.
    SendToToolFrame(FM_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(prompt)));
}

namespace {

// A segment as a pen move to from and a line to to, numbered when asked.
std::pair<CMovePen*, CLine*> NewSegment(CPDFunc& f, const CDoublePoint& from, const CDoublePoint& to,
                                        bool lineNumber)
{
    auto* pen = new CMovePen;
    pen->SetPoint(from);
    auto* line = new CLine;
    line->SetPoint(to);
    if (lineNumber) {
        f.AssignLineNumber(pen, line);
    }
    return {pen, line};
}

} // namespace

void SendSegment(CPDFunc& f, const CDoublePoint& from, const CDoublePoint& to, bool lineNumber)
{
    const auto [pen, line] = NewSegment(f, from, to, lineNumber);
    // Ownership is settled here: with a live view the pair goes out in one message, otherwise both
    // objects are deleted. The line number has already been assigned by then.
    if (!IsLiveToolWindow(f.GetView())) {
        delete pen;
        delete line;
        return;
    }
    SendToToolView(f, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(pen), reinterpret_cast<LPARAM>(line));
}

void AddEntity(const CPDFunc& f, CEntity* e, bool commit)
{
    // The caller gives e up in either case and must not use it after this call.
    if (!IsLiveToolWindow(f.GetView())) {
        delete e;
        return;
    }
    SendToToolView(f, VM_ADD_ENTITY, reinterpret_cast<WPARAM>(e), commit ? 1 : 0);
}

void AddSegment(CPDFunc& f, const CDoublePoint& from, const CDoublePoint& to, bool commit, bool lineNumber)
{
    const auto [pen, line] = NewSegment(f, from, to, lineNumber);
    // The pen goes first with commit false, so that it and the line end up in the same step, which
    // the line closes when commit is true.
    AddEntity(f, pen, false);
    AddEntity(f, line, commit);
}

bool ReadBarValues(const CPDFunc& f, double* values, int count)
{
    CWnd* bar = f.GetInputBar();
    if (bar == nullptr) {
        return false;
    }
    // The array must have room for count values. Without a bar it is left untouched, so callers
    // test the result before reading it.
    for (int i = 0; i < count; ++i) {
        values[i] = KvCommandHost().GetFieldValue(bar, i);
    }
    return true;
}

void ShowBarLayout(const CPDFunc& f, int layout)
{
    CWnd* bar = f.GetInputBar();
    if (bar == nullptr) {
        return;
    }
    // The bar is hidden while its fields are rearranged and shown again once the layout is
    // complete.
    KvCommandHost().ShowInput(bar, 0);
    LayoutInputBar(bar, layout);
    KvCommandHost().ShowInput(bar, 1);
}

void HideBar(const CPDFunc& f)
{
    CWnd* bar = f.GetInputBar();
    if (bar == nullptr) {
        return;
    }
    KvCommandHost().ShowInput(bar, 0);
}

void ShowOneFieldBar(const CPDFunc& f, const CString& label, int kind, const CString& text)
{
    CWnd* bar = f.GetInputBar();
    if (bar == nullptr) {
        return;
    }
    CCommandHost& host = KvCommandHost();
    host.ShowInput(bar, 0);
    host.ResetFields(bar, 1);
    host.SetField(bar, 0, label, kind, 0, 0, 0.0, 0.0);
    host.SetFieldText(bar, 0, text);
    host.LayoutFields(bar);
    host.ShowInput(bar, 1);
}

CDoublePoint TypedAbsolute(const CPDFunc& f, double a, double b)
{
    const double unit = f.GetUnitFactor();
    // With unit factor 2, typed (30, -20) becomes (60, 40) before the user origin is added.
    CDoublePoint p(a * unit, -b * unit);
    f.AddUserOrigin(&p);
    return p;
}

CDoublePoint TypedRelative(const CPDFunc& f, double a, double b, const CDoublePoint& reference)
{
    const double unit = f.GetUnitFactor();
    // With unit factor 1 and reference (10, 10), typed (30, -20) gives (40, 30).
    return CDoublePoint(reference.x + a * unit, reference.y - b * unit);
}

CDoublePoint TypedPolar(const CPDFunc& f, double a, double b, const CDoublePoint& reference)
{
    const double unit = f.GetUnitFactor();
    const double angle = a * kDegToRad;
    return CDoublePoint(reference.x + std::cos(angle) * b * unit, reference.y + std::sin(angle) * b * unit);
}

void OrthoCorrect(CDoublePoint& p, const CDoublePoint& reference)
{
    // The larger distance wins: from (0, 0), the point (3, 5) becomes (0, 5) and (5, 3) becomes
    // (5, 0).
    if (std::fabs(p.y - reference.y) >= std::fabs(p.x - reference.x)) {
        p.x = reference.x;
    } else {
        p.y = reference.y;
    }
}

void ApplyCrossLineAttributes(CEntity* e)
{
    ApplyPresetAttributes(e, 0);
}

} // namespace kvtools

namespace kvtools {

void StartChain(CPDFunc& f, const CDoublePoint& p, int firstMode)
{
    // The point is stored before the message goes out, because the message carries the address of
    // this array.
    f.m_points[0] = p;
    f.m_nPoints = 1;
    SendToToolView(f, VM_BAND_CREATE, static_cast<WPARAM>(firstMode), reinterpret_cast<LPARAM>(f.m_points));
}

bool AppendChainPoint(CPDFunc& f, const CDoublePoint& p, int mode)
{
    // The limit is tested before anything changes, so a refused point leaves the chain and its
    // preview as they were.
    if (f.m_nPoints >= kToolPointLimit) {
        Warn(f, IDS_TOOL_POINT_LIMIT);
        return false;
    }
    // The erase must come while the band still describes the shape on the screen, that is before
    // its points, count and mode change.
    SendToToolView(f, VM_BAND_ERASE, 1, 0);
    if (CRubberBand* band = f.m_pRubberBand) {
        // m_nPoints is still the old count here: with 2 points held, the new one goes to index 2
        // and the band's count becomes 3. The command's own count rises afterwards.
        band->m_ptWorld[f.m_nPoints] = p;
        band->m_nCount = f.m_nPoints + 1;
        band->SetMode(mode);
    }
    f.m_points[f.m_nPoints++] = p;
    return true;
}

bool DropChainPoint(CPDFunc& f, int firstMode, bool redraw)
{
    if (f.m_nPoints == 0) {
        return false;
    }
    --f.m_nPoints;
    if (f.m_nPoints == 0) {
        SendToToolView(f, VM_BAND_DROP, 1, 0);
        return true;
    }
    SendToToolView(f, VM_BAND_ERASE, 1, 0);
    if (CRubberBand* band = f.m_pRubberBand) {
        // The first segment has its own preview shape, so the mode goes back when one point is
        // left; with more points the current mode stays.
        if (f.m_nPoints == 1) {
            band->SetMode(firstMode);
        }
        band->m_nCount = f.m_nPoints;
    }
    if (redraw) {
        PointerMoved(f);
    }
    return true;
}

int BackChain(CPDFunc& f, bool redraw)
{
    if (!DropChainPoint(f, 0, redraw)) {
        return 0;
    }
    // Runs after the drop, so that the prompt and the input bar are chosen from the reduced point
    // count.
    f.Start();
    f.ShowInputBar();
    return 1;
}

int CancelChain(CPDFunc& f)
{
    return DropBand(f, true);
}

void ShowChainPointBar(CPDFunc& f)
{
    if (f.m_nPoints == 0) {
        ShowBarLayout(f, 1);
    } else {
        ShowBarLayout(f, f.m_inputMode == CoordinateRelative ? 4 : 6);
    }
}

void ToggleChainInputMode(CPDFunc& f)
{
    if (f.m_nPoints == 0) {
        return;
    }
    f.m_inputMode = f.m_inputMode == CoordinateAbsolute ? CoordinateRelative : CoordinateAbsolute;
    f.ShowInputBar();
}

void TakeTypedChainPoint(CPDFunc& f)
{
    double v[2];
    if (!ReadBarValues(f, v, 2)) {
        return;
    }
    // The first point has no predecessor, so it is read as absolute even in relative mode; this
    // test also keeps the index m_nPoints - 1 from going below zero.
    CDoublePoint p = f.m_nPoints == 0 || f.m_inputMode != CoordinateRelative
                         ? TypedAbsolute(f, v[0], v[1])
                         : TypedRelative(f, v[0], v[1], f.m_points[f.m_nPoints - 1]);
    // The typed point goes through the command's own click handler and so meets the same checks as
    // a clicked one.
    f.OnPoint(&p, nullptr, 0);
}

void BandAppend(CPDFunc& f, const CDoublePoint& p, int mode)
{
    SendToToolView(f, VM_BAND_ERASE, 1, 0);
    if (CRubberBand* band = f.m_pRubberBand) {
        // Here the band's own count gives the index, and the command's point list is not changed,
        // unlike in AppendChainPoint.
        band->m_ptWorld[band->m_nCount] = p;
        ++band->m_nCount;
        band->SetMode(mode);
    }
}

void BandBackTo(CPDFunc& f, int mode, int count)
{
    SendToToolView(f, VM_BAND_ERASE, 1, 0);
    if (CRubberBand* band = f.m_pRubberBand) {
        band->SetMode(mode);
        band->m_nCount = count;
    }
}

INT_PTR WhileBoxMarked(const CPDFunc& f, const CDoublePoint& a, const CDoublePoint& b,
                       const std::function<INT_PTR()>& ask)
{
    KvDrawingToolState& shown = TheDrawingToolState();
    CDoubleRect box(a, b);
    // Corners may come in any order: (90, 20) and (10, 60) mark the box from (10, 20) to (90, 60).
    box.NormalizeRect();
    shown.highlightRect = box;
    shown.highlight = TRUE;
    RepaintToolView(f);
    const INT_PTR answer = ask();
    // The highlight is shared state that painting reads, so it is cleared as soon as ask returns,
    // and the second repaint takes the mark off the page.
    shown.highlight = FALSE;
    RepaintToolView(f);
    return answer;
}

bool CloseBand(CPDFunc& f, const CDoublePoint& p)
{
    // Tested first, so a refused point keeps both the band and the starting point for another try.
    if (p.IsSame(f.m_points[0], kToolSamePoint)) {
        Warn(f, IDS_TOOL_SAME_POINT);
        return false;
    }
    f.m_nPoints = 0;
    SendToToolView(f, VM_BAND_DROP, 1, 0);
    return true;
}

void StartBand(CPDFunc& f, const CDoublePoint& point, int mode)
{
    f.m_points[0] = point;
    f.m_nPoints = 1;
    SendToToolView(f, VM_BAND_CREATE, static_cast<WPARAM>(mode), reinterpret_cast<LPARAM>(f.m_points));
}

int DropBand(CPDFunc& f, bool showInput)
{
    if (f.m_nPoints == 0) {
        return 0;
    }
    // The count is cleared before Start and ShowInputBar run, so both see a command without
    // points.
    f.m_nPoints = 0;
    SendToToolView(f, VM_BAND_DROP, 1, 0);
    f.Start();
    if (showInput)
        f.ShowInputBar();
    return 1;
}

bool AppendLineChainClick(CPDFunc& f, CDoublePoint p, int ortho, int mode)
{
    // At least one point must be held, or the index is negative. p is a copy, so the ortho
    // correction does not reach the caller's point.
    const CDoublePoint& last = f.m_points[f.m_nPoints - 1];
    if (ortho) {
        OrthoCorrect(p, last);
    }
    if (p.IsSame(last, kToolSamePoint)) {
        Warn(f, IDS_TOOL_SAME_POINT);
        return false;
    }
    return AppendChainPoint(f, p, mode);
}

void SetLineOrtho(CPDFunc& f, int& orthoFlag, int on)
{
    // Repeated key messages change nothing once the flag has the wanted value. Letting go works
    // even with no point held, so a flag left on by a finished chain can still be cleared.
    if (on ? (f.m_nPoints == 0 || orthoFlag) : !orthoFlag) {
        return;
    }
    SendToToolView(f, VM_BAND_ERASE, 0, 0);
    if (f.m_pRubberBand != nullptr) {
        f.m_pRubberBand->m_bOrtho = on;
    }
    orthoFlag = on;
    PointerMoved(f);
}

void ShowChainPrompt(CPDFunc& f, UINT one, UINT two, UINT more)
{
    // The number shown is that of the point to come: with 5 points held, the prompt asks for
    // number 6.
    switch (f.m_nPoints) {
    case 0:
        ShowToolPrompt(f, 24017);
        break;
    case 1:
        ShowToolPrompt(f, one, 2);
        break;
    case 2:
        ShowToolPrompt(f, two, 3);
        break;
    default:
        ShowToolPrompt(f, more, f.m_nPoints + 1);
        break;
    }
}

} // namespace kvtools
