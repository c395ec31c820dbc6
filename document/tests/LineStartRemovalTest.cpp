// Removing a line of a chain through the document takes its start from the
// page, whatever the line's own start pointer holds: the entity before it,
// none, or a pen freed since (read after free under the address checker).

#include "document/LentraxDoc.h"
#include "document/tests/LoadedPage.h"
#include "document/tests/ViewFixture.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using LsItem = std::tuple<int, double, double>;

// A loaded page with one pen and three connected lines. The chain keeps the entities by index, 0
// being the pen, so the entity before line n is at n - 1.
struct LsPage {
    CLentraxDoc doc;
    CDataContainer* page = nullptr;
    std::vector<CEntity*> chain;
    LsPage()
    {
        page = AddEmptyLoadedPage(doc, 1);
        // pen (0,0) - (10,0) - (10,10) - (20,10)
        chain.push_back(new CMovePen(CDoublePoint(0, 0)));
        for (CDoublePoint p : {CDoublePoint(10, 0), CDoublePoint(10, 10), CDoublePoint(20, 10)})
            chain.push_back(new CLine(p));
        for (CEntity* e : chain)
            doc.AddEntity(1, e, FALSE, FALSE);
        // Closes the building of the chain as its own undo step, so that UndoPage later takes back
        // the removal alone.
        doc.CommitUndo(1);
    }
    // Describes the page by kind and point instead of by pointer, because a removal can put a new
    // pen on the page that no test variable knows.
    std::vector<LsItem> Items() const
    {
        std::vector<LsItem> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            CEntity* e = page->m_pList->GetNext(pos);
            const CDoublePoint p = e->GetFirstPoint();
            out.emplace_back(e->m_nType, p.x, p.y);
        }
        return out;
    }
};

// What the line's start pointer holds before the removal: the entity before it, null, or an
// address no longer in use.
enum class LsStart { Before, None, Freed };

} // namespace

TEST(LineStartRemoval, OneResultWhateverTheLineHoldsAsItsStart)
{
    struct Case {
        const char* name;
        int line;       // index in the chain
        bool together;  // through the selection removal
        std::vector<LsItem> after;
    };
    const LsItem pen0{ENTITY_MOVEPEN, 0, 0}, pen10{ENTITY_MOVEPEN, 10, 0}, pen1010{ENTITY_MOVEPEN, 10, 10};
    const LsItem l1{ENTITY_LINE, 10, 0}, l2{ENTITY_LINE, 10, 10}, l3{ENTITY_LINE, 20, 10};
    // What follows a removed line needs a pen at that line's end. Without the middle line, which
    // ends at (10,10), a pen stands there before the last line. Without the first line, the only
    // pen is at (10,0). Nothing follows the last line, so no pen is added.
    const Case cases[] = {
        {"first line alone", 1, false, {pen10, l2, l3}},
        {"middle line alone", 2, false, {pen0, l1, pen1010, l3}},
        {"last line in a selection", 3, true, {pen0, l1, l2}},
        {"first line in a selection", 1, true, {pen10, l2, l3}},
    };
    for (const Case& c : cases) {
        for (LsStart s : {LsStart::Before, LsStart::None, LsStart::Freed}) {
            SCOPED_TRACE(std::string(c.name) + (s == LsStart::Before ? ", as painted" : s == LsStart::None ? ", unpainted" : ", freed start"));
            // Each combination gets its own document, since removal, undo and redo all change the
            // page.
            LsPage f;
            CRecordingView view(1);
            f.doc.AddView(&view);
            const std::vector<LsItem> whole = f.Items();
            auto* line = static_cast<CLine*>(f.chain[c.line]);
            if (s == LsStart::None) {
                line->m_pStart = nullptr;
            } else if (s == LsStart::Freed) {
                // The point (-5,-5) is not on the chain, so a start taken from this pointer could
                // not match the expected points.
                auto* gone = new CMovePen(CDoublePoint(-5, -5));
                delete gone;
                line->m_pStart = gone;
            }
            // Both ways of removing have to give the same kind of result; this one returns the
            // number of entities removed.
            if (c.together) {
                CEntityList selection;
                selection.AddTail(line);
                EXPECT_EQ(f.doc.RemoveEntities(1, &selection, TRUE, FALSE, 0), 1);
            } else {
                EXPECT_TRUE(f.doc.RemoveEntity(1, line, TRUE));
            }
            EXPECT_EQ(f.Items(), c.after);
            // Undo brings back every figure, the line from where it started.
            ASSERT_TRUE(f.doc.UndoPage(1));
            // Only the lines are compared, and sorted, so the check does not depend on pens or on
            // the order in the list after undo.
            std::vector<LsItem> lines, wholeLines;
            for (const LsItem& i : f.Items())
                if (std::get<0>(i) == ENTITY_LINE)
                    lines.push_back(i);
            for (const LsItem& i : whole)
                if (std::get<0>(i) == ENTITY_LINE)
                    wholeLines.push_back(i);
            std::sort(lines.begin(), lines.end());
            std::sort(wholeLines.begin(), wholeLines.end());
            EXPECT_EQ(lines, wholeLines);
            ASSERT_NE(line->m_pStart, nullptr);
            // For the middle line the start has to be at (10,0), where the first line ends.
            EXPECT_EQ(line->m_pStart->GetFirstPoint(), static_cast<CEntity*>(f.chain[c.line - 1])->GetFirstPoint());
            // Matching coordinates are not enough: the start must be an entity that is on the page
            // now.
            EXPECT_NE(f.page->m_pList->Find(line->m_pStart), nullptr);
            ASSERT_TRUE(f.doc.RedoPage(1));
            EXPECT_EQ(f.Items(), c.after);
            // The view is destroyed before the document, so it has to be taken off first.
            f.doc.RemoveView(&view);
        }
    }
}
