// The view's in-place entity edits: the edited copy takes the entity's
// place in the page's list as one undo step, texts keep their mark code,
// unchanged dialogs change nothing, the external device name reaches only
// *KP and *KN symbols, and the end-point commands.

#include "view/tests/ViewEditKit.h"

#include "commands/CommandHost.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/win/CmdUI.h"
#include "view/ViewEditHost.h"
#include "view/ViewFeedbackSources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts entities on an empty page, selects them, sends the view a menu command and checks the
// page's list, the undo count and the selection. CEcHost answers where a dialog would open, so a
// test chooses the answer before the command and reads afterwards what the view had passed. The
// view and the selection are static state of CPDFuncManager: the view is set once it is open,
// before any command is sent. Edits replace an entity by a copy, which is why many checks compare
// pointers.
CEntity* EcAt(CDataContainer* page, int index)
{
    POSITION pos = page->m_pList->FindIndex(index);
    return pos != nullptr ? page->m_pList->GetAt(pos) : nullptr;
}

// Fills the page around the tested text, so that a copy put at the wrong place in the list is
// noticed.
CCircle* EcCircle(double x, double y)
{
    auto* c = new CCircle;
    c->m_ptCenter = CDoublePoint(x, y);
    c->m_dRadius = 20;
    return c;
}

// As it stands it accepts every edit except the text parameters, and an accepted option comes back
// unchanged unless changeOption is set.
class CEcHost : public CViewEditHost {
public:
    BOOL accept = TRUE;
    std::wstring seenText;
    CString newText = L"Coil";
    BOOL changeOption = FALSE;
    int optionAsked = 0;
    CString deviceName = L"NEW";
    KvBatchTextSettings shown;
    int parametersAsked = 0;
    // Notes the text before deciding, so seenText is also filled on a cancel; a refused edit
    // leaves the text untouched.
    BOOL EditText(CLentraxDoc&, CText& text) override
    {
        seenText = CString(text.m_Text).GetString();
        if (!accept)
            return FALSE;
        text.SetText(newText.GetString());
        return TRUE;
    }
    // Can accept without having changed a field, which leaves it to the view to notice that
    // nothing differs.
    BOOL EditOption(CLentraxDoc&, KvOptionFields& f) override
    {
        ++optionAsked;
        if (changeOption)
            f.comment1 = L"changed";
        return accept;
    }
    BOOL EditDeviceName(CString& name) override
    {
        name = deviceName;
        return accept;
    }
    // Keeps a copy of the settings offered and refuses whatever accept says, so the command ends
    // without touching the page.
    BOOL EditTextParameters(KvBatchTextSettings& p) override
    {
        ++parametersAsked;
        shown = p;
        return FALSE;
    }
};

} // namespace

TEST(ViewEntityCommands, TextPropertyKeepsPlaceAndMarkCode)
{
    struct Case {
        const char* name;
        bool atHead;
        const wchar_t* text;
        const wchar_t* edited;
        const wchar_t* stored;
    };
    // For "!SC Relay" the host sees only "Relay" and answers "Coil"; the code and its space are
    // put back, giving "!SC Coil".
    const Case cases[] = {
        {"in the middle, with a mark code", false, L"!SC Relay", L"Relay", L"!SC Coil"},
        {"at the head, without a code", true, L"Relay", L"Relay", L"Coil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEcHost host;
        // Declared after the host, so it is destroyed first and the view code never keeps a
        // pointer to a host that is gone.
        EditHostScope scope(&host);
        ViewChangeHarness k;
        CDataContainer* page = MakeEmptyPage(1);
        auto* text = new CText;
        text->SetPoint(CDoublePoint(400, 400));
        text->SetText(c.text);
        if (c.atHead)
            EditPut(page, text);
        EditPut(page, EcCircle(100, 100));
        if (!c.atHead)
            EditPut(page, text);
        EditPut(page, EcCircle(700, 700));
        CLentraxDoc* doc = k.NewDocument(1, {page});
        CRecordingView* view = k.OpenView(doc);
        ASSERT_NE(view, nullptr);
        CPDFuncManager::SetView(view);
        EditSelect({text});

        view->SendMessage(WM_COMMAND, 32920, 0);
        EXPECT_EQ(host.seenText, c.edited);
        EXPECT_EQ(UndoCount(page), 1);
        ASSERT_EQ(page->m_pList->GetCount(), 3);
        // The copy must sit where the text was: index 0 at the head, index 1 between the circles.
        auto* copy = dynamic_cast<CText*>(EcAt(page, c.atHead ? 0 : 1));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, text);
        EXPECT_EQ(std::wstring(CString(copy->m_Text).GetString()), c.stored);
        CObList* selection = CPDFuncManager::GetSelectionList();
        ASSERT_NE(selection, nullptr);
        ASSERT_EQ(selection->GetCount(), 1);
        // The selection has moved on to the copy, so the next command edits the copy and not the
        // replaced text.
        EXPECT_EQ(selection->GetHead(), copy);

        // Cancel leaves the page as it is.
        host.accept = FALSE;
        view->SendMessage(WM_COMMAND, 32920, 0);
        EXPECT_EQ(UndoCount(page), 1);
        EXPECT_EQ(EcAt(page, c.atHead ? 0 : 1), copy);
        CPDFuncManager::ClearSelection();
    }
}

TEST(ViewEntityCommands, UnchangedOptionAddsNoStep)
{
    CEcHost host;
    EditHostScope scope(&host);
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    auto* option = new COption;
    option->m_nMode = 1;
    option->m_strName = L"OPT";
    EditPut(page, option);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetView(view);
    EditSelect({option});
    // The command number is the one used for texts above; the selected entity decides which dialog
    // opens.
    CEditStateCmdUI ui;
    ui.m_nID = 32920;
    ui.DoUpdate(view, FALSE);
    EXPECT_EQ(ui.enabled, 1);

    view->SendMessage(WM_COMMAND, 32920, 0);
    EXPECT_EQ(host.optionAsked, 1);
    EXPECT_EQ(UndoCount(page), 0);
    // The dialog was accepted, yet the same object is still on the page: without a difference no
    // copy is put in.
    EXPECT_EQ(page->m_pList->GetHead(), option);

    host.changeOption = TRUE;
    // Drops what the view has recorded so far, so the command looked for below can only come from
    // the second edit.
    view->Forget();
    view->SendMessage(WM_COMMAND, 32920, 0);
    EXPECT_EQ(UndoCount(page), 1);
    auto* copy = dynamic_cast<COption*>(page->m_pList->GetHead());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_strComment1, CString(L"changed"));
    // The page's option entities are gathered again.
    EXPECT_TRUE(view->GotCommand(33765));
    CPDFuncManager::ClearSelection();
}

TEST(ViewEntityCommands, ExternalDeviceNameReachesOnlyKpKnSymbolsInOneStep)
{
    CEcHost host;
    EditHostScope scope(&host);
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    // The symbols differ only in the code of their first attribute and in x. The second attribute
    // is the same in all three and shows that nothing else is overwritten.
    auto make = [&](const wchar_t* code, double x) {
        auto* s = new CSymbol;
        s->m_ptOrigin = CDoublePoint(x, 500);
        s->m_nSymNo = 1;
        s->m_AttList.AddTail(new CSymAttText(code, L"OLD"));
        s->m_AttList.AddTail(new CSymAttText(L"*ds", L"CR1"));
        EditPut(page, s);
        return s;
    };
    CSymbol* kp = make(L"*KP", 100);
    CSymbol* plain = make(L"*GC", 300);
    CSymbol* kn = make(L"*KN", 500);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetView(view);
    EditSelect({kp, plain, kn});

    view->SendMessage(WM_COMMAND, 33617, 0);
    // Two symbols are replaced, but both belong to one step.
    EXPECT_EQ(UndoCount(page), 1);
    EXPECT_EQ(page->m_pList->Find(kp), nullptr);
    EXPECT_EQ(page->m_pList->Find(kn), nullptr);
    // The symbol with another code is still the same object, so it was not even copied.
    EXPECT_NE(page->m_pList->Find(plain), nullptr);
    CObList* selection = CPDFuncManager::GetSelectionList();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->GetCount(), 3);
    std::vector<std::wstring> values;
    for (POSITION pos = selection->GetHeadPosition(); pos;) {
        // The cast is unchecked; it holds because only symbols were selected and their copies are
        // symbols too.
        auto* s = static_cast<CSymbol*>(selection->GetNext(pos));
        auto* first = static_cast<CSymAttText*>(s->m_AttList.GetHead());
        auto* second = static_cast<CSymAttText*>(s->m_AttList.GetTail());
        values.emplace_back(CString(first->m_Value).GetString());
        EXPECT_EQ(CString(second->m_Value), CString(L"CR1"));
    }
    // The selection keeps its order, with the untouched symbol between the two copies.
    EXPECT_EQ(values, (std::vector<std::wstring>{L"NEW", L"OLD", L"NEW"}));
    // Cleared before the undo, which takes the selected copies off the page again.
    CPDFuncManager::ClearSelection();
    EXPECT_EQ(view->EditUndo(), 1);
    // Undo brings back the original objects themselves, so the old pointers are found again.
    EXPECT_NE(page->m_pList->Find(kp), nullptr);
    EXPECT_NE(page->m_pList->Find(kn), nullptr);
}

TEST(ViewEntityCommands, BatchCharacterSettingsTakeTheFirstTextBearingEntity)
{
    CEcHost host;
    EditHostScope scope(&host);
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 1;
    EditPut(page, symbol);
    auto* circular = new CCircumStr;
    circular->m_FontName = L"MS Gothic";
    circular->m_dHeight = 7.5;
    circular->m_dWratio = 0.8;
    EditPut(page, circular);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetView(view);

    // Symbols alone carry no character settings: no dialog.
    EditSelect({symbol});
    view->SendMessage(WM_COMMAND, 33538, 0);
    EXPECT_EQ(host.parametersAsked, 0);

    // The symbol comes first but has no character settings to offer, so the values must come from
    // the circular text behind it.
    EditSelect({symbol, circular});
    view->SendMessage(WM_COMMAND, 33538, 0);
    EXPECT_EQ(host.parametersAsked, 1);
    EXPECT_EQ(host.shown.fontName, CString(L"MS Gothic"));
    EXPECT_DOUBLE_EQ(host.shown.size, 7.5);
    EXPECT_DOUBLE_EQ(host.shown.widthRatio, 0.8);
    EXPECT_EQ(host.shown.proportional, 0);
    EXPECT_EQ(host.shown.lineFeedPitch, 0);
    EXPECT_EQ(UndoCount(page), 0);
    CPDFuncManager::ClearSelection();
}

TEST(ViewEntityCommands, EndPointStatesInvertAndCornerChangeRefusesGroups)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    auto* line = new CElecLine;
    line->m_ptStart = CDoublePoint(500, 500);
    line->m_ptEnd = CDoublePoint(900, 500);
    // The group number is what makes the corner change at the end of this test refuse the line.
    line->m_nGroup = 2;
    EditPut(page, line);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetView(view);

    CommandViewState& state = TheCommandViewState();
    // The state is shared by the commands, so a copy is kept here and written back through the
    // reference below.
    const CommandViewState saved = state;
    // Start and end begin with different values, so a command that changed the wrong one or both
    // would show.
    state.lineStartState = 0;
    state.lineEndState = 1;
    view->SendMessage(WM_COMMAND, 33281, 0);
    EXPECT_EQ(state.lineStartState, 1);
    EXPECT_EQ(state.lineEndState, 1);
    view->SendMessage(WM_COMMAND, 33282, 0);
    EXPECT_EQ(state.lineEndState, 0);
    CEditStateCmdUI ui;
    ui.m_nID = 33282;
    ui.DoUpdate(view, FALSE);
    // The item is checked while the end state is 0, not while it is 1.
    EXPECT_EQ(ui.checked, 1);
    view->SendMessage(WM_COMMAND, 33281, 0);
    EXPECT_EQ(state.lineStartState, 0);
    state = saved;

    // Two units from the line's start and 398 from its end, so the start must be found. The point
    // goes from page to client to screen coordinates, because the cursor source answers in screen
    // coordinates.
    CPoint screen = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(502, 500)));
    view->ClientToScreen(&screen);
    TheFeedbackSources().cursorPos = [screen](POINT* p) {
        *p = screen;
        return TRUE;
    };
    int end = -1;
    EXPECT_EQ(view->FindConnectionEndAtCursor(end), line);
    // 0 stands for the start point; the -1 set before shows that the call wrote it.
    EXPECT_EQ(end, 0);
    view->Forget();
    view->SendMessage(WM_COMMAND, 33484, 0);
    EXPECT_EQ(view->PromptIds(), std::vector<UINT>{24522});
    // No EditHostScope is used here, so the replaced cursor source has to be reset by hand.
    KvResetFeedbackSources();
}

TEST(ViewEntityCommands, LockedEntityIsNotReplacedTwice)
{
    CEcHost host;
    EditHostScope scope(&host);
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    auto* text = new CText;
    text->SetText(L"Relay");
    text->m_nLayer = 5;
    EditPut(page, text);
    // The lock is on the text's own layer 5 and is set before the document opens.
    LockLayer(page, 5);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetView(view);
    EditSelect({text});
    view->Forget();
    view->SendMessage(WM_COMMAND, 32920, 0);
    // The removal reports the lock; the page keeps the one text.
    EXPECT_EQ(view->PromptIds(), std::vector<UINT>{24222});
    ASSERT_EQ(page->m_pList->GetCount(), 1);
    EXPECT_EQ(page->m_pList->GetHead(), text);
    // The host accepted and wrote "Coil", but into a copy, so the text on the page keeps its
    // words.
    EXPECT_EQ(CString(text->m_Text), CString(L"Relay"));
    EXPECT_EQ(UndoCount(page), 0);
    CPDFuncManager::ClearSelection();
}
