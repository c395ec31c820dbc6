// Original drawings of pages set and cancelled through the frame's
// messages, the changed-lines file, and the device-model deployment whose
// lookup finds nothing.

#include "files/OriginalDrawings.h"
#include "files/tests/FrameFixture.h"

#include "document/DataContainer.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/core/files/StdioFile.h"
#include "platform/testing/ScriptedUser.h"

namespace {

// The device text sits in the *CS attribute, the same kind of entry the deployment test passes as
// its model. *SP is there with an empty value.
CSymbol* ModelDeviceSymbol(const wchar_t* device)
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(100, 100);
    s->m_nSymNo = 3;
    s->m_AttList.AddTail(new CSymAttText(L"*CS", device));
    s->m_AttList.AddTail(new CSymAttText(L"*SP", L""));
    return s;
}

// An entity that is not a symbol, used to see what an original drawing leaves out and as the edit
// that marks a page modified.
CText* PlainText(const wchar_t* text)
{
    auto* t = new CText;
    t->SetText(text);
    t->SetPoint(CDoublePoint(5, 5));
    return t;
}

struct PageCount {
    CPageInfo info;
    int live = 0;
    int originals = 0;
    int originalSymbols = 0;
};

// Counts what is in the file, not what the document holds in memory, so the checks see only what
// was really written. Each entity falls on one side by its m_bOriginal flag.
PageCount CountFilePage(const CString& path, int page)
{
    PageCount c;
    c.info = KvReadFilePage(path, page, [&](CEntity* e) {
        if (e->m_bOriginal) {
            ++c.originals;
            c.originalSymbols += e->m_nType == ENTITY_SYMBOL ? 1 : 0;
        } else {
            ++c.live;
        }
    });
    return c;
}

// Page 1 holds a symbol and a text, page 2 a symbol alone. The mix on page 1 matters, because only
// its symbol is expected among the originals.
std::vector<KvTestPage> CircuitPages()
{
    std::vector<KvTestPage> pages;
    pages.push_back({KvPageRecord(L"circuit", 1), {ModelDeviceSymbol(L"K1"), PlainText(L"note")}});
    pages.push_back({KvPageRecord(L"devices", 2), {ModelDeviceSymbol(L"K2")}});
    return pages;
}

} // namespace

// Follows page 1 through set, set again and cancel, reading the file after each step. The live
// entities stay at 2 throughout.
TEST(OriginalDrawings, SettingTwiceKeepsOneSetAndCancellingClearsIt)
{
    KvOpenDrawing d(CircuitPages());
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    host.docs = {&d.doc};
    CScriptedUser user;

    EXPECT_EQ(COriginalDrawings::OnSetOriginalDrawing(d.path, 1), 1);
    PageCount once = CountFilePage(d.path, 1);
    EXPECT_EQ(once.live, 2);
    // Of the symbol and the text only the symbol is copied as an original, so 2 live entities give
    // 1 original.
    EXPECT_EQ(once.originals, 1);
    EXPECT_EQ(once.originalSymbols, 1);
    EXPECT_GT(once.info.m_tmOriginal, 0);
    EXPECT_EQ(once.info.m_bOriginalDiffers, 0);

    EXPECT_EQ(COriginalDrawings::OnSetOriginalDrawing(d.path, 1), 1);
    // The second setting replaces the first set; adding to it would give 2.
    EXPECT_EQ(CountFilePage(d.path, 1).originals, 1);

    EXPECT_EQ(COriginalDrawings::OnCancelOriginalDrawing(d.path, 1), 1);
    PageCount cancelled = CountFilePage(d.path, 1);
    EXPECT_EQ(cancelled.originals, 0);
    EXPECT_EQ(cancelled.live, 2);
    EXPECT_EQ(cancelled.info.m_tmOriginal, 0);
    // A page without one is rewritten unchanged, with time 0.
    EXPECT_EQ(COriginalDrawings::OnCancelOriginalDrawing(d.path, 2), 1);
    EXPECT_EQ(CountFilePage(d.path, 2).live, 1);
    EXPECT_TRUE(user.MessageBoxes().empty());
}

// Setting the original works on the file, so an unsaved edit in memory has to be written first and
// the page loaded anew, or one of the two would lack the other's change.
TEST(OriginalDrawings, ALoadedPageIsSavedFirstAndReadAgainAfter)
{
    KvOpenDrawing d(CircuitPages());
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    host.docs = {&d.doc};
    ASSERT_TRUE(d.doc.ReadPage(1));
    CDataContainer* c = d.doc.GetPageData(1);
    ASSERT_NE(c, nullptr);
    d.doc.AddEntity(1, PlainText(L"edited"), TRUE, FALSE);
    ASSERT_TRUE(c->IsModified());
    CScriptedUser user;
    EXPECT_EQ(COriginalDrawings::OnSetOriginalDrawing(d.path, 1), 1);
    const PageCount file = CountFilePage(d.path, 1);
    EXPECT_EQ(file.live, 3);  // the edit reached the file
    // The pointer is fetched again and c is no longer used, since reading the page again may have
    // replaced the container.
    CDataContainer* again = d.doc.GetPageData(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_pOriginalList->GetCount(), 1);
    // The two entities of the page and the added text make 3. The original is kept in its own list
    // and is not counted here.
    EXPECT_EQ(again->m_pList->GetCount(), 3);
    EXPECT_GT(again->m_PageInfo.m_tmOriginal, 0);
}

// Three refusals, each answering 0: the drawing is not open, the page does not exist, and the user
// declines to change an authenticated drawing.
TEST(OriginalDrawings, RefusedWhenNotOpenUnreadableOrKeptAuthenticated)
{
    KvOpenDrawing d(CircuitPages());
    CTestFrameHost host;
    {
        // Each stage has its own scripted user, so message boxes of one stage are not counted in
        // another.
        CScriptedUser user;
        EXPECT_EQ(COriginalDrawings::OnSetOriginalDrawing(d.path, 1), 0);  // not open
    }
    ASSERT_TRUE(d.Open());
    host.docs = {&d.doc};
    {
        CScriptedUser user;
        // The drawing has two pages. Page 9 is refused without any message.
        EXPECT_EQ(COriginalDrawings::OnSetOriginalDrawing(d.path, 9), 0);
        EXPECT_TRUE(user.MessageBoxes().empty());
    }
    d.doc.m_ZbnHeader.authenticated = 1;
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(COriginalDrawings::OnSetOriginalDrawing(d.path, 1), 0);
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    // The answer No must leave the file as it was, and the mark checked next stays set as well.
    EXPECT_EQ(CountFilePage(d.path, 1).originals, 0);
    EXPECT_EQ(d.doc.m_ZbnHeader.authenticated, 1);
}

TEST(OriginalDrawings, ChangedLinesOfAnUnchangedPageWriteNothing)
{
    KvOpenDrawing d(CircuitPages());
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    host.docs = {&d.doc};
    ASSERT_EQ(COriginalDrawings::OnSetOriginalDrawing(d.path, 1), 1);
    const CString out = d.folder.File("changes.txt");
    {
        CStdioFile file;
        ASSERT_TRUE(file.Open(out, CFile::modeCreate | CFile::modeWrite));
        // The argument is the path, a TAB and the page number. The answer is 1 although no line is
        // written, so success does not mean that changes were found.
        EXPECT_EQ(COriginalDrawings::OnWriteChangedLines(d.path + L"\t1", file), 1);
        // Without a TAB the whole text is the path and the page is 0.
        EXPECT_EQ(COriginalDrawings::OnWriteChangedLines(d.path, file), 0);
        EXPECT_EQ(COriginalDrawings::OnWriteChangedLines(d.folder.File("other.PDW") + L"\t1", file), 0);
    }
    EXPECT_EQ(KvReadBytes(out), "");
}

// A lookup without a result must cost nothing: the file keeps its bytes and the loaded page keeps
// its unsaved text.
TEST(OriginalDrawings, DeployingModelsFindsNoneAndKeepsTheOpeningPagesEdits)
{
    KvOpenDrawing d(CircuitPages());
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    host.docs = {&d.doc};
    ASSERT_TRUE(d.doc.ReadPage(d.doc.m_nFirstPage));
    CDataContainer* opening = d.doc.GetPageData(d.doc.m_nFirstPage);
    d.doc.AddEntity(d.doc.m_nFirstPage, PlainText(L"unsaved"), TRUE, FALSE);
    // Taken after the edit, which is still only in memory, so a save during the deployment would
    // show up as a difference.
    const std::string before = KvReadBytes(d.path);
    CObList models;
    models.AddTail(new CSymAttText(L"*CS", L"K1"));
    CScriptedUser user;
    EXPECT_EQ(COriginalDrawings::DeployDeviceModels(d.doc, &models), 0);
    // The list comes back empty even when nothing was found, so the caller has no models left to
    // delete.
    EXPECT_TRUE(models.IsEmpty());
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"not found"), -1);
    EXPECT_EQ(KvReadBytes(d.path), before);
    // The same pointer as before means that the page was not read again, which would have lost the
    // unsaved text.
    EXPECT_EQ(d.doc.GetPageData(d.doc.m_nFirstPage), opening);
    EXPECT_TRUE(opening->IsModified());
}
