/*
 * Keeps three command slots in one shared state object and passes calls on to whichever command is
 * in charge. Starting an interrupt command either ends the running one or moves it to the
 * suspended slot. Ending one cancels and deletes it and restarts the current command, and a
 * separate call then brings the suspended one back. Switching the drawing command deletes the old
 * one and asks the factory table for the next, which gets its view and page before it is started.
 * A factory therefore has to be registered before its type is chosen.
 */
#include "commands/PDFuncManager.h"

#include "commands/AreaZoom.h"
#include "commands/AttributeTransfer.h"
#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/CreateMark.h"
#include "commands/MarkSet.h"
#include "commands/PDSelect.h"
#include "commands/Paste.h"
#include "commands/ViewClickCommands.h"
#include "document/ToolLink.h"
#include "platform/afx/View.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

namespace {

// The three pointers own their commands, and a command sits in one slot at a time. Code that moves
// one between slots must clear the source slot, or the command would be deleted twice.
struct ManagerState {
    // Used as an index into kindOfType, so it has to stay within 0 to kCommandTypeCount - 1.
    // SetFuncType checks the range before it stores a new value.
    int type = 0;
    int kind = 0;
    // The kind last used with each type. SetFuncType writes an entry when it leaves that type, so
    // for the type in use the valid value is in kind, not here.
    int kindOfType[kCommandTypeCount] = {};
    CPDFunc* current = nullptr;
    CPDFunc* interrupt = nullptr;
    CPDFunc* suspended = nullptr;
    // Raised only for the length of a CancelQuiet call; IsQuietCancel reads it.
    BOOL quietCancel = FALSE;
    BOOL selectionEnabled = FALSE;
    DrawToolFactory drawFactories[kCommandTypeCount] = {};
    InterruptToolFactory interruptFactories[kInterruptTypeCount] = {};
};

// The one manager: built at first use with the select command current,
// and its commands deleted at program exit.
struct ManagerHolder {
    ManagerState state;
    // Runs inside the initialisation of the static in State(), so the constructor of CPDSelect
    // must not call the manager: entering that initialisation a second time is undefined
    // behaviour.
    ManagerHolder() { state.current = new CPDSelect(); }
    // Deletes without calling Cancel first. Empty slots need no test, because deleting null does
    // nothing.
    ~ManagerHolder()
    {
        delete state.suspended;
        delete state.interrupt;
        delete state.current;
        state.suspended = state.interrupt = state.current = nullptr;
    }
};

// A static inside the function is built on the first call, so registering a factory works even
// from another file's static initialisers, whatever order they run in.
ManagerState& State()
{
    static ManagerHolder holder;
    return holder.state;
}

// Picks the target of the forwarders. The suspended command is never chosen, and the answer is
// null when CreateDrawTool found no factory for the type and no interrupt command runs.
CPDFunc* Active()
{
    ManagerState& s = State();
    return s.interrupt != nullptr ? s.interrupt : s.current;
}

// The window test covers a view object whose window is already destroyed or not yet created. The
// object itself must still exist, because its handle is read from it.
BOOL IsLiveView(CView* view)
{
    return view != nullptr && ::IsWindow(view->GetSafeHwnd());
}

// Fallback of StartInterruptTool for types without a registered factory. The caller owns the
// result. Types 0, 7 to 11 and 23 to 25 have no case, so they give null and can run only through a
// factory.
CPDFunc* CreateBuiltInInterrupt(int type)
{
    switch (type) {
    case 1:
        return new CPDSelect(1);
    case 2:
        return new CAreaZoom();
    case 3:
        return new CPointZoom();
    case 4:
        return new CChangeOrigin();
    // paste, marking, attribute transfer and marks
    case 5:
        return new CPaste(0);
    case 6:
        return new CPaste(1);
    case 12:
        return new CCreateMark();
    case 13:
        return new CAbsorbedAttribute();
    case 14:
        return new CInjectAttribute();
    // Eight types share one class; the mark kind derived from the type is what tells them apart,
    // and it is set before the manager starts the command.
    case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22: {
        auto* mark = new CMarkSet();
        mark->m_markKind = CMarkSet::KindOfInterruptType(type);
        return mark;
    }
    default:
        return nullptr;
    }
}

// Cancels a running interrupt command and hands over to what lies beneath.
void CancelInterrupt()
{
    ManagerState& s = State();
    s.interrupt->Cancel();
    CPDFuncManager::EndInterruptTool();
    CPDFuncManager::ResumeSuspendedInterrupt();
    // Asked for again because the target has changed: it is now the resumed command if one was
    // suspended, else the current one.
    if (CPDFunc* active = Active()) {
        CPoint origin(0, 0);
        active->SetCursor(&origin);
    }
}

// Sends synchronously, so the frame has handled the message on return. Without a live main window
// nothing is sent and the answer is 0, which a caller can't tell from a handler that answers 0.
LRESULT SendToMainFrame(UINT msg, WPARAM wParam, LPARAM lParam)
{
    CWnd* frame = KvCommandMainWindow();
    if (frame == nullptr || !::IsWindow(frame->GetSafeHwnd())) {
        return 0;
    }
    return frame->SendMessage(msg, wParam, lParam);
}

} // namespace

// ---- forwarders without an answer ----

#define KV_FORWARD_VOID(call)                                                                                      \
    if (CPDFunc* f = Active()) {                                                                                   \
        f->call;                                                                                                   \
    }

// The target is looked up anew on every call, so one event may go to the interrupt command and the
// next to the current one. Without a command these calls do nothing.
void CPDFuncManager::OnPoint(CDoublePoint* point, CDC* dc, int decide) { KV_FORWARD_VOID(OnPoint(point, dc, decide)) }
void CPDFuncManager::SetCursor(CPoint* pos) { KV_FORWARD_VOID(SetCursor(pos)) }
void CPDFuncManager::ToggleInputMode() { KV_FORWARD_VOID(ToggleInputMode()) }
void CPDFuncManager::ApplyTypedInput() { KV_FORWARD_VOID(ApplyTypedInput()) }
void CPDFuncManager::OnKeyDown(UINT key, UINT flags) { KV_FORWARD_VOID(OnKeyDown(key, flags)) }
void CPDFuncManager::SyncAttributeBar() { KV_FORWARD_VOID(SyncAttributeBar()) }
void CPDFuncManager::Start() { KV_FORWARD_VOID(Start()) }
void CPDFuncManager::SetEditMode(int mode) { KV_FORWARD_VOID(SetEditMode(mode)) }
void CPDFuncManager::ShowInputBar() { KV_FORWARD_VOID(ShowInputBar()) }
void CPDFuncManager::ConnectSelection() { KV_FORWARD_VOID(ConnectSelection()) }
void CPDFuncManager::ChangeConnectPattern(int index) { KV_FORWARD_VOID(ChangeConnectPattern(index)) }
void CPDFuncManager::OnInputBarValue(int value) { KV_FORWARD_VOID(OnInputBarValue(value)) }
void CPDFuncManager::OnCtrlDown() { KV_FORWARD_VOID(OnCtrlDown()) }
void CPDFuncManager::OnCtrlUp() { KV_FORWARD_VOID(OnCtrlUp()) }
void CPDFuncManager::OnShiftDown() { KV_FORWARD_VOID(OnShiftDown()) }
void CPDFuncManager::OnShiftUp() { KV_FORWARD_VOID(OnShiftUp()) }
void CPDFuncManager::OnArrowUp() { KV_FORWARD_VOID(OnArrowUp()) }
void CPDFuncManager::OnArrowDown() { KV_FORWARD_VOID(OnArrowDown()) }
void CPDFuncManager::OnAltDown() { KV_FORWARD_VOID(OnAltDown()) }
void CPDFuncManager::OnAltUp() { KV_FORWARD_VOID(OnAltUp()) }

#undef KV_FORWARD_VOID

// ---- forwarders with an answer ----

#define KV_FORWARD(call, none)                                                                                     \
    CPDFunc* f = Active();                                                                                         \
    return f != nullptr ? f->call : (none);

// The macro declares a local and returns, so it has to be the whole body of the function. Its
// second argument is the answer when there is no command.
int CPDFuncManager::WantsSnap() { KV_FORWARD(WantsSnap(), 0) }
int CPDFuncManager::HasInput() { KV_FORWARD(HasInput(), 0) }
int CPDFuncManager::CanDecide() { KV_FORWARD(CanDecide(), 0) }
int CPDFuncManager::GetCursorShape() { KV_FORWARD(GetCursorShape(), 0) }
int CPDFuncManager::OnHover(CPoint* point, CDC* dc) { KV_FORWARD(OnHover(point, dc), 0) }
int CPDFuncManager::OnContextMenu(UINT flags, int x, int y, CDoublePoint* point)
{
    KV_FORWARD(OnContextMenu(flags, x, y, point), 0)
}
int CPDFuncManager::OnMiddleButtonUp(UINT flags, int x, int y, CDoublePoint* point)
{
    KV_FORWARD(OnMiddleButtonUp(flags, x, y, point), 0)
}
int CPDFuncManager::HasSelection() { KV_FORWARD(HasSelection(), 0) }
int CPDFuncManager::SelectionBlocksPattern() { KV_FORWARD(SelectionBlocksPattern(), 0) }
int CPDFuncManager::SelectionHasTable() { KV_FORWARD(SelectionHasTable(), 0) }
int CPDFuncManager::ApplyEntityAttributes(int pen, int penByLayer, int lineType, int lineTypeByLayer, int color,
                                          int colorByLayer, int layer)
{
    KV_FORWARD(ApplyEntityAttributes(pen, penByLayer, lineType, lineTypeByLayer, color, colorByLayer, layer), 0)
}
int CPDFuncManager::IsDragging() { KV_FORWARD(IsDragging(), 0) }
int CPDFuncManager::ApplyTextFont(const wchar_t* fontName, int charSet) { KV_FORWARD(ApplyTextFont(fontName, charSet), 0) }
int CPDFuncManager::ApplyTextAttributes(WORD flags, double size, double angle, short hOrigin, short vOrigin, int slant,
                                        int bold, int underline)
{
    KV_FORWARD(ApplyTextAttributes(flags, size, angle, hOrigin, vOrigin, slant, bold, underline), 0)
}
int CPDFuncManager::ApplyTextChange(WORD flags, const wchar_t* fontName, BYTE charSet, double size, double widthRatio,
                                    double intervalRatio, double lineFeed, int proportional, int lineFeedPitch)
{
    KV_FORWARD(ApplyTextChange(flags, fontName, charSet, size, widthRatio, intervalRatio, lineFeed, proportional,
                               lineFeedPitch),
               0)
}
int CPDFuncManager::SetEndPointState(int startState, int endState, int startShape, int endShape)
{
    KV_FORWARD(SetEndPointState(startState, endState, startShape, endShape), 0)
}
int CPDFuncManager::CanSetEndPointState() { KV_FORWARD(CanSetEndPointState(), 0) }
int CPDFuncManager::OnDoubleClick() { KV_FORWARD(OnDoubleClick(), 0) }
int CPDFuncManager::SelectAll() { KV_FORWARD(SelectAll(), 0) }
int CPDFuncManager::SelectEntity(CEntity* entity) { KV_FORWARD(SelectEntity(entity), 0) }
int CPDFuncManager::SelectionBlocksCrossCopy() { KV_FORWARD(SelectionBlocksCrossCopy(), 0) }
int CPDFuncManager::EscapeCancels() { KV_FORWARD(EscapeCancels(), 0) }
int CPDFuncManager::SetModalState(int on) { KV_FORWARD(SetModalState(on), 0) }
int CPDFuncManager::GetSnapFilter() { KV_FORWARD(GetSnapFilter(), 0) }
int CPDFuncManager::Undo() { KV_FORWARD(Undo(), 0) }
int CPDFuncManager::Redo() { KV_FORWARD(Redo(), 0) }
// The setting is read only when there is no command, since the fallback stands in the untaken
// branch of the conditional otherwise.
int CPDFuncManager::GetPickAperture() { KV_FORWARD(GetPickAperture(), TheProgramSettings().config.saps) }
int CPDFuncManager::ShowsSnapMessage() { KV_FORWARD(ShowsSnapMessage(), 1) }
int CPDFuncManager::CancelOnUndo() { KV_FORWARD(CancelOnUndo(), 1) }
int CPDFuncManager::GetEditMode() { KV_FORWARD(GetEditMode(), -1) }
int CPDFuncManager::ClearSelection() { KV_FORWARD(ClearSelection(), 0) }
CObList* CPDFuncManager::GetSelectionList() { KV_FORWARD(GetSelectionList(), nullptr) }
// Reads the field directly instead of calling a method. For an interrupt command of type 0,
// StartInterruptTool stores its value1 there.
INT_PTR CPDFuncManager::GetToolSymbol() { KV_FORWARD(m_startValue, 0) }
CRubberBand* CPDFuncManager::GetRubberBand() { KV_FORWARD(m_pRubberBand, nullptr) }

#undef KV_FORWARD

// The caller's string is also the work buffer. Without a command it is emptied, so no text of an
// earlier call is left in it.
CString CPDFuncManager::GetStatusText(CString& text, CDoublePoint* point)
{
    if (CPDFunc* f = Active()) {
        return f->GetStatusText(text, point);
    }
    text.Empty();
    return text;
}

// The caller gives the list away and must not use it afterwards, because with no command to
// receive it the list is deleted here.
void CPDFuncManager::AddSelectionList(CObList* list)
{
    if (CPDFunc* f = Active()) {
        f->AddSelectionList(list);
        return;
    }
    // Nobody takes the list over: it is freed, its entities stay the page's.
    delete list;
}

void CPDFuncManager::RestoreCurrentAttributes()
{
    if (CPDFunc* f = Active()) {
        f->RestoreCurrentAttributes();
    }
}

void CPDFuncManager::SetView(CView* view)
{
    if (CPDFunc* f = Active()) {
        f->SetView(view);
    }
}

void CPDFuncManager::SetDataContainer(CDataContainer* page)
{
    if (CPDFunc* f = Active()) {
        f->SetDataContainer(page);
    }
}

// Stores the rectangle in the active command, where CPDFunc::FindNearestInPickRect reads it. It
// has to be set before a pick and again after the active command changes, since each command has
// its own copy.
void CPDFuncManager::SetPickRect(const CDoubleRect& rect)
{
    if (CPDFunc* f = Active()) {
        f->m_pickRect = rect;
    }
}

// ---- exceptions to the target rule ----

void CPDFuncManager::OnTextSettingsChanged()
{
    if (CPDFunc* f = State().current) {
        f->OnTextSettingsChanged();
    }
}

void CPDFuncManager::OnCloseLine()
{
    if (CPDFunc* f = State().current) {
        f->OnCloseLine();
    }
}

CText* CPDFuncManager::GetPastedText()
{
    CPDFunc* f = State().interrupt;
    return f != nullptr ? f->GetPastedText() : nullptr;
}

int CPDFuncManager::GetInterruptType()
{
    CPDFunc* f = State().interrupt;
    return f != nullptr ? f->GetInterruptType() : -1;
}

int CPDFuncManager::GetPointCount()
{
    CPDFunc* f = State().current;
    return f != nullptr ? f->m_nPoints : 0;
}

int CPDFuncManager::IsInterruptActive()
{
    return State().interrupt != nullptr;
}

CPDFunc* CPDFuncManager::GetActiveTool()
{
    return Active();
}

int CPDFuncManager::GetFuncType()
{
    return State().type;
}

int CPDFuncManager::GetFuncKind()
{
    return State().kind;
}

CPDFunc* CPDFuncManager::GetSuspendedTool()
{
    return State().suspended;
}

CPDFunc* CPDFuncManager::GetCurrentTool()
{
    return State().current;
}

// Out-of-range types answer 0, the same as a type whose kind was never changed. For the type in
// use the entry can lag behind GetFuncKind: after SetFuncKind with 3 it still holds the older kind
// until SetFuncType is called.
int CPDFuncManager::GetKindOfType(int type)
{
    return type >= 0 && type < kCommandTypeCount ? State().kindOfType[type] : 0;
}

// ---- manager operations ----

int CPDFuncManager::Back()
{
    ManagerState& s = State();
    if (s.interrupt != nullptr) {
        if (s.interrupt->Back() != 0) {
            EndInterruptTool();
            ResumeSuspendedInterrupt();
            if (CPDFunc* active = Active()) {
                CPoint origin(0, 0);
                active->SetCursor(&origin);
            }
        }
    } else if (s.current != nullptr) {
        s.current->Back();
    }
    return 0;
}

int CPDFuncManager::Cancel()
{
    // Comes first, while the command about to be cancelled is still the active one and its view
    // can be reached through it.
    RefreshView();
    ManagerState& s = State();
    if (s.interrupt != nullptr) {
        CancelInterrupt();
        return 0;
    }
    return s.current != nullptr ? s.current->Cancel() : 0;
}

// The flag has to be up before Cancel starts, because Cancel sends a message to the view at once
// and handlers can ask IsQuietCancel during it. It is dropped to FALSE rather than restored, so
// calls must not be nested.
int CPDFuncManager::CancelQuiet()
{
    State().quietCancel = TRUE;
    const int result = Cancel();
    State().quietCancel = FALSE;
    return result;
}

int CPDFuncManager::IsQuietCancel()
{
    return State().quietCancel;
}

void CPDFuncManager::RefreshView()
{
    CPDFunc* active = Active();
    if (active != nullptr && IsLiveView(active->m_pView)) {
        active->m_pView->SendMessage(WM_COMMAND, VC_CLEAR_MARKINGS, 0);
    }
}

// Does nothing without an interrupt command. A suspended command stays suspended, so callers that
// want it back call ResumeSuspendedInterrupt next.
void CPDFuncManager::EndInterruptTool()
{
    ManagerState& s = State();
    if (s.interrupt == nullptr) {
        return;
    }
    CPDFunc* ending = s.interrupt;
    // Cancelled while still in its slot, so calls its Cancel makes to the manager reach this
    // command. The slot is then cleared before the delete, so calls made during destruction go to
    // the current command instead.
    ending->Cancel();
    s.interrupt = nullptr;
    delete ending;
    // The current command lived on underneath and is activated and started again. This happens
    // even if a suspended command is resumed right after, so its Start has to work more than once.
    if (CPDFunc* current = s.current) {
        current->Activate();
        current->Start();
        current->ShowInputBar();
        if (IsLiveView(current->m_pView)) {
            current->m_pView->SendMessage(WM_COMMAND, VC_BAND_REPROJECT, 0);
        }
    }
}

void CPDFuncManager::ResumeSuspendedInterrupt()
{
    ManagerState& s = State();
    if (s.suspended == nullptr) {
        return;
    }
    // A stacked command that was not ended first is not lost.
    delete s.interrupt;
    s.interrupt = s.suspended;
    s.suspended = nullptr;
    // The command kept its view and page while it was set aside, so only Start and the input bar
    // are repeated, without SetView or Activate.
    s.interrupt->Start();
    s.interrupt->ShowInputBar();
}

// Makes room, creates the command, gives it what its type needs and starts it. Only type 0 uses
// value1 and value2 here and only type 5 uses magnification; a registered factory receives all
// three values.
void CPDFuncManager::StartInterruptTool(CView* view, CDataContainer* page, int type, INT_PTR value1, INT_PTR value2,
                                        INT_PTR value3, double magnification)
{
    ManagerState& s = State();
    if (type < 0 || type >= kInterruptTypeCount) {
        return;
    }
    const int running = GetInterruptType();
    // Only a running type 0 or 1 is set aside, and only for a type of 2 or more. With type 1
    // running, starting 2 suspends it; starting 3 next ends type 2, while type 1 stays suspended.
    // With nothing running the answer is -1, and the other branch does nothing.
    if (s.suspended == nullptr && type >= 2 && (running == 0 || running == 1)) {
        s.suspended = s.interrupt;
        s.interrupt = nullptr;
    } else {
        EndInterruptTool();
    }
    CPDFunc* f = nullptr;
    // A registered factory takes precedence, so registering one of the built-in types replaces its
    // command.
    if (s.interruptFactories[type] != nullptr) {
        f = s.interruptFactories[type](type, value1, value2, value3);
    } else {
        f = CreateBuiltInInterrupt(type);
    }
    if (f == nullptr) {
        // A type no layer registered: nothing new runs, and what was set
        // aside for it runs again.
        if (s.interrupt == nullptr && s.suspended != nullptr) {
            ResumeSuspendedInterrupt();
        }
        return;
    }
    // Stored before the setup below, so anything that SetView, Activate or the message to the main
    // frame triggers already finds the new command as the active one.
    s.interrupt = f;
    // Where a case calls Activate, the view is set before it, and a page that is passed is set
    // before it too. Types without a case get neither page nor Activate.
    switch (type) {
    case 0:
        f->m_startValue = value1;
        f->m_startValue2 = value2;
        f->SetView(view);
        f->Activate();
        break;
    case 1:
        f->SetDataContainer(page);
        break;
    case 5:
        f->SetDataContainer(page);
        f->SetView(view);
        f->m_magnification = magnification;
        f->Activate();
        break;
    case 6:
        f->SetDataContainer(page);
        f->SetView(view);
        f->Activate();
        break;
    case 10:
    case 23:
        f->SetView(view);
        f->SetDataContainer(page);
        f->Activate();
        break;
    case 13:
    case 14:
        f->SetDataContainer(page);
        f->SetView(view);
        break;
    case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22:
    case 24:
    case 25:
        f->SetView(view);
        f->Activate();
        break;
    default:
        break;
    }
    SendToMainFrame(FM_CHAR_INPUT_BOX, 0, 0);
    // Repeated for all types: those without a case, and type 1, get their view only here, and it
    // has to be in place before Start.
    f->SetView(view);
    f->Start();
    f->ShowInputBar();
}

// Deletes the current command before making the next. The new one has neither view nor page, so
// callers such as SetFuncType have to set them and start it. A type that is out of range or has no
// factory leaves the slot empty.
void CPDFuncManager::CreateDrawTool(int type, int kind)
{
    ManagerState& s = State();
    if (s.current != nullptr) {
        RefreshView();
        CPDFunc* old = s.current;
        old->Cancel();
        s.current = nullptr;
        delete old;
    }
    // Type 0 is built here and not looked up, which is why RegisterDrawTool refuses it. The kind
    // is ignored.
    if (type == 0) {
        s.current = new CPDSelect();
        return;
    }
    if (type > 0 && type < kCommandTypeCount && s.drawFactories[type] != nullptr) {
        s.current = s.drawFactories[type](type, kind);
    }
}

int CPDFuncManager::SetFuncType(CView* view, CDataContainer* page, int type)
{
    ManagerState& s = State();
    if (!s.selectionEnabled) {
        return 0;
    }
    // A bad type changes nothing and answers the kind in use, so the return value alone does not
    // show that the call was refused.
    if (type < 0 || type >= kCommandTypeCount) {
        return s.kind;
    }
    if (s.interrupt != nullptr) {
        CancelInterrupt();
    }
    // Saves the old type's kind before loading the new one's. Leaving type 1 at kind 3 for type 2
    // stores 3; returning to type 1 builds it with kind 3 again. Choosing the type already in use
    // keeps its kind but rebuilds the command.
    s.kindOfType[s.type] = s.kind;
    s.type = type;
    s.kind = s.kindOfType[type];
    CreateDrawTool(s.type, s.kind);
    if (CPDFunc* f = s.current) {
        f->SetView(view);
        f->SetDataContainer(page);
        f->Activate();
        f->Start();
        f->ShowInputBar();
    }
    SendToMainFrame(FM_FUNC_TYPE, static_cast<WPARAM>(s.type), 0);
    return s.kind;
}

// Rebuilds the command of the same type with another kind. The kind is passed on without a range
// check, so the factory decides what exists; if it gives null, the new kind is still stored and
// returned.
int CPDFuncManager::SetFuncKind(CView* view, CDataContainer* page, int kind)
{
    ManagerState& s = State();
    if (!s.selectionEnabled) {
        return 0;
    }
    s.kind = kind;
    CreateDrawTool(s.type, s.kind);
    if (CPDFunc* f = s.current) {
        f->SetView(view);
        f->SetDataContainer(page);
        f->Activate();
        f->Start();
        f->ShowInputBar();
        CString name;
        f->GetName(name);
        if (IsLiveView(f->m_pView)) {
            // The view gets a pointer into a local string. SendMessage returns only after the
            // message is handled, so the string outlives its use; a posted message would not allow
            // this.
            f->m_pView->SendMessage(VM_INFO_TEXT, reinterpret_cast<WPARAM>(static_cast<const wchar_t*>(name)), 1);
        }
    }
    return s.kind;
}

void CPDFuncManager::SetCommandSelection(BOOL enabled)
{
    State().selectionEnabled = enabled;
}

int CPDFuncManager::KindOfCommand(int type, UINT id)
{
    struct Binding {
        int type;
        UINT id;
        int kind;
    };
    // The kind is stored, not derived from the position, because neither ids nor kinds run without
    // gaps: in type 5 the kinds go from 1 to 4, so id 32849 gives 4 although its row is the third.
    static const Binding bindings[] = {
        {0, 32812, 0},
        {1, 32822, 0}, {1, 32823, 1}, {1, 32904, 2}, {1, 32824, 3}, {1, 32825, 4}, {1, 32832, 5},
        {1, 32836, 6}, {1, 32880, 7}, {1, 32838, 8}, {1, 32841, 9}, {1, 32842, 10},
        {2, 32827, 0}, {2, 32828, 1}, {2, 32830, 2},
        {3, 32826, 0}, {3, 32831, 1}, {3, 32888, 2}, {3, 32833, 3}, {3, 32834, 4}, {3, 32835, 5},
        {3, 32839, 6}, {3, 32911, 7}, {3, 32912, 8}, {3, 32913, 9},
        {4, 33059, 0}, {4, 33060, 1}, {4, 33061, 2}, {4, 33338, 3}, {4, 33339, 4}, {4, 33063, 5}, {4, 33232, 6},
        {5, 32843, 0}, {5, 32846, 1}, {5, 32849, 4}, {5, 32879, 5}, {5, 33228, 6}, {5, 33230, 7}, {5, 33643, 8},
        {6, 32881, 0}, {6, 32897, 1}, {6, 32898, 2}, {6, 32882, 3},
        {7, 33080, 0}, {7, 33082, 1}, {7, 33336, 2},
        {8, 33114, 0}, {8, 33371, 1}, {8, 33372, 2}, {8, 33373, 3}, {8, 33116, 4}, {8, 33335, 5},
        {9, 33129, 0}, {10, 32883, 0},
        {11, 33352, 0}, {11, 33353, 1}, {11, 33393, 2}, {11, 33593, 3}, {11, 33596, 4}, {11, 33607, 5},
        {11, 33619, 6}, {11, 33628, 7}, {11, 33664, 8}, {11, 33885, 9},
        {12, 33056, 0}, {12, 33057, 1}, {12, 33090, 2}, {12, 33091, 3}, {12, 33903, 4}, {12, 33904, 5},
        {12, 33580, 6}, {12, 33576, 7},
    };
    if (type < 0 || type >= kCommandTypeCount) {
        return -1;
    }
    for (const Binding& b : bindings) {
        // Both type and id have to match. Id 32823 gives 1 under type 1, but under type 2 no row
        // fits and the answer is 0.
        if (b.type == type && b.id == id) {
            return b.kind;
        }
    }
    // Every other id of a group's handler selects kind 0 (the dimension
    // group's series and parallel commands among them).
    return 0;
}

// A type out of range is ignored without notice. A second registration replaces the first, and
// null removes it. A command already running is not affected.
void CPDFuncManager::RegisterDrawTool(int type, DrawToolFactory factory)
{
    if (type > 0 && type < kCommandTypeCount) {
        State().drawFactories[type] = factory;
    }
}

void CPDFuncManager::RegisterInterruptTool(int type, InterruptToolFactory factory)
{
    if (type >= 0 && type < kInterruptTypeCount) {
        State().interruptFactories[type] = factory;
    }
}

// The commands are deleted without Cancel. Registered factories stay, so they need not be
// registered again, but command selection is switched off and has to be enabled anew.
void CPDFuncManager::Reset()
{
    ManagerState& s = State();
    delete s.suspended;
    delete s.interrupt;
    delete s.current;
    s.suspended = s.interrupt = s.current = nullptr;
    s.type = 0;
    s.kind = 0;
    for (int& k : s.kindOfType) {
        k = 0;
    }
    s.quietCancel = FALSE;
    s.selectionEnabled = FALSE;
    // The slot is already empty, so this only creates a select command, which still needs a view
    // and page.
    CreateDrawTool(0, 0);
}

namespace {
BOOL ToolDraggingAnswer()
{
    return CPDFuncManager::IsDragging() != 0;
}

void ToolPageAnswer(CDataContainer* page)
{
    CPDFuncManager::SetDataContainer(page);
}
} // namespace

// Passes plain function pointers that look up the active command on each call, so one installation
// stays valid when commands change or Reset runs.
void CPDFuncManager::InstallDocumentLinks()
{
    SetToolDraggingQuery(&ToolDraggingAnswer);
    SetToolPageHook(&ToolPageAnswer);
}
