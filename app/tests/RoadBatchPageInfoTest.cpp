// Edit > Batch Alteration > Batch Alteration for Page Information... and
// ... for Sheet Name... through the started program: each changes the page
// records of the open drawing, read back from its file.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "common/ReferenceFormat.h"
#include "document/DataContainer.h"
#include "files/ProjectBar.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "exchange/CollectiveChangePageInfoDlg.h"
#include "exchange/CollectiveChangeProgramNbDlg.h"
#include "exchange/CollectiveChangeSheetnameDialog.h"
#include "files/tests/DrawingFixture.h"
#include "outside/streamer/PcTable.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CmdUI.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr UINT ID_ROAD_PAGE_INFO_FILE_OPEN = 57601;

// Like a depth-first walk through the menu, but the command's own caption is added as the last
// entry. An item in a popup of a top-level menu therefore gives three captions. A popup that does
// not hold the command takes its caption back, so a failed search leaves path unchanged.
bool MenuPath(HMENU menu, UINT command, std::vector<CString>& path)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[256] = {};
        ::GetMenuString(menu, static_cast<UINT>(i), text, 255, MF_BYPOSITION);
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            path.emplace_back(text);
            if (MenuPath(sub, command, path))
                return true;
            path.pop_back();
        } else if (::GetMenuItemID(menu, i) == command) {
            path.emplace_back(text);
            return true;
        }
    }
    return false;
}

// Makes the selection exactly the given pages: rows of other pages are deselected, and an empty
// list clears the selection.
void SelectPagesOf(CPageList& list, std::initializer_list<int> pages)
{
    for (int row = 0; row < list.GetItemCount(); ++row) {
        // The page number comes from the row's item data, so the choice does not depend on how the
        // rows are ordered.
        const int page = static_cast<int>(list.GetItemData(row));
        const bool wanted = std::find(pages.begin(), pages.end(), page) != pages.end();
        // The mask limits the change to the selected state; the focus of the row stays as it is.
        list.SetItemState(row, wanted ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
}

// Supplies both tests with the frame link and the scripted user. As the dialogs run inside
// SendMessage, handlers and answers have to be registered before the command is sent.
class AppRoadBatchPageInfo : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadBatchPageInfo);

// The steps build on one another in one drawing: the page names set by the first dialog must
// survive the sheet name dialog, and the last step relies on the sheet names already being
// written.
TEST_P(AppRoadBatchPageInfo, PageInformationAndSheetNamesOfTheOpenDrawing)
{
    std::filesystem::create_directories(home.Native("Symbol"));
    std::filesystem::create_directories(home.Native("Format"));
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram());
    CMainFrame* frame = Frame();
    const bool english = RoadLanguage() == 1033;
    KvScratchFolder dir;
    const CString path = dir.File("titles.PDW");
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1"), {}}, KvTestPage{KvPageRecord(L"P2"), {}},
                              KvTestPage{KvPageRecord(L"P3"), {}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_PAGE_INFO_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);

    HMENU bar = frame->GetMenu()->GetSafeHmenu();
    const struct {
        UINT id;
        const wchar_t* en;
        const wchar_t* ja;
    } items[] = {{ID_BATCH_PAGE_INFO, L"Batch Alteration for Page Information...", L"ページ情報一括変更..."},
                 {ID_BATCH_SHEET_NAME, L"Batch Alteration for Sheet Name...", L"シート名一括変更..."}};
    for (const auto& item : items) {
        std::vector<CString> at;
        ASSERT_TRUE(MenuPath(bar, item.id, at)) << item.id;
        ASSERT_EQ(at.size(), 3u) << item.id;
        EXPECT_EQ(at[0], english ? L"&Edit" : L"編集(&E)");
        EXPECT_EQ(at[1], english ? L"Batch Alteration" : L"一括変更");
        EXPECT_EQ(at[2], english ? item.en : item.ja);
        CCmdUI ui;
        ui.m_nID = item.id;
        // Asks for the command's state through the frame's routing, without opening the menu; with
        // a drawing open both commands must be available.
        frame->OnCmdMsg(item.id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        EXPECT_NE(ui.m_nEnabled, 0) << item.id;
    }

    // Page information: pages 2 and 3 take a name, a date past 2038 and a
    // changing number; a number over 255 is refused first.
    CString refused;
    user.OnDialog(CCollectiveChangePageInfoDlg::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCollectiveChangePageInfoDlg*>(d.Dialog());
        // Page 1 is left out on purpose and serves as the comparison: its name, date and changing
        // number must stay as written.
        SelectPagesOf(dialog->m_PageList, {2, 3});
        d.SetText(CCollectiveChangePageInfoDlg::IDC_NAME, L"Conveyor");
        d.Click(CCollectiveChangePageInfoDlg::IDC_CHANGE_NAME);
        const CTime when(2039, 11, 30, 9, 0, 0);
        dialog->m_Modified.SetTime(&when);
        d.Click(CCollectiveChangePageInfoDlg::IDC_CHANGE_MODIFIED);
        d.SetText(CCollectiveChangePageInfoDlg::IDC_CHANGING_NO, L"300");
        // The answer has to be queued before the click, because the refusal box comes up within
        // it.
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(CCollectiveChangePageInfoDlg::IDC_CHANGE_CHANGING_NO);
        // Copied at once, before a later box can take its place as the last one.
        refused = user.LastMessageBoxText();
        d.SetText(CCollectiveChangePageInfoDlg::IDC_CHANGING_NO, L"4");
        d.Click(CCollectiveChangePageInfoDlg::IDC_CHANGE_CHANGING_NO);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_BATCH_PAGE_INFO, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(refused, english ? L"Please enter a number from 0 to 255!" : L"0から255の数値を入力してください！");
    // The dialog was given 9:00 and the record is compared with midnight of the same day, so only
    // the date is kept and the time of day is dropped.
    const std::int64_t day = CTime(2039, 11, 30, 0, 0, 0).GetTime();
    for (int page : {1, 2, 3}) {
        const CPageInfo info = KvReadFilePage(path, page, [](CEntity*) {});
        const bool changed = page != 1;
        EXPECT_EQ(info.m_strPageName, changed ? CString(L"Conveyor") : CString(L"P1")) << page;
        EXPECT_EQ(info.m_tmUpdate == day, changed) << page;
        EXPECT_EQ(info.m_nChangingNo, changed ? 4 : 0) << page;
    }

    // The project tree shows sheet names: it shows the new ones once the
    // dialog wrote them.
    ProjectBarSettings& barTexts = TheProjectBarSettings();
    // The settings object is shared with the program, so a copy is kept and put back once the tree
    // has been checked. The change must come before the pages are listed, as it affects the texts
    // of the tree.
    const ProjectBarSettings keptTexts = barTexts;
    barTexts.pageString1 = 7;
    CProjectBar& tree = frame->Bars()->m_wndProjectBar;
    // The drawing is added only when the tree does not have it yet, which avoids a second entry
    // for the same path.
    if (tree.FindDrawingItem(tree.GetRootTreeItem(), path) == nullptr) {
        ASSERT_TRUE(tree.AddToProjectBar(path, FALSE));
    }
    // Looked up again, because the item may have been created just now.
    HTREEITEM drawingItem = tree.FindDrawingItem(tree.GetRootTreeItem(), path);
    ASSERT_NE(drawingItem, nullptr);
    tree.ListDrawingPages(drawingItem);
    // Walks the children of the drawing's item anew at each call, so the same lambda gives the
    // texts before and after the dialog wrote the names.
    auto treeTexts = [&] {
        std::vector<CString> texts;
        for (HTREEITEM child = tree.m_wndTree.GetChildItem(drawingItem); child != nullptr;
             child = tree.m_wndTree.GetNextSiblingItem(child))
            texts.push_back(tree.m_wndTree.GetItemText(child));
        return texts;
    };
    ASSERT_EQ(treeTexts().size(), 3u);

    // Sheet names: every page numbered by its page with zero fill; page 1
    // is then edited by hand. Decision writes and closes. Allocation with
    // no page selected does nothing and says nothing.
    int written = 0;
    std::vector<CString> unselected;
    // 99 is a count the test does not expect anywhere; the zero checked below must therefore have
    // been set inside the handler.
    size_t unselectedBoxes = 99;
    size_t countedUp = 99;
    std::vector<CString> wrapped;
    user.OnDialog(CCollectiveChangeSheetnameDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCollectiveChangeSheetnameDialog*>(d.Dialog());
        SelectPagesOf(dialog->m_PageList, {});
        d.Click(CCollectiveChangeSheetnameDialog::IDC_BY_PAGE);
        user.ClearMessageBoxes();
        d.Click(CCollectiveChangeSheetnameDialog::IDC_ALLOCATE);
        unselectedBoxes = user.MessageBoxes().size();
        // Column 2 shows the sheet names. They are still empty here, since Allocate had no
        // selected page to work on.
        for (int row = 0; row < dialog->m_PageList.GetItemCount(); ++row)
            unselected.push_back(dialog->m_PageList.GetItemText(row, 2));
        d.Click(CCollectiveChangeSheetnameDialog::IDC_SELECT_ALL);
        // Counting up from the largest sheet number goes on from 0000000.
        d.Click(CCollectiveChangeSheetnameDialog::IDC_COUNT_UP);
        // The first page takes the start value itself, 9999999. The next would need an eighth
        // digit and goes to 0000000, and the third gets 0000001.
        d.SetText(CCollectiveChangeSheetnameDialog::IDC_INITIAL, L"9999999");
        user.ClearMessageBoxes();
        d.Click(CCollectiveChangeSheetnameDialog::IDC_ALLOCATE);
        countedUp = user.MessageBoxes().size();
        for (int row = 0; row < dialog->m_PageList.GetItemCount(); ++row)
            wrapped.push_back(dialog->m_PageList.GetItemText(row, 2));
        // This second allocation replaces the counted names in the list. With zero fill to three
        // digits, page 2 becomes 002 and page 3 becomes 003. The file is read only after OK, so
        // just this last state of the list counts.
        d.Click(CCollectiveChangeSheetnameDialog::IDC_BY_PAGE);
        d.Check(CCollectiveChangeSheetnameDialog::IDC_FILL_ZERO);
        d.SetText(CCollectiveChangeSheetnameDialog::IDC_DIGITS, L"3");
        d.Click(CCollectiveChangeSheetnameDialog::IDC_ALLOCATE);
        for (int row = 0; row < dialog->m_PageList.GetItemCount(); ++row)
            if (dialog->m_PageList.GetItemData(row) == 1)
                dialog->m_PageList.SetItemText(row, 2, L"COVER");
        user.ClearMessageBoxes();
        d.Click(IDOK);
        // Read inside the handler, while the dialog object still exists. All three names differ
        // from the empty ones in the file, hence the 3 expected below.
        written = dialog->WrittenCount();
    });
    frame->SendMessage(WM_COMMAND, ID_BATCH_SHEET_NAME, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(written, 3);
    EXPECT_EQ(unselectedBoxes, 0u);
    EXPECT_EQ(unselected, (std::vector<CString>{L"", L"", L""}));
    EXPECT_EQ(countedUp, 0u);
    EXPECT_EQ(wrapped, (std::vector<CString>{L"9999999", L"0000000", L"0000001"}));
    EXPECT_TRUE(user.MessageBoxes().empty());
    const wchar_t* expected[] = {L"COVER", L"002", L"003"};
    for (int page : {1, 2, 3}) {
        const CPageInfo info = KvReadFilePage(path, page, [](CEntity*) {});
        EXPECT_EQ(info.m_strSheetName, expected[page - 1]) << page;
        // The page names come from the first dialog; writing sheet names must leave the rest of
        // the record alone.
        EXPECT_EQ(info.m_strPageName, page == 1 ? CString(L"P1") : CString(L"Conveyor")) << page;
    }
    auto* doc = dynamic_cast<CLentraxDoc*>(program->GetActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    const POSITION at = doc->FindRefManagerPos(2);
    ASSERT_NE(at, nullptr);
    // The open document keeps its own copy of each page record; it has to follow the file, or the
    // window would go on with the old name.
    EXPECT_EQ(static_cast<CRefManager*>(doc->m_RefManagers.GetAt(at))->m_PageInfo.m_strSheetName, L"002");
    const std::vector<CString> shown = treeTexts();
    ASSERT_EQ(shown.size(), 3u);
    for (int page : {1, 2, 3})
        EXPECT_NE(shown[page - 1].Find(expected[page - 1]), -1) << CStringA(shown[page - 1]).GetString();
    barTexts = keptTexts;

    // Decision with no name changed still brings the drawing's data up to
    // date: the page edited in the window is saved with it.
    CDataContainer* edited = doc->GetPageData(1);
    ASSERT_NE(edited, nullptr);
    // Marks the page as edited without changing its content. The mark must be gone after the
    // dialog, which shows that the page was saved.
    edited->m_bModified = 1;
    // Set to a value no run returns, so the 0 below has to come from the second dialog.
    written = -1;
    user.OnDialog(CCollectiveChangeSheetnameDialog::IDD, [&](CDialogDriver& d) {
        d.Click(IDOK);
        written = static_cast<CCollectiveChangeSheetnameDialog*>(d.Dialog())->WrittenCount();
    });
    frame->SendMessage(WM_COMMAND, ID_BATCH_SHEET_NAME, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(written, 0);
    // The document must still hold the same page object; only then may the old pointer be used for
    // the check that follows.
    ASSERT_EQ(doc->GetPageData(1), edited);
    EXPECT_EQ(edited->m_bModified, 0);
}

// Edit > Circuit Batch Alteration > Batch Alteration for Program#: only for
// a drawing whose PLC family has programs; the chosen program is written
// into the selected pages' records.
TEST_P(AppRoadBatchPageInfo, ProgramNumbersOfCircuitPages)
{
    std::filesystem::create_directories(home.Native("Symbol"));
    std::filesystem::create_directories(home.Native("Format"));
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram());
    CMainFrame* frame = Frame();
    const bool english = RoadLanguage() == 1033;
    KvScratchFolder dir;
    const CString path = dir.File("programs.PDW");
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1"), {}}, KvTestPage{KvPageRecord(L"P2"), {}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_PAGE_INFO_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);
    auto* doc = dynamic_cast<CLentraxDoc*>(program->GetActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);

    std::vector<CString> at;
    ASSERT_TRUE(MenuPath(frame->GetMenu()->GetSafeHmenu(), ID_BATCH_PROGRAM_NUMBER, at));
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[1], english ? L"Circuit Batch Alteration" : L"回路一括変更");
    // Builds a new CCmdUI for each question, so the answer for one PLC type cannot carry over to
    // the next.
    auto enabled = [&] {
        CCmdUI ui;
        ui.m_nID = ID_BATCH_PROGRAM_NUMBER;
        frame->OnCmdMsg(ID_BATCH_PROGRAM_NUMBER, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui.m_nEnabled != 0;
    };
    // The program's own PLC table, which the test folder lacks.
    ASSERT_TRUE(CPcTable::Load((CString(KV_SOURCE_DATA_DIR) + L"/PLC").GetString()));
    // The type is changed only in the header held by the open document; the command's state has to
    // follow it without the drawing being opened again.
    doc->m_ZbnHeader.plcType = 0;
    EXPECT_FALSE(enabled());
    doc->m_ZbnHeader.plcType = 25;  // a family with programs
    EXPECT_TRUE(enabled());

    std::vector<CString> items;
    user.OnDialog(CCollectiveChangeProgramNbDlg::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCollectiveChangeProgramNbDlg*>(d.Dialog());
        // The list of programs is copied while the dialog is open and compared after the command,
        // when its controls are gone.
        items = d.Items(CCollectiveChangeProgramNbDlg::IDC_PROGRAM);
        SelectPagesOf(dialog->m_PageList, {2});
        d.Select(CCollectiveChangeProgramNbDlg::IDC_PROGRAM, 2);
        // No message box answer is queued here, unlike for the basic drawing number and device
        // code dialogs. Execute writes the chosen program, and OK then closes the dialog.
        d.Click(CCollectiveChangePageDlg::IDC_EXECUTE);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_BATCH_PROGRAM_NUMBER, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(items, english ? (std::vector<CString>{L"Program.1", L"Program.2", L"Program.3"})
                             : (std::vector<CString>{L"プログラム.1", L"プログラム.2", L"プログラム.3"}));
    // Page 1 was not selected and keeps 0, while page 2 carries the 2 that was given to Select;
    // both are read from the file.
    EXPECT_EQ(KvReadFilePage(path, 1, [](CEntity*) {}).m_nProgramNo, 0);
    EXPECT_EQ(KvReadFilePage(path, 2, [](CEntity*) {}).m_nProgramNo, 2);
}
