// The tree: several items selected through their states, TVN_SELCHANGED
// (and its refusal), expanding, item data and label editing.
#include <gtest/gtest.h>

#include "platform/win/TreeCtrl.h"
#include "platform/win/WinApi.h"
#include "platform/win/tests/CommonControlsHost.h"

#include <set>

namespace {

// Exercises the tree control through a host window that counts its notifications and can answer
// them. Each test builds a fresh fixture with the same five items, so selection, expansion and
// deletion in one test cannot affect another. Some tests only count notifications; others install
// an answer callback to record, refuse or accept a change.
constexpr UINT kTree = 32772;

// Root "Drawings" holds A, B and C, and B holds B1, the only item on the third level. Nothing is
// expanded at the start, so a test that needs visible children expands the root itself. The data
// values 1, 2 and 3 let a notification's lParam be matched to its item.
struct Fixture {
    CNotifyHost host;
    CTreeCtrl tree;
    HTREEITEM root = nullptr, a = nullptr, b = nullptr, c = nullptr, leaf = nullptr;

    Fixture()
    {
        EXPECT_TRUE(host.CreateHost());
        EXPECT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_EDITLABELS,
                                CRect(0, 0, 250, 250), &host, kTree));
        root = tree.InsertItem(L"Drawings");
        a = tree.InsertItem(L"A", root);
        b = tree.InsertItem(L"B", root);
        c = tree.InsertItem(L"C", root);
        leaf = tree.InsertItem(L"B1", b);
        tree.SetItemData(a, 1);
        tree.SetItemData(b, 2);
        tree.SetItemData(c, 3);
    }
    // The child goes first, while the host that receives its notifications still exists.
    ~Fixture()
    {
        tree.DestroyWindow();
        host.DestroyWindow();
    }
    // Builds the selection by asking for the state of each of the five handles, since
    // GetSelectedItem gives only the caret. The set makes comparisons independent of tree order.
    std::set<HTREEITEM> Selected()
    {
        std::set<HTREEITEM> out;
        for (HTREEITEM h : {root, a, b, c, leaf})
            if (tree.GetItemState(h, TVIS_SELECTED) != 0)
                out.insert(h);
        return out;
    }
};

TEST(TreeCtrl, SeveralItemsStaySelectedThroughTheirStates)
{
    Fixture f;
    f.tree.Expand(f.root, TVE_EXPAND);
    f.tree.SetItemState(f.a, TVIS_SELECTED, TVIS_SELECTED);
    f.tree.SetItemState(f.c, TVIS_SELECTED, TVIS_SELECTED);
    EXPECT_EQ(f.Selected(), (std::set<HTREEITEM>{f.a, f.c}));
    EXPECT_EQ(f.host.Count(TVN_SELCHANGED), 0);  // states alone notify nobody

    // Moving the caret keeps the others selected.
    ASSERT_TRUE(f.tree.SelectItem(f.b));
    EXPECT_EQ(f.tree.GetSelectedItem(), f.b);
    EXPECT_EQ(f.Selected(), (std::set<HTREEITEM>{f.a, f.b, f.c}));

    // The caret moving on takes its own selection along, and clearing a
    // state leaves the rest.
    ASSERT_TRUE(f.tree.SelectItem(f.root));
    // B was selected only by being the caret, so it drops out; A and C were set by state and stay.
    EXPECT_EQ(f.Selected(), (std::set<HTREEITEM>{f.a, f.c, f.root}));
    // The second argument is the new state and the third the mask: 0 under TVIS_SELECTED clears
    // that bit alone.
    f.tree.SetItemState(f.a, 0, TVIS_SELECTED);
    EXPECT_EQ(f.Selected(), (std::set<HTREEITEM>{f.c, f.root}));
}

TEST(TreeCtrl, SelectionChangesNotifyAndCanBeRefused)
{
    Fixture f;
    f.tree.Expand(f.root, TVE_EXPAND);
    // Done before the callback is installed, so this change is not recorded and A is the old item
    // of the click below.
    ASSERT_TRUE(f.tree.SelectItem(f.a));
    struct Seen {
        UINT action;
        HTREEITEM oldItem, newItem;
        LPARAM newData;
    };
    std::vector<Seen> changed;
    bool refuse = false;
    f.host.answer = [&](const CNotifyHost::Note& n) -> LRESULT {
        auto* tv = reinterpret_cast<NMTREEVIEW*>(n.hdr);
        if (n.code == TVN_SELCHANGING)
            return refuse ? TRUE : FALSE;
        if (n.code == TVN_SELCHANGED)
            changed.push_back({tv->action, tv->itemOld.hItem, tv->itemNew.hItem, tv->itemNew.lParam});
        return 0;
    };

    // A click on an item's label selects it.
    CRect r;
    // TRUE asks for the rectangle of the text alone, so its centre lies on the label and not on
    // the button or lines.
    ASSERT_TRUE(f.tree.GetItemRect(f.c, &r, TRUE));
    UINT flags = 0;
    EXPECT_EQ(f.tree.HitTest(r.CenterPoint(), &flags), f.c);
    EXPECT_NE(flags & TVHT_ONITEMLABEL, 0u);
    f.tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].action, static_cast<UINT>(TVC_BYMOUSE));
    EXPECT_EQ(changed[0].oldItem, f.a);
    EXPECT_EQ(changed[0].newItem, f.c);
    // The fixture gave C the data 3, and the notification carries it along with the handle.
    EXPECT_EQ(changed[0].newData, 3);
    EXPECT_EQ(f.tree.GetSelectedItem(), f.c);

    // TVN_SELCHANGING answering TRUE keeps the selection where it is.
    refuse = true;
    EXPECT_FALSE(f.tree.SelectItem(f.b));
    EXPECT_EQ(f.tree.GetSelectedItem(), f.c);
    // Still the one entry from the click: a refused change sends no TVN_SELCHANGED.
    EXPECT_EQ(changed.size(), 1u);

    // Selecting a hidden item opens its parents first.
    refuse = false;
    // B has not been expanded so far, so B1 is hidden until this call.
    ASSERT_TRUE(f.tree.SelectItem(f.leaf));
    EXPECT_NE(f.tree.GetItemState(f.b, TVIS_EXPANDED), 0u);
    EXPECT_EQ(f.tree.GetNextVisibleItem(f.b), f.leaf);
}

TEST(TreeCtrl, ExpandNotifiesAndCollapsingMovesTheCaretOut)
{
    Fixture f;
    // The root is still collapsed, so no visible item follows it although it has children.
    EXPECT_EQ(f.tree.GetNextVisibleItem(f.root), nullptr);
    ASSERT_TRUE(f.tree.Expand(f.root, TVE_EXPAND));
    EXPECT_EQ(f.host.Count(TVN_ITEMEXPANDING), 1);
    EXPECT_EQ(f.host.Count(TVN_ITEMEXPANDED), 1);
    EXPECT_EQ(f.tree.GetNextVisibleItem(f.root), f.a);
    EXPECT_FALSE(f.tree.Expand(f.a, TVE_EXPAND));  // nothing to open
    EXPECT_TRUE(f.tree.ItemHasChildren(f.b));
    EXPECT_FALSE(f.tree.ItemHasChildren(f.c));

    ASSERT_TRUE(f.tree.SelectItem(f.b));
    ASSERT_TRUE(f.tree.Expand(f.root, TVE_COLLAPSE));
    // Collapsing the root hides B, which had the caret, so the caret moves up to the item that was
    // collapsed.
    EXPECT_EQ(f.tree.GetSelectedItem(), f.root);

    // Navigation and data.
    EXPECT_EQ(f.tree.GetRootItem(), f.root);
    EXPECT_EQ(f.tree.GetChildItem(f.root), f.a);
    EXPECT_EQ(f.tree.GetNextSiblingItem(f.a), f.b);
    EXPECT_EQ(f.tree.GetPrevSiblingItem(f.a), nullptr);
    EXPECT_EQ(f.tree.GetParentItem(f.leaf), f.b);
    EXPECT_EQ(f.tree.GetItemData(f.c), 3u);
    EXPECT_EQ(f.tree.GetCount(), 5u);

    // Deleting a branch forgets its items.
    ASSERT_TRUE(f.tree.DeleteItem(f.b));
    // B takes its child B1 with it: 5 - 2 = 3, with one TVN_DELETEITEM for each of the two.
    EXPECT_EQ(f.tree.GetCount(), 3u);
    EXPECT_EQ(f.tree.GetNextSiblingItem(f.a), f.c);
    EXPECT_EQ(f.host.Count(TVN_DELETEITEM), 2);
    // The handle of B1 is stale here, and the call must report failure for it.
    EXPECT_FALSE(f.tree.SetItemText(f.leaf, L"gone"));
}

TEST(TreeCtrl, LabelEditKeepsTheTextOnlyWhenTheParentAccepts)
{
    // A new fixture for each answer, so the second round starts from "Drawings" again and not from
    // the accepted text.
    for (const LRESULT accept : {TRUE, FALSE}) {
        Fixture f;
        f.host.answer = [&](const CNotifyHost::Note& n) -> LRESULT {
            if (n.code == TVN_ENDLABELEDIT) {
                auto* di = reinterpret_cast<NMTVDISPINFO*>(n.hdr);
                EXPECT_EQ(di->item.hItem, f.root);
                EXPECT_STREQ(di->item.pszText, L"Sheets");
                return accept;
            }
            return 0;
        };
        CEdit* e = f.tree.EditLabel(f.root);
        ASSERT_NE(e, nullptr);
        // This changes only the editor; the item takes the text when Return ends the edit and the
        // parent answers TRUE.
        e->SetWindowText(L"Sheets");
        ::SendMessage(e->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
        EXPECT_EQ(f.tree.GetItemText(f.root), CString(accept ? L"Sheets" : L"Drawings"));
        EXPECT_EQ(f.tree.GetEditControl(), nullptr);
    }
}

}  // namespace
