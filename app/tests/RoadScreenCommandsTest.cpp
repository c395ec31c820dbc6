// The Screen menu, the page's grid and origin and the page-wide deletions
// through the started program: Setting > Grid... edits the page's grid in
// its dialog and the page shows it; Grid Display and the origin commands
// change the page only when they change something; Figures General View,
// Previous Screens and Range Magnification move the window on the page;
// Delete All Data asks first and is one undo step; the deletion of
// overlapping elements reports what it removed; Create Meta File writes the
// page into an enhanced metafile.

#include "app/MainFrame.h"
#include "app/tests/RoadCursor.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/core/files/File.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr UINT kScreenRoadGridDialog = 282;
constexpr UINT kScreenRoadGrid = 33026;
constexpr UINT kScreenRoadGridDisplay = 32851;
constexpr UINT kScreenRoadOriginCenter = 33027;
constexpr UINT kScreenRoadOriginLowerLeft = 33028;
constexpr UINT kScreenRoadFigures = 32855;
constexpr UINT kScreenRoadPrevious = 32865;
constexpr UINT kScreenRoadRange = 32852;
constexpr UINT kScreenRoadDeleteAll = 33130;
constexpr UINT kScreenRoadOverlapping = 33642;
constexpr UINT kScreenRoadUndo = 57643;
constexpr UINT kScreenRoadMetafile = 33241;
constexpr UINT kScreenRoadMetafileDialog = 378;

class AppRoadScreenCommands : public KvRoadProgramTest {
protected:
    CScriptedUser user;

    void TearDown() override
    {
        KvRoadProgramTest::TearDown();
        CMainFrame::SetSyncScroll(FALSE);
    }

    bool Choose(UINT command)
    {
        const BOOL chosen = KvScriptedMenuChoose(Frame()->GetSafeHwnd(), command);
        CScriptedUser::Pump();
        return chosen != FALSE;
    }
    static CString Caption(CLentraxView* view)
    {
        CString text;
        if (CWnd* frame = view->GetParentFrame())
            frame->GetWindowText(text);
        return text;
    }
    static CDoubleRect Shown(CLentraxView* view)
    {
        CDoubleRect r;
        view->GetVisibleWorldRect(r);
        r.NormalizeRect();
        return r;
    }
    static int Entities(CLentraxView* view) { return static_cast<int>(view->m_pPage->m_pList->GetCount()); }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadScreenCommands);

TEST_P(AppRoadScreenCommands, GridDialogAndGridDisplayEditThePagesGridAndTheOriginCommandsItsOrigin)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "grid.pdn")));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    KvWaitUntilTheViewTakesClicks();
    if (view->m_bGrid) {
        ASSERT_TRUE(Choose(kScreenRoadGridDisplay));
    }
    ASSERT_EQ(view->m_bGrid, 0);
    view->m_pPage->SetModified(FALSE);
    view->UpdateCaption();

    // Origin Center in Page where it already is: the page stays unchanged.
    view->m_nGridOriginMode = 0;
    ASSERT_TRUE(Choose(kScreenRoadOriginCenter));
    EXPECT_FALSE(view->m_pPage->IsModified());
    EXPECT_NE(Caption(view).Right(2), CString(L" *"));
    ASSERT_TRUE(Choose(kScreenRoadOriginLowerLeft));
    EXPECT_EQ(view->m_nGridOriginMode, 1);
    EXPECT_TRUE(view->m_pPage->IsModified());
    EXPECT_EQ(Caption(view).Right(2), CString(L" *"));

    // Setting > Grid...: the dialog shows the page's pitch; new pitches with
    // the grid on, in solid lines, go to the view and change the page.
    CString shownPitchX;
    bool solidComboOn = false, dottedComboOn = true;
    user.OnDialog(kScreenRoadGridDialog, [&](CDialogDriver& d) {
        shownPitchX = d.Text(1138);
        d.SetText(1138, L"40");
        d.SetText(1139, L"60");
        d.Check(1136, BST_CHECKED);
        d.Click(1979);
        solidComboOn = d.IsEnabled(1406);
        dottedComboOn = d.IsEnabled(1405);
        d.Click(IDOK);
    });
    const double pitchBefore = view->m_dGridPitchX;
    ASSERT_TRUE(Choose(kScreenRoadGrid));
    ASSERT_EQ(user.DialogsRun().size(), 1u);
    EXPECT_NEAR(std::wcstod(shownPitchX.GetString(), nullptr), pitchBefore, 1e-9);
    EXPECT_TRUE(solidComboOn);
    EXPECT_FALSE(dottedComboOn);
    EXPECT_EQ(view->m_dGridPitchX, 40.0);
    EXPECT_EQ(view->m_dGridPitchY, 60.0);
    EXPECT_EQ(view->m_bGrid, 1);
    EXPECT_TRUE(view->m_pPage->IsModified());

    // A pitch that is no number is taken as 0, without a message.
    user.OnDialog(kScreenRoadGridDialog, [&](CDialogDriver& d) {
        d.SetText(1138, L"abc");
        d.Click(IDOK);
    });
    ASSERT_TRUE(Choose(kScreenRoadGrid));
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_EQ(view->m_dGridPitchX, 0.0);
    EXPECT_EQ(view->m_dGridPitchY, 60.0);

    // Grid Display turns it off again, for the page and as the default.
    ASSERT_TRUE(Choose(kScreenRoadGridDisplay));
    EXPECT_EQ(view->m_bGrid, 0);
    EXPECT_EQ(TheProgramSettings().grid.disp, 0);
}

TEST_P(AppRoadScreenCommands, FiguresGeneralViewPreviousScreensAndRangeMagnificationMoveTheWindow)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "screen.pdn")));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    KvWaitUntilTheViewTakesClicks();
    const CDoubleRect whole = Shown(view);

    // The page's figures span the A4 border (100, 100)-(2000, 2870); with
    // 20 units around it the window touches that frame on two sides.
    ASSERT_TRUE(Choose(kScreenRoadFigures));
    const CDoubleRect figures = Shown(view);
    const double tolerance = view->DeviceLengthToWorld(3, 0);  // three pixels
    EXPECT_LE(figures.x1, 80.0 + tolerance);
    EXPECT_GE(figures.x2, 2020.0 - tolerance);
    EXPECT_LE(figures.y1, 80.0 + tolerance);
    EXPECT_GE(figures.y2, 2890.0 - tolerance);
    const bool heightBound = std::fabs((figures.y2 - figures.y1) - 2810.0) < tolerance;
    const bool widthBound = std::fabs((figures.x2 - figures.x1) - 1940.0) < tolerance;
    EXPECT_TRUE(heightBound || widthBound);
    EXPECT_LT(figures.x2 - figures.x1, whole.x2 - whole.x1);

    // Previous Screens goes back to the window before.
    ASSERT_TRUE(Choose(kScreenRoadPrevious));
    const CDoubleRect back = Shown(view);
    const double wholeTolerance = view->DeviceLengthToWorld(3, 0);
    EXPECT_NEAR(back.x1, whole.x1, wholeTolerance);
    EXPECT_NEAR(back.x2, whole.x2, wholeTolerance);
    EXPECT_NEAR(back.y1, whole.y1, wholeTolerance);
    EXPECT_NEAR(back.y2, whole.y2, wholeTolerance);

    // Range Magnification takes two corners on the page and shows them.
    ASSERT_TRUE(Choose(kScreenRoadRange));
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 2);
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    auto client = [&](CDoublePoint p) { return view->ScrolledToClient(view->WorldToDevice(p)); };
    mouse.Move(client(CDoublePoint(1200, 1200)));
    mouse.Click(client(CDoublePoint(1200, 1200)));
    CScriptedUser::Pump();
    mouse.Move(client(CDoublePoint(1600, 1500)));
    mouse.Click(client(CDoublePoint(1600, 1500)));
    CScriptedUser::Pump();
    const CDoubleRect range = Shown(view);
    const double rangeTolerance = view->DeviceLengthToWorld(3, 0);
    EXPECT_LE(range.x1, 1200.0 + rangeTolerance);
    EXPECT_GE(range.x2, 1600.0 - rangeTolerance);
    EXPECT_LE(range.y1, 1200.0 + rangeTolerance);
    EXPECT_GE(range.y2, 1500.0 - rangeTolerance);
    EXPECT_LT(range.x2 - range.x1, (back.x2 - back.x1) / 2);
}

TEST_P(AppRoadScreenCommands, DeleteAllDataAsksFirstClearsEveryWindowOfThePageAndOneUndoBringsItBack)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "deleteall.pdn")));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    KvWaitUntilTheViewTakesClicks();
    const int entities = Entities(view);
    ASSERT_GT(entities, 0);
    const CDoublePoint marker(600, 300);
    ASSERT_TRUE(KvRoadInkAt(view, marker));

    CString asked;
    asked.LoadString(24355);
    if (GetParam() == 2) {
        EXPECT_EQ(asked, CString(L"Deletes all the data in the present page. Is it all right?"));
    }
    user.QueueMessageBoxAnswer(IDNO);
    ASSERT_TRUE(Choose(kScreenRoadDeleteAll));
    EXPECT_EQ(user.LastMessageBoxText(), asked);
    EXPECT_EQ(Entities(view), entities);

    // A second window on the page: the deletion clears both.
    Frame()->SendMessage(WM_COMMAND, 57648, 0);  // Window > New Window
    CScriptedUser::Pump();
    CLentraxView* second = ActiveView();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, view);
    KvWaitUntilTheViewTakesClicks();
    ASSERT_TRUE(KvRoadInkAt(second, marker));
    ASSERT_TRUE(KvRoadInkAt(view, marker));
    user.QueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(Choose(kScreenRoadDeleteAll));
    EXPECT_EQ(Entities(second), 0);
    EXPECT_FALSE(KvRoadInkAt(second, marker));
    // The first window repaints by itself, unasked.
    EXPECT_FALSE(KvRoadShownInkAt(view, marker));
    EXPECT_FALSE(KvRoadInkAt(view, marker));
    view = second;

    ASSERT_TRUE(Choose(kScreenRoadUndo));
    EXPECT_GE(Entities(view), entities);
    EXPECT_TRUE(KvRoadInkAt(view, marker));
}

TEST_P(AppRoadScreenCommands, OverlappingElementsGoAndAreCountedAndCreateMetaFileWritesThePage)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "overlap.pdn");
    // A second copy of page 1's marker line, drawn with its own start.
    KvRoadAddToPage(path, 1, {new CMovePen(CDoublePoint(300, 300)), new CLine(CDoublePoint(900, 300))});
    ASSERT_TRUE(StartProgram(path));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    KvWaitUntilTheViewTakesClicks();
    const int entities = Entities(view);

    user.QueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(Choose(kScreenRoadOverlapping));
    EXPECT_EQ(Entities(view), entities - 2);
    ASSERT_GE(user.MessageBoxes().size(), 2u);
    if (GetParam() == 2) {
        EXPECT_EQ(user.LastMessageBoxText(), CString(L"1 overlapping elements were deleted."));
    }
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));

    // Create Meta File: the dialog's chooser names the file, Create writes it.
    const CString emf = dir.File("page.emf");
    user.QueueFileDialogAnswer(emf);
    user.OnDialog(kScreenRoadMetafileDialog, [&](CDialogDriver& d) {
        d.Click(1250);
        d.Click(IDOK);
    });
    ASSERT_TRUE(Choose(kScreenRoadMetafile));
    // The chooser the user meets: its title and the caption of its button.
    ASSERT_FALSE(user.FileDialogsShown().empty());
    const bool english = RoadLanguage() == 1033;
    EXPECT_EQ(user.FileDialogsShown().back().title, english ? L"Select File" : L"ファイルを選択");
    EXPECT_EQ(user.FileDialogsShown().back().okLabel, english ? L"Select (&C)" : L"選択(&C)");
    std::ifstream file(dir.Native("page.emf"), std::ios::binary);
    ASSERT_TRUE(file.good());
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 88u);
    // The header record, with its signature, and more records after it.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes.substr(40, 4), std::string(" EMF"));

    // Edit > Insert New Object: no object server exists here, and the user
    // is told so once, with no failure message after it and the page as it was.
    user.ClearMessageBoxes();
    const int before = Entities(view);
    ASSERT_TRUE(Choose(33242));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(), CString(english ? L"Embedded objects cannot be inserted on this system."
                                                         : L"このシステムではオブジェクトを挿入できません。"));
    EXPECT_EQ(Entities(view), before);
    EXPECT_EQ(view->m_pSelection, nullptr);
}

TEST_P(AppRoadScreenCommands, WithSynchronizedScrollASecondWindowFollowsTheZoomWindowAndThePanning)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "sync.pdn")));
    CLentraxView* first = ActiveView();
    ASSERT_NE(first, nullptr);
    KvWaitUntilTheViewTakesClicks();
    Frame()->SendMessage(WM_COMMAND, 57648, 0);  // Window > New Window
    CScriptedUser::Pump();
    CLentraxView* second = ActiveView();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    KvWaitUntilTheViewTakesClicks();
    ASSERT_TRUE(Choose(33005));  // Screen > Synchronized Scroll
    if (!CMainFrame::IsSyncScroll()) {
        ASSERT_TRUE(Choose(33005));
    }
    ASSERT_TRUE(CMainFrame::IsSyncScroll());
    auto centre = [](CLentraxView* v) { return Shown(v).CenterPoint(); };
    const double pixel = second->DeviceLengthToWorld(1, 0);

    // A zoom window dragged in the second window: the first shows the same
    // place.
    CScriptedMouse mouse(second);
    CRect client;
    second->GetClientRect(&client);
    const CPoint c = client.CenterPoint();
    mouse.Drag(c - CSize(60, 40), c + CPoint(60, 40), 6);
    CScriptedUser::Pump();
    const double zoomedPixel = second->DeviceLengthToWorld(1, 0);
    ASSERT_LT(zoomedPixel, pixel / 2);
    EXPECT_NEAR(centre(first).x, centre(second).x, 3 * zoomedPixel);
    EXPECT_NEAR(centre(first).y, centre(second).y, 3 * zoomedPixel);

    // Panned in scroll mode, the second window takes the first along.
    ASSERT_TRUE(Choose(33003));  // Screen > Scroll
    ASSERT_TRUE(second->m_bPanMode);
    mouse.Move(c);
    CScriptedUser::Pump();
    KvExpectShownCursor(223, POINT{16, 16}, "scroll mode");
    const CDoublePoint before = centre(second);
    mouse.Drag(c, c + CPoint(-50, 70), 5);
    CScriptedUser::Pump();
    const CDoublePoint after = centre(second);
    ASSERT_GT(std::fabs(after.y - before.y), 30 * zoomedPixel);
    EXPECT_NEAR(centre(first).x, after.x, 3 * zoomedPixel);
    EXPECT_NEAR(centre(first).y, after.y, 3 * zoomedPixel);
}
