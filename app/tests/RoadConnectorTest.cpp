// The connector list through the started program: Edit > Import > Create
// Connector List opens the window on the active drawing's saved list; the
// table goes to the paste buffer; closing the drawing closes the window and
// saves the list beside it; Check Overlap in the connector-type grid lists
// the repeated names.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "document/PageInput.h"
#include "app/tests/RoadWiredDrawing.h"
#include "devices/connectors/ConnectorDetailDlg.h"
#include "devices/connectors/ConnectorFiles.h"
#include "devices/connectors/ConnectorListDialog.h"
#include "devices/connectors/ConnectorSpecDlg.h"
#include "exchange/CheckOverlapDialog.h"
#include "platform/testing/DialogDriver.h"
#include "platform/core/CodePage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "document/DataContainer.h"
#include "outside/entcore/Text.h"
#include "view/LentraxView.h"
#include "view/ViewClipboard.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <tuple>
#include <vector>

namespace {

constexpr UINT ID_ROAD_CONNECTOR_FILE_OPEN = 57601;
constexpr UINT ID_ROAD_CONNECTOR_LIST = 33464;

// Notes whether a connector list window was on the screen when the note
// that the list came from the saved file was shown.
class CConnectorNoteWatch : public CScriptedUser {
public:
    bool noted = false;
    bool listShown = false;
    bool AnswerMessageBox(HWND owner, const CString& text, const CString& caption, UINT type, int& answer) override
    {
        CString note;
        note.LoadString(25092);
        if (text == note) {
            noted = true;
            EnumWindows(
                [](HWND top, LPARAM p) {
                    if (dynamic_cast<CConnectorListDialog*>(CWnd::FromHandlePermanent(top)) != nullptr &&
                        IsWindowVisible(top))
                        *reinterpret_cast<bool*>(p) = true;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&listShown));
        }
        return CScriptedUser::AnswerMessageBox(owner, text, caption, type, answer);
    }
};

class AppRoadConnector : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    CString savedSymbolPath = TheAppSettingValues().pathSymbol;

    CMainFrame* Start()
    {
        link.reallyOpen = true;
        return StartProgram() ? Frame() : nullptr;
    }
    void TearDown() override
    {
        StopProgram();
        KvEmptyViewClipboard();   // the arranged table outlives the program
        TheAppSettingValues().pathSymbol = savedSymbolPath;
        KvRoadProgramTest::TearDown();
    }
};

void WriteSavedList(const std::string& path)
{
    CObList list;
    auto* c = new CConnector;
    c->m_strName = L"CN1";
    c->m_strComment = L"panel";
    c->m_nPinCount = 2;
    for (int n = 1; n <= 2; ++n) {
        auto* pin = new CPin_Wire;
        pin->m_nNumber = n;
        pin->m_strMark.Format(L"%d", n);
        pin->m_strWireNo.Format(L"W%d", n);
        c->m_Pins.AddTail(pin);
    }
    list.AddTail(c);
    const std::string bytes = EncodeConnectorList(list);
    FreeConnectorRecords<CConnector>(list);
    ASSERT_TRUE(KvWriteFileAtomic(path, bytes.data(), bytes.size()));
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadConnector);

TEST_P(AppRoadConnector, TheListOpensFromTheMenuArrangesAndIsSavedWhenTheDrawingCloses)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "panel.pdn");
    // The first page is drawn at 1/10, the table goes onto the second at 1/1.
    KvRoadAddToPage(drawing, 1, {}, [](CPageInfo& info) { info.m_strScale = L"1/10"; });
    WriteSavedList(dir.Native("panel.CP3"));
    user.QueueFileDialogAnswer(drawing);
    frame->SendMessage(WM_COMMAND, ID_ROAD_CONNECTOR_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);

    // Earlier in the session the user cuts and pastes on the 1/10 page: what
    // that paste leaves behind must not change the size of the table.
    if (auto* view = dynamic_cast<CLentraxView*>(program->GetActiveView())) {
        CScriptedMouse mouse(view);
        const auto at = [view](CDoublePoint p) { return view->ScrolledToClient(view->WorldToDevice(p)); };
        const auto press = [view](UINT key, bool control) {
            if (control)
                KvUserSetKeyDown(VK_CONTROL, TRUE);
            KvUserKey(view->GetSafeHwnd(), key);
            if (control)
                KvUserSetKeyDown(VK_CONTROL, FALSE);
            CScriptedUser::Pump();
        };
        KvWaitUntilTheViewTakesClicks();
        mouse.Click(at(CDoublePoint(600, 300)));
        CScriptedUser::Pump();
        ASSERT_NE(CPDFuncManager::HasSelection(), 0);
        press('X', true);
        press(VK_ESCAPE, false);
        press('V', true);
        ASSERT_EQ(CPDFuncManager::GetInterruptType(), 5);
        mouse.Move(at(CDoublePoint(600, 700)));
        mouse.Click(at(CDoublePoint(600, 700)));
        CScriptedUser::Pump();
        press(VK_ESCAPE, false);
        // Then the second page, typed into the page bar.
        CPageInput& field = frame->Bars()->m_controls.m_wndPageInput;
        ASSERT_TRUE(KvUserSetText(field.GetSafeHwnd(), L"2"));
        ASSERT_TRUE(KvUserKey(field.GetSafeHwnd(), VK_RETURN));
        CScriptedUser::Pump();
    }
    auto* second = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->GetViewPageNo(), 2);

    user.ClearMessageBoxes();
    // Edit > Import > Create Connector List, chosen on the menu bar.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_CONNECTOR_LIST));
    CScriptedUser::Pump();
    auto* dialog = dynamic_cast<CConnectorListDialog*>(frame->GetToolDialog(CMainFrame::kConnectorList));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsWindowVisible());
    CString readFromFile;
    readFromFile.LoadString(25092);
    EXPECT_STREQ(user.LastMessageBoxText(), readFromFile);
    EXPECT_EQ(dialog->m_ConnectorList.GetCount(), 1);
    ASSERT_EQ(dialog->m_Grid.GetRowCount(), 3);
    EXPECT_STREQ(dialog->m_Grid.GetItemText(2, 1), L"W2");
    if (const char* folder = std::getenv("KV_SCREENSHOTS"))
        KvScriptedWindowPicture(dialog->GetSafeHwnd(),
                                (std::string(folder) + "/road-connector-1-list-" + (GetParam() == 2 ? "en" : "ja") + ".png").c_str());

    // The table goes to the paste buffer around (0, 0).
    dialog->m_Grid.SetItemText(1, 1, L"WX");
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CConnectorListDialog::IDC_ARRANGE, BN_CLICKED),
                        reinterpret_cast<LPARAM>(dialog->GetDlgItem(CConnectorListDialog::IDC_ARRANGE)->GetSafeHwnd()));
    CScriptedUser::Pump();
    EXPECT_GT(TheViewClipboard().list.GetCount(), 0);
    EXPECT_EQ(TheViewClipboard().basePoint, CDoublePoint(0, 0));
    double builtTitleHeight = 0.0;
    int texts = 0;
    for (POSITION pos = TheViewClipboard().list.GetHeadPosition(); pos != nullptr;)
        if (auto* text = dynamic_cast<CText*>(static_cast<CEntity*>(TheViewClipboard().list.GetNext(pos)))) {
            ++texts;
            if (CString(text->m_Text) == L"CN1")
                builtTitleHeight = text->m_dHeight;
        }
    ASSERT_GT(builtTitleHeight, 0.0);
    // Every cell has its text, an empty one too: 3 titles, 4 headings and
    // 4 cells for each of the 2 pins.
    EXPECT_EQ(texts, 3 + 4 + 2 * 4);
    // The user places the table on the page with a click.
    if (auto* view = dynamic_cast<CLentraxView*>(program->GetActiveView())) {
        CScriptedMouse mouse(view);
        CRect client;
        view->GetClientRect(&client);
        mouse.Move(CPoint(client.Width() / 4, client.Height() / 4));
        // A click right after the page became active belongs to the activation.
        KvWaitUntilTheViewTakesClicks();
        mouse.Click(CPoint(client.Width() / 4, client.Height() / 4));
        CScriptedUser::Pump();
        mouse.Move(CPoint(client.Width() / 2, client.Height() / 2));
        CScriptedUser::Pump();
        KvRoadScreenshot(view, "road-connector-2-table.ppm");
        // The placed table on the page: its title and its edited wire
        // number show where the view puts them.
        // The title stands on its origin (centred), the wire number beside
        // its origin (left, middle).
        std::vector<std::pair<CDoublePoint, CDoublePoint>> bodies;
        if (CDataContainer* page = view->GetRenderPage(); page != nullptr && page->m_pList != nullptr)
            for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
                if (auto* text = dynamic_cast<CText*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)))) {
                    const CDoublePoint at = text->m_ptOrigin;
                    if (CString(text->m_Text) == L"CN1") {
                        EXPECT_DOUBLE_EQ(text->m_dHeight, builtTitleHeight) << "the table at its own size";
                        bodies.emplace_back(CDoublePoint(at.x - 20, at.y + 5), CDoublePoint(at.x + 20, at.y + 35));
                    } else if (CString(text->m_Text) == L"WX")
                        bodies.emplace_back(CDoublePoint(at.x + 5, at.y - 15), CDoublePoint(at.x + 45, at.y + 15));
                }
        ASSERT_EQ(bodies.size(), 2u);
        for (const auto& [a, b] : bodies)
            EXPECT_GT(KvRoadInkInBox(view, a, b), 0);
    }

    // Closing the drawing takes the window with it and saves the edit.
    program->CloseAllDocuments(FALSE);
    CScriptedUser::Pump();
    EXPECT_EQ(frame->GetToolDialog(CMainFrame::kConnectorList), nullptr);
    CObList back;
    const std::string bytes = KvReadTestBytes(dir.Native("panel.CP3"));
    EXPECT_TRUE(DecodeConnectorList(bytes, kListCP3, back));
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_STREQ(static_cast<CConnector*>(back.GetHead())->PinAt(0)->m_strWireNo, L"WX");
    EXPECT_STREQ(static_cast<CConnector*>(back.GetHead())->m_strComment, L"panel");
    FreeConnectorRecords<CConnector>(back);
}

TEST_P(AppRoadConnector, ADrawingWithoutConnectorsSaysSoAndKeepsOnlyTheSettingButtons)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "empty.pdn");
    user.QueueFileDialogAnswer(drawing);
    frame->SendMessage(WM_COMMAND, ID_ROAD_CONNECTOR_FILE_OPEN, 0);
    CScriptedUser::Pump();
    user.ClearMessageBoxes();
    frame->SendMessage(WM_COMMAND, ID_ROAD_CONNECTOR_LIST, 0);
    CScriptedUser::Pump();
    auto* dialog = dynamic_cast<CConnectorListDialog*>(frame->GetToolDialog(CMainFrame::kConnectorList));
    ASSERT_NE(dialog, nullptr);
    CString none;
    none.LoadString(25091);
    EXPECT_STREQ(user.LastMessageBoxText(), none);
    EXPECT_FALSE(dialog->GetDlgItem(CConnectorListDialog::IDC_ARRANGE)->IsWindowEnabled());
    EXPECT_TRUE(dialog->GetDlgItem(CConnectorListDialog::IDC_DETAILS)->IsWindowEnabled());

    // Details from the window, cancelled; the Japanese headings are shorter
    // and get narrower name and length columns.
    // With no width stored the comment row shows 600; a bad width stops OK
    // with the rows above it stored.
    std::vector<int> detailWidths;
    CString shownCommentWidth, widthRefusal;
    user.OnDialog(531, [&](CDialogDriver& details) {
        auto* detail = static_cast<CConnectorDetailDlg*>(details.Dialog());
        for (int col = 0; col < 3; ++col)
            detailWidths.push_back(detail->m_Grid.GetColumnWidth(col));
        shownCommentWidth = detail->m_Grid.GetItemText(3, 2);
        detail->m_Grid.SetItemText(1, 2, L"150");
        detail->m_Grid.SetItemText(3, 2, L"12a");
        user.ClearMessageBoxes();
        details.Click(IDOK);
        widthRefusal = user.LastMessageBoxText();
        details.Click(IDCANCEL);
    });
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CConnectorListDialog::IDC_DETAILS, BN_CLICKED),
                        reinterpret_cast<LPARAM>(dialog->GetDlgItem(CConnectorListDialog::IDC_DETAILS)->GetSafeHwnd()));
    EXPECT_EQ(user.DialogsRun().back(), 531u);
    const double scale = KvAppShell().GetScreenScale();
    const int wide = static_cast<int>((GetParam() == 1 ? 100 : 150) * scale);
    EXPECT_EQ(detailWidths, (std::vector<int>{static_cast<int>(100 * scale), wide, wide}));
    EXPECT_EQ(shownCommentWidth, L"600");
    CString notNumberForm, notNumber;
    notNumberForm.LoadString(25110);
    notNumber.Format(notNumberForm, L"12a");
    EXPECT_EQ(widthRefusal, notNumber);
    EXPECT_EQ(AfxGetApp()->GetProfileInt(L"CONNECTORLIST", L"LEN01", -1), 150u);
    EXPECT_EQ(AfxGetApp()->GetProfileInt(L"CONNECTORLIST", L"LEN03", -1), static_cast<UINT>(-1));
    EXPECT_FALSE(std::filesystem::exists(dir.Native("empty.CP3")));

    // Register Specification: Check Overlap on a column's heading lists the
    // repeated names, and Jump selects the row of the chosen line.
    int listed = -1;
    CCellRange jumped;
    user.OnDialog(532, [&](CDialogDriver& spec) {
        auto* specDialog = static_cast<CConnectorSpecDlg*>(spec.Dialog());
        specDialog->m_Grid.SetRowCount(4);  // two names and the new-entry row
        specDialog->m_Grid.SetItemText(1, 1, L"CNA");
        specDialog->m_Grid.SetItemText(2, 1, L"CNA");
        user.OnDialog(511, [&](CDialogDriver& overlap) {
            auto* list = static_cast<CEditCommentDupDialog*>(overlap.Dialog());
            listed = list->m_List.GetItemCount();
            list->m_List.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            NMHDR nm{list->m_List.m_hWnd, static_cast<UINT_PTR>(CEditCommentDupDialog::IDC_LINES), NM_CLICK};
            list->SendMessage(WM_NOTIFY, CEditCommentDupDialog::IDC_LINES, reinterpret_cast<LPARAM>(&nm));
            overlap.Click(CEditCommentDupDialog::IDC_JUMP);
            jumped = specDialog->m_Grid.GetSelectedCellRange();
            overlap.Click(IDCANCEL);
        });
        user.QueuePopupMenuChoice(33510);
        POINT at{10, 5};
        specDialog->SendMessage(GRID_RIGHT_PRESS_COL, 1, reinterpret_cast<LPARAM>(&at));
        CScriptedUser::Pump();
        spec.Click(IDCANCEL);
    });
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CConnectorListDialog::IDC_REGISTER_SPEC, BN_CLICKED),
                        reinterpret_cast<LPARAM>(dialog->GetDlgItem(CConnectorListDialog::IDC_REGISTER_SPEC)->GetSafeHwnd()));
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(jumped.GetMinRow(), 2);
}

TEST_P(AppRoadConnector, ABuildFromTheDrawingReportsItsFindingsAndExportsTheConnectorAsCsv)
{
    KvScratchFolder dir;
    // CN1 pin 1 on wire 101, its pin 2 where no wire reaches; CN2, further
    // along wire 101 with the comment "pump", writes pin 1 as a number and
    // pin B as a letter.
    const CString path = KvRoadWiredDrawing(dir, "wired.pdn", [](CObList& page) {
        linetag_fixture::Symbol(page, 3, 2000, 2570, {{L"*UA", L"CN1-1"}});
        linetag_fixture::Symbol(page, 3, 2000, 1500, {{L"*UA", L"CN1-2"}});
        linetag_fixture::Symbol(page, 3, 2200, 2570, {{L"*UA", L"CN2-1"}, {L"*GC", L"pump"}});
        linetag_fixture::Symbol(page, 3, 2000, 2370, {{L"*UA", L"CN2-B"}});
    });
    KvRoadUseWiredLibrary(dir);
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(path));
    KvRoadUseWiredLibrary(dir);
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);

    user.ClearMessageBoxes();
    user.QueueMessageBoxAnswer(IDOK);   // the mixed pin marks of CN2
    user.QueueMessageBoxAnswer(IDNO);   // the report is not shown now
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_CONNECTOR_LIST));
    CScriptedUser::Pump();
    auto* dialog = dynamic_cast<CConnectorListDialog*>(frame->GetToolDialog(CMainFrame::kConnectorList));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    CString format;
    format.LoadString(25113);
    CString expected;
    expected.Format(format, L"CN2");
    EXPECT_EQ(user.MessageBoxes()[0].text, expected);
    const CString report = KvProgramFolder() + L"\\ConnectorPin.txt";
    format.LoadString(25112);
    expected.Format(format, report.GetString());
    EXPECT_EQ(user.MessageBoxes()[1].text, expected);
    const std::string bytes = KvReadTestBytes(KvNativePath(report));
    const CString text = Cp932ToWide(bytes).c_str();
    CString unconnected;
    unconnected.LoadString(25259);
    EXPECT_EQ(text.Find(unconnected + L"\r\n"), 0) << CStringA(text).GetString();
    EXPECT_GT(text.Find(L"\"CN1\",\"2\",\"105\"\r\n"), 0) << CStringA(text).GetString();

    // CN1 as the list shows it: pin 1 with its wire and the comment of the
    // device further along that wire.
    ASSERT_EQ(dialog->m_ConnectorList.GetCount(), 2);
    ASSERT_GE(dialog->m_Grid.GetRowCount(), 2);
    EXPECT_STREQ(dialog->m_Grid.GetItemText(1, 1), L"101");
    const CString comment = dialog->m_Grid.GetItemText(1, 2);
    const CString reference = dialog->m_Grid.GetItemText(1, 3);
    EXPECT_STREQ(comment, L"pump");

    // Re-read asks first: Cancel keeps the edit, OK reads the drawing again.
    dialog->m_Grid.SetItemText(1, 1, L"ZZ");
    user.ClearMessageBoxes();
    user.QueueMessageBoxAnswer(IDCANCEL);
    CDialogDriver(dialog).Click(CConnectorListDialog::IDC_REREAD);
    CScriptedUser::Pump();
    CString ask;
    ask.LoadString(25111);
    EXPECT_EQ(user.LastMessageBoxText(), ask);
    EXPECT_STREQ(dialog->m_Grid.GetItemText(1, 1), L"ZZ");
    user.QueueMessageBoxAnswer(IDOK);
    user.QueueMessageBoxAnswer(IDOK);   // the mixed pin marks of CN2
    user.QueueMessageBoxAnswer(IDNO);   // the report is not shown now
    CDialogDriver(dialog).Click(CConnectorListDialog::IDC_REREAD);
    CScriptedUser::Pump();
    EXPECT_EQ(dialog->m_ConnectorList.GetCount(), 2);
    EXPECT_STREQ(dialog->m_Grid.GetItemText(1, 1), L"101");

    // CSV of the shown connector; a folder that is not there gets the
    // file error's text and no file.
    user.ClearMessageBoxes();
    user.QueueFileDialogAnswer(dir.File("cn1.csv"));
    CDialogDriver(dialog).Click(CConnectorListDialog::IDC_CSV);
    CScriptedUser::Pump();
    const CString csv = Cp932ToWide(KvReadTestBytes(dir.Native("cn1.csv"))).c_str();
    EXPECT_EQ(csv, L"\"CN1\"\r\n\"\"\r\n\"\"\r\n\"1\",\"101\",\"" + comment + L"\",\"" + reference + L"\"\r\n");
    CString written;
    written.LoadString(25095);
    EXPECT_EQ(user.LastMessageBoxText(), written);
    user.ClearMessageBoxes();
    user.QueueFileDialogAnswer(dir.File("gone/cn1.csv"));
    CDialogDriver(dialog).Click(CConnectorListDialog::IDC_CSV);
    CScriptedUser::Pump();
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.LastMessageBoxText(), written);
    EXPECT_FALSE(user.LastMessageBoxText().IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir.Native("gone/cn1.csv")));
}

namespace {

// CN1: letters, skip Q, pins 1 to 20 with wires; CN2: numbers, four pins,
// wires on 1 to 5 (one beyond its count, as a re-typed list leaves them) and
// the ground pin, on the type "S5E". Types: "S3" (3 pins), "S5E" (5 + ground).
void WriteSkipAndGroundList(const std::string& listPath)
{
    CObList list;
    auto* letters = new CConnector;
    letters->m_strName = L"CN1";
    letters->m_nNotation = 1;
    letters->m_strSkip = L"Q";
    letters->m_nPinCount = 20;
    for (int n = 1; n <= 20; ++n) {
        auto* pin = new CPin_Wire;
        pin->m_nNumber = n;
        pin->m_nLetter = 1;
        pin->m_strMark = CString(static_cast<wchar_t>(L'A' + n - 1));
        pin->m_strWireNo.Format(L"W%d", n);
        letters->m_Pins.AddTail(pin);
    }
    list.AddTail(letters);
    auto* ground = new CConnector;
    ground->m_strName = L"CN2";
    ground->m_strSpecName = L"S5E";
    ground->m_nGround = 1;
    ground->m_nPinCount = 6;
    for (int n = 1; n <= 6; ++n) {
        auto* pin = new CPin_Wire;
        pin->m_nNumber = n;
        pin->m_strWireNo.Format(L"G%d", n);
        ground->m_Pins.AddTail(pin);
    }
    list.AddTail(ground);
    const std::string bytes = EncodeConnectorList(list);
    FreeConnectorRecords<CConnector>(list);
    ASSERT_TRUE(KvWriteFileAtomic(listPath, bytes.data(), bytes.size()));

    CObList specs;
    for (auto [name, pins, earth] : {std::tuple{L"S3", 3, 0}, std::tuple{L"S5E", 5, 1}}) {
        auto* spec = new CConnector_Spec2;
        spec->m_strName = name;
        spec->m_nPinCount = pins;
        spec->m_nGround = static_cast<BYTE>(earth);
        specs.AddTail(spec);
    }
    ASSERT_TRUE(WriteConnectorSpecs(KvProgramFolder() + L"\\connector.sp2", specs));
    FreeConnectorRecords<CConnector_Spec2>(specs);
}

std::string ConnectorGridMarks(CConnectorListDialog* dialog)
{
    std::string out;
    for (int r = 1; r < dialog->m_Grid.GetRowCount(); ++r)
        out += std::string(CStringA(dialog->m_Grid.GetItemText(r, 0)).GetString()) + " ";
    return out;
}

}  // namespace

TEST_P(AppRoadConnector, SkippedLettersGroundRowARefusedTypeAndTheReopenFromTheSavedList)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "skips.pdn");
    WriteSkipAndGroundList(dir.Native("skips.CP3"));
    user.QueueFileDialogAnswer(drawing);
    frame->SendMessage(WM_COMMAND, ID_ROAD_CONNECTOR_FILE_OPEN, 0);
    CScriptedUser::Pump();
    {
        // The window is up before the note that its list came from the file.
        CConnectorNoteWatch watch;
        ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_CONNECTOR_LIST));
        CScriptedUser::Pump();
        EXPECT_TRUE(watch.noted);
        EXPECT_TRUE(watch.listShown);
    }
    auto* dialog = dynamic_cast<CConnectorListDialog*>(frame->GetToolDialog(CMainFrame::kConnectorList));
    ASSERT_NE(dialog, nullptr);
    CDialogDriver driver(dialog);

    // Skip Q: the 20 pins are A to P and R to U; pin 17 has no row, U is a
    // filler row.
    EXPECT_EQ(ConnectorGridMarks(dialog), "A B C D E F G H I J K L M N O P R S T U ");
    EXPECT_STREQ(dialog->m_Grid.GetItemText(17, 1), L"W18");
    EXPECT_STREQ(dialog->m_Grid.GetItemText(20, 1), L"");

    // CN2: four pins and the ground row; its type is chosen in the combo.
    ASSERT_TRUE(driver.Select(CConnectorListDialog::IDC_CONNECTOR_LIST, 1));
    CScriptedUser::Pump();
    EXPECT_STREQ(driver.Text(CConnectorListDialog::IDC_CONNECTOR), L"CN2");
    EXPECT_STREQ(driver.Text(CConnectorListDialog::IDC_PINS), L"5");
    EXPECT_EQ(ConnectorGridMarks(dialog), "1 2 3 4 5 E ");
    EXPECT_EQ(driver.Selection(CConnectorListDialog::IDC_SPEC), 1);

    // A 3-pin type for a connector whose last used row is 5: refused, the
    // combo goes back to its type and the rows stay.
    user.ClearMessageBoxes();
    ASSERT_TRUE(driver.Select(CConnectorListDialog::IDC_SPEC, 0));
    CScriptedUser::Pump();
    CString tooFew;
    tooFew.LoadString(25094);
    EXPECT_EQ(user.LastMessageBoxText(), tooFew);
    EXPECT_EQ(driver.Selection(CConnectorListDialog::IDC_SPEC), 1);
    EXPECT_EQ(ConnectorGridMarks(dialog), "1 2 3 4 5 E ");
    EXPECT_STREQ(dialog->m_Grid.GetItemText(5, 1), L"G5");

    // Escape does not close the window; Enter edits the grid's focus cell.
    dialog->m_Grid.SetFocusCell(1, 1);
    dialog->m_Grid.SetFocus();
    ASSERT_TRUE(driver.Key(VK_ESCAPE));
    CScriptedUser::Pump();
    EXPECT_TRUE(dialog->IsWindowVisible());
    ASSERT_TRUE(driver.Key(VK_RETURN));
    CScriptedUser::Pump();
    EXPECT_TRUE(dialog->IsWindowVisible());
    const HWND editing = ::GetFocus();
    EXPECT_TRUE(editing != nullptr && ::GetParent(editing) == dialog->m_Grid.GetSafeHwnd());
    ASSERT_TRUE(driver.Key(VK_ESCAPE));   // ends the edit, not the window
    CScriptedUser::Pump();
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_STREQ(dialog->m_Grid.GetItemText(1, 1), L"G1");

    // Close only hides the window; the command again makes a new one from
    // the list saved beside the drawing, and says so.
    dialog->m_Grid.SetItemText(1, 2, L"edited");
    ASSERT_TRUE(driver.Click(IDCANCEL));
    CScriptedUser::Pump();
    ASSERT_EQ(frame->GetToolDialog(CMainFrame::kConnectorList), dialog);
    EXPECT_FALSE(dialog->IsWindowVisible());
    user.ClearMessageBoxes();
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_CONNECTOR_LIST));
    for (int i = 0; i < 3; ++i)
        CScriptedUser::Pump();
    auto* again = dynamic_cast<CConnectorListDialog*>(frame->GetToolDialog(CMainFrame::kConnectorList));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsWindowVisible());
    CString readFromFile;
    readFromFile.LoadString(25092);
    EXPECT_EQ(user.LastMessageBoxText(), readFromFile);
    ASSERT_EQ(again->m_ConnectorList.GetCount(), 2);
    EXPECT_EQ(ConnectorGridMarks(again), "A B C D E F G H I J K L M N O P R S T U ");
    ASSERT_TRUE(CDialogDriver(again).Select(CConnectorListDialog::IDC_CONNECTOR_LIST, 1));
    CScriptedUser::Pump();
    EXPECT_STREQ(again->m_Grid.GetItemText(1, 2), L"edited");

    // The saved CN1 has no pin 17 and its U is pin 21.
    CObList back;
    ASSERT_TRUE(DecodeConnectorList(KvReadTestBytes(dir.Native("skips.CP3")), kListCP3, back));
    ASSERT_EQ(back.GetCount(), 2);
    const auto* cn1 = static_cast<CConnector*>(back.GetHead());
    ASSERT_EQ(cn1->m_Pins.GetCount(), 20);
    EXPECT_EQ(cn1->PinAt(16)->m_nNumber, 18);
    EXPECT_EQ(cn1->PinAt(19)->m_nNumber, 21);
    FreeConnectorRecords<CConnector>(back);
}

// Register Specification: the Notation and Ground cells are chosen from a
// list laid over the cell, Number/Alphabet and No/Yes in the interface
// language, the cell's own text selected; the choice is the cell's text once
// the user goes on, and the table keeps its empty row for the next entry.
TEST_P(AppRoadConnector, TheSpecificationsNotationAndGroundAreChosenFromAList)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    user.QueueFileDialogAnswer(KvMakeThreePageRoadDrawing(dir, "specs.pdn"));
    frame->SendMessage(WM_COMMAND, ID_ROAD_CONNECTOR_FILE_OPEN, 0);
    CScriptedUser::Pump();
    frame->SendMessage(WM_COMMAND, ID_ROAD_CONNECTOR_LIST, 0);
    CScriptedUser::Pump();
    auto* dialog = dynamic_cast<CConnectorListDialog*>(frame->GetToolDialog(CMainFrame::kConnectorList));
    ASSERT_NE(dialog, nullptr);
    const bool english = GetParam() == 2;
    std::vector<CString> notations;
    std::vector<CString> grounds;
    CString groundShownSelected;
    CString notation;
    CString ground;
    int rows = 0;
    user.OnDialog(532, [&](CDialogDriver& spec) {
        auto* specDialog = static_cast<CConnectorSpecDlg*>(spec.Dialog());
        CGridCtrl2& grid = specDialog->m_Grid;
        grid.SetItemText(1, 1, L"CNA");
        grid.SetItemText(1, 6, english ? L"Yes" : L"はい");
        CScriptedMouse mouse(&grid);
        const auto openList = [&](int col, std::vector<CString>& items) -> CGridComb* {
            CRect cell;
            if (!grid.GetCellRect(1, col, &cell))
                return nullptr;
            mouse.Click(cell.CenterPoint());
            CScriptedUser::Pump();
            mouse.Click(cell.CenterPoint());
            CScriptedUser::Pump();
            CGridComb* list = grid.m_pListEditor.get();
            if (list == nullptr || list->GetSafeHwnd() == nullptr || !list->IsWindowVisible())
                return nullptr;
            for (int i = 0; i < list->GetCount(); ++i) {
                CString item;
                list->GetLBText(i, item);
                items.push_back(item);
            }
            return list;
        };
        CGridComb* list = openList(4, notations);
        ASSERT_NE(list, nullptr);
        KvUserSelect(list->GetSafeHwnd(), 1);
        list = openList(6, grounds);
        ASSERT_NE(list, nullptr);
        if (list->GetCurSel() >= 0)
            list->GetLBText(list->GetCurSel(), groundShownSelected);
        CRect name;
        ASSERT_TRUE(grid.GetCellRect(1, 3, &name));
        mouse.Click(name.CenterPoint());
        CScriptedUser::Pump();
        notation = grid.GetItemText(1, 4);
        ground = grid.GetItemText(1, 6);
        rows = grid.GetRowCount();
        spec.Click(IDCANCEL);
    });
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CConnectorListDialog::IDC_REGISTER_SPEC, BN_CLICKED),
                        reinterpret_cast<LPARAM>(dialog->GetDlgItem(CConnectorListDialog::IDC_REGISTER_SPEC)->GetSafeHwnd()));
    CScriptedUser::Pump();
    EXPECT_EQ(notations, english ? (std::vector<CString>{L"Number", L"Alphabet"})
                                 : (std::vector<CString>{L"数字", L"アルファベット"}));
    EXPECT_EQ(grounds, english ? (std::vector<CString>{L"No", L"Yes"}) : (std::vector<CString>{L"いいえ", L"はい"}));
    EXPECT_EQ(groundShownSelected, grounds.size() == 2 ? grounds[1] : CString());
    EXPECT_EQ(notation, notations.size() == 2 ? notations[1] : CString());
    EXPECT_EQ(ground, groundShownSelected);
    EXPECT_EQ(rows, 3) << "one data row and the empty row after it";
}
