// The document's page cache, its per-page undo steps, the comment table and
// the cross-reference upkeep.

#include "common/ExpComment.h"
#include "document/CoilRef.h"
#include "document/LentraxDoc.h"
#include "document/MapIndex.h"
#include "document/Undo.h"
#include "document/tests/PageFixture.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Exercises the document's state in memory, mostly without a drawing file. Pages are built here,
// handed to AddLoadedPage and found again by number; changes collect in a page's pending undo step
// and become history when that page is committed. The comment table is loaded from a file written
// for the test. The cross-reference tests fill the page records, the name map and the coil list by
// hand, because removing a page has to keep all three consistent. Saving the layer sets gives a
// new page the state of one just loaded.
CDataContainer* NewPage(int number)
{
    auto* c = new CDataContainer;
    c->m_nPageNo = number;
    c->m_pList = new CEntityList(10);
    c->SaveLayerSets();
    return c;
}

TEST(LentraxDoc, GetPageDataFindsLoadedPagesTheFixedPageAndTheFormatsPage)
{
    CLentraxDoc doc;
    doc.m_nDocKind = 1;
    CDataContainer* p2 = doc.AddLoadedPage(NewPage(2));
    CDataContainer* p5 = doc.AddLoadedPage(NewPage(5));
    EXPECT_EQ(doc.GetPageData(2), p2);
    EXPECT_EQ(doc.GetPageData(5), p5);
    EXPECT_EQ(doc.GetPageData(3), nullptr);

    doc.m_nDocKind = 3;  // a format has one page, whatever number is asked
    // Page 99 is not loaded, and the answer is the first loaded page.
    EXPECT_EQ(doc.GetPageData(99), p2);

    CDataContainer fixed;
    doc.m_bFixedPage = 1;
    doc.m_pFixedPage = &fixed;
    // The fixed page comes before both the format rule and the loaded page 5.
    EXPECT_EQ(doc.GetPageData(5), &fixed);
    // The fixed page is a local that is destroyed before the document, so the document must not go
    // on pointing to it. The lookups below also need the normal path again.
    doc.m_bFixedPage = 0;
    doc.m_pFixedPage = nullptr;
    doc.m_nDocKind = 1;

    doc.UnloadPage(2);
    EXPECT_EQ(doc.GetPageData(2), nullptr);
    doc.UnloadPage(2);  // not loaded: nothing
    EXPECT_EQ(doc.m_LoadedPages.GetCount(), 1);
}

TEST(LentraxDoc, ReadingAnAlreadyLoadedPageKeepsItsEditsAndHistory)
{
    CLentraxDoc doc;
    doc.m_nDocKind = 1;
    CDataContainer* loaded = doc.AddLoadedPage(NewPage(1));
    auto* text = new CText;
    loaded->m_pList->AddTail(text);
    doc.GetPendingUndo(1)->AddAdded(text);
    doc.CommitUndo(1);
    ASSERT_EQ(loaded->m_UndoList.GetCount(), 1);

    // The second page 1 is empty, so a count of one entity and one undo step shows that the first
    // container stayed in use.
    EXPECT_EQ(doc.AddLoadedPage(NewPage(1)), loaded);
    EXPECT_EQ(doc.m_LoadedPages.GetCount(), 1);
    EXPECT_EQ(loaded->m_pList->GetCount(), 1);
    EXPECT_EQ(loaded->m_UndoList.GetCount(), 1);
}

TEST(LentraxDoc, PendingStepsBelongToTheirPage)
{
    CLentraxDoc doc;
    doc.m_nDocKind = 1;
    CDataContainer* p1 = doc.AddLoadedPage(NewPage(1));
    CDataContainer* p2 = doc.AddLoadedPage(NewPage(2));
    // Callers therefore have to expect null when the page is not loaded.
    EXPECT_EQ(doc.GetPendingUndo(7), nullptr);  // not loaded: nothing collected

    auto* onOne = new CText;
    p1->m_pList->AddTail(onOne);
    doc.GetPendingUndo(1)->AddAdded(onOne);
    doc.CommitUndo(2);  // another page's commit leaves page 1's step alone
    EXPECT_TRUE(p2->m_UndoList.IsEmpty());
    doc.CommitUndo(1);
    ASSERT_EQ(p1->m_UndoList.GetCount(), 1);
    EXPECT_NE(p1->m_UndoList.GetHead()->FindAdded(onOne), nullptr);

    // A step left pending when its page goes is dropped with it.
    auto* onTwo = new CText;
    p2->m_pList->AddTail(onTwo);
    doc.GetPendingUndo(2)->AddAdded(onTwo);
    doc.UnloadPage(2);
    // The new page has the same number. Had the dropped step been kept under number 2, the commit
    // below would put it into this page's history.
    doc.AddLoadedPage(NewPage(2));
    doc.CommitUndo(2);
    EXPECT_TRUE(doc.GetPageData(2)->m_UndoList.IsEmpty());
}

TEST(LentraxDoc, RecordReplacedEntityKeepsACopyOfALinesPredecessor)
{
    CLentraxDoc doc;
    doc.m_nDocKind = 1;
    CDataContainer* page = doc.AddLoadedPage(NewPage(1));
    // The pen comes directly before the line in the list and so is the line's predecessor.
    auto* pen = new CMovePen;
    auto* line = new CLine;
    // Stands for the figure that the line replaced; it is not in the page's list.
    auto* old = new CLine;
    page->m_pList->AddTail(pen);
    page->m_pList->AddTail(line);

    // Records and commits in one call: the history has its step without CommitUndo.
    doc.RecordReplacedEntity(1, line, old);
    ASSERT_EQ(page->m_UndoList.GetCount(), 1);
    CUndo* step = page->m_UndoList.GetHead();
    EXPECT_NE(step->FindAdded(line), nullptr);
    // The copy of the pen comes first and the replaced line last, so the old line has its start
    // before it. The pen itself is still on the page, which is why the step holds a copy.
    ASSERT_EQ(step->m_RemovedList.GetCount(), 2);
    auto* copy = static_cast<CEntity*>(step->m_RemovedList.GetHead());
    EXPECT_NE(copy, pen);
    EXPECT_EQ(copy->m_nType, pen->m_nType);
    EXPECT_EQ(step->m_RemovedList.GetTail(), old);
}

TEST(LentraxDoc, ClearUndoHistoryDropsRedoRecordsToo)
{
    struct Case {
        int undoPos;
        int savedPos;
        bool modifiedAfter;
    };
    // The page counts as modified afterwards only if the two positions differed. With 2 and 0, two
    // steps were made since the save; with 0 and 2, two saved steps were undone. Clearing sets the
    // undo position to 0 in every row, so the difference has to survive in another way.
    const Case cases[] = {{2, 2, false}, {2, 0, true}, {0, 0, false}, {0, 2, true}};
    for (const Case& k : cases) {
        CLentraxDoc doc;
        doc.m_nDocKind = 1;
        CDataContainer* page = doc.AddLoadedPage(NewPage(4));
        page->m_UndoList.AddTail(new CUndo);
        page->m_UndoList.AddTail(new CUndo);
        // Position 0 with two records means that both are waiting for redo.
        page->m_nUndoPos = k.undoPos;
        page->m_nSavedPos = k.savedPos;
        doc.ClearAllUndoHistories();
        EXPECT_TRUE(page->m_UndoList.IsEmpty()) << k.undoPos << "/" << k.savedPos;
        EXPECT_EQ(page->m_nUndoPos, 0);
        EXPECT_EQ(page->IsUndoPositionChanged() != FALSE, k.modifiedAfter) << k.undoPos << "/" << k.savedPos;
    }
}

// Writes a comment table into a temporary folder and removes the folder at the end of the scope.
// The process id in the name keeps test runs going on at the same time apart.
struct CtbFile {
    std::filesystem::path dir;
    explicit CtbFile(const char* content)
    {
        dir = std::filesystem::temp_directory_path() / ("ctb-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // document loads it.
        std::ofstream(dir / "D.CTB", std::ios::binary) << content;
    }
    ~CtbFile() { std::filesystem::remove_all(dir); }
    // No such drawing is created; the table is found through the drawing's folder and base name.
    CString Drawing() const { return CString((dir / "D.zbn").wstring().c_str()); }
};

TEST(LentraxDoc, CommentTableKeys)
{
    // The fields are separated by tabs: three key columns, then the main and the sub comment.
    CtbFile file("X1\tA^B\tP\tmain1\tsub1\r\n"
                 "\t\tQ\tnone\tnone\r\n"
                 "\tCD\t\tmain2\tsub2\r\n"
                 "X1\t\t\tmain3\tsub3\r\n"
                 "Y\tCD\tR\tmain4\tsub4\r\n");
    CLentraxDoc doc;
    doc.m_nDocKind = 1;
    doc.LoadCommentTable(file.Drawing());

    struct Case {
        const wchar_t* key;
        BOOL found;
        const wchar_t* text;
        const wchar_t* second;
    };
    // CD appears in the third record and again in the fifth, so the later one gives main4, with Y
    // from its first column. RCD joins column 3 and column 2 of that fifth record.
    const Case cases[] = {
        {L"X1", TRUE, L"main3", L"-"},      // a later record wins the key
        {L"AB", TRUE, L"main1", L"X1"},     // column 2 without its LF marks
        {L"A^B", FALSE, L"", L""},
        {L"PAB", TRUE, L"main1", L"X1"},    // column 3 then column 2
        {L"CD", TRUE, L"main4", L"Y"},
        {L"RCD", TRUE, L"main4", L"Y"},
        {L"Q", FALSE, L"", L""},            // columns 1 and 2 empty: nothing
        {L"", FALSE, L"", L""},
    };
    for (const Case& k : cases) {
        CString text;
        // The dash is a preset: where a row expects it, the lookup must leave this output alone.
        CString second = L"-";
        EXPECT_EQ(doc.LookupCommentTable(k.key, &text, &second), k.found);
        if (k.found) {
            EXPECT_EQ(text, CString(k.text));
            EXPECT_EQ(second, CString(k.second));
        }
    }

    // The switch selects the last column: the record that gave main1 for AB now gives sub1. The
    // settings are shared, so it is put back right after the check.
    TheProgramSettings().concom.subcomment = 1;
    CString text;
    EXPECT_TRUE(doc.LookupCommentTable(L"AB", &text, nullptr));
    EXPECT_EQ(text, CString(L"sub1"));
    TheProgramSettings().concom.subcomment = 0;

    // Only drawings have a comment table.
    CLentraxDoc format;
    format.m_nDocKind = 3;
    format.LoadCommentTable(file.Drawing());
    // The same file was offered, so only the document kind can explain the miss.
    EXPECT_FALSE(format.LookupCommentTable(L"X1", &text, nullptr));
}

CReference* NewRef(const wchar_t* name, const wchar_t* code, int page)
{
    auto* r = new CReference;
    r->Name = name;
    r->Code = code;
    r->Page = static_cast<WORD>(page);
    return r;
}

TEST(LentraxDoc, RemovePageReferencesCleansTheNameMapAndCoilCache)
{
    CLentraxDoc doc;
    // Adds a page record by hand. The device prefix is part of the map key for coded entries: =A
    // and K1 give =AK1.
    auto addManager = [&](int page, const wchar_t* prefix) {
        auto* m = new CRefManager;
        m->m_nPage = static_cast<WORD>(page);
        m->m_PageInfo.m_strDevicePrefix = prefix;
        doc.m_RefManagers.AddTail(m);
        return m;
    };
    CRefManager* m1 = addManager(1, L"=A");
    CRefManager* m2 = addManager(2, L"=A");
    CReference* coil1 = NewRef(L"K1", L"*ds", 1);     // keyed with the device code
    CReference* plain1 = NewRef(L"X0", L"*ZZ", 1);    // keyed by name alone
    CReference* coil2 = NewRef(L"K1", L"*ds", 2);
    m1->m_RefList.AddTail(coil1);
    m1->m_RefList.AddTail(plain1);
    m2->m_RefList.AddTail(coil2);
    // This key is shared by pages 1 and 2, so removing page 1 may take only one of its entries. X0
    // belongs to page 1 alone and has to disappear as a key.
    auto* k1 = new CMapIndex(L"=AK1");
    k1->m_RefList.AddTail(coil1);
    k1->m_RefList.AddTail(coil2);
    auto* x0 = new CMapIndex(L"X0");
    x0->m_RefList.AddTail(plain1);
    doc.m_pRefNameMap->SetAt(L"=AK1", k1);
    doc.m_pRefNameMap->SetAt(L"X0", x0);
    doc.m_CoilRefs.AddTail(new CCoilRef(L"K1", m1, coil1));
    doc.m_CoilRefs.AddTail(new CCoilRef(L"K1", m2, coil2));

    // A coil entry is preferred over the "*es" ones, whatever the order.
    auto* es1 = NewRef(L"K1", L"*es", 2);
    auto* es2 = NewRef(L"K1", L"*es", 2);
    auto* m9 = addManager(9, L"");
    m9->m_RefList.AddTail(es1);
    m9->m_RefList.AddTail(es2);
    auto* esOnly = new CMapIndex(L"E");
    esOnly->m_RefList.AddTail(es1);
    esOnly->m_RefList.AddTail(es2);
    doc.m_pRefNameMap->SetAt(L"E", esOnly);
    auto* mixed = new CMapIndex(L"M");
    mixed->m_RefList.AddTail(es1);
    mixed->m_RefList.AddTail(plain1);
    mixed->m_RefList.AddTail(coil2);
    doc.m_pRefNameMap->SetAt(L"M", mixed);
    doc.m_pRefNameMap->SetAt(L"EMPTY", new CMapIndex(L"EMPTY"));
    // The list holds a *es, a *ZZ and a *ds entry in that order, and the *ds one is found although
    // it is last.
    EXPECT_EQ(doc.FindCoilReference(L"M"), coil2);
    // With nothing but *es entries, the last one is returned.
    EXPECT_EQ(doc.FindCoilReference(L"E"), es2);
    EXPECT_EQ(doc.FindCoilReference(L"EMPTY"), nullptr);
    EXPECT_EQ(doc.FindCoilReference(L"none"), nullptr);
    doc.m_pRefNameMap->RemoveKey(L"M");
    delete mixed;  // it names page 1's entries, which go below

    doc.RemovePageReferences(3);  // no record: nothing
    // Pages 1, 2 and 9 keep their records.
    EXPECT_EQ(doc.m_RefManagers.GetCount(), 3);

    doc.RemovePageReferences(1);
    EXPECT_EQ(doc.m_RefManagers.GetCount(), 2);
    EXPECT_EQ(doc.FindRefManagerPos(1), nullptr);
    ASSERT_EQ(doc.m_CoilRefs.GetCount(), 1);
    // Both cached coils are named K1, so the entry to drop has to be told by its page record, not
    // by its name.
    EXPECT_EQ(static_cast<CCoilRef*>(doc.m_CoilRefs.GetHead())->m_pRefManager, m2);
    CObject* value = nullptr;
    ASSERT_TRUE(doc.m_pRefNameMap->Lookup(L"=AK1", value));
    ASSERT_EQ(static_cast<CMapIndex*>(value)->m_RefList.GetCount(), 1);
    // The key stays because page 2 still uses it.
    EXPECT_EQ(static_cast<CMapIndex*>(value)->m_RefList.GetHead(), coil2);
    EXPECT_FALSE(doc.m_pRefNameMap->Lookup(L"X0", value));
}

TEST(LentraxDoc, GetRefPageInfoIsThePagesReferenceRecord)
{
    CLentraxDoc doc;
    // Only page 3 has class 2, so a record taken from another page would show.
    const int classes[] = {4, 4, 2, 4, 4, 4};  // pages 1..6
    for (int i = 0; i < 6; ++i) {
        auto* m = new CRefManager;
        m->m_nPage = static_cast<WORD>(i + 1);
        m->m_PageInfo.m_nClassNo = static_cast<WORD>(classes[i]);
        doc.m_RefManagers.AddTail(m);
    }
    EXPECT_EQ(doc.GetRefPageInfo(3)->m_nClassNo, 2);
    EXPECT_EQ(doc.GetRefPageInfo(9), nullptr);
}

} // namespace
