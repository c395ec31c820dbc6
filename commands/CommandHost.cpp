/*
 * Gives the commands a working default for what they ask of the frame and the view, and keeps the
 * program-wide pointers to the host and main window in use. Requests to the input bar do nothing
 * or answer zero, so a command can make them without knowing whether a bar exists. The two copy
 * methods do real work: they duplicate entities, hand them one by one to the view by
 * VM_ADD_ENTITY, and find the first added one from the page list's old tail. The progress methods
 * share one dialog, begun, stepped and ended in that order.
 */
#include "commands/CommandHost.h"

#include "commands/CommandMessages.h"
#include "controls/ProgressDialog.h"
#include "document/DataContainer.h"
#include "document/PageView.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Text.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cwchar>
#include <vector>

void CCommandHost::ShowInput(CWnd*, int) {}
void CCommandHost::ResetFields(CWnd*, int) {}
void CCommandHost::SetInputMode(CWnd*, int) {}
void CCommandHost::SetField(CWnd*, int, const wchar_t*, int, int, int, double, double) {}
void CCommandHost::SetFieldText(CWnd*, int, const wchar_t*) {}
void CCommandHost::LayoutFields(CWnd*) {}
void CCommandHost::SetFieldStepping(CWnd*, int, int, int) {}
double CCommandHost::GetFieldValue(CWnd*, int)
{
    return 0.0;
}
double CCommandHost::GetConfirmedScale(CWnd*)
{
    return 0.0;
}
void CCommandHost::RestoreBarComboSelections() {}
CObList* CCommandHost::GetPasteBuffer(CView*, CDoublePoint*)
{
    return nullptr;
}
void CCommandHost::ClearCreateTableFollowUp(CView*) {}
void CCommandHost::CloseEditedSymbolWindows(CView*, CObList*) {}

void CCommandHost::InvalidateWorldRect(CView* view, const CDoubleRect& rect)
{
    if (view == nullptr || !::IsWindow(view->GetSafeHwnd())) {
        return;
    }
    if (auto* pageView = dynamic_cast<CPageView*>(view)) {
        pageView->InvalidateViewArea(rect);
        return;
    }
    view->InvalidateRect(nullptr, TRUE);
}

CDoubleRect CCommandHost::GetEntitiesExtent(CView*, CObList* list)
{
    CDoubleRect extent;
    // Keeps the initial rectangle out of the union, which would otherwise stretch the result to
    // wherever that lies. Areas (10,10)-(20,20) and (15,5)-(30,12) give (10,5)-(30,20). A null or
    // empty list answers the initial rectangle.
    bool first = true;
    for (POSITION pos = list != nullptr ? list->GetHeadPosition() : nullptr; pos;) {
        CDoubleRect r = static_cast<CEntity*>(list->GetNext(pos))->GetArea(nullptr);
        // The union below takes x1 and y1 as the smaller corner, so an area stored the other way
        // round must be put in order first.
        r.NormalizeRect();
        if (first) {
            extent = r;
            first = false;
        } else {
            extent = CDoubleRect(std::min(extent.x1, r.x1), std::min(extent.y1, r.y1), std::max(extent.x2, r.x2),
                                 std::max(extent.y2, r.y2));
        }
    }
    return extent;
}

POSITION CCommandHost::AddCopiesUnchanged(CView* view, CDataContainer* page, CObList* list)
{
    if (view == nullptr || page == nullptr || page->m_pList == nullptr || list == nullptr ||
        !::IsWindow(view->GetSafeHwnd())) {
        return nullptr;
    }
    // The old tail is remembered because the copies are appended behind it. After the loop one
    // step on from it is the first copy: with 5 entities on the page and 3 copies, the sixth
    // position is returned.
    POSITION tail = page->m_pList->GetTailPosition();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(list->GetNext(pos));
        CEntity* copy = e->Duplicate();
        if (copy == nullptr) {
            break;
        }
        // GetNext has already moved pos on, so null here means that this is the last entity, and
        // only that one carries the undo commit. SendMessage returns after the view has handled
        // the copy, so the page list can be read right after the loop.
        view->SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(copy), pos == nullptr ? 1 : 0);
    }
    if (tail == nullptr) {
        return page->m_pList->GetHeadPosition();
    }
    // GetNext advances tail itself. If nothing was appended it becomes null, which is the answer
    // for no copies.
    page->m_pList->GetNext(tail);
    return tail;
}

namespace {
CCommandHost g_defaultCommandHost;
CCommandHost* g_commandHost = &g_defaultCommandHost;
CWnd* g_commandMainWindow = nullptr;
} // namespace

void KvSetCommandHost(CCommandHost* host)
{
    // The host is only pointed to, never deleted here, so it has to outlive its use or be taken
    // out again by passing null.
    g_commandHost = host != nullptr ? host : &g_defaultCommandHost;
}

CCommandHost& KvCommandHost()
{
    return *g_commandHost;
}

void KvSetCommandMainWindow(CWnd* frame)
{
    g_commandMainWindow = frame;
}

CWnd* KvCommandMainWindow()
{
    return g_commandMainWindow != nullptr ? g_commandMainWindow : AfxGetMainWnd();
}

CommandViewState& TheCommandViewState()
{
    // Built on the first call and shared by all callers, who get a reference and change the one
    // program-wide state through it.
    static CommandViewState state;
    return state;
}

// ---- the select command's edit modes ----

namespace commandhost {

// A text ending in a number counts up by step ("R9" by 2 gives "R11"),
// keeping leading zeros to the same width.
void CountUpText(CText& text, int step)
{
    const CString s = text.m_Text;
    int end = s.GetLength();
    int begin = end;
    while (begin > 0 && s[begin - 1] >= L'0' && s[begin - 1] <= L'9') {
        --begin;
    }
    // Without digits at the end there is nothing to count. More than 9 digits are left alone
    // because a 32-bit long holds 999999999 but not every ten-digit number.
    if (begin == end || end - begin > 9) {
        return;
    }
    const long value = wcstol(static_cast<const wchar_t*>(s.Mid(begin)), nullptr, 10) + step;
    // A count below zero leaves the text as it was: "R1" by -2 stays "R1".
    if (value < 0) {
        return;
    }
    CString number;
    // The old digit count is a minimum width: "R009" by 2 gives "R011", and "R99" by 1 grows to
    // "R100".
    number.Format(L"%0*ld", end - begin, value);
    text.SetText(s.Left(begin) + number);
}

// A quarter turn leaves a vertical or horizontal segment's end a rounding
// error off its start: set it exactly onto the start's coordinate.
void KeepAxisParallel(const std::vector<CEntity*>& order, const std::vector<CEntity*>& copies, CEntity* source,
                      CEntity* copy, double angle)
{
    // The angles are compared exactly, so only these very constants count as quarter and half
    // turns; a value that differs in the last digit skips the correction. The first entity has no
    // predecessor to be aligned with.
    if (copy->m_nType != ENTITY_LINE || copies.empty() ||
        (angle != 1.5707963267948966 && angle != 4.71238898 && angle != 3.141592653589793)) {
        return;
    }
    // The caller appends a copy only after this call, so the number of copies so far is the index
    // of the current source in order. The entity before it is the one the line starts from.
    const std::size_t at = copies.size();
    if (at >= order.size() || order[at] != source || at == 0) {
        return;
    }
    const CDoublePoint from = order[at - 1]->GetFirstPoint();
    const CDoublePoint to = source->GetFirstPoint();
    const CDoublePoint start = copies.back()->GetFirstPoint();
    auto* line = static_cast<CLine*>(copy);
    const bool vertical = from.x == to.x;
    const bool horizontal = from.y == to.y;
    // Equal flags mean either a slanted segment (both false) or one without length (both true);
    // neither has an axis to keep.
    if (vertical == horizontal) {
        return;
    }
    // Half turns keep the direction, quarter turns exchange it.
    const bool nowVertical = angle == 3.141592653589793 ? vertical : horizontal;
    // Example: a segment from (0,0) to (0,10) turned a quarter about (0,0) ends at a tiny nonzero
    // y instead of 0. It was vertical and is now horizontal, so its end takes the start's y.
    if (nowVertical) {
        line->m_Point.x = start.x;
    } else {
        line->m_Point.y = start.y;
    }
}

} // namespace commandhost

POSITION CCommandHost::AddTransformedCopies(CView* view, CDataContainer* page, CObList* list,
                                            const TransformedCopyArgs& args)
{
    // Cleared before the checks, so a call that adds nothing does not leave the entity of an
    // earlier call behind for LastTransformedEntity.
    m_pLastTransformed = nullptr;
    if (view == nullptr || page == nullptr || page->m_pList == nullptr || list == nullptr || list->IsEmpty() ||
        !::IsWindow(view->GetSafeHwnd())) {
        return nullptr;
    }
    // Symbols first, then the others in their order.
    std::vector<CEntity*> order;
    // Pass 0 takes the symbols and pass 1 the rest, each in list order: line, symbol A, text,
    // symbol B becomes A, B, line, text.
    for (int pass = 0; pass < 2; ++pass) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(list->GetNext(pos));
            if ((e->m_nType == ENTITY_SYMBOL) == (pass == 0)) {
                order.push_back(e);
            }
        }
    }
    std::vector<CEntity*> copies;
    for (CEntity* e : order) {
        // Without duplicate the listed entities themselves are transformed and handed to the view,
        // so the caller must not still have them on the page as separate entities.
        CEntity* copy = args.duplicate ? e->Duplicate() : e;
        if (copy == nullptr) {
            break;
        }
        // A copied line starts from the entity added before it, never from
        // the working list's move pen.
        if (auto* line = dynamic_cast<CLine*>(copy)) {
            line->m_pStart = copies.empty() ? nullptr : copies.back();
        }
        // onlyEntity is compared with the listed source, not with its copy. The other entities are
        // still added, just untransformed, and the remembered result is the copy.
        if (args.onlyEntity == nullptr || args.onlyEntity == e) {
            copy->Processing(args.offset, args.origin, args.scale, args.angle, args.axis, args.mirror);
            if (args.onlyEntity != nullptr) {
                m_pLastTransformed = copy;
            }
            commandhost::KeepAxisParallel(order, copies, e, copy, args.angle);
        }
        // Counting up does not depend on onlyEntity: a text that was not transformed is counted up
        // too.
        if (args.countupStep != 0 && copy->m_nType == ENTITY_TEXT) {
            commandhost::CountUpText(*static_cast<CText*>(copy), args.countupStep);
        }
        copies.push_back(copy);
    }
    if (copies.empty()) {
        return nullptr;
    }
    POSITION tail = page->m_pList->GetTailPosition();
    for (std::size_t i = 0; i < copies.size(); ++i) {
        // Only the last copy can carry the commit: three copies with commit set send 0, 0, 1,
        // which keeps them together in one undo step. The low word of LPARAM is the commit, the
        // high word the no-draw flag.
        const int commit = args.commit && i + 1 == copies.size() ? 1 : 0;
        view->SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(copies[i]), MAKELPARAM(commit, args.noDraw));
    }
    if (tail == nullptr) {
        return page->m_pList->GetHeadPosition();
    }
    page->m_pList->GetNext(tail);
    return tail;
}

CEntity* CCommandHost::LastTransformedEntity(CView*)
{
    return m_pLastTransformed;
}

void CCommandHost::MoveBackEntitiesToHead(CView*, CDataContainer*, POSITION) {}

int CCommandHost::RunAutoCountupDialog(CView*)
{
    return IDCANCEL;
}

void CCommandHost::BeginProgress(CView* view, const wchar_t* text, int count)
{
    // Ends a window still open from an earlier collection, so its dialog is not lost when the
    // pointer is overwritten.
    EndProgress();
    m_pProgress = new CProgressDialog;
    // If the window cannot be created the pointer goes back to null. StepProgress then answers 0,
    // not cancelled, and the collection runs on without a display.
    if (!m_pProgress->Create(view)) {
        delete m_pProgress;
        m_pProgress = nullptr;
        return;
    }
    m_pProgress->SetRange(0, count);
    m_pProgress->SetStep(1);
    m_pProgress->SetStatus(text);
    m_pProgress->ShowWindow(SW_SHOW);
    m_pProgress->StepIt();
}

int CCommandHost::StepProgress()
{
    if (m_pProgress == nullptr) {
        return 0;
    }
    m_pProgress->StepIt();
    // The cancel button is looked at only here, so a long collection has to call this regularly
    // and stop by itself on a nonzero answer.
    return m_pProgress->CheckCancelButton() ? 1 : 0;
}

void CCommandHost::EndProgress()
{
    // Does nothing when no window is open, so it may be called after a failed begin or twice in a
    // row. The window is destroyed before its object is deleted.
    if (m_pProgress != nullptr) {
        m_pProgress->DestroyWindow();
        delete m_pProgress;
        m_pProgress = nullptr;
    }
}

CString CCommandHost::GetFieldText(CWnd*, int)
{
    return CString();
}

void CCommandHost::Beep(UINT type)
{
    ::MessageBeep(type);
}
