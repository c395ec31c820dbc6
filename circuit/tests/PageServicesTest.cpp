// The page services: page shifts over every page number the document
// keeps, the printed date by page text, the save question, and reopening
// the drawing file.

#include "circuit/CrossReferenceModel.h"
#include "circuit/PageServices.h"
#include "files/FramePageCommands.h"
#include "circuit/tests/CircuitFixture.h"
#include "document/DataContainer.h"
#include "document/MemPageInfo.h"
#include "document/tests/ViewFixture.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Runs the page services on a drawing file written for each case, with the document opened on it
// as kind 1. Page n is named n and holds one symbol named Kn, so a test can tell which page ended
// up where after numbers have moved. Tests attach recording views and load pages first, queue the
// scripted answers next, then call the service and compare the document, its reference tables and
// the file. The views are detached again before the drawing goes away.
struct ServicesDrawing : KvOpenDrawing {
    explicit ServicesDrawing(int pages) : KvOpenDrawing(MakePages(pages))
    {
        EXPECT_TRUE(doc.m_File.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite));
        CDLL_Rawfile raw;
        EXPECT_TRUE(raw.ZumenHeaderRead(doc.m_File));
        doc.m_ZbnHeader = raw.m_ZbnHeader;
        doc.m_nDocKind = 1;
        doc.SetPathName(path, FALSE);
    }
    // Static because the base class needs the pages before this object's own construction has
    // begun.
    static std::vector<KvTestPage> MakePages(int n)
    {
        std::vector<KvTestPage> pages;
        for (int i = 1; i <= n; ++i) {
            const std::wstring name = std::to_wstring(i);
            const std::wstring coil = L"K" + name;
            pages.push_back({KvPageRecord(name.c_str(), 1), {CircuitSymbol(10, 10, {{L"*CS", coil.c_str()}})}});
        }
        return pages;
    }
    // Reads the page record from the file, not from a loaded page, so it shows what was really
    // written.
    std::int64_t PrintDate(int page)
    {
        CPageInfo info;
        CDLL_Rawfile raw;
        EXPECT_TRUE(raw.GetPageInfo(doc.m_File, static_cast<short>(page), info));
        return info.m_tmPrint;
    }
    // Reads the page into the document and returns the document's own container; callers change it
    // in place to act as the user's edits.
    CDataContainer* Load(int page)
    {
        EXPECT_TRUE(doc.ReadPage(page));
        return doc.GetPageData(page);
    }
};

// Lists the cache rows by page name rather than position, so a moved row can be recognised. Rows
// not yet read give 0. The names must be numeric, or stoi throws.
std::vector<int> RowPageNames(CLentraxDoc& doc)
{
    std::vector<int> out;
    for (POSITION pos = doc.m_PageTable.GetHeadPosition(); pos;) {
        const auto* row = static_cast<CMemPageInfo*>(doc.m_PageTable.GetNext(pos));
        out.push_back(row->m_bValid ? std::stoi(std::wstring(row->m_PageInfo.m_strPageName)) : 0);
    }
    return out;
}

TEST(PageServices, PageShiftsMoveEveryPageNumber)
{
    struct Case {
        int first, delta;
        std::vector<int> rows;      // cache rows by their page's name, 0 a new unread row
        int recordOfPage10;         // where the record of page 10 stands afterwards
        int viewOn5, viewOn6;
    };
    // With {5, 2} two unread rows appear before the old page 5, page 10 becomes 12 and the windows
    // on 5 and 6 move to 7 and 8. With {5, -1} the old page 10 becomes 9 and both windows end on
    // 5.
    const Case cases[] = {
        {5, 2, {1, 2, 3, 4, 0, 0, 5, 6, 7, 8, 9, 10}, 12, 7, 8},
        // Page 5 was removed: the pages after it move down, a window on it
        // shows the page that takes its number.
        {5, -1, {1, 2, 3, 4, 6, 7, 8, 9, 10}, 9, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        ServicesDrawing d(10);
        // Fills the reference tables; without this there would be no records or keys for the shift
        // to renumber.
        CCrossReferenceModel(d.doc).BuildManagedTables(d.path, FALSE);
        CRecordingView on5(5), on6(6);
        d.doc.AddView(&on5);
        d.doc.AddView(&on6);
        CDataContainer* loaded = d.Load(6);
        // The record of the removed page goes first, so that the record of page 6 can take number
        // 5 without two records claiming it.
        if (c.delta < 0)
            CCrossReferenceModel(d.doc).RemovePageRecord(5);

        CFramePageCommands::ShiftPageNumbers(d.doc, c.first, c.delta);

        EXPECT_EQ(RowPageNames(d.doc), c.rows);
        EXPECT_EQ(on5.m_nPage, c.viewOn5);
        EXPECT_EQ(on6.m_nPage, c.viewOn6);
        // A moved window must refresh its caption, and only once per shift.
        EXPECT_EQ(on6.m_nCaptions, 1);
        // The number inside a loaded page moves as well: 6 becomes 8 in the first case and 5 in
        // the second.
        EXPECT_EQ(loaded->m_nPageNo, 6 + c.delta);
        EXPECT_EQ(KeyEntries(d.doc, L"K10"), std::vector<std::wstring>{std::to_wstring(c.recordOfPage10) + L":K10"});
        // Page 4 lies before the first shifted page, so its entry must keep its number.
        EXPECT_EQ(KeyEntries(d.doc, L"K4"), std::vector<std::wstring>{L"4:K4"});
        const CRefManager* moved = CCrossReferenceModel(d.doc).GetRefManager(c.recordOfPage10);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(EntryNames(moved), std::vector<std::wstring>{L"K10"});
        d.doc.RemoveView(&on5);
        d.doc.RemoveView(&on6);
    }
}

TEST(PageServices, PrintedDateByPageText)
{
    struct Case {
        const wchar_t* text;
        std::vector<int> stamped;
    };
    // A range is taken whole or not at all: "0-2" does not stamp 1 and 2, and "9-12" does not
    // stamp 9 and 10. Reversed ranges and those with a second dash are dropped, empty pieces
    // between commas are skipped, and "7-7" is one page.
    const Case cases[] = {
        {L"3-5,8", {3, 4, 5, 8}},
        {L"5-3", {}},
        {L"0-2", {}},
        {L"9-12", {}},           // beyond the page count
        {L",2,,7-7,", {2, 7}},
        {L"1-2-3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        ServicesDrawing d(10);
        // Text that selects no page is still a success, so the result alone does not tell whether
        // anything was stamped.
        EXPECT_TRUE(CPageServices(d.doc).StampPrintDateForPages(c.text, 10, 777));
        std::vector<int> stamped;
        // Looks at all ten pages, so a date written to a page outside the text is noticed too.
        for (int page = 1; page <= 10; ++page)
            if (d.PrintDate(page) == 777)
                stamped.push_back(page);
        EXPECT_EQ(stamped, c.stamped);
    }
}

TEST(PageServices, PrintedDateOfMarkedPagesAndOfALoadedPage)
{
    ServicesDrawing d(3);
    CPageInfo marked = KvPageRecord(L"2", 1);
    marked.m_bMarking = 1;
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.WritePageInfo(d.doc.m_File, 2, marked));
    CDataContainer* loaded = d.Load(3);
    // Page 2 is marked in the file and page 3 only in its loaded copy. Both must be stamped, so
    // the mark of a loaded page has to be taken from memory.
    loaded->m_PageInfo.m_bMarking = 1;   // only in memory

    EXPECT_TRUE(CPageServices(d.doc).StampPrintDateForPages(L"marking", 3, 555));
    EXPECT_EQ(d.PrintDate(1), 0);
    EXPECT_EQ(d.PrintDate(2), 555);
    EXPECT_EQ(d.PrintDate(3), 555);
    // The loaded copy gets the date together with the file, which keeps the two in step.
    EXPECT_EQ(loaded->m_PageInfo.m_tmPrint, 555);

    // A read-only document is left alone.
    d.doc.m_bReadOnly = 1;
    // Skipping a read-only document counts as success: the call returns TRUE while the date of
    // page 1 stays 0.
    EXPECT_TRUE(CPageServices(d.doc).StampPrintDate(1, 1, 999));
    EXPECT_EQ(d.PrintDate(1), 0);
}

TEST(PageServices, SaveQuestionByDocumentKind)
{
    struct Case {
        int kind;
        const wchar_t* text;   // the start of the question
    };
    const Case cases[] = {
        {1, L"Does it save change of 1 page in "},
        {3, L"Does it save change to "},
        {4, L"Does it save change of No.1 in "},
        {6, L"Would you like to save the embedded symbol changes"},
        {7, L"Would you like to save the embedded format changes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ServicesDrawing d(1);
        CDataContainer* page = d.Load(1);
        // The page has to be marked as modified, otherwise there is no change to ask about.
        page->m_bModified = 1;
        d.doc.m_nDocKind = c.kind;
        CRecordingView one(1), two(1);
        d.doc.AddView(&one);
        d.doc.AddView(&two);
        CScriptedUser user;
        // Another window remains: nothing asked.
        EXPECT_EQ(CPageServices(d.doc).QuerySavePage(1, FALSE), 1);
        EXPECT_TRUE(user.MessageBoxes().empty());
        d.doc.RemoveView(&two);
        user.QueueMessageBoxAnswer(IDCANCEL);
        EXPECT_EQ(CPageServices(d.doc).QuerySavePage(1, FALSE), 0);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        // Only the start is compared, cut to the length of the expected text, because the question
        // may go on after it.
        EXPECT_EQ(CString(user.LastMessageBoxText()).Left(static_cast<int>(wcslen(c.text))), c.text);
        EXPECT_NE(d.doc.GetPageData(1), nullptr);
        d.doc.RemoveView(&one);
    }
}

TEST(PageServices, AFailedSaveKeepsTheWindowAndThePage)
{
    for (int kind : {1, 3, 4, 5}) {
        SCOPED_TRACE(kind);
        ServicesDrawing d(1);
        CDataContainer* page = d.Load(1);
        page->m_bModified = 1;
        d.doc.m_nDocKind = kind;
        CRecordingView view(1);
        d.doc.AddView(&view);
        // The drawing cannot be opened for writing under its name.
        d.doc.SetPathName(d.folder.File("gone/drawing.PDW"), FALSE);
        CScriptedUser user;
        user.QueueMessageBoxAnswer(IDYES);
        EXPECT_EQ(CPageServices(d.doc).QuerySavePage(1, TRUE), 0);
        // Compares pointers: the very container with the edits must still be there, not a fresh
        // copy read from the file.
        EXPECT_EQ(d.doc.GetPageData(1), page);
        EXPECT_TRUE(page->IsModified());
        // One box is the save question, and at least one more has to report the failure.
        EXPECT_GE(user.MessageBoxes().size(), 2u);
        d.doc.RemoveView(&view);
    }
}

TEST(PageServices, NoForgetsTheChangesAndRereadsTheReferences)
{
    ServicesDrawing d(1);
    CDataContainer* page = d.Load(1);
    page->m_bModified = 1;
    CircuitList edited({CircuitSymbol(10, 10, {{L"*CS", L"EDITED"}})});
    // Files the edited name under page 1, as work on the page would, so the tables no longer match
    // the file.
    CCrossReferenceModel(d.doc).CollectPageReferences(&edited.list, 1, KvPageRecord(L"1", 1), FALSE);
    CRecordingView view(1);
    d.doc.AddView(&view);
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(CPageServices(d.doc).QuerySavePage(1, FALSE), 1);
    // Answering No drops the loaded page. The tables are then rebuilt from the file, which is why
    // K1 is found again and EDITED is gone.
    EXPECT_EQ(d.doc.GetPageData(1), nullptr);
    EXPECT_EQ(KeyEntries(d.doc, L"K1"), std::vector<std::wstring>{L"1:K1"});
    EXPECT_TRUE(KeyEntries(d.doc, L"EDITED").empty());
    d.doc.RemoveView(&view);
}

TEST(PageServices, AReopenNeverLeavesTheDocumentWithoutItsFile)
{
    // The path cannot be had at all: the document goes back to its file.
    {
        ServicesDrawing d(1);
        const CString old = d.path;
        CScriptedUser user;
        EXPECT_FALSE(CPageServices(d.doc).RenameDrawing(d.folder.File("missing/renamed.PDW"), FALSE));
        // After the failed attempt the document must hold an open file again under its old path,
        // since later reads go through that handle.
        EXPECT_NE(d.doc.m_File.m_hFile, CFile::hFileNull);
        EXPECT_EQ(d.doc.GetPathName(), old);
        EXPECT_GE(user.MessageBoxes().size(), 2u);
    }
    // Another holder denies writing: open read-only, and say so.
    {
        ServicesDrawing d(1);
        // The document's handle has write access, so the holder's open with shareDenyWrite would
        // fail while it is still open.
        d.doc.m_File.Close();
        CFile holder;
        ASSERT_TRUE(holder.Open(d.path, CFile::modeRead | CFile::shareDenyWrite));
        CScriptedUser user;
        // FALSE here does not mean that no file is open: the drawing was opened, but only for
        // reading, and m_bReadOnly records it.
        EXPECT_FALSE(CPageServices(d.doc).ReopenDrawingFile(d.path));
        EXPECT_NE(d.doc.m_File.m_hFile, CFile::hFileNull);
        EXPECT_EQ(d.doc.m_bReadOnly, 1);
        EXPECT_NE(user.LastMessageBoxText().Find(L"read-only"), -1);
    }
    // A rename on disk moves the document with it.
    {
        ServicesDrawing d(1);
        const CString renamed = d.folder.File("renamed.PDW");
        CScriptedUser user;
        // With TRUE the document takes the new path and has its file open there, and success is
        // silent.
        EXPECT_TRUE(CPageServices(d.doc).RenameDrawing(renamed, TRUE));
        EXPECT_EQ(d.doc.GetPathName(), renamed);
        EXPECT_NE(d.doc.m_File.m_hFile, CFile::hFileNull);
        EXPECT_TRUE(user.MessageBoxes().empty());
    }
}

} // namespace
