// The frame's page commands: inserting, appending and deleting pages in open
// drawings and closed files, the page limit and the authentication question,
// the project tree and the open document following, and the page properties.

#include "files/FramePageCommands.h"
#include "document/MemPageInfo.h"
#include "files/tests/FrameFixture.h"
#include "files/tests/ProjectBarFixture.h"

#include "document/tests/ViewFixture.h"
#include "files/ProjectBar.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>

namespace {

// Inserts, appends, deletes and renames pages in drawings whose pages are named P1 to Pn, so a
// page's name shows where it ended up. StampDrawing and SelectPages prepare the file and the tree
// selection; ReadHeader and KvPageNames then read the file itself, while other checks look at the
// open document, its views and the tree. The documents listed in CTestFrameHost::docs are the ones
// the commands treat as open, so docs and bar are set before a command runs, and message box
// answers are queued before it too.
ZbnHeaderED ReadHeader(const CString& path)
{
    CDLL_Rawfile raw;
    EXPECT_TRUE(raw.ZumenHeaderRead(path));
    return raw.m_ZbnHeader;
}

// Sets the authenticated flag in the header of a closed file. It has to run before the document is
// opened, because an open document works from the header it has already read. A failed ASSERT
// leaves only this helper, not the calling test.
void StampDrawing(const CString& path)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.ZumenHeaderRead(file));
    raw.m_ZbnHeader.authenticated = 1;
    ASSERT_TRUE(raw.ZumenHeaderWrite(file));
}

// Takes the numbers from the item labels in tree order, so an item left with its old number after
// a change shows up as a gap or a repeat.
std::vector<int> ItemNumbers(ProjectBarWindow& w, HTREEITEM drawing)
{
    std::vector<int> out;
    for (const CString& t : w.Texts(drawing))
        out.push_back(GetPageNumberOfText(t));
    return out;
}

// Selects page items as a user does: only items in view can be selected.
void SelectPage(ProjectBarWindow& w, const CString& path, int page)
{
    HTREEITEM item = w.bar.FindPageItem(w.bar.GetRootTreeItem(), path, page);
    for (HTREEITEM up = w.Tree().GetParentItem(item); up; up = w.Tree().GetParentItem(up))
        w.bar.ExpandItem(up, TVE_EXPAND);
    // Adds to the selection instead of replacing it, so callers clear the old selection first.
    w.Tree().SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
}

void SelectPages(ProjectBarWindow& w, const CString& path, std::initializer_list<int> pages)
{
    w.Tree().ClearSelection();
    for (int page : pages)
        SelectPage(w, path, page);
}

std::vector<CString> Names(std::initializer_list<const wchar_t*> names)
{
    return std::vector<CString>(names.begin(), names.end());
}

// No such files are created: the kind follows from the extension alone, in upper or lower case.
TEST(FramePageCommands, FileKindsOfDrawingsAndWorkspaces)
{
    const struct {
        const wchar_t* path;
        BOOL drawing;
        BOOL project;
    } cases[] = {
        {L"a.PDN", TRUE, FALSE}, {L"a.clp", TRUE, FALSE}, {L"a.ZMN", TRUE, FALSE}, {L"a.zmw", TRUE, FALSE},
        {L"a.PDW", TRUE, FALSE}, {L"a.ZMX", TRUE, FALSE}, {L"a.pdg", TRUE, FALSE}, {L"a.MPW", FALSE, TRUE},
        {L"a.prj", FALSE, TRUE}, {L"a.PRW", FALSE, TRUE}, {L"a.ptw", FALSE, TRUE}, {L"a.STL", FALSE, FALSE},
        {L"a.FTW", FALSE, FALSE}, {L"a.txt", FALSE, FALSE}, {L"noext", FALSE, FALSE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CFramePageCommands::IsDrawingFile(c.path), c.drawing) << CStringA(c.path).GetString();
        EXPECT_EQ(CFramePageCommands::IsProjectFile(c.path), c.project) << CStringA(c.path).GetString();
    }
}

TEST(FramePageCommands, AnOpenDrawingAtItsPageLimitTakesNoPage)
{
    KvOpenDrawing d(KvNamedPages(3));
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    host.docs = {&d.doc};
    // The limit is one below the capacity: with 3000 here, a drawing of 2999 pages is full and one
    // of 2998 takes one more.
    d.doc.m_ZbnHeader.pageCapacity = 3000;
    for (int count : {2999, 2998}) {
        // Changes the count in the open document only. The file keeps its three pages, which is
        // why it ends with four names, not 2999.
        d.doc.m_ZbnHeader.pageCount = static_cast<std::int16_t>(count);
        CScriptedUser user;
        const int result = CFramePageCommands::InsertPage(d.path, 2);
        EXPECT_EQ(result, count == 2999 ? 0 : 1) << count;
        EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 2999);
        ASSERT_EQ(user.MessageBoxes().size(), count == 2999 ? 1u : 0u);
        if (count == 2999) {
            EXPECT_NE(user.MessageBoxes()[0].text.Find(L"maximum number of pages"), -1);
        }
    }
    // Only the accepted insertion reached the file.
    EXPECT_EQ(KvPageNames(d.path), Names({L"P1", L"", L"P2", L"P3"}));
}

TEST(FramePageCommands, InsertingIntoAnOpenDrawingMovesItsViewsPagesAndTree)
{
    KvOpenDrawing d(KvNamedPages(3));
    ASSERT_TRUE(d.Open());
    ProjectBarWindow w;
    ASSERT_TRUE(w.bar.AddToProjectBar(d.path, FALSE));
    HTREEITEM drawing = w.bar.FindDrawingItem(w.bar.GetRootTreeItem(), d.path);
    CTestFrameHost host;
    host.docs = {&d.doc};
    host.bar = &w.bar;
    ASSERT_TRUE(d.doc.ReadPage(1));
    // Kept to show that the loaded page moves to its new number as the same object and is not read
    // again.
    CDataContainer* first = d.doc.GetPageData(1);
    CRecordingView view1(1), view3(3);
    d.doc.AddView(&view1);
    d.doc.AddView(&view3);
    CFramePageCommands::ReloadPageInfoCache(d.doc);

    EXPECT_EQ(CFramePageCommands::InsertPage(d.path, 1), 1);
    EXPECT_EQ(KvPageNames(d.path), Names({L"", L"P1", L"P2", L"P3"}));
    // The page-information cache follows: the new empty page has no record yet.
    std::vector<CString> rows;
    for (POSITION pos = d.doc.m_PageTable.GetHeadPosition(); pos;) {
        const auto* row = static_cast<const CMemPageInfo*>(d.doc.m_PageTable.GetNext(pos));
        // Rows without a valid record are marked, to tell them from a read page whose name is
        // empty.
        rows.push_back(row->m_bValid ? row->m_PageInfo.m_strPageName : CString(L"unread"));
    }
    EXPECT_EQ(rows, Names({L"unread", L"P1", L"P2", L"P3"}));
    EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 4);
    // The view that showed page 1 shows the same page, now number 2.
    EXPECT_EQ(view1.GetViewPageNo(), 2);
    EXPECT_EQ(view3.GetViewPageNo(), 4);
    EXPECT_EQ(d.doc.GetPageData(2), first);
    EXPECT_EQ(d.doc.GetPageData(1), nullptr);
    EXPECT_EQ(ItemNumbers(w, drawing), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(w.Texts(drawing)[0].Find(L"1."), 0);
    ASSERT_EQ(host.signShifts.size(), 1u);
    EXPECT_EQ(host.signShifts[0], std::make_tuple(d.path, 1, 1));
    // The views are destroyed before d, so the document has to let go of them first.
    d.doc.RemoveView(&view1);
    d.doc.RemoveView(&view3);
}

TEST(FramePageCommands, InsertingAsksAboutAnAuthenticatedDrawingAppendingDoesNot)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("S.PDW");
    KvWriteTestDrawing(path, KvNamedPages(2));
    StampDrawing(path);
    ProjectBarWindow w;
    ASSERT_TRUE(w.bar.AddToProjectBar(path, FALSE));
    HTREEITEM drawing = w.bar.FindDrawingItem(w.bar.GetRootTreeItem(), path);
    CTestFrameHost host;
    host.bar = &w.bar;

    {
        CScriptedUser user;
        user.QueueMessageBoxAnswer(IDNO);
        EXPECT_EQ(CFramePageCommands::InsertPage(path, 1), 0);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_NE(user.MessageBoxes()[0].text.Find(L"authenticated"), -1);
        EXPECT_EQ(KvPageNames(path), Names({L"P1", L"P2"}));
        EXPECT_EQ(ReadHeader(path).authenticated, 1);
    }
    {
        // Appending leaves the pages there untouched: no question, stamp kept.
        CScriptedUser user;
        // Append takes the drawing from the selected tree item and puts the page after the last
        // one.
        w.Tree().SelectItem(drawing);
        CFramePageCommands::OnAppendPage();
        EXPECT_TRUE(user.MessageBoxes().empty());
        EXPECT_EQ(KvPageNames(path), Names({L"P1", L"P2", L""}));
        EXPECT_EQ(ReadHeader(path).authenticated, 1);
        EXPECT_EQ(ItemNumbers(w, drawing), (std::vector<int>{1, 2, 3}));
    }
    {
        CScriptedUser user;
        user.QueueMessageBoxAnswer(IDYES);
        // The new page goes in front of the selected one: P1, P2 and the empty page become P1,
        // empty, P2, empty.
        SelectPages(w, path, {2});
        CFramePageCommands::OnInsertPage();
        EXPECT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(KvPageNames(path), Names({L"P1", L"", L"P2", L""}));
        EXPECT_EQ(ReadHeader(path).authenticated, 0);
        // Without the stamp the tree shows the plain drawing picture.
        EXPECT_EQ(w.Image(drawing), kImageDrawing);
        EXPECT_EQ(ItemNumbers(w, drawing), (std::vector<int>{1, 2, 3, 4}));
        // One entry, from this insertion: the refused one and the append moved no page number.
        ASSERT_EQ(host.signShifts.size(), 1u);
        EXPECT_EQ(host.signShifts[0], std::make_tuple(path, 2, 1));
    }
}

TEST(FramePageCommands, YesOnAnOpenAuthenticatedDrawingClearsTheStampAndInserts)
{
    KvOpenDrawing d(KvNamedPages(2));
    StampDrawing(d.path);
    ASSERT_TRUE(d.Open());
    ASSERT_EQ(d.doc.m_ZbnHeader.authenticated, 1);
    CTestFrameHost host;
    host.docs = {&d.doc};
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(CFramePageCommands::InsertPage(d.path, 1), 1);
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.doc.m_ZbnHeader.authenticated, 0);
    EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 3);
    // Closed before reading back, so the checks see what reached the disk and not the document's
    // memory.
    d.doc.m_File.Close();
    EXPECT_EQ(ReadHeader(d.path).authenticated, 0);
    EXPECT_EQ(KvPageNames(d.path), Names({L"", L"P1", L"P2"}));
}

TEST(FramePageCommands, AnInsertTheFileRefusesAnswersZeroAndChangesNothing)
{
    KvOpenDrawing d(KvNamedPages(2));
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    host.docs = {&d.doc};
    CScriptedUser user;
    // Page 40 lies beyond the two pages, and the refusal must leave no trace in count, file or
    // sign numbers.
    EXPECT_EQ(CFramePageCommands::InsertPage(d.path, 40), 0);
    EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 2);
    EXPECT_EQ(KvPageNames(d.path), Names({L"P1", L"P2"}));
    EXPECT_TRUE(host.signShifts.empty());
    // The closed file alike.
    d.doc.m_File.Close();
    // Taken off the open list as well, so that the second call goes to the file by its path.
    host.docs.clear();
    EXPECT_EQ(CFramePageCommands::InsertPage(d.path, 40), 0);
    EXPECT_EQ(KvPageNames(d.path), Names({L"P1", L"P2"}));
}

TEST(FramePageCommands, DeletingSelectedPagesWorksFromTheLastOne)
{
    // Both routes, the closed file and the open document, must give the same pages, labels and
    // sign shifts.
    for (bool open : {false, true}) {
        KvOpenDrawing d(KvNamedPages(10));
        if (open) {
            ASSERT_TRUE(d.Open());
        }
        ProjectBarWindow w;
        ASSERT_TRUE(w.bar.AddToProjectBar(d.path, FALSE));
        HTREEITEM drawing = w.bar.FindDrawingItem(w.bar.GetRootTreeItem(), d.path);
        CTestFrameHost host;
        if (open)
            host.docs = {&d.doc};
        host.bar = &w.bar;
        CRecordingView view7(7);
        if (open) {
            ASSERT_TRUE(d.doc.ReadPage(5));
            d.doc.AddView(&view7);
        }

        SelectPages(w, d.path, {3, 5});
        {
            CScriptedUser user;
            user.QueueMessageBoxAnswer(IDNO);
            EXPECT_EQ(CFramePageCommands::DeleteSelectedPages(), 0);
            EXPECT_EQ(KvPageNames(d.path).size(), 10u);
        }
        CScriptedUser user;
        // One Yes covers the whole selection, and the result is 1 for success, not the two pages
        // deleted.
        user.QueueMessageBoxAnswer(IDYES);
        EXPECT_EQ(CFramePageCommands::DeleteSelectedPages(), 1) << open;
        // Page 5 has to go before page 3. If 3 went first, the old page 5 would become 4 and the
        // second deletion would take P6 instead of P5.
        EXPECT_EQ(KvPageNames(d.path), Names({L"P1", L"P2", L"P4", L"P6", L"P7", L"P8", L"P9", L"P10"}));
        EXPECT_EQ(ItemNumbers(w, drawing), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        ASSERT_EQ(host.signShifts.size(), 2u);
        EXPECT_EQ(std::get<1>(host.signShifts[0]), 5);
        EXPECT_EQ(std::get<1>(host.signShifts[1]), 3);
        EXPECT_EQ(std::get<2>(host.signShifts[0]), -1);
        if (open) {
            EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 8);
            EXPECT_EQ(d.doc.GetPageData(5), nullptr);  // the deleted page left memory
            // 7 becomes 6 when page 5 goes and 5 when page 3 goes.
            EXPECT_EQ(view7.GetViewPageNo(), 5);
            EXPECT_EQ(d.doc.m_PageTable.GetCount(), 8);
            d.doc.RemoveView(&view7);
        }
    }
}

TEST(FramePageCommands, ASelectionReachingIntoAnotherDrawingDeletesOnlyTheFirstOnesPages)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString a = folder.File("A.PDW"), b = folder.File("B.PDW");
    KvWriteTestDrawing(a, KvNamedPages(3));
    KvWriteTestDrawing(b, KvNamedPages(3));
    ProjectBarWindow w;
    ASSERT_TRUE(w.bar.AddToProjectBar(a, FALSE));
    ASSERT_TRUE(w.bar.AddToProjectBar(b, FALSE));
    CTestFrameHost host;
    host.bar = &w.bar;
    // SelectPages would clear the first drawing's selection on its second call, so the pages are
    // added one by one after a single clear.
    w.Tree().ClearSelection();
    SelectPage(w, a, 2);
    SelectPage(w, b, 1);
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDYES);
    // The selected page of B is passed over, though the call still reports success.
    EXPECT_EQ(CFramePageCommands::DeleteSelectedPages(), 1);
    EXPECT_EQ(KvPageNames(a), Names({L"P1", L"P3"}));
    EXPECT_EQ(KvPageNames(b), Names({L"P1", L"P2", L"P3"}));
}

TEST(FramePageCommands, DeletingOnePageOfAnOpenDrawingUnloadsItsCopy)
{
    KvOpenDrawing d(KvNamedPages(3));
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    host.docs = {&d.doc};
    ASSERT_TRUE(d.doc.ReadPage(2));
    ASSERT_TRUE(d.doc.ReadPage(3));
    CDataContainer* third = d.doc.GetPageData(3);
    // One view on the page to be deleted and one on the page that moves down into its place; both
    // end up on P3.
    CRecordingView onTwo(2), onThree(3);
    d.doc.AddView(&onTwo);
    d.doc.AddView(&onThree);
    EXPECT_EQ(CFramePageCommands::DeletePage(d.path, 2), 1);
    // The window on the deleted page shows the page that took its number.
    EXPECT_EQ(onTwo.m_pPage, third);
    EXPECT_EQ(onThree.GetViewPageNo(), 2);
    d.doc.RemoveView(&onTwo);
    d.doc.RemoveView(&onThree);
    EXPECT_EQ(KvPageNames(d.path), Names({L"P1", L"P3"}));
    // The loaded page 2 was the deleted one: no stale copy stays to be
    // written over the page that took its number.
    EXPECT_EQ(d.doc.GetPageData(2), third);
    EXPECT_EQ(d.doc.m_LoadedPages.GetCount(), 1);
    EXPECT_EQ(CFramePageCommands::DeletePage(d.path, 9), 0);
    // DeletePage works only on a document in the host's list. With the list empty it answers 0,
    // even for page 1, which exists.
    host.docs.clear();
    EXPECT_EQ(CFramePageCommands::DeletePage(d.path, 1), 0);  // not open
}

TEST(FramePageCommands, PagePropertiesGoToTheViewOfThePageOrIntoTheFile)
{
    KvOpenDrawing d(KvNamedPages(2));
    ProjectBarWindow w;
    ASSERT_TRUE(w.bar.AddToProjectBar(d.path, FALSE));
    CTestFrameHost host;
    host.bar = &w.bar;
    // A name here makes the test host's property sheet accept and rename; with an empty one it
    // would answer 0 and change nothing.
    host.editedName = L"Renamed";
    SelectPages(w, d.path, {2});
    CFramePageCommands::OnPageProperties();
    EXPECT_EQ(KvPageNames(d.path), Names({L"P1", L"Renamed"}));

    ASSERT_TRUE(d.Open());
    host.docs = {&d.doc};
    CRecordingView view(2);
    d.doc.AddView(&view);
    host.editedName = L"Other";
    // The page now has a view, so the command is passed on to it. CRecordingView only notes the
    // message, which is why the file still says Renamed.
    CFramePageCommands::OnPageProperties();
    EXPECT_TRUE(view.Got(WM_COMMAND, ID_VIEW_PAGE_PROPERTIES));
    EXPECT_EQ(KvPageNames(d.path), Names({L"P1", L"Renamed"}));
    d.doc.RemoveView(&view);
    // Without a view the record is edited and written through the document's file.
    CFramePageCommands::OnPageProperties();
    EXPECT_EQ(KvPageNames(d.path), Names({L"P1", L"Other"}));
}

} // namespace
