// The program's answers to the drawing view's edit and service questions,
// as a user meets them: Property on a text along an arc edits it in the arc
// text dialog; Edit Symbol in a drawing that carries its symbols opens the
// symbol in a window of its own, whose Page Property shows the symbol's own
// number; the shortcut key of Symbol Information Edit, pressed with the line
// cursor on a grid point, opens the symbol there at once.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "platform/afx/MDIChildWnd.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CircuitGridCommands.h"
#include "commands/PDFuncManager.h"
#include "controls/ComboBoxAc.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "fileformats/kvfile/LibraryBlocks.h"
#include "fileformats/kvfile/SymHeader.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/ShownPicture.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "symbols/SymAttEditDialog.h"
#include "symbols/SymbolBarDialogs.h"
#include "view/GridGeometry.h"
#include "view/LentraxView.h"
#include "view/ViewState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT kProperty = 32920;
constexpr UINT kEditSymbol = 33807;
constexpr UINT kPageProperty = 33014;
constexpr UINT kSymbolInformationEdit = 33580;
constexpr UINT kConnectLine = 33056;
constexpr UINT kGridDisplay = 32851;
constexpr UINT kArcTextDialog = 679;
constexpr double kPi = 3.14159265358979323846;

void Settle()
{
    CScriptedUser::Pump();
    KvWaitUntilTheViewTakesClicks();
    CScriptedUser::Pump();
}

// With KV_SCREENSHOTS=<folder> the dialog's picture is kept there.
void DialogPicture(CWnd* dialog, const std::string& name)
{
    if (const char* folder = std::getenv("KV_SCREENSHOTS")) {
        CScriptedUser::Pump();
        KvScriptedWindowPicture(dialog->GetSafeHwnd(), (std::string(folder) + "/" + name + ".png").c_str());
    }
}

constexpr UINT kHookRoadSymbolBar = 33074;
constexpr UINT kHookRoadFormatBar = 33155;

// The command bar stands on the screen: shown, with its buttons painted.
bool HookRoadBarOnScreen(CMainFrame* frame, UINT id)
{
    CControlBar* bar = frame != nullptr ? frame->GetControlBar(id) : nullptr;
    if (bar == nullptr || !bar->IsWindowVisible())
        return false;
    CScriptedUser::Pump();
    const CShownPicture shown(bar->GetSafeHwnd());
    CRect client;
    bar->GetClientRect(&client);
    return shown.IsValid() && shown.Ink(client) > 0;
}

class RoadHookViewEdits : public KvRoadProgramTest {
protected:
    CLentraxView* view = nullptr;
    CDataContainer* page = nullptr;
    CProgramSettings settingsBefore;

    void SetUp() override
    {
        KvRoadProgramTest::SetUp();
        settingsBefore = TheProgramSettings();
    }
    bool Open(const CString& path)
    {
        if (!StartProgram(path))
            return false;
        view = ActiveView();
        page = view != nullptr ? view->GetDocument()->GetPageData(1) : nullptr;
        // A click right after the page became active belongs to the activation.
        KvWaitUntilTheViewTakesClicks();
        return view != nullptr && page != nullptr;
    }
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    void Click(CDoublePoint at, DWORD buttons = MK_LBUTTON)
    {
        CScriptedMouse mouse(view);
        mouse.Move(Client(at));
        Settle();
        mouse.Click(Client(at), buttons);
        Settle();
    }
    void TearDown() override
    {
        CPDFuncManager::SetCommandSelection(FALSE);
        KvRoadProgramTest::TearDown();
        CPDFuncManager::Reset();
        TheViewState().circuitGridDivision = 1;
        TheProgramSettings() = settingsBefore;
    }
};

// The first entity of the page of that kind.
template <class T>
T* FirstOnPage(CDataContainer* page)
{
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
        if (auto* e = dynamic_cast<T*>(page->m_pList->GetNext(pos)))
            return e;
    return nullptr;
}

short OwnNumber(const CSymbol& symbol)
{
    short number = 0;
    std::memcpy(&number, symbol.m_OwnHeader, sizeof number);
    return number;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(RoadHookViewEdits);

// Property on a text along an arc shows it under the property caption with
// its angles in degrees; OK writes the new string and central angle back
// in one undo step, its leading mark kept; Cancel changes nothing.
TEST_P(RoadHookViewEdits, PropertyOfATextAlongAnArcEditsItInTheArcTextDialog)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "arc.pdn");
    auto* arc = new CCircumStr;
    arc->SetText(L"!MN ARC");
    arc->SetPoint(CDoublePoint(1000, 1500));
    arc->m_dRadius = 300;
    arc->m_dStartAngle = kPi / 6;  // 30 degrees
    arc->m_dSweepAngle = kPi / 2;  // 90 degrees
    arc->m_dHeight = 60;
    KvRoadAddToPage(path, 1, {arc}, [](CPageInfo& info) { info.pageKind = 0; });
    ASSERT_TRUE(Open(path));
    ASSERT_NE(FirstOnPage<CCircumStr>(page), nullptr);
    const CDoublePoint onArc(1000 + 300 * std::cos(kPi / 3), 1500 + 300 * std::sin(kPi / 3));

    struct Case {
        UINT button;
        const wchar_t* text;
        const wchar_t* stored;
        double sweep;
    } const cases[] = {
        {IDCANCEL, L"GONE", L"!MN ARC", 90.0},
        {IDOK, L"PUMP", L"!MN PUMP", 120.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button == IDOK ? "OK" : "Cancel");
        Click(onArc);
        ASSERT_EQ(CPDFuncManager::GetSelectionList() != nullptr ? CPDFuncManager::GetSelectionList()->GetCount() : 0,
                  1);
        CScriptedUser user;
        CString caption, shownText, shownStart, shownSweep;
        // The string is typed in the frame's character-input box, lent to the dialog.
        CComboBoxAc* box = CComboBoxAc::GetStatusMainCombo();
        ASSERT_NE(box, nullptr);
        const int boxId = ::GetDlgCtrlID(box->GetSafeHwnd());
        user.OnDialog(kArcTextDialog, [&](CDialogDriver& d) {
            d.Dialog()->GetWindowText(caption);
            shownText = d.Text(boxId);
            shownStart = d.Text(2346);
            shownSweep = d.Text(2348);
            DialogPicture(d.Dialog(), "road-arc-text-property-" + std::to_string(GetParam()));
            d.SetText(boxId, c.text);
            d.SetText(2348, L"120");
            d.Click(static_cast<int>(c.button));
        });
        user.QueuePopupMenuChoice(kProperty);
        Click(CDoublePoint(1000, 1500), MK_RBUTTON);
        ASSERT_EQ(user.DialogsRun(), std::vector<UINT>{kArcTextDialog});
        CString expectedCaption;
        expectedCaption.LoadString(25366);
        EXPECT_EQ(caption, expectedCaption);
        EXPECT_STREQ(CStringA(shownText).GetString(), "ARC") << "the mark is not the user's to edit";
        EXPECT_DOUBLE_EQ(std::wcstod(shownStart.GetString(), nullptr), 30.0);
        EXPECT_DOUBLE_EQ(std::wcstod(shownSweep.GetString(), nullptr), 90.0);
        CCircumStr* now = FirstOnPage<CCircumStr>(page);
        ASSERT_NE(now, nullptr);
        EXPECT_STREQ(CStringA(CString(now->m_Text)).GetString(), CStringA(c.stored).GetString());
        EXPECT_NEAR(now->m_dSweepAngle, c.sweep * kPi / 180.0, 1e-6);
        EXPECT_NEAR(now->m_dStartAngle, kPi / 6, 1e-6);
        CPDFuncManager::ClearSelection();
        Settle();
    }
    // Undo takes the change back.
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_EDIT_UNDO));
    Settle();
    ASSERT_NE(FirstOnPage<CCircumStr>(page), nullptr);
    EXPECT_EQ(CString(FirstOnPage<CCircumStr>(page)->m_Text), CString(L"!MN ARC"));
    StopProgram();  // before the drawing's folder goes
}

// Edit Symbol on a symbol a drawing carries opens the symbol's own window
// (once: again brings the same one forward); its Page Property shows and
// renumbers the symbol's own number; once the drawing has let go of the
// symbol, only the window's page is renumbered.
TEST_P(RoadHookViewEdits, EditSymbolOfACarriedSymbolOpensItsOwnWindow)
{
    KvScratchFolder dir;
    const CString drawing = dir.File("carried.PDW");
    KvWriteTestDrawing(drawing, {{KvPageRecord(L"one", 0), {}}}, true);
    ASSERT_TRUE(Open(drawing));
    CLentraxDoc* source = view->GetDocument();
    ASSERT_TRUE(source->m_nVersion == 9 || source->m_nVersion == 10) << source->m_nVersion;

    // A symbol with its figure and number in the page, as such drawings keep them.
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = CDoublePoint(1000, 1000);
    symbol->m_nSymNo = 7;
    symbol->m_bOwn = 1;
    symbol->m_pOwnList = new CEntityList(10);
    symbol->m_pOwnList->AddTail(new CMovePen(CDoublePoint(-100, 0)));
    symbol->m_pOwnList->AddTail(new CLine(CDoublePoint(100, 0)));
    SymHeader info{};
    CSymHeaderImage::Defaults(info);
    info.symbolNumber = 7;
    std::wcsncpy(info.symbolText, L"Carried", 40);
    ASSERT_TRUE(EncodeSymbolInfo(info, symbol->m_OwnHeader));
    symbol->m_Pos = page->m_pList->AddTail(symbol);
    view->Invalidate();
    Settle();

    Click(CDoublePoint(1000, 1000));
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    CScriptedUser user;
    user.QueuePopupMenuChoice(kEditSymbol);
    Click(CDoublePoint(1000, 1000), MK_RBUTTON);
    auto* edit = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit, view);
    CLentraxDoc* editDoc = edit->GetDocument();
    ASSERT_EQ(editDoc->m_nDocKind, 6);
    // The symbol's window brings the Symbol Commands bar, as a symbol library does.
    EXPECT_TRUE(HookRoadBarOnScreen(Frame(), kHookRoadSymbolBar));
    EXPECT_FALSE(HookRoadBarOnScreen(Frame(), kHookRoadFormatBar));
    EXPECT_EQ(editDoc->m_pEditSymbol, symbol);
    ASSERT_NE(edit->m_pPage, nullptr);
    EXPECT_EQ(edit->m_pPage->m_pList->GetCount(), 2);

    // Page Property of the window: the symbol's own number, renumbered.
    CString shownNumber, shownName;
    HIMC numberIme = reinterpret_cast<HIMC>(1);
    user.OnDialog(CSymbolPropertyDialog::IDD, [&](CDialogDriver& d) {
        shownNumber = d.Text(CSymbolPropertyDialog::IDC_NUMBER);
        shownName = d.Text(CSymbolPropertyDialog::IDC_NAME);
        numberIme = ImmGetContext(d.Control(CSymbolPropertyDialog::IDC_NUMBER));
        d.SetText(CSymbolPropertyDialog::IDC_NUMBER, L"8");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kPageProperty));
    Settle();
    EXPECT_EQ(shownNumber, CString(L"7"));
    EXPECT_EQ(shownName, CString(L"Carried"));
    EXPECT_EQ(numberIme, nullptr) << "the number is typed without the input method";
    EXPECT_EQ(OwnNumber(*symbol), 8);

    // Back on the drawing, Edit Symbol brings the same window forward.
    auto* drawingChild = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
    ASSERT_NE(drawingChild, nullptr);
    drawingChild->MDIActivate();
    Settle();
    ASSERT_EQ(program->GetActiveView(), view);
    CPDFuncManager::ClearSelection();
    Click(CDoublePoint(1000, 1000));
    user.QueuePopupMenuChoice(kEditSymbol);
    Click(CDoublePoint(1000, 1000), MK_RBUTTON);
    EXPECT_EQ(program->GetActiveView(), edit);
    EXPECT_EQ(program->GetOpenDocumentCount(), 2);

    // The drawing lets go of the symbol: the window no longer reaches it.
    POSITION at = page->m_pList->Find(symbol);
    ASSERT_NE(at, nullptr);
    page->m_pList->RemoveAt(at);
    user.OnDialog(CSymbolPropertyDialog::IDD, [&](CDialogDriver& d) {
        shownNumber = d.Text(CSymbolPropertyDialog::IDC_NUMBER);
        d.SetText(CSymbolPropertyDialog::IDC_NUMBER, L"9");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kPageProperty));
    Settle();
    EXPECT_EQ(shownNumber, CString(L"8")) << "the window's page number";
    EXPECT_EQ(OwnNumber(*symbol), 8);
    EXPECT_EQ(edit->m_nPage, 9);
    symbol->m_Pos = page->m_pList->AddTail(symbol);
    StopProgram();
}

// The edited symbol's window saves back into the drawing while the drawing
// holds the symbol: its figure goes into the page's symbol. Once the drawing
// has freed the symbol, Save says the write-back failed and leaves the page
// modified; a symbol made since in the freed one's place is not written into.
TEST_P(RoadHookViewEdits, SaveOfAnEditedSymbolWritesBackOnlyIntoTheSymbolItWasOpenedOn)
{
    KvScratchFolder dir;
    const CString drawing = dir.File("writeback.PDW");
    KvWriteTestDrawing(drawing, {{KvPageRecord(L"one", 0), {}}}, true);
    ASSERT_TRUE(Open(drawing));
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = CDoublePoint(1000, 1000);
    symbol->m_nSymNo = 7;
    symbol->m_bOwn = 1;
    symbol->m_pOwnList = new CEntityList(10);
    symbol->m_pOwnList->AddTail(new CMovePen(CDoublePoint(-100, 0)));
    symbol->m_pOwnList->AddTail(new CLine(CDoublePoint(100, 0)));
    SymHeader info{};
    CSymHeaderImage::Defaults(info);
    info.symbolNumber = 7;
    ASSERT_TRUE(EncodeSymbolInfo(info, symbol->m_OwnHeader));
    symbol->m_Pos = page->m_pList->AddTail(symbol);
    view->Invalidate();
    Settle();

    Click(CDoublePoint(1000, 1000));
    CScriptedUser user;
    user.QueuePopupMenuChoice(kEditSymbol);
    Click(CDoublePoint(1000, 1000), MK_RBUTTON);
    auto* edit = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit, view);
    CLentraxDoc* editDoc = edit->GetDocument();
    ASSERT_EQ(editDoc->m_nDocKind, 6);
    CDataContainer* editPage = edit->m_pPage;
    ASSERT_NE(editPage, nullptr);

    // A third stroke in the window, then Save: the drawing's symbol takes it.
    editDoc->AddEntity(editPage->m_nPageNo, new CLine(CDoublePoint(100, 100)), TRUE, FALSE);
    ASSERT_TRUE(editPage->IsModified());
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_SAVE));
    Settle();
    EXPECT_TRUE(user.MessageBoxes().empty()) << CStringA(user.LastMessageBoxText()).GetString();
    EXPECT_FALSE(editPage->IsModified());
    CEntity* written = editDoc->GetEditSymbol();
    ASSERT_NE(written, nullptr);
    ASSERT_NE(page->m_pList->Find(written), nullptr);
    auto* writtenSymbol = dynamic_cast<CSymbol*>(written);
    ASSERT_NE(writtenSymbol, nullptr);
    ASSERT_NE(writtenSymbol->m_pOwnList, nullptr);
    EXPECT_EQ(writtenSymbol->m_pOwnList->GetCount(), 3);

    // The drawing frees the symbol; new symbols are made, one of them most
    // likely in the freed one's place.
    POSITION at = page->m_pList->Find(written);
    page->m_pList->RemoveAt(at);
    const void* freedPlace = written;
    delete written;
    std::vector<CSymbol*> fresh;
    for (int i = 0; i < 64; ++i) {
        fresh.push_back(new CSymbol);
        fresh.back()->m_ptOrigin = CDoublePoint(1000, 1000);
        fresh.back()->m_Pos = page->m_pList->AddTail(fresh.back());
        if (static_cast<const void*>(fresh.back()) == freedPlace)
            break;
    }
    editDoc->AddEntity(editPage->m_nPageNo, new CLine(CDoublePoint(0, 100)), TRUE, FALSE);
    user.ClearMessageBoxes();
    user.QueueMessageBoxAnswer(IDOK);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_SAVE));
    Settle();
    CString failed;
    failed.LoadString(25543);
    EXPECT_EQ(user.LastMessageBoxText(), failed);
    EXPECT_TRUE(editPage->IsModified());
    for (CSymbol* s : fresh)
        EXPECT_EQ(s->m_pOwnList, nullptr) << "written into a symbol made later";
    StopProgram();
}

// The drawing keeps its symbol marked while the symbol's own window is open.
// Closing that window takes the mark away (the symbol shows in its own
// colour again); cancelling a selection that holds the symbol (Escape)
// closes the window it was opened in.
TEST_P(RoadHookViewEdits, TheEditedSymbolsWindowAndItsMarkEndTogether)
{
    KvScratchFolder dir;
    const CString drawing = dir.File("marked.PDW");
    KvWriteTestDrawing(drawing, {{KvPageRecord(L"one", 0), {}}}, true);
    ASSERT_TRUE(Open(drawing));
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = CDoublePoint(1000, 1000);
    symbol->m_nSymNo = 7;
    symbol->m_bOwn = 1;
    symbol->m_pOwnList = new CEntityList(10);
    symbol->m_pOwnList->AddTail(new CMovePen(CDoublePoint(-100, 0)));
    symbol->m_pOwnList->AddTail(new CLine(CDoublePoint(100, 0)));
    SymHeader info{};
    CSymHeaderImage::Defaults(info);
    info.symbolNumber = 7;
    ASSERT_TRUE(EncodeSymbolInfo(info, symbol->m_OwnHeader));
    symbol->m_Pos = page->m_pList->AddTail(symbol);
    view->Invalidate();
    Settle();
    const CDoublePoint onStroke(1000, 1000);
    const COLORREF own = KvRoadColourAt(view, onStroke);
    ASSERT_NE(own, KvAppShell().GetBackgroundColor());

    auto* drawingChild = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
    ASSERT_NE(drawingChild, nullptr);
    CScriptedUser user;
    auto editSymbol = [&]() -> CLentraxView* {
        Click(CDoublePoint(1000, 1000));
        user.QueuePopupMenuChoice(kEditSymbol);
        Click(CDoublePoint(1000, 1000), MK_RBUTTON);
        auto* edit = dynamic_cast<CLentraxView*>(program->GetActiveView());
        return edit != view ? edit : nullptr;
    };

    // Closing the symbol's window: the drawing's symbol is unmarked.
    CLentraxView* edit = editSymbol();
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->GetDocument()->m_nDocKind, 6);
    EXPECT_EQ(symbol->m_nSelect, 1) << "marked while its window is open";
    EXPECT_NE(KvRoadColourAt(view, onStroke), own);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_CLOSE));
    Settle();
    ASSERT_EQ(program->GetOpenDocumentCount(), 1);
    EXPECT_EQ(symbol->m_nSelect, 0);
    EXPECT_EQ(KvRoadColourAt(view, onStroke), own);

    // Back on the drawing with the window open, the symbol is selected;
    // Escape cancels the selection and closes the window.
    CPDFuncManager::ClearSelection();
    edit = editSymbol();
    ASSERT_NE(edit, nullptr);
    drawingChild->MDIActivate();
    Settle();
    ASSERT_EQ(program->GetActiveView(), view);
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    ASSERT_NE(CPDFuncManager::GetSelectionList()->Find(symbol), nullptr);
    KvUserKey(view->GetSafeHwnd(), VK_ESCAPE);
    Settle();
    EXPECT_EQ(program->GetOpenDocumentCount(), 1) << "the symbol's window stayed open";
    EXPECT_EQ(program->GetActiveView(), view);
    EXPECT_EQ(KvRoadColourAt(view, onStroke), own);
    StopProgram();
}

// The texts of a list, in list order.
std::vector<CString> TextsIn(const CObList* list)
{
    std::vector<CString> out;
    for (POSITION pos = list != nullptr ? list->GetHeadPosition() : nullptr; pos;)
        if (auto* t = dynamic_cast<CText*>(static_cast<CObject*>(list->GetNext(pos))))
            out.emplace_back(t->m_Text);
    return out;
}

// A symbol's window saves its attribute texts back in the order it shows
// them, whatever order numbers the drawing's copy carried.
TEST_P(RoadHookViewEdits, TheEditedSymbolsAttributesAreWrittenBackInTheOrderShown)
{
    KvScratchFolder dir;
    const CString drawing = dir.File("order.PDW");
    KvWriteTestDrawing(drawing, {{KvPageRecord(L"one", 0), {}}}, true);
    ASSERT_TRUE(Open(drawing));
    // A symbol whose stored numbers disagree with its list (as an older
    // write left them): *DN listed first with number 1, *GC with 0.
    auto placeSymbol = [&](CDoublePoint at) {
        auto* symbol = new CSymbol;
        symbol->m_ptOrigin = at;
        symbol->m_nSymNo = 7;
        symbol->m_bOwn = 1;
        symbol->m_pOwnList = new CEntityList(10);
        symbol->m_pOwnList->AddTail(new CMovePen(CDoublePoint(-100, 0)));
        symbol->m_pOwnList->AddTail(new CLine(CDoublePoint(100, 0)));
        const struct {
            const wchar_t* code;
            double x;
            int order;
        } texts[] = {{L"*DN", 300, 1}, {L"*GC", 1300, 0}};
        for (const auto& t : texts) {
            auto* text = new CText;
            text->m_Text = t.code;
            text->m_dHeight = 100;
            text->SetPoint(CDoublePoint(t.x, 600));
            text->m_nOrder = t.order;
            symbol->m_pOwnList->AddTail(text);
        }
        SymHeader info{};
        CSymHeaderImage::Defaults(info);
        info.symbolNumber = 7;
        EXPECT_TRUE(EncodeSymbolInfo(info, symbol->m_OwnHeader));
        symbol->m_Pos = page->m_pList->AddTail(symbol);
    };
    const CDoublePoint first(1000, 1000);
    placeSymbol(first);
    view->Invalidate();
    Settle();

    CScriptedUser user;
    auto openWindow = [&](CDoublePoint at) -> CLentraxView* {
        auto* drawingChild = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
        drawingChild->MDIActivate();
        Settle();
        CPDFuncManager::ClearSelection();
        Click(at);
        user.QueuePopupMenuChoice(kEditSymbol);
        Click(at, MK_RBUTTON);
        auto* edit = dynamic_cast<CLentraxView*>(program->GetActiveView());
        return edit != view ? edit : nullptr;
    };
    auto saveAndClose = [&](CLentraxView* edit) -> std::vector<CString> {
        edit->m_pPage->SetModified(TRUE);
        EXPECT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_SAVE));
        Settle();
        EXPECT_TRUE(user.MessageBoxes().empty()) << CStringA(user.LastMessageBoxText()).GetString();
        auto* written = dynamic_cast<CSymbol*>(edit->GetDocument()->GetEditSymbol());
        std::vector<CString> order = written != nullptr ? TextsIn(written->m_pOwnList) : std::vector<CString>{};
        EXPECT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_CLOSE));
        Settle();
        return order;
    };

    // Saved as it was read.
    CLentraxView* edit = openWindow(first);
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->GetDocument()->m_nDocKind, 6);
    EXPECT_EQ(TextsIn(edit->m_pPage->m_pList), (std::vector<CString>{L"*DN", L"*GC"}));
    EXPECT_EQ(saveAndClose(edit), (std::vector<CString>{L"*DN", L"*GC"}));

    StopProgram();
}

// The shortcut key of Symbol Information Edit, pressed while the line
// cursor stands on a grid point, opens that point's symbol at once; the
// same command from the menu waits for the click.
TEST_P(RoadHookViewEdits, TheShortcutOfSymbolInformationEditOpensTheSymbolAtTheLineCursor)
{
    KvScratchFolder dir;
    ASSERT_TRUE(Open(KvMakeThreePageRoadDrawing(dir, "grid.pdn")));
    CPageInfo& record = page->m_PageInfo;
    record.pageKind = 1;
    record.gridOriginX = 100;
    record.gridOriginY = 200;
    record.rowCount = 10;
    record.columnCount = 5;
    record.rowPitch = 100;
    record.columnPitch = 100;
    const KvCircuitGrid grid = KvCircuitGridOf(record);
    const CDoublePoint node(grid.originX + 2 * grid.pitchX, grid.top - 4 * grid.pitchY);
    // A contact on the node with its own figure naming *DN, so the view
    // opens its attribute dialog without a library.
    auto* contact = new CSymbol;
    contact->m_ptOrigin = node;
    contact->m_nSymNo = 1;
    contact->m_AttList.AddTail(new CSymAttText(L"*DN", L"CR1"));
    contact->m_bOwn = 1;
    contact->m_pOwnList = new CEntityList(10);
    contact->m_pOwnList->AddTail(new CMovePen(CDoublePoint(-10, -20)));
    contact->m_pOwnList->AddTail(new CLine(CDoublePoint(-10, 20)));
    auto* name = new CText;
    name->SetText(L"*DN");
    contact->m_pOwnList->AddTail(name);
    contact->m_Pos = page->m_pList->AddTail(contact);
    view->Invalidate();
    Settle();
    const UINT key = VK_F9;
    program->m_shortcuts.Assign(kSymbolInformationEdit, static_cast<WORD>(key), 0);
    ASSERT_EQ(program->FindShortcutCommand(static_cast<WORD>(key), 0), static_cast<int>(kSymbolInformationEdit));
    CPDFuncManager::SetCommandSelection(TRUE);

    struct Case {
        const char* how;
        bool byKey;
        std::vector<UINT> dialogs;
    } const cases[] = {
        {"from the menu", false, {}},
        {"by its key", true, {CSymAttEditDialog::IDD}},
    };
    // The line cursor stands on grid points while a circuit command runs
    // and the grid is not displayed.
    if (view->m_bGrid != 0) {
        ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kGridDisplay));
    }
    ASSERT_EQ(view->m_bGrid, 0);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kConnectLine));
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        CScriptedMouse mouse(view);
        // The view passes over the first move after the pointer left it (the
        // menu of the case before), as a pointer coming back makes several.
        mouse.Move(Client(node) + CPoint(3, 3));
        mouse.Move(Client(node));
        Settle();
        ASSERT_NE(view->m_bOnLineNumber, 0) << "the line cursor stands on the grid point";
        CScriptedUser user;
        user.OnDialog(CSymAttEditDialog::IDD, [](CDialogDriver& d) { d.Click(IDCANCEL); });
        if (c.byKey)
            KvUserKey(view->GetSafeHwnd(), key);
        else
            ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kSymbolInformationEdit));
        Settle();
        ASSERT_NE(dynamic_cast<CPDCircuitChangeAtt*>(CPDFuncManager::GetCurrentTool()), nullptr);
        EXPECT_EQ(user.DialogsRun(), c.dialogs);
        EXPECT_EQ(Frame()->m_nLastShortcutCommand, c.byKey ? static_cast<int>(kSymbolInformationEdit) : 0);
    }
    StopProgram();
}
