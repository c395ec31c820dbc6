// Pages copied in the project tree and pasted above or below a page: the
// numbering when pasting into the copied drawing itself, the page limit,
// the original drawings that travel with a page or are dropped, the source
// name and basic number, and copies that fail.

#include "files/PageCopyPaste.h"
#include "files/tests/FrameFixture.h"
#include "files/tests/ProjectBarFixture.h"

#include "files/ProjectBar.h"
#include "outside/entcore/Text.h"
#include "platform/testing/ScriptedUser.h"

namespace {

// The copied pages are static state of CPageCopyPaste and outlive a test. Clearing on entry and on
// exit keeps one test's copy out of the next.
struct CopiedPagesScope {
    CopiedPagesScope() { CPageCopyPaste::ClearCopiedPages(); }
    ~CopiedPagesScope() { CPageCopyPaste::ClearCopiedPages(); }
};

// Brings a page's tree item into play in one of two ways: with select it is added to the present
// selection, as for copying several pages, and without it the item becomes the chosen one, as for
// the target of a paste. A failed ASSERT leaves only this helper, not the calling test.
void ShowPage(ProjectBarWindow& w, const CString& path, int page, bool select)
{
    HTREEITEM item = w.bar.FindPageItem(w.bar.GetRootTreeItem(), path, page);
    ASSERT_NE(item, nullptr);
    // The parents are opened from the nearest up to the root, so the page's item is not hidden in
    // a closed branch.
    for (HTREEITEM up = w.Tree().GetParentItem(item); up; up = w.Tree().GetParentItem(up))
        w.bar.ExpandItem(up, TVE_EXPAND);
    if (select)
        w.Tree().SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
    else
        w.Tree().SelectItem(item);
}

std::vector<CString> PastedNames(std::initializer_list<const wchar_t*> names)
{
    return std::vector<CString>(names.begin(), names.end());
}

CText* CopiedText(const wchar_t* text, bool original)
{
    auto* t = new CText;
    t->SetText(text);
    t->SetPoint(CDoublePoint(10, 10));
    t->m_bOriginal = original ? 1 : 0;
    return t;
}

struct Counted {
    CPageInfo info;
    int live = 0;
    int originals = 0;
};

Counted CountPage(const CString& path, int page)
{
    Counted c;
    // The condition picks one of the two counters itself, and that counter is then raised.
    c.info = KvReadFilePage(path, page, [&](CEntity* e) { (e->m_bOriginal ? c.originals : c.live) += 1; });
    return c;
}

// A drawing of n named pages whose page table holds only capacity entries.
void WriteSmallDrawing(const CString& path, int pages, int capacity)
{
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    // Set after the header is initialised, which would otherwise overwrite it, and before the file
    // is created from this header.
    header.pageCapacity = static_cast<std::int16_t>(capacity);
    ASSERT_EQ(raw.ZbnDataCreate(path, &header), 1);
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    for (int i = 1; i <= pages; ++i) {
        CObList none;
        CDLL_Rawfile writer(&none);
        // Each page is written with an empty entity list; only its name matters to the tests.
        CPageInfo info = KvPageRecord(L"");
        info.m_strPageName.Format(L"P%d", i);
        ASSERT_EQ(writer.OpenedZbnDataWrite(file, &header, static_cast<short>(i), &info, 0), 1);
    }
}

} // namespace

// Pages 2 and 3 are pasted above page 2 of the same drawing. The two new places push the old pages
// to 4 and 5, so the copy has to read from there; reading 2 and 3 would take the freshly inserted
// places. It is run with the drawing closed and open.
TEST(PageCopyPaste, PastingAboveInTheCopiedDrawingCopiesThePagesThatMoved)
{
    for (bool open : {false, true}) {
        CopiedPagesScope copied;
        KvOpenDrawing d(KvNamedPages(5));
        if (open) {
            ASSERT_TRUE(d.Open());
        }
        ProjectBarWindow w;
        ASSERT_TRUE(w.bar.AddToProjectBar(d.path, FALSE));
        CTestFrameHost host;
        if (open)
            host.docs = {&d.doc};
        host.bar = &w.bar;

        // Any selection left in the tree would be copied too, so it is cleared before the two
        // pages are added.
        w.Tree().ClearSelection();
        ShowPage(w, d.path, 2, true);
        ShowPage(w, d.path, 3, true);
        CPageCopyPaste::OnCopyPages();
        EXPECT_EQ(CPageCopyPaste::GetCopiedCount(), 2);
        EXPECT_TRUE(CPageCopyPaste::CanPaste());

        // Chosen alone this time: it is now the target of the paste, no longer part of the copy.
        ShowPage(w, d.path, 2, false);
        CScriptedUser user;
        EXPECT_EQ(CPageCopyPaste::PastePagesAbove(), 1) << open;
        EXPECT_TRUE(user.MessageBoxes().empty());
        EXPECT_EQ(KvPageNames(d.path), PastedNames({L"P1", L"P2", L"P3", L"P2", L"P3", L"P4", L"P5"})) << open;
        // The record follows the pages that moved.
        EXPECT_EQ(CPageCopyPaste::GetCopiedPages(), (std::vector<WORD>{4, 5}));
        if (open) {
            // An open document has its own header in memory, which must follow the file: 5 + 2 =
            // 7.
            EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 7);
        }
    }
}

// The pages go in as they were listed, 4 before 1, and not sorted. With page 3 as the target they
// become pages 4 and 5.
TEST(PageCopyPaste, PastingBelowTheLastPageOfAnotherDrawingAppendsAndNamesTheSource)
{
    CopiedPagesScope copied;
    KvOpenDrawing d(KvNamedPages(3));
    const CString source = d.folder.File("Source.PDW");
    KvWriteTestDrawing(source, KvNamedPages(4));
    ASSERT_TRUE(d.Open());
    ProjectBarWindow w;
    ASSERT_TRUE(w.bar.AddToProjectBar(d.path, FALSE));
    CTestFrameHost host;
    host.docs = {&d.doc};
    host.bar = &w.bar;

    CPageCopyPaste::SetCopiedPages(source, {4, 1});
    ShowPage(w, d.path, 3, false);
    CScriptedUser user;
    EXPECT_EQ(CPageCopyPaste::PastePagesBelow(), 1);
    EXPECT_EQ(KvPageNames(d.path), PastedNames({L"P1", L"P2", L"P3", L"P4", L"P1"}));
    EXPECT_EQ(d.doc.m_ZbnHeader.pageCount, 5);
    // The page table in memory has to grow along with the header's count, since both describe the
    // same pages.
    EXPECT_EQ(d.doc.m_PageTable.GetCount(), 5);
    EXPECT_EQ(CountPage(d.path, 4).info.m_strSourceDrawing, CString(L"Source"));
    // Another drawing's numbers stay as they were.
    EXPECT_EQ(CPageCopyPaste::GetCopiedPages(), (std::vector<WORD>{4, 1}));
}

// A page table of 10 entries takes 9 pages. With 6 present, 9 - 6 = 3 of the 10 copied pages go
// in, the user is told of the limit, and the answer is still 1.
TEST(PageCopyPaste, PastingTooManyPagesStopsAtTheLimitAndLowersTheCopiedCount)
{
    CopiedPagesScope copied;
    KvScratchFolder folder;
    ResourceScope resources;
    const CString path = folder.File("Full.PDW");
    const CString source = folder.File("Many.PDW");
    WriteSmallDrawing(path, 6, 10);
    KvWriteTestDrawing(source, KvNamedPages(10));
    ProjectBarWindow w;
    ASSERT_TRUE(w.bar.AddToProjectBar(path, FALSE));
    CTestFrameHost host;
    host.bar = &w.bar;

    CPageCopyPaste::SetCopiedPages(source, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ShowPage(w, path, 1, false);
    {
        CScriptedUser user;
        EXPECT_EQ(CPageCopyPaste::PastePagesAbove(), 1);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_NE(user.MessageBoxes()[0].text.Find(L"maximum number of pages"), -1);
    }
    // The lowered count stays after the paste, so the record no longer holds all 10 pages.
    EXPECT_EQ(CPageCopyPaste::GetCopiedCount(), 3);
    EXPECT_EQ(KvPageNames(path).size(), 9u);
    // Full now: nothing more goes in.
    ShowPage(w, path, 1, false);
    CScriptedUser user;
    EXPECT_EQ(CPageCopyPaste::PastePagesAbove(), 0);
    EXPECT_EQ(KvPageNames(path).size(), 9u);
}

// With down set, the copy loses both the original entities and the time of the original, so the
// page in the file does not claim an original it lacks.
TEST(PageCopyPaste, OriginalDrawingsTravelUnlessTheCopyGoesDown)
{
    for (BOOL down : {FALSE, TRUE}) {
        ResourceScope resources;
        KvScratchFolder folder;
        const CString source = folder.File("S.PDW");
        const CString target = folder.File("T.PDW");
        KvTestPage page{KvPageRecord(L"with original"), {CopiedText(L"live", false), CopiedText(L"kept", true)}};
        page.info.m_tmOriginal = 1234567;
        KvWriteTestDrawing(source, {page});
        KvWriteTestDrawing(target, KvNamedPages(1));
        CTestFrameHost host;
        CPageInfo record;
        EXPECT_EQ(CPageCopyPaste::CopyDrawingPage(target, 1, source, 1, nullptr, down, &record), 1);
        // The record handed back keeps the source's time in both runs, even when the page written
        // to the file has 0.
        EXPECT_EQ(record.m_tmOriginal, 1234567);
        const Counted c = CountPage(target, 1);
        EXPECT_EQ(c.live, 1);
        EXPECT_EQ(c.originals, down ? 0 : 1);
        EXPECT_EQ(c.info.m_tmOriginal, down ? 0 : 1234567);
        EXPECT_EQ(c.info.m_strPageName, CString(L"with original"));
    }
}

// Pasting below page 2 makes places 3 and 4. Source page 1 fills place 3, and the copy of page 7
// into place 4 fails. The message names page 4, the target, and the place stays in the drawing as
// a page without a name.
TEST(PageCopyPaste, ACopyThatFailsIsReportedAndThePasteAnswersZero)
{
    CopiedPagesScope copied;
    KvScratchFolder folder;
    ResourceScope resources;
    const CString path = folder.File("D.PDW");
    const CString source = folder.File("S.PDW");
    KvWriteTestDrawing(path, KvNamedPages(2));
    KvWriteTestDrawing(source, KvNamedPages(1));
    ProjectBarWindow w;
    ASSERT_TRUE(w.bar.AddToProjectBar(path, FALSE));
    CTestFrameHost host;
    host.bar = &w.bar;
    // Page 7 of the source does not exist.
    CPageCopyPaste::SetCopiedPages(source, {1, 7});
    ShowPage(w, path, 2, false);
    CScriptedUser user;
    EXPECT_EQ(CPageCopyPaste::PastePagesBelow(), 0);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"4"), -1);
    EXPECT_EQ(KvPageNames(path), PastedNames({L"P1", L"P2", L"P1", L""}));
}

TEST(PageCopyPaste, BasicDrawingNumbers)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("B.PDW");
    std::vector<KvTestPage> pages = KvNamedPages(3);
    pages[0].info.m_strBasicDrawingNo = L"A-1";
    pages[2].info.m_strBasicDrawingNo = L"A-3";
    KvWriteTestDrawing(path, pages);
    CTestFrameHost host;
    const WORD withNumbers[] = {1, 3, 9};  // page 9 cannot be read: it counts as having one
    const WORD oneWithout[] = {1, 2};
    EXPECT_EQ(CPageCopyPaste::HaveBasicDrawingNumbers(path, withNumbers, 3), 1);
    // One page without a number, here page 2, is enough to make the answer 0.
    EXPECT_EQ(CPageCopyPaste::HaveBasicDrawingNumbers(path, oneWithout, 2), 0);
    // A drawing that cannot be opened answers 0, unlike a single unreadable page, which does not
    // spoil the answer.
    EXPECT_EQ(CPageCopyPaste::HaveBasicDrawingNumbers(folder.File("none.PDW"), withNumbers, 1), 0);

    // A number given goes only into a record without one.
    const CString target = folder.File("T.PDW");
    KvWriteTestDrawing(target, KvNamedPages(2));
    // Source page 1 already has A-1 and keeps it, while page 2 has none and takes "NEW". The last
    // argument may be null when the caller does not want the record back.
    EXPECT_EQ(CPageCopyPaste::CopyDrawingPage(target, 1, path, 1, L"NEW", FALSE, nullptr), 1);
    EXPECT_EQ(CPageCopyPaste::CopyDrawingPage(target, 2, path, 2, L"NEW", FALSE, nullptr), 1);
    EXPECT_EQ(CountPage(target, 1).info.m_strBasicDrawingNo, CString(L"A-1"));
    EXPECT_EQ(CountPage(target, 2).info.m_strBasicDrawingNo, CString(L"NEW"));
    EXPECT_EQ(CountPage(target, 2).info.m_strSourceDrawing, CString(L"B"));
}
