// What goes back into an open drawing: an embedded symbol edited in its
// own window, and the circuit comparison of pages rewritten without a view.

#include "files/DocumentBatchEdits.h"
#include "files/DrawingScans.h"
#include "files/tests/FrameFixture.h"

#include "common/EntityCopy.h"
#include "document/DocumentFrameLink.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"

namespace {

CSymbol* PlacedSymbol(double x, double y)
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_nSymNo = 12;
    s->m_AttList.AddTail(new CSymAttText(L"*DN", L"MC1"));
    return s;
}

CText* DefinitionText(const wchar_t* text)
{
    auto* t = new CText;
    t->SetText(text);
    return t;
}

// Answers every comparison with a set value and counts the questions.
struct CScriptedCompareLink : CDocumentFrameLink {
    int answer = 0;
    int asked = 0;
    int lastOriginals = 0;
    CScriptedCompareLink() { SetDocumentFrameLink(this); }
    ~CScriptedCompareLink() override { SetDocumentFrameLink(nullptr); }
    int CompareCircuitLists(CEntityList*, CEntityList* originals, CPageInfo&, ZbnHeaderED&) override
    {
        ++asked;
        lastOriginals = originals != nullptr ? static_cast<int>(originals->GetCount()) : 0;
        return answer;
    }
};

CEntity* OriginalLine(double y)
{
    auto* line = new CLine;
    line->m_bOriginal = 1;
    line->m_Point = CDoublePoint(100, y);
    return line;
}

int FileRecordDiffers(const CString& path, int page)
{
    return KvReadFilePage(path, page, [](CEntity*) {}).m_bOriginalDiffers;
}

}  // namespace

TEST(DocumentWriteBack, AnEditedSymbolReplacesThePlacedOneAsItsOwnCopyInOneUndoStep)
{
    KvOpenDrawing d({{KvPageRecord(L"one"), {PlacedSymbol(5, 5)}}});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    ASSERT_TRUE(d.doc.ReadPage(1));
    CDataContainer* page = d.doc.GetPageData(1);
    auto* old = static_cast<CSymbol*>(page->m_pList->GetHead());
    old->m_nSelect = 1;

    CDataContainer edited;
    edited.m_pList = new CEntityList;
    edited.m_pList->AddTail(new CLine);
    edited.m_pList->AddTail(DefinitionText(L"*DN"));
    edited.m_pList->AddTail(DefinitionText(L"*GC"));
    edited.m_SymHeader.symbolNumber = 12;

    CSymbol* now = CDocumentBatchEdits::WriteBackEmbeddedSymbol(d.doc, 1, old, edited, TRUE);
    ASSERT_NE(now, nullptr);
    ASSERT_EQ(page->m_pList->GetCount(), 1);
    EXPECT_EQ(page->m_pList->GetHead(), now);
    EXPECT_EQ(now->m_bOwn, 1);
    ASSERT_NE(now->m_pOwnList, nullptr);
    EXPECT_EQ(now->m_pOwnList->GetCount(), 3);
    EXPECT_EQ(now->m_nSelect, 1);
    // The typed device name stays; the new comment attribute is there.
    CString value;
    EXPECT_TRUE(now->HaveAttribute(L"*DN", value));
    EXPECT_EQ(value, L"MC1");
    EXPECT_TRUE(now->HaveAttribute(L"*GC"));
    DeleteEntityList(edited.m_pList, TRUE);
    edited.m_pList = nullptr;

    // One undo brings the placed symbol back.
    ASSERT_TRUE(d.doc.UndoPage(1));
    ASSERT_EQ(page->m_pList->GetCount(), 1);
    auto* back = static_cast<CSymbol*>(page->m_pList->GetHead());
    EXPECT_EQ(back->m_bOwn, 0);

    // A symbol no longer on the page, or a page not loaded, gives none.
    CSymbol stray;
    CDataContainer empty;
    EXPECT_EQ(CDocumentBatchEdits::WriteBackEmbeddedSymbol(d.doc, 1, &stray, empty, FALSE), nullptr);
    EXPECT_EQ(CDocumentBatchEdits::WriteBackEmbeddedSymbol(d.doc, 2, back, empty, FALSE), nullptr);
}

TEST(DocumentWriteBack, RecomparingSavesOnlyCircuitPagesWhoseResultChanged)
{
    KvOpenDrawing d({{KvPageRecord(L"circuit"), {new CLine, OriginalLine(10), OriginalLine(20)}},
                     {KvPageRecord(L"drafting", 7), {new CLine, OriginalLine(10)}},
                     {KvPageRecord(L"no original"), {new CLine}}});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    CScriptedCompareLink link;
    link.answer = 1;

    EXPECT_EQ(CDrawingScans::RecompareCircuits(d.doc), 1);
    // Only the circuit page with originals was compared, with both of them
    // apart from the page's own entities.
    EXPECT_EQ(link.lastOriginals, 2);
    EXPECT_EQ(FileRecordDiffers(d.path, 1), 1);
    EXPECT_EQ(FileRecordDiffers(d.path, 2), 0);
    EXPECT_EQ(FileRecordDiffers(d.path, 3), 0);
    // The originals went back into the file with the page.
    ASSERT_TRUE(d.doc.ReadPage(1));
    EXPECT_EQ(d.doc.GetPageData(1)->m_pOriginalList->GetCount(), 2);
    d.doc.UnloadPage(1);

    // Nothing changed: nothing saved. A changed answer is saved again.
    EXPECT_EQ(CDrawingScans::RecompareCircuits(d.doc), 0);
    link.answer = 0;
    EXPECT_EQ(CDrawingScans::RecompareCircuits(d.doc), 1);
    EXPECT_EQ(FileRecordDiffers(d.path, 1), 0);
}

TEST(DocumentWriteBack, AWalkThatSavesACircuitPageWithoutAViewComparesItAgain)
{
    KvOpenDrawing d({{KvPageRecord(L"circuit"), {new CLine, OriginalLine(10)}}});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    CScriptedCompareLink link;
    link.answer = 1;
    ASSERT_TRUE(d.doc.ReadPage(1));
    ASSERT_TRUE(d.doc.SavePage(1, TRUE));
    EXPECT_EQ(link.asked, 1);
    EXPECT_EQ(FileRecordDiffers(d.path, 1), 1);
}
