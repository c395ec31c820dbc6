// The frame's view services: parts-list rows read back from kind-8 pages,
// the conversion of old drawings after two questions, and the views that
// reload formats, erase marks and close with a page.

#include "files/FrameViewServices.h"
#include "files/tests/FrameFixture.h"

#include "common/PathNames.h"
#include "document/tests/ViewFixture.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DrawingType.h"
#include "platform/testing/ScriptedUser.h"

#include <memory>

namespace {

// The texts carry a code such as !SC or !MN, and their position decides which row and which list
// they fall into. The object is made with new and passed on to a page.
CText* Marked(const wchar_t* text, double x, double y)
{
    auto* t = new CText;
    t->SetText(text);
    t->SetPoint(CDoublePoint(x, y));
    return t;
}

// Builds a page of kind 8, the kind the parts-list reader accepts. The format is hidden by
// default, which keeps its name out of the host's formatsRead; pass false to have the reader ask
// for it.
KvTestPage PartsPage(std::vector<CEntity*> texts, bool formatHidden = true)
{
    KvTestPage p{KvPageRecord(L"parts", 8), std::move(texts)};
    p.info.paperKind = 3;  // A3 landscape: 4200 wide, lists split at 2100
    p.info.m_bFormatHidden = formatHidden ? 1 : 0;
    p.info.m_strFormatName = L"PARTSFORM";
    return p;
}

using PartsRows = std::unique_ptr<CObList, void (*)(CObList*)>;

// Ties the returned list to FreePartsList so that its rows are released with it. A null list is
// left alone, since unique_ptr doesn't call its deleter on null, and tests as false.
PartsRows ReadRows(const CString& path, int first, int last)
{
    return PartsRows(CFrameViewServices::PartsListFromPartsListPage(path, first, last), CFrameViewServices::FreePartsList);
}

// The index counts from 0 and must be below the row count, because FindIndex gives a null position
// beyond the end. The reference points into the list and is valid only while the rows object
// lives.
const CPartsGridData& Row(const PartsRows& rows, int index)
{
    return *static_cast<const CPartsGridData*>(rows->GetAt(rows->FindIndex(index)));
}

// The order of the members matters: path is built from folder, so folder must be declared before
// it.
struct PartsDrawing {
    ResourceScope resources;
    KvScratchFolder folder;
    CString path = folder.File("parts.PDW");
    CTestFrameHost host;
    PartsDrawing()
    {
        // Rules 7 above and 3 below the "!SC" text at 500: a pitch of 10.
        host.ruleYs = {517, 507, 497, 487};
    }
};

// When a code occurs twice in a row, MN keeps its first text and R1 its last. Page 2 lies within
// the range but is of kind 1, so its !SC text must add no row.
TEST(PartsListRows, RowsFollowThePitchAndTheFirstOrLastTextOfACode)
{
    PartsDrawing d;
    KvWriteTestDrawing(d.path, {
        PartsPage({Marked(L"!SC ref", 100, 500), Marked(L"!MN first", 200, 500), Marked(L"!MN second", 220, 500),
                   Marked(L"!R1 early", 300, 500), Marked(L"!R1 late", 320, 500), Marked(L"!NM 12", 400, 500),
                   Marked(L"!SC two", 100, 490), Marked(L"!NM many", 400, 490), Marked(L"no code", 50, 480)}),
        {KvPageRecord(L"ladder", 1), {Marked(L"!SC not a list", 100, 500)}},
    });
    PartsRows rows = ReadRows(d.path, 1, 2);
    ASSERT_TRUE(rows);
    // Texts at 500 and 490 give two rows. The text at 480 has no code and doesn't open a third.
    ASSERT_EQ(rows->GetCount(), 2);
    EXPECT_EQ(Row(rows, 0).m_strSC, L"ref");
    EXPECT_EQ(Row(rows, 0).m_strMN, L"first");
    EXPECT_EQ(Row(rows, 0).m_strR[0], L"late");
    EXPECT_EQ(Row(rows, 0).m_nNM, 12);
    EXPECT_EQ(Row(rows, 1).m_strSC, L"two");
    EXPECT_EQ(Row(rows, 1).m_nNM, 0);  // not a number
    EXPECT_TRUE(Row(rows, 1).m_strMN.IsEmpty());
}

// The paper is 4200 wide, so x = 2100 lies exactly on the split and must count as the right list.
// The texts are given out of order to show that position decides the list, not their place on the
// page.
TEST(PartsListRows, TwoListsSplitAtHalfThePaperWidth)
{
    PartsDrawing d;
    KvWriteTestDrawing(d.path, {PartsPage({Marked(L"!SC L1", 100, 500), Marked(L"!SC R1", 2100, 500),
                                           Marked(L"!MN right", 2300, 500), Marked(L"!MN left", 300, 500),
                                           Marked(L"!SC L2", 100, 490)})});
    PartsRows rows = ReadRows(d.path, 1, 1);
    ASSERT_TRUE(rows);
    // Left rows first, then the right ones; an empty row is kept.
    ASSERT_EQ(rows->GetCount(), 4);
    EXPECT_EQ(Row(rows, 0).m_strSC, L"L1");
    EXPECT_EQ(Row(rows, 0).m_strMN, L"left");
    EXPECT_EQ(Row(rows, 1).m_strSC, L"L2");
    EXPECT_EQ(Row(rows, 2).m_strSC, L"R1");
    EXPECT_EQ(Row(rows, 2).m_strMN, L"right");
    EXPECT_TRUE(Row(rows, 3).IsEmpty());
}

// Each refusal returns null and not an empty list. The calls run from the cheapest failure to the
// latest, and the formats the host was asked for show how far they got.
TEST(PartsListRows, PagesWithoutRulesOrRangesGiveNoList)
{
    PartsDrawing d;
    KvWriteTestDrawing(d.path, {PartsPage({Marked(L"!SC ref", 100, 500)}, false)});
    EXPECT_FALSE(ReadRows(d.path, 2, 1));                         // first beyond last
    EXPECT_FALSE(ReadRows(d.folder.File("none.PDW"), 1, 1));      // no file
    d.host.ruleYs = {507};                                        // no rule below
    EXPECT_FALSE(ReadRows(d.path, 1, 1));
    // The page's format joins the search unless it is hidden.
    ASSERT_EQ(d.host.formatsRead.size(), 1u);
    EXPECT_EQ(d.host.formatsRead[0], L"PARTSFORM");
    // One rule on each side of the text is enough: 507 - 497 gives the pitch. The message form
    // below carries the path pointer in WPARAM, the page range in the two words of LPARAM and the
    // list pointer in the result, which the caller must free.
    d.host.ruleYs = {507, 497};
    PartsRows rows(reinterpret_cast<CObList*>(CFrameViewServices::OnPartsListFromPartsListPage(
                  reinterpret_cast<WPARAM>(d.path.GetString()), MAKELPARAM(1, 1))),
              CFrameViewServices::FreePartsList);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->GetCount(), 1);
}

// An old drawing of one page.
CString WriteOldDrawing(KvScratchFolder& folder)
{
    // The file is made in two steps, first an empty drawing of the old type and then page 1
    // written into it. The checks are EXPECT because an ASSERT can't be used in a function that
    // returns a value.
    const CString path = folder.File("OLD.ZMN");
    ZbnHeaderED header{};
    CDLL_Rawfile::ZbnHeaderInit(&header);
    CDLL_Rawfile creator;
    creator.m_nDrawingType = kDrawingTypeZMN;
    EXPECT_EQ(creator.ZbnDataCreate(path, &header), 1);
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite));
    CObList page;
    page.AddTail(Marked(L"old text", 100, 100));
    CPageInfo info = KvPageRecord(L"one");
    CDLL_Rawfile writer(&page);
    EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &info, 0), 1);
    // A CObList doesn't delete the objects it points to, so the entities must be freed here once
    // the page is written.
    while (!page.IsEmpty())
        delete static_cast<CEntity*>(page.RemoveHead());
    return path;
}

// The three rounds build on each other. No to the first question creates nothing, Yes converts
// with one question because there is no target yet, and the last round finds a target and needs a
// second answer.
TEST(ConvertOldDrawing, TwoQuestionsAndNoLeavesTheFilesAlone)
{
    ResourceScope resources;
    KvScratchFolder folder;
    CTestFrameHost host;
    const CString path = WriteOldDrawing(folder);
    const CString target = folder.File("OLD.PDN");
    const std::string old = KvReadBytes(path);
    {
        CScriptedUser user;
        user.QueueMessageBoxAnswer(IDNO);
        EXPECT_EQ(CFrameViewServices::ConvertOldDrawing(path), 0);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(user.MessageBoxes()[0].text.Find(path), 0);
        EXPECT_FALSE(FileExists(target));
    }
    {
        CScriptedUser user;
        user.QueueMessageBoxAnswer(IDYES);
        EXPECT_NE(CFrameViewServices::ConvertOldDrawing(path), 0);
        EXPECT_EQ(user.MessageBoxes().size(), 1u);  // no PDN yet: one question
        EXPECT_TRUE(FileExists(target));
    }
    // Known bytes in place of the converted drawing make an overwrite visible. The second question
    // must name this target, and after No both it and the old drawing have to be unchanged, the
    // latter even after the successful conversion before.
    KvWriteBytes(target, "mine");
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDYES);
    user.QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(CFrameViewServices::ConvertOldDrawing(path), 0);
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_EQ(user.MessageBoxes()[1].text.Find(target), 0);
    EXPECT_EQ(KvReadBytes(target), "mine");
    EXPECT_EQ(KvReadBytes(path), old);
}

// Two views of one document show different pages, so a call that addresses a page can be told from
// one that addresses the drawing.
TEST(FrameViewServices, ViewsOfAPageReloadEraseAndClose)
{
    KvOpenDrawing d(KvNamedPages(2));
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    host.docs = {&d.doc};
    CRecordingView one(1), two(2);
    d.doc.AddView(&one);
    d.doc.AddView(&two);
    CFrameViewServices::ReloadPageFormat(d.path, 2);
    EXPECT_EQ(host.reloadedViews, (std::vector<CView*>{&two}));
    CFrameViewServices::ReloadPageFormat(L"other.PDW", 2);  // not open: nothing
    CFrameViewServices::RefreshDrawingViews();
    // One view came from the reload of page 2 and two more from the refresh, so the total is 1 +
    // 2. The call for the drawing that isn't open added nothing.
    EXPECT_EQ(host.reloadedViews.size(), 3u);
    CFrameViewServices::EraseLocationMarks();
    EXPECT_EQ(host.erasedMarks.size(), 2u);
    // Both views are stack objects destroyed before the document, so they are removed from it
    // first.
    d.doc.RemoveView(&one);
    d.doc.RemoveView(&two);

    EXPECT_TRUE(CFrameViewServices::GetSymbolBarSyncFlag());
    CFrameViewServices::SetSymbolBarSyncFlag(FALSE);
    EXPECT_FALSE(CFrameViewServices::GetSymbolBarSyncFlag());
    // The flag outlives the test. It is expected to be TRUE at the start above, so it must be TRUE
    // again at the end.
    CFrameViewServices::SetSymbolBarSyncFlag(TRUE);
}

} // namespace
