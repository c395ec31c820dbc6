// Entity property, text and end-point commands: an edited copy takes the
// place of the selected entity in the page's list as one undo step.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "commands/CommandHost.h"
#include "commands/PDSelect.h"
#include "common/AutoAttributes.h"
#include "common/FrameTextLayout.h"
#include "common/OptionMap.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/win/CmdUI.h"
#include "settings/ProgramSettings.h"
#include "uitools/StringEx.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewClipboard.h"
#include "view/ViewEditHost.h"
#include "view/ViewEditSupport.h"

#include <cmath>

namespace {

// Carries out edits on selected entities: mostly a duplicate is edited in a dialog and then takes
// the original's place, so a cancelled dialog leaves the page as it was. The property command
// picks a dialog by entity kind and passes its finished copy to ReplaceSelectedEntity, which works
// through messages to the view and restores the list position and the selection. The device-name
// command swaps symbols directly in the page list instead and records the undo step itself. Batch
// character settings and line-end states make no copies here; they are collected or toggled and
// then passed to CPDFuncManager.
constexpr double kDegreesToRadians = 0.017453292;
constexpr UINT ID_VIEW_COLLECT_OPTIONS = 33765;
constexpr UINT IDS_VIEW_GROUP_DATA = 24522;  // "It cannot process group data."
constexpr int kConnectRestructureInterrupt = 23;

// The mark code and its blank in front of a text (empty when none).
CString MarkCodeOf(const CString& text)
{
    // The mark is whatever StripMarkPrefix took off the front, measured by length: if 10
    // characters shrink to 8, the first 2 are the mark. With nothing stripped the difference is 0
    // and the result is empty.
    const CString rest = StripMarkPrefix(text);
    return text.Left(text.GetLength() - rest.GetLength());
}

// The settings a text and a text along an arc share.
template <class TextEntity>
void TakeCharacterSettings(const TextEntity& t, KvBatchTextSettings& p)
{
    p.fontName = t.m_FontName;
    p.charSet = t.m_nCharSet;
    p.size = t.m_dHeight;
    p.widthRatio = t.m_dWratio;
    p.intervalRatio = t.m_dIntervalRatio;
    p.lineFeed = t.m_dLfInterval;
}

// The character settings an entity carries; FALSE when it has none.
BOOL TextParametersOf(CEntity* e, KvBatchTextSettings& p)
{
    const CText* t = nullptr;
    switch (e->m_nType) {
    case ENTITY_TEXT:
        t = static_cast<CText*>(e);
        break;
    case ENTITY_MEASUREMENT:
        t = &static_cast<CMeasurement*>(e)->m_Text;
        break;
    case ENTITY_ARROW:
        // An arrow without text leaves t null and so ends in FALSE below; a batch change then
        // takes its starting values from a later entity.
        if (!CString(static_cast<CArrow*>(e)->m_Text.m_Text).IsEmpty())
            t = &static_cast<CArrow*>(e)->m_Text;
        break;
    case ENTITY_FLOW:
        t = &static_cast<CFlow*>(e)->m_Text;
        break;
    case ENTITY_CIRCUMSTR:
        // A text along an arc has neither proportional pitch nor a line-feed method.
        TakeCharacterSettings(*static_cast<CCircumStr*>(e), p);
        p.proportional = 0;
        p.lineFeedPitch = 0;
        return TRUE;
    default:
        return FALSE;
    }
    if (t == nullptr)
        return FALSE;
    TakeCharacterSettings(*t, p);
    p.proportional = t->m_bProportional;
    p.lineFeedPitch = t->m_nLeMethod;
    return TRUE;
}

// Both bounds are allowed values: with 0.1 and 256.0, an input of 300 gives 256.0, 0 gives 0.1 and
// 256.0 stays.
double ClampValue(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Counterpart of ApplyOptionFields. The two must cover the same members: one read here but not
// written back there would lose its edit without notice, and one missing here would be overwritten
// with the default of KvOptionFields.
KvOptionFields OptionFieldsOf(const COption& o)
{
    KvOptionFields f;
    // The condition flag is what the map and the renderer go by; an area
    // whose kind alone says condition counts as one too.
    f.mode = o.m_bByCondition != 0 || o.m_nMode == 1 ? 1 : 0;
    f.optionNo = o.m_nOptionNo;
    f.on = o.m_bOn;
    f.printMode = o.m_nPrintMode;
    f.namePos = o.m_nNamePos;
    f.commentPos = o.m_nCommentPos;
    f.commentDisplay = o.m_nCommentFlag;
    f.name = o.m_strName;
    f.comment1 = o.m_strComment1;
    f.comment2 = o.m_strComment2;
    f.condition = o.m_strCondition;
    return f;
}

// Both condition members are written from the one mode, so they agree afterwards. An area with
// m_nMode 0 but m_bByCondition set is read as mode 1 and, if the mode is kept, comes back with
// both at 1.
void ApplyOptionFields(COption& o, const KvOptionFields& f)
{
    o.m_nMode = f.mode;
    o.m_bByCondition = f.mode == 1 ? 1 : 0;
    o.m_nOptionNo = f.optionNo;
    o.m_bOn = f.on;
    o.m_nPrintMode = f.printMode;
    o.m_nNamePos = f.namePos;
    o.m_nCommentPos = f.commentPos;
    o.m_nCommentFlag = f.commentDisplay;
    o.m_strName = f.name;
    o.m_strComment1 = f.comment1;
    o.m_strComment2 = f.comment2;
    o.m_strCondition = f.condition;
}

} // namespace

// Once the removal has been tried, the copy belongs to this method: it ends up on the page or is
// deleted here. Callers must therefore not use or delete it after the call. The removal works on
// the current selection, not on the entity argument, so entity has to be the one selected.
BOOL CLentraxView::ReplaceSelectedEntity(CEntity* entity, CEntity* copy)
{
    if (m_pPage == nullptr || entity == nullptr || copy == nullptr)
        return FALSE;
    // Has to be asked before the removal, while the entity still has a neighbour in the list;
    // MoveEntityAfter needs it further down.
    CEntity* before = m_pPage->GetPrevEntity(entity);
    // A locked entity stays (the removal says so); adding its copy then
    // would leave the page with both.
    if (SendMessage(VM_DELETE_SELECTION, 1, 1) == 0 || m_pPage->m_pList->Find(entity) != nullptr) {
        // The document's bulk removal of a page shown once says nothing.
        CLentraxDoc* doc = GetDocument();
        if (doc != nullptr && doc->CountPageViews(m_nPage) == 1)
            SendMessage(VM_WARNING_TEXT, IDS_VIEW_ALL_LOCKED, 0);
        delete copy;
        return FALSE;
    }
    CPDFuncManager::ClearSelection();
    copy->m_bRedraw = 1;
    // A result of 0 means the page did not take the copy, so it is still owned here and has to be
    // deleted.
    if (SendMessage(VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(copy), 0) == 0) {
        delete copy;
        return FALSE;
    }
    // Puts the copy behind the old entity's predecessor, so an edit does not change the entity's
    // place in the page's order.
    MoveEntityAfter(copy, before);
    if (copy->m_nType == ENTITY_OPTION)
        SendMessage(WM_COMMAND, ID_VIEW_COLLECT_OPTIONS, 0);
    // The list is handed to AddSelectionList and not freed here. Selecting the copy lets the next
    // command work on it straight away, as it did on the original.
    auto* selected = new CObList(10);
    copy->m_nSelect = 1;
    selected->AddTail(copy);
    CPDFuncManager::AddSelectionList(selected);
    return TRUE;
}

// ---- Property ----

void CLentraxView::OnEntityProperty()
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    CLentraxDoc* doc = GetDocument();
    if (selection == nullptr || selection->GetCount() != 1 || doc == nullptr)
        return;
    auto* e = static_cast<CEntity*>(selection->GetHead());
    if (e == nullptr)
        return;
    CViewEditHost& host = ViewEditHost();

    if (e->m_nType == ENTITY_OPTION) {
        auto* option = static_cast<COption*>(e);
        KvOptionFields fields = OptionFieldsOf(*option);
        // For mode 0 the document's map, looked up by name, overrides the comments and on state
        // stored in the entity. The dialog thus opens with the values kept under that name, not
        // with older ones from this area.
        if (fields.mode == 0) {
            CString main, sub;
            int value = 0;
            if (GetOptionMapEntry(doc->m_pOptionMap, fields.name.GetString(), main, sub, &value)) {
                fields.comment1 = main;
                fields.comment2 = sub;
                fields.on = value;
            }
        }
        // Taken after the map values are merged in. If it were taken earlier, a difference between
        // map and entity would count as an edit even when the user changed nothing.
        const KvOptionFields shown = fields;
        if (!host.EditOption(*doc, fields) || fields == shown)
            return;
        auto* copy = static_cast<COption*>(e->Duplicate());
        if (copy == nullptr)
            return;
        ApplyOptionFields(*copy, fields);
        if (fields.mode == 0) {
            if (doc->m_pOptionMap == nullptr)
                doc->m_pOptionMap = new CMapStringToOb;
            // Mode 0 values are written back under the name as edited, which may differ from the
            // name looked up above. The options-changed command goes out only when the map call
            // returns nonzero.
            if (SetOptionMapEntry(doc->m_pOptionMap, fields.name.GetString(), fields.comment1.GetString(),
                                  fields.comment2.GetString(), fields.on) != 0)
                SendMessage(WM_COMMAND, ID_VIEW_OPTIONS_CHANGED, 0);
        }
        ReplaceSelectedEntity(e, copy);
        return;
    }

    // Only texts whose m_nAreaKind is not 1 come here, and only with compatibleVer4 set; other
    // texts fall through to their own Property call at the end.
    if (e->m_nType == ENTITY_TEXT && static_cast<CText*>(e)->m_nAreaKind != 1 &&
        TheProgramSettings().textinput.compatibleVer4 != 0) {
        auto* copy = static_cast<CText*>(e->Duplicate());
        if (copy == nullptr)
            return;
        // The mark must be saved before SetText replaces the string. The dialog shows the text
        // without it, and it is put back in front once the edit is accepted.
        const CString mark = MarkCodeOf(CString(copy->m_Text));
        copy->SetText(StripMarkPrefix(CString(copy->m_Text)).GetString());
        if (!host.EditText(*doc, *copy)) {
            delete copy;
            return;
        }
        if (copy->m_bVertical == 1)
            copy->m_bProportional = 0;
        // The condition for entering this branch excluded kind 1, so this applies only when the
        // edit itself turned the text into an area text. Old line-feed codes go before
        // LayoutAreaText runs, and the mark is added after it, so the layout does not count the
        // mark as text.
        if (copy->m_nAreaKind == 1) {
            copy->m_dWratio = 1.0;
            copy->m_Text.RemoveLfCode();
            LayoutAreaText(*copy);
        }
        copy->SetText((mark + CString(copy->m_Text)).GetString());
        ReplaceSelectedEntity(e, copy);
        return;
    }

    if (e->m_nType == ENTITY_CIRCUMSTR) {
        auto* copy = static_cast<CCircumStr*>(e->Duplicate());
        if (copy == nullptr)
            return;
        const CString mark = MarkCodeOf(CString(copy->m_Text));
        copy->SetText(StripMarkPrefix(CString(copy->m_Text)).GetString());
        // The entity stores radians while the dialog works in degrees. A sweep entered as 90 is
        // stored as 90 * 0.017453292 = 1.57079628, and dividing by the same constant shows 90
        // again next time.
        double start = copy->m_dStartAngle / kDegreesToRadians;
        double sweep = copy->m_dSweepAngle / kDegreesToRadians;
        if (!host.EditCircumText(*doc, *copy, start, sweep)) {
            delete copy;
            return;
        }
        copy->SetText((mark + CString(copy->m_Text)).GetString());
        copy->m_dStartAngle = start * kDegreesToRadians;
        copy->m_dSweepAngle = sweep * kDegreesToRadians;
        ReplaceSelectedEntity(e, copy);
        return;
    }

    // Remaining kinds bring their own dialog through Property, which edits the duplicate; a false
    // result discards it and the page is not touched.
    CEntity* copy = e->Duplicate();
    if (copy == nullptr)
        return;
    if (!copy->Property()) {
        delete copy;
        return;
    }
    ReplaceSelectedEntity(e, copy);
}

void CLentraxView::OnUpdateEntityProperty(CCmdUI* cmdUI)
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    BOOL on = FALSE;
    if (selection != nullptr && selection->GetCount() == 1) {
        auto* e = static_cast<CEntity*>(selection->GetHead());
        // Option areas are enabled without asking IsPropertySupported, because the property
        // command handles them with its own dialog and never calls their Property.
        on = e != nullptr && (e->m_nType == ENTITY_OPTION || e->IsPropertySupported());
    }
    cmdUI->Enable(on);
}

// ---- Batch Alteration for Character Setting ----

void CLentraxView::OnBatchTextSettings()
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    if (selection == nullptr || selection->IsEmpty())
        return;
    // The first selected entity that has character settings supplies the dialog's starting values;
    // later ones are not compared with it.
    KvBatchTextSettings p;
    for (POSITION pos = selection->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(selection->GetNext(pos));
        if (e != nullptr && TextParametersOf(e, p))
            break;
    }
    // An empty font name stands for "nothing found", so a selection without text opens no dialog.
    if (p.fontName.IsEmpty())
        return;
    // The state is reset directly after the dialog, ahead of the early return, so a cancel cannot
    // leave it set.
    CPDFuncManager::SetModalState(1);
    const BOOL ok = ViewEditHost().EditTextParameters(p);
    CPDFuncManager::SetModalState(0);
    // The running command and the selection are checked after the dialog closes, since the change
    // is applied to what is selected then.
    if (!ok || !KvSelectCommandRuns() || KvSelectionCount() == 0)
        return;
    ShowCrosshair(FALSE);
    // The dialog keeps its values within these bounds; a host that did not
    // is held to them here.
    p.size = ClampValue(p.size, 0.1, 256.0);
    p.widthRatio = ClampValue(p.widthRatio, 0.1, 100.0);
    p.intervalRatio = ClampValue(p.intervalRatio, 0.0, 100.0);
    p.lineFeed = ClampValue(p.lineFeed, -128.0, 128.0);
    // Only the low seven bits of the mask are passed on: 0x85 becomes 0x05.
    CPDFuncManager::ApplyTextChange(static_cast<WORD>(p.mask & 0x7F), p.fontName.GetString(), p.charSet, p.size,
                                    p.widthRatio, p.intervalRatio, p.lineFeed, p.proportional, p.lineFeedPitch);
}

// ---- External Device Name Change ----

void CLentraxView::OnExternalDeviceName()
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    CLentraxDoc* doc = GetDocument();
    if (selection == nullptr || doc == nullptr || m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return;
    CString name;
    if (!ViewEditHost().EditDeviceName(name))
        return;
    int changed = 0;
    for (POSITION pos = selection->GetHeadPosition(); pos;) {
        // GetNext moves pos on to the next entry, so the current position is kept for replacing
        // this entry in the selection later.
        POSITION here = pos;
        auto* e = static_cast<CEntity*>(selection->GetNext(pos));
        if (e == nullptr || e->m_nType != ENTITY_SYMBOL || !HasKpOrKnAttribute(*static_cast<CSymbol*>(e)))
            continue;
        // The symbol must be found in this page's list, because its node there is what the copy
        // takes over; otherwise it is skipped before anything is duplicated.
        POSITION at = m_pPage->m_pList->Find(e);
        if (at == nullptr)
            continue;
        auto* copy = static_cast<CSymbol*>(e->Duplicate());
        if (copy == nullptr)
            continue;
        copy->m_bRedraw = 1;
        // The copy takes the old symbol's place: drawing order and later walks stay as they were.
        m_pPage->m_pList->SetAt(at, copy);
        // SetAt keeps the node and changes only its content, so the position now belongs to the
        // copy and the old symbol must no longer refer to it.
        e->m_Pos = nullptr;
        copy->m_Pos = at;
        for (POSITION a = copy->m_AttList.GetHeadPosition(); a;) {
            auto* att = static_cast<CSymAttText*>(copy->m_AttList.GetNext(a));
            // A null attribute yields an empty code, which matches neither name below, so att is
            // not dereferenced in that case.
            const CString code = att != nullptr ? CString(att->m_Code) : CString();
            if (code == L"*KP" || code == L"*KN")
                att->m_Value = name;
        }
        // The selection must point at the copy too, or later commands would work on a symbol that
        // is no longer on the page.
        selection->SetAt(here, copy);
        e->m_bRedraw = 0;
        // The old symbol is recorded as removed and not deleted here. The records of the whole
        // loop are closed by the single commit below, so one undo covers every renamed symbol.
        doc->RecordRemovedEntity(m_nPage, e);
        doc->RecordAddedEntity(m_nPage, copy);
        // The old symbol is drawn first, so the copy's drawing comes last where the two overlap.
        DrawEntityNow(e, 10);
        DrawEntityNow(copy, static_cast<COLORREF>(-1));
        ++changed;
    }
    if (changed > 0)
        doc->CommitUndo(m_nPage);
}

// ---- Symbol Information Edit ----

void CLentraxView::OnSymbolInformationEdit()
{
    BOOL answered = FALSE;
    RenewSelectedSymbols(FALSE, FALSE, 0, &answered);
}

// ---- end points ----

void CLentraxView::OnConnectEnd()
{
    CPDFuncManager::ConnectSelection();
}

// The check mark shows the connection flag of the gripped end. Without a select tool, or with no
// electric line or OR entity gripped, it is cleared.
void CLentraxView::OnUpdateConnectEnd(CCmdUI* cmdUI)
{
    BOOL connected = FALSE;
    if (auto* select = dynamic_cast<CPDSelect*>(CPDFuncManager::GetActiveTool())) {
        CEntity* e = select->GetGripEntity();
        const CDoublePoint& at = select->GetBasePoint();
        if (e != nullptr && (e->m_nType == ENTITY_ELECLINE || e->m_nType == ENTITY_OR)) {
            const CDoublePoint start = e->GetFirstPoint();
            // The tolerance absorbs rounding in the coordinates. A base point that does not match
            // the first point counts as the end: with a start at (10, 20), a base point of (30,
            // 20) reads the end flag.
            const bool atStart = std::fabs(at.x - start.x) <= 1e-10 && std::fabs(at.y - start.y) <= 1e-10;
            DWORD flag = 0;
            if (e->m_nType == ENTITY_ELECLINE) {
                auto* l = static_cast<CElecLine*>(e);
                flag = atStart ? l->m_bConnectStart : l->m_bConnectEnd;
            } else {
                auto* o = static_cast<COR*>(e);
                flag = atStart ? o->m_bConnectStart : o->m_bConnectEnd;
            }
            connected = flag != 0;
        }
    }
    cmdUI->SetCheck(connected ? 1 : 0);
}

namespace {

// Without a running select command and a selection nothing is passed on; the toggled state then
// simply stays in the shared command view state.
void PassEndPointStates()
{
    if (KvSelectCommandRuns() && KvSelectionCount() > 0) {
        const CommandViewState& s = TheCommandViewState();
        CPDFuncManager::SetEndPointState(s.lineStartState, s.lineEndState, -1, -1);
    }
}

// The start and the end of a line each toggle their state; a selected line
// takes both at once.
void ToggleLineEndState(int& state)
{
    // Any nonzero state goes to 0, so 2 becomes 0 and the next toggle gives 1.
    state = state != 0 ? 0 : 1;
    PassEndPointStates();
}

// The button of a line end's state is down while the state is 0.
void ShowLineEndState(CCmdUI* cmdUI, int state)
{
    cmdUI->Enable(CPDFuncManager::CanSetEndPointState() != 0);
    cmdUI->SetCheck(state == 0 ? 1 : 0);
}

} // namespace

// The shared field goes in by reference, so the toggle changes the same value that the button's
// update handler reads.
void CLentraxView::OnStartPointState()
{
    ToggleLineEndState(TheCommandViewState().lineStartState);
}

void CLentraxView::OnUpdateStartPointState(CCmdUI* cmdUI)
{
    ShowLineEndState(cmdUI, TheCommandViewState().lineStartState);
}

void CLentraxView::OnEndPointState()
{
    ToggleLineEndState(TheCommandViewState().lineEndState);
}

void CLentraxView::OnUpdateEndPointState(CCmdUI* cmdUI)
{
    ShowLineEndState(cmdUI, TheCommandViewState().lineEndState);
}

void CLentraxView::OnUpdateEndPointShape(CCmdUI* cmdUI)
{
    cmdUI->Enable(CPDFuncManager::CanSetEndPointState() != 0);
}

void CLentraxView::OnCornerPointChange()
{
    // Panning or a command with input in progress keeps the pointer for itself, so no interrupt is
    // started over it.
    if (m_bPanMode || CPDFuncManager::HasInput() != 0)
        return;
    // Filled by the search with the end that was found, and passed on with the entity so the tool
    // knows which end to work on.
    int end = 0;
    CEntity* e = FindConnectionEndAtCursor(end);
    if (e == nullptr)
        return;
    // Grouped entities are refused with a message before the tool starts, so a single member is
    // not restructured apart from its group.
    if (e->m_nGroup != 0) {
        SendMessage(VM_WARNING_TEXT, IDS_VIEW_GROUP_DATA, 0);
        return;
    }
    CPDFuncManager::StartInterruptTool(this, m_pPage, kConnectRestructureInterrupt, reinterpret_cast<INT_PTR>(e),
                                       end);
}

void CLentraxView::OnEntityOrderNothing() {}

void CLentraxView::OnAlwaysEnabled(CCmdUI* cmdUI)
{
    cmdUI->Enable(TRUE);
}
