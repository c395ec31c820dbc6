// The annotation dialogs the user reaches in the started program: Hatching
// Setting from the Commands menu, and Up/Down Height Change from the
// context menu of a selected up/down mark; and, with command selection on as
// the batch print program has it, the leader, balloon comment, hatching and
// up/down mark commands chosen from the Commands menu and driven by the
// scripted mouse, with the texts asked in Character Input.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/Tachiage.h"
#include "platform/afx/AfxRes.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "tools/HatchingSetDialog.h"
#include "tools/InputTextDialog.h"
#include "tools/PDHatch.h"
#include "tools/TachiageDialog.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

class AppRoadAnnotation : public KvRoadTest {};

struct KvAnnotationRoadRun {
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
        // A click right after the page became active belongs to the activation.
        KvWaitUntilTheViewTakesClicks();
        return frame != nullptr && view != nullptr && page != nullptr;
    }
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    template <class T>
    std::vector<T*> All() const
    {
        std::vector<T*> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
            if (auto* e = dynamic_cast<T*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
                out.push_back(e);
        return out;
    }
    // A click the way a user gives it: the pointer comes first.
    void ClickAt(CScriptedMouse& mouse, CDoublePoint p) const
    {
        mouse.Move(Client(p));
        mouse.Click(Client(p));
        CScriptedUser::Pump();
    }
};

CTachiage* FindMark(CDataContainer* page)
{
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
        if (auto* mark = dynamic_cast<CTachiage*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
            return mark;
    return nullptr;
}

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadAnnotation);

TEST_P(AppRoadAnnotation, HatchingSettingFromTheCommandsMenuKeepsWhatTheUserChose)
{
    const KvHatchSettings before = TheHatchSettings();
    TheHatchSettings() = KvHatchSettings();
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "hatch.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvAnnotationRoadRun run;
    ASSERT_TRUE(run.Start(path));
    CScriptedUser user;
    int shownPattern = -1, shownOutline = -1, shownBackground = -1;
    std::vector<CString> patterns;
    user.OnDialog(CHatchingSetDialog::IDD, [&](CDialogDriver& d) {
        shownPattern = d.Selection(CHatchingSetDialog::IDC_PATTERN);
        shownOutline = d.CheckState(CHatchingSetDialog::IDC_OUTLINE);
        shownBackground = d.CheckState(CHatchingSetDialog::IDC_BACKGROUND);
        patterns = d.Items(CHatchingSetDialog::IDC_PATTERN);
        d.Select(CHatchingSetDialog::IDC_PATTERN, 6);
        d.Check(CHatchingSetDialog::IDC_OUTLINE, BST_UNCHECKED);
        d.Check(CHatchingSetDialog::IDC_BACKGROUND, BST_CHECKED);
        d.Click(IDOK);
    });
    EXPECT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33083));
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{CHatchingSetDialog::IDD});
    EXPECT_EQ(shownPattern, 1);
    EXPECT_EQ(shownOutline, BST_CHECKED);
    EXPECT_EQ(shownBackground, BST_UNCHECKED);
    ASSERT_EQ(patterns.size(), 7u);
    EXPECT_EQ(patterns[6], CString(GetParam() == 2 ? L"Grid" : L"格子"));
    EXPECT_EQ(TheHatchSettings().pattern, 6);
    EXPECT_EQ(TheHatchSettings().outline, 0);
    EXPECT_EQ(TheHatchSettings().background, 1);
    Shutdown(run.app);
    TheHatchSettings() = before;
}

TEST_P(AppRoadAnnotation, UpDownHeightChangeFromTheContextMenuRelabelsTheSelectedMark)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "mark.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvAnnotationRoadRun run;
    ASSERT_TRUE(run.Start(path));
    auto* mark = new CTachiage;
    mark->m_rcBox = CDoubleRect(1200, 1200, 1600, 1500);
    mark->m_strLabel = L"120";
    mark->m_ptLabel = CDoublePoint(1400, 1500);
    mark->m_nLabelPosV = 2;
    run.page->m_pList->AddTail(mark);
    run.view->Invalidate();
    CScriptedUser::Pump();

    CScriptedMouse mouse(run.view);
    mouse.Click(run.Client(CDoublePoint(1200, 1350)));
    CScriptedUser::Pump();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    CString shownHeight;
    int shownMark = -1;
    CScriptedUser user;
    user.OnDialog(CTachiageDialog::IDD, [&](CDialogDriver& d) {
        shownHeight = d.Text(CTachiageDialog::IDC_HEIGHT);
        shownMark = d.Selection(CTachiageDialog::IDC_MARK);
        d.SetText(CTachiageDialog::IDC_HEIGHT, L"-80");
        d.Select(CTachiageDialog::IDC_MARK, 2);
        d.Click(IDOK);
    });
    KvWaitUntilTheViewTakesClicks();
    // The select command's menu opens on a grip of the mark: a corner.
    user.QueuePopupMenuChoice(33669);
    mouse.Click(run.Client(CDoublePoint(1200, 1200)), MK_RBUTTON);
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{CTachiageDialog::IDD});
    EXPECT_EQ(shownHeight, CString(L"120"));
    EXPECT_EQ(shownMark, 0);
    CTachiage* now = FindMark(run.page);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(CString(now->m_strLabel), CString(L"-80"));
    EXPECT_EQ(now->m_nValue2, 2u);
    KvRoadScreenshot(run.view, "road-annotation-updown.ppm");
    Shutdown(run.app);
}

// Commands > Notes: a comment leader drawn to the left asks its text in
// Character Input with "Left" offered; the text is part of the leader's one
// undo step. A balloon comment asks without the direction; a plain leader
// asks nothing and takes heads at both ends with Ctrl at its end.
TEST_P(AppRoadAnnotation, LeadersAndBalloonCommentsFromTheCommandsMenuAskTheirTextsInCharacterInput)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "leaders.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvAnnotationRoadRun run;
    ASSERT_TRUE(run.Start(path));
    CPDFuncManager::SetCommandSelection(TRUE);
    CScriptedMouse mouse(run.view);
    CScriptedUser user;
    struct Asked {
        bool directionShown = false;
        int direction = -2;
        CString wantedFace;  // the text's font, given to the dialog
        CString editFace;    // the font its text box shows
    };
    std::vector<Asked> asked;
    auto answer = [&](const wchar_t* text) {
        user.OnDialog(CInputTextDialog::IDD, [&asked, text](CDialogDriver& d) {
            Asked a{d.IsVisible(CInputTextDialog::IDC_DIRECTION) != 0, d.Selection(CInputTextDialog::IDC_DIRECTION)};
            if (auto* dialog = dynamic_cast<CInputTextDialog*>(d.Dialog()))
                a.wantedFace = dialog->m_strFontName;
            LOGFONTW lf{};
            CWnd* box = CWnd::FromHandle(d.Control(CInputTextDialog::IDC_TEXT));
            if (CFont* font = box != nullptr ? box->GetFont() : nullptr; font != nullptr && font->GetLogFont(&lf))
                a.editFace = CString(GetLogFontFaceName(lf).c_str());
            asked.push_back(a);
            d.SetText(CInputTextDialog::IDC_TEXT, text);
            d.Click(IDOK);
        });
    };

    // Comment Leader Line, its end left of its start.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 32897));
    CScriptedUser::Pump();
    answer(L"PUMP");
    run.ClickAt(mouse, CDoublePoint(1400, 1200));
    run.ClickAt(mouse, CDoublePoint(900, 1400));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].directionShown);
    EXPECT_EQ(asked[0].direction, 0) << "Left";
    // The text box writes in the text's own font.
    EXPECT_FALSE(asked[0].wantedFace.IsEmpty());
    EXPECT_EQ(asked[0].editFace, asked[0].wantedFace);
    std::vector<CArrow*> arrows = run.All<CArrow>();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->m_nCommentKind, 1);
    EXPECT_EQ(CString(arrows[0]->m_Text.m_Text), CString(L"PUMP"));
    EXPECT_EQ(arrows[0]->m_Text.m_nPosiH, 2);
    const CDoublePoint nearMiddle(1100, 1250), farMiddle(1200, 1350);
    EXPECT_GT(KvRoadInkInBox(run.view, nearMiddle, farMiddle), 0) << "the leader is drawn";
    KvRoadScreenshot(run.view, "road-annotation-leader.ppm");
    run.view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(run.All<CArrow>().empty()) << "one undo takes the leader with its text";
    EXPECT_EQ(KvRoadInkInBox(run.view, nearMiddle, farMiddle), 0);

    // Balloon Comment: no direction to choose; the text sits in the body.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 32882));
    CScriptedUser::Pump();
    answer(L"V1");
    run.ClickAt(mouse, CDoublePoint(400, 1500));
    run.ClickAt(mouse, CDoublePoint(900, 1800));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[1].directionShown);
    const std::vector<CFlow*> flows = run.All<CFlow>();
    ASSERT_EQ(flows.size(), 1u);
    EXPECT_EQ(CString(flows[0]->m_Text.m_Text), CString(L"V1"));
    EXPECT_GT(KvRoadInkInBox(run.view, CDoublePoint(400, 1500), CDoublePoint(900, 1800)), 0);

    // Leader Line with Ctrl held at its end: no dialog, heads at both ends.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 32881));
    CScriptedUser::Pump();
    run.ClickAt(mouse, CDoublePoint(400, 700));
    mouse.HoldKeys(MK_CONTROL);
    run.ClickAt(mouse, CDoublePoint(1000, 700));
    mouse.HoldKeys(0);
    EXPECT_EQ(asked.size(), 2u);
    arrows = run.All<CArrow>();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->m_bBoth, 1);
    EXPECT_TRUE(CString(arrows[0]->m_Text.m_Text).IsEmpty());
    EXPECT_TRUE(KvRoadInkAt(run.view, CDoublePoint(700, 700)));

    CPDFuncManager::SetCommandSelection(FALSE);
    Shutdown(run.app);
}

// Commands > Hatching and Commands > Function > Up/Down Mark: a box and a
// polygon take the session's hatching settings and show hatched on the
// page; the closed area around a click is hatched without outline or
// background whatever the settings say; the up/down mark's box, spanned
// right to left, asks its height and kind and is stored normalised.
TEST_P(AppRoadAnnotation, HatchingAndUpDownMarksFromTheCommandsMenuLandOnThePage)
{
    const KvHatchSettings before = TheHatchSettings();
    TheHatchSettings() = KvHatchSettings();
    TheHatchSettings().background = 1;
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "hatching.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvAnnotationRoadRun run;
    ASSERT_TRUE(run.Start(path));
    // A closed box of four lines for the closed-area hatching.
    const CDoublePoint corners[] = {{1100, 1300}, {1500, 1300}, {1500, 1700}, {1100, 1700}, {1100, 1300}};
    for (int i = 0; i < 4; ++i) {
        auto* pen = new CMovePen(corners[i]);
        run.page->m_pList->AddTail(pen);
        auto* line = new CLine(corners[i + 1]);
        line->m_pStart = pen;
        run.page->m_pList->AddTail(line);
    }
    run.view->Invalidate();
    CScriptedUser::Pump();
    CPDFuncManager::SetCommandSelection(TRUE);
    CScriptedMouse mouse(run.view);

    // Rectangle Hatching, corners from the lower right to the upper left.
    const CDoublePoint boxA(400, 400), boxB(800, 700);
    EXPECT_EQ(KvRoadInkInBox(run.view, CDoublePoint(450, 450), CDoublePoint(750, 650)), 0);
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33080));
    CScriptedUser::Pump();
    run.ClickAt(mouse, boxB);
    run.ClickAt(mouse, boxA);
    std::vector<CPaint*> areas = run.All<CPaint>();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->m_nHatch, 1);
    EXPECT_EQ(areas[0]->m_bOutline, 1);
    EXPECT_EQ(areas[0]->m_bOpaque, 1);
    EXPECT_GT(KvRoadInkInBox(run.view, CDoublePoint(450, 450), CDoublePoint(750, 650)), 0) << "the hatch is drawn";

    // Polygon Hatching: decided by a double click at the third point.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33082));
    CScriptedUser::Pump();
    run.ClickAt(mouse, CDoublePoint(1200, 400));
    run.ClickAt(mouse, CDoublePoint(1600, 400));
    mouse.Move(run.Client(CDoublePoint(1400, 800)));
    mouse.DoubleClick(run.Client(CDoublePoint(1400, 800)));
    CScriptedUser::Pump();
    areas = run.All<CPaint>();
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[1]->m_nCount, 3);

    // Closing Area Hatching inside the box of lines.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33336));
    CScriptedUser::Pump();
    run.ClickAt(mouse, CDoublePoint(1300, 1500));
    areas = run.All<CPaint>();
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_GE(areas[2]->m_nCount, 4);
    EXPECT_EQ(areas[2]->m_bOutline, 0);
    EXPECT_EQ(areas[2]->m_bOpaque, 0);
    KvRoadScreenshot(run.view, "road-annotation-hatching.ppm");

    // Up/Down Mark, spanned from the upper right to the lower left.
    ASSERT_TRUE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), 33664));
    CScriptedUser::Pump();
    CScriptedUser user;
    user.OnDialog(CTachiageDialog::IDD, [](CDialogDriver& d) {
        d.SetText(CTachiageDialog::IDC_HEIGHT, L"-250");
        d.Select(CTachiageDialog::IDC_MARK, 2);
        d.Click(IDOK);
    });
    run.ClickAt(mouse, CDoublePoint(700, 1500));
    run.ClickAt(mouse, CDoublePoint(300, 1100));
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{CTachiageDialog::IDD});
    CTachiage* mark = FindMark(run.page);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(CString(mark->m_strLabel), CString(L"-250"));
    EXPECT_EQ(mark->m_nMarkKind, 2);
    EXPECT_NEAR(mark->m_rcBox.x1, 300, 25);
    EXPECT_NEAR(mark->m_rcBox.x2, 700, 25);
    EXPECT_LT(mark->m_rcBox.y1, mark->m_rcBox.y2);
    EXPECT_NEAR(mark->m_ptLabel.x, (mark->m_rcBox.x1 + mark->m_rcBox.x2) / 2, 1e-9);
    EXPECT_EQ(mark->m_ptLabel.y, mark->m_rcBox.y2);
    EXPECT_GT(KvRoadInkInBox(run.view, CDoublePoint(300, 1100), CDoublePoint(700, 1500)), 0);

    CPDFuncManager::SetCommandSelection(FALSE);
    Shutdown(run.app);
    TheHatchSettings() = before;
}
