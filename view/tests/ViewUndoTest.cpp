// Undo, redo and save from the view: the menu state, the settling of the
// running command, File Save of one page, and the property dialogs asked
// before a library page is written.

#include "view/tests/ViewChangeKit.h"

#include "commands/CommandMessages.h"
#include "outside/entcore/Circle.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/afx/AfxRes.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/win/CmdUI.h"
#include "outside/entcore/Symbol.h"
#include "view/ViewEditHost.h"
#include "view/ViewHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A command whose answers to the undo protocol the test sets.
class CUndoProbe : public CPDFunc {
public:
    // The counters and answers are static because the manager creates the probe through the
    // factory and the tests never hold a pointer to the instance.
    static inline int cancels = 0;
    static inline int activations = 0;
    static inline int undos = 0;
    static inline int redos = 0;
    static inline int cancelOnUndo = 1;
    // Returned by both Undo and Redo: 1 says the command had a step of its own, 0 that it had
    // none.
    static inline int stepAnswer = 0;
    // Clears only the four counters. The two answers stay as set, so a test can reset between an
    // undo and the redo that follows and still drive the same case.
    static void ResetCounts()
    {
        cancels = activations = undos = redos = 0;
    }
    int Cancel() override
    {
        ++cancels;
        return 0;
    }
    void Activate() override { ++activations; }
    int CancelOnUndo() override { return cancelOnUndo; }
    int Undo() override
    {
        ++undos;
        return stepAnswer;
    }
    int Redo() override
    {
        ++redos;
        return stepAnswer;
    }
};

// The factory given to RegisterDrawTool; it ignores both arguments, so the same probe serves
// whatever type it is registered for.
CPDFunc* MakeUndoProbe(int, int)
{
    return new CUndoProbe;
}

// The probe as the current command of a type and kind, bound to the view.
class ProbeCommand {
public:
    ProbeCommand(CView* view, CDataContainer* page, int type, int kind) : m_view(view), m_page(page)
    {
        // The order matters: the factory has to be registered before SetFuncType asks for a
        // command of that type, and the counters are cleared last so that calls made while the
        // command is being set up are not counted.
        CPDFuncManager::SetCommandSelection(TRUE);
        CPDFuncManager::RegisterDrawTool(type, &MakeUndoProbe);
        m_type = type;
        CPDFuncManager::SetFuncType(view, page, type);
        CPDFuncManager::SetFuncKind(view, page, kind);
        CUndoProbe::ResetCounts();
    }
    ~ProbeCommand()
    {
        // Kind and type go back to 0 before the factory is withdrawn, so the type is no longer
        // current when it loses its factory. The static answers outlive this object and are put
        // back to their defaults for the next case.
        CPDFuncManager::SetFuncKind(m_view, m_page, 0);
        CPDFuncManager::SetFuncType(m_view, m_page, 0);
        CPDFuncManager::RegisterDrawTool(m_type, nullptr);
        CPDFuncManager::SetCommandSelection(FALSE);
        CUndoProbe::cancelOnUndo = 1;
        CUndoProbe::stepAnswer = 0;
    }
    ProbeCommand(const ProbeCommand&) = delete;
    ProbeCommand& operator=(const ProbeCommand&) = delete;

private:
    CView* m_view;
    CDataContainer* m_page;
    int m_type = 0;
};

// Runs the menu update for one command id against the view and returns the resulting state, 0 for
// greyed. With TRUE, an id that nobody handles is greyed as well.
int Enabled(CView* view, UINT id)
{
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(view, TRUE);
    return ui.m_nEnabled;
}

// Adds the circle through the view's own message rather than straight into the page list, so that
// the page records an undo step. The caller gets the pointer for later selection and does not
// delete it.
CCircle* AddCircle(CView* view, double x)
{
    auto* c = new CCircle;
    c->m_ptCenter = CDoublePoint(x, 500);
    c->m_dRadius = 40;
    view->SendMessage(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(c), 1);
    return c;
}

} // namespace

TEST(ViewUndo, MenuStateFollowsTheHistoryAndIsOffWithASelection)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
    ASSERT_NE(view, nullptr);
    // SelectEntity and ClearSelection take no view argument, so the manager must be told first
    // which view is current.
    CPDFuncManager::SetView(view);
    EXPECT_EQ(Enabled(view, ID_EDIT_UNDO), 0);
    EXPECT_EQ(Enabled(view, ID_EDIT_REDO), 0);
    CCircle* circle = AddCircle(view, 300);
    EXPECT_EQ(Enabled(view, ID_EDIT_UNDO), 1);
    EXPECT_EQ(Enabled(view, ID_EDIT_REDO), 0);

    CPDFuncManager::SelectEntity(circle);
    EXPECT_EQ(Enabled(view, ID_EDIT_UNDO), 0);
    CPDFuncManager::ClearSelection();
    EXPECT_EQ(Enabled(view, ID_EDIT_UNDO), 1);

    view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(page->m_pList->GetCount(), 0);
    EXPECT_EQ(Enabled(view, ID_EDIT_REDO), 1);
    // The undo has emptied the page, yet the circle still exists and can be selected. A redo step
    // is waiting here, so the 0 that follows comes from the selection alone.
    CPDFuncManager::SelectEntity(circle);
    EXPECT_EQ(Enabled(view, ID_EDIT_REDO), 0);
    CPDFuncManager::ClearSelection();
    view->SendMessage(WM_COMMAND, ID_EDIT_REDO, 0);
    EXPECT_EQ(page->m_pList->GetCount(), 1);
    EXPECT_TRUE(view->GotCommand(VC_CLEAR_MARKINGS));
    // Nothing further to redo: the document answers 0, the page stays.
    EXPECT_EQ(view->EditRedo(), 0);
    EXPECT_EQ(page->m_pList->GetCount(), 1);
}

TEST(ViewUndo, TheRunningCommandIsSettledBeforeThePageSteps)
{
    // One row: type, kind and the probe's two answers go in; the expected call counts and whether
    // the page steps back come out. commandTakesIt is what the probe's Undo returns.
    struct Case {
        const char* name;
        int type;
        int kind;
        int cancelOnUndo;
        int commandTakesIt;
        int cancels;
        int activations;
        int commandUndos;
        bool pageUndone;
    };
    // With cancelOnUndo 1 the command gets Cancel and its Undo is not called; with 0 it is the
    // other way round. Type 4 is activated again after the cancel for kinds 0 and 2, but not for
    // kind 1. The last two rows differ only in the probe's answer and expect the same result: the
    // answer does not hold the page back.
    const Case cases[] = {
        {"a text command is cancelled and made ready again", 4, 0, 1, 0, 1, 1, 0, true},
        {"text kind 2 as well", 4, 2, 1, 0, 1, 1, 0, true},
        {"text kind 1 is only cancelled", 4, 1, 1, 0, 1, 0, 0, true},
        {"another command is only cancelled", 1, 0, 1, 0, 1, 0, 0, true},
        {"a command with its own step: it and the page step back", 1, 0, 0, 1, 0, 0, 1, true},
        {"a command with nothing of its own to undo: the page steps", 1, 0, 0, 0, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewChangeHarness k;
        CDataContainer* page = MakeEmptyPage(1);
        CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
        ASSERT_NE(view, nullptr);
        // Gives the page exactly one step, so m_nUndoPos is 1 before the undo, 0 after it and 1
        // again after the redo.
        AddCircle(view, 300);
        // Declared after the harness and so destroyed before it, while the view and page that its
        // destructor uses still exist.
        ProbeCommand probe(view, page, c.type, c.kind);
        CUndoProbe::cancelOnUndo = c.cancelOnUndo;
        CUndoProbe::stepAnswer = c.commandTakesIt;

        EXPECT_EQ(view->EditUndo(), 1);
        EXPECT_EQ(CUndoProbe::cancels, c.cancels);
        EXPECT_EQ(CUndoProbe::activations, c.activations);
        EXPECT_EQ(CUndoProbe::undos, c.commandUndos);
        EXPECT_EQ(page->m_nUndoPos, c.pageUndone ? 0 : 1);

        // Redo settles the same way but never re-activates.
        if (c.pageUndone) {
            CUndoProbe::ResetCounts();
            EXPECT_EQ(view->EditRedo(), 1);
            EXPECT_EQ(CUndoProbe::activations, 0);
            EXPECT_EQ(CUndoProbe::redos, c.cancelOnUndo == 0 ? 1 : 0);
            EXPECT_EQ(page->m_nUndoPos, 1);
        }
    }
}

namespace {

// A drawing of three pages, each a rectangle of lines.
CString MakeThreePageDrawing(const KvScratchFolder& folder)
{
    const CString path = folder.File("Three.PDW");
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    // This helper returns a value, so it cannot use the ASSERT macros; a failure here is reported
    // and the function carries on.
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    for (int n = 1; n <= 3; ++n) {
        CDataContainer* page = MakeTestPage(n);
        CDLL_Rawfile writer(page->m_pList);
        UINT none = 0;
        EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
        CPageInfo record;
        record.m_strScale = L"1/1";
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, n, &record, 1), 1)
            << writer.GetLastErrorString().GetString();
        // The page was needed only for writing. The test later loads its own copies from the file.
        delete page;
    }
    file.Close();
    return path;
}

} // namespace

TEST(ViewUndo, FileSaveWritesThePageOfTheViewOnly)
{
    KvScratchFolder folder;
    const CString path = MakeThreePageDrawing(folder);
    ViewHarness h;
    CLentraxDoc* doc = h.OpenFile(path);
    ASSERT_NE(doc, nullptr);
    POSITION viewPos = doc->GetFirstViewPosition();
    CNotingView* first = dynamic_cast<CNotingView*>(doc->GetNextView(viewPos));
    ASSERT_NE(first, nullptr);
    // Makes the next view of the document open on page 3, while the first view stays on page 1.
    doc->m_nFirstPage = 3;
    CNotingView* third = h.OpenView(doc);
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(third->m_nPage, 3);
    CDataContainer* page1 = doc->GetPageData(1);
    CDataContainer* page3 = doc->GetPageData(3);
    ASSERT_NE(page1, nullptr);
    ASSERT_NE(page3, nullptr);
    // Both pages are changed, so that a save of the whole document would show up as page 1 losing
    // its modified mark.
    AddCircle(first, 200);
    AddCircle(third, 200);
    ASSERT_TRUE(page1->IsModified());
    ASSERT_TRUE(page3->IsModified());
    EXPECT_EQ(third->IsPageModified(), 1);

    third->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_FALSE(page3->IsModified());
    EXPECT_TRUE(page1->IsModified());
    EXPECT_EQ(third->IsPageModified(), 0);
    EXPECT_EQ(first->IsPageModified(), 1);

    // Page 3 as the file now holds it: six lines and the circle.
    doc->UnloadPage(3);
    ASSERT_TRUE(doc->ReadPage(3));
    EXPECT_EQ(doc->GetPageData(3)->m_pList->GetCount(), 7);
    // The view still refers to the unloaded page and is handed the one just read.
    third->SetViewPageData(doc->GetPageData(3));
    // Page 1 still holds its unsaved circle; clearing the mark leaves no page modified when the
    // harness closes the document.
    page1->SetModified(FALSE);
}

namespace {

// Plays the property dialog: it keeps a copy of the fields it was offered and, when answer is
// TRUE, replaces all of them with edited. A field the test leaves unset in edited therefore comes
// back with its default, not with the offered value.
class CPropertyHost : public CViewHost {
public:
    BOOL answer = TRUE;
    KvSymbolPageFields shown;
    KvSymbolPageFields edited;
    BOOL sign = FALSE;
    int calls = 0;
    BOOL EditSymbolPageFields(KvSymbolPageFields& fields, BOOL isSign) override
    {
        ++calls;
        shown = fields;
        sign = isSign;
        if (answer)
            fields = edited;
        return answer;
    }
};

// Registers the host for the length of a block and clears it on any exit, including the early
// return of a failed ASSERT. Declare it after the host, so that the pointer is withdrawn before
// the host is destroyed.
class HostScope {
public:
    explicit HostScope(CViewHost* host) { SetViewHost(host); }
    ~HostScope() { SetViewHost(nullptr); }
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;
};

} // namespace

TEST(ViewUndo, SymbolPropertiesRenumberThePageBeforeTheHeaderIsStored)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(5);
    page->m_SymHeader = SymHeader{};
    page->m_SymHeader.symbolNumber = 5;
    page->m_SymHeader.tailByte = 2;
    wcscpy(page->m_SymHeader.symbolText, L"Coil");
    CLentraxDoc* doc = k.NewDocument(4, {page}, 5);
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->m_nPage, 5);
    CPropertyHost host;
    HostScope scope(&host);

    // A cancelled dialog comes first: the call answers 0 and the page stays under number 5, while
    // shown reveals what was offered.
    host.answer = FALSE;
    EXPECT_EQ(view->EditSymbolPageProperties(), 0);
    EXPECT_EQ(host.shown.number, 5);
    EXPECT_EQ(host.shown.kind, 2);
    EXPECT_EQ(std::wstring(host.shown.name.GetString()), L"Coil");
    EXPECT_TRUE(host.shown.newPage);
    EXPECT_EQ(doc->GetPageData(5), page);

    host.answer = TRUE;
    // Starts from the offered fields, so only the number, kind and name differ.
    host.edited = host.shown;
    host.edited.number = 7;
    host.edited.kind = 3;
    host.edited.name = CString(L'R', 60);  // longer than the field holds
    EXPECT_EQ(view->EditSymbolPageProperties(), 1);
    // The same page object is now found under 7; it was renumbered, not copied. View, page and
    // stored header must all agree on the new number.
    EXPECT_EQ(doc->GetPageData(7), page);
    EXPECT_EQ(page->m_nPageNo, 7);
    EXPECT_EQ(view->m_nPage, 7);
    EXPECT_EQ(page->m_SymHeader.symbolNumber, 7);
    EXPECT_EQ(page->m_SymHeader.tailByte, 3);
    // Of the 60 characters, 40 are kept.
    EXPECT_EQ(std::wstring(page->m_SymHeader.symbolText), std::wstring(40, L'R'));
}

// An embedded symbol's window shows the number its drawing keeps for the
// symbol, and a new number goes back there as well as to the page.
TEST(ViewUndo, EmbeddedSymbolPropertiesShowAndStoreTheDrawingsNumber)
{
    struct CEmbeddedHost : CViewEditHost {
        CSymbol* symbol = nullptr;
        CSymbol* GetEmbeddedSymbol(CLentraxDoc&) override { return symbol; }
    } edit;
    CSymbol symbol;
    const short kept = 42;
    // The drawing keeps the number as a short in the first bytes of the symbol's header; memcpy
    // reads and writes it there without a pointer cast.
    std::memcpy(symbol.m_OwnHeader, &kept, sizeof kept);
    edit.symbol = &symbol;
    SetViewEditHost(&edit);
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    // The page's own header is blank, so the 42 shown below can only come from the symbol.
    page->m_SymHeader = SymHeader{};
    CLentraxDoc* doc = k.NewDocument(6, {page}, 1);
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPropertyHost host;
    HostScope scope(&host);
    host.edited.number = 43;
    host.edited.kind = 1;
    host.edited.name = L"Relay";
    EXPECT_EQ(view->EditPageProperty(), 1);
    EXPECT_EQ(host.shown.number, 42);
    short stored = 0;
    std::memcpy(&stored, symbol.m_OwnHeader, sizeof stored);
    EXPECT_EQ(stored, 43);
    EXPECT_EQ(view->m_nPage, 43);
    EXPECT_EQ(page->m_SymHeader.symbolNumber, 43);
    SetViewEditHost(nullptr);
}

TEST(ViewUndo, SignSymbolPropertiesStoreBothTexts)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(2);
    page->m_SignSymHeader = SignSymHeader{};
    wcscpy(page->m_SignSymHeader.signCode, L"S1");
    wcscpy(page->m_SignSymHeader.signText, L"Old");
    CLentraxDoc* doc = k.NewDocument(5, {page}, 2);
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPropertyHost host;
    HostScope scope(&host);
    // The number equals the page's present one, so the view stays on page 2 and only the texts and
    // kind change.
    host.edited.number = 2;
    host.edited.kind = 1;
    host.edited.name = L"S9";
    host.edited.text = L"New text";
    EXPECT_EQ(view->EditSignSymbolPageProperties(), 1);
    EXPECT_TRUE(host.sign);
    EXPECT_EQ(std::wstring(host.shown.text.GetString()), L"Old");
    EXPECT_EQ(view->m_nPage, 2);
    // For a sign symbol the dialog's name goes to signCode, its text to signText and its kind to
    // tailByte.
    EXPECT_EQ(std::wstring(page->m_SignSymHeader.signCode), L"S9");
    EXPECT_EQ(std::wstring(page->m_SignSymHeader.signText), L"New text");
    EXPECT_EQ(page->m_SignSymHeader.tailByte, 1);

    // Without the dialog nothing can be confirmed: the write is refused.
    SetViewHost(nullptr);
    EXPECT_EQ(view->EditSignSymbolPageProperties(), 0);
}
