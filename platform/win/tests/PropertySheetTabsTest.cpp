// A property sheet's tab strip is a tab control: a click on a tab asks the
// active page to let go first.
#include <gtest/gtest.h>

#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/WinApi.h"

namespace {

// A page whose consent to being left can be switched by the test while the sheet is open.
class CStickyPage : public CPropertyPage {
public:
    explicit CStickyPage(UINT id) : CPropertyPage(id) {}
    BOOL m_leave = TRUE;
    BOOL OnKillActive() override { return m_leave && CPropertyPage::OnKillActive(); }
};

TEST(PropertySheetTabs, AClickOnATabAsksTheActivePageFirst)
{
    AfxSetResourceHandle(KvModuleHandle(L"platformwintest"));
    KvSetResourceLanguage(1033);
    CScriptedUser user;
    CStickyPage first(101), second(102);
    CPropertySheet sheet(L"Options");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    // The script is only registered here; it runs while DoModal below has the sheet open, so it
    // has to be set up first.
    user.OnDialog(0, [&](CDialogDriver& d) {
        CTabCtrl* tabs = sheet.GetTabControl();
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->GetDlgCtrlID(), AFX_IDC_TAB_CONTROL);
        EXPECT_EQ(tabs->GetItemCount(), 2);
        CRect r;
        ASSERT_TRUE(tabs->GetItemRect(1, &r));
        // SendMessage returns after the press has been handled, so the checks after each click
        // need no message pumping.
        auto click = [&] { tabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y)); };

        first.m_leave = FALSE;
        click();
        // After a refusal both the sheet's index and the strip's selection must stay at 0; a strip
        // that moved by itself would show a tab that does not match the page.
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(tabs->GetCurSel(), 0);

        first.m_leave = TRUE;
        click();
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(tabs->GetCurSel(), 1);
        EXPECT_NE(second.m_hWnd, nullptr);

        // Pages the program selects move the strip too.
        EXPECT_TRUE(d.SelectPage(0));
        EXPECT_EQ(tabs->GetCurSel(), 0);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The tab control exists only while the sheet is open, which is why the script fetches it
    // inside the dialog.
    EXPECT_EQ(sheet.GetTabControl(), nullptr);
    KvSetResourceLanguage(0);
    AfxSetResourceHandle(AfxGetInstanceHandle());
    KvPumpPendingMessages();
}

}  // namespace
