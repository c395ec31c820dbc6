// Going to another page of the document: the view that already shows it,
// the save question's refusal, neighbour steps over pages not in use, a
// page missing from the file, a page that cannot be read, and what a
// successful change leaves behind; the page bar that follows the view.

#include "view/tests/ViewTestKit.h"

#include "document/MemPageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "view/ViewHost.h"
#include "view/ViewQueryMessages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A drawing whose page table holds slots 1..count, those listed in use;
// the pages listed as loaded are in memory (the rest cannot be read: the
// document has no file).
CLentraxDoc* PageChangeDocument(ViewHarness& h, int count, std::vector<int> inUse, std::vector<int> loaded,
                              int shown = 1)
{
    std::vector<CDataContainer*> pages;
    for (int n : loaded) {
        CDataContainer* page = MakeTestPage(n, n == 3 ? L"1/2" : L"1/1");
        pages.push_back(page);
    }
    CLentraxDoc* doc = h.NewDocument(1, L"Pages", pages, shown);
    for (int n = 1; n <= count; ++n) {
        auto* slot = new CMemPageInfo;
        slot->m_bValid = std::find(inUse.begin(), inUse.end(), n) != inUse.end() ? 1 : 0;
        doc->m_PageTable.AddTail(slot);
    }
    return doc;
}

int PageChangeCount(const std::vector<UINT>& list, UINT value)
{
    return static_cast<int>(std::count(list.begin(), list.end(), value));
}

// The save question answered as the test says.
class CPageChangeAnsweringHost : public CViewHost {
public:
    BOOL answer = TRUE;
    int asked = 0;
    BOOL QueryLeavePage(CLentraxDoc&, int) override { return ++asked, answer; }
};

// The answer No to the save question: the page's changes and its
// container go.
class CPageChangeDroppingHost : public CViewHost {
public:
    BOOL QueryLeavePage(CLentraxDoc& doc, int page) override
    {
        doc.UnloadPage(page);
        return TRUE;
    }
};

// A drawing file whose page 1 holds the test page's lines.
CString PageChangeDrawingFile(const KvScratchFolder& folder)
{
    const CString path = folder.File("Pages.PDW");
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1);
    CDataContainer* page = MakeTestPage(1);
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    CDLL_Rawfile writer(page->m_pList);
    UINT none = 0;
    EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
    CPageInfo record;
    record.m_strScale = L"1/1";
    EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 1), 1);
    file.Close();
    delete page;
    return path;
}

class PageChangeHostScope {
public:
    explicit PageChangeHostScope(CViewHost* host) { SetViewHost(host); }
    ~PageChangeHostScope() { SetViewHost(nullptr); }
    PageChangeHostScope(const PageChangeHostScope&) = delete;
    PageChangeHostScope& operator=(const PageChangeHostScope&) = delete;
};

} // namespace

TEST(ViewPageChange, APageAnotherViewShowsActivatesThatView)
{
    ViewHarness h;
    CLentraxDoc* doc = PageChangeDocument(h, 2, {1, 2}, {1, 2});
    CNotingView* second = h.OpenView(doc);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->GoToPage(2), 1);
    doc->m_nFirstPage = 1;
    CNotingView* first = h.OpenView(doc);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->m_nPage, 1);
    ASSERT_EQ(h.frame->MDIGetActive(), first->GetParentFrame());

    EXPECT_EQ(first->GoToPage(2), 1);
    EXPECT_EQ(first->m_nPage, 1);
    EXPECT_EQ(h.frame->MDIGetActive(), second->GetParentFrame());
}

TEST(ViewPageChange, NeighbourStepsSkipPagesNotInUse)
{
    ViewHarness h;
    CLentraxDoc* doc = PageChangeDocument(h, 5, {1, 3, 5}, {1, 3, 5});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    struct Step {
        int asked;
        int result;
        int page;
    };
    const Step steps[] = {
        {2, 1, 3},  // the next page in use
        {4, 1, 5},
        {6, 0, 5},  // none beyond the last
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.asked);
        EXPECT_EQ(view->GoToPage(s.asked), s.result);
        EXPECT_EQ(view->m_nPage, s.page);
        EXPECT_EQ(view->m_pPage, doc->GetPageData(s.page));
    }

    // Backwards over page 4 from page 5; none before the first.
    CLentraxDoc* back = PageChangeDocument(h, 5, {1, 3, 5}, {1, 3, 5}, 5);
    CNotingView* other = h.OpenView(back);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GoToPage(4), 1);
    EXPECT_EQ(other->m_nPage, 3);
    EXPECT_EQ(other->GoToPage(2), 1);
    EXPECT_EQ(other->m_nPage, 1);
    EXPECT_EQ(other->GoToPage(0), 0);
    EXPECT_EQ(other->m_nPage, 1);
}

TEST(ViewPageChange, RefusalsKeepThePageAndResyncThePageBar)
{
    ViewHarness h;
    CLentraxDoc* doc = PageChangeDocument(h, 5, {1, 3, 5}, {1, 3});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CDataContainer* first = view->m_pPage;

    // A page the file does not hold.
    h.frame->messages.clear();
    EXPECT_EQ(view->GoToPage(9), 0);
    EXPECT_EQ(view->m_nPage, 1);
    EXPECT_EQ(PageChangeCount(h.frame->messages, FM_PAGE_BAR_SELECT), 1);

    // A modified page shown only here: without the frame's save question
    // nothing is given up.
    first->SetModified(TRUE);
    h.frame->messages.clear();
    EXPECT_EQ(view->GoToPage(3), 0);
    EXPECT_EQ(view->m_nPage, 1);
    EXPECT_EQ(view->m_pPage, first);
    EXPECT_EQ(PageChangeCount(h.frame->messages, FM_PAGE_BAR_SELECT), 1);

    // The user keeps the page.
    CPageChangeAnsweringHost host;
    PageChangeHostScope scope(&host);
    host.answer = FALSE;
    EXPECT_EQ(view->GoToPage(3), 0);
    EXPECT_EQ(host.asked, 1);
    EXPECT_EQ(view->m_nPage, 1);
    first->SetModified(FALSE);
}

TEST(ViewPageChange, AnUnreadablePageLeavesTheViewWhereItWas)
{
    ViewHarness h;
    CScriptedUser user;
    CLentraxDoc* doc = PageChangeDocument(h, 5, {1, 3, 5}, {1, 3});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CDataContainer* first = view->m_pPage;
    h.frame->commands.clear();

    EXPECT_EQ(view->GoToPage(5), 0);
    EXPECT_EQ(std::wstring(user.LastMessageBoxText().GetString()), L"Reading of data failed");
    EXPECT_EQ(view->m_nPage, 1);
    EXPECT_EQ(view->m_pPage, first);
    EXPECT_EQ(doc->GetPageData(1), first);
    EXPECT_EQ(view->m_bSkipNextMove, 0);
    KvPumpPendingMessages();
    EXPECT_FALSE(h.frame->GotCommand(ID_FRAME_FILE_CLOSE));

    // The view still changes pages afterwards.
    EXPECT_EQ(view->GoToPage(3), 1);
    EXPECT_EQ(view->m_nPage, 3);
}

TEST(ViewPageChange, ASuccessfulChangeRebindsTheViewAndUnloadsTheOldPage)
{
    ViewHarness h;
    CLentraxDoc* doc = PageChangeDocument(h, 5, {1, 3, 5}, {1, 3, 5});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    h.frame->messages.clear();
    view->commands.clear();

    EXPECT_EQ(view->GoToPage(3), 1);
    EXPECT_EQ(view->m_nPage, 3);
    EXPECT_EQ(view->m_pPage, doc->GetPageData(3));
    // Only this view showed page 1: it goes from memory.
    EXPECT_EQ(doc->GetPageData(1), nullptr);
    EXPECT_EQ(doc->m_nFirstPage, 3);
    EXPECT_EQ(TheViewState().lastPage, 3);
    // The page's scale "1/2".
    EXPECT_DOUBLE_EQ(view->m_dScale10, 5.0);
    EXPECT_DOUBLE_EQ(TheViewState().currentScale10, 5.0);
    EXPECT_EQ(view->m_bSkipNextMove, 1);
    EXPECT_TRUE(view->Got(ID_VIEW_DROP_HIGHLIGHT));
    EXPECT_EQ(h.frame->activePageNumber, 3);
    EXPECT_EQ(PageChangeCount(h.frame->messages, FM_PAGE_BAR_ENABLE), 1);
    EXPECT_EQ(PageChangeCount(h.frame->messages, FM_PAGE_BAR_SELECT), 1);
    EXPECT_EQ(view->m_nActivePage, 3);

    // A page another view also shows stays loaded.
    CNotingView* other = h.OpenView(doc);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->GoToPage(5), 1);
    ASSERT_EQ(other->GoToPage(3), 1);  // the first view shows 3: that one comes to the front
    EXPECT_EQ(other->m_nPage, 5);
    ASSERT_EQ(view->GoToPage(5), 1);   // shown by the other: activated
    EXPECT_EQ(view->m_nPage, 3);
}

TEST(ViewPageChange, PageBarFollowsTheDocumentKind)
{
    ViewHarness h;
    CLentraxDoc* doc = PageChangeDocument(h, 3, {1, 2, 3}, {1, 2}, 2);
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    struct Case {
        int kind;
        bool enabled;
        int shown;
    };
    const Case cases[] = {{1, true, 2}, {3, false, 0}, {4, false, 0}, {7, false, 0}, {0, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        doc->m_nDocKind = c.kind;
        h.frame->messages.clear();
        EXPECT_EQ(view->SyncPageBar(), 1);
        EXPECT_EQ(PageChangeCount(h.frame->messages, FM_PAGE_BAR_ENABLE), 1);
        EXPECT_EQ(PageChangeCount(h.frame->messages, FM_PAGE_BAR_SELECT), 1);
        int enabled = -1;
        int shown = -1;
        KvPageBarFor(c.kind, view->m_nPage, enabled, shown);
        EXPECT_EQ(enabled, c.enabled ? 1 : 0);
        EXPECT_EQ(shown, c.shown);
    }
    doc->m_nDocKind = 1;
}

TEST(ViewPageChange, FetchPageReadsAndStoresThePage)
{
    ViewHarness h;
    CLentraxDoc* doc = PageChangeDocument(h, 3, {1, 2, 3}, {1, 2});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    view->m_pPage = nullptr;
    EXPECT_EQ(view->FetchPage(), doc->GetPageData(1));
    EXPECT_EQ(view->m_pPage, doc->GetPageData(1));
    view->m_nPage = 3;  // not loaded, no file to read it from
    EXPECT_EQ(view->FetchPage(), nullptr);
    EXPECT_EQ(view->m_pPage, nullptr);
    view->m_nPage = 1;
    view->FetchPage();
}

TEST(ViewPageChange, AFailedChangeAfterTheChangesWereDroppedTakesThePageAgain)
{
    ViewHarness h;
    CScriptedUser user;
    CPageChangeDroppingHost host;
    PageChangeHostScope scope(&host);

    // From the file: the view reads its page again and stays.
    KvScratchFolder folder;
    CLentraxDoc* doc = h.OpenFile(PageChangeDrawingFile(folder));
    ASSERT_NE(doc, nullptr);
    CNotingView* view = nullptr;
    for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr && view == nullptr;)
        view = dynamic_cast<CNotingView*>(doc->GetNextView(pos));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->m_nPage, 1);
    // Page 4 is listed as in use but the file has no page 4.
    for (int n = doc->m_PageTable.GetCount(); n < 4; ++n)
        doc->m_PageTable.AddTail(new CMemPageInfo);
    static_cast<CMemPageInfo*>(doc->m_PageTable.GetAt(doc->m_PageTable.FindIndex(3)))->m_bValid = 1;
    h.frame->commands.clear();
    EXPECT_EQ(view->GoToPage(4), 0);
    EXPECT_EQ(std::wstring(user.LastMessageBoxText().GetString()), L"Reading of data failed");
    EXPECT_EQ(view->m_nPage, 1);
    ASSERT_NE(view->m_pPage, nullptr);
    EXPECT_EQ(view->m_pPage, doc->GetPageData(1));
    EXPECT_EQ(view->m_pPage->m_pList->GetCount(), 6);
    KvPumpPendingMessages();
    EXPECT_FALSE(h.frame->GotCommand(ID_FRAME_FILE_CLOSE));

    // Without a file to read it from, the window closes.
    CLentraxDoc* memory = PageChangeDocument(h, 5, {1, 3, 5}, {1, 3});
    CNotingView* other = h.OpenView(memory);
    ASSERT_NE(other, nullptr);
    h.frame->commands.clear();
    EXPECT_EQ(other->GoToPage(5), 0);
    EXPECT_EQ(other->m_nPage, 1);
    KvPumpPendingMessages();
    EXPECT_TRUE(h.frame->GotCommand(ID_FRAME_FILE_CLOSE));
}

TEST(ViewPageChange, TheKeptZoomAreaGoesToTheNewPage)
{
    ViewHarness h;
    CLentraxDoc* doc = PageChangeDocument(h, 3, {1, 2, 3}, {1, 2});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    TheProgramSettings().disp.keepZoomArea = 1;
    CDoubleRect area(400, 800, 1200, 1600);
    ASSERT_EQ(view->ZoomToWorldRect(&area, FALSE, FALSE), 1);
    CDoubleRect before;
    view->GetVisibleWorldRect(before);
    ASSERT_EQ(view->GoToPage(2), 1);
    CDoubleRect after;
    view->GetVisibleWorldRect(after);
    // The same window on the new page, within the scroll's whole pixels.
    const double pixel = 2 * view->DeviceLengthToWorld(1);
    EXPECT_NEAR(after.x1, before.x1, pixel);
    EXPECT_NEAR(after.y1, before.y1, pixel);
    EXPECT_NEAR(after.x2, before.x2, pixel);
    EXPECT_NEAR(after.y2, before.y2, pixel);
}
