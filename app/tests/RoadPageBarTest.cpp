// The page bar through the started program: the page box lists the active
// drawing's pages as the user reads them, choosing one shows that page in
// the view, and with the box switched off the number typed into the page
// field shows its page on Enter; a number no page has is refused.

#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "document/PageComboBox.h"
#include "document/PageInput.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "settings/ProgramSettings.h"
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
}
