// The multi-select tree: clicks and keys with Ctrl and Shift among
// siblings, the pending click that keeps a selection for a drag, and the
// drag itself with its target, insertion side, copy mode, cursors and drop.
#include <gtest/gtest.h>

#include "controls/TreeCtrlEx.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "platform/win/MouseInput.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One call of OnDropItem with its arguments as they came.
struct Drop {
    HTREEITEM drag, target;
    BOOL above;
    int copy;
};

// What a derived tree does: begins the drag on TVN_BEGINDRAG, allows
// copying, and records drops.
class CTestTree : public CTreeCtrlEx {
public:
    std::vector<Drop> drops;
    BOOL allowDrag = TRUE;
    int forceCopyOn = 0;
    // The item that forces copying while it is the drop target; null forces nothing.
    HTREEITEM forced = nullptr;

    // These accessors open the drag state the tests compare. They return it as it stands and
    // change nothing.
    int Dragging() const { return m_nDragging; }
    HTREEITEM Target() const { return m_hDropTarget; }
    int Above() const { return m_nInsertAbove; }
    int CopyMode() const { return m_nCopyMode; }
    HTREEITEM Pending() const { return m_hPending; }
    CImageList* DragImage() const { return m_pDragImage; }
    void Mark(HTREEITEM item, BOOL above) { DrawInsertMark(item, above); }

    // Only records the drop and moves no item, so the tree keeps its shape and the item handles
    // stay valid after a drop.
    int OnDropItem(HTREEITEM drag, HTREEITEM target, BOOL above, int copy) override
    {
        drops.push_back(Drop{drag, target, above, copy});
        return 1;
    }
    BOOL CanDragItem(HTREEITEM) override
    {
        // Being asked about a drag also switches copying on, before the answer is given. The Ctrl
        // key tests need this, as Ctrl changes the mode only while copying is allowed.
        m_nCopyAllowed = 1;
        return allowDrag;
    }
    HTREEITEM GetDropTarget(HTREEITEM item) override
    {
        // The base class picks the target first and the forced flag is worked out anew from it, so
        // moving to another item clears the flag. The null check keeps a missing target from
        // matching an unset forced item. The copy mode is only raised here, never lowered.
        HTREEITEM target = CTreeCtrlEx::GetDropTarget(item);
        m_nCopyForced = target != nullptr && target == forced ? 1 : 0;
        if (m_nCopyForced != 0)
            m_nCopyMode = 1;
        return target;
    }

protected:
    // TVN_BEGINDRAG goes to the tree's parent, which reflects it back to the tree; from here the
    // base class's BeginDrag takes over.
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult) { BeginDrag(pNMHDR, pResult); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestTree, CTreeCtrlEx)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAG, OnBeginDrag)
END_MESSAGE_MAP()

class TreeCtrlExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400, nullptr,
                                    nullptr));
        m_host.ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 380, 360), &m_host,
                                  50));
        // root
        //   A B C D
        // other
        //   E
        m_items["root"] = m_tree.InsertItem(L"root");
        // Inserted one after another as siblings, in the order the Shift ranges count on.
        for (const char* name : {"A", "B", "C", "D"})
            m_items[name] = m_tree.InsertItem(CString(name), m_items["root"]);
        m_items["other"] = m_tree.InsertItem(L"other");
        m_items["E"] = m_tree.InsertItem(L"E", m_items["other"]);
        // Expanded once the children exist, as an item without children cannot be. The tests need
        // the rows open: GetItemRect gives no rectangle for an item under a collapsed parent, and
        // Selected would pass over it.
        m_tree.Expand(m_items["root"], TVE_EXPAND);
        m_tree.Expand(m_items["other"], TVE_EXPAND);
    }
    void TearDown() override
    {
        // The simulated button state lies outside the tree, so it is put back here in case a test
        // stops with the button held.
        KvUserSetKeyDown(VK_LBUTTON, FALSE);
        m_host.DestroyWindow();
    }
    // An unknown name does not fail: the map adds it with a null handle, so a misspelt name turns
    // up as a null item.
    HTREEITEM operator[](const char* name) { return m_items[name]; }
    CPoint At(const char* name, int dy = 0)
    {
        CRect r;
        // TRUE asks for the rectangle of the text alone, so the point lies on the label and not on
        // the button or lines to its left.
        m_tree.GetItemRect(m_items[name], &r, TRUE);
        return CPoint(r.left + 3, r.top + r.Height() / 2 + dy);
    }
    void Press(const char* name, UINT keys = 0) { KvUserMouse(m_tree.m_hWnd, WM_LBUTTONDOWN, At(name), MK_LBUTTON | keys); }
    // Takes a point and not a name, because a drag may end where there is no item.
    void Release(CPoint p) { KvUserMouse(m_tree.m_hWnd, WM_LBUTTONUP, p, 0); }
    void Click(const char* name, UINT keys = 0)
    {
        Press(name, keys);
        Release(At(name));
    }
    // The selected items by name, in the tree's order.
    std::string Selected()
    {
        std::string out;
        // Visible here means not hidden under a collapsed parent; scrolling plays no part. A space
        // follows each name, the last one too, so B and D read as "B D ".
        for (HTREEITEM it = m_tree.GetRootItem(); it != nullptr; it = m_tree.GetNextVisibleItem(it))
            if (m_tree.GetItemState(it, TVIS_SELECTED) & TVIS_SELECTED)
                out += CStringA(m_tree.GetItemText(it)).GetString() + std::string(" ");
        return out;
    }
    CWnd m_host;
    CTestTree m_tree;
    std::map<std::string, HTREEITEM> m_items;
};

TEST_F(TreeCtrlExTest, CtrlAndShiftClicksSelectAmongSiblingsOnly)
{
    // The caret is the tree's own selected item, kept apart from the set of items marked as
    // selected. Null stands for no caret, as after Ctrl on B, which leaves D selected but without
    // the caret.
    struct Step {
        const char* item;
        UINT keys;
        const char* selected;
        const char* caret;
    } steps[] = {
        {"B", 0, "B ", "B"},
        {"D", MK_CONTROL, "B D ", "B"},        // toggles on, the caret stays
        {"B", MK_CONTROL, "D ", nullptr},      // the caret itself toggles off
        {"C", 0, "C ", "C"},
        {"E", MK_CONTROL, "E ", "E"},          // another parent: E alone
        {"B", 0, "B ", "B"},
        {"D", MK_SHIFT, "B C D ", "D"},        // anchor B up to D
        {"A", MK_SHIFT, "A B ", "A"},          // the anchor stays B
        {"E", MK_SHIFT, "E ", "E"},            // another parent: E alone
        {"root", MK_SHIFT, "root ", "root"},   // anchor reset, so root alone
    };
    // The steps run on one tree and each starts from what the last one left, so their order
    // matters.
    for (const Step& s : steps) {
        Click(s.item, s.keys);
        EXPECT_EQ(Selected(), s.selected) << s.item;
        HTREEITEM caret = m_tree.GetSelectedItem();
        EXPECT_EQ(caret, s.caret != nullptr ? (*this)[s.caret] : nullptr) << s.item;
    }
}

TEST_F(TreeCtrlExTest, ShiftRangeDeselectsWhatLiesBeforeAndAfterIt)
{
    HTREEITEM all[] = {(*this)["root"], (*this)["A"], (*this)["D"], (*this)["E"]};
    m_tree.SelectItemList(all, 4);
    EXPECT_EQ(Selected(), "root A D E ");
    // The ends may come in either order: C to B selects B and C. Root and A before the range and D
    // after it lose their selection, and the caret goes to the second argument, B.
    EXPECT_TRUE(m_tree.SelectItems((*this)["C"], (*this)["B"]));
    // E lies in another branch after the range and keeps its state.
    EXPECT_EQ(Selected(), "B C E ");
    EXPECT_EQ(m_tree.GetSelectedItem(), (*this)["B"]);
    // Without items there is no range, and the call reports that with FALSE.
    EXPECT_FALSE(m_tree.SelectItems(nullptr, nullptr));
}

TEST_F(TreeCtrlExTest, SelectionIsReadAmongTheFirstSelectedItemsSiblings)
{
    HTREEITEM some[] = {(*this)["B"], (*this)["D"], (*this)["E"]};
    m_tree.SelectItemList(some, 3);
    EXPECT_EQ(m_tree.GetFirstSelectedItem(), (*this)["B"]);
    EXPECT_EQ(m_tree.GetSelectedCount(), 2u);  // E is no sibling of B
    int n = 0;
    // The array belongs to the caller, who has to delete it; n receives the number of items in it.
    std::unique_ptr<HTREEITEM[]> items(m_tree.GetSelectedItems(n));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(items[0], (*this)["B"]);
    EXPECT_EQ(items[1], (*this)["D"]);
    EXPECT_TRUE(m_tree.IsSelected((*this)["D"]));
    // E was in the list given to SelectItemList, yet it does not count, as the first selected
    // item, B, has another parent.
    EXPECT_FALSE(m_tree.IsSelected((*this)["E"]));
    EXPECT_TRUE(m_tree.HaveSameParent((*this)["A"], (*this)["D"]));
    EXPECT_FALSE(m_tree.HaveSameParent((*this)["A"], (*this)["E"]));
    EXPECT_FALSE(m_tree.HaveSameParent((*this)["A"], nullptr));
    m_tree.ClearSelection((*this)["D"]);
    EXPECT_EQ(Selected(), "D ");  // in every branch
    m_tree.ClearSelection();
    EXPECT_EQ(Selected(), "");
    // With nothing selected there is no array, and n, still 2 from the call above, is set back to
    // 0.
    EXPECT_EQ(m_tree.GetSelectedItems(n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST_F(TreeCtrlExTest, CopyBranchCopiesTheWholeBranch)
{
    HTREEITEM c = (*this)["C"];
    m_tree.SetItemData(c, 77);
    m_tree.SetItemImage(c, 3, 4);
    // C gets two levels below it, C1 and C2 and then C1a under C1, so a copy of the direct
    // children alone would be noticed.
    HTREEITEM c1 = m_tree.InsertItem(L"C1", c);
    m_tree.InsertItem(L"C2", c);
    m_tree.InsertItem(L"C1a", c1);
    // Only C is opened. C1 has a child as well but stays closed, so the checks below show that the
    // copy takes over the state of each.
    m_tree.Expand(c, TVE_EXPAND);
    // The arguments are the branch, the new parent and the sibling to insert after, so the copy
    // must land right behind E.
    HTREEITEM copy = m_tree.CopyBranch(c, (*this)["other"], (*this)["E"]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(m_tree.GetPrevSiblingItem(copy), (*this)["E"]);
    EXPECT_EQ(m_tree.GetItemText(copy), CString(L"C"));
    EXPECT_EQ(m_tree.GetItemData(copy), 77u);
    int image = 0, selected = 0;
    m_tree.GetItemImage(copy, image, selected);
    EXPECT_EQ(image, 3);
    EXPECT_EQ(selected, 4);
    EXPECT_NE(m_tree.GetItemState(copy, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
    HTREEITEM k1 = m_tree.GetChildItem(copy);
    ASSERT_NE(k1, nullptr);
    EXPECT_EQ(m_tree.GetItemText(k1), CString(L"C1"));
    EXPECT_EQ(m_tree.GetItemText(m_tree.GetNextSiblingItem(k1)), CString(L"C2"));
    EXPECT_EQ(m_tree.GetItemText(m_tree.GetChildItem(k1)), CString(L"C1a"));
    EXPECT_EQ(m_tree.GetItemState(k1, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
    EXPECT_EQ(m_tree.CopyBranch(nullptr, (*this)["other"], TVI_LAST), nullptr);
}

TEST_F(TreeCtrlExTest, PlainClickOnASelectedItemKeepsTheSelectionUntilRelease)
{
    HTREEITEM some[] = {(*this)["B"], (*this)["C"], (*this)["D"]};
    m_tree.SelectItemList(some, 3);
    // Puts the caret on B, a different item from the one pressed later. The list is selected again
    // afterwards so that all three are marked when the press comes.
    m_tree.SelectItem((*this)["B"]);
    m_tree.SelectItemList(some, 3);

    // The press may be the start of a drag of all three, so the tree only notes C as pending and
    // leaves the selection alone.
    Press("C");
    EXPECT_EQ(Selected(), "B C D ");
    EXPECT_EQ(m_tree.Pending(), (*this)["C"]);
    // While the button is down the timer leaves it so.
    KvUserSetKeyDown(VK_LBUTTON, TRUE);
    // Sent by hand, so the test does not wait for a real timer.
    m_tree.SendMessage(WM_TIMER, CTreeCtrlEx::kPendingTimer);
    EXPECT_EQ(Selected(), "B C D ");
    // The simulated key state still says the button is down; here the button-up message alone
    // reduces the selection to C.
    Release(At("C"));
    EXPECT_EQ(Selected(), "C ");
    EXPECT_EQ(m_tree.Pending(), nullptr);

    // The timer collapses it once the button is up.
    m_tree.SelectItemList(some, 3);
    Press("D");
    KvUserSetKeyDown(VK_LBUTTON, FALSE);
    m_tree.SendMessage(WM_TIMER, CTreeCtrlEx::kPendingTimer);
    EXPECT_EQ(Selected(), "D ");
    EXPECT_EQ(m_tree.Pending(), nullptr);
    // The timer has already dealt with the pending click, so the late release finds nothing to do.
    Release(At("D"));
    EXPECT_EQ(Selected(), "D ");
}

TEST_F(TreeCtrlExTest, ArrowKeysWithShiftExtendAmongSiblings)
{
    Click("B");
    // A WM_KEYDOWN for an arrow does not say whether Shift is held, so the key state is set apart
    // from it.
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    m_tree.SendMessage(WM_KEYDOWN, VK_DOWN);
    m_tree.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(Selected(), "B C D ");
    EXPECT_EQ(m_tree.GetSelectedItem(), (*this)["D"]);
    // The anchor is still B: with the caret back from D to C the range shrinks to B and C.
    m_tree.SendMessage(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(Selected(), "B C ");
    // Past the last sibling: the next item has another parent.
    m_tree.SendMessage(WM_KEYDOWN, VK_DOWN);
    // The first of these two keys brings the caret from C to D. The second goes on to other, which
    // has another parent, so it is selected alone, Shift or not.
    m_tree.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(Selected(), "other ");
    KvUserSetKeyDown(VK_SHIFT, FALSE);
    m_tree.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(Selected(), "E ");
    EXPECT_EQ(m_tree.GetSelectedItem(), (*this)["E"]);
    // At the end the caret stays.
    m_tree.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(Selected(), "E ");
}

class TreeDragTest : public TreeCtrlExTest {
protected:
    // Selects B and C and starts dragging them from C.
    void StartDrag()
    {
        // A plain click on B reduces whatever was selected to B, so Ctrl on C adds C and does not
        // toggle it off. That lets a test start several drags in a row.
        Click("B");
        Click("C", MK_CONTROL);
        ASSERT_EQ(Selected(), "B C ");
        // C is already selected, so this press leaves both items marked. Moving 10 pixels with the
        // button held then turns it into a drag of the two, with C, the pressed item, as the
        // dragged one.
        Press("C");
        CPoint p = At("C");
        p.x += 10;
        KvUserMouse(m_tree.m_hWnd, WM_MOUSEMOVE, p, MK_LBUTTON);
        ASSERT_EQ(m_tree.Dragging(), 1);
    }
    void Move(CPoint p) { KvUserMouse(m_tree.m_hWnd, WM_MOUSEMOVE, p, MK_LBUTTON); }
    // Loading the same cursor resource again gives the same shared handle, so the result can be
    // compared with GetCursor.
    HCURSOR Cursor(UINT id) { return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }
};

TEST_F(TreeDragTest, TheDragImageHoldsEverySelectedItem)
{
    StartDrag();
    ASSERT_NE(m_tree.DragImage(), nullptr);
    CRect b, c;
    m_tree.GetItemRect((*this)["B"], &b, TRUE);
    m_tree.GetItemRect((*this)["C"], &c, TRUE);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(m_tree.DragImage()->m_hImageList, &cx, &cy);
    // The image is 20 pixels wider than the widest label and one row high for each dragged item:
    // labels of 10 and 12 pixels would give 32 by two rows.
    EXPECT_EQ(cx, 20 + std::max(b.Width(), c.Width()));
    EXPECT_EQ(cy, 2 * b.Height());
    EXPECT_EQ(Selected(), "B C ");  // the drag kept both
    // The drag has used up the pending click, so the release will not reduce the selection to C.
    EXPECT_EQ(m_tree.Pending(), nullptr);
    Release(At("C"));
    EXPECT_EQ(m_tree.DragImage(), nullptr);
}

TEST_F(TreeDragTest, TargetSideCopyModeAndCursorsFollowThePointer)
{
    // If the cursors could not be loaded, the comparisons below might match null with null and
    // prove nothing.
    ASSERT_NE(Cursor(CTreeCtrlEx::kCursorMove), nullptr);
    StartDrag();
    // The parent of the dragged item is no target.
    Move(At("root"));
    EXPECT_EQ(m_tree.Target(), nullptr);
    EXPECT_EQ(::GetCursor(), Cursor(CTreeCtrlEx::kCursorNoDrop));
    CRect d;
    m_tree.GetItemRect((*this)["D"], &d, TRUE);
    // One pixel below D's upper edge the insertion side is above; two pixels from its lower edge,
    // further down, it is below.
    Move(CPoint(d.left + 2, d.top + 1));
    EXPECT_EQ(m_tree.Target(), (*this)["D"]);
    EXPECT_EQ(m_tree.Above(), 1);
    EXPECT_EQ(::GetCursor(), Cursor(CTreeCtrlEx::kCursorMove));
    Move(CPoint(d.left + 2, d.bottom - 2));
    EXPECT_EQ(m_tree.Above(), 0);
    // Ctrl switches to copying while copying is allowed.
    MSG down{m_tree.m_hWnd, WM_KEYDOWN, VK_CONTROL, 0, 0, {}};
    // Handed straight to PreTranslateMessage, as no message loop runs here to do it.
    m_tree.PreTranslateMessage(&down);
    EXPECT_EQ(m_tree.CopyMode(), 1);
    EXPECT_EQ(::GetCursor(), Cursor(CTreeCtrlEx::kCursorCopy));
    MSG up{m_tree.m_hWnd, WM_KEYUP, VK_CONTROL, 0, 0, {}};
    m_tree.PreTranslateMessage(&up);
    EXPECT_EQ(m_tree.CopyMode(), 0);
    EXPECT_EQ(::GetCursor(), Cursor(CTreeCtrlEx::kCursorMove));
    // Ctrl goes down again so that the drop is made in copy mode. The record must hold 1, although
    // the tree's own mode is back at 0 once the drag is over.
    m_tree.PreTranslateMessage(&down);
    Release(CPoint(d.left + 2, d.bottom - 2));
    ASSERT_EQ(m_tree.drops.size(), 1u);
    EXPECT_EQ(m_tree.drops[0].drag, (*this)["C"]);
    EXPECT_EQ(m_tree.drops[0].target, (*this)["D"]);
    EXPECT_EQ(m_tree.drops[0].above, FALSE);
    EXPECT_EQ(m_tree.drops[0].copy, 1);
    EXPECT_EQ(m_tree.Dragging(), 0);
    EXPECT_EQ(m_tree.CopyMode(), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(TreeDragTest, ForcedCopyIgnoresTheCtrlKey)
{
    m_tree.forced = (*this)["E"];
    StartDrag();
    Move(At("E"));
    // No Ctrl key was pressed: merely having E as the target sets the copy mode.
    EXPECT_EQ(m_tree.CopyMode(), 1);
    EXPECT_EQ(::GetCursor(), Cursor(CTreeCtrlEx::kCursorCopy));
    MSG up{m_tree.m_hWnd, WM_KEYUP, VK_CONTROL, 0, 0, {}};
    // Over another target this would end copying, as the test before shows; while E forces it, the
    // mode stays at 1.
    m_tree.PreTranslateMessage(&up);
    EXPECT_EQ(m_tree.CopyMode(), 1);
    Release(At("E"));
    ASSERT_EQ(m_tree.drops.size(), 1u);
    EXPECT_EQ(m_tree.drops[0].copy, 1);
}

TEST_F(TreeDragTest, NoDropOnNothingOnItselfOrAfterEscape)
{
    struct Case {
        const char* name;
        bool escape;
        const char* over;  // null: below every item
    } cases[] = {{"over no item", false, nullptr}, {"on the dragged item", false, "C"}, {"on a target, then Esc", true, "D"}};
    for (const Case& c : cases) {
        m_tree.drops.clear();
        StartDrag();
        CPoint p = c.over != nullptr ? At(c.over) : CPoint(200, 340);
        Move(p);
        if (c.escape) {
            // Makes sure there is a target to lose, so that the null below is the work of Esc.
            ASSERT_NE(m_tree.Target(), nullptr) << c.name;
            MSG esc{m_tree.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
            // TRUE means the key was used up and goes no further.
            EXPECT_TRUE(m_tree.PreTranslateMessage(&esc)) << c.name;
            EXPECT_EQ(m_tree.Dragging(), 0) << c.name;
            EXPECT_EQ(m_tree.Target(), nullptr) << c.name;
            EXPECT_EQ(::GetCapture(), nullptr) << c.name;
            // Ctrl outside a drag changes nothing.
            const HCURSOR before = ::GetCursor();
            MSG ctrl{m_tree.m_hWnd, WM_KEYDOWN, VK_CONTROL, 0, 0, {}};
            m_tree.PreTranslateMessage(&ctrl);
            EXPECT_EQ(m_tree.CopyMode(), 0) << c.name;
            EXPECT_EQ(::GetCursor(), before) << c.name;
        }
        // In the Esc case the drag is already over, and this release must not drop after all.
        Release(p);
        EXPECT_TRUE(m_tree.drops.empty()) << c.name;
        EXPECT_EQ(m_tree.Dragging(), 0) << c.name;
    }
}

TEST_F(TreeDragTest, TheInsertionLineGoesAwayWhenDrawnAgain)
{
    CRect d;
    m_tree.GetItemRect((*this)["D"], &d, TRUE);
    CClientDC dc(&m_tree);
    for (BOOL above : {TRUE, FALSE}) {
        const int y = above ? d.top : d.bottom;
        // The line is looked at near both ends: 20 pixels left of the label and on the label's
        // last column. It runs along the top edge for above and the bottom edge for below.
        const CPoint left(d.left - 20, y), right(d.right - 1, y);
        const COLORREF before = dc.GetPixel(left), beforeRight = dc.GetPixel(right);
        m_tree.Mark((*this)["D"], above);
        EXPECT_NE(dc.GetPixel(left), before) << above;
        EXPECT_NE(dc.GetPixel(right), beforeRight) << above;
        // The first and second rows outside the line must have the same colour at its left end, so
        // no part of the mark sticks out there. With y at 64 for above, rows 63 and 62 are
        // compared; with y at 80 for below, rows 81 and 82.
        EXPECT_EQ(dc.GetPixel(left.x, y + (above ? -1 : 1)), dc.GetPixel(left.x, y + (above ? -2 : 2))) << above;
        // The same call again must bring the old pixels back, so drawing and removing are one
        // operation and have to come in pairs.
        m_tree.Mark((*this)["D"], above);
        EXPECT_EQ(dc.GetPixel(left), before) << above;
        EXPECT_EQ(dc.GetPixel(right), beforeRight) << above;
    }
}

TEST_F(TreeDragTest, AnItemThatMayNotBeDraggedStartsNoDrag)
{
    // The press and the 10 pixel move below are those that start a drag in StartDrag, so only the
    // refusal can make the difference.
    m_tree.allowDrag = FALSE;
    Click("B");
    Press("B");
    CPoint p = At("B");
    p.x += 10;
    KvUserMouse(m_tree.m_hWnd, WM_MOUSEMOVE, p, MK_LBUTTON);
    EXPECT_EQ(m_tree.Dragging(), 0);
    EXPECT_EQ(m_tree.DragImage(), nullptr);
    Release(At("D"));
    EXPECT_TRUE(m_tree.drops.empty());
}

}  // namespace
