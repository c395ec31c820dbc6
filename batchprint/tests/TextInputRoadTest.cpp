// KVPTR's status bar carries the drawing commands' value input strip: a
// straight line's points are typed there. Its text commands take their
// string from the status bar's text input combo: Commands > Horizontal Writing shows the combo, the user types in it
// and clicks on the page, and the text lands there with the typed string,
// drawn in the view; the string joins the combo's list. The typed string
// follows the pointer over the page before the click, and with the strings
// asked in Input String the clicked position is marked while it is open.
#include "batchprint/BatchDrawingCommands.h"
#include "batchprint/BatchMainFrame.h"
#include "batchprint/BatchRun.h"
#include "batchprint/BatchView.h"
#include "batchprint/tests/StayingBatchView.h"
#include "batchprint/tests/BatchTestSupport.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/InputBase.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Text.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/DC.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "render/PaintState.h"
#include "settings/ProgramSettings.h"
#include "tools/PDLine2p.h"
#include "tools/PDTextYoko.h"
#include "tools/TextInputDialog.h"
#include "view/ViewInputMessages.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

IMPLEMENT_DYNCREATE(CStayingBatchView, CBatchView)

namespace {

struct TextInputRoad : ::testing::Test {
    KvScratchFolder home;
    KvScratchFolder temp;
    std::string oldHome;
    CString drawing;
    CWinApp app{L"KVPTR"};
    CProgramSettings settingsBefore = TheProgramSettings();
    double oldMinimumZoom = KvMinimumZoomWidth();

    void SetUp() override
    {
        KvSetApplicationModule(L"KVPTR");
        if (const char* h = std::getenv("KORVANE_HOME"))
            oldHome = h;
        setenv("KORVANE_HOME", home.path.c_str(), 1);
        drawing = batch_test::MakeDrawing(temp, "base-1.TMP", {false});
    }
    void TearDown() override
    {
        run.reset();
        CPDFuncManager::Reset();
        CPDFuncManager::SetCommandSelection(FALSE);
        CBatchDoc::s_pRun = nullptr;
        TheProgramSettings() = settingsBefore;
        CBatchSnapControls::s_nSnapBarShown = 1;
        KvMinimumZoomWidth() = oldMinimumZoom;
        setenv("KORVANE_HOME", oldHome.c_str(), 1);
        KvSetApplicationModule(nullptr);
    }

    // The run's main window, shown, and its drawing view on page 1; the text
    // commands ask their strings in Input String (askInDialog) or take them
    // from the status bar's combo, without numbering.
    void Open(BOOL askInDialog)
    {
        run = std::make_unique<CBatchRun>();
        CString line;
        line.Format(L"\"/sym\" \"/fmt\" \"%s\" \"1\" 1.000000 0 0 0 0 1 0 0 0", drawing.GetString());
        ASSERT_TRUE(run->Start(line));
        frame = dynamic_cast<CBatchMainFrame*>(AfxGetMainWnd());
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(0, 0, 1000, 800);
        frame->ShowWindow(SW_SHOW);
        TheProgramSettings().textinput.compatibleVer4 = askInDialog;
        TheProgramSettings().numbering.countup = 0;
        CBatchDoc::s_pRun = run.get();
        auto* docs = new CMultiDocTemplate(IDR_KVPTR_DRAWING, RUNTIME_CLASS(CBatchDoc), RUNTIME_CLASS(CMDIChildWnd),
                                           RUNTIME_CLASS(CStayingBatchView));
        app.AddDocTemplate(docs);
        CDocument* doc = docs->OpenDocumentFile(drawing);
        ASSERT_NE(doc, nullptr);
        POSITION vp = doc->GetFirstViewPosition();
        view = vp != nullptr ? dynamic_cast<CBatchView*>(doc->GetNextView(vp)) : nullptr;
        ASSERT_NE(view, nullptr);
        KvPumpPendingMessages();
    }

    std::unique_ptr<CBatchRun> run;
    CBatchMainFrame* frame = nullptr;
    CBatchView* view = nullptr;
};

// Ink pixels of the client box about c that differ from the same box before.
int Changed(const std::vector<COLORREF>& before, const std::vector<COLORREF>& after)
{
    int n = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        n += before[i] != after[i] ? 1 : 0;
    return n;
}

std::vector<COLORREF> Box(CWnd* view, CPoint c, int half)
{
    CClientDC dc(view);
    std::vector<COLORREF> pixels;
    for (int y = c.y - half; y <= c.y + half; ++y)
        for (int x = c.x - half; x <= c.x + half; ++x)
            pixels.push_back(dc.GetPixel(x, y));
    return pixels;
}

void Settle()
{
    KvPumpPendingMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    KvPumpPendingMessages();
}

}  // namespace

TEST_F(TextInputRoad, HorizontalWritingPlacesTheStringTypedInTheStatusBarCombo)
{
    // Strings typed in the status bar, not asked in a dialog.
    ASSERT_NO_FATAL_FAILURE(Open(FALSE));
    TheProgramSettings().text.history = 1;
    CDataContainer* page = view->GetRenderPage();
    ASSERT_NE(page, nullptr);

    CComboBoxAc& combo = frame->TextStatusBar().m_wndMainText;
    ASSERT_NE(combo.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(combo.IsWindowVisible());
    // A point on the part of the page the window shows.
    const CDoublePoint at(900, 2500);
    const CPoint client = view->ScrolledToClient(view->WorldToDevice(at));
    CRect shown;
    view->GetClientRect(&shown);
    shown.DeflateRect(60, 60);
    ASSERT_TRUE(shown.PtInRect(client)) << client.x << "," << client.y;
    const std::vector<COLORREF> blank = Box(view, client, 40);

    // Commands > Character > Horizontal Writing shows the combo at the
    // status bar's right end.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33059));
    Settle();
    ASSERT_NE(dynamic_cast<CPDTextYoko*>(CPDFuncManager::GetCurrentTool()), nullptr);
    EXPECT_TRUE(combo.IsWindowVisible());
    CRect bar, box;
    frame->TextStatusBar().GetWindowRect(&bar);
    combo.GetWindowRect(&box);
    // Left of the snap buttons, which the hidden snap bar leaves in the bar.
    CRect decide;
    frame->SnapControls().Button(CBatchSnapControls::kDecideButton)->GetWindowRect(&decide);
    EXPECT_EQ(box.left, decide.left - 502);
    EXPECT_EQ(frame->SendMessage(FM_CHAR_INPUT_BOX_SHOWN), 1);

    ASSERT_TRUE(KvUserSetText(combo.GetSafeHwnd(), L"PUMP-1"));
    CScriptedMouse mouse(view);
    mouse.Click(client);
    Settle();

    std::vector<CText*> placed;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* t = dynamic_cast<CText*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
        if (t != nullptr)
            placed.push_back(t);
    }
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(CString(placed[0]->m_Text), L"PUMP-1");
    EXPECT_NEAR(placed[0]->m_ptOrigin.x, at.x, 2);
    EXPECT_NEAR(placed[0]->m_ptOrigin.y, at.y, 2);
    // The placed string joins the combo's list, once.
    EXPECT_EQ(combo.FindStringExact(-1, L"PUMP-1"), 0);
    EXPECT_EQ(combo.GetCount(), 1);

    // Commands > Data Selection ends the text command: the preview goes,
    // the combo hides, and the page drawn afresh shows the text where the
    // click was.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 32812));
    Settle();
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 0);
    EXPECT_FALSE(combo.IsWindowVisible());
    view->Invalidate(TRUE);
    view->UpdateWindow();
    KvPumpPendingMessages();
    EXPECT_GT(Changed(blank, Box(view, client, 40)), 20);
}

// Before the click the typed string follows the pointer over the page: the
// frame tells the view it is in front, so the moves reach the command.
TEST_F(TextInputRoad, TheTypedStringFollowsThePointerOverThePage)
{
    ASSERT_NO_FATAL_FAILURE(Open(FALSE));
    EXPECT_EQ(frame->SendMessage(FM_APP_IN_FRONT), 1);

    const CPoint first = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(700, 2500)));
    const CPoint second = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1300, 2000)));
    const std::vector<COLORREF> blankFirst = Box(view, first, 40);
    const std::vector<COLORREF> blankSecond = Box(view, second, 40);
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33059));
    Settle();
    ASSERT_TRUE(KvUserSetText(frame->TextStatusBar().m_wndMainText.GetSafeHwnd(), L"PUMP-1"));

    CScriptedMouse mouse(view);
    mouse.Move(first);
    Settle();
    EXPECT_GT(Changed(blankFirst, Box(view, first, 40)), 20);
    EXPECT_EQ(Changed(blankSecond, Box(view, second, 40)), 0);
    // It leaves the old place as it moves on.
    mouse.Move(second);
    Settle();
    EXPECT_EQ(Changed(blankFirst, Box(view, first, 40)), 0);
    EXPECT_GT(Changed(blankSecond, Box(view, second, 40)), 20);
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 32812));
    Settle();
}

// With the strings asked in Input String, the clicked position shows a red
// cross while the dialog is open, drawn again by a paint meanwhile, and gone
// after. A second window on the page (Window > New Window, which the view's
// Ctrl-drag asks for) shows it too: the frame passes the text command's mark
// to every view of its page, not only to the one clicked in.
TEST_F(TextInputRoad, InputStringMarksTheClickedPositionInEveryWindowOfThePage)
{
    ASSERT_NO_FATAL_FAILURE(Open(TRUE));
    CBatchView* first = view;
    frame->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    Settle();
    CBatchView* second = nullptr;
    CDocument* doc = first->GetDocument();
    for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;) {
        auto* v = dynamic_cast<CBatchView*>(doc->GetNextView(pos));
        if (v != nullptr && v != first)
            second = v;
    }
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->m_nPage, first->m_nPage);

    constexpr COLORREF kRed = RGB(255, 0, 0);
    auto client = [](CLentraxView* v, CDoublePoint p) { return v->ScrolledToClient(v->WorldToDevice(p)); };
    // Red pixels 9 pixels out on the cross's arms about the world point.
    auto redArms = [&](CLentraxView* v, CDoublePoint p, const std::vector<CPoint>& arms) {
        const CPoint c = client(v, p);
        CClientDC dc(v);
        int n = 0;
        for (const CPoint& d : arms)
            n += dc.GetPixel(c.x + d.x, c.y + d.y) == kRed ? 1 : 0;
        return n;
    };
    const std::vector<CPoint> arms = {CPoint(-9, 0), CPoint(9, 0), CPoint(0, -9), CPoint(0, 9)};
    const std::vector<CPoint> twoArms = {CPoint(-9, 0), CPoint(0, 9)};
    const CDoublePoint at(900, 2500);
    ASSERT_EQ(redArms(first, at, arms), 0);
    ASSERT_EQ(redArms(second, at, arms), 0);
    // The command goes to the window in front, the new one.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33059));
    Settle();
    ASSERT_NE(dynamic_cast<CPDTextYoko*>(CPDFuncManager::GetCurrentTool()), nullptr);

    CScriptedUser user;
    CDoublePoint marked;
    int shown = 0;
    int shownBeside = 0;
    int repainted = 0;
    user.OnDialog(CTextInputDialog::IDD, [&](CDialogDriver& d) {
        marked = TheDrawingToolState().textPoint;
        shown = redArms(second, marked, arms);
        shownBeside = redArms(first, marked, arms);
        second->Invalidate();
        second->UpdateWindow();
        repainted = redArms(second, marked, twoArms);
        d.SetText(CTextInputDialog::IDC_TEXT_PLACE, L"PUMP");
        d.Click(IDOK);
    });
    CScriptedMouse mouse(second);
    mouse.Click(client(second, at));
    Settle();
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{CTextInputDialog::IDD});
    EXPECT_NEAR(marked.x, at.x, 25.0);
    EXPECT_NEAR(marked.y, at.y, 25.0);
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(shownBeside, 4);
    EXPECT_EQ(repainted, 2);
    for (CLentraxView* v : {static_cast<CLentraxView*>(first), static_cast<CLentraxView*>(second)}) {
        v->Invalidate();
        v->UpdateWindow();
        EXPECT_EQ(redArms(v, marked, arms), 0);
    }
    EXPECT_FALSE(TheDrawingToolState().textFollowUp);
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 32812));
    Settle();
}

// Commands > Straight Line shows the value input strip at the status bar's
// right end, labelled for the starting point; the two points typed there,
// each confirmed with Enter, make the line.
TEST_F(TextInputRoad, StraightLinePointsAreTypedInTheStatusBarsValueStrip)
{
    ASSERT_NO_FATAL_FAILURE(Open(FALSE));
    CDataContainer* page = view->GetRenderPage();
    ASSERT_NE(page, nullptr);
    CInputBase& strip = frame->TextStatusBar().m_wndInput;
    ASSERT_NE(strip.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(strip.IsWindowVisible());

    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 32822));
    Settle();
    ASSERT_NE(dynamic_cast<CPDLine2p*>(CPDFuncManager::GetCurrentTool()), nullptr);
    ASSERT_TRUE(strip.IsWindowVisible());
    CRect bar, box;
    frame->TextStatusBar().GetWindowRect(&bar);
    strip.GetWindowRect(&box);
    CRect decide;
    frame->SnapControls().Button(CBatchSnapControls::kDecideButton)->GetWindowRect(&decide);
    EXPECT_EQ(box.left, decide.left - 322);
    EXPECT_EQ(box.top, bar.top);
    EXPECT_EQ(box.Width(), 320);
    EXPECT_EQ(box.Height(), bar.Height() + 2);
    CString starting, ending;
    starting.LoadString(24077);
    ending.LoadString(24078);
    ASSERT_FALSE(starting.IsEmpty());
    ASSERT_EQ(strip.m_nFieldCount, 2);
    EXPECT_STREQ(strip.m_specs[0].label.GetString(), (starting + L" X:").GetString());
    EXPECT_STREQ(strip.m_specs[1].label.GetString(), L"Y:");
    // The label is painted: the strip's left part is not all one colour.
    strip.UpdateWindow();
    {
        CClientDC dc(&strip);
        CRect inside;
        strip.GetClientRect(&inside);
        const COLORREF corner = dc.GetPixel(0, 0);
        int ink = 0;
        for (int y = 0; y < inside.Height(); ++y)
            for (int x = 0; x < strip.m_specs[1].labelX && x < inside.Width(); ++x)
                ink += dc.GetPixel(x, y) != corner ? 1 : 0;
        EXPECT_GT(ink, 10);
    }

    // Typed in the fields, Enter in the last one confirms the point.
    auto typePoint = [&](const wchar_t* x, const wchar_t* y) {
        for (int i = 0; i < 2; ++i) {
            CNumEdit& field = strip.m_wndFields[i];
            ASSERT_TRUE(KvUserSetText(field.GetSafeHwnd(), i == 0 ? x : y));
            MSG enter{field.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
            field.PreTranslateMessage(&enter);
            Settle();
        }
    };
    typePoint(L"100", L"100");
    // The strip now asks for the end point.
    ASSERT_EQ(strip.m_nFieldCount, 2);
    EXPECT_STREQ(strip.m_specs[0].label.Left(ending.GetLength()).GetString(), ending.GetString());
    typePoint(L"300", L"100");

    std::vector<CLine*> lines;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
        if (auto* l = dynamic_cast<CLine*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
            lines.push_back(l);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_NE(lines[0]->m_pStart, nullptr);
    const CDoublePoint start = lines[0]->m_pStart->GetFirstPoint();
    const CDoublePoint end = lines[0]->m_Point;
    const double unit = TheCommandViewState().unitFactor != 0.0 ? TheCommandViewState().unitFactor : 1.0;
    EXPECT_NEAR(end.x - start.x, 200 * unit, 1e-6);
    EXPECT_NEAR(end.y, start.y, 1e-6);
}
