// The undo history of a page: positions, the redo tail, the saved position
// and the modified rule with its notices to the main window.

#include "document/DataContainer.h"
#include "document/DocumentMessages.h"
#include "document/MainWindowLink.h"
#include "document/tests/PageFixture.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(DataContainerUndo, NothingToUndoOrRedoChangesNothing)
{
    // The record and the position 1 would allow an undo. It is the missing entity list that makes
    // the call stop before it moves the position.
    CDataContainer noList;
    noList.m_UndoList.AddTail(new CUndo);
    noList.m_nUndoPos = 1;
    EXPECT_FALSE(noList.Undo());  // a page without an entity list is never touched
    EXPECT_EQ(noList.m_nUndoPos, 1);

    TestPage p;
    EXPECT_FALSE(p.page.Undo());
    EXPECT_FALSE(p.page.Redo());
    CEntity* a = p.AddStep();
    p.AddStep();
    EXPECT_FALSE(p.page.Redo());   // at the end of the history
    EXPECT_EQ(p.page.m_nUndoPos, 2);
    // A finished undo gives the same 0 as a refused one, so a caller cannot learn from the result
    // whether anything happened. The position and the entity order tell.
    EXPECT_EQ(p.page.Undo(), 0);   // done, and the result says 0
    EXPECT_EQ(p.page.Undo(), 0);
    EXPECT_EQ(p.page.m_nUndoPos, 0);
    EXPECT_TRUE(p.Order().empty());
    EXPECT_FALSE(p.page.Undo());
    EXPECT_EQ(p.page.m_nUndoPos, 0);
    p.page.Redo();
    EXPECT_EQ(p.Order(), std::vector<CEntity*>{a});
}

// An undone removal does not restore the former place: the order is a, b at first, b after the
// removal, and b, a after the undo.
TEST(DataContainerUndo, UndoAndRedoOfARemovalBringTheEntityBackAndTakeItOutAgain)
{
    TestPage p;
    CEntity* a = p.AddStep();
    CEntity* b = p.AddStep();
    p.Remove(a);
    p.Commit();
    EXPECT_EQ(p.Order(), std::vector<CEntity*>{b});

    p.page.Undo();
    EXPECT_EQ(p.Order(), (std::vector<CEntity*>{b, a}));  // back, at the tail
    // The record's lists were exchanged: its removed list holds what is out.
    CUndo* last = p.page.m_UndoList.GetTail();
    // One record serves both directions. Applying it swaps what it added and what it removed, so
    // applying it again does the reverse.
    EXPECT_TRUE(last->m_RemovedList.IsEmpty());
    EXPECT_EQ(last->m_AddedList.GetHead(), a);

    p.page.Redo();
    EXPECT_EQ(p.Order(), std::vector<CEntity*>{b});
    EXPECT_EQ(last->m_RemovedList.GetHead(), a);
}

// The saved position is 2 and the page goes back to 0, so the new step cuts both records and the
// saved state with them. The saved position becomes -1, which no undo position can equal, and the
// page stays modified even at 0.
TEST(DataContainerUndo, ANewStepCutsTheRedoTailAndLosesASavedStateInIt)
{
    TestPage p;
    p.AddStep();
    CEntity* second = p.AddStep();
    p.page.SetModified(FALSE);  // saved at 2
    EXPECT_EQ(p.page.m_nSavedPos, 2);
    EXPECT_FALSE(p.page.IsModified());

    p.page.Undo();
    p.page.Undo();
    EXPECT_TRUE(p.page.IsModified());
    EXPECT_TRUE(p.page.IsUndoPositionChanged());
    // The undone steps hold their entities; cutting the tail deletes them.
    EXPECT_EQ(p.page.m_UndoList.GetTail()->m_RemovedList.GetHead(), second);

    p.AddStep();
    EXPECT_EQ(p.page.m_UndoList.GetCount(), 1);
    EXPECT_EQ(p.page.m_nUndoPos, 1);
    EXPECT_EQ(p.page.m_nSavedPos, -1);
    p.page.Undo();
    EXPECT_EQ(p.page.m_nUndoPos, 0);
    EXPECT_TRUE(p.page.IsModified());  // the saved state cannot come back
}

// The third record is cut while the page stands at 2, above the saved position 1. That state can
// still be reached, so two undos from 3 lead back to an unmodified page.
TEST(DataContainerUndo, ACutTailAboveTheSavedPositionKeepsIt)
{
    TestPage p;
    p.AddStep();
    p.page.SetModified(FALSE);  // saved at 1
    p.AddStep();
    p.AddStep();
    p.page.Undo();              // at 2, tail of one
    p.AddStep();
    EXPECT_EQ(p.page.m_nSavedPos, 1);
    p.page.Undo();
    p.page.Undo();
    EXPECT_FALSE(p.page.IsModified());
}

// A layer set keeps 32 layers in each DWORD: layer 200 is bit 8 of word 6 and layer 255 is bit 31
// of word 7. Flipping the same layer twice restores the set.
void ToggleLayer(DWORD* set, int layer) { set[layer / 32] ^= 1u << (layer % 32); }

// The modified rule: the undo position against the saved one, and the
// three layer sets against their saved copies.
TEST(DataContainerUndo, ModifiedRuleFollowsUndoPositionAndLayerSets)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing and work on
        // the page they are given.
        void (*run)(TestPage&);
        bool modified;
    };
    const Case cases[] = {
        {"undo then redo back to the saved position",
         [](TestPage& p) {
             p.page.Undo();
             p.page.Redo();
         },
         false},
        {"undo alone", [](TestPage& p) { p.page.Undo(); }, true},
        {"a display bit toggled with no edit",
         [](TestPage& p) {
             ToggleLayer(p.page.m_PageInfo.m_dwLayerDisp, 5);
             // Writing the layer words directly does not go through the page, so a call is needed
             // for the flag to follow the change.
             p.page.SetModified(TRUE);
         },
         true},
        {"a display bit toggled and toggled back",
         [](TestPage& p) {
             ToggleLayer(p.page.m_PageInfo.m_dwLayerDisp, 5);
             p.page.SetModified(TRUE);
             ToggleLayer(p.page.m_PageInfo.m_dwLayerDisp, 5);
             // Works the flag out again from position and layer sets; with the bit restored, both
             // match the saved state.
             p.page.UpdateModified();
         },
         false},
        {"back at the saved position with a lock bit still changed",
         [](TestPage& p) {
             p.page.Undo();
             // Toggled between undo and redo, so the position matches again at the end and only
             // the lock set differs.
             ToggleLayer(p.page.m_PageInfo.m_dwLayerLock, 200);
             p.page.Redo();
         },
         true},
        {"back at the saved position with a print bit still changed",
         [](TestPage& p) {
             p.page.Undo();
             ToggleLayer(p.page.m_PageInfo.m_dwLayerPrint, 0);
             p.page.Redo();
         },
         true},
        {"saved again after a layer change",
         [](TestPage& p) {
             ToggleLayer(p.page.m_PageInfo.m_dwLayerDisp, 255);
             p.page.SetModified(TRUE);
             // Makes the changed sets the new base of comparison. Without this the redo below
             // would still find layer 255 different and report the page as modified.
             p.page.SaveLayerSets();
             p.page.SetModified(FALSE);
             p.page.Undo();
             p.page.Redo();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPage p;
        p.AddStep();
        p.AddStep();
        p.AddStep();
        // The layer sets and the undo position are two separate bases, so a save has to set both.
        p.page.SaveLayerSets();
        p.page.SetModified(FALSE);  // saved at 3
        c.run(p);
        EXPECT_EQ(p.page.IsModified() != 0, c.modified);
    }
}

TEST(DataContainerUndo, TheBatchPrintRuleLooksAtTheUndoPositionOnly)
{
    TestPage p;
    p.AddStep();
    p.page.SaveLayerSets();
    p.page.SetModified(FALSE);
    p.page.Undo();
    p.page.m_PageInfo.m_dwLayerDisp[0] = 0;
    // The switch is static and holds for every page. The result is read while it is off, and the
    // switch is put back before the check so that later tests run under the normal rule.
    CDataContainer::SetLayerSetsInModifiedRule(FALSE);
    p.page.Redo();
    const BOOL batchModified = p.page.IsModified();
    CDataContainer::SetLayerSetsInModifiedRule(TRUE);
    EXPECT_FALSE(batchModified);
}

// A window that stands for the main frame and keeps the page notices.
std::vector<std::pair<CString, LPARAM>> g_notices;
// The path arrives as a pointer to a CString in wParam and the page number in lParam. The path is
// copied at once, so the notice stays valid after the sender has gone on.
LRESULT NoticeProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == FM_PAGEMODIFIED) {
        g_notices.emplace_back(w ? *reinterpret_cast<const CString*>(w) : CString(L"(null)"), l);
        return 1;
    }
    return DefWindowProc(h, msg, w, l);
}

class MainWindowNotices : public testing::Test {
protected:
    void SetUp() override
    {
        // A window class stays registered for the whole process and a second registration of the
        // name would fail, so it is done once for all tests of this fixture.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = NoticeProc;
            wc.lpszClassName = L"KvDocTestFrame";
            ASSERT_TRUE(AfxRegisterClass(&wc));
            registered = true;
        }
        frame = CreateWindowEx(0, L"KvDocTestFrame", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        SetDocumentMainWindow(frame);
        // The list is global and may still hold notices from an earlier test.
        g_notices.clear();
    }
    void TearDown() override
    {
        // The link is cleared before the window is destroyed, so that no notice goes to a dead
        // handle.
        SetDocumentMainWindow(nullptr);
        DestroyWindow(frame);
    }
    HWND frame = nullptr;
};

// Notices count changes of the flag, not calls: one for the first step, two after the save, four
// after undo and redo, five after the explicit TRUE.
TEST_F(MainWindowNotices, EachChangeOfTheFlagIsAnnouncedWithPathAndPage)
{
    TestPage p;
    p.page.m_strPath = L"C:\\Drawings\\Panel.pdn";
    p.page.m_nPageNo = 7;
    p.AddStep();  // becomes modified
    p.AddStep();  // stays modified: no notice
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_EQ(g_notices[0].first, CString(L"C:\\Drawings\\Panel.pdn"));
    EXPECT_EQ(g_notices[0].second, 7);

    p.page.SetModified(FALSE);  // written
    p.page.SetModified(FALSE);  // nothing changes
    EXPECT_EQ(g_notices.size(), 2u);
    p.page.Undo();
    p.page.Redo();
    EXPECT_EQ(g_notices.size(), 4u);
    // The page stands at its saved position and is unmodified here, so the explicit TRUE alone
    // turns the flag on.
    p.page.SetModified(TRUE);   // an edit that bypassed the history
    EXPECT_EQ(g_notices.size(), 5u);
    EXPECT_TRUE(p.page.IsModified());
}

}  // namespace
