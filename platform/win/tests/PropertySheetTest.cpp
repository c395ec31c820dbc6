// Property sheets: lazy pages, leaving a page, applying in tab order.
#include <gtest/gtest.h>

#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/DataExchange.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/WinApi.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

class CLogPage : public CPropertyPage {
public:
    CLogPage(UINT id, const char* name) : CPropertyPage(id), m_name(name) {}
    std::string m_name;
    BOOL m_apply = TRUE;
    BOOL m_leave = TRUE;
    int m_created = 0;

    BOOL OnInitDialog() override
    {
        ++m_created;
        g_log.push_back(m_name + " created");
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        g_log.push_back(m_name + " active");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        g_log.push_back(m_name + " leave");
        return m_leave && CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        g_log.push_back(m_name + " apply");
        return m_apply;
    }
};

class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetResourceHandle(KvModuleHandle(L"platformwintest"));
        KvSetResourceLanguage(1033);
        g_log.clear();
    }
    void TearDown() override
    {
        KvSetResourceLanguage(0);
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvPumpPendingMessages();
    }
    CScriptedUser user;
    CLogPage first{101, "first"}, second{102, "second"}, third{103, "third"};
    CPropertySheet sheet{L"Options"};
};

TEST_F(PropertySheetTest, PagesAreCreatedWhenFirstShownAndApplyInTabOrder)
{
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.AddPage(&third);
    bool thirdMadeEarly = true;
    user.OnDialog(0, [&](CDialogDriver& d) {
        thirdMadeEarly = third.m_hWnd != nullptr;
        EXPECT_TRUE(d.SelectPage(2));
        EXPECT_TRUE(d.SelectPage(1));
        g_log.push_back("ok");
        d.Click(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(thirdMadeEarly);
    EXPECT_EQ(g_log, (std::vector<std::string>{"first created", "first active", "first leave", "third created",
                                               "third active", "third leave", "second created", "second active", "ok",
                                               "second leave", "first apply", "second apply", "third apply"}));
}

TEST_F(PropertySheetTest, ApplyStopsAtTheFirstPageThatRefusesAndTheSheetStaysOpen)
{
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.AddPage(&third);
    second.m_apply = FALSE;
    bool open = false;
    int active = -1;
    user.OnDialog(0, [&](CDialogDriver& d) {
        d.SelectPage(1);
        d.SelectPage(2);
        g_log.clear();
        d.Click(IDOK);
        open = d.IsOpen();
        active = d.ActivePage();
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
    EXPECT_EQ(active, 1);
    const std::vector<std::string> expected{"third leave", "first apply", "second apply"};
    ASSERT_GE(g_log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(g_log.begin(), g_log.begin() + 3), expected);
}

TEST_F(PropertySheetTest, KillActiveFalseKeepsThePage)
{
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    first.m_leave = FALSE;
    int active = -1;
    bool moved = true;
    user.OnDialog(0, [&](CDialogDriver& d) {
        moved = d.SelectPage(1);
        active = d.ActivePage();
        d.Click(IDOK);  // the page still refuses: the sheet stays
        EXPECT_TRUE(d.IsOpen());
        first.m_leave = TRUE;
        d.Click(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(moved);
    EXPECT_EQ(active, 0);
    EXPECT_EQ(second.m_created, 0);  // never shown, never made, never applied
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "second apply"), 0);
}

}  // namespace
