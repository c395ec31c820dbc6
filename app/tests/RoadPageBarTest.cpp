// The page bar through the started program: the page box lists the active
// drawing's pages as the user reads them, choosing one shows that page in
// the view, and with the box switched off the number typed into the page
// field shows its page on Enter; a number no page has is refused. Past the
// last page nothing goes further; Alt+Enter on a line makes the next page.

#include "app/MainFrame.h"
#include "app/FrameMessages.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadCursor.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/ElecLine.h"
#include "document/PageComboBox.h"
#include "document/PageInput.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/ToolBar.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "settings/ProgramSettings.h"
#include "symbols/SymbolBar.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kSwitchPageControl = 33175;
constexpr UINT kPagesExceeded = 24332;

// Names and device codes the page records of the three pages get.
void NamePageBarPages(const CString& path)
{
    const wchar_t* names[] = {L"Alpha", L"Beta", L"Gamma"};
    const wchar_t* codes[] = {L"D1", L"", L""};
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    for (short page = 1; page <= 3; ++page) {
        CDLL_Rawfile raw;
        CPageInfo info;
        ASSERT_TRUE(raw.GetPageInfo(file, page, info)) << page;
        info.m_strPageName = names[page - 1];
        info.m_strDeviceCode = codes[page - 1];
        ASSERT_TRUE(raw.WritePageInfo(file, page, info)) << page;
    }
}

std::vector<CString> PageBarComboTexts(CComboBox& combo)
{
    std::vector<CString> texts;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        texts.push_back(text);
    }
    return texts;
}

class AppRoadPageBar : public KvRoadProgramTest {
protected:
    int comboBefore = 1;
    void SetUp() override
    {
        KvRoadProgramTest::SetUp();
        comboBefore = TheProgramSettings().disp.pageSelCombo;
    }
    void TearDown() override
    {
        KvRoadProgramTest::TearDown();
        TheProgramSettings().disp.pageSelCombo = comboBefore;
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadPageBar);

TEST_P(AppRoadPageBar, TheBoxAndTheFieldShowTheChosenPage)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "pagebar.pdn");
    NamePageBarPages(path);
    ASSERT_TRUE(StartProgram(path));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetViewPageNo(), 1);
    CToolBarControls& controls = Frame()->Bars()->m_controls;
    CPageComboBox& combo = controls.m_wndPageCombo;
    CPageInput& field = controls.m_wndPageInput;
    if (TheProgramSettings().disp.pageSelCombo == 0)
        Frame()->SendMessage(WM_COMMAND, kSwitchPageControl, 0);
    CScriptedUser::Pump();
    ASSERT_TRUE(combo.IsWindowVisible());

    // A device code stands in brackets before the name.
    EXPECT_EQ(PageBarComboTexts(combo), (std::vector<CString>{L"1.[D1] Alpha", L"2.Beta", L"3.Gamma"}));
    ASSERT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    ASSERT_TRUE(KvUserSelect(combo.GetSafeHwnd(), 2));
    CScriptedUser::Pump();
    EXPECT_EQ(view->GetViewPageNo(), 3);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 900)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(600, 300)));

    // The box switched off: the field takes its place and follows the view.
    Frame()->SendMessage(WM_COMMAND, kSwitchPageControl, 0);
    CScriptedUser::Pump();
    ASSERT_TRUE(field.IsWindowVisible());
    EXPECT_FALSE(combo.IsWindowVisible());
    CScriptedUser user;
    ASSERT_TRUE(KvUserSetText(field.GetSafeHwnd(), L"2"));
    ASSERT_TRUE(KvUserKey(field.GetSafeHwnd(), VK_RETURN));
    CScriptedUser::Pump();
    EXPECT_EQ(view->GetViewPageNo(), 2);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 600)));
    EXPECT_TRUE(user.MessageBoxes().empty());

    // No page 0: the view says so and stays where it is.
    ASSERT_TRUE(KvUserSetText(field.GetSafeHwnd(), L"0"));
    ASSERT_TRUE(KvUserKey(field.GetSafeHwnd(), VK_RETURN));
    CScriptedUser::Pump();
    EXPECT_EQ(view->GetViewPageNo(), 2);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    CString head;
    head.LoadString(kPagesExceeded);
    head = head.Left(head.Find(L'%'));
    EXPECT_EQ(user.MessageBoxes()[0].text.Find(head), 0) << CStringA(user.MessageBoxes()[0].text).GetString();

    // View > Switching to Page Combo Box again: the box stands on the bar's
    // third slot, below the buttons before it, and shows the view's page.
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kSwitchPageControl));
    CScriptedUser::Pump();
    ASSERT_TRUE(combo.IsWindowVisible());
    EXPECT_FALSE(field.IsWindowVisible());
    CToolBar& bar = Frame()->Bars()->m_wndPageBar;
    CRect slot, placed;
    bar.GetItemRect(2, &slot);
    combo.GetWindowRect(&placed);
    bar.ScreenToClient(&placed);
    EXPECT_EQ(placed.left, slot.left);
    EXPECT_EQ(placed.top, slot.top + 1);
    EXPECT_EQ(slot.Width(), controls.m_rcPageCombo.Width() + 3);
    EXPECT_EQ(combo.GetCurSel(), 1) << "page 2";
    EXPECT_EQ(PageBarComboTexts(combo).size(), 3u);
}

// On the drawing's last page the page field, the Next Page button and the
// next-page key go no further (no page is made on demand); with a symbol
// chosen on the symbol bar, Alt+Enter on a soft-circuit page's line makes
// the next page from the rows below it and shows it in a new window.
TEST_P(AppRoadPageBar, TheLastPageGoesNoFurtherAndAltEnterMakesTheNextPage)
{
    constexpr UINT kNextPage = 33103, kNextPageKey = 33011, kGridDisplay = 32851;
    KvScratchFolder dir;
    ASSERT_TRUE(KvInstallRoadStarterData(home));
    const CString path = KvMakeThreePageRoadDrawing(dir, "last.pdn");
    // Page 3: a soft-circuit ladder, grid from (100, 2770) by 100, a rung on row 5.
    auto* rung = new CElecLine;
    rung->m_ptStart = CDoublePoint(200, 2270);
    rung->m_ptEnd = CDoublePoint(900, 2270);
    rung->m_bHorizontal = 1;
    rung->m_nLineKind = 1;
    rung->m_bConnectStart = rung->m_bConnectEnd = 1;
    KvRoadAddToPage(path, 3, {rung}, [](CPageInfo& info) {
        info.pageKind = 1;
        info.m_strSymbolLibrary = L"STARTER";
        info.gridOriginX = 100;
        info.gridOriginY = 200;
        info.rowCount = 20;
        info.columnCount = 10;
        info.rowPitch = 100;
        info.columnPitch = 100;
    });
    ASSERT_TRUE(StartProgram(path));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GoToPage(3), 1);
    CScriptedUser::Pump();
    CLentraxDoc* doc = view->GetDocument();
    ASSERT_EQ(doc->m_ZbnHeader.pageCount, 3);
    ASSERT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 2270)));
    CScriptedUser user;

    // The field: page 4 is no page of the drawing.
    if (TheProgramSettings().disp.pageSelCombo != 0)
        Frame()->SendMessage(WM_COMMAND, kSwitchPageControl, 0);
    CScriptedUser::Pump();
    CPageInput& field = Frame()->Bars()->m_controls.m_wndPageInput;
    ASSERT_TRUE(KvUserSetText(field.GetSafeHwnd(), L"4"));
    ASSERT_TRUE(KvUserKey(field.GetSafeHwnd(), VK_RETURN));
    CScriptedUser::Pump();
    EXPECT_EQ(view->GetViewPageNo(), 3);
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, 3);
    EXPECT_TRUE(user.MessageBoxes().empty());
    // Next Page is grey on the last page; the next-page key only beeps.
    program->OnIdle(0);
    CScriptedUser::Pump();
    auto* pageBar = dynamic_cast<CToolBar*>(Frame()->GetControlBar(33098));
    ASSERT_NE(pageBar, nullptr);
    EXPECT_FALSE(pageBar->GetToolBarCtrl().IsButtonEnabled(kNextPage));
    view->SendMessage(WM_COMMAND, kNextPageKey, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(view->GetViewPageNo(), 3);
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, 3);

    // Alt+Enter with the pointer on row 5's line: the caution, then page 4.
    bool cautioned = false;
    user.OnDialog(489, [&](CDialogDriver& d) {
        cautioned = true;
        d.Click(IDYES);
    });
    // With the page grid hidden (View > Grid Display) and the coil's cell of
    // the symbol bar chosen, the pointer snaps to the circuit lines.
    if (view->m_bGrid) {
        ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kGridDisplay));
    }
    CSymbolBar& bar = Frame()->Bars()->m_wndSymbolBar;
    Frame()->SendMessage(FM_SETSYMBOLNUMBER, 3);
    CScriptedUser::Pump();
    CSymbolBarCell* cell = nullptr;
    for (int i = 0; i < bar.GetVisibleCount(); ++i)
        if (bar.GetCell(i) != nullptr && bar.GetCell(i)->m_nSymbolNo == 3)
            cell = bar.GetCell(i);
    ASSERT_NE(cell, nullptr);
    CScriptedMouse(cell).Click(CPoint(10, 10));
    CScriptedUser::Pump();
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse(view).Move(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(600, 2270))));
    CScriptedUser::Pump();
    ASSERT_NE(view->m_bOnLineNumber, 0) << "the pointer is not held on the circuit line";
    KvExpectShownCursor(292, POINT{16, 16}, "pointer on a circuit-grid point");
    KvUserSetKeyDown(VK_MENU, TRUE);
    MSG alt{view->GetSafeHwnd(), WM_SYSKEYDOWN, VK_RETURN, 1 | (1 << 29), GetTickCount(), POINT{0, 0}};
    if (!AfxPreTranslateMessage(&alt))
        DispatchMessage(&alt);
    KvUserSetKeyDown(VK_MENU, FALSE);
    CScriptedUser::Pump();
    EXPECT_TRUE(cautioned);
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, 4);
    CLentraxView* shown = ActiveView();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetViewPageNo(), 4);
    // The rung went up to the new page's first line.
    EXPECT_TRUE(KvRoadInkAt(shown, CDoublePoint(600, 2670)));
    EXPECT_FALSE(KvRoadInkAt(shown, CDoublePoint(600, 2270)));
    KvRoadScreenshot(shown, "road-page-from-row.ppm");
}
