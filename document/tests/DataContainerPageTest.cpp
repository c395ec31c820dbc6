// What a page container holds and gives back: the entity order after an
// undo step, the neighbours of an entity, copies, what it deletes, its coil
// tables and its OLE items.

#include "document/DataContainer.h"
#include "document/tests/PageFixture.h"
#include "outside/entcore/IPoint.h"
#include "outside/entcore/Option.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Returns a heap pen at (10, 20) whose m_nAux is 1 for the imaginary kind and 0 for a drawn one.
// The tests hand it straight to TestPage::Add and do not delete it themselves.
CMovePen* Pen(bool imaginary)
{
    auto* pen = new CMovePen(CDoublePoint(10, 20));
    pen->m_nAux = imaginary ? 1 : 0;
    return pen;
}

// Ties the line to its pen through m_pStart only. m_posStart is left alone because the pen's list
// position is known only once the pen stands in a page; the chain test fills it in after Add.
CLine* Line(CEntity* start, bool imaginary = false)
{
    auto* line = new CLine(CDoublePoint(30, 20));
    line->m_pStart = start;
    line->m_nAux = imaginary ? 1 : 0;
    return line;
}

// Removing a chain and undoing the removal: the restored pieces stand at
// the head (drawn behind) or the tail, and each line starts at its pen.
TEST(DataContainerApply, RestoredEntitiesGoToHeadOrTailAndLinesStartAtTheirPen)
{
    struct Case {
        const char* what;
        bool penImaginary;
        bool lineImaginary;
        bool penFirst;  // where the pen stands after the undo
    };
    // The second row is the telling one: its line is a drawn one, yet it goes to the head because
    // its pen does. Placing each piece by its own flag would tear the line from its pen there.
    const Case cases[] = {
        {"a drawn pen and line return at the tail", false, false, false},
        {"an imaginary pen takes its line to the head", true, false, true},
        {"an imaginary pen and imaginary line return at the head", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPage p;
        CEntity* other = p.AddStep();
        CMovePen* pen = p.Add(Pen(c.penImaginary));
        CLine* line = p.Add(Line(pen, c.lineImaginary));
        // Positions belong to list nodes, so this value goes stale as soon as the pen is removed.
        // The undo has to write a new one, which is checked below.
        line->m_posStart = pen->m_Pos;
        p.Commit();
        // The document records a line's pen ahead of the line.
        p.Remove(pen);
        p.Remove(line);
        p.Commit();
        // The bystander stays in the page so that head and tail can be told apart after the undo.
        ASSERT_EQ(p.Order(), std::vector<CEntity*>{other});

        p.page.Undo();
        const std::vector<CEntity*> expected =
            c.penFirst ? std::vector<CEntity*>{pen, line, other} : std::vector<CEntity*>{other, pen, line};
        EXPECT_EQ(p.Order(), expected);
        // The pen came back in a new list node. A line that kept its former m_posStart would refer
        // to a node that was taken out of the list.
        EXPECT_EQ(line->m_posStart, pen->m_Pos);
        EXPECT_EQ(line->m_pStart, pen);
        EXPECT_EQ(p.page.m_pList->GetAt(pen->m_Pos), pen);
        EXPECT_EQ(p.page.m_pList->GetAt(line->m_Pos), line);

        p.page.Redo();  // and out again, by the positions they got
        EXPECT_EQ(p.Order(), std::vector<CEntity*>{other});
    }
}

// Pieces that go to the head are put there one after the other, so the later one ends in front:
// first point before text, then pen before point, which gives pen, point, text.
TEST(DataContainerApply, AnImaginaryPenWithoutFollowerAndOtherImaginaryEntitiesGoToTheHead)
{
    TestPage p;
    CEntity* text = p.AddStep();
    // No m_nAux is set on the point; its kind is enough to send it to the head.
    CEntity* point = p.Add(new CIPoint(CDoublePoint(1, 1)));
    CEntity* pen = p.Add(Pen(true));
    p.Commit();
    p.Remove(point);
    p.Remove(pen);  // last of the record: nothing to take along
    p.Commit();
    p.page.Undo();
    EXPECT_EQ(p.Order(), (std::vector<CEntity*>{pen, point, text}));
}

// The history has two records: the first adds an option, the second a plain entity. Each undo or
// redo sets the flag anew for the record it applied, so going back and forth over both gives
// false, true, true, false.
TEST(DataContainerApply, TheOptionTouchedFlagTellsWhetherTheLastStepMovedAnOption)
{
    TestPage p;
    p.Add(new COption);
    p.Commit();
    p.AddStep();
    p.page.Undo();
    EXPECT_FALSE(p.page.m_bOptionTouched);
    p.page.Undo();
    EXPECT_TRUE(p.page.m_bOptionTouched);  // leaving
    p.page.Redo();
    EXPECT_TRUE(p.page.m_bOptionTouched);  // returning
    p.page.Redo();
    EXPECT_FALSE(p.page.m_bOptionTouched);
    // A null record is accepted: the call returns 0 and the flag stays false.
    EXPECT_EQ(p.page.ApplyUndoRecord(nullptr), 0);
    EXPECT_FALSE(p.page.m_bOptionTouched);
}

TEST(DataContainerEntities, NeighboursOfAnEntity)
{
    TestPage p;
    CEntity* a = p.Add(new CText);
    CEntity* b = p.Add(new CText);
    CEntity* c = p.Add(new CText);
    // Never added to the page, and it lives on the stack, so it must not be: a page deletes the
    // entities in its list.
    CText stranger;
    struct Case {
        CEntity* e;
        CEntity* prev;
        CEntity* next;
    };
    // The ends of the list and an entity that is not in it share the null answer, so a null
    // neighbour does not tell a caller whether the entity belongs to the page.
    const Case cases[] = {{a, nullptr, b}, {b, a, c}, {c, b, nullptr}, {&stranger, nullptr, nullptr}};
    for (const Case& k : cases) {
        POSITION prevPos = nullptr, nextPos = nullptr;
        EXPECT_EQ(p.page.GetPrevEntity(k.e, &prevPos), k.prev);
        EXPECT_EQ(p.page.GetNextEntity(k.e, &nextPos), k.next);
        // The position handed back is the neighbour's own m_Pos, and null where there is no
        // neighbour.
        EXPECT_EQ(prevPos, k.prev ? k.prev->m_Pos : nullptr);
        EXPECT_EQ(nextPos, k.next ? k.next->m_Pos : nullptr);
    }
    // A fresh container has no entity list at all, not an empty one, so both lookups must cope
    // with a null m_pList. The position argument may be left out.
    CDataContainer empty;
    EXPECT_EQ(empty.GetPrevEntity(a), nullptr);
    EXPECT_EQ(empty.GetNextEntity(a), nullptr);
}

// Settings are copied by value and entities are duplicated. Each setting gets a recognisable value
// first, so a member that the copy leaves out shows up in the checks; a new member that belongs to
// the page needs a line in both halves.
TEST(DataContainerCopy, TakesThePageWithDuplicatesAndStartsAFreshHistory)
{
    TestPage src;
    CEntity* text = src.AddStep();
    src.AddStep();
    src.page.m_nPageNo = 4;
    src.page.m_nRecordCount = 2;
    src.page.m_strPath = L"panel.pdn";
    src.page.m_bCycle40 = 1;
    src.page.m_nDrawingType = 7;
    src.page.m_PageInfo.m_strTitle = L"Main circuit";
    src.page.m_SymHeader.symbolNumber = 12;
    src.page.m_SignSymHeader.signCode[0] = L'K';
    src.page.m_Reference.SetMember(3, 9);
    src.page.m_RefArea.rowCount = 6;
    src.page.m_SavedLayerLock[2] = 0x10;
    // The table, the original list and the OLE item are put in so that the checks for what is not
    // copied have something to find if it slips through.
    src.page.m_RefTables.AddTail(new CRefTable);
    src.page.m_pOriginalList = new CEntityList(10);
    auto* item = new CRectItem;
    item->AttachOleObject();
    src.page.m_OleItems.AddTail(item);

    CDataContainer copy(src.page);
    ASSERT_NE(copy.m_pList, nullptr);
    ASSERT_EQ(copy.m_pList->GetCount(), 2);
    // The copy needs entities of its own. Each page deletes what its list holds, so a shared
    // pointer would be deleted twice.
    EXPECT_NE(copy.m_pList->GetHead(), text);
    // The duplicate's m_Pos must name a node of the new list; a position carried over from the
    // source would belong to another list.
    EXPECT_EQ(copy.m_pList->GetHead()->m_Pos, copy.m_pList->GetHeadPosition());
    EXPECT_EQ(copy.m_nPageNo, 4);
    EXPECT_EQ(copy.m_nRecordCount, 2);
    EXPECT_EQ(copy.m_strPath, CString(L"panel.pdn"));
    EXPECT_EQ(copy.m_bCycle40, 1);
    EXPECT_EQ(copy.m_nDrawingType, 7);
    EXPECT_EQ(copy.m_PageInfo.m_strTitle, CString(L"Main circuit"));
    EXPECT_EQ(copy.m_SymHeader.symbolNumber, 12);
    EXPECT_EQ(copy.m_SignSymHeader.signCode[0], L'K');
    EXPECT_EQ(copy.m_Reference.Member(3), 9);
    EXPECT_EQ(copy.m_RefArea.rowCount, 6);
    EXPECT_EQ(copy.m_SavedLayerLock[2], 0x10u);
    // Not copied: history, coil tables, OLE items, original-drawing list.
    EXPECT_TRUE(copy.m_UndoList.IsEmpty());
    // The source stands at undo position 2 after its two steps. The copy starts with both the undo
    // and the saved position at 0, and equal positions make it unmodified.
    EXPECT_EQ(copy.m_nUndoPos, 0);
    EXPECT_EQ(copy.m_nSavedPos, 0);
    EXPECT_FALSE(copy.IsModified());
    EXPECT_TRUE(copy.m_RefTables.IsEmpty());
    EXPECT_TRUE(copy.m_OleItems.IsEmpty());
    EXPECT_EQ(copy.m_pOriginalList, nullptr);
    EXPECT_EQ(copy.m_pOptionList, nullptr);

    // A missing list and an empty list stay different through the copy: null gives null, and an
    // empty list gives an empty list.
    CDataContainer noList;
    CDataContainer fromNoList(noList);
    EXPECT_EQ(fromNoList.m_pList, nullptr);
    CDataContainer emptyList;
    emptyList.m_pList = new CEntityList(10);
    CDataContainer fromEmpty(emptyList);
    ASSERT_NE(fromEmpty.m_pList, nullptr);
    EXPECT_TRUE(fromEmpty.m_pList->IsEmpty());
}

// Undo records hold plain pointers to entities. Copying over a page deletes the old entities, so
// records that survived would let Redo reach freed memory.
TEST(DataContainerCopy, CopyOverAPageWithHistoryDropsTheHistoryWithTheOldEntities)
{
    TestPage target;
    CEntity* old = target.AddStep();
    target.Remove(old);
    target.Commit();
    target.page.Undo();  // the record's lists now point at an entity in the page

    TestPage src;
    src.AddStep();
    target.page.Copy(src.page);
    EXPECT_TRUE(target.page.m_UndoList.IsEmpty());
    EXPECT_FALSE(target.page.Redo());  // nothing left that points at the old page
    EXPECT_EQ(target.page.m_pList->GetCount(), 1);
}

TEST(DataContainerOwnership, ThePageDeletesItsEntitiesWhateverItsRecordCountSays)
{
    g_deletedTexts = 0;
    {
        // The inner scope ends before the check so that the page's destructor has run. It has to
        // delete two texts from the entity list and one from the original list, going by the lists
        // and not by the count of 0.
        CDataContainer page;
        page.m_pList = new CEntityList(10);
        page.m_pList->AddTail(new CCountedText);
        page.m_pList->AddTail(new CCountedText);
        page.m_nRecordCount = 0;  // nobody counted them
        page.m_pOriginalList = new CEntityList(10);
        page.m_pOriginalList->AddTail(new CCountedText);
    }
    EXPECT_EQ(g_deletedTexts, 3);
}

// An entity that is out of the page belongs to the record that took it out. Here the second record
// holds it after the removal, the page after one undo, and the first record after two; the new
// step at position 0 then drops both records and the entity with them.
TEST(DataContainerOwnership, UndoRecordsKeepTheRemovedAndTheTailCutDeletesThem)
{
    g_deletedTexts = 0;
    TestPage p;
    CEntity* a = p.Add(new CCountedText);
    p.Commit();
    p.Remove(a);
    p.Commit();
    EXPECT_EQ(g_deletedTexts, 0);  // out of the page, held by its record
    p.page.Undo();
    p.page.Undo();
    EXPECT_EQ(g_deletedTexts, 0);  // out again, held by the first record
    p.AddStep();                   // cuts both records
    EXPECT_EQ(g_deletedTexts, 1);
}

TEST(DataContainerCoilTables, EmptyingTheTablesDeletesReferencesAndContacts)
{
    CDataContainer page;
    for (int i = 0; i < 2; ++i) {
        auto* table = new CRefTable;
        table->m_pReference = new CReference;
        table->m_ContactList.AddTail(new CContactor);
        table->m_ContactList.AddTail(new CContactor);
        page.m_RefTables.AddTail(table);
    }
    page.DeleteRefTables();
    EXPECT_TRUE(page.m_RefTables.IsEmpty());
    // The list is still usable after being emptied. This table was given neither a reference nor
    // contacts, so the cleanup must also manage without them.
    page.m_RefTables.AddTail(new CRefTable);  // and the destructor empties them too
}

// GetNextItem moves pos on and sets it to null after the last item, which ends the loop.
int CountItems(const COleDocument& doc)
{
    int n = 0;
    for (POSITION pos = doc.GetStartPosition(); pos;) {
        doc.GetNextItem(pos);
        ++n;
    }
    return n;
}

// An item stands in two lists, the page's m_OleItems and the document given to its constructor.
// The test follows both, since leaving the page does not always mean leaving the document.
TEST(DataContainerOleItems, RemoveReorderAndRelease)
{
    COleDocument documentItems;
    CDataContainer page;
    auto* withObject = new CRectItem(&documentItems);
    withObject->AttachOleObject();
    auto* withoutObject = new CRectItem(&documentItems);
    auto* third = new CRectItem(&documentItems);
    third->AttachOleObject();
    page.m_OleItems.AddTail(withObject);
    page.m_OleItems.AddTail(withoutObject);
    page.m_OleItems.AddTail(third);

    // Front is the tail of the list and back is the head. The order goes from with, without, third
    // to without, third, with, and then to third, without, with.
    EXPECT_TRUE(page.BringOleItemToFront(withObject));
    EXPECT_EQ(page.m_OleItems.GetTail(), withObject);
    EXPECT_TRUE(page.SendOleItemToBack(third));
    EXPECT_EQ(page.m_OleItems.GetHead(), third);
    // An item that is not in the page's list is refused by each of the three calls.
    CRectItem stranger;
    EXPECT_FALSE(page.BringOleItemToFront(&stranger));
    EXPECT_FALSE(page.SendOleItemToBack(&stranger));

    EXPECT_FALSE(page.RemoveOleItem(&stranger));
    EXPECT_FALSE(page.RemoveOleItem(withoutObject));  // holds no object: stays
    EXPECT_EQ(page.m_OleItems.GetCount(), 3);
    EXPECT_TRUE(page.RemoveOleItem(third));           // released and gone from the document
    EXPECT_EQ(page.m_OleItems.GetCount(), 2);
    EXPECT_EQ(CountItems(documentItems), 2);

    page.ReleaseOleItems();
    EXPECT_TRUE(page.m_OleItems.IsEmpty());
    // The item without an object only left the page; its document keeps it.
    ASSERT_EQ(CountItems(documentItems), 1);
    POSITION first = documentItems.GetStartPosition();
    EXPECT_EQ(documentItems.GetNextItem(first), withoutObject);
    // The release only let go of this item, so it is still alive and has to be deleted here;
    // deleting it also takes it out of its document.
    delete withoutObject;
    EXPECT_FALSE(documentItems.HasItems());
}

}  // namespace
