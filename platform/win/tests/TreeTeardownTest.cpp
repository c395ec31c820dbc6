// A tree destroyed with the window it lives in frees every item it holds,
// also in a program that has a type of its own named like the tree's item
// handle (HTREEITEM points to KvTreeItem). Such a type once stood in for the
// tree's nodes when they were freed, so their children were never freed.
#include <gtest/gtest.h>

#include "platform/core/String.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/TreeCtrl.h"
#include "platform/win/WinApi.h"
#include "platform/win/tests/CommonControlsHost.h"

#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The program's own type of that name, with a destructor of its own that
// this program really uses (so the linker keeps and exports it).
struct KvTreeItem {
    CString path;
    BOOL selected = FALSE;
};

namespace {

std::vector<KvTreeItem> ProgramItems()
{
    std::vector<KvTreeItem> items(2);
    items[0].path = L"C:\\work\\a.mpw";
    items[1].path = L"C:\\work\\b.pdn";
    return items;
}

// Three levels with texts and data under a child window of the host.
int FillTree(CTreeCtrl& tree)
{
    int count = 0;
    HTREEITEM root = tree.InsertItem(L"Workspace", 0, 0, TVI_ROOT, TVI_FIRST);
    ++count;
    for (int i = 0; i < 4; ++i) {
        CString text;
        text.Format(L"drawing %d with a caption long enough to live on the heap", i);
        HTREEITEM drawing = tree.InsertItem(text, 2, 2, root, TVI_LAST);
        tree.SetItemData(drawing, static_cast<DWORD_PTR>(i + 1));
        ++count;
        for (int page = 1; page <= 3; ++page) {
            text.Format(L"%d.Empty page with a text long enough to live on the heap", page);
            tree.InsertItem(text, 3, 3, drawing, TVI_LAST);
            ++count;
        }
    }
    tree.Expand(root, TVE_EXPAND);
    return count;
}

}  // namespace

TEST(TreeTeardown, ItemsAreFreedWhenTheParentIsDestroyed)
{
    const std::vector<KvTreeItem> programItems = ProgramItems();
    ASSERT_EQ(programItems.size(), 2u);

    for (int round = 0; round < 2; ++round) {
        CNotifyHost host;
        ASSERT_TRUE(host.CreateHost());
        auto* tree = new CTreeCtrl;
        ASSERT_TRUE(tree->Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS,
                                 CRect(0, 0, 200, 200), &host, 32772));
        const int count = FillTree(*tree);
        EXPECT_EQ(tree->GetCount(), static_cast<UINT>(count));
        const HWND treeWindow = tree->GetSafeHwnd();
        if (round == 1) {
            // A selection and an open label editor belong to the tree as well.
            HTREEITEM drawing = tree->GetChildItem(tree->GetRootItem());
            tree->SelectItem(drawing);
            EXPECT_NE(tree->EditLabel(drawing), nullptr);
        }
        // Only the parent is destroyed; the tree goes with it.
        host.DestroyWindow();
        EXPECT_FALSE(::IsWindow(treeWindow));
        delete tree;
        CScriptedUser::Pump();
    }
#if defined(__SANITIZE_ADDRESS__)
    // Nothing that the trees held may be left unreachable.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}
