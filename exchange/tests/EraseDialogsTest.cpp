// The erase dialogs with the scripted user: the layer choice asks before it
// ends, and the basic-drawing-information dialog clears the two fields of
// the selected pages only, keeping them selected.

#include "exchange/EraseDialogs.h"

#include "document/RefManager.h"
#include "files/tests/DrawingFixture.h"
#include "platform/core/ObList.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

// The handler registered with OnDialog plays the user while DoModal runs, so it has to be in place
// before the dialog starts. It presses OK twice, answering No and then Yes, and keeps both
// questions for the checks that follow once the dialog has closed.
TEST(EraseLayerData, RemoveAsksWithTheLayerAndOnlyYesEndsTheDialog)
{
    ResourceScope resources;
    CScriptedUser user;
    std::vector<CString> questions;
    user.OnDialog(CEraseLayerDataDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CEraseLayerDataDialog*>(d.Dialog());
        // The list index is the layer number itself: index 7 is asked about as No.7, and index 12
        // comes back as 12 in m_nLayer.
        dialog->m_Layer.SetCurSel(7);
        // The answer is queued before the click, because the question comes up while the click is
        // being handled and needs its answer at that moment.
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        questions.push_back(user.LastMessageBoxText());
        // A refused question must leave m_nLayer at -1, so that a caller can't mistake the
        // rejected 7 for a choice.
        EXPECT_EQ(dialog->m_nLayer, -1);
        // Still open: another layer can be chosen.
        dialog->m_Layer.SetCurSel(12);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
        questions.push_back(user.LastMessageBoxText());
    });
    CEraseLayerDataDialog dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nLayer, 12);
    ASSERT_EQ(questions.size(), 2u);
    // Find returning 0 pins the sentence to the start of the question; the later checks against -1
    // accept their text at any place.
    EXPECT_EQ(questions[0].Find(L"All the data which exists in the layer number No.7 in a drawing is eliminated."), 0);
    EXPECT_NE(questions[1].Find(L"No.12"), -1);
    EXPECT_NE(questions[1].Find(L" > The group-ized data is not eliminated."), -1);
    // No is the default button.
    EXPECT_NE(user.MessageBoxes().back().type & MB_DEFBUTTON2, 0u);
}

// Three pages start with identical values, pages 1 and 3 are selected, and the file is read back
// afterwards. Page 2 is the control that shows the erase stays within the selection.
TEST(EraseBaseDrawingInfo, ExecuteClearsTheSelectedPagesAndKeepsThemSelected)
{
    auto record = [](const wchar_t* name) {
        CPageInfo info = KvPageRecord(name);
        info.m_strBasicDrawingInfo = L"BASE.PDW";
        info.m_strBasicDrawingNo = L"B-100";
        return info;
    };
    KvOpenDrawing d({{record(L"one"), {}}, {record(L"two"), {}}, {record(L"three"), {}}});
    ASSERT_TRUE(d.Open());
    // The dialog takes its pages from m_RefManagers. If opening the drawing left that list empty,
    // it is built here from the file, one entry per page, with page numbers starting at 1.
    if (d.doc.m_RefManagers.IsEmpty()) {
        for (short page = 1; page <= 3; ++page) {
            auto* entry = new CRefManager;
            entry->m_nPage = static_cast<WORD>(page);
            CDLL_Rawfile raw;
            ASSERT_EQ(raw.GetPageInfo(d.doc.m_File, page, entry->m_PageInfo), 1);
            d.doc.m_RefManagers.AddTail(entry);
        }
    }
    CScriptedUser user;
    std::vector<CString> boxes;
    std::vector<CString> selected;
    user.OnDialog(CEraseBaseDrawingInfoDialog::IDD, [&](CDialogDriver& dd) {
        auto* dialog = static_cast<CEraseBaseDrawingInfoDialog*>(dd.Dialog());
        // No row is selected yet, so this first press is answered by the request to select pages.
        user.QueueMessageBoxAnswer(IDOK);
        dd.Click(CCollectiveChangePageDlg::IDC_EXECUTE);
        boxes.push_back(user.LastMessageBoxText());
        // Rows are found by the page number shown in column 0, not by row index. Each call adds
        // its row to the selection, so pages 1 and 3 end up selected together.
        auto select = [&](const wchar_t* page) {
            for (int row = 0; row < dialog->m_PageList.GetItemCount(); ++row)
                if (dialog->m_PageList.GetItemText(row, 0) == page)
                    dialog->m_PageList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        };
        select(L"1");
        select(L"3");
        // No changes nothing; Yes clears.
        user.QueueMessageBoxAnswer(IDNO);
        dd.Click(CCollectiveChangePageDlg::IDC_EXECUTE);
        boxes.push_back(user.LastMessageBoxText());
        // Read from the drawing on disk, so a write made before the answer would show up here.
        EXPECT_EQ(KvReadFilePage(d.path, 1, [](CEntity*) {}).m_strBasicDrawingNo, L"B-100");
        user.QueueMessageBoxAnswer(IDYES);
        dd.Click(CCollectiveChangePageDlg::IDC_EXECUTE);
        // The selection is collected before OK closes the dialog, while the list still has its
        // rows.
        for (int row = 0; row < dialog->m_PageList.GetItemCount(); ++row)
            if (dialog->m_PageList.GetItemState(row, LVIS_SELECTED) != 0)
                selected.push_back(dialog->m_PageList.GetItemText(row, 0));
        dd.Click(IDOK);
    });
    CEraseBaseDrawingInfoDialog dialog(&d.doc.m_RefManagers, &d.doc);
    dialog.DoModal();
    // Two texts, not three: the press answered with Yes does not record its box.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], L"Select one or more pages.");
    EXPECT_EQ(boxes[1], L"Deletes the basic drawing information of the specified page. Is it OK?");
    EXPECT_EQ(selected, (std::vector<CString>{L"1", L"3"}));
    const struct {
        int page;
        const wchar_t* base;
        const wchar_t* number;
    } expected[] = {{1, L"", L""}, {2, L"BASE.PDW", L"B-100"}, {3, L"", L""}};
    for (const auto& e : expected) {
        const CPageInfo info = KvReadFilePage(d.path, e.page, [](CEntity*) {});
        EXPECT_EQ(info.m_strBasicDrawingInfo, e.base) << e.page;
        EXPECT_EQ(info.m_strBasicDrawingNo, e.number) << e.page;
        // The page name must survive on the cleared pages too, which shows that the rest of the
        // page record was not wiped.
        EXPECT_FALSE(info.m_strPageName.IsEmpty());
    }
}
