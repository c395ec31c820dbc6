// KVPTR's bars through the started program: the six tool bars of the main
// program it carries with their ids, captions, docking sides and start
// visibility, docked in their rows; the project bar on the left with the
// tree's root and the symbol list at the bottom; the bars paint their
// pictures, a disabled button embossed, and the button under the mouse
// raised; the font, circuit and page bars carry their controls, which
// paint their entries and act on a pick; every button shows its tip.
#include "batchprint/BatchMainFrame.h"
#include "batchprint/BatchRun.h"
#include "batchprint/BatchView.h"
#include "batchprint/tests/BatchTestSupport.h"
#include "batchprint/tests/StayingBatchView.h"
#include "commands/PDFuncManager.h"
#include "commands/ScreenScale.h"
#include "commands/TestHelpIdDialog.h"
#include "common/AppShell.h"
#include "outside/entcore/Entity.h"
#include "view/LentraxView.h"

#include "platform/afx/AfxRes.h"
#include "platform/afx/DockBar.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/Font.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ToolTipCtrl.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "settings/LoadSaveSettings.h"
#include "settings/ProgramSettings.h"
#include "view/PageWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct FrameBarsRoad : ::testing::TestWithParam<LANGID> {
    KvScratchFolder home;
    KvScratchFolder temp;
    std::string oldHome;
    LANGID languageBefore = 0;
    CWinApp app{L"KVPTR"};
    // The run sets the view's fit and minimum zoom and the snap modes for
    // the whole process; the tests after this one start from what was.
    CProgramSettings settingsBefore = TheProgramSettings();
    double oldMinimumZoom = KvMinimumZoomWidth();
    // A pick in the text combos sets the entity library's current text.
    double textSizeBefore = CEntity::GetCurrentTextSize();
    WORD originHBefore = CEntity::GetCurrentTextPosiH();
    WORD originVBefore = CEntity::GetCurrentTextPosiV();
    std::unique_ptr<CBatchRun> run;
    CBatchMainFrame* frame = nullptr;
    CString drawing;

    void SetUp() override
    {
        KvSetApplicationModule(L"KVPTR");
        languageBefore = KvResourceLanguage();
        KvSetResourceLanguage(GetParam());
        if (const char* h = std::getenv("KORVANE_HOME"))
            oldHome = h;
        setenv("KORVANE_HOME", home.path.c_str(), 1);
        drawing = batch_test::MakeDrawing(temp, "bars-1.TMP", {false, false});
        // A stale scale the frame must measure over.
        KvSetScreenScale(3.0);
        run = std::make_unique<CBatchRun>();
        CString line;
        line.Format(L"\"/sym\" \"/fmt\" \"%s\" \"1\" 1.000000 0 0 0 0 1 0 0 0", drawing.GetString());
        ASSERT_TRUE(run->Start(line));
        frame = dynamic_cast<CBatchMainFrame*>(AfxGetMainWnd());
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(0, 0, 1000, 800);
        frame->ShowWindow(SW_SHOW);
        Settle();
    }
    void TearDown() override
    {
        run.reset();
        CPDFuncManager::Reset();
        CPDFuncManager::SetCommandSelection(FALSE);
        CBatchDoc::s_pRun = nullptr;
        TheProgramSettings() = settingsBefore;
        HandCircuitLineDefaults(settingsBefore);
        CEntity::SetCurrentTextSize(textSizeBefore);
        CEntity::SetCurrentTextPosiH(originHBefore);
        CEntity::SetCurrentTextPosiV(originVBefore);
        CBatchSnapControls::s_nSnapBarShown = 1;
        KvMinimumZoomWidth() = oldMinimumZoom;
        setenv("KORVANE_HOME", oldHome.c_str(), 1);
        KvSetResourceLanguage(languageBefore);
        KvSetApplicationModule(nullptr);
    }

    // Events, then the idle update of the bars' buttons the program's
    // message loop runs when the queue is empty.
    void Settle()
    {
        KvPumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        KvPumpPendingMessages();
        app.OnIdle(0);
        KvPumpPendingMessages();
    }

    // A window's rectangle in the frame's client coordinates.
    CRect InFrame(CWnd* window) const
    {
        CRect r;
        window->GetWindowRect(&r);
        frame->ScreenToClient(&r);
        return r;
    }

    // The pixels of a client rectangle of a window as the screen shows it
    // (the pixels of a window include its non-client strip).
    static std::vector<COLORREF> ClientPixels(CWnd* window, const CRect& part)
    {
        std::vector<COLORREF> pixels;
        int width = 0, height = 0;
        if (!KvScriptedWindowPixels(window->GetSafeHwnd(), pixels, width, height))
            return {};
        CRect outer;
        window->GetWindowRect(&outer);
        CPoint origin(0, 0);
        window->ClientToScreen(&origin);
        const CPoint shift(origin.x - outer.left, origin.y - outer.top);
        std::vector<COLORREF> out;
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x) {
                const int px = x + shift.x, py = y + shift.y;
                if (px >= 0 && py >= 0 && px < width && py < height)
                    out.push_back(pixels[static_cast<size_t>(py) * width + px]);
            }
        return out;
    }
    static int Count(const std::vector<COLORREF>& pixels, COLORREF colour)
    {
        return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
    }

    // Pixels dark enough to be the ink of a text or picture.
    static int Dark(const std::vector<COLORREF>& pixels)
    {
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](COLORREF c) {
            return GetRValue(c) < 0x70 && GetGValue(c) < 0x70 && GetBValue(c) < 0x70;
        }));
    }
    // A child control's rectangle in its bar's client coordinates.
    static CRect InBar(CWnd* bar, CWnd* control)
    {
        CRect r;
        control->GetWindowRect(&r);
        bar->ScreenToClient(&r);
        return r;
    }

    // The tip shown while the pointer rests on the bar's button.
    static CString TipOverButton(CToolBarEx& bar, int index)
    {
        CRect rect;
        bar.GetItemRect(index, &rect);
        CScriptedMouse mouse(&bar);
        mouse.Move(CPoint(rect.left + 1, rect.top + 1));
        mouse.Move(rect.CenterPoint());
        CScriptedUser::Pump();
        CToolTipCtrl* tip = bar.GetToolTips();
        CString text;
        if (tip != nullptr && ::IsWindowVisible(tip->GetSafeHwnd()))
            text = CDialogDriver::ShownText(tip->GetSafeHwnd());
        mouse.Move(CPoint(rect.left, rect.bottom + 300));
        CScriptedUser::Pump();
        return text;
    }

    // The drawing in a window that stays for the user (the run's own window
    // prints and goes), on page 1.
    CBatchView* OpenStayingView()
    {
        CBatchDoc::s_pRun = run.get();
        auto* docs = new CMultiDocTemplate(IDR_KVPTR_DRAWING, RUNTIME_CLASS(CBatchDoc), RUNTIME_CLASS(CMDIChildWnd),
                                           RUNTIME_CLASS(CStayingBatchView));
        app.AddDocTemplate(docs);
        CDocument* doc = docs->OpenDocumentFile(drawing);
        if (doc == nullptr)
            return nullptr;
        Settle();
        POSITION vp = doc->GetFirstViewPosition();
        return vp != nullptr ? dynamic_cast<CBatchView*>(doc->GetNextView(vp)) : nullptr;
    }

    // The index of a command's button on a bar, -1 when it has none.
    static int ButtonOf(CToolBarEx& bar, UINT id)
    {
        for (int i = 0; i < bar.GetCount(); ++i)
            if (bar.GetItemID(i) == id)
                return i;
        return -1;
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Languages, FrameBarsRoad, ::testing::Values(LANGID{1041}, LANGID{1033}),
                         [](const ::testing::TestParamInfo<LANGID>& info) {
                             return std::string(info.param == 1033 ? "English" : "Japanese");
                         });

// The frame measures the screen scale with the measuring dialog, as the main
// program's does, and makes the bold note font at that scale.
TEST_P(FrameBarsRoad, TheFrameMeasuresTheScreenScaleAndMakesTheNoteFont)
{
    CTestHelpIdDialog measure;
    ASSERT_TRUE(measure.Create(CTestHelpIdDialog::IDD, frame));
    LOGFONTW font{};
    ASSERT_NE(measure.GetFont(), nullptr);
    ASSERT_NE(measure.GetFont()->GetLogFont(&font), 0);
    measure.DestroyWindow();
    ASSERT_NE(font.lfHeight, 0);
    const double expected = std::abs(font.lfHeight) / 12.0;
    EXPECT_DOUBLE_EQ(KvScreenScale(), expected);
    EXPECT_DOUBLE_EQ(KvAppShell().GetScreenScale(), expected);
    ASSERT_NE(KvNoteFont(), nullptr);
    LOGFONTW note{};
    ASSERT_NE(KvNoteFont()->GetLogFont(&note), 0);
    EXPECT_EQ(note.lfHeight, static_cast<LONG>(-14.0 * expected));
    EXPECT_EQ(note.lfWeight, FW_BOLD);
}

TEST_P(FrameBarsRoad, TheFrameMakesItsToolBarsProjectBarAndSymbolList)
{
    const bool english = GetParam() == 1033;
    struct Case {
        CToolBarEx* bar;
        UINT id;
        const wchar_t* english;
        const wchar_t* japanese;
        BOOL shown;
        DWORD docking;
    } cases[] = {
        {&frame->m_wndFormatCommandBar, 33155, L"Format Commands", L"フォーマットコマンド", FALSE, CBRS_ALIGN_ANY},
        {&frame->m_wndPageBar, 33098, L"Page bar", L"ページ・バー", TRUE, CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM},
        {&frame->m_wndFontBar, 33073, L"Font bar", L"フォント・バー", FALSE, CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM},
        {&frame->m_wndCircuitBar, 33085, L"Circuit Bar", L"回路・バー", FALSE, CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM},
        {&frame->m_wndCommandBar, 33070, L"Command bar", L"コマンド・バー", FALSE, CBRS_ALIGN_ANY},
        {&frame->m_wndMainBar, 33069, L"Main bar", L"メイン・バー", TRUE, CBRS_ALIGN_ANY},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.bar->GetSafeHwnd(), nullptr) << c.id;
        EXPECT_EQ(static_cast<UINT>(c.bar->GetDlgCtrlID()), c.id);
        EXPECT_GT(c.bar->GetCount(), 0) << c.id;
        CString caption;
        c.bar->GetWindowText(caption);
        EXPECT_EQ(caption, CString(english ? c.english : c.japanese)) << c.id;
        EXPECT_EQ(c.bar->IsVisible(), c.shown) << c.id;
        EXPECT_EQ(c.bar->m_dwDockStyle, c.docking) << c.id;
        EXPECT_FALSE(c.bar->IsFloating()) << c.id;
        const DWORD style = c.bar->GetBarStyle();
        EXPECT_EQ(style & (CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC),
                  static_cast<DWORD>(CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC))
            << c.id;
        EXPECT_EQ((style & CBRS_GRIPPER) != 0, c.id == 33070) << c.id;
        // The pictures of the main program's bar: 16 x 15 cells.
        EXPECT_EQ(c.bar->m_sizeImage, CSize(16, 15)) << c.id;
    }
    // The shown bars stand on the top dock bar, under the frame's caption.
    for (CToolBarEx* bar : {&frame->m_wndMainBar, &frame->m_wndPageBar}) {
        ASSERT_NE(bar->m_pDockBar, nullptr);
        EXPECT_EQ(static_cast<UINT>(bar->m_pDockBar->GetDlgCtrlID()), static_cast<UINT>(AFX_IDW_DOCKBAR_TOP));
        EXPECT_LT(InFrame(bar).top, 80);
    }

    // The project bar docks on the left with the tree's root, the symbol
    // list at the bottom.
    CString text;
    ASSERT_NE(frame->m_wndProjectBar.GetSafeHwnd(), nullptr);
    EXPECT_EQ(static_cast<UINT>(frame->m_wndProjectBar.GetDlgCtrlID()), 32771u);
    frame->m_wndProjectBar.GetWindowText(text);
    EXPECT_EQ(text, CString(english ? L"Project bar" : L"プロジェクト・バー"));
    EXPECT_TRUE(frame->m_wndProjectBar.IsVisible());
    EXPECT_EQ(frame->m_wndProjectBar.m_dwDockStyle, static_cast<DWORD>(CBRS_ALIGN_ANY));
    ASSERT_NE(frame->m_wndProjectBar.m_pDockBar, nullptr);
    EXPECT_EQ(static_cast<UINT>(frame->m_wndProjectBar.m_pDockBar->GetDlgCtrlID()),
              static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(frame->m_wndProjectBar.m_wndTree.GetItemText(frame->m_wndProjectBar.GetRootTreeItem()),
              CString(english ? L"Workspace" : L"ワークスペース"));
    ASSERT_NE(frame->m_wndSymbolBar.GetSafeHwnd(), nullptr);
    EXPECT_EQ(static_cast<UINT>(frame->m_wndSymbolBar.GetDlgCtrlID()), 32774u);
    frame->m_wndSymbolBar.GetWindowText(text);
    EXPECT_EQ(text, CString(english ? L"Symbol list" : L"シンボル一覧"));
    EXPECT_TRUE(frame->m_wndSymbolBar.IsVisible());
    ASSERT_NE(frame->m_wndSymbolBar.m_pDockBar, nullptr);
    EXPECT_EQ(static_cast<UINT>(frame->m_wndSymbolBar.m_pDockBar->GetDlgCtrlID()),
              static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM));
    // The drawing's window keeps the space between them.
    CRect client;
    frame->GetClientRect(&client);
    const CRect project = InFrame(&frame->m_wndProjectBar);
    const CRect symbols = InFrame(&frame->m_wndSymbolBar);
    EXPECT_EQ(project.left, 0);
    EXPECT_GE(project.Width(), 200);
    EXPECT_GT(symbols.top, client.Height() / 2);
    CRect mdi;
    ::GetWindowRect(frame->m_hWndMDIClient, &mdi);
    frame->ScreenToClient(&mdi);
    EXPECT_GE(mdi.left, project.right);
    EXPECT_LE(mdi.bottom, symbols.top);
    EXPECT_GE(mdi.top, InFrame(&frame->m_wndMainBar).bottom);

    // Shown on a frame wide enough for them, the command bar, the circuit
    // bar and the page bar stand in one row in this order.
    frame->MoveWindow(0, 0, 1920, 800);
    frame->ShowControlBar(&frame->m_wndCommandBar, TRUE, FALSE);
    frame->ShowControlBar(&frame->m_wndCircuitBar, TRUE, FALSE);
    Settle();
    const CRect command = InFrame(&frame->m_wndCommandBar);
    const CRect circuit = InFrame(&frame->m_wndCircuitBar);
    const CRect page = InFrame(&frame->m_wndPageBar);
    EXPECT_EQ(circuit.top, command.top);
    EXPECT_EQ(page.top, circuit.top);
    EXPECT_GE(circuit.left, command.right - 1);
    EXPECT_GE(page.left, circuit.right - 1);
}

TEST_P(FrameBarsRoad, TheBarsPaintTheirPicturesAndTheButtonUnderTheMouse)
{
    CToolBarEx& main = frame->m_wndMainBar;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    // The dark outline of the bars' pictures.
    const COLORREF ink = RGB(0x40, 0x40, 0x40);

    // KVPTR has no Save: after the idle update its picture is embossed in
    // the highlight and shadow colours, without its outline.
    const int save = ButtonOf(main, 57603);
    ASSERT_GE(save, 0);
    EXPECT_FALSE(main.GetToolBarCtrl().IsButtonEnabled(57603));
    CRect box;
    main.GetItemRect(save, &box);
    std::vector<COLORREF> pixels = ClientPixels(&main, box);
    ASSERT_FALSE(pixels.empty());
    EXPECT_GT(Count(pixels, shadow), 10);
    EXPECT_GT(Count(pixels, highlight), 10);
    EXPECT_EQ(Count(pixels, ink), 0);

    // File New is answered: its picture shows with its outline, flat while
    // the mouse is elsewhere.
    const int fileNew = ButtonOf(main, 57600);
    ASSERT_GE(fileNew, 0);
    EXPECT_TRUE(main.GetToolBarCtrl().IsButtonEnabled(57600));
    main.GetItemRect(fileNew, &box);
    pixels = ClientPixels(&main, box);
    EXPECT_GT(Count(pixels, ink), 5);
    const CRect topEdge(box.left, box.top, box.right - 1, box.top + 1);
    const CRect bottomEdge(box.left + 1, box.bottom - 1, box.right, box.bottom);
    EXPECT_EQ(Count(ClientPixels(&main, topEdge), highlight), 0);
    EXPECT_EQ(Count(ClientPixels(&main, bottomEdge), shadow), 0);

    // Under the mouse it is raised: highlight along its top edge, shadow
    // along its bottom edge.
    CScriptedMouse mouse(&main);
    mouse.Move(box.CenterPoint());
    Settle();
    EXPECT_EQ(main.GetHotItem(), fileNew);
    EXPECT_GE(Count(ClientPixels(&main, topEdge), highlight), box.Width() - 3);
    EXPECT_GE(Count(ClientPixels(&main, bottomEdge), shadow), box.Width() - 3);
    // Away from the bar, the bar's next tick lays it flat again.
    mouse.Move(CPoint(box.left, box.bottom + 200));
    main.SendMessage(WM_TIMER, CToolBarEx::kHotTimer);
    Settle();
    EXPECT_EQ(main.GetHotItem(), -1);
    EXPECT_EQ(Count(ClientPixels(&main, topEdge), highlight), 0);

    // The page bar paints its pictures too.
    CRect pageBox;
    frame->m_wndPageBar.GetItemRect(0, &pageBox);
    pixels = ClientPixels(&frame->m_wndPageBar, pageBox);
    ASSERT_FALSE(pixels.empty());
    EXPECT_LT(Count(pixels, face), static_cast<int>(pixels.size()) - 10);
    if (const char* picture = std::getenv("KV_KVPTR_BARS_PICTURE"))
        KvScriptedWindowPicture(frame->GetSafeHwnd(), picture);
}

TEST_P(FrameBarsRoad, TheFontCircuitAndPageBarsCarryTheirControls)
{
    const bool english = GetParam() == 1033;
    frame->MoveWindow(0, 0, 1280, 800);
    frame->ShowControlBar(&frame->m_wndFontBar, TRUE, FALSE);
    frame->ShowControlBar(&frame->m_wndCircuitBar, TRUE, FALSE);
    CBatchView* view = OpenStayingView();
    ASSERT_NE(view, nullptr);
    // The page loop turns to the second page; the page combo, told by the
    // view, lists the drawing's pages with the shown one chosen.
    ASSERT_TRUE(view->GoToPage(2));
    Settle();
    CBarSlotControls& c = frame->m_controls;
    struct Case {
        CToolBarEx* bar;
        int slot;
        CWnd* control;
        UINT id;
        int slotWidth;  // the control's width and the gap after it
    } cases[] = {
        {&frame->m_wndFontBar, 0, &c.m_wndFontCombo, 32952, 133},
        {&frame->m_wndFontBar, 1, &c.m_wndSizeCombo, 32967, 53},
        {&frame->m_wndFontBar, 2, &c.m_wndAngleCombo, 32968, 53},
        {&frame->m_wndFontBar, 3, &c.m_wndTextOrgCombo, 32971, 59},
        {&frame->m_wndCircuitBar, 6, &c.m_wndPhaseCombo, 33062, english ? 81 : 59},
        {&frame->m_wndPageBar, 2, &c.m_wndPageCombo, 33172, 203},
    };
    for (const Case& k : cases) {
        ASSERT_NE(k.control->GetSafeHwnd(), nullptr) << k.id;
        EXPECT_EQ(k.control->GetParent(), static_cast<CWnd*>(k.bar)) << k.id;
        EXPECT_TRUE(k.control->IsWindowVisible()) << k.id;
        EXPECT_EQ(k.bar->GetItemID(k.slot), k.id);
        CRect item;
        k.bar->GetItemRect(k.slot, &item);
        EXPECT_EQ(item.Width(), k.slotWidth) << k.id;
        const CRect placed = InBar(k.bar, k.control);
        EXPECT_EQ(placed.left, item.left) << k.id;
        EXPECT_EQ(placed.top, item.top + 1) << k.id;
        // The control paints its entry: ink inside its box on the screen.
        CRect field = placed;
        field.bottom = field.top + std::min(field.Height(), item.Height() - 2);
        EXPECT_GT(Dark(ClientPixels(k.bar, field)), 8) << k.id;
    }
    // The page combo stands in the slot; the page input waits hidden.
    EXPECT_FALSE(c.m_wndPageInput.IsWindowVisible());

    // The phase combo lists the four counts and shows the current one.
    ASSERT_EQ(c.m_wndPhaseCombo.GetCount(), 4);
    const wchar_t* phases[2][4] = {{L"単相", L"二相", L"三相", L"四相"},
                                   {L"1 Phase", L"2 Phases", L"3 Phases", L"4 Phases"}};
    for (int i = 0; i < 4; ++i) {
        CString text;
        c.m_wndPhaseCombo.GetLBText(i, text);
        EXPECT_EQ(text, CString(phases[english ? 1 : 0][i]));
    }
    EXPECT_EQ(c.m_wndPhaseCombo.GetCurSel(), TheProgramSettings().circuit.phase - 1);
    // The font combo shows the current text font.
    CString face;
    ASSERT_GE(c.m_wndFontCombo.GetCurSel(), 0);
    c.m_wndFontCombo.GetLBText(c.m_wndFontCombo.GetCurSel(), face);
    EXPECT_EQ(face.Left(CEntity::GetCurrentTextFontName().GetLength()).CompareNoCase(CEntity::GetCurrentTextFontName()), 0);
    // The page combo lists the drawing's two pages, the view's page chosen.
    EXPECT_TRUE(c.m_wndPageCombo.IsWindowEnabled());
    EXPECT_EQ(c.m_wndPageCombo.GetCount(), 2);
    EXPECT_EQ(c.m_wndPageCombo.GetCurSel(), 1);
    CString second;
    c.m_wndPageCombo.GetLBText(1, second);
    EXPECT_EQ(second.Left(2), CString(L"2."));
    if (const char* picture = std::getenv("KV_KVPTR_CONTROLS_PICTURE"))
        KvScriptedWindowPicture(frame->GetSafeHwnd(), picture);
}

TEST_P(FrameBarsRoad, APickInTheBarsControlsActsAsInTheMainProgram)
{
    frame->ShowControlBar(&frame->m_wndFontBar, TRUE, FALSE);
    frame->ShowControlBar(&frame->m_wndCircuitBar, TRUE, FALSE);
    Settle();
    CBarSlotControls& c = frame->m_controls;

    // Three phases for new circuit lines.
    ASSERT_TRUE(KvUserSelect(c.m_wndPhaseCombo.GetSafeHwnd(), 2));
    Settle();
    EXPECT_EQ(TheProgramSettings().circuit.phase, 3);

    // A size and an origin picked become the current text's.
    const int twenty = c.m_wndSizeCombo.FindStringExact(-1, L"20");
    ASSERT_GE(twenty, 0);
    ASSERT_TRUE(KvUserSelect(c.m_wndSizeCombo.GetSafeHwnd(), twenty));
    Settle();
    EXPECT_EQ(CEntity::GetCurrentTextSize(), 20.0);
    ASSERT_TRUE(KvUserSelect(c.m_wndTextOrgCombo.GetSafeHwnd(), 8));
    Settle();
    WORD h = 0, v = 0;
    CTextOrgComboBox::IndexToOrigin(8, h, v);
    EXPECT_EQ(CEntity::GetCurrentTextPosiH(), h);
    EXPECT_EQ(CEntity::GetCurrentTextPosiV(), v);
    // What the select command asks of the frame, the combos answer.
    EXPECT_EQ(frame->SendMessage(FM_GETSIZEINDEX), twenty);
    EXPECT_EQ(frame->SendMessage(FM_GETORIGININDEX), 8);

    // On the second page, the first picked in the page combo: the view
    // shows it, and the combo keeps the pick.
    CBatchView* view = OpenStayingView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GoToPage(2));
    Settle();
    ASSERT_EQ(c.m_wndPageCombo.GetCurSel(), 1);
    ASSERT_TRUE(KvUserSelect(c.m_wndPageCombo.GetSafeHwnd(), 0));
    Settle();
    EXPECT_EQ(view->GetViewPageNo(), 1);
    EXPECT_EQ(c.m_wndPageCombo.GetCurSel(), 0);
}

TEST_P(FrameBarsRoad, EveryButtonOfTheBarsShowsItsTip)
{
    const bool english = GetParam() == 1033;
    frame->MoveWindow(0, 0, 1280, 800);
    for (int i = 0; i < CBatchMainFrame::kToolBarCount; ++i)
        frame->ShowControlBar(frame->ToolBarAt(i), TRUE, FALSE);
    Settle();
    // Some tips as the main program writes them.
    struct Known {
        UINT id;
        const wchar_t* english;
        const wchar_t* japanese;
    } known[] = {
        {57601, L"Open", L"開く"},
        {33100, L"Top Page", L"先頭ページ"},
        {32979, L"Bold letter", L"太字"},
        {33056, L"Connect Line", L"接続線"},
        {32812, L"Data Selection", L"データ選択"},
        {32799, L"Line", L"線"},
        {32829, L"Box", L"矩形"},
        {32885, L"Notes", L"注記"},
        {33055, L"Electric Commands", L"電気コマンド"},
        {33151, L"Drawing Information Default Setting", L"図番付随情報のデフォルト・セット"},
    };
    int buttons = 0;
    for (int b = 0; b < CBatchMainFrame::kToolBarCount; ++b) {
        CToolBarEx& bar = *frame->ToolBarAt(b);
        for (int i = 0; i < bar.GetCount(); ++i) {
            UINT id = 0, style = 0;
            int image = 0;
            bar.GetButtonInfo(i, id, style, image);
            if ((style & TBBS_SEPARATOR) != 0 || id == 0)
                continue;
            ++buttons;
            const CString tip = TipOverButton(bar, i);
            EXPECT_FALSE(tip.IsEmpty()) << id;
            for (const Known& k : known) {
                if (k.id == id) {
                    EXPECT_EQ(tip, CString(english ? k.english : k.japanese)) << id;
                }
            }
        }
    }
    EXPECT_GT(buttons, 50);
}
