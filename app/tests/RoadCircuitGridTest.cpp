// The circuit-grid commands and page circuit settings in the started
// program: Insert Row and Delete Row at the cursor row, Automatic Capacity
// Set over a range picked bottom-up with its report handed to the opener,
// Symbol Information Edit on a grid point, the circuit offset batch change
// from the Edit menu and the contact display settings from the View menu.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CircuitChgOffset.h"
#include "circuit/CircuitDetailDialog.h"
#include "circuit/CircuitGridCommands.h"
#include "circuit/ContactorCommentDialog.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "formats/PagePropertySheet.h"
#include "outside/capacity/CapacityData.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Text.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "render/ContactCommentWrap.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"
#include "symbols/SymAttEditDialog.h"
#include "view/GridGeometry.h"
#include "view/LentraxView.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<CString> g_roadOpened;
void RoadRecordOpened(const CString& path)
{
    g_roadOpened.push_back(path);
}

// With KV_SCREENSHOTS=<folder> the dialog's picture is kept there.
void RoadDialogPicture(CWnd* dialog, const std::string& name)
{
    if (const char* folder = std::getenv("KV_SCREENSHOTS")) {
        CScriptedUser::Pump();
        KvScriptedWindowPicture(dialog->GetSafeHwnd(), (std::string(folder) + "/" + name + ".png").c_str());
    }
}

class AppRoadCircuitGrid : public KvRoadProgramTest {
protected:
    CProgramSettings settingsBefore;
    CLentraxView* view = nullptr;
    CDataContainer* page = nullptr;
    KvCircuitGrid grid;

    void SetUp() override
    {
        KvRoadProgramTest::SetUp();
        settingsBefore = TheProgramSettings();
        g_roadOpened.clear();
        KvSetCapacityResultOpener(&RoadRecordOpened);
    }
    void TearDown() override
    {
        CPDFuncManager::SetCommandSelection(FALSE);
        KvRoadProgramTest::TearDown();
        CPDFuncManager::Reset();
        KvSetCapacityResultOpener(nullptr);
        TheViewState().circuitGridDivision = 1;
        TheProgramSettings() = settingsBefore;
    }
    // The drawing's first page as a ladder: five columns, ten rows 100 apart.
    bool StartOnLadder(const KvScratchFolder& dir)
    {
        if (!StartProgram(KvMakeThreePageRoadDrawing(dir, "grid.pdn")))
            return false;
        view = ActiveView();
        page = view != nullptr ? view->GetDocument()->GetPageData(1) : nullptr;
        if (page == nullptr)
            return false;
        CPageInfo& info = page->m_PageInfo;
        info.pageKind = 1;
        info.gridOriginX = 100;
        info.gridOriginY = 200;
        info.rowCount = 10;
        info.columnCount = 5;
        info.rowPitch = 100;
        info.columnPitch = 100;
        grid = KvCircuitGridOf(info);
        view->Invalidate();
        CScriptedUser::Pump();
        KvWaitUntilTheViewTakesClicks();
        return true;
    }
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    CDoublePoint Node(int line, int column) const
    {
        return CDoublePoint(grid.originX + column * grid.pitchX, grid.top - line * grid.pitchY);
    }
    CSymbol* SymbolAt(CDoublePoint at, std::vector<std::pair<const wchar_t*, const wchar_t*>> atts = {})
    {
        auto* s = new CSymbol;
        s->m_ptOrigin = at;
        s->m_nSymNo = 1;
        for (const auto& [code, value] : atts)
            s->m_AttList.AddTail(new CSymAttText(code, value));
        page->m_pList->AddTail(s);
        s->m_Pos = page->m_pList->GetTailPosition();
        return s;
    }
    void ClickAt(CDoublePoint at)
    {
        CScriptedMouse mouse(view);
        mouse.Move(Client(at));
        CScriptedUser::Pump();
        KvWaitUntilTheViewTakesClicks();
        mouse.Click(Client(at));
        CScriptedUser::Pump();
    }
};

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCircuitGrid);

// The grid display is on, so the pointer does not snap to circuit nodes:
// the cursor row follows it all the same.
TEST_P(AppRoadCircuitGrid, RowsGoInAndOutAtTheCursorRowOfASubdividedGrid)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartOnLadder(dir));
    SymbolAt(Node(5, 2));
    const double y = Node(5, 2).y;
    CPDFuncManager::SetCommandSelection(TRUE);
    TheViewState().circuitGridDivision = 3;
    // The view moves rows by putting moved copies in place: the symbol is
    // looked up again after each click.
    auto symbolY = [&]() {
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            if (const auto* s = dynamic_cast<const CSymbol*>(page->m_pList->GetNext(pos)))
                return s->m_ptOrigin.y;
        }
        return -1.0;
    };
    // Subdivided row 7 is circuit row 3.
    const CDoublePoint cursor(grid.originX + grid.pitchX, grid.top - 7 * grid.pitchY / 3);

    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33903));
    CScriptedUser::Pump();
    ASSERT_NE(dynamic_cast<CPDCircuitInsertLine*>(CPDFuncManager::GetCurrentTool()), nullptr);
    view->m_nGridRow = 0;
    ClickAt(cursor);
    EXPECT_EQ(view->m_nGridRow, 7);
    EXPECT_EQ(symbolY(), y - grid.pitchY);

    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33904));
    CScriptedUser::Pump();
    ASSERT_NE(dynamic_cast<CPDCircuitDeleteLine*>(CPDFuncManager::GetCurrentTool()), nullptr);
    view->m_nGridRow = 0;
    ClickAt(cursor);
    EXPECT_EQ(symbolY(), y);
}

// Closing up onto a line that holds a symbol is refused with its message
// at the cursor, and nothing on the page moves.
TEST_P(AppRoadCircuitGrid, DeleteRowRefusesToCloseUpOntoALineThatHoldsData)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartOnLadder(dir));
    const CSymbol* onCursorLine = SymbolAt(Node(3, 2));
    const CSymbol* below = SymbolAt(Node(6, 2));
    const int countBefore = static_cast<int>(page->m_pList->GetCount());
    CPDFuncManager::SetCommandSelection(TRUE);
    TheViewState().circuitGridDivision = 1;
    TheTrackingState().stickyText.Empty();

    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33904));
    CScriptedUser::Pump();
    ASSERT_NE(dynamic_cast<CPDCircuitDeleteLine*>(CPDFuncManager::GetCurrentTool()), nullptr);
    view->m_nGridRow = 0;
    ClickAt(CDoublePoint(grid.originX + grid.pitchX, Node(3, 1).y));
    EXPECT_EQ(view->m_nGridRow, 3);

    CString refusal;
    refusal.LoadString(24746);
    ASSERT_FALSE(refusal.IsEmpty());
    EXPECT_EQ(TheTrackingState().stickyText, refusal);
    // The very objects stay, where they were: no copies were put in place.
    EXPECT_EQ(static_cast<int>(page->m_pList->GetCount()), countBefore);
    ASSERT_NE(page->m_pList->Find(const_cast<CSymbol*>(onCursorLine)), nullptr);
    ASSERT_NE(page->m_pList->Find(const_cast<CSymbol*>(below)), nullptr);
    EXPECT_EQ(onCursorLine->m_ptOrigin.y, Node(3, 2).y);
    EXPECT_EQ(below->m_ptOrigin.y, Node(6, 2).y);
}

TEST_P(AppRoadCircuitGrid, CapacityOverARangePickedBottomUpWritesAndOpensTheReport)
{
    KvScratchFolder dir;
    const CString data = dir.File("capacity");
    std::filesystem::create_directories(KvNativePath(data));
    CCapacityData table;
    table.m_bSetWire = TRUE;
    table.m_entries = {{L"MCCB", 2.2, L"15A", L"2sq"}, {L"MCCB", 3.7, L"20A", L"3.5sq"}};
    table.Sort();
    ASSERT_TRUE(table.Save(data));
    const char* oldTmp = std::getenv("TMP");
    const std::string savedTmp = oldTmp != nullptr ? oldTmp : "";
    setenv("TMP", dir.path.c_str(), 1);
    std::ofstream(dir.Native("capset.txt")) << "an old report\n";

    ASSERT_TRUE(StartOnLadder(dir));
    const CString capacityBefore = TheAppSettingValues().pathCapacity;
    TheAppSettingValues().pathCapacity = data;
    SymbolAt(Node(3, 2), {{L"*DS", L"M1"}, {L"*FD", L"3.7kW"}});
    SymbolAt(Node(2, 2), {{L"*DS", L"Q1"}, {L"*FC", L"10A"}, {L"*FN", L"MCCB"}, {L"*FW", L"1sq"}});
    CPDFuncManager::SetCommandSelection(TRUE);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33576));
    CScriptedUser::Pump();
    ASSERT_NE(dynamic_cast<CPDCircuitCapacity*>(CPDFuncManager::GetCurrentTool()), nullptr);
    ClickAt(CDoublePoint(grid.originX + 50, grid.top - 5 * grid.pitchY - 50));
    EXPECT_EQ(CPDFuncManager::GetPointCount(), 1);
    ClickAt(CDoublePoint(grid.originX + 50, grid.top - 1 * grid.pitchY - 50));
    EXPECT_EQ(CPDFuncManager::GetPointCount(), 0);
    if (oldTmp != nullptr)
        setenv("TMP", savedTmp.c_str(), 1);
    else
        unsetenv("TMP");
    TheAppSettingValues().pathCapacity = capacityBefore;

    std::string bytes;
    ASSERT_TRUE(KvReadWholeFile(dir.Native("capset.txt"), bytes));
    // The heading is the language's own (string 25184); the line after it is the change.
    const size_t heading = bytes.find("\r\n");
    ASSERT_NE(heading, std::string::npos);
    EXPECT_EQ(bytes.substr(heading + 2), "Q1,10A,20A,1sq,3.5sq\r\n");
    ASSERT_EQ(g_roadOpened.size(), 1u);
    EXPECT_NE(g_roadOpened[0].Find(L"capset.txt"), -1);
}

TEST_P(AppRoadCircuitGrid, SymbolInformationEditOpensTheSymbolOfTheGridPoint)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartOnLadder(dir));
    // A contact on the grid node, as placed symbols stand. Its figure is its
    // own and names *DN: without a definition the view opens no attribute
    // dialog, and the attribute texts are those the definition names.
    CSymbol* contact = SymbolAt(Node(4, 2), {{L"*DN", L"CR1"}});
    contact->m_bOwn = 1;
    contact->m_pOwnList = new CEntityList(10);
    contact->m_pOwnList->AddTail(new CMovePen(CDoublePoint(-10, -20)));
    contact->m_pOwnList->AddTail(new CLine(CDoublePoint(-10, 20)));
    auto* name = new CText;
    name->SetText(L"*DN");
    contact->m_pOwnList->AddTail(name);
    const CDoublePoint clicked = Node(4, 2);
    CPDFuncManager::SetCommandSelection(TRUE);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33580));
    CScriptedUser::Pump();
    ASSERT_NE(dynamic_cast<CPDCircuitChangeAtt*>(CPDFuncManager::GetCurrentTool()), nullptr);
    CScriptedUser user;
    user.OnDialog(CSymAttEditDialog::IDD, [&](CDialogDriver& d) { d.Click(IDCANCEL); });
    // An empty grid point: nothing opens.
    ClickAt(Node(6, 2));
    EXPECT_TRUE(user.DialogsRun().empty());
    ClickAt(clicked);
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{CSymAttEditDialog::IDD});
    EXPECT_EQ(CPDFuncManager::GetActiveTool()->GetSelectionCount(), 0);
}

TEST_P(AppRoadCircuitGrid, CircuitOffsetOfAllPagesFromTheEditMenu)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "offset.pdn")));
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    page = doc->GetPageData(1);
    ASSERT_NE(page, nullptr);
    const int oldX = page->m_PageInfo.gridOriginX;
    const int oldY = page->m_PageInfo.gridOriginY;
    const CEntity* first = page->m_pList->GetHead();
    const CDoublePoint firstAt = first->GetFirstPoint();

    CScriptedUser user;
    std::vector<CString> shownX;
    user.OnDialog(CCircuitChgOffset::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCircuitChgOffset*>(d.Dialog());
        EXPECT_EQ(d.Text(CCircuitChgOffset::IDC_OFFSET_X), L"200");
        EXPECT_EQ(d.Text(CCircuitChgOffset::IDC_OFFSET_Y), L"200");
        EXPECT_FALSE(d.IsEnabled(CCircuitChgOffset::IDC_EXECUTE));
        d.SetText(CCircuitChgOffset::IDC_OFFSET_X, L"300");
        d.SetText(CCircuitChgOffset::IDC_OFFSET_Y, L"1000");
        d.Click(CCircuitChgOffset::IDC_SELECT_ALL);
        ASSERT_TRUE(d.IsEnabled(CCircuitChgOffset::IDC_EXECUTE));
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(CCircuitChgOffset::IDC_EXECUTE);
        for (int row = 0; row < dialog->m_PageList.GetItemCount(); ++row)
            shownX.push_back(dialog->m_PageList.GetItemText(row, 2));
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33512));
    CScriptedUser::Pump();
    ASSERT_EQ(user.DialogsRun(), std::vector<UINT>{CCircuitChgOffset::IDD});
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_EQ(user.MessageBoxes()[1].text, GetParam() == 2 ? L"Processing was completed." : L"処理が完了しました。");
    EXPECT_EQ(shownX, std::vector<CString>(3, L"300"));
    EXPECT_EQ(page->m_PageInfo.gridOriginX, 300);
    EXPECT_EQ(page->m_PageInfo.gridOriginY, 1000);
    EXPECT_EQ(first->GetFirstPoint(), CDoublePoint(firstAt.x + 300 - oldX, firstAt.y + oldY - 1000));
    for (int n = 1; n <= 3; ++n) {
        if (const CPageInfo* record = doc->GetRefPageInfo(n)) {
            EXPECT_EQ(record->gridOriginX, 300) << n;
        }
    }
    EXPECT_EQ(AfxGetApp()->GetProfileInt(L"CIRCUITCHG", L"OFFSETX", 0), 300u);

    // The next opening starts from those values; No changes nothing, and
    // 1001 is refused by the range check.
    CScriptedUser again;
    again.OnDialog(CCircuitChgOffset::IDD, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Text(CCircuitChgOffset::IDC_OFFSET_X), L"300");
        d.SetText(CCircuitChgOffset::IDC_OFFSET_X, L"0");
        d.Click(CCircuitChgOffset::IDC_SELECT_ALL);
        again.QueueMessageBoxAnswer(IDNO);
        d.Click(CCircuitChgOffset::IDC_EXECUTE);
        d.SetText(CCircuitChgOffset::IDC_OFFSET_X, L"1001");
        again.QueueMessageBoxAnswer(IDOK);
        d.Click(CCircuitChgOffset::IDC_EXECUTE);
        EXPECT_TRUE(static_cast<CDialog*>(d.Dialog())->ContinueModal());
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33512));
    CScriptedUser::Pump();
    EXPECT_EQ(again.MessageBoxes().size(), 2u);
    EXPECT_EQ(page->m_PageInfo.gridOriginX, 300);
    EXPECT_EQ(AfxGetApp()->GetProfileInt(L"CIRCUITCHG", L"OFFSETX", 0), 300u);
}

TEST_P(AppRoadCircuitGrid, ContactDisplaySettingsFromTheViewMenu)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "contacts.pdn")));
    TheProgramSettings().concom.subcomment = 0;
    TheProgramSettings().concom.limitBytes = 28;
    TheProgramSettings().concom.turnBytes = 14;
    TheProgramSettings().concom.rows = 2;
    TheProgramSettings().concom.disp = 1;
    TheProgramSettings().concom.plcaddress = 1;
    AfxGetApp()->WriteProfileInt(L"CONCOM", L"PLCADDRESS", 7);
    // OK without a change stores nothing.
    {
        CScriptedUser user;
        user.OnDialog(CContactorCommentDialog::IDD, [&](CDialogDriver& d) {
            EXPECT_EQ(d.Text(CContactorCommentDialog::IDC_LIMIT_BYTES), L"28");
            EXPECT_EQ(d.Selection(CContactorCommentDialog::IDC_SUBCOMMENT), 0);
            d.Click(IDOK);
        });
        ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33185));
        CScriptedUser::Pump();
        EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{CContactorCommentDialog::IDD});
        EXPECT_EQ(AfxGetApp()->GetProfileInt(L"CONCOM", L"PLCADDRESS", 0), 7u);
    }
    // A new display object and line feed bytes are stored; the three
    // profile keys are written at once.
    {
        CScriptedUser user;
        user.OnDialog(CContactorCommentDialog::IDD, [&](CDialogDriver& d) {
            d.Select(CContactorCommentDialog::IDC_SUBCOMMENT, 1);
            d.SetText(CContactorCommentDialog::IDC_TURN_BYTES, L"10");
            d.Click(IDOK);
        });
        ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33185));
        CScriptedUser::Pump();
        EXPECT_EQ(TheProgramSettings().concom.subcomment, 1);
        EXPECT_EQ(TheProgramSettings().concom.turnBytes, 10);
        EXPECT_EQ(AfxGetApp()->GetProfileInt(L"CONCOM", L"PLCADDRESS", 0), 1u);
    }
    // Cancel leaves every setting.
    {
        CScriptedUser user;
        user.OnDialog(CContactorCommentDialog::IDD, [&](CDialogDriver& d) {
            d.Select(CContactorCommentDialog::IDC_SUBCOMMENT, 0);
            d.Click(IDCANCEL);
        });
        ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33185));
        CScriptedUser::Pump();
        EXPECT_EQ(TheProgramSettings().concom.subcomment, 1);
    }
    // "Display the comment of one line on the 2nd line" unticked: the
    // renderer's contact comments stop moving to the lowest row.
    TheProgramSettings().concom.stepLowered = 1;
    {
        CScriptedUser user;
        user.OnDialog(CContactorCommentDialog::IDD, [&](CDialogDriver& d) {
            EXPECT_EQ(d.CheckState(CContactorCommentDialog::IDC_STEP_LOWERED), BST_CHECKED);
            d.Check(CContactorCommentDialog::IDC_STEP_LOWERED, BST_UNCHECKED);
            d.Click(IDOK);
        });
        ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33185));
        CScriptedUser::Pump();
        EXPECT_EQ(TheProgramSettings().concom.stepLowered, 0);
        EXPECT_EQ(WrapContactComment(L"PUMP", FALSE), CString(L"PUMP"));
    }
}

// Edit > Page Property, the Circuit page's Details: the picture beside the
// tabs explains the field with the focus, and OK gives the page its grid.
TEST_P(AppRoadCircuitGrid, CircuitDetailsFromThePagePropertySheet)
{
    constexpr UINT kPageSheet = 24237;
    constexpr UINT kEditPageProperty = 33014;
    constexpr int kCircuitSheetPage = 6;
    constexpr int kDetailsButton = 1069;
    KvScratchFolder dir;
    ASSERT_TRUE(StartOnLadder(dir));
    CCircuitDetailDialog::LastTab() = 0;
    // The sheet opens where an earlier run of it was left: this one starts
    // on its first page, as in a fresh program, and leaves it there.
    struct FirstSheetPage {
        FirstSheetPage() { CPagePropertySheet::SetRememberedPage(0); }
        ~FirstSheetPage() { CPagePropertySheet::SetRememberedPage(0); }
    } firstSheetPage;
    const std::string language = GetParam() == 2 ? "en" : "ja";
    CScriptedUser user;
    std::vector<UINT> pictures;
    user.OnDialog(kPageSheet, [&](CDialogDriver& d) {
        ASSERT_TRUE(d.SelectPage(kCircuitSheetPage));
        ASSERT_TRUE(d.Click(kDetailsButton));
        d.Click(IDOK);
    });
    user.OnDialog(CCircuitDetailDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCircuitDetailDialog*>(d.Dialog());
        auto focusOn = [&](CWnd& page, int id) {
            ::SetFocus(page.GetDlgItem(id)->GetSafeHwnd());
            CScriptedUser::Pump();
            pictures.push_back(dialog->m_picture.m_nPictureId);
        };
        CScriptedUser::Pump();
        pictures.push_back(dialog->m_picture.m_nPictureId);
        RoadDialogPicture(dialog, "circuit-detail-grid-" + language);
        focusOn(dialog->m_gridPage, 1080);
        dialog->SelectTab(1);
        focusOn(dialog->m_addressPage, 1087);
        RoadDialogPicture(dialog, "circuit-detail-address-" + language);
        focusOn(dialog->m_addressPage, 1111);
        dialog->SelectTab(2);
        focusOn(dialog->m_hhPage, 1098);
        RoadDialogPicture(dialog, "circuit-detail-hh-" + language);
        dialog->SelectTab(0);
        // The ladder came without steps: 0 is refused, so they are given.
        d.SetText(1078, L"12");
        d.SetText(1076, L"1");
        d.SetText(1082, L"2");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kEditPageProperty));
    CScriptedUser::Pump();
    ASSERT_EQ(user.DialogsRun(), (std::vector<UINT>{kPageSheet, CCircuitDetailDialog::IDD}));
    EXPECT_EQ(pictures, (std::vector<UINT>{241, 246, 251, 270, 263}));
    for (const auto& box : user.MessageBoxes())
        ADD_FAILURE() << CStringA(box.text).GetString();
    EXPECT_EQ(view->m_pPage->m_PageInfo.columnCount, 12);
    EXPECT_EQ(view->m_pPage->m_PageInfo.labelStep[1], 2);
}

// Edit > Page Property, the Circuit page's Details: the line and the row
// address keep offsets and zero flags of their own, in the page and in the
// drawing file, and show them again when the details are opened anew,
// after File > Save and again after the drawing is closed and opened.
TEST_P(AppRoadCircuitGrid, EachAddressKeepsItsOffsetsAndZeroFlagThroughTheDetails)
{
    constexpr UINT kPageSheet = 24237;
    constexpr UINT kEditPageProperty = 33014;
    constexpr int kCircuitSheetPage = 6;
    constexpr int kDetailsButton = 1069;
    constexpr int kAddressTab = 1;
    constexpr int kLineMethod = 1089, kLineX = 1103, kLineY = 1105, kLineZeros = 1090;
    constexpr int kRowMethod = 1093, kRowX = 1107, kRowY = 1109, kRowZeros = 1094;
    KvScratchFolder dir;
    ASSERT_TRUE(StartOnLadder(dir));
    CCircuitDetailDialog::LastTab() = 0;
    struct FirstSheetPage {
        FirstSheetPage() { CPagePropertySheet::SetRememberedPage(0); }
        ~FirstSheetPage() { CPagePropertySheet::SetRememberedPage(0); }
    } firstSheetPage;
    CScriptedUser user;
    // Opens the details through the menu and the sheet's button; the
    // address tab's offsets and zero flags as shown, then the script.
    struct Shown {
        CString lineX, lineY, rowX, rowY;
        int lineZeros = -1, rowZeros = -1;
    };
    const auto details = [&](const std::function<void(CDialogDriver&)>& edit) {
        Shown shown;
        user.OnDialog(kPageSheet, [&](CDialogDriver& d) {
            ASSERT_TRUE(d.SelectPage(kCircuitSheetPage));
            ASSERT_TRUE(d.Click(kDetailsButton));
            d.Click(IDOK);
        });
        user.OnDialog(CCircuitDetailDialog::IDD, [&](CDialogDriver& d) {
            static_cast<CCircuitDetailDialog*>(d.Dialog())->SelectTab(kAddressTab);
            CScriptedUser::Pump();
            shown = {d.Text(kLineX), d.Text(kLineY), d.Text(kRowX), d.Text(kRowY), d.CheckState(kLineZeros),
                     d.CheckState(kRowZeros)};
            edit(d);
        });
        EXPECT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kEditPageProperty));
        CScriptedUser::Pump();
        return shown;
    };
    const auto expectKept = [](const Shown& s, const char* when) {
        EXPECT_EQ(s.lineX, L"-30") << when;
        EXPECT_EQ(s.lineY, L"5") << when;
        EXPECT_EQ(s.lineZeros, BST_UNCHECKED) << when;
        EXPECT_EQ(s.rowX, L"55") << when;
        EXPECT_EQ(s.rowY, L"44") << when;
        EXPECT_EQ(s.rowZeros, BST_CHECKED) << when;
    };

    // Both addresses as numbers, each with its own place and zero flag.
    details([&](CDialogDriver& d) {
        ASSERT_TRUE(d.Select(kLineMethod, 1));
        ASSERT_TRUE(d.Select(kRowMethod, 1));
        d.SetText(kLineX, L"-30");
        d.SetText(kLineY, L"5");
        d.Check(kLineZeros, BST_UNCHECKED);
        d.SetText(kRowX, L"55");
        d.SetText(kRowY, L"44");
        ASSERT_TRUE(d.Check(kRowZeros));
        // The ladder came without steps: 0 is refused, so they are given.
        static_cast<CCircuitDetailDialog*>(d.Dialog())->SelectTab(0);
        d.SetText(1076, L"1");
        d.SetText(1082, L"1");
        d.Click(IDOK);
    });
    const CPageInfo& record = view->m_pPage->m_PageInfo;
    EXPECT_EQ(record.m_nAddrOffsetX[1], 55);
    EXPECT_EQ(record.m_nAddrOffsetY[1], 44);
    EXPECT_EQ(record.m_bAddrZeros[1], 1);
    expectKept(details([](CDialogDriver& d) { d.Click(IDCANCEL); }), "opened again");

    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_SAVE));
    CScriptedUser::Pump();
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_CLOSE));
    CScriptedUser::Pump();
    ASSERT_EQ(ActiveView(), nullptr);
    user.QueueFileDialogAnswer(dir.File("grid.pdn"));
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_OPEN));
    CScriptedUser::Pump();
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    KvWaitUntilTheViewTakesClicks();
    expectKept(details([](CDialogDriver& d) { d.Click(IDCANCEL); }), "after the drawing was opened anew");
}
