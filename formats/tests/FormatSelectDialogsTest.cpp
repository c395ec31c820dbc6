// The format pickers over a format list the test hands them: which rows
// they list (busy list, paper kind, old-family names), preselection, the
// preview following the selection, and OK's check.

#include "formats/FormatSelectDialogs.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TestFormatList : public CFormatListSource {
public:
    bool CopyFormatList(std::vector<KvFormatListEntry>& entries) override
    {
        entries.clear();
        if (busy)
            return false;
        entries = list;
        return true;
    }
    bool IsActiveDocOldFormat() override { return oldFamily; }

    std::vector<KvFormatListEntry> list{{2, L"A3TATE", L"A3 portrait", L""},
                                        {3, L"A3YOKO", L"A3 landscape", L""},
                                        {2, L"A3PORTRAIT_LONG", L"long name", L""},
                                        {2, L"a3tate2", L"second", L""}};
    bool busy = false;
    bool oldFamily = false;
};

class FormatSelectDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        KvSetFormatListSource(&source);
    }
    void TearDown() override
    {
        KvSetFormatListSource(nullptr);
        KvSetResourceLanguage(0);
    }
    static std::vector<CString> Files(const CListCtrlEx& list)
    {
        std::vector<CString> files;
        for (int row = 0; row < list.GetItemCount(); ++row)
            files.push_back(list.GetItemText(row, 0));
        return files;
    }
    TestFormatList source;
};

TEST(FormatRows, PaperKindAndOldFamilyNameLengthDecide)
{
    const std::vector<KvFormatListEntry> list{
        {2, L"TWELVECHARS1", L"", L""}, {2, L"THIRTEENCHARS", L"", L""}, {3, L"OTHER", L"", L""}};
    const struct {
        int paperKind;
        bool oldFamily;
        std::vector<CString> files;
    } cases[] = {
        {-1, false, {L"TWELVECHARS1", L"THIRTEENCHARS", L"OTHER"}},
        {2, false, {L"TWELVECHARS1", L"THIRTEENCHARS"}},
        {2, true, {L"TWELVECHARS1"}},
        {3, true, {L"OTHER"}},
        {5, false, {}},
    };
    for (const auto& c : cases) {
        std::vector<CString> files;
        for (const KvFormatListEntry& e : KvFormatRowsFor(list, c.paperKind, c.oldFamily))
            files.push_back(e.file);
        EXPECT_EQ(files, c.files) << c.paperKind << " " << c.oldFamily;
    }
}

// The detail picker lists one paper kind; OK without a row is refused and
// keeps the dialog open; the preview follows the selection and is not
// redrawn for the row already shown.
TEST_F(FormatSelectDialogs, DetailPickerListsOnePaperKindAndNeedsARow)
{
    CScriptedUser user;
    CFormatDetailDlg dialog;
    dialog.m_nPaperKind = 2;
    std::vector<CString> listed;
    int previewsAfterSecondClick = -1;
    user.OnDialog(CFormatDetailDlg::IDD, [&](CDialogDriver& d) {
        listed = Files(dialog.m_list);
        EXPECT_EQ(d.Text(1042), L"A3 Vertical");
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(user.LastMessageBoxText(), L"Specify a format file.");
        dialog.m_list.SelectItem(1);
        dialog.SendMessage(WM_COMMAND, 1124, 0);
        EXPECT_EQ(dialog.PreviewedName(), L"A3PORTRAIT_LONG");
        const int previews = dialog.PreviewCount();
        dialog.SendMessage(WM_COMMAND, 1124, 0);
        previewsAfterSecondClick = dialog.PreviewCount() - previews;
        d.Click(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(listed, (std::vector<CString>{L"A3TATE", L"A3PORTRAIT_LONG", L"a3tate2"}));
    EXPECT_EQ(previewsAfterSecondClick, 0);
    ASSERT_TRUE(dialog.m_bChosen);
    EXPECT_EQ(dialog.m_chosen.file, L"A3PORTRAIT_LONG");
    EXPECT_EQ(dialog.m_chosen.title, L"long name");
}

// A list the collector holds leaves the picker empty; an old-family drawing
// hides the names its pages cannot hold.
TEST_F(FormatSelectDialogs, DetailPickerIsEmptyWhileTheListIsBusyAndHidesLongNamesForOldDrawings)
{
    for (const bool busy : {true, false}) {
        source.busy = busy;
        source.oldFamily = !busy;
        CScriptedUser user;
        CFormatDetailDlg dialog;
        dialog.m_nPaperKind = 2;
        std::vector<CString> listed;
        user.OnDialog(CFormatDetailDlg::IDD, [&](CDialogDriver& d) {
            listed = Files(dialog.m_list);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(listed, busy ? std::vector<CString>{} : (std::vector<CString>{L"A3TATE", L"a3tate2"}));
        EXPECT_FALSE(dialog.m_bChosen);
    }
}

// The given name preselects its row whatever its case and brings its paper
// kind; a name no format has leaves nothing selected and OK hands back an
// empty name.
TEST_F(FormatSelectDialogs, SelectPickerPreselectsIgnoringCaseAndForgetsUnknownNames)
{
    const struct {
        const wchar_t* given;
        int selectedRow;
        const wchar_t* result;
        int paperKind;
    } cases[] = {
        {L"a3yoko", 1, L"A3YOKO", 3},
        {L"A3TATE2", 3, L"a3tate2", 2},
        {L"NOSUCH", -1, L"", 0},
        {L"", -1, L"", 0},
    };
    for (const auto& c : cases) {
        CScriptedUser user;
        CSelectFormatDialog dialog;
        dialog.m_strFileName = c.given;
        int selected = -2;
        size_t rows = 0;
        user.OnDialog(CSelectFormatDialog::IDD, [&](CDialogDriver& d) {
            rows = static_cast<size_t>(dialog.m_list.GetItemCount());
            selected = dialog.m_list.GetSelectedItem();
            d.Click(IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(rows, source.list.size());
        EXPECT_EQ(selected, c.selectedRow) << CStringA(c.given).GetString();
        EXPECT_EQ(dialog.m_strFileName, c.result);
        EXPECT_EQ(dialog.m_nPaperKind, c.paperKind);
    }
}

// A row picked in the list becomes the result with its paper kind.
TEST_F(FormatSelectDialogs, SelectPickerTakesThePickedRow)
{
    CScriptedUser user;
    CSelectFormatDialog dialog;
    dialog.m_strFileName = L"A3TATE";
    user.OnDialog(CSelectFormatDialog::IDD, [&](CDialogDriver& d) {
        dialog.m_list.UnselectItem(0);
        dialog.m_list.SelectItem(1);
        dialog.SendMessage(WM_COMMAND, 1124, 0);
        EXPECT_EQ(dialog.PreviewedName(), L"A3YOKO");
        d.Click(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strFileName, L"A3YOKO");
    EXPECT_EQ(dialog.m_nPaperKind, 3);
}

}  // namespace
