// The circuit comparison display with a stand-in comparison: the order of
// the calls, the frames drawn and erased, the display switch, and the
// rows-changed message told once per change outside the paint.

#include "render/CircuitCompareDisplay.h"
#include "render/tests/RenderTestFixture.h"

#include "common/PageGrid.h"
#include "outside/entcore/Line.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The corners are stored as given, without sorting, so a test can also build a block whose last
// corner lies before its first.
CBlockDiff Block(WORD r1, WORD c1, WORD r2, WORD c2)
{
    CBlockDiff b;
    b.m_nFirstRow = r1;
    b.m_nFirstColumn = c1;
    b.m_nLastRow = r2;
    b.m_nLastColumn = c2;
    return b;
}

// What the view relies on of the comparison, scripted by the test.
struct FakeCompareEngine : CCircuitCompareEngine {
    // Points at the log of the ScriptedDisplay that made the engine. Log dereferences it
    // unchecked, so the factory sets it before handing the engine over.
    std::vector<std::string>* calls = nullptr;
    BOOL symMatchAvailable = TRUE;
    BOOL symMatchLoaded = FALSE;
    // 1 lets the comparison go on; 0 plays a drawing whose rows or lines no longer match the
    // reference.
    int editResult = 1;
    std::vector<CBlockDiff> blocks;     // as CircuitBlock leaves them
    std::vector<CBlockDiff> recorded;   // as BlockDataDiffSet leaves them; empty: unchanged
    int differences = 0;
    // Stays at -1 until EditComp runs, so a test can tell a call that saw 0 from no call at all.
    long compareAtEdit = -1;

    void Log(const std::string& s) { calls->push_back(s); }
    int CircuitCompre(CEntityList*, CEntityList*, CPageInfo*) override
    {
        Log("compre");
        return 1;
    }
    int CircuitBlock(int reference) override
    {
        Log(reference ? "block ref" : "block cur");
        return 1;
    }
    // A failed read leaves symMatchLoaded false, so the display finds the table still missing and
    // tries again at its next comparison.
    BOOL SymMatchRead() override
    {
        Log("symmatch");
        symMatchLoaded = symMatchAvailable;
        return symMatchAvailable;
    }
    BOOL IsSymMatchLoaded() const override { return symMatchLoaded; }
    int EditComp(CEntityList*, CPageInfo* page) override
    {
        Log("edit");
        compareAtEdit = page->m_nCompare;
        return editResult;
    }
    // count goes both ways: the number of blocks comes in and is logged, then the scripted number
    // of differences replaces it. With 3 coming in and differences at 2, the log gets "compare 3",
    // count becomes 2 and the result is 0.
    int BlockDataCompare(int& count) override
    {
        Log("compare " + std::to_string(count));
        count = differences;
        return differences ? 0 : 1;
    }
    int BlockDataDiffSet(int count) override
    {
        Log("diffset " + std::to_string(count));
        if (!recorded.empty())
            blocks = recorded;
        return count;
    }
    void DeleteList(int which) override { Log("delete " + std::to_string(which)); }
    const CBlockDiff* Blocks() const override { return blocks.data(); }
    // blocks holds two runs of n entries one after the other, and this returns n: six entries give
    // 3. Tests therefore fill it with an even number.
    int BlockCount() const override { return static_cast<int>(blocks.size() / 2); }
};

// A page of 20 rows and 10 columns with one line in each entity list. The lists hold raw pointers,
// which the destructor takes off and deletes.
struct CompareFixturePage {
    CEntityList entities, original;
    CPageInfo record;
    ZbnHeaderED header{};
    CompareFixturePage()
    {
        entities.AddTail(new CLine(CDoublePoint(0, 0)));
        original.AddTail(new CLine(CDoublePoint(0, 0)));
        record.rowCount = 20;
        record.columnCount = 10;
        record.rowPitch = 100;
        record.columnPitch = 200;
        record.gridOriginX = 100;
        record.gridOriginY = 300;
    }
    ~CompareFixturePage()
    {
        for (CEntityList* l : {&entities, &original})
            while (!l->IsEmpty())
                delete l->RemoveHead();
    }
    // The result only points into this fixture, so the fixture has to outlive each use of it.
    KvComparePage Page() { return KvComparePage{&entities, &original, &record}; }
};

// A display whose factory hands out one scripted engine and keeps a
// pointer to it.
struct ScriptedDisplay {
    // Declared before display, and so destroyed after it: the engine held by the display keeps a
    // pointer to this log.
    std::vector<std::string> calls;
    // Null until the factory has run. The display owns the engine, so this pointer is good only as
    // long as the display keeps that engine.
    FakeCompareEngine* engine = nullptr;
    std::vector<std::pair<int, int>> made;
    CString folder;
    // The lambda captures this, so a ScriptedDisplay must stay where it was built; a copy would
    // still write to the first one's members.
    CCircuitCompareDisplay display{[this](int rows, int columns, ZbnHeaderED&, const CString& f) {
        made.push_back({rows, columns});
        folder = f;
        auto e = std::make_unique<FakeCompareEngine>();
        e->calls = &calls;
        engine = e.get();
        return std::unique_ptr<CCircuitCompareEngine>(std::move(e));
    }};
};

// Puts a semicolon after each call, so that one string comparison checks order, number and
// arguments together.
std::string JoinedCalls(const std::vector<std::string>& calls)
{
    std::string out;
    for (const auto& c : calls)
        out += c + ";";
    return out;
}

using CircuitCompareDisplay = KvRenderTest;

// Feeds single before and after blocks straight to CompareMarks, without a display or an engine.
// Mode 0 is a frame and mode 10 an erasure; a changed block must be erased where it stood before,
// not where it stands now.
TEST_F(CircuitCompareDisplay, ChangedBlocksAreErasedAtTheirEarlierExtentTheOthersFramed)
{
    CompareFixturePage f;
    const CBlockDiff empty;
    struct Case {
        CBlockDiff before, after;
        int mode;                    // -1: nothing
        WORD fromRow, fromColumn, toRow, toColumn;
    };
    const Case cases[] = {
        {Block(2, 1, 5, 3), Block(2, 1, 5, 3), 0, 2, 1, 5, 3},   // unchanged: framed
        {Block(5, 3, 2, 1), Block(5, 3, 2, 1), 0, 2, 1, 5, 3},   // corners put in order
        {Block(2, 1, 5, 3), Block(2, 1, 6, 3), 10, 2, 1, 5, 3},  // changed: the earlier extent erased
        {Block(2, 1, 5, 3), empty, 10, 2, 1, 5, 3},
        {empty, Block(7, 2, 8, 4), 0, 7, 2, 8, 4},               // new: framed
        {empty, empty, -1, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        // The count of 1 matches the single block behind each pointer.
        const auto marks = CCircuitCompareDisplay::CompareMarks(&k.before, &k.after, 1, f.record);
        if (k.mode < 0) {
            EXPECT_TRUE(marks.empty());
            continue;
        }
        // An assertion that ends the test, because marks[0] is read below.
        ASSERT_EQ(marks.size(), 1u);
        CDoublePoint from, to;
        // The expected corners come from the page's own grid function, so the test checks which
        // cells are chosen and not the grid arithmetic.
        ASSERT_TRUE(GetPageCellPoint(f.record, k.fromRow, k.fromColumn, from));
        ASSERT_TRUE(GetPageCellPoint(f.record, k.toRow, k.toColumn, to));
        EXPECT_EQ(marks[0].mode, k.mode);
        EXPECT_DOUBLE_EQ(marks[0].from.x, from.x);
        EXPECT_DOUBLE_EQ(marks[0].from.y, from.y);
        EXPECT_DOUBLE_EQ(marks[0].to.x, to.x);
        EXPECT_DOUBLE_EQ(marks[0].to.y, to.y);
        // The two sizes are the pitches of the fixture page: 200 for a column and 100 for a row.
        EXPECT_DOUBLE_EQ(marks[0].widthExtension, 200);
        EXPECT_DOUBLE_EQ(marks[0].height, 100);
    }
    // Without a circuit grid there is nothing to frame.
    CPageInfo noGrid;
    // The same block gives one mark on the fixture page above, so the empty result here comes from
    // the page alone.
    const CBlockDiff b = Block(2, 1, 5, 3);
    EXPECT_TRUE(CCircuitCompareDisplay::CompareMarks(&b, &b, 1, noGrid).empty());
}

TEST_F(CircuitCompareDisplay, APaintComparesCopiesAllTwiceNBlocksAndFramesThem)
{
    CompareFixturePage f;
    ScriptedDisplay s;
    s.display.Create(f.Page(), f.header, L"/plc");
    ASSERT_TRUE(s.display.HasComparison());
    EXPECT_EQ(s.made, (std::vector<std::pair<int, int>>{{20, 10}}));
    EXPECT_EQ(s.folder, CString(L"/plc\\"));
    // Create already compares once and builds the reference blocks, before anything is painted.
    EXPECT_EQ(JoinedCalls(s.calls), "compre;block ref;");

    // n = 3: six blocks; the recording changes block 1 and empties block 4.
    s.engine->blocks = {Block(1, 1, 2, 2), Block(3, 1, 4, 2), CBlockDiff(),
                        Block(1, 1, 2, 2), Block(5, 1, 6, 2), Block(7, 1, 8, 2)};
    s.engine->recorded = s.engine->blocks;
    // Entries 1 and 4 are emptied only in the recorded copy. The display must therefore take the
    // earlier extents before BlockDataDiffSet swaps the blocks, or it could not know what to
    // erase.
    s.engine->recorded[1] = CBlockDiff();
    s.engine->recorded[4] = CBlockDiff();
    s.engine->differences = 2;
    s.calls.clear();
    // Any value other than 0 would do; it makes the reset before EditComp visible.
    f.record.m_nCompare = 7;
    const auto marks = s.display.DrawCircuitCompare(f.Page(), &f.entities);
    // The first paint finds the table not yet loaded, so it reads it and repeats the two reference
    // steps that Create ran without it. The 3 is half of the six blocks, and the 2 is the scripted
    // number of differences.
    EXPECT_EQ(JoinedCalls(s.calls), "symmatch;compre;block ref;edit;block cur;compare 3;diffset 2;delete 0;");
    EXPECT_EQ(s.engine->compareAtEdit, 0) << "cleared before the edit comparison";
    std::vector<int> modes;
    for (const auto& m : marks)
        modes.push_back(m.mode);
    // Blocks 0, 3, 5 framed; 1 and 4 erased; 2 empty.
    EXPECT_EQ(modes, (std::vector<int>{0, 10, 0, 10, 0}));
    EXPECT_FALSE(s.display.IsMessagePending());

    // The table is read once; the same circuit again: no differences set.
    s.calls.clear();
    s.engine->differences = 0;
    s.display.DrawCircuitCompare(f.Page(), &f.entities);
    // With the table loaded, the first three calls drop out, and without differences diffset is
    // left out as well.
    EXPECT_EQ(JoinedCalls(s.calls), "edit;block cur;compare 3;delete 0;");
}

// A frame one comparison drew and the next does not (an undo made its
// block like the reference again) is erased; one still drawn is not.
TEST_F(CircuitCompareDisplay, AFrameTheNextComparisonNoLongerDrawsIsErased)
{
    CompareFixturePage f;
    ScriptedDisplay s;
    s.display.Create(f.Page(), f.header, L"/plc");
    s.engine->blocks = {Block(1, 1, 2, 2), Block(5, 1, 6, 2)};
    const auto first = s.display.DrawCircuitCompare(f.Page(), &f.entities);
    ASSERT_EQ(first.size(), 2u);
    // Modes are 0 or 10 here, so a sum of 0 means that both marks are frames.
    EXPECT_EQ(first[0].mode + first[1].mode, 0);
    // Only the first block is emptied; the second keeps its extent and so must be framed again,
    // not erased.
    s.engine->blocks = {CBlockDiff(), Block(5, 1, 6, 2)};
    const auto second = s.display.DrawCircuitCompare(f.Page(), &f.entities);
    ASSERT_EQ(second.size(), 2u);
    // Frames of the current blocks come first and erasures of vanished ones follow.
    EXPECT_EQ(second[0].mode, 0);
    EXPECT_EQ(second[1].mode, 10);
    EXPECT_TRUE(second[1].from == first[0].from && second[1].to == first[0].to);
    // With no blocks at all, only the frame still standing is erased. The one erased by the second
    // paint must not come up again, and a fourth paint has nothing left to do.
    s.engine->blocks.clear();
    const auto third = s.display.DrawCircuitCompare(f.Page(), &f.entities);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].mode, 10);
    EXPECT_TRUE(third[0].from == first[1].from);
    EXPECT_TRUE(s.display.DrawCircuitCompare(f.Page(), &f.entities).empty());
}

// Separates the two entry points: painting obeys the display switch, while UpdateCircuitCompare
// compares whatever its setting and returns 1 for a difference.
TEST_F(CircuitCompareDisplay, TheDisplaySwitchHidesFramesButDifferencesAreStillReported)
{
    CompareFixturePage f;
    ScriptedDisplay s;
    s.display.Create(f.Page(), f.header, L"/plc");
    s.engine->blocks = {Block(1, 1, 2, 2), CBlockDiff()};
    s.engine->differences = 1;
    Settings().circuitcomp.disp = 0;
    s.calls.clear();
    EXPECT_TRUE(s.display.DrawCircuitCompare(f.Page(), &f.entities).empty());
    // With the switch off the paint returns before it touches the engine, so even the symbol table
    // is still unread when the update starts.
    EXPECT_TRUE(s.calls.empty());
    EXPECT_EQ(s.display.UpdateCircuitCompare(f.Page()), 1);
    // There is no diffset although a difference was found: the update reports it but does not
    // record it.
    EXPECT_EQ(JoinedCalls(s.calls), "symmatch;compre;block ref;edit;block cur;compare 1;delete 0;");
    s.engine->differences = 0;
    EXPECT_EQ(s.display.UpdateCircuitCompare(f.Page()), 0);
    // A mismatch of rows or lines outranks the block differences, so the update returns 0 even
    // with differences at 1.
    s.engine->editResult = 0;
    s.engine->differences = 1;
    EXPECT_EQ(s.display.UpdateCircuitCompare(f.Page()), 0);
    EXPECT_FALSE(s.display.IsMessagePending()) << "no message from the update";
}

TEST_F(CircuitCompareDisplay, NothingIsComparedWithoutTableReferenceOrComparison)
{
    CompareFixturePage f;
    {
        // The symbol-match table cannot be read: no frames, no differences.
        ScriptedDisplay s;
        s.display.Create(f.Page(), f.header, L"/plc");
        s.engine->symMatchAvailable = FALSE;
        s.engine->differences = 1;
        // This block would be framed if the comparison went ahead, so the empty result shows that
        // the unread table stopped it.
        s.engine->blocks = {Block(1, 1, 2, 2), CBlockDiff()};
        EXPECT_TRUE(s.display.DrawCircuitCompare(f.Page(), &f.entities).empty());
        EXPECT_EQ(s.display.UpdateCircuitCompare(f.Page()), 0);
        // The first two entries come from Create. The paint and the update then each try the table
        // once and go no further.
        EXPECT_EQ(JoinedCalls(s.calls), "compre;block ref;symmatch;symmatch;");
    }
    {
        // A page without comparison list: none made on switching to it, and
        // an older comparison draws nothing for it.
        ScriptedDisplay s;
        // A null second list stands for a page that has nothing to be compared with.
        KvComparePage bare{&f.entities, nullptr, &f.record};
        EXPECT_FALSE(s.display.CreateOnPageSwitch(bare, f.header, L"/plc"));
        EXPECT_FALSE(s.display.HasComparison());
        EXPECT_TRUE(s.display.CreateOnPageSwitch(f.Page(), f.header, L"/plc"));
        // Differences and blocks are scripted so that using the older comparison for the bare page
        // would show in the results.
        s.engine->differences = 1;
        s.engine->blocks = {Block(1, 1, 2, 2), CBlockDiff()};
        s.calls.clear();
        EXPECT_TRUE(s.display.DrawCircuitCompare(bare, &f.entities).empty());
        EXPECT_EQ(s.display.UpdateCircuitCompare(bare), 0);
        // Only the edit comparison is ruled out here; other calls to the engine would not fail the
        // test.
        EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "edit"), 0);
    }
    {
        // The comparison cannot be made.
        CCircuitCompareDisplay display([](int, int, ZbnHeaderED&, const CString&) {
            // An empty pointer is how the factory reports failure. Create must accept it, and the
            // later calls must manage without an engine.
            return std::unique_ptr<CCircuitCompareEngine>();
        });
        display.Create(f.Page(), f.header, L"/plc");
        EXPECT_FALSE(display.HasComparison());
        EXPECT_TRUE(display.DrawCircuitCompare(f.Page(), &f.entities).empty());
        EXPECT_EQ(display.UpdateCircuitCompare(f.Page()), 0);
    }
}

TEST_F(CircuitCompareDisplay, ARowsOrLinesChangeIsToldOnceOutsideThePaint)
{
    KvSetApplicationModule(L"KorvaneG");
    CompareFixturePage f;
    ScriptedDisplay s;
    // Takes the place of the user and records the message boxes, so it has to exist before one can
    // be shown.
    CScriptedUser user;
    s.display.Create(f.Page(), f.header, L"/plc");
    s.engine->blocks = {Block(1, 1, 2, 2), CBlockDiff()};
    s.engine->editResult = 0;
    // No frames are returned although a block is set, since blocks of drawings that are out of
    // step are not compared.
    EXPECT_TRUE(s.display.DrawCircuitCompare(f.Page(), &f.entities).empty());
    EXPECT_TRUE(user.MessageBoxes().empty()) << "nothing shown inside the paint";
    // The paint only leaves a message pending; ShowPendingMessage shows it later and returns
    // whether it did.
    ASSERT_TRUE(s.display.IsMessagePending());
    EXPECT_TRUE(s.display.ShowPendingMessage());
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    const CString text = user.LastMessageBoxText();
    EXPECT_EQ(text, L"The number of rows or lines changed compared with the original drawing.");

    // Further paints of the same change tell nothing more.
    s.display.DrawCircuitCompare(f.Page(), &f.entities);
    EXPECT_FALSE(s.display.ShowPendingMessage());
    EXPECT_EQ(user.MessageBoxes().size(), 1u);

    // Back in step, then changed again: told again.
    s.engine->editResult = 1;
    // A paint that finds the drawings in step re-arms the message. Without it the next mismatch
    // would count as the same change and stay silent.
    s.display.DrawCircuitCompare(f.Page(), &f.entities);
    s.engine->editResult = 0;
    s.display.DrawCircuitCompare(f.Page(), &f.entities);
    EXPECT_TRUE(s.display.ShowPendingMessage());
    // The count runs over the whole test: one box for each of the two changes.
    EXPECT_EQ(user.MessageBoxes().size(), 2u);
}

}  // namespace
