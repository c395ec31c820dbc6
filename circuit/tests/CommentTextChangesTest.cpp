// Comment text edits on a loaded page: one undo step each, deleted empty
// plain texts, mended group marks, and count-up numbers that keep mark
// codes and every selected entity.

#include "circuit/CommentTextChanges.h"
#include "common/NumberingText.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/tests/ResourceScope.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Keeps one document with a single loaded page, number 1, for a test to edit. The initializer of
// saved copies the program settings before a test body can change them, and the destructor writes
// that copy back, so a numbering set in one test does not reach the next.
struct PageFixture {
    ResourceScope resources;
    CLentraxDoc doc;
    CDataContainer* page = nullptr;
    CProgramSettings saved = TheProgramSettings();

    PageFixture()
    {
        // The document is a member here, not a heap object, so MFC must not delete it when it
        // closes.
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = 1;
        auto* c = new CDataContainer;
        c->m_nPageNo = 1;
        c->m_pList = new CEntityList(10);
        c->SaveLayerSets();
        // page holds what AddLoadedPage returns, and every helper below goes through that pointer
        // instead of c.
        page = doc.AddLoadedPage(c);
    }
    ~PageFixture() { TheProgramSettings() = saved; }
    // Appends at the tail, so list order is the order of the Add calls, and stores the list
    // position in the entity itself; a test that links a line to a pen reads the pen's m_Pos
    // afterwards. Without a group argument the mark is 0, which Texts() shows as "/0".
    template <class T>
    T* Add(T* e, WORD group = 0)
    {
        e->m_nGroup = group;
        e->m_Pos = page->m_pList->AddTail(e);
        return e;
    }
    // Gives a new object for each call, so whatever has to last from one edit to the next, such as
    // the undo list, lives in the document and its page.
    CCommentTextChanges Changes() { return CCommentTextChanges(doc); }
    // "text/mark" of every text entity on the page, in list order.
    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            const CEntity* e = page->m_pList->GetNext(pos);
            // Lines and pens are passed over: a page with a label, a pen and a line gives one
            // string.
            if (CCommentTextChanges::IsCommentEntity(e))
                out.push_back(std::wstring(CCommentTextChanges::CommentTextOf(e).GetString()) + L"/" +
                              std::to_wstring(e->m_nGroup));
        }
        return out;
    }
    // The same, sorted: where undo puts entities back is its own business.
    std::vector<std::wstring> SortedTexts() const
    {
        std::vector<std::wstring> out = Texts();
        std::sort(out.begin(), out.end());
        return out;
    }
};

CText* NewText(const wchar_t* value)
{
    auto* t = new CText;
    t->SetText(value);
    return t;
}

TEST(CommentTextChanges, OneCommentIsReplacedByAChangedCopy)
{
    PageFixture f;
    CText* text = f.Add(NewText(L"old"));
    EXPECT_EQ(f.Changes().ChangeCommentText(1, text, L"old", TRUE), nullptr);
    EXPECT_EQ(f.page->m_UndoList.GetCount(), 0);  // the same text: no step

    // The returned entity is the copy that now stands on the page. From here on the test reads the
    // page list and no longer uses text.
    CEntity* copy = f.Changes().ChangeCommentText(1, text, L"new", TRUE);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(f.Texts(), std::vector<std::wstring>{L"new/0"});
    EXPECT_EQ(f.page->m_UndoList.GetCount(), 1);
    EXPECT_TRUE(f.doc.UndoPage(1));
    EXPECT_EQ(f.Texts(), std::vector<std::wstring>{L"old/0"});

    // Not on the page, not loaded, not a comment: nothing.
    CText stranger;
    EXPECT_EQ(f.Changes().ChangeCommentText(1, &stranger, L"x", TRUE), nullptr);
    // The entity does stand on page 1, so it is the page number 2 that makes this call return
    // null.
    EXPECT_EQ(f.Changes().ChangeCommentText(2, f.page->m_pList->GetHead(), L"x", TRUE), nullptr);
    // The line is on the right page, so here its type is the reason for the refusal.
    CLine* line = f.Add(new CLine);
    EXPECT_EQ(f.Changes().ChangeCommentText(1, line, L"x", TRUE), nullptr);
}

TEST(CommentTextChanges, AnEmptiedPlainTextGoesAnEmptiedCircumTextStays)
{
    PageFixture f;
    CText* text = f.Add(NewText(L"gone"));
    auto* circum = f.Add(new CCircumStr);
    circum->SetText(L"round");
    // Null comes back for a deletion too, just as for an unchanged text or a refused one, so only
    // the page list shows what happened.
    EXPECT_EQ(f.Changes().ChangeCommentText(1, text, L"", TRUE), nullptr);
    EXPECT_EQ(f.Texts(), std::vector<std::wstring>{L"round/0"});
    EXPECT_NE(f.Changes().ChangeCommentText(1, circum, L"", TRUE), nullptr);
    EXPECT_EQ(f.Texts(), std::vector<std::wstring>{L"/0"});
    EXPECT_EQ(f.page->m_UndoList.GetCount(), 2);
    // Each edit made its own step, so it takes two undos to bring both texts back.
    EXPECT_TRUE(f.doc.UndoPage(1));
    EXPECT_TRUE(f.doc.UndoPage(1));
    EXPECT_EQ(f.SortedTexts(), (std::vector<std::wstring>{L"gone/0", L"round/0"}));
}

// The cases show the marks at work: 1 opens a group, 2 is an inner member and 3 closes it. When an
// end goes, its neighbour takes over the end's mark: 1, 2, 3 without its first member becomes 1,
// 3. A single member left over gets 0 and is no longer grouped. Removing an inner member changes
// no other mark.
TEST(CommentTextChanges, EmptyingAGroupMemberMendsTheMarks)
{
    struct Case {
        const char* what;
        std::vector<WORD> marks;
        // Index into marks, and so also the number in the text of the member that is emptied: 0
        // empties "t0".
        size_t emptied;
        std::vector<std::wstring> after;
    } cases[] = {
        {"first of three", {1, 2, 3}, 0, {L"t1/1", L"t2/3"}},
        {"first of two", {1, 3}, 0, {L"t1/0"}},
        {"last of three", {1, 2, 3}, 2, {L"t0/1", L"t1/3"}},
        {"last of two", {1, 3}, 1, {L"t0/0"}},
        {"inner", {1, 2, 3}, 1, {L"t0/1", L"t2/3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageFixture f;
        // An ungrouped text directly in front of the group; its mark has to stay 0 whichever
        // member goes.
        f.Add(NewText(L"before"));
        std::vector<CText*> members;
        for (size_t i = 0; i < c.marks.size(); ++i)
            members.push_back(f.Add(NewText((L"t" + std::to_wstring(i)).c_str()), c.marks[i]));
        EXPECT_EQ(f.Changes().ChangeCommentText(1, members[c.emptied], L"", TRUE), nullptr);
        std::vector<std::wstring> expected{L"before/0"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(f.Texts(), expected);
        // The deletion and the changed mark of the neighbour count as one step together.
        EXPECT_EQ(f.page->m_UndoList.GetCount(), 1);
    }
}

TEST(CommentTextChanges, AGroupMemberTakesItsNewTextWithLinesKeptWhole)
{
    PageFixture f;
    CText* head = f.Add(NewText(L"label"), 1);
    auto* pen = f.Add(new CMovePen, 2);
    auto* line = f.Add(new CLine, 3);
    // The line refers to its start pen twice, by pointer and by list position. After the edit both
    // must name the pen that is then on the page, or the line would hang on an entity outside the
    // list.
    line->m_pStart = pen;
    line->m_posStart = pen->m_Pos;
    // For a member of a group the result is null although the text does change, unlike for the
    // single text in the first test.
    EXPECT_EQ(f.Changes().ChangeCommentText(1, head, L"renamed", TRUE), nullptr);
    EXPECT_EQ(f.Texts(), std::vector<std::wstring>{L"renamed/1"});
    ASSERT_EQ(f.page->m_pList->GetCount(), 3);
    // FindIndex counts from 0, so this is the second entity, where the pen was added.
    CEntity* newPen = f.page->m_pList->GetAt(f.page->m_pList->FindIndex(1));
    auto* newLine = static_cast<CLine*>(f.page->m_pList->GetTail());
    EXPECT_EQ(newPen->m_nType, ENTITY_MOVEPEN);
    EXPECT_EQ(newLine->m_pStart, newPen);
    EXPECT_EQ(newLine->m_posStart, newPen->m_Pos);
    EXPECT_TRUE(f.doc.UndoPage(1));
    EXPECT_EQ(f.Texts(), std::vector<std::wstring>{L"label/1"});
    EXPECT_EQ(f.page->m_pList->GetCount(), 3);
    // Read after the undo, the count is still 1, so undoing does not simply empty m_UndoList.
    EXPECT_EQ(f.page->m_UndoList.GetCount(), 1);
}

TEST(CommentTextChanges, CountUpNumbersInSelectionOrderKeepingMarkCodes)
{
    PageFixture f;
    CProgramSettings::Numbering& n = TheProgramSettings().numbering;
    n.head = L"N";
    n.mid = L"01";
    n.sort = 0;
    // What the numbering gives three times in a row.
    CProgramSettings::Numbering probe = n;
    std::vector<CString> numbers;
    for (int i = 0; i < 3; ++i)
        numbers.push_back(JoinTextPartsChecked(probe.head, probe.headMethod, probe.mid, probe.midMethod, probe.tail,
                                               probe.tailMethod, probe.sep1, probe.sep2, probe.lfpos,
                                               probe.ketaawase != 0, TRUE));
    // If the numbering did not advance, the comparison of the order further down would show
    // nothing.
    ASSERT_NE(numbers[0], numbers[1]);

    CText* low = f.Add(NewText(L"a"));
    low->SetPoint(CDoublePoint(0, 10));
    CText* marked = f.Add(NewText(L"!MN b"));
    marked->SetPoint(CDoublePoint(0, 30));
    CLine* line = f.Add(new CLine);
    auto* circum = f.Add(new CCircumStr);
    circum->SetText(L"c");
    // On the page the order is a, !MN b, line, c; the selection runs c, line, a, !MN b. So c gets
    // the first number, a the second and b the third. The line uses up no number, and "!MN " stays
    // in front of the new text.
    CObList selection;
    for (CEntity* e : std::vector<CEntity*>{circum, line, low, marked})
        selection.AddTail(e);
    f.Changes().RenumberCommentTexts(1, &selection);

    // Every entity is still there: the line untouched, the texts renumbered
    // in the order they were chosen.
    EXPECT_EQ(f.page->m_pList->GetCount(), 4);
    EXPECT_NE(f.page->m_pList->Find(line), nullptr);
    EXPECT_EQ(f.Texts(), (std::vector<std::wstring>{
                             std::wstring(numbers[0].GetString()) + L"/0",
                             std::wstring(numbers[1].GetString()) + L"/0",
                             L"!MN " + std::wstring(numbers[2].GetString()) + L"/0",
                         }));
    EXPECT_EQ(f.page->m_UndoList.GetCount(), 1);
    EXPECT_TRUE(f.doc.UndoPage(1));
    EXPECT_EQ(f.SortedTexts(), (std::vector<std::wstring>{L"!MN b/0", L"a/0", L"c/0"}));
}

}  // namespace
