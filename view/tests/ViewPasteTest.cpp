// The paste and attribute injection commands in the drawing view: the
// view's paste buffer placed through the view's host, one undo step per
// placement, and an injected element brought back by one Undo.

#include "view/tests/ViewChangeKit.h"

#include "commands/CommandHost.h"
#include "commands/Paste.h"
#include "commands/RubberBand.h"
#include "view/ViewClipboard.h"
#include "view/ViewCommandHost.h"
#include "view/ViewState.h"

#include <gtest/gtest.h>

namespace viewpastetest {

// Collects the page's own pointers in list order, not copies. GetNext returns the entity and moves
// pos on, and pos becomes null after the tail. The result does not follow later changes, so the
// tests call this again after each step.
std::vector<CEntity*> PageEntities(CDataContainer* page)
{
    std::vector<CEntity*> out;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
        out.push_back(page->m_pList->GetNext(pos));
    return out;
}

class ViewPaste : public testing::Test {
protected:
    void SetUp() override
    {
        // Taken before a test touches the current colour, so that TearDown can put back the state
        // that other tests see.
        savedCurrent = CEntity::SaveCurrentState();
        savedUnit = TheCommandViewState().unitFactor;
        TheCommandViewState().unitFactor = 1.0;
        page = MakeEmptyPage(1);
        doc = c.NewDocument(1, {page});
        view = c.OpenView(doc);
        // A fatal failure here skips the test body, but TearDown still runs, so it has to cope
        // with a half-finished set-up.
        ASSERT_NE(view, nullptr);
        // The host is a member of the fixture and dies with it, so TearDown must withdraw this
        // pointer.
        KvSetCommandHost(&host);
    }
    void TearDown() override
    {
        // The tool is ended first, while the host it may call is still registered.
        CPDFuncManager::EndInterruptTool();
        KvSetCommandHost(nullptr);
        // The buffer and the flag below outlive a test, so they are reset here even when a failed
        // ASSERT ended the test early.
        KvEmptyViewClipboard();
        TheViewState().createTableRunning = FALSE;
        TheCommandViewState().unitFactor = savedUnit;
        CEntity::RestoreCurrentState(savedCurrent);
    }
    void Point(double x, double y)
    {
        CDoublePoint p(x, y);
        // The pick rectangle reaches 2 units to each side of the point and is set before the click
        // is passed on. Point(50, 0) gives x 48 to 52 and y -2 to 2, which crosses a line along y
        // 0.
        CPDFuncManager::SetPickRect(CDoubleRect(x - 2, y - 2, x + 2, y + 2));
        CPDFuncManager::OnPoint(&p, nullptr, 0);
    }

    ViewChangeHarness c;
    CDataContainer* page = nullptr;
    CLentraxDoc* doc = nullptr;
    CRecordingView* view = nullptr;
    CViewCommandHost host;
    CEntityCurrentState savedCurrent;
    double savedUnit = 1.0;
};

TEST_F(ViewPaste, TheViewsBufferIsPlacedOneUndoStepPerClick)
{
    CObList source;
    source.AddTail(new CMovePen(CDoublePoint(10, 10)));
    source.AddTail(new CLine(CDoublePoint(20, 10)));
    // The second argument is the base point that follows the click. A click at (30, 10) shifts the
    // entities by (20, 0): the pen goes from x 10 to 30 and the line's end from 20 to 40.
    view->BeginPaste(&source, CDoublePoint(10, 10));
    // CObList does not delete its elements. Deleting them before the first click also shows that
    // the paste works from its own copies.
    while (!source.IsEmpty())
        delete static_cast<CEntity*>(source.RemoveHead());

    auto* paste = dynamic_cast<CPaste*>(CPDFuncManager::GetActiveTool());
    ASSERT_NE(paste, nullptr);
    ASSERT_NE(paste->m_pRubberBand, nullptr);
    EXPECT_EQ(paste->m_pRubberBand->m_bFromPastePoint, 1);
    // Later counts are compared with this one, so steps that already exist do not matter.
    const int steps = UndoCount(page);

    Point(30, 10);
    std::vector<CEntity*> now = PageEntities(page);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0]->GetFirstPoint(), CDoublePoint(30, 10));
    EXPECT_EQ(now[1]->GetFirstPoint(), CDoublePoint(40, 10));
    EXPECT_EQ(UndoCount(page), steps + 1);
    EXPECT_TRUE(view->GotCommand(ID_VIEW_CONNECT_CLIPBOARD_SYMBOLS));

    // No new BeginPaste is needed: the tool stays active after a placement, and this click adds
    // two more entities as a step of its own.
    Point(30, 50);
    EXPECT_EQ(PageEntities(page).size(), 4u);
    EXPECT_EQ(UndoCount(page), steps + 2);
    // The buffer stays the view's, for the next paste.
    EXPECT_EQ(TheViewClipboard().list.GetCount(), 2);

    // Set first, so that the FALSE below is known to come from Back, which also ends the paste.
    TheViewState().createTableRunning = TRUE;
    CPDFuncManager::Back();
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
    EXPECT_FALSE(TheViewState().createTableRunning);
}

TEST_F(ViewPaste, AnInjectedLineComesBackWithOneUndo)
{
    auto* pen = new CMovePen(CDoublePoint(0, 0));
    auto* line = new CLine(CDoublePoint(100, 0));
    line->m_Color = RGB(1, 1, 1);
    doc->AddEntity(1, pen, FALSE, TRUE);
    doc->AddEntity(1, line, TRUE, TRUE);
    // The line is tied to its pen by hand. The injection has to rebuild this link for the copies,
    // as checked below.
    line->m_pStart = pen;
    // This is the colour to be injected. It differs from the line's own RGB(1, 1, 1), so the
    // change can be seen.
    CEntity::SetCurrentColor(RGB(9, 9, 9));
    CEntity::SetCurrentColorByLayer(FALSE);
    // Counted after the two additions, so the injection alone accounts for the one further step.
    const int steps = UndoCount(page);

    CPDFuncManager::StartInterruptTool(view, page, 14);
    Point(50, 0);
    // The document takes the line's pen with it; the copies of both replace them.
    std::vector<CEntity*> now = PageEntities(page);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0]->m_nType, ENTITY_MOVEPEN);
    EXPECT_NE(now[0], pen);
    EXPECT_EQ(now[0]->GetFirstPoint(), CDoublePoint(0, 0));
    EXPECT_EQ(now[1]->m_nType, ENTITY_LINE);
    EXPECT_EQ(now[1]->m_Color, RGB(9, 9, 9));
    EXPECT_EQ(now[1]->GetFirstPoint(), CDoublePoint(100, 0));
    // The copied line must start at the copied pen. A link to the old pen would point to an entity
    // no longer on the page.
    EXPECT_EQ(static_cast<CLine*>(now[1])->m_pStart, now[0]);
    EXPECT_EQ(UndoCount(page), steps + 1);

    // Undo brings back the original objects, not equal copies, which is why the pointers
    // themselves are compared.
    EXPECT_EQ(view->EditUndo(), 1);
    now = PageEntities(page);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0], pen);
    EXPECT_EQ(now[1], line);
    EXPECT_EQ(now[1]->m_Color, RGB(1, 1, 1));
}

} // namespace viewpastetest
