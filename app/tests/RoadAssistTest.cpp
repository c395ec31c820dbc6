// The construction commands in the started program, with command selection
// on as the batch print program has it: Division Between 2 Points, Drawing
// Auxiliary Line, Drawing Auxiliary Grid, Partial Line Delete and Cross
// Section and Object Expansion/Reduction chosen from the Commands menu and driven by the scripted mouse,
// and Insert Division Points from the select command's context menu on a line.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/CommandHost.h"
#include "commands/InputBase.h"
#include "commands/PDFuncManager.h"
#include "common/NumberText.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/IPoint.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "tools/AssistGridDialog.h"
#include "tools/AssistTools.h"
#include "tools/PDAssistLine.h"
#include "tools/PDExpansion.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

class AppRoadAssist : public KvRoadTest {};

// Starts the program on one drawing and keeps plain pointers to its frame, view and first page.
// They belong to the running program, so they must not be used after Shutdown. The helpers
// dereference view and page without a check, so a test may call them only after Start returned
// true.
struct KvAssistRoadRun {
    CLentraxApp app;
    CMainFrame* frame = nullptr;
    CLentraxView* view = nullptr;
    CDataContainer* page = nullptr;

    // A failed ASSERT leaves the test before its closing lines, but this still runs and resets the
    // command manager. The body of a destructor runs before the members go, so app still exists at
    // this point.
    ~KvAssistRoadRun() { CPDFuncManager::Reset(); }

    // Passes the path as a command line, in quotes so that a folder name with spaces stays one
    // argument. The return value covers every pointer the tests use, so one ASSERT_TRUE on it is
    // enough.
    bool Start(const CString& path)
    {
        app.m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
        if (!app.InitInstance())
            return false;
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        view = dynamic_cast<CLentraxView*>(app.GetActiveView());
        page = view != nullptr ? view->GetDocument()->GetPageData(1) : nullptr;
        // A click too soon after the page becomes active counts as part of the activation, so the
        // wait comes before a test sends its first one.
        KvWaitUntilTheViewTakesClicks();
        return frame != nullptr && view != nullptr && page != nullptr;
    }
    // Takes page coordinates to the client pixels the mouse needs: first the view's
    // world-to-device mapping, then the scroll position. The result is whole pixels, which is why
    // positions that come from clicks are compared with a tolerance or a bound.
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    // Collects the page's entities of one type in list order, so back() is the one nearest the
    // list's end. The cast also accepts classes derived from T. The vector is a snapshot: call
    // again after a command or an undo, because both change the list.
    template <class T>
    std::vector<T*> All() const
    {
        std::vector<T*> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
            if (auto* e = dynamic_cast<T*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
                out.push_back(e);
        return out;
    }
};

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadAssist);

TEST_P(AppRoadAssist, PointsLinesAndAGridLandOnThePageFromTheCommandsMenu)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "assist.pdn");
    // Objects are destroyed in reverse order of declaration, so the folder and this link outlive
    // the run that is declared after them.
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvAssistRoadRun run;
    ASSERT_TRUE(run.Start(path));
    CWinApp* app = AfxGetApp();
    // The number of divisions is kept in the program's profile, outside this run, so the old value
    // is read first and written back at the end of the test. The 2 is what gets saved when no
    // value is stored.
    const UINT savedSepnum = app->GetProfileInt(L"ASSIST", L"SEPNUM", 2);
    app->WriteProfileInt(L"ASSIST", L"SEPNUM", 4);
    CPDFuncManager::SetCommandSelection(TRUE);
    CScriptedMouse mouse(run.view);

    // Division Between 2 Points: three points, one undo step.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33371));
    CScriptedUser::Pump();
    // Makes sure the menu choice started this command; otherwise the clicks below would go to some
    // other one.
    ASSERT_NE(dynamic_cast<CPDAssistPointSep*>(CPDFuncManager::GetCurrentTool()), nullptr);
    // Counts are taken before the command and compared as differences, so points already on the
    // page do not matter.
    const size_t pointsBefore = run.All<CIPoint>().size();
    mouse.Click(run.Client(CDoublePoint(400, 1000)));
    CScriptedUser::Pump();
    mouse.Move(run.Client(CDoublePoint(1200, 1000)));
    mouse.Click(run.Client(CDoublePoint(1200, 1000)));
    CScriptedUser::Pump();
    std::vector<CIPoint*> points = run.All<CIPoint>();
    ASSERT_EQ(points.size(), pointsBefore + 3);
    // Four divisions of the 800 units from 400 to 1200 are 200 each, which puts the points at 600,
    // 800 and 1000. The index picks the middle one, at 400 + 2 * 200 = 800; the tolerance allows
    // for the click landing on a whole pixel.
    EXPECT_NEAR(points[pointsBefore + 1]->m_Point.x, 800, 2.0);
    run.view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(run.All<CIPoint>().size(), pointsBefore) << "one undo takes all three";

    // Drawing Auxiliary Line: it starts at the route, so a click places a
    // line; horizontal, whatever an earlier run of the command left.
    CPDAssistLine::CurrentAngle() = 0.0;
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33116));
    CScriptedUser::Pump();
    const size_t linesBefore = run.All<CAssistLine>().size();
    mouse.Move(run.Client(CDoublePoint(600, 700)));
    mouse.Click(run.Client(CDoublePoint(600, 700)));
    CScriptedUser::Pump();
    ASSERT_EQ(run.All<CAssistLine>().size(), linesBefore + 1);
    // The click may snap to the page's grid.
    EXPECT_NEAR(run.All<CAssistLine>().back()->m_Point.y, 700, 25.0);

    // A typed offset is a step the command keeps: Undo moves its base point
    // back and takes the offset line off the page, and the command runs on;
    // Redo brings both again.
    auto basePoint = [] {
        // The running command is looked up again on each call, not kept, because undo and redo may
        // not leave the same one running. If the command has ended the result is (-1, -1), so the
        // comparisons below fail instead of reading a stale pointer.
        auto* tool = dynamic_cast<CPDAssistLine*>(CPDFuncManager::GetCurrentTool());
        return tool != nullptr ? tool->BasePoint() : CDoublePoint(-1, -1);
    };
    const CDoublePoint base = basePoint();
    // Shows that the command is still running after its click, which the typed offset depends on.
    ASSERT_NE(base, CDoublePoint(-1, -1));
    CInputBase& strip = run.frame->TextStatusBar().m_wndInput;
    // The text alone does nothing yet; the Return key sent to the field next hands the offset to
    // the command.
    strip.m_wndFields[0].SetWindowText(L"20");
    KvRoadKeyInField(strip.m_wndFields[0], VK_RETURN);
    // Two more than at the start: the clicked line and the one placed by the offset.
    ASSERT_EQ(run.All<CAssistLine>().size(), linesBefore + 2);
    const CDoublePoint offset = basePoint();
    // The base point has to have moved, or the undo check below would hold without proving
    // anything.
    ASSERT_NE(offset, base);
    run.view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(run.All<CAssistLine>().size(), linesBefore + 1);
    // Compared exactly: undo must restore the stored point, not compute a near one.
    EXPECT_EQ(basePoint(), base);
    run.view->SendMessage(WM_COMMAND, ID_EDIT_REDO, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(run.All<CAssistLine>().size(), linesBefore + 2);
    EXPECT_EQ(basePoint(), offset);

    // Drawing Auxiliary Grid: the range dragged, the pitches asked.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33335));
    CScriptedUser::Pump();
    CScriptedUser user;
    // Pitches of 400 page units, typed in the user's unit.
    CString pitch;
    // Divides by the unit factor because the dialog takes the user's unit: with a factor of 10,
    // the 400 page units are typed as 40.
    pitch.Format(L"%g", 400.0 / TheCommandViewState().unitFactor);
    // The answer is registered before the clicks, since the dialog opens while they are being
    // handled.
    user.OnDialog(CAssistGridDialog::IDD, [&](CDialogDriver& d) {
        d.SetText(CAssistGridDialog::IDC_X_PITCH, pitch);
        d.SetText(CAssistGridDialog::IDC_Y_PITCH, pitch);
        d.Select(CAssistGridDialog::IDC_GRID_TYPE, CAssistGridDialog::TypeDot);
        d.Click(IDOK);
    });
    const size_t dotsBefore = run.All<CIPoint>().size();
    mouse.Click(run.Client(CDoublePoint(200, 200)));
    CScriptedUser::Pump();
    mouse.Move(run.Client(CDoublePoint(1000, 1000)));
    mouse.Click(run.Client(CDoublePoint(1000, 1000)));
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{CAssistGridDialog::IDD});
    // A range of 800 by 800 at a pitch of 400 has room for up to 3 by 3 dots. Only four are
    // required, so a corner shifted slightly by pixels or snapping, which could cost a row and a
    // column, does not fail the test.
    EXPECT_GE(run.All<CIPoint>().size(), dotsBefore + 4);

    // Puts the user's stored number back, so later tests do not divide by 4.
    app->WriteProfileInt(L"ASSIST", L"SEPNUM", savedSepnum);
    // Command selection is static state of the manager and outlives this run, so it is switched
    // off again for the tests that follow.
    CPDFuncManager::SetCommandSelection(FALSE);
    Shutdown(run.app);
}

TEST_P(AppRoadAssist, InsertDivisionPointsFromTheContextMenuOfALine)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "division.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvAssistRoadRun run;
    ASSERT_TRUE(run.Start(path));
    // A line stores only its end point; its start is the move pen ahead of it in the list. The pen
    // is therefore added first, and the line is also linked to it through m_pStart.
    auto* pen = new CMovePen(CDoublePoint(400, 1200));
    run.page->m_pList->AddTail(pen);
    auto* line = new CLine(CDoublePoint(1200, 1200));
    line->m_pStart = pen;
    run.page->m_pList->AddTail(line);
    run.view->Invalidate();
    CScriptedUser::Pump();
    KvWaitUntilTheViewTakesClicks();

    CScriptedMouse mouse(run.view);
    // A point on the line away from both ends, so the click picks the line itself.
    mouse.Click(run.Client(CDoublePoint(700, 1200)));
    CScriptedUser::Pump();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    KvWaitUntilTheViewTakesClicks();
    CScriptedUser user;
    // Starts as true so that the check below fails if the dialog never opened.
    bool angleEnabled = true;
    user.OnDialog(CDivisionDialog::IDD, [&](CDialogDriver& d) {
        angleEnabled = d.IsEnabled(CDivisionDialog::IDC_ANGLE);
        d.SetText(CDivisionDialog::IDC_COUNT, L"4");
        d.Click(IDOK);
    });
    const size_t before = run.All<CIPoint>().size();
    // The select command's menu opens on a grip of the line: its end.
    user.QueuePopupMenuChoice(33186);
    // The menu choice is queued ahead of this click because the popup menu is served while the
    // click is handled.
    mouse.Click(run.Client(CDoublePoint(1200, 1200)), MK_RBUTTON);
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{CDivisionDialog::IDD});
    EXPECT_FALSE(angleEnabled) << "a line has no start angle";
    // Four divisions of the line from 400 to 1200 give inner points at 600, 800 and 1000. The
    // check is a lower bound, so it also accepts further points, such as ones at the ends.
    EXPECT_GE(run.All<CIPoint>().size(), before + 3);
    Shutdown(run.app);
}

TEST_P(AppRoadAssist, PartialDeleteAndCrossSectionCutLinesFromTheMenu)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "cut.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvAssistRoadRun run;
    ASSERT_TRUE(run.Start(path));
    // Adds a pen and its line in the order the page needs and returns the line, so a test can
    // later ask whether that very object is still on the page.
    auto addLine = [&](CDoublePoint a, CDoublePoint b) {
        auto* pen = new CMovePen(a);
        run.page->m_pList->AddTail(pen);
        auto* line = new CLine(b);
        line->m_pStart = pen;
        run.page->m_pList->AddTail(line);
        return line;
    };
    // A line crossed twice, and a pipe of two parallel lines.
    CLine* crossed = addLine(CDoublePoint(400, 1600), CDoublePoint(1200, 1600));
    // These two uprights cross the line at x = 600 and x = 1000 and so divide it into 400 to 600,
    // 600 to 1000 and 1000 to 1200.
    addLine(CDoublePoint(600, 1400), CDoublePoint(600, 1800));
    addLine(CDoublePoint(1000, 1400), CDoublePoint(1000, 1800));
    CLine* lower = addLine(CDoublePoint(400, 800), CDoublePoint(1400, 800));
    CLine* upper = addLine(CDoublePoint(400, 1000), CDoublePoint(1400, 1000));
    run.view->Invalidate();
    CScriptedUser::Pump();
    CPDFuncManager::SetCommandSelection(TRUE);
    CScriptedMouse mouse(run.view);
    // Looks for the object itself, not for an equal one, so an entity replaced by a copy counts as
    // gone.
    auto onPage = [&](CEntity* e) { return run.page->m_pList->Find(e) != nullptr; };

    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33129));
    CScriptedUser::Pump();
    const size_t linesBefore = run.All<CLine>().size();
    mouse.Move(run.Client(CDoublePoint(800, 1600)));
    // x = 800 lies between the crossings, so the stretch from 600 to 1000 is the part to be
    // deleted.
    mouse.Click(run.Client(CDoublePoint(800, 1600)));
    CScriptedUser::Pump();
    EXPECT_FALSE(onPage(crossed));
    // The original line goes and the pieces 400 to 600 and 1000 to 1200 come, which is one line
    // more in total.
    EXPECT_EQ(run.All<CLine>().size(), linesBefore + 1) << "two pieces in place of the line";
    // The list alone would not show a view left unpainted, so the spot of the click is also
    // checked for ink.
    EXPECT_FALSE(KvRoadInkAt(run.view, CDoublePoint(800, 1600)));

    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33393));
    CScriptedUser::Pump();
    const size_t arcsBefore = run.All<CArc>().size();
    mouse.Move(run.Client(CDoublePoint(700, 800)));
    // The first click lies on the lower line, y = 800, and the second on the upper one, y = 1000.
    // Both lines have to be hit, as both are expected to be replaced.
    mouse.Click(run.Client(CDoublePoint(700, 800)));
    CScriptedUser::Pump();
    mouse.Move(run.Client(CDoublePoint(1000, 1000)));
    mouse.Click(run.Client(CDoublePoint(1000, 1000)));
    CScriptedUser::Pump();
    EXPECT_FALSE(onPage(lower));
    EXPECT_FALSE(onPage(upper));
    EXPECT_EQ(run.All<CArc>().size(), arcsBefore + 6);

    CPDFuncManager::SetCommandSelection(FALSE);
    Shutdown(run.app);
}

TEST_P(AppRoadAssist, ObjectExpansionStretchesALineAndMovesACircleFromTheMenu)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "stretch.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvAssistRoadRun run;
    ASSERT_TRUE(run.Start(path));
    // Only the end at x = 1200 will lie in the range picked below, which begins at x = 1000. The
    // start at 400 stays outside, so this line is stretched and not moved.
    auto* pen = new CMovePen(CDoublePoint(400, 1600));
    run.page->m_pList->AddTail(pen);
    auto* line = new CLine(CDoublePoint(1200, 1600));
    line->m_pStart = pen;
    run.page->m_pList->AddTail(line);
    // A short line wholly in the range moves whole, its move pen with it.
    auto* shortPen = new CMovePen(CDoublePoint(1250, 1700));
    run.page->m_pList->AddTail(shortPen);
    auto* shortLine = new CLine(CDoublePoint(1350, 1700));
    shortLine->m_pStart = shortPen;
    run.page->m_pList->AddTail(shortLine);
    // With radius 40 the circle spans 1260 to 1340 by 1560 to 1640, wholly inside the range, so it
    // moves as a whole.
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(1300, 1600);
    circle->m_dRadius = 40;
    run.page->m_pList->AddTail(circle);
    run.view->Invalidate();
    CScriptedUser::Pump();
    CPDFuncManager::SetCommandSelection(TRUE);
    CScriptedMouse mouse(run.view);
    auto onPage = [&](CEntity* e) { return run.page->m_pList->Find(e) != nullptr; };

    const size_t pensBefore = run.All<CMovePen>().size();
    const size_t linesBefore = run.All<CLine>().size();
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33593));
    CScriptedUser::Pump();
    ASSERT_NE(dynamic_cast<CPDExpansion*>(CPDFuncManager::GetCurrentTool()), nullptr);
    // The two clicks are opposite corners of the range, 1000 to 1450 by 1400 to 1800.
    mouse.Move(run.Client(CDoublePoint(1000, 1400)));
    mouse.Click(run.Client(CDoublePoint(1000, 1400)));
    CScriptedUser::Pump();
    mouse.Move(run.Client(CDoublePoint(1450, 1800)));
    mouse.Click(run.Client(CDoublePoint(1450, 1800)));
    CScriptedUser::Pump();
    // The line with one end in the range is marked 2, the circle wholly inside it 1.
    EXPECT_EQ(line->m_nSelect, 2);
    EXPECT_EQ(circle->m_nSelect, 1);
    // The decision bar's button.
    run.view->SendMessage(WM_COMMAND, 32909, 0);
    CScriptedUser::Pump();
    // The target lies 20 units off the line's height on purpose: the checks below want the line to
    // stay at y = 1600 all the same.
    mouse.Move(run.Client(CDoublePoint(1500, 1620)));
    mouse.Click(run.Client(CDoublePoint(1500, 1620)));
    CScriptedUser::Pump();
    // The command puts changed copies on the page in place of the originals, so line and circle no
    // longer stand for what is drawn.
    EXPECT_FALSE(onPage(line));
    EXPECT_FALSE(onPage(circle));
    const std::vector<CLine*> lines = run.All<CLine>();
    ASSERT_FALSE(lines.empty());
    // The checks count on the stretched line being last in the list. The moved short line ends at
    // y = 1700, so another order would fail the check on 1600 below.
    EXPECT_GT(lines.back()->m_Point.x, 1400) << "the end went along with the pointer";
    EXPECT_NEAR(lines.back()->m_Point.y, 1600, 1e-9) << "a horizontal stretch";
    const std::vector<CCircle*> circles = run.All<CCircle>();
    ASSERT_EQ(circles.size(), 1u);
    // Line end and circle must share one shift, whatever its exact size: if the end went from 1200
    // to 1500, the centre would go from 1300 to 1600.
    EXPECT_NEAR(circles[0]->m_ptCenter.x - 1300, lines.back()->m_Point.x - 1200, 1e-9);
    EXPECT_FALSE(onPage(shortLine));
    EXPECT_FALSE(onPage(shortPen)) << "the moved line's pen leaves with it";
    // A moved or stretched line brings a pen of its own, so an old pen left behind would make this
    // count too high.
    EXPECT_EQ(run.All<CMovePen>().size(), pensBefore) << "every line keeps exactly one pen";
    EXPECT_EQ(lines.size(), linesBefore);
    const double shift = circles[0]->m_ptCenter.x - 1300;
    bool movedWhole = false;
    for (CLine* l : lines) {
        // The moved short line is a new object, so it is searched for by position. The entity just
        // before a line gives its start, and both ends must show the same shift: with 300, a start
        // at 1550 and an end at 1650. Having both right also proves that the pen stands directly
        // ahead of its line.
        CEntity* start = run.page->GetPrevEntity(l);
        movedWhole = movedWhole || (start != nullptr && std::fabs(start->GetFirstPoint().x - (1250 + shift)) < 1e-9 &&
                                    std::fabs(l->m_Point.x - (1350 + shift)) < 1e-9);
    }
    EXPECT_TRUE(movedWhole);

    run.view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    CScriptedUser::Pump();
    // The lookup is by identity, so undo has to put the original objects back, not copies equal to
    // them.
    EXPECT_TRUE(onPage(line)) << "one undo brings the page back";
    EXPECT_TRUE(onPage(circle));
    EXPECT_TRUE(onPage(shortLine));
    // The moved copy must have left as well; otherwise there would be two circles.
    EXPECT_EQ(run.All<CCircle>().size(), 1u);
    CPDFuncManager::SetCommandSelection(FALSE);
    Shutdown(run.app);
}

// A dimension stretched at one end shows its new length as the page's scale
// reads it: on a page of 1/1 a tenth of the world length.
TEST_P(AppRoadAssist, ObjectExpansionMeasuresAStretchedDimensionAtThePageScale)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "stretchdim.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvAssistRoadRun run;
    ASSERT_TRUE(run.Start(path));
    auto* dimension = new CMeasurement;
    dimension->m_nKind = 1;
    // The points are 800 units apart, which at a tenth of the world length reads as the text 80
    // set below.
    const CDoublePoint measured[2] = {CDoublePoint(400, 1600), CDoublePoint(1200, 1600)};
    dimension->SetPoints(measured, 2);
    dimension->m_ptPos = dimension->m_ptMid = CDoublePoint(800, 1750);
    dimension->m_dHeight = 150.0;
    dimension->m_dDist = 20.0;
    dimension->m_dAmount = 30.0;
    dimension->m_dArrow = 30.0;
    dimension->m_nKeta = 0;
    dimension->m_Text.m_ptOrigin = dimension->m_ptPos;
    dimension->m_Text.m_dHeight = 40.0;
    dimension->m_Text.m_Text = CStringEx(L"80");
    run.page->m_pList->AddTail(dimension);
    run.view->Invalidate();
    CScriptedUser::Pump();
    CPDFuncManager::SetCommandSelection(TRUE);
    CScriptedMouse mouse(run.view);

    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33593));
    CScriptedUser::Pump();
    ASSERT_NE(dynamic_cast<CPDExpansion*>(CPDFuncManager::GetCurrentTool()), nullptr);
    mouse.Move(run.Client(CDoublePoint(1000, 1400)));
    mouse.Click(run.Client(CDoublePoint(1000, 1400)));
    CScriptedUser::Pump();
    // This range ends at y = 1700, so it holds the measured point (1200, 1600) but neither the
    // other one at x = 400 nor the text position at (800, 1750). That makes it a stretch of one
    // end.
    mouse.Move(run.Client(CDoublePoint(1450, 1700)));
    mouse.Click(run.Client(CDoublePoint(1450, 1700)));
    CScriptedUser::Pump();
    run.view->SendMessage(WM_COMMAND, 32909, 0);
    CScriptedUser::Pump();
    mouse.Move(run.Client(CDoublePoint(1500, 1620)));
    mouse.Click(run.Client(CDoublePoint(1500, 1620)));
    CScriptedUser::Pump();

    EXPECT_EQ(run.page->m_pList->Find(dimension), nullptr) << "the stretched copy took its place";
    const std::vector<CMeasurement*> dimensions = run.All<CMeasurement>();
    ASSERT_EQ(dimensions.size(), 1u);
    const CMeasurement& stretched = *dimensions[0];
    // Guards the two array reads that follow.
    ASSERT_GE(stretched.m_nPointCount, 2);
    EXPECT_NEAR(stretched.m_pPoints[0].x, 400, 1e-9);
    EXPECT_GT(stretched.m_pPoints[1].x, 1400) << "the picked end went along with the pointer";
    CString shown;
    // The expected text is worked out from where the end really landed, since the click falls on
    // whole pixels. An end at 1500 would give (1500 - 400) / 10, shown as 110 in place of the old
    // 80.
    FormatDecimalTrimmed(std::fabs(stretched.m_pPoints[1].x - stretched.m_pPoints[0].x) / 10.0, shown, 0);
    EXPECT_EQ(CString(stretched.m_Text.m_Text), shown);
    CPDFuncManager::SetCommandSelection(FALSE);
    Shutdown(run.app);
}
