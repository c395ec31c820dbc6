// The select command's shape edits and the paste and marking commands as
// the user reaches them in the started program: a grip's context menu
// chooses the edit mode (slide, middle point, radius), one click applies it,
// and one Ctrl+Z takes it back; Connect 2 lines from the two-line menu lets
// the user choose a pattern whose preview leaves nothing of the pattern
// shown before; Edit > Paste Text and Marking come from the menu bar.
#include "app/MainFrameBars.h"
#include "commands/InputBase.h"
#include "app/StyleBar.h"
#include "app/tests/RoadSupport.h"
#include "commands/CornerJoin.h"
#include "commands/CornerPatternDialogs.h"
#include "commands/PDFuncManager.h"
#include "commands/SelectEditModes.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/PageBounds.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/afx/ToolBar.h"
#include "platform/core/files/GlobalMemory.h"
#include "resources/ids/entcore.h"
#include "platform/win/Clipboard.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"
#include "view/ViewClipboard.h"
#include "view/ViewFeedbackSources.h"

#include <cmath>
#include <cstring>
#include <string>
#include <functional>
#include <vector>

namespace {

class AppRoadSelectEdits : public KvRoadTest {};

// The program started on a drawing, its view active and taking clicks.
struct KvSelectEditsRun {
    CLentraxApp app;
    CMainFrame* frame = nullptr;
    CLentraxView* view = nullptr;
    CDataContainer* page = nullptr;

    bool Start(const CString& path)
    {
        app.m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
        if (!app.InitInstance())
            return false;
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        view = dynamic_cast<CLentraxView*>(app.GetActiveView());
        page = view != nullptr ? view->GetDocument()->GetPageData(1) : nullptr;
        KvWaitUntilTheViewTakesClicks();
        return frame != nullptr && view != nullptr && page != nullptr;
    }
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    // One segment put on the page behind the program's back.
    CLine* AddLine(CDoublePoint a, CDoublePoint b)
    {
        auto* start = new CMovePen;
        start->m_Point = a;
        auto* line = new CLine;
        line->m_Point = b;
        line->m_pStart = start;
        page->m_pList->AddTail(start);
        page->m_pList->AddTail(line);
        view->Invalidate();
        CScriptedUser::Pump();
        return line;
    }
    CCircle* AddCircle(CDoublePoint centre, double radius)
    {
        auto* circle = new CCircle;
        circle->m_ptCenter = centre;
        circle->m_dRadius = radius;
        circle->m_dRadius2 = radius;
        page->m_pList->AddTail(circle);
        view->Invalidate();
        CScriptedUser::Pump();
        return circle;
    }
    void Click(CDoublePoint p, UINT button = MK_LBUTTON)
    {
        KvWaitUntilTheViewTakesClicks();
        CScriptedMouse(view).Click(Client(p), button);
        CScriptedUser::Pump();
    }
    // A right click on a grip of the selection, the menu answered with the command.
    void GripMenu(CDoublePoint grip, UINT command)
    {
        CScriptedUser user;
        user.QueuePopupMenuChoice(command);
        Click(grip, MK_RBUTTON);
    }
    void Press(UINT key, bool control = false)
    {
        const HWND focus = ::GetFocus();
        ASSERT_NE(focus, nullptr);
        if (control)
            KvUserSetKeyDown(VK_CONTROL, TRUE);
        KvUserKey(focus, key);
        if (control)
            KvUserSetKeyDown(VK_CONTROL, FALSE);
        CScriptedUser::Pump();
    }
    // The segments of the page that run from a to b (either way round).
    int Segments(CDoublePoint a, CDoublePoint b, double tolerance = 1e-6) const
    {
        auto same = [tolerance](CDoublePoint p, CDoublePoint q) {
            return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance;
        };
        int n = 0;
        CEntity* previous = nullptr;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
            if (e->m_nType == ENTITY_LINE && previous != nullptr) {
                const CDoublePoint s = previous->GetFirstPoint();
                const CDoublePoint t = e->GetFirstPoint();
                n += (same(s, a) && same(t, b)) || (same(s, b) && same(t, a));
            }
            previous = e->m_nType == ENTITY_MOVEPEN || e->m_nType == ENTITY_LINE ? e : nullptr;
        }
        return n;
    }
    std::vector<double> CircleRadii() const
    {
        std::vector<double> radii;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* c = dynamic_cast<CCircle*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
            if (c != nullptr)
                radii.push_back(c->m_dRadius);
        }
        return radii;
    }
    // Ink at the world point as the screen shows it now: nothing is
    // repainted first, so what a preview left behind is seen.
    bool InkNowAt(CDoublePoint p)
    {
        CClientDC dc(view);
        const COLORREF background = KvAppShell().GetBackgroundColor();
        const CPoint at = Client(p);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dc.GetPixel(at.x + dx, at.y + dy) != background)
                    return true;
        return false;
    }
    // Pixels of the rubber band's colour over the paper in the world box,
    // as the screen shows it now.
    int BandPixelsIn(CDoublePoint a, CDoublePoint b)
    {
        CRect box(Client(a), Client(b));
        box.NormalizeRect();
        CClientDC dc(view);
        const COLORREF band = RGB(255, 127, 255);
        const COLORREF paper = KvAppShell().GetBackgroundColor();
        const COLORREF overPaper = RGB(GetRValue(paper) ^ GetRValue(band), GetGValue(paper) ^ GetGValue(band),
                                       GetBValue(paper) ^ GetBValue(band));
        int n = 0;
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x)
                n += dc.GetPixel(x, y) == overPaper;
        return n;
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSelectEdits);

// A rectangle of four segments; the right side is picked and Slide chosen
// at its middle grip: a click to the right moves the side across, the top
// and bottom sides stretch with it, the left side stays, and one Ctrl+Z
// brings the rectangle back.
TEST_P(AppRoadSelectEdits, SlideChosenAtTheMiddleGripStretchesTheTouchingSidesInOneStep)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "slide.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvSelectEditsRun run;
    ASSERT_TRUE(run.Start(path));
    const CDoublePoint a(900, 1000), b(1400, 1000), c(1400, 1600), d(900, 1600);
    run.AddLine(a, b);
    run.AddLine(b, c);
    run.AddLine(c, d);
    run.AddLine(d, a);

    run.Click(CDoublePoint(1400, 1150));
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    ASSERT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 1);
    run.GripMenu(CDoublePoint(1400, 1300), EditModeCommandTable[static_cast<int>(SelectEditMode::Slide)].command);
    ASSERT_EQ(CPDFuncManager::GetEditMode(), static_cast<int>(SelectEditMode::Slide));
    ASSERT_NE(CPDFuncManager::IsDragging(), 0);
    // A click up and to the right: only the part across the side counts.
    run.Click(CDoublePoint(1560, 1420));
    EXPECT_EQ(CPDFuncManager::IsDragging(), 0) << "one click ends the slide";
    EXPECT_EQ(CPDFuncManager::HasSelection(), 0) << "nothing stays picked";

    // The side lands where the click's pixel is; the neighbours follow it exactly.
    double x = 0;
    for (POSITION pos = run.page->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* l = dynamic_cast<CLine*>(static_cast<CEntity*>(run.page->m_pList->GetNext(pos)));
        if (l != nullptr && l->m_Point.x > 1500 && l->m_Point.x < 1620)
            x = l->m_Point.x;
    }
    ASSERT_GT(x, 1500);
    const CDoublePoint b2(x, 1000), c2(x, 1600);
    EXPECT_EQ(run.Segments(b2, c2), 1) << "the side moved across itself only";
    EXPECT_EQ(run.Segments(a, b2), 1) << "the top side stretched";
    EXPECT_EQ(run.Segments(c2, d), 1) << "the bottom side stretched";
    EXPECT_EQ(run.Segments(d, a), 1) << "the far side stayed";
    EXPECT_EQ(run.Segments(b, c) + run.Segments(a, b) + run.Segments(c, d), 0);
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(x, 1300)));
    EXPECT_FALSE(KvRoadInkAt(run.view, CDoublePoint(1400, 1300)));

    run.Press('Z', true);
    EXPECT_EQ(run.Segments(a, b) + run.Segments(b, c) + run.Segments(c, d) + run.Segments(d, a), 4);
    EXPECT_EQ(run.Segments(b2, c2) + run.Segments(a, b2) + run.Segments(c2, d), 0);
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(1400, 1300)));
    EXPECT_FALSE(KvRoadInkAt(run.view, CDoublePoint(x, 1300)));
    Shutdown(run.app);
}

// The shape edits offered at a grip's menu: one click does the edit, the
// mode ends, and one Ctrl+Z takes the whole edit back.
TEST_P(AppRoadSelectEdits, ShapeEditsChosenAtAGripAreOneClickAndOneUndoStep)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "shapes.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvSelectEditsRun run;
    ASSERT_TRUE(run.Start(path));
    const CDoublePoint s(1200, 1000), e(1800, 1000), bend(1500, 1300);
    run.AddLine(s, e);
    run.AddCircle(CDoublePoint(1500, 2000), 150);
    // The click lands where its pixel and the snap put it: a few units off.
    auto near = [](double a, double b) { return std::fabs(a - b) < 60; };
    // The bend of S -> P -> E: the end of the new segment that starts at S.
    auto bent = [&] {
        CEntity* previous = nullptr;
        for (POSITION pos = run.page->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* e2 = static_cast<CEntity*>(run.page->m_pList->GetNext(pos));
            if (e2->m_nType == ENTITY_LINE && previous != nullptr && previous->GetFirstPoint().x == s.x &&
                previous->GetFirstPoint().y == s.y && e2->GetFirstPoint().x != e.x) {
                const CDoublePoint p = e2->GetFirstPoint();
                return near(p.x, bend.x) && near(p.y, bend.y) && run.Segments(s, p) == 1 && run.Segments(p, e) == 1;
            }
            previous = e2->m_nType == ENTITY_MOVEPEN || e2->m_nType == ENTITY_LINE ? e2 : nullptr;
        }
        return false;
    };

    struct Case {
        const char* what;
        CDoublePoint pick;
        CDoublePoint grip;
        SelectEditMode mode;
        CDoublePoint click;
        std::function<bool()> before;
        std::function<bool()> after;
    };
    const Case cases[] = {
        {"middle point addition bends the segment", CDoublePoint(1300, 1000), CDoublePoint(1500, 1000),
         SelectEditMode::MiddlePointAddition, bend, [&] { return run.Segments(s, e) == 1; },
         [&] { return run.Segments(s, e) == 0 && bent(); }},
        {"radius change through the pointer", CDoublePoint(1650, 2000), CDoublePoint(1650, 2000),
         SelectEditMode::RadiusChange, CDoublePoint(1500, 2300),
         [&] { return run.CircleRadii() == std::vector<double>{150.0}; },
         [&] {
             const std::vector<double> r = run.CircleRadii();
             return r.size() == 1 && near(r[0], 300);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.before());
        run.Click(c.pick);
        ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
        ASSERT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 1);
        run.GripMenu(c.grip, EditModeCommandTable[static_cast<int>(c.mode)].command);
        ASSERT_EQ(CPDFuncManager::GetEditMode(), static_cast<int>(c.mode));
        ASSERT_NE(CPDFuncManager::IsDragging(), 0);
        run.Click(c.click);
        EXPECT_TRUE(c.after());
        EXPECT_EQ(CPDFuncManager::IsDragging(), 0) << "one click ends the mode";
        run.Press(VK_ESCAPE);
        run.Press('Z', true);
        EXPECT_TRUE(c.before()) << "one undo step";
    }

    // An auxiliary segment picked and let go goes back behind the others
    // with its move pen before it, so it still runs from its start.
    const CDoublePoint as(1200, 2600), ae(1800, 2600);
    CLine* aux = run.AddLine(as, ae);
    aux->m_nAux = 1;
    static_cast<CMovePen*>(aux->m_pStart)->m_nAux = 1;
    run.Click(CDoublePoint(1500, 2600));
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    ASSERT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 1);
    run.Press(VK_ESCAPE);
    EXPECT_EQ(CPDFuncManager::HasSelection(), 0);
    EXPECT_EQ(run.page->m_pList->GetHead(), aux->m_pStart);
    EXPECT_EQ(run.Segments(as, ae), 1);
    Shutdown(run.app);
}

// Connect 2 lines on two lines crossing inside both: the pattern dialog
// offers four; choosing another one previews it in place, and the pieces
// of the pattern shown before leave the screen.
TEST_P(AppRoadSelectEdits, AConnectPatternChosenInTheDialogReplacesThePreviewOnTheScreen)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "connect.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvSelectEditsRun run;
    ASSERT_TRUE(run.Start(path));
    const CDoublePoint s1(1200, 1000), e1(1800, 1000), s2(1500, 700), e2(1500, 1300), x(1500, 1000);
    const unsigned long long staleBefore = CPageBounds::StaleCount();
    run.AddLine(s1, e1);
    run.AddLine(s2, e2);
    run.Click(CDoublePoint(1300, 1000));
    run.Click(CDoublePoint(1500, 800));
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    ASSERT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 2);

    CScriptedUser user;
    std::vector<CString> items;
    bool firstShown = false, firstGone = false, thirdShown = false;
    user.OnDialog(351, [&](CDialogDriver& d) {
        items = d.Items(1342);
        CScriptedUser::Pump();
        firstShown = run.InkNowAt(CDoublePoint(1350, 1000)) && run.InkNowAt(CDoublePoint(1500, 850));
        d.Select(1342, 2);
        CScriptedUser::Pump();
        firstGone = !run.InkNowAt(CDoublePoint(1350, 1000)) && !run.InkNowAt(CDoublePoint(1500, 850));
        thirdShown = run.InkNowAt(CDoublePoint(1650, 1000)) && run.InkNowAt(CDoublePoint(1500, 1150));
        d.Click(IDOK);
    });
    KvWaitUntilTheViewTakesClicks();
    user.QueuePopupMenuChoice(33189);
    run.Click(e1, MK_RBUTTON);
    EXPECT_EQ(::GetFocus(), run.view->GetSafeHwnd()) << "Decide gives the keyboard back to the view";
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{351u});
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[3], CString(GetParam() == 2 ? L"Pattern4" : L"パターン4"));
    EXPECT_TRUE(firstShown) << "pattern 1 is on the screen when the dialog opens";
    EXPECT_TRUE(firstGone) << "the pieces of pattern 1 leave the screen";
    EXPECT_TRUE(thirdShown) << "pattern 3 is drawn";
    EXPECT_EQ(run.Segments(x, e1), 1);
    EXPECT_EQ(run.Segments(x, e2), 1);
    EXPECT_EQ(run.Segments(s1, x) + run.Segments(s2, x) + run.Segments(s1, e1) + run.Segments(s2, e2), 0);
    // A click on a new piece picks it: the page knows the pieces' new places.
    run.Press(VK_ESCAPE);
    run.Click(CDoublePoint(1650, 1000));
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    ASSERT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 1);
    EXPECT_EQ(CPageBounds::StaleCount(), staleBefore);
    run.Press(VK_ESCAPE);
    run.Press('Z', true);
    EXPECT_EQ(run.Segments(s1, e1) + run.Segments(s2, e2), 2);
    Shutdown(run.app);
}

// Edit > Paste Text with text on the clipboard and nothing picked: one
// click places one text per line at the click, the lines stacked downward;
// the command stays for another placement until ESC; each placement is one
// undo step.
TEST_P(AppRoadSelectEdits, PasteTextFromTheEditMenuPlacesOneTextPerLineAtTheClick)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "pastetext.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvSelectEditsRun run;
    ASSERT_TRUE(run.Start(path));
    {
        std::u16string text = u"AB\tC\r\nD";
        text.push_back(0);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() * sizeof(char16_t));
        std::memcpy(GlobalLock(block), text.data(), text.size() * sizeof(char16_t));
        GlobalUnlock(block);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
    }
    auto texts = [&] {
        std::vector<CText*> found;
        for (POSITION pos = run.page->m_pList->GetHeadPosition(); pos != nullptr;)
            if (auto* t = dynamic_cast<CText*>(static_cast<CEntity*>(run.page->m_pList->GetNext(pos))))
                found.push_back(t);
        return found;
    };
    const HWND frameWindow = run.frame->GetSafeHwnd();

    // With a line picked the item is grey.
    run.Click(CDoublePoint(600, 300));
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    EXPECT_FALSE(KvScriptedMenuChoose(frameWindow, 33291));
    run.Press(VK_ESCAPE);
    ASSERT_EQ(CPDFuncManager::HasSelection(), 0);

    ASSERT_TRUE(KvScriptedMenuChoose(frameWindow, 33291));
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 6);
    const CDoublePoint at(1275, 1825);
    run.Click(at);
    // The click's pixel holds the point to within a pixel or two.
    const double slack = 2.0 * 1000.0 / std::abs(run.view->WorldToDevice(CDoublePoint(1000, 0)).x -
                                                 run.view->WorldToDevice(CDoublePoint(0, 0)).x);
    std::vector<CText*> placed = texts();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(CString(placed[0]->m_Text), CString(L"AB    C"));
    EXPECT_NEAR(placed[0]->GetFirstPoint().x, at.x, slack);
    EXPECT_NEAR(placed[0]->GetFirstPoint().y, at.y, slack);
    EXPECT_EQ(CString(placed[1]->m_Text), CString(L"D"));
    EXPECT_DOUBLE_EQ(placed[1]->GetFirstPoint().x, placed[0]->GetFirstPoint().x);
    EXPECT_LT(placed[1]->GetFirstPoint().y, placed[0]->GetFirstPoint().y) << "the second line stands below the first";
    EXPECT_GT(KvRoadInkInBox(run.view, CDoublePoint(at.x, at.y - 40), CDoublePoint(at.x + 400, at.y + 40)), 0);
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 6) << "the command stays for another placement";

    run.Click(CDoublePoint(1275, 2225));
    EXPECT_EQ(texts().size(), 4u);
    run.Press(VK_ESCAPE);
    EXPECT_NE(CPDFuncManager::GetInterruptType(), 6);
    run.Press('Z', true);
    EXPECT_EQ(texts().size(), 2u) << "one undo step per placement";
    Shutdown(run.app);
}

// Marking from the menu bar (its bar button's status text saying so): two
// corners make one marking of their
// normalised rectangle, drawn on the page, the band showing the rectangle
// meanwhile. The right button steps back: with the option that makes it
// cancel at once off, a right click with one corner held drops the corner
// and keeps the command and a second one ends it; with the option on (as
// installed) one right click ends it.
TEST_P(AppRoadSelectEdits, MarkingFromTheMenuTakesTwoCornersAndRightClicksStepBack)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "marking.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvSelectEditsRun run;
    ASSERT_TRUE(run.Start(path));
    auto markings = [&] {
        std::vector<CMarking*> found;
        for (POSITION pos = run.page->m_pList->GetHeadPosition(); pos != nullptr;)
            if (auto* m = dynamic_cast<CMarking*>(static_cast<CEntity*>(run.page->m_pList->GetNext(pos))))
                found.push_back(m);
        return found;
    };
    auto start = [&] {
        ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33180));
        CScriptedUser::Pump();
        ASSERT_EQ(CPDFuncManager::GetInterruptType(), 12);
    };
    // The bar's Marking button says what it does in the status line.
    bool hovered = false;
    for (POSITION pos = run.frame->m_listControlBars.GetHeadPosition(); pos != nullptr && !hovered;) {
        auto* bar = dynamic_cast<CToolBar*>(static_cast<CControlBar*>(run.frame->m_listControlBars.GetNext(pos)));
        if (bar == nullptr || !bar->IsWindowVisible())
            continue;
        for (int i = 0; i < bar->GetCount() && !hovered; ++i) {
            if (bar->GetItemID(i) != 33180)
                continue;
            CRect r;
            bar->GetItemRect(i, &r);
            CScriptedMouse(bar).Move(r.CenterPoint());
            CScriptedUser::Pump();
            EXPECT_EQ(run.frame->StatusBar().GetPaneText(0),
                      CString(GetParam() == 2 ? L"It creates marking." : L"マーキングを作成します。"));
            bar->SendMessage(WM_MOUSELEAVE, 0, 0);
            hovered = true;
        }
    }
    EXPECT_TRUE(hovered) << "a bar shows the Marking button";
    const int cancelsAtOnce = TheProgramSettings().config.dsEsc;
    ASSERT_NE(cancelsAtOnce, 0);
    run.Click(CDoublePoint(700, 1500));   // puts the view in front
    start();
    run.Click(CDoublePoint(700, 1500));
    run.Click(CDoublePoint(700, 1500), MK_RBUTTON);
    EXPECT_NE(CPDFuncManager::GetInterruptType(), 12) << "one right click ends it";

    TheProgramSettings().config.dsEsc = 0;
    start();
    run.Click(CDoublePoint(700, 1500));
    run.Click(CDoublePoint(700, 1500), MK_RBUTTON);
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 12) << "the corner is dropped, the command stays";
    EXPECT_TRUE(markings().empty());

    // The band shows the rectangle from the first corner to the pointer.
    const CDoublePoint first(1550, 1400), second(1050, 1700);
    run.Click(first);
    CScriptedMouse(run.view).Move(run.Client(second));
    CScriptedUser::Pump();
    EXPECT_GT(run.BandPixelsIn(CDoublePoint(1000, 1350), CDoublePoint(1600, 1750)), 0);
    // The new marking's property dialog follows the second corner.
    CScriptedUser user;
    user.OnDialog(IDD_MARKING_PROPERTY, [](CDialogDriver& d) { d.Click(IDOK); });
    run.Click(second);
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{static_cast<UINT>(IDD_MARKING_PROPERTY)});
    EXPECT_EQ(run.BandPixelsIn(CDoublePoint(1000, 1350), CDoublePoint(1600, 1750)), 0) << "the band is gone";
    std::vector<CMarking*> made = markings();
    ASSERT_EQ(made.size(), 1u);
    const double slack = 2.0 * 1000.0 / std::abs(run.view->WorldToDevice(CDoublePoint(1000, 0)).x -
                                                 run.view->WorldToDevice(CDoublePoint(0, 0)).x);
    EXPECT_NEAR(made[0]->m_ptTopLeft.x, second.x, slack);
    EXPECT_NEAR(made[0]->m_ptTopLeft.y, first.y, slack);
    EXPECT_NEAR(made[0]->m_ptBottomRight.x, first.x, slack);
    EXPECT_NEAR(made[0]->m_ptBottomRight.y, second.y, slack);
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(1050, 1550))) << "the marking is drawn";
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 12) << "the command stays";

    run.Click(CDoublePoint(700, 1500), MK_RBUTTON);
    EXPECT_NE(CPDFuncManager::GetInterruptType(), 12);
    EXPECT_EQ(markings().size(), 1u);
    TheProgramSettings().config.dsEsc = cancelsAtOnce;
    Shutdown(run.app);
}
// Attribute extraction and injection as a shortcut key starts them (the
// view hears their commands): a click on a coloured line makes its colour
// and style current and shows them in the attribute bar; injection then
// gives them to another line, and one Ctrl+Z takes that back.
TEST_P(AppRoadSelectEdits, ExtractedAttributesShowInTheBarAndInjectionPassesThemOn)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "attributes.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvSelectEditsRun run;
    ASSERT_TRUE(run.Start(path));
    CColorComboBox& colours = run.frame->Bars()->m_controls.m_wndColorCombo;
    CStyleComboBox& styles = run.frame->Bars()->m_controls.m_wndStyleCombo;
    ASSERT_GT(colours.GetCount(), 4);
    const COLORREF chosen = static_cast<COLORREF>(colours.GetItemData(3));
    CLine* source = run.AddLine(CDoublePoint(1200, 1000), CDoublePoint(1800, 1000));
    source->m_Color = chosen;
    source->m_bColorByLayer = FALSE;
    source->m_nLst = 2;
    source->m_bLstByLayer = FALSE;
    CLine* target = run.AddLine(CDoublePoint(1200, 1600), CDoublePoint(1800, 1600));
    const COLORREF targetColour = target->m_Color;
    ASSERT_NE(targetColour, chosen);

    run.view->SendMessage(WM_COMMAND, 33227, 0);
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), 13);
    run.Click(CDoublePoint(1500, 1000));
    EXPECT_EQ(CEntity::GetCurrentColor(), chosen);
    EXPECT_FALSE(CEntity::GetCurrentColorByLayer());
    EXPECT_EQ(CEntity::GetCurrentLst(), 2);
    ASSERT_GE(colours.GetCurSel(), 0);
    EXPECT_EQ(static_cast<COLORREF>(colours.GetItemData(colours.GetCurSel())), chosen) << "the bar shows the colour";
    EXPECT_EQ(styles.GetCurSel(), 3) << "the bar shows the style (by layer comes first)";
    run.Press(VK_ESCAPE);
    EXPECT_NE(CPDFuncManager::GetInterruptType(), 13);

    run.view->SendMessage(WM_COMMAND, 33361, 0);
    CScriptedUser::Pump();
    run.Click(CDoublePoint(1500, 1600));
    auto lineAt = [&](double y) -> CLine* {
        for (POSITION pos = run.page->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* l = dynamic_cast<CLine*>(static_cast<CEntity*>(run.page->m_pList->GetNext(pos)));
            if (l != nullptr && l->m_Point.x == 1800 && l->m_Point.y == y)
                return l;
        }
        return nullptr;
    };
    ASSERT_NE(lineAt(1600), nullptr);
    EXPECT_EQ(lineAt(1600)->m_Color, chosen);
    EXPECT_EQ(lineAt(1600)->m_nLst, 2);
    run.Press(VK_ESCAPE);
    run.Press('Z', true);
    ASSERT_NE(lineAt(1600), nullptr);
    EXPECT_EQ(lineAt(1600)->m_Color, targetColour) << "one undo step brings the line back as it was";
    Shutdown(run.app);
}

// A connect line's end grip, its menu's Connect Line Corner Point: a click
// at the other end's x is refused with "It is a no effect point." near the
// pointer and changes nothing; a click elsewhere moves the end along the
// line's axis only, in one undo step.
TEST_P(AppRoadSelectEdits, AConnectLineEndMovesAlongItsAxisAndAZeroLengthIsRefused)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "connect-line.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvSelectEditsRun run;
    ASSERT_TRUE(run.Start(path));
    auto* wire = new CElecLine;
    wire->m_ptStart = CDoublePoint(1050, 1000);
    wire->m_ptEnd = CDoublePoint(1550, 1000);
    wire->m_bHorizontal = 1;
    run.page->m_pList->AddTail(wire);
    run.view->Invalidate();
    CScriptedUser::Pump();
    auto wires = [&] {
        std::vector<CElecLine*> found;
        for (POSITION pos = run.page->m_pList->GetHeadPosition(); pos != nullptr;)
            if (auto* w = dynamic_cast<CElecLine*>(static_cast<CEntity*>(run.page->m_pList->GetNext(pos))))
                found.push_back(w);
        return found;
    };

    run.Click(CDoublePoint(1300, 1000));
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    ASSERT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 1);
    const SelectEditMode mode = SelectEditMode::ConnectLineCornerPoint;
    run.GripMenu(CDoublePoint(1550, 1000), EditModeCommandTable[static_cast<int>(mode)].command);
    ASSERT_EQ(CPDFuncManager::GetEditMode(), static_cast<int>(mode));
    ASSERT_NE(CPDFuncManager::IsDragging(), 0);

    TheTrackingState().stickyText.Empty();
    run.Click(CDoublePoint(1050, 1200));
    EXPECT_EQ(TheTrackingState().stickyText,
              CString(GetParam() == 2 ? L"It is a no effect point." : L"無効な点です。"));
    ASSERT_EQ(wires().size(), 1u);
    EXPECT_EQ(wires()[0]->m_ptEnd.x, 1550);
    EXPECT_NE(CPDFuncManager::IsDragging(), 0) << "the refused click keeps the mode";

    run.Click(CDoublePoint(1750, 1150));
    EXPECT_EQ(CPDFuncManager::IsDragging(), 0);
    ASSERT_EQ(wires().size(), 1u);
    CElecLine* moved = wires()[0];
    EXPECT_EQ(moved->m_ptStart.x, 1050);
    EXPECT_EQ(moved->m_ptStart.y, 1000);
    EXPECT_GT(moved->m_ptEnd.x, 1700);
    EXPECT_EQ(moved->m_ptEnd.y, 1000) << "the end keeps the line level";
    run.Press(VK_ESCAPE);
    run.Press('Z', true);
    ASSERT_EQ(wires().size(), 1u);
    EXPECT_EQ(wires()[0]->m_ptEnd.x, 1550);
    Shutdown(run.app);
}

// Corner Arc on two lines whose extensions meet beyond both ends: one
// pattern; a radius typed in the dialog previews the fillet at once, the
// fillet of the radius before leaving the screen, and is kept for the next
// join.
TEST_P(AppRoadSelectEdits, ARadiusTypedInTheCornerArcDialogRedrawsTheFilletInPlace)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "corner-arc.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvSelectEditsRun run;
    ASSERT_TRUE(run.Start(path));
    const double radiusBefore = TheCornerJoinValues().lastRadius;
    run.AddLine(CDoublePoint(1000, 1000), CDoublePoint(1400, 1000));
    run.AddLine(CDoublePoint(1600, 1200), CDoublePoint(1600, 1800));
    run.Click(CDoublePoint(1200, 1000));
    run.Click(CDoublePoint(1600, 1500));
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    ASSERT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 2);
    auto arc = [&]() -> CArc* {
        for (POSITION pos = run.page->m_pList->GetHeadPosition(); pos != nullptr;)
            if (auto* a = dynamic_cast<CArc*>(static_cast<CEntity*>(run.page->m_pList->GetNext(pos))))
                return a;
        return nullptr;
    };
    // The middle of the fillet about (cx, cy) of radius r, towards the corner (1600, 1000).
    auto middle = [](CDoublePoint c, double r) { return CDoublePoint(c.x + r * std::sqrt(0.5), c.y - r * std::sqrt(0.5)); };

    CScriptedUser user;
    std::vector<CString> items;
    double firstRadius = 0;
    bool firstShown = false, firstGone = false, secondShown = false;
    user.OnDialog(IDD_COMBINE_R_PATTERN, [&](CDialogDriver& d) {
        items = d.Items(IDC_COMBINE_LIST);
        CScriptedUser::Pump();
        ASSERT_NE(arc(), nullptr);
        firstRadius = arc()->m_dRadius;
        const CDoublePoint before = middle(arc()->m_ptCenter, firstRadius);
        firstShown = run.InkNowAt(before);
        d.SetText(IDC_COMBINE_RADIUS, L"20");
        CScriptedUser::Pump();
        firstGone = !run.InkNowAt(before);
        secondShown = run.InkNowAt(middle(arc()->m_ptCenter, arc()->m_dRadius));
        d.Click(IDOK);
    });
    KvWaitUntilTheViewTakesClicks();
    user.QueuePopupMenuChoice(33187);
    run.Click(CDoublePoint(1400, 1000), MK_RBUTTON);
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{static_cast<UINT>(IDD_COMBINE_R_PATTERN)});
    EXPECT_EQ(items.size(), 1u);
    EXPECT_TRUE(firstShown) << "the fillet of the last radius shows when the dialog opens";
    EXPECT_TRUE(firstGone) << "it leaves the screen when another radius is typed";
    EXPECT_TRUE(secondShown);
    ASSERT_NE(arc(), nullptr);
    EXPECT_NEAR(arc()->m_dRadius, firstRadius * 20.0 / radiusBefore, 1e-6);
    EXPECT_EQ(TheCornerJoinValues().lastRadius, 20.0) << "kept for the next join";
    // The lines end where the fillet touches them.
    const CDoublePoint c = arc()->m_ptCenter;
    const double r = arc()->m_dRadius;
    EXPECT_EQ(run.Segments(CDoublePoint(1000, 1000), CDoublePoint(c.x, c.y - r)), 1);
    EXPECT_EQ(run.Segments(CDoublePoint(1600, 1800), CDoublePoint(c.x + r, c.y)), 1);
    TheCornerJoinValues().lastRadius = radiusBefore;
    Shutdown(run.app);
}

// Ctrl+C and Ctrl+V on the picked marker line: the paste command runs,
// Up three times in the status bar's input field shows "1.3 x" and the
// click places a copy 1.3 times as long; the command stays until ESC, and one Ctrl+Z takes the copy back.
TEST_P(AppRoadSelectEdits, PastedCopiesTakeTheMagnificationTheArrowsSet)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "paste.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvSelectEditsRun run;
    ASSERT_TRUE(run.Start(path));
    // Segments other than the border and the marker (300, 300) - (900, 300).
    auto copies = [&] {
        std::vector<std::pair<CDoublePoint, CDoublePoint>> found;
        CEntity* previous = nullptr;
        for (POSITION pos = run.page->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* e = static_cast<CEntity*>(run.page->m_pList->GetNext(pos));
            if (e->m_nType == ENTITY_LINE && previous != nullptr) {
                const CDoublePoint a = previous->GetFirstPoint(), b = e->GetFirstPoint();
                const bool border = a.x == 100 || a.x == 2000 || a.y == 100 || a.y == 2870;
                const bool marker = a.x == 300 && a.y == 300 && b.x == 900 && b.y == 300;
                if (!border && !marker)
                    found.emplace_back(a, b);
            }
            previous = e->m_nType == ENTITY_MOVEPEN || e->m_nType == ENTITY_LINE ? e : nullptr;
        }
        return found;
    };
    run.Click(CDoublePoint(600, 300));
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    run.Press('C', true);
    run.Press(VK_ESCAPE);
    run.Press('V', true);
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), 5);
    // Up and Down go to the command from the input field of the status bar,
    // the keys passing the program's message filter first as typed ones do.
    CInputBase& strip = run.frame->TextStatusBar().m_wndInput;
    CWnd& field = strip.m_wndFields[strip.m_nCurrentField];
    for (int i = 0; i < 3; ++i) {
        MSG key{};
        key.hwnd = field.GetSafeHwnd();
        key.message = WM_KEYDOWN;
        key.wParam = VK_UP;
        if (!AfxGetApp()->PreTranslateMessage(&key))
            field.SendMessage(WM_KEYDOWN, VK_UP, 0);
        CScriptedUser::Pump();
    }
    EXPECT_EQ(TheTrackingState().stickyText, CString(GetParam() == 2 ? L"1.3 x" : L"1.3 倍"));
    run.Click(CDoublePoint(1000, 1500));
    auto placed = copies();
    ASSERT_EQ(placed.size(), 1u);
    const double length = std::hypot(placed[0].second.x - placed[0].first.x, placed[0].second.y - placed[0].first.y);
    EXPECT_NEAR(length, 600 * 1.3, 1e-6);
    EXPECT_EQ(placed[0].first.y, placed[0].second.y) << "level as the marker";
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint((placed[0].first.x + placed[0].second.x) / 2, placed[0].first.y)));
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 5) << "the command stays for another copy";
    run.Press(VK_ESCAPE);
    EXPECT_NE(CPDFuncManager::GetInterruptType(), 5);
    run.Press('Z', true);
    EXPECT_TRUE(copies().empty());
    Shutdown(run.app);
    KvEmptyViewClipboard();   // the copied line outlives the program
}

// A horizontal dimension's value grip, its menu's split: a click outside
// the measured span is refused with "It is a no effect point." and keeps
// the mode; a click inside gives two dimensions whose values add up to the
// old one, drawn on the page, and one Ctrl+Z brings the one back.
TEST_P(AppRoadSelectEdits, ADimensionSplitAtItsValueGripGivesTwoThatAddUp)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "split.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvSelectEditsRun run;
    ASSERT_TRUE(run.Start(path));
    auto* d = new CMeasurement;
    d->m_nKind = 1;
    const CDoublePoint measured[2] = {CDoublePoint(1000, 1200), CDoublePoint(1600, 1200)};
    d->SetPoints(measured, 2);
    d->m_ptMid = CDoublePoint(1300, 1400);
    d->m_ptPos = d->m_ptMid;
    d->m_Text.m_ptOrigin = CDoublePoint(1300, 1420);
    d->m_Text.m_Text = CStringEx(L"600");
    d->m_Text.m_dHeight = 40;
    d->m_dDist = 20.0;
    d->m_dHeight = 200.0;
    d->m_dAmount = 30.0;
    d->m_dArrow = 30.0;
    d->m_nMark = 2;
    d->m_bOuterArrow1 = d->m_bOuterArrow2 = -1;
    run.page->m_pList->AddTail(d);
    run.view->Invalidate();
    CScriptedUser::Pump();
    auto dimensions = [&] {
        std::vector<CMeasurement*> found;
        for (POSITION pos = run.page->m_pList->GetHeadPosition(); pos != nullptr;)
            if (auto* m = dynamic_cast<CMeasurement*>(static_cast<CEntity*>(run.page->m_pList->GetNext(pos))))
                found.push_back(m);
        return found;
    };

    run.Click(CDoublePoint(1150, 1400));
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    ASSERT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 1);
    const SelectEditMode mode = SelectEditMode::DimensionLineSplit;
    run.GripMenu(d->m_Text.m_ptOrigin, EditModeCommandTable[static_cast<int>(mode)].command);
    ASSERT_EQ(CPDFuncManager::GetEditMode(), static_cast<int>(mode));
    ASSERT_NE(CPDFuncManager::IsDragging(), 0);

    TheTrackingState().stickyText.Empty();
    run.Click(CDoublePoint(1750, 1300));
    EXPECT_EQ(TheTrackingState().stickyText,
              CString(GetParam() == 2 ? L"It is a no effect point." : L"無効な点です。"));
    EXPECT_EQ(dimensions().size(), 1u);
    EXPECT_NE(CPDFuncManager::IsDragging(), 0) << "the refused click keeps the mode";

    run.Click(CDoublePoint(1200, 1300));
    EXPECT_EQ(CPDFuncManager::IsDragging(), 0);
    const std::vector<CMeasurement*> parts = dimensions();
    ASSERT_EQ(parts.size(), 2u);
    double sum = 0;
    for (CMeasurement* part : parts)
        sum += std::wcstod(static_cast<const wchar_t*>(part->m_Text.m_Text), nullptr);
    EXPECT_NEAR(sum, 600, 1.0) << "the parts add up to the old value";
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(1100, 1400)));
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(1400, 1400)));
    run.Press(VK_ESCAPE);
    run.Press('Z', true);
    ASSERT_EQ(dimensions().size(), 1u);
    EXPECT_EQ(CString(static_cast<const wchar_t*>(dimensions()[0]->m_Text.m_Text)), CString(L"600"));
    Shutdown(run.app);
}
