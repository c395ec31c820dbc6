// The annotation dialogs the user reaches in the started program: Hatching
// Setting from the Commands menu, and Up/Down Height Change from the
// context menu of a selected up/down mark.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Tachiage.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "tools/HatchingSetDialog.h"
#include "tools/PDHatch.h"
#include "tools/TachiageDialog.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
