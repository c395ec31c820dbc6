// The page classification dialog over the application's 256 records.
#include <gtest/gtest.h>

#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "settings/SettingsHost.h"
#include "settings/UserSetClass.h"
#include "settings/UserSetClassDialog.h"

#include <array>
#include <memory>

namespace {

constexpr UINT kUserDialog = 490;

// Each test runs the real CUserSetClassDialog modally against a table of 256 record pointers that
// the fixture owns. SetUp hands the dialog the table, its size and a save counter through
// SettingsAppServices. A test fills some slots, scripts the user with CScriptedUser before
// DoModal, and then reads m_classes and m_saves to see what the dialog did.
class UserSetClassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        // The heading texts are compared as English words, so the resource language is pinned to
        // US English until TearDown resets it.
        KvSetResourceLanguage(1033);
        m_classes.fill(nullptr);
        SettingsAppServices services;
        // The callbacks capture the fixture itself, so they must not stay registered after it is
        // gone; TearDown replaces them with an empty set.
        services.pageClasses = [this] { return m_classes.data(); };
        services.pageClassCount = [this] { return static_cast<int>(m_classes.size()); };
        services.savePageClasses = [this] {
            ++m_saves;
            return TRUE;
        };
        SetSettingsAppServices(services);
    }
    void TearDown() override
    {
        // Withdrawn before the records are deleted, so no callback can hand out a slot whose
        // record is already freed.
        SetSettingsAppServices({});
        // Frees the records a test made and also those the dialog put into empty slots on OK.
        // Slots that are still null are harmless to delete.
        for (CUserSetClass*& c : m_classes) {
            delete c;
            c = nullptr;
        }
        KvSetResourceLanguage(0);
    }
    // The cast is unchecked, so this may be called only from a handler scripted for kUserDialog.
    static CGridCtrl& Grid(CDialogDriver& d) { return static_cast<CUserSetClassDialog*>(d.Dialog())->m_grid; }

    std::array<CUserSetClass*, 256> m_classes{};
    int m_saves = 0;
};

TEST_F(UserSetClassTest, TheGridShowsNumberedRowsAndOkFillsEveryElement)
{
    m_classes[0] = new CUserSetClass(L"Zero", L"Z");
    m_classes[3] = new CUserSetClass(L"Three", L"T");
    m_classes[255] = new CUserSetClass(L"Last", L"L");
    CScriptedUser user;
    user.OnDialog(kUserDialog, [](CDialogDriver& d) {
        CGridCtrl& grid = Grid(d);
        // One heading row plus rows 1 to 255, so a row number equals its index in m_classes and
        // slot 0 has no row.
        EXPECT_EQ(grid.GetRowCount(), 256);
        EXPECT_EQ(grid.GetColumnCount(), 3);
        EXPECT_EQ(grid.GetFixedRowCount(), 1);
        EXPECT_EQ(grid.GetFixedColumnCount(), 1);
        EXPECT_EQ(grid.GetItemText(0, 0), CString(L"No."));
        EXPECT_EQ(grid.GetItemText(0, 1), CString(L"Name"));
        EXPECT_EQ(grid.GetItemText(0, 2), CString(L"Sign"));
        // The last row is numbered too: there is no new-entry row here.
        EXPECT_EQ(grid.GetItemText(1, 0), CString(L"1"));
        EXPECT_EQ(grid.GetItemText(255, 0), CString(L"255"));
        EXPECT_EQ(grid.GetItemText(3, 1), CString(L"Three"));
        EXPECT_EQ(grid.GetItemText(3, 2), CString(L"T"));
        EXPECT_EQ(grid.GetItemText(255, 1), CString(L"Last"));
        EXPECT_TRUE(grid.GetItemText(4, 1).IsEmpty());
        EXPECT_TRUE(grid.IsEditable());
        EXPECT_EQ(grid.GetTextBkColor(), RGB(255, 251, 240));
        EXPECT_EQ(grid.GetColumnWidth(1), 195);
        EXPECT_EQ(grid.GetItemFormat(0, 1), static_cast<UINT>(DT_SINGLELINE | DT_BOTTOM));
        EXPECT_EQ(grid.GetItemFormat(9, 2), static_cast<UINT>(DT_SINGLELINE | DT_VCENTER));
        // Slot 4 is null and slot 3 holds a record: the first edit needs a new record, the second
        // changes one field of an existing one.
        grid.SetItemText(4, 1, L"Four");
        grid.SetItemText(3, 2, L"3");
        d.Click(IDOK);
    });
    CUserSetClassDialog dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(m_saves, 1);
    // OK creates records even for rows nobody touched, such as 100. ASSERT stops here on a null,
    // before the checks below dereference the slots.
    for (int i = 1; i < 256; ++i)
        ASSERT_NE(m_classes[i], nullptr) << i;
    EXPECT_EQ(m_classes[4]->m_strName, CString(L"Four"));
    EXPECT_TRUE(m_classes[4]->m_strSign.IsEmpty());
    EXPECT_EQ(m_classes[3]->m_strName, CString(L"Three"));
    EXPECT_EQ(m_classes[3]->m_strSign, CString(L"3"));
    EXPECT_EQ(m_classes[255]->m_strName, CString(L"Last"));
    EXPECT_TRUE(m_classes[100]->m_strName.IsEmpty());
    // Classification 0 is not the dialog's.
    EXPECT_EQ(m_classes[0]->m_strName, CString(L"Zero"));
    EXPECT_EQ(m_classes[0]->m_strSign, CString(L"Z"));
}

TEST_F(UserSetClassTest, TextsTheFileCannotHoldAreRefusedAndTheDialogStays)
{
    m_classes[2] = new CUserSetClass(L"Two", L"2");
    CScriptedUser user;
    // A tab, a line feed and a letter outside ASCII. The table carries over between passes, so
    // slot 5 is null only in the first one.
    for (const wchar_t* bad : {L"Pump\tMotor", L"Line\nBreak", L"Caf\u00e9"}) {
        user.OnDialog(kUserDialog, [bad](CDialogDriver& d) {
            Grid(d).SetItemText(2, 1, L"Changed");
            Grid(d).SetItemText(5, 2, bad);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            Grid(d).SetItemText(5, 2, L"ok");
            d.Click(IDOK);
        });
        CUserSetClassDialog dialog;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        ASSERT_FALSE(user.MessageBoxes().empty());
        CString refused;
        refused.LoadString(28140);
        EXPECT_EQ(user.LastMessageBoxText(), refused);
        EXPECT_EQ(m_classes[5]->m_strSign, CString(L"ok"));
    }
    // One save for each of the three passes: the refused OK does not reach savePageClasses.
    EXPECT_EQ(m_saves, 3);
}

TEST_F(UserSetClassTest, CancelChangesNothing)
{
    m_classes[2] = new CUserSetClass(L"Two", L"2");
    CScriptedUser user;
    user.OnDialog(kUserDialog, [](CDialogDriver& d) {
        Grid(d).SetItemText(2, 1, L"Changed");
        Grid(d).SetItemText(7, 1, L"New");
        d.Click(IDCANCEL);
    });
    CUserSetClassDialog dialog;
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(m_saves, 0);
    // Covers both kinds of edit: an existing record keeps its text, and a null slot stays null.
    EXPECT_EQ(m_classes[2]->m_strName, CString(L"Two"));
    EXPECT_EQ(m_classes[7], nullptr);
}

}  // namespace
