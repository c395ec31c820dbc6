// The free drawing comparison of pages whose texts share a place and an
// alignment: a drawing compared with its identical copy reports nothing,
// and one changed wording among them is the one difference.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "exchange/DeviceCmpDlg.h"
#include "exchange/FreeCompare.h"
#include "exchange/FreeDrawCmp.h"
#include "exchange/tests/CompareFixture.h"
#include "files/tests/DrawingFixture.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/ProgramSettings.h"

#include <filesystem>

namespace {

// Drives the free comparison through the program's own dialogs on one-page drawings and checks
// which mismatches it stores and lists. The drawings are written to a scratch folder first. For
// each case a frame command opens the device comparison dialog, two file answers pick the standard
// and the comparison drawing, and its free comparison button brings up a second dialog, where page
// 1 is set against page 1. An answer has to be queued before the click that asks for it. Both
// dialogs are cancelled at the end of a pass, so the next case starts again from the command.
constexpr UINT ID_FREE_ROAD_COMPARE_BY_DEVICE = 33837;

class AppRoadFreeCompare : public KvRoadProgramTest {};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadFreeCompare);

TEST_P(AppRoadFreeCompare, TextsThatShareAPlaceAreMatchedByTheirWording)
{
    std::filesystem::create_directories(home.Native("Symbol"));
    std::filesystem::create_directories(home.Native("Format"));
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString standard = dir.File("std.PDW");
    const CString copy = dir.File("copy.PDW");
    const CString changed = dir.File("changed.PDW");
    const CDoublePoint at(300, 400);
    // MOTOR and the text passed in both stand at (300, 400), so their place cannot tell them
    // apart; PUMP has (900, 400) to itself. For FAN against HEATER to come out as the one
    // difference, MOTOR has to pair with MOTOR.
    auto page = [&](const wchar_t* second) {
        return std::vector<KvTestPage>{
            {KvPageRecord(L"plan", 7),
             {KvTextAt(L"MOTOR", at), KvTextAt(second, at), KvTextAt(L"PUMP", CDoublePoint(900, 400))}}};
    };
    KvWriteTestDrawing(standard, page(L"FAN"));
    KvWriteTestDrawing(copy, page(L"FAN"));
    KvWriteTestDrawing(changed, page(L"HEATER"));
    // Read through a static call, so the setting is not tied to this frame; the value is kept to
    // be put back after the last case.
    const BOOL syncBefore = CMainFrame::IsSyncScroll();

    CScriptedUser user;
    struct Case {
        CString comparison;
        int records;
        const wchar_t* standardText;
        const wchar_t* comparisonText;
    };
    // The identical copy expects 0 records, so its null texts are not read: the wording checks run
    // only when records is 1.
    const Case cases[] = {
        {copy, 0, nullptr, nullptr},
        {changed, 1, L"FAN", L"HEATER"},
    };
    for (const Case& c : cases) {
        frame->SendMessage(WM_COMMAND, ID_FREE_ROAD_COMPARE_BY_DEVICE, 0);
        CScriptedUser::Pump();
        auto* dialog = dynamic_cast<CDeviceCmpDlg*>(frame->GetToolDialog(CMainFrame::kDeviceCompare));
        ASSERT_NE(dialog, nullptr);
        CDialogDriver d(dialog);
        user.QueueFileDialogAnswer(standard);
        d.Click(CDeviceCmpDlg::IDC_CHOOSE_STANDARD);
        user.QueueFileDialogAnswer(c.comparison);
        d.Click(CDeviceCmpDlg::IDC_CHOOSE_COMPARISON);
        ASSERT_TRUE(d.IsEnabled(CDeviceCmpDlg::IDC_FREE_COMPARE));
        d.Click(CDeviceCmpDlg::IDC_FREE_COMPARE);
        CScriptedUser::Pump();
        auto* cmp = dynamic_cast<CFreeDrawCmp*>(frame->GetToolDialog(CMainFrame::kFreeDrawCompare));
        ASSERT_NE(cmp, nullptr);
        CDialogDriver f(cmp);
        // The page-pair columns are headed in the language of the run.
        for (int column = 0; column < 2; ++column) {
            wchar_t header[64] = {};
            LVCOLUMN lvc{};
            lvc.mask = LVCF_TEXT;
            lvc.pszText = header;
            lvc.cchTextMax = 64;
            ASSERT_TRUE(cmp->m_Pairs.GetColumn(column, &lvc));
            // The same heads in both languages.
            EXPECT_EQ(CString(header), CString(column == 0 ? L"標準図" : L"比較図"));
        }
        f.SetText(CFreeDrawCmp::IDC_STANDARD_PAGES, L"1");
        f.SetText(CFreeDrawCmp::IDC_COMPARISON_PAGES, L"1");
        user.QueueMessageBoxAnswer(IDYES);
        f.Click(IDOK);
        CScriptedUser::Pump();
        ASSERT_EQ(cmp->m_ResultList.GetItemCount(), c.records) << CStringA(c.comparison).GetString();
        // A wrong count ends the test here, because GetHead below needs a stored result to return.
        ASSERT_EQ(static_cast<int>(cmp->m_Results.GetCount()), c.records);
        if (c.records == 1) {
            const auto* m = static_cast<const CMismatchFree*>(cmp->m_Results.GetHead());
            EXPECT_EQ(m->m_nKind, CMismatchFree::kWording);
            EXPECT_EQ(m->m_strTextA, CString(c.standardText));
            EXPECT_EQ(m->m_strTextB, CString(c.comparisonText));
        }
        f.Click(IDCANCEL);
        d.Click(IDCANCEL);
        CScriptedUser::Pump();
        EXPECT_EQ(frame->GetToolDialog(CMainFrame::kDeviceCompare), nullptr);
    }
    CMainFrame::SetSyncScroll(syncBefore);
}
