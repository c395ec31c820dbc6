// The text commands in the started program, with command selection on as the
// batch print program has it: Horizontal Writing marks the clicked position
// on the view while Input String asks the string, and Curved Lettering shows
// the picked circle in red while its dialog is open; both marks go with the
// dialog.

#include "commands/InputBase.h"
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "controls/ComboBoxAc.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Text.h"
#include "platform/afx/WinApp.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "render/PaintState.h"
#include "settings/ProgramSettings.h"
#include "tools/CircumTextInputDialog.h"
#include "tools/TextInputDialog.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Each case starts the whole program on a fresh three-page drawing, switches command selection on,
// picks a command from the real menu and then drives it with scripted mouse clicks. A dialog
// opened by a click is answered from a callback registered beforehand, which also samples the
// screen while the dialog is up. Results are read from two sides, as pixels of the view and as
// objects in the page's list. The run struct holds the application and the pointers into it, and
// every case ends with Shutdown.
class AppRoadTextTools : public KvRoadTest {};

// Pixels are compared for exact equality with this value, so a blended or slightly different red
// does not count.
constexpr COLORREF kRed = RGB(255, 0, 0);

// The pointers are borrowed from the running application and stay null until Start has succeeded.
// They are of no use after Shutdown.
struct KvTextToolsRoadRun {
    CLentraxApp app;
    CMainFrame* frame = nullptr;
    CLentraxView* view = nullptr;
    CDataContainer* page = nullptr;

    // The command state is static and would outlive this run. Resetting it here also covers a case
    // that leaves early through a failed ASSERT, so the next one does not begin with a command
    // still chosen.
    ~KvTextToolsRoadRun()
    {
        CPDFuncManager::SetCommandSelection(FALSE);
        CPDFuncManager::Reset();
    }

    bool Start(const CString& path)
    {
        // The quotes keep a path containing blanks together as one argument.
        app.m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
        if (!app.InitInstance())
            return false;
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        view = dynamic_cast<CLentraxView*>(app.GetActiveView());
        // Without a view the page stays null, and the result below then reports failure instead of
        // a null view being used.
        page = view != nullptr ? view->GetDocument()->GetPageData(1) : nullptr;
        KvWaitUntilTheViewTakesClicks();
        return frame != nullptr && view != nullptr && page != nullptr;
    }
    // Clicks and pixel reads both go through this conversion, so a point clicked in drawing
    // coordinates and a point probed there meet on the same pixel, whatever the scroll position.
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    // Red pixels the view shows in the client box of half-size r around c,
    // once what is pending has been painted.
    int RedAround(CPoint c, int r) const
    {
        // UpdateWindow paints at once if anything is invalid, so GetPixel does not read a stale
        // picture. The box includes both edges: r = 2 looks at 5 by 5, that is 25 pixels, and r =
        // 30 at 61 by 61.
        view->UpdateWindow();
        CClientDC dc(view);
        int red = 0;
        for (int y = c.y - r; y <= c.y + r; ++y)
            for (int x = c.x - r; x <= c.x + r; ++x)
                if (dc.GetPixel(x, y) == kRed)
                    ++red;
        return red;
    }
    // Collects in list order, so an object appended last is found with back(). The dynamic_cast
    // also lets through types derived from T.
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

// The string typed in the frame's character-input box, lent to the dialog.
void TypeInBorrowedBox(CDialogDriver& d, const wchar_t* text)
{
    // The box belongs to the frame, so its control number is asked from the window itself. A
    // failed ASSERT leaves only this helper; the caller's callback goes on to its click on OK.
    CComboBoxAc* box = CComboBoxAc::GetStatusMainCombo();
    ASSERT_NE(box, nullptr);
    d.SetText(::GetDlgCtrlID(box->GetSafeHwnd()), text);
}

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadTextTools);

TEST_P(AppRoadTextTools, HorizontalWritingMarksTheClickedPositionWhileInputStringIsOpen)
{
    // Locals go in reverse order: the run first, then the link, then the folder, so the drawing
    // file is still there while the program is being taken down.
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "text.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvTextToolsRoadRun run;
    ASSERT_TRUE(run.Start(path));
    TheProgramSettings().textinput.compatibleVer4 = 1;
    CPDFuncManager::SetCommandSelection(TRUE);
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33059));
    CScriptedUser::Pump();
    // Stops here if the menu number led to another command, before any click could be misread as a
    // failure of the marking.
    ASSERT_EQ(CPDFuncManager::GetFuncType(), 4);
    ASSERT_EQ(CPDFuncManager::GetFuncKind(), 0);
    const CDoublePoint at(700, 1300);
    // The baseline: with no red within 30 pixels beforehand, red found there later comes from the
    // command.
    ASSERT_EQ(run.RedAround(run.Client(at), 30), 0);

    CScriptedUser user;
    CDoublePoint marked;
    int armPixels = 0;
    int armPixelsAfterRepaint = 0;
    // Registered before the click, because the dialog runs inside the click and the pump after it.
    // Everything captured by reference therefore has to be declared above and outlive that call.
    user.OnDialog(CTextInputDialog::IDD, [&](CDialogDriver& d) {
        // The cross stands where the text will go, ten pixels each way.
        marked = TheDrawingToolState().textPoint;
        const CPoint p = run.Client(marked);
        CClientDC dc(run.view);
        // Nine pixels out is just inside the end of a ten-pixel arm, so four hits prove that all
        // four arms are drawn to almost full length.
        for (const CPoint& q : {CPoint(p.x - 9, p.y), CPoint(p.x + 9, p.y), CPoint(p.x, p.y - 9), CPoint(p.x, p.y + 9)})
            armPixels += dc.GetPixel(q.x, q.y) == kRed ? 1 : 0;
        // A paint meanwhile draws it again.
        run.view->Invalidate();
        // The paint is forced here because the callback holds up the message loop. One sample on
        // each stroke is enough, hence the expected 2; a mark drawn once and not by the paint
        // would give 0.
        run.view->UpdateWindow();
        for (const CPoint& q : {CPoint(p.x - 9, p.y), CPoint(p.x, p.y + 9)})
            armPixelsAfterRepaint += dc.GetPixel(q.x, q.y) == kRed ? 1 : 0;
        TypeInBorrowedBox(d, L"PUMP");
        d.Click(IDOK);
    });
    CScriptedMouse mouse(run.view);
    mouse.Move(run.Client(at));
    mouse.Click(run.Client(at));
    CScriptedUser::Pump();
    // Comparing the whole list also fails if a second dialog came up.
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{CTextInputDialog::IDD});
    // The click may snap to the page's grid.
    EXPECT_NEAR(marked.x, at.x, 25.0);
    // With the click at 700, 1300 a mark from 675 to 725 across and 1275 to 1325 up is accepted.
    // The text itself is held to the marked x, not to the clicked one.
    EXPECT_NEAR(marked.y, at.y, 25.0);
    EXPECT_EQ(armPixels, 4);
    EXPECT_EQ(armPixelsAfterRepaint, 2);
    const std::vector<CText*> texts = run.All<CText>();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(CString(texts.back()->m_Text), CString(L"PUMP"));
    EXPECT_NEAR(texts.back()->m_ptOrigin.x, marked.x, 1e-9);
    // With the dialog the mark has gone, also from later paints.
    run.view->Invalidate();
    run.view->UpdateWindow();
    {
        // The block gives the device context back before Shutdown takes the window away.
        const CPoint p = run.Client(marked);
        CClientDC dc(run.view);
        for (const CPoint& q : {CPoint(p.x - 9, p.y), CPoint(p.x + 9, p.y), CPoint(p.x, p.y - 9)})
            EXPECT_NE(dc.GetPixel(q.x, q.y), kRed) << q.x - p.x << "," << q.y - p.y;
    }
    EXPECT_FALSE(TheDrawingToolState().textFollowUp);
    Shutdown(run.app);
}

TEST_P(AppRoadTextTools, CurvedLetteringShowsThePickedCircleRedWhileItsDialogIsOpen)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "arc.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvTextToolsRoadRun run;
    ASSERT_TRUE(run.Start(path));
    const CDoublePoint centre(1200, 1300);
    const double radius = 150;
    // Put straight into the page's list without a command, so the view has to be invalidated by
    // hand for it to show.
    auto* circle = new CCircle;
    circle->m_ptCenter = centre;
    circle->m_dRadius = radius;
    circle->m_Color = RGB(0, 0, 0);
    run.page->m_pList->AddTail(circle);
    run.view->Invalidate();
    CScriptedUser::Pump();
    const CDoublePoint onCircle(centre.x + radius, centre.y);
    // The circle is clicked at 1350, 1300 but probed at 1200, 1450, a quarter turn away. Red there
    // shows that the circle itself is coloured, not just a spot under the pointer.
    const CDoublePoint top(centre.x, centre.y + radius);
    ASSERT_EQ(run.RedAround(run.Client(top), 2), 0);

    TheProgramSettings().textinput.compatibleVer4 = 1;
    TheProgramSettings().circumStr.instructAngle = 0;
    CPDFuncManager::SetCommandSelection(TRUE);
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33338));
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetFuncType(), 4);
    ASSERT_EQ(CPDFuncManager::GetFuncKind(), 3);

    CScriptedUser user;
    int redDuring = 0;
    user.OnDialog(CCircumTextInputDialog::IDD, [&](CDialogDriver& d) {
        redDuring = run.RedAround(run.Client(top), 2);
        TypeInBorrowedBox(d, L"ROUND");
        d.Click(IDOK);
    });
    CScriptedMouse mouse(run.view);
    mouse.Move(run.Client(onCircle));
    mouse.Click(run.Client(onCircle));
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{CCircumTextInputDialog::IDD});
    // How many of the 25 pixels the line crosses depends on how it is rasterised, so only the
    // presence of red is asked.
    EXPECT_GT(redDuring, 0) << "the picked circle shows in red";
    EXPECT_EQ(run.All<CCircumStr>().size(), 1u);
    // Afterwards the circle is drawn in its own colour, and so are later paints.
    EXPECT_EQ(run.RedAround(run.Client(top), 2), 0);
    run.view->Invalidate();
    run.view->UpdateWindow();
    EXPECT_EQ(run.RedAround(run.Client(top), 2), 0);
    // The red must not be left behind in the colour settings either.
    EXPECT_EQ(TheProgramSettings().objectColors.onMouse, 0xC0C0C0);

    // Three points: the arc through the start point shows red while the
    // dialog is open, and no trace of it stays.
    TheProgramSettings().circumStr.instructAngle = 1;
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33339));
    CScriptedUser::Pump();
    // The clicks fall at 500, 700 and 300 on the same height, giving a half circle of radius 200
    // around the first. It stays clear of the earlier circle, which begins at 1050.
    const CDoublePoint free(500, 1300);
    const double r = 200;
    CDoublePoint arcTop(free.x, free.y + r);
    // Counted after the first lettering was placed, so the new text alone makes the difference of
    // one; an arc left behind would make it two.
    const INT_PTR onPage = run.page->m_pList->GetCount();
    int arcRedDuring = 0;
    user.OnDialog(CCircumTextInputDialog::IDD, [&](CDialogDriver& d) {
        // The clicks may snap: the top of the arc the page shows meanwhile.
        auto* arc = dynamic_cast<CArc*>(run.page->m_pList->GetTail());
        ASSERT_NE(arc, nullptr);
        // Worked out from the arc really on the page, since a snapped click can shift the expected
        // top at 500, 1500. The same point is probed again after the dialog.
        arcTop = CDoublePoint(arc->m_ptCenter.x, arc->m_ptCenter.y + arc->m_dRadius);
        arcRedDuring = run.RedAround(run.Client(arcTop), 2);
        TypeInBorrowedBox(d, L"INNER");
        d.Click(IDOK);
    });
    // Each click is pumped before the next so that the points arrive one by one. The dialog
    // callback runs from within this loop.
    for (const CDoublePoint& p : {free, CDoublePoint(free.x + r, free.y), CDoublePoint(free.x - r, free.y)}) {
        mouse.Move(run.Client(p));
        mouse.Click(run.Client(p));
        CScriptedUser::Pump();
    }
    EXPECT_GT(arcRedDuring, 0) << "the arc of the three points shows in red";
    EXPECT_EQ(run.page->m_pList->GetCount(), onPage + 1) << "only the text stays";
    ASSERT_EQ(run.All<CCircumStr>().size(), 2u);
    EXPECT_EQ(CString(run.All<CCircumStr>().back()->m_Text), CString(L"INNER"));
    run.view->Invalidate();
    EXPECT_EQ(run.RedAround(run.Client(arcTop), 2), 0);
    Shutdown(run.app);
}

// Alter Character String over a framed text along an arc: the walk shows its
// string, and the string typed there replaces it on the page.
TEST_P(AppRoadTextTools, AlterCharacterStringShowsAndChangesATextAlongAnArc)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "alter.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvTextToolsRoadRun run;
    ASSERT_TRUE(run.Start(path));
    // The angles are in radians, so the sweep is a half circle. Radius 100 plus height 30 keeps
    // the text within 1070 to 1330 across and 1170 to 1430 up, well inside the frame drawn later
    // from 1000 to 1400 and 1050 to 1550.
    auto* arcText = new CCircumStr;
    arcText->m_ptCenter = CDoublePoint(1200, 1300);
    arcText->m_dRadius = 100;
    arcText->m_dStartAngle = 0;
    arcText->m_dSweepAngle = M_PI;
    arcText->m_dHeight = 30;
    arcText->SetText(L"ROUND");
    run.page->m_pList->AddTail(arcText);
    run.view->Invalidate();
    CScriptedUser::Pump();

    CPDFuncManager::SetCommandSelection(TRUE);
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33063));
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetFuncType(), 4);
    ASSERT_EQ(CPDFuncManager::GetFuncKind(), 5);
    CScriptedUser user;
    CString shown;
    user.OnDialog(279, [&](CDialogDriver& d) {
        CComboBoxAc* box = CComboBoxAc::GetStatusMainCombo();
        ASSERT_NE(box, nullptr);
        const int id = ::GetDlgCtrlID(box->GetSafeHwnd());
        // Read before the new string is set, since this is the proof that the dialog came up with
        // the text's own string.
        shown = d.Text(id);
        d.SetText(id, L"ROUND 2");
        d.Click(IDOK);
    });
    // A frame around the whole circle takes the text.
    CScriptedMouse mouse(run.view);
    for (const CDoublePoint& corner : {CDoublePoint(1000, 1550), CDoublePoint(1400, 1050)}) {
        mouse.Move(run.Client(corner));
        mouse.Click(run.Client(corner));
        CScriptedUser::Pump();
    }
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{279u});
    EXPECT_EQ(shown, CString(L"ROUND"));
    // Collected anew instead of using arcText, so the check holds whether the command changes the
    // object or puts another in its place. A count of one rules out a copy beside the old text.
    const std::vector<CCircumStr*> now = run.All<CCircumStr>();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(CString(now[0]->m_Text), CString(L"ROUND 2"));
    EXPECT_NEAR(now[0]->m_dRadius, 100, 1e-9);
    Shutdown(run.app);
}

// Change Character Size: a picked text takes the sizes stepped with the Up
// key in the bar at once, a click keeps the size, and Undo brings back the
// text as it was.
TEST_P(AppRoadTextTools, ChangeCharacterSizeStepsWithTheArrowsAndUndoesInOneStep)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "size.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvTextToolsRoadRun run;
    ASSERT_TRUE(run.Start(path));
    auto* text = new CText;
    text->SetText(L"SIZE");
    text->SetPoint(CDoublePoint(800, 1200));
    text->m_dHeight = 40;
    run.page->m_pList->AddTail(text);
    run.view->Invalidate();
    CScriptedUser::Pump();

    CPDFuncManager::SetCommandSelection(TRUE);
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33232));
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetFuncType(), 4);
    ASSERT_EQ(CPDFuncManager::GetFuncKind(), 6);
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(run.view);
    // Ten units right of and above the text's origin, inside its height of 40.
    const CDoublePoint onText(810, 1210);
    mouse.Move(run.Client(onText));
    mouse.Click(run.Client(onText));
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetPointCount(), 1) << "the text is picked";
    CInputBase& strip = run.frame->TextStatusBar().m_wndInput;
    ASSERT_TRUE(strip.IsWindowVisible());
    CWnd& field = strip.m_wndFields[0];
    CString shown;
    field.GetWindowText(shown);
    EXPECT_EQ(shown, CString(L"40"));
    for (int i = 0; i < 2; ++i) {
        MSG msg{};
        msg.hwnd = field.GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_UP;
        // The key takes the road of a real message: the application sees it first, and the field
        // gets it only if it was not consumed. Sending it regardless could count one press twice.
        if (!AfxGetApp()->PreTranslateMessage(&msg))
            field.SendMessage(WM_KEYDOWN, VK_UP, 0);
        CScriptedUser::Pump();
    }
    // Two presses step the height from 40 over 41 to 42, and this is checked before the click that
    // ends the change.
    EXPECT_NEAR(text->m_dHeight, 42, 1e-9) << "the picked text follows the arrows";
    mouse.Move(run.Client(CDoublePoint(1500, 500)));
    mouse.Click(run.Client(CDoublePoint(1500, 500)));
    CScriptedUser::Pump();
    std::vector<CText*> texts;
    // The page may hold other texts, so the string picks out ours; exactly one must remain.
    for (CText* t : run.All<CText>())
        if (CString(t->m_Text) == L"SIZE")
            texts.push_back(t);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0]->m_dHeight, 42, 1e-9);
    // A single Undo has to lead from 42 straight back to 40. If each key press were its own step,
    // 41 would be found.
    run.view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    CScriptedUser::Pump();
    // The earlier pointers are dropped because Undo may have put another object on the page.
    texts.clear();
    for (CText* t : run.All<CText>())
        if (CString(t->m_Text) == L"SIZE")
            texts.push_back(t);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0]->m_dHeight, 40, 1e-9);
    Shutdown(run.app);
}
