// The tree view: items under items, their states (several may carry
// TVIS_SELECTED at once; the caret is the one selected item the control
// moves itself), expanding, sorting, label editing and the notifications.
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "platform/gdi/Gdi.h"
#include "platform/win/commctrl/CommonImpl.h"
#include "platform/win/commctrl/LabelEdit.h"
#include "platform/win/ImageList.h"

#include <algorithm>
#include <set>

namespace kvwin {

namespace {

// The program holds an item as an opaque HTREEITEM; the node behind it is
// this file's own type. A type of internal linkage cannot be replaced by a
// program's type of the same name (its destructor included), so the tree
// always frees its nodes with its own code.
struct TreeNode {
    // Not owned; null only in the root node.
    TreeNode* parent = nullptr;
    // Owns the subtree: erasing an entry frees the item and what lies below it.
    std::vector<std::unique_ptr<TreeNode>> children;
    std::wstring text;
    int image = 0;
    int selImage = 0;
    UINT state = 0;
    LPARAM param = 0;
    int cChildren = 0;  // 1: shows a button before its children exist
};

// An item handle is the node's address. The cast checks nothing, so handles from the program go
// through Live or ParentOf before they are read.
TreeNode* TreeNodeOf(HTREEITEM h) { return reinterpret_cast<TreeNode*>(h); }
HTREEITEM TreeHandleOf(TreeNode* n) { return reinterpret_cast<HTREEITEM>(n); }

// The items and the pointers into them. root is a hidden node whose children are the top-level
// items; live holds the addresses of inserted nodes, so a handle can be checked without reading
// through it. caret, drop, first, editItem and pressed point into the tree without owning
// anything.
struct TreeState : ControlState {
    TreeNode root;
    std::set<TreeNode*> live;
    TreeNode* caret = nullptr;
    TreeNode* drop = nullptr;
    TreeNode* first = nullptr;  // first visible item
    HIMAGELIST images[3]{};
    int indent = 19;
    // Zero means the default height, taken from RowHeight.
    int itemHeight = 0;
    HWND edit = nullptr;
    TreeNode* editItem = nullptr;
    bool ending = false;
    // Where and on which item the button went down; WM_MOUSEMOVE uses them to tell a drag from a
    // click.
    QPoint press;
    TreeNode* pressed = nullptr;
    bool dragged = false;
};

TreeState* TreeSt(WndData* d) { return static_cast<TreeState*>(d->state.get()); }
bool Live(TreeState* s, TreeNode* n) { return n != nullptr && s->live.count(n) != 0; }
// A null handle and TVI_ROOT both name the hidden root. An unknown handle gives nullptr, which
// callers treat as failure.
TreeNode* ParentOf(TreeState* s, HTREEITEM h) { return h == nullptr || h == TVI_ROOT ? &s->root : (Live(s, TreeNodeOf(h)) ? TreeNodeOf(h) : nullptr); }

// Needs an item that has a parent, so it must not be called with the root. The search is linear in
// the number of siblings.
int IndexIn(TreeNode* it)
{
    auto& sib = it->parent->children;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == it)
            return static_cast<int>(i);
    return -1;
}

bool Expanded(TreeNode* it) { return (it->state & TVIS_EXPANDED) != 0; }

// Items shown in order: each item, then its children when it is expanded.
void Visible(TreeNode* from, std::vector<TreeNode*>& out)
{
    // With A expanded over B and C, followed by D, the order is A, B, C, D. If A is collapsed, B
    // and C are left out even when they are expanded themselves.
    for (auto& c : from->children) {
        out.push_back(c.get());
        if (Expanded(c.get()))
            Visible(c.get(), out);
    }
}

std::vector<TreeNode*> VisibleItems(TreeState* s)
{
    std::vector<TreeNode*> v;
    Visible(&s->root, v);
    return v;
}

// Counts the ancestors below the hidden root: a top-level item has depth 0, its child depth 1.
int Depth(TreeNode* it)
{
    int n = 0;
    for (TreeNode* p = it->parent; p != nullptr && p->parent != nullptr; p = p->parent)
        ++n;
    return n;
}

int ItemHeight(WndData* d) { return TreeSt(d)->itemHeight > 0 ? TreeSt(d)->itemHeight : RowHeight(d); }

// Falls back to row 0 when first is null or sits in a collapsed branch, so first need not be
// mended after each change.
int FirstRow(WndData* d, const std::vector<TreeNode*>& vis)
{
    auto it = std::find(vis.begin(), vis.end(), TreeSt(d)->first);
    return it == vis.end() ? 0 : static_cast<int>(it - vis.begin());
}

// Counts whole rows: a client height of 100 with rows of 18 gives 5. The minimum of 1 keeps paging
// and scrolling moving in a very low window.
int PerPage(WndData* d)
{
    RECT rc;
    GetClientRect(d->handle, &rc);
    return std::max(1, static_cast<int>(rc.bottom) / ItemHeight(d));
}

void UpdateTree(WndData* d)
{
    if (d->widget != nullptr && d->redraw)
        d->widget->update();
}

void FillItem(TreeNode* it, TVITEM& t, UINT mask)
{
    t.mask = mask;
    t.hItem = TreeHandleOf(it);
    // For a null item just the mask and the null handle are set; callers pass a zeroed structure,
    // so the rest stays zero.
    if (it == nullptr)
        return;
    t.state = it->state;
    t.stateMask = 0xFFFF;
    t.lParam = it->param;
    t.iImage = it->image;
    t.iSelectedImage = it->selImage;
    // Real children count as 1; without them the program's own value stands.
    t.cChildren = it->children.empty() ? it->cChildren : 1;
}

// Fills both item slots of the notification, either of which may be empty, and returns the
// parent's answer. The parent's handler may change or destroy the tree, so callers look up the
// data and check their items again afterwards.
LRESULT Notify(WndData* d, UINT code, UINT action, TreeNode* oldItem, TreeNode* newItem)
{
    NMTREEVIEW nm{};
    nm.action = action;
    FillItem(oldItem, nm.itemOld, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    FillItem(newItem, nm.itemNew, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    return SendNotify(d, &nm.hdr, code);
}

BOOL Expand(WndData* d, TreeNode* it, UINT code)
{
    const HWND h = d->handle;
    TreeState* s = TreeSt(d);
    if (!Live(s, it))
        return FALSE;
    // The low two bits hold the operation (collapse 1, expand 2, toggle 3), which leaves out flags
    // such as TVE_COLLAPSERESET.
    const UINT op = code & 3;
    const bool open = op == TVE_EXPAND || (op == TVE_TOGGLE && !Expanded(it));
    // An item already in the wanted state succeeds without notifications, unless a reset is asked
    // for.
    if (open == Expanded(it) && (code & TVE_COLLAPSERESET) == 0)
        return TRUE;
    // An item with no children but a nonzero cChildren goes on, which lets the parent insert the
    // children while it handles TVN_ITEMEXPANDING.
    if (it->children.empty() && it->cChildren == 0)
        return FALSE;
    const UINT action = open ? TVE_EXPAND : TVE_COLLAPSE;
    // A nonzero answer refuses the change, and nothing has been altered yet.
    if (Notify(d, TVN_ITEMEXPANDING, action, nullptr, it) != 0)
        return FALSE;
    // The handler may have destroyed the window or deleted the item, so both are checked before
    // the state is written.
    if ((d = Data(h)) == nullptr || !Live(s = TreeSt(d), it))
        return FALSE;
    it->state = open ? (it->state | TVIS_EXPANDED | TVIS_EXPANDEDONCE) : (it->state & ~TVIS_EXPANDED);
    if ((code & TVE_COLLAPSERESET) != 0) {
        it->state &= ~TVIS_EXPANDEDONCE;
        for (auto& c : it->children)
            s->live.erase(c.get());
        it->children.clear();
    }
    // The caret does not stay hidden inside a collapsed branch.
    if (!open)
        for (TreeNode* p = s->caret != nullptr ? s->caret->parent : nullptr; p != nullptr; p = p->parent)
            if (p == it) {
                s->caret->state &= ~TVIS_SELECTED;
                s->caret = it;
                it->state |= TVIS_SELECTED;
                break;
            }
    Notify(d, TVN_ITEMEXPANDED, action, nullptr, it);
    if ((d = Data(h)) != nullptr)
        UpdateTree(d);
    return TRUE;
}

// Opens the collapsed ancestors from the nearest outwards, with the usual notifications, then
// scrolls by the smallest amount that brings the row into the page.
void EnsureVisible(WndData* d, TreeNode* it)
{
    TreeState* s = TreeSt(d);
    if (!Live(s, it))
        return;
    for (TreeNode* p = it->parent; p != nullptr && p != &s->root; p = p->parent)
        if (!Expanded(p)) {
            Expand(d, p, TVE_EXPAND);
            if ((d = Data(d->handle)) == nullptr)
                return;
        }
    s = TreeSt(d);
    const std::vector<TreeNode*> vis = VisibleItems(s);
    const int row = static_cast<int>(std::find(vis.begin(), vis.end(), it) - vis.begin());
    const int first = FirstRow(d, vis);
    const int per = PerPage(d);
    // A row above the page becomes the first one; a row below it becomes the last. With 5 rows per
    // page, first row 0 and target row 7, the new first row is 3, so rows 3 to 7 show.
    if (row < first)
        s->first = vis[static_cast<size_t>(row)];
    else if (row >= first + per)
        s->first = vis[static_cast<size_t>(std::max(0, row - per + 1))];
    UpdateTree(d);
}

// Moves the caret (TVN_SELCHANGING may refuse); other items keep their
// TVIS_SELECTED, so a program can select several through the states.
BOOL SelectCaret(WndData* d, TreeNode* it, UINT action)
{
    const HWND h = d->handle;
    TreeState* s = TreeSt(d);
    if (it != nullptr && !Live(s, it))
        return FALSE;
    TreeNode* old = s->caret;
    // Selecting the caret again sends no notification but still scrolls to it. A null item is
    // allowed and clears the caret.
    if (old == it) {
        if (it != nullptr)
            EnsureVisible(d, it);
        return TRUE;
    }
    if (Notify(d, TVN_SELCHANGING, action, old, it) != 0)
        return FALSE;
    if ((d = Data(h)) == nullptr)
        return FALSE;
    // The handler of TVN_SELCHANGING may have deleted either item, so neither is touched before it
    // is checked again.
    s = TreeSt(d);
    if (it != nullptr && !Live(s, it))
        return FALSE;
    // If the old item is gone, TVN_SELCHANGED reports no old item.
    if (Live(s, old))
        old->state &= ~TVIS_SELECTED;
    else
        old = nullptr;
    s->caret = it;
    if (it != nullptr) {
        it->state |= TVIS_SELECTED;
        EnsureVisible(d, it);
        // Scrolling can expand ancestors and so notify the parent, which may destroy the window.
        // The caret has moved by then, hence TRUE.
        if ((d = Data(h)) == nullptr)
            return TRUE;
    }
    Notify(d, TVN_SELCHANGED, action, old, it);
    if ((d = Data(h)) != nullptr)
        UpdateTree(d);
    return TRUE;
}

// Takes an item and its descendants out of live and clears the caret, drop, first and edit
// pointers that refer to them. It frees nothing and must run before the nodes are erased, since it
// walks them. pressed is not cleared here; WM_MOUSEMOVE checks it with Live before use.
void Forget(TreeState* s, TreeNode* it)
{
    for (auto& c : it->children)
        Forget(s, c.get());
    s->live.erase(it);
    if (s->caret == it)
        s->caret = nullptr;
    if (s->drop == it)
        s->drop = nullptr;
    if (s->first == it)
        s->first = nullptr;
    if (s->editItem == it)
        s->editItem = nullptr;
}

// Reports children before their parent. The nodes still exist at this point, so the handler gets
// the item's data in itemOld and can release what it refers to.
void NotifyDeleted(WndData* d, TreeNode* it)
{
    for (auto& c : it->children)
        NotifyDeleted(d, c.get());
    Notify(d, TVN_DELETEITEM, 0, it, nullptr);
}

// Deletes one item with its branch, or all items when h is null or TVI_ROOT. The order is fixed:
// notify while the nodes exist, check that the window and item survived, forget the pointers, then
// free the nodes.
BOOL DeleteItem(WndData* d, HTREEITEM h)
{
    const HWND hw = d->handle;
    TreeState* s = TreeSt(d);
    TreeNode* it = ParentOf(s, h);
    if (it == nullptr)
        return FALSE;
    const bool hadCaret = s->caret != nullptr;
    NotifyDeleted(d, it);
    if ((d = Data(hw)) == nullptr)
        return FALSE;
    s = TreeSt(d);
    if (it != &s->root && !Live(s, it))
        return FALSE;
    // The hidden root is part of the state and stays; its children alone are removed.
    if (it == &s->root) {
        for (auto& c : s->root.children)
            Forget(s, c.get());
        s->root.children.clear();
    } else {
        // Forget reads the item and IndexIn needs it in its parent's list, so both come before the
        // erase takes effect.
        Forget(s, it);
        auto& sib = it->parent->children;
        sib.erase(sib.begin() + IndexIn(it));
    }
    // The caret was inside the deleted branch. The parent is told of a change to no item, and no
    // other item is chosen in its place.
    if (hadCaret && s->caret == nullptr)
        Notify(d, TVN_SELCHANGED, TVC_UNKNOWN, nullptr, nullptr);
    if ((d = Data(hw)) != nullptr)
        UpdateTree(d);
    return TRUE;
}

// Builds the node from the fields named in the mask, finds its place among the siblings and
// registers it in live. Returns null when the structure is missing or the parent handle is
// unknown.
HTREEITEM Insert(WndData* d, const TVINSERTSTRUCT* ins)
{
    TreeState* s = TreeSt(d);
    if (ins == nullptr)
        return nullptr;
    TreeNode* parent = ParentOf(s, ins->hParent);
    if (parent == nullptr)
        return nullptr;
    auto item = std::make_unique<TreeNode>();
    const TVITEM& t = ins->item;
    if ((t.mask & TVIF_TEXT) != 0)
        item->text = TextOf(t.pszText);
    if ((t.mask & TVIF_IMAGE) != 0)
        item->image = t.iImage;
    if ((t.mask & TVIF_SELECTEDIMAGE) != 0)
        item->selImage = t.iSelectedImage;
    if ((t.mask & TVIF_PARAM) != 0)
        item->param = t.lParam;
    // Bits outside stateMask start as zero.
    if ((t.mask & TVIF_STATE) != 0)
        item->state = t.state & t.stateMask;
    if ((t.mask & TVIF_CHILDREN) != 0)
        item->cChildren = t.cChildren;
    item->parent = parent;
    auto& sib = parent->children;
    // The end of the list is the default. It serves TVI_LAST and also an hInsertAfter that is
    // unknown or belongs to another parent.
    size_t at = sib.size();
    if (ins->hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (ins->hInsertAfter == TVI_SORT) {
        // Walks past smaller and equal texts, ignoring case: "banana" put into "apple", "Banana",
        // "cherry" lands at index 2, after its equal. This relies on the siblings being sorted
        // already.
        at = 0;
        while (at < sib.size() && QString::compare(ToQ(sib[at]->text), ToQ(item->text), Qt::CaseInsensitive) <= 0)
            ++at;
    } else if (TreeNode* after = TreeNodeOf(ins->hInsertAfter); ins->hInsertAfter != TVI_LAST && Live(s, after) && after->parent == parent) {
        at = static_cast<size_t>(IndexIn(after)) + 1;
    }
    // The address is taken before the move, which leaves item empty. The node itself does not
    // move, so the handle stays valid when siblings are inserted.
    TreeNode* raw = item.get();
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    s->live.insert(raw);
    // An item inserted as selected becomes the caret if there is none, without selection
    // notifications.
    if ((raw->state & TVIS_SELECTED) != 0 && s->caret == nullptr)
        s->caret = raw;
    UpdateTree(d);
    return TreeHandleOf(raw);
}

// Finds the item in the given relation to it, or null if there is none. The hidden root is never
// returned.
TreeNode* Next(WndData* d, TreeNode* it, UINT code)
{
    TreeState* s = TreeSt(d);
    auto sibling = [&](int delta) -> TreeNode* {
        // Guards the handle, because IndexIn reads the item's parent.
        if (!Live(s, it))
            return nullptr;
        const int i = IndexIn(it) + delta;
        auto& sib = it->parent->children;
        return i >= 0 && i < static_cast<int>(sib.size()) ? sib[static_cast<size_t>(i)].get() : nullptr;
    };
    switch (code) {
    case TVGN_ROOT: return s->root.children.empty() ? nullptr : s->root.children.front().get();
    case TVGN_NEXT: return sibling(1);
    case TVGN_PREVIOUS: return sibling(-1);
    // The parent of a top-level item is the hidden root, which is reported as null.
    case TVGN_PARENT: return Live(s, it) && it->parent != &s->root ? it->parent : nullptr;
    case TVGN_CHILD: {
        // ParentOf maps a null item to the hidden root, so the child of null is the first
        // top-level item.
        TreeNode* p = ParentOf(s, TreeHandleOf(it));
        return p != nullptr && !p->children.empty() ? p->children.front().get() : nullptr;
    }
    case TVGN_CARET: return s->caret;
    case TVGN_DROPHILITE: return s->drop;
    case TVGN_FIRSTVISIBLE: {
        const auto vis = VisibleItems(s);
        return vis.empty() ? nullptr : vis[static_cast<size_t>(FirstRow(d, vis))];
    }
    case TVGN_LASTVISIBLE: {
        const auto vis = VisibleItems(s);
        // The last item of the expanded tree, which may lie below the window's edge.
        return vis.empty() ? nullptr : vis.back();
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        const auto vis = VisibleItems(s);
        // The item is compared by address without being read, so an unknown handle, or an item in
        // a collapsed branch, simply gives null.
        auto p = std::find(vis.begin(), vis.end(), it);
        if (p == vis.end())
            return nullptr;
        if (code == TVGN_NEXTVISIBLE)
            return p + 1 == vis.end() ? nullptr : *(p + 1);
        return p == vis.begin() ? nullptr : *(p - 1);
    }
    default: return nullptr;
    }
}

// The defaults describe a point on no item. text is the label's box and is set together with item.
struct Hit {
    TreeNode* item = nullptr;
    UINT flags = TVHT_NOWHERE;
    QRect text;
};

// The label's box in client coordinates, where row counts from the first row shown. At depth 1
// with TVS_LINESATROOT, an indent of 19, no state images and icons 16 wide, x is 2 * 19 + 16 + 2 =
// 56. The 6 added to the text width makes room for the 3 pixels by which painting shifts the text.
QRect TextRect(WndData* d, TreeNode* it, int row)
{
    TreeState* s = TreeSt(d);
    const int h = ItemHeight(d);
    const bool rootLines = (d->style & TVS_LINESATROOT) != 0;
    int x = (Depth(it) + (rootLines ? 1 : 0)) * s->indent;
    int cx = 0, cy = 0;
    if (ImageList_GetIconSize(s->images[TVSIL_STATE], &cx, &cy))
        x += cx;
    if (ImageList_GetIconSize(s->images[TVSIL_NORMAL], &cx, &cy))
        x += cx + 2;
    const QFontMetrics fm(d->widget->font());
    return QRect(x, row * h, fm.horizontalAdvance(ToQ(it->text)) + 6, h);
}

// Tells which item and which part of its row lies under a point. It uses the same indent, icon and
// label measures as PaintTreeView, so a change to the layout has to be made in both.
Hit HitAt(WndData* d, QPoint p)
{
    TreeState* s = TreeSt(d);
    Hit hit;
    RECT rc;
    GetClientRect(d->handle, &rc);
    if (p.y() < 0) {
        hit.flags = TVHT_ABOVE;
        return hit;
    }
    if (p.y() >= rc.bottom) {
        hit.flags = TVHT_BELOW;
        return hit;
    }
    const auto vis = VisibleItems(s);
    // The row under the point counts from the first row shown: with first row 3, height 18 and y =
    // 40, it is 3 + 2 = 5.
    const int row = FirstRow(d, vis) + p.y() / ItemHeight(d);
    // The point is below the last item; hit still says TVHT_NOWHERE.
    if (row >= static_cast<int>(vis.size()))
        return hit;
    TreeNode* it = vis[static_cast<size_t>(row)];
    const QRect text = TextRect(d, it, p.y() / ItemHeight(d));
    hit.item = it;
    hit.text = text;
    // The button takes the last indent step before this edge. For a top-level item with
    // TVS_LINESATROOT and an indent of 19, that is x from 0 to 18.
    const int indentEnd = (Depth(it) + ((d->style & TVS_LINESATROOT) != 0 ? 1 : 0)) * s->indent;
    int cx = 0, cy = 0;
    const int icon = ImageList_GetIconSize(s->images[TVSIL_NORMAL], &cx, &cy) ? cx + 2 : 0;
    // The button is tested before the indent because it lies inside it. On an item without
    // children the same spot counts as indent.
    if (p.x() >= text.left() && p.x() <= text.right())
        hit.flags = TVHT_ONITEMLABEL;
    else if (p.x() >= text.left() - icon && p.x() < text.left())
        hit.flags = TVHT_ONITEMICON;
    else if (p.x() < indentEnd && p.x() >= indentEnd - s->indent && (!it->children.empty() || it->cChildren != 0) &&
             (d->style & TVS_HASBUTTONS) != 0)
        hit.flags = TVHT_ONITEMBUTTON;
    else if (p.x() < indentEnd)
        hit.flags = TVHT_ONITEMINDENT;
    else
        hit.flags = TVHT_ONITEMRIGHT;
    return hit;
}

void SortChildren(TreeNode* p, bool recurse, PFNTVCOMPARE fn, LPARAM data)
{
    // The stable sort keeps equal items in their old order. A program's function gets the two
    // items' params and its own data; without one the texts are compared, ignoring case.
    std::stable_sort(p->children.begin(), p->children.end(), [&](const auto& a, const auto& b) {
        return fn != nullptr ? fn(a->param, b->param, data) < 0 : QString::compare(ToQ(a->text), ToQ(b->text), Qt::CaseInsensitive) < 0;
    });
    // The same comparison is used on each level below.
    if (recurse)
        for (auto& c : p->children)
            SortChildren(c.get(), true, fn, data);
}

// What the shared label-editing templates need to know about a tree view: its state and item
// types, the notification codes, and how to check, describe, place and rename an item. BeginEdit
// and EndEdit bind the templates to it.
struct TreeLabels {
    using State = TreeState;
    using Item = TreeNode*;
    using DispInfo = NMTVDISPINFO;
    static constexpr Kind kKind = Kind::TreeView;
    static constexpr TreeNode* kNone = nullptr;
    static constexpr UINT kBegin = TVN_BEGINLABELEDIT, kEnd = TVN_ENDLABELEDIT;
    static TreeState* StateOf(WndData* d) { return TreeSt(d); }
    // The namespace is spelled out because the plain name would find this function again and
    // recurse without end.
    static bool Live(TreeState* s, TreeNode* it) { return kvwin::Live(s, it); }
    static std::wstring Text(TreeState*, TreeNode* it) { return it->text; }
    static void Describe(TreeState* s, TreeNode* it, TVITEM& item, bool begin)
    {
        // An item that has been deleted meanwhile is described as null instead of being read.
        FillItem(Live(s, it) ? it : nullptr, item, TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT | (begin ? TVIF_STATE : 0));
    }
    static QRect EditorBox(WndData* d, TreeState* s, TreeNode* it)
    {
        // Scrolls first, since the row worked out below depends on the first row shown.
        EnsureVisible(d, it);
        const auto vis = VisibleItems(s);
        const int row = static_cast<int>(std::find(vis.begin(), vis.end(), it) - vis.begin()) - FirstRow(d, vis);
        const QRect r = TextRect(d, it, row);
        // Leaves room for typing: a label 30 wide gets a box of 60, one of 80 gets 100.
        return QRect(r.left(), r.top(), std::max(r.width() + 20, 60), r.height());
    }
    static void SetText(TreeState*, TreeNode* it, const std::wstring& text) { it->text = text; }
    static void Update(WndData* d) { UpdateTree(d); }
};

HWND BeginEdit(WndData* d, TreeNode* it) { return BeginLabelEdit<TreeLabels>(d, it); }
void EndEdit(HWND tree, bool cancel) { EndLabelEdit<TreeLabels>(tree, cancel); }

void Click(WndData* d, UINT code, QPoint p)
{
    NMHDR nm{};
    (void)p;
    SendNotify(d, &nm, code);
}

}  // namespace

QWidget* CreateTreeView(WndData* d, QWidget* parent) { return NewPaintedControlWith<TreeState>(d, parent); }

// Draws the rows from the first one shown until the page or the items run out: button, icon, then
// label. Positions come from TextRect and the indent, as in HitAt.
void PaintTreeView(WndData* d, QPainter& p)
{
    TreeState* s = TreeSt(d);
    const auto vis = VisibleItems(s);
    const int first = FirstRow(d, vis);
    // One row more than the whole ones, for the row cut by the bottom edge.
    const int per = PerPage(d) + 1;
    const int h = ItemHeight(d);
    p.setFont(d->widget->font());
    // Without the focus a selected item is drawn plain, unless TVS_SHOWSELALWAYS is set. A drop
    // target is highlighted either way.
    const bool focused = GetFocus() == d->handle || (d->style & TVS_SHOWSELALWAYS) != 0;
    for (int r = 0; r < per && first + r < static_cast<int>(vis.size()); ++r) {
        TreeNode* it = vis[static_cast<size_t>(first + r)];
        const QRect text = TextRect(d, it, r);
        const int indentEnd = (Depth(it) + ((d->style & TVS_LINESATROOT) != 0 ? 1 : 0)) * s->indent;
        // A top-level item without TVS_LINESATROOT has no indent and so no space for a button.
        if ((d->style & TVS_HASBUTTONS) != 0 && (!it->children.empty() || it->cChildren != 0) && indentEnd > 0) {
            // Centres the button in the last indent step: with an indent of 19 it starts 5 pixels
            // into the step.
            const QRect box(indentEnd - s->indent + (s->indent - 9) / 2, r * h + (h - 9) / 2, 8, 8);
            p.setPen(Qt::gray);
            p.drawRect(box);
            p.setPen(Qt::black);
            p.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
            // The upright stroke turns the minus into a plus.
            if (!Expanded(it))
                p.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
        }
        int cx = 0, cy = 0;
        if (ImageList_GetIconSize(s->images[TVSIL_NORMAL], &cx, &cy)) {
            QImage icon;
            // The image list draws to an HDC, so the icon goes into an image first and is then
            // painted with Qt.
            HDC dc = BeginItemImage(icon, QSize(cx, cy));
            const bool sel = (it->state & TVIS_SELECTED) != 0;
            ImageList_Draw(s->images[TVSIL_NORMAL], sel ? it->selImage : it->image, dc, 0, 0, ILD_NORMAL);
            EndItemImage(dc);
            // Steps back over the icon's width and the gap of 2 that TextRect added.
            p.drawImage(text.left() - cx - 2, r * h + (h - cy) / 2, icon);
        }
        const bool hilite = ((it->state & TVIS_SELECTED) != 0 && focused) || (it->state & TVIS_DROPHILITED) != 0;
        if (hilite)
            p.fillRect(text, QColor(GetRValue(GetSysColor(COLOR_HIGHLIGHT)), GetGValue(GetSysColor(COLOR_HIGHLIGHT)), GetBValue(GetSysColor(COLOR_HIGHLIGHT))));
        p.setPen(hilite ? Qt::white : Qt::black);
        QFont f = d->widget->font();
        f.setBold((it->state & TVIS_BOLD) != 0);
        p.setFont(f);
        p.drawText(text.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, ToQ(it->text));
    }
}

// Answers the tree's messages and turns mouse and keyboard input into the same operations. Once a
// call may have notified the parent, d and s can be stale, so d is fetched again through the
// window handle before further use.
LRESULT TreeViewProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    TreeState* s = TreeSt(d);
    const HWND h = d->handle;
    switch (msg) {
    case TVM_INSERTITEM:
        return reinterpret_cast<LRESULT>(Insert(d, reinterpret_cast<const TVINSERTSTRUCT*>(l)));
    case TVM_DELETEITEM:
        return DeleteItem(d, reinterpret_cast<HTREEITEM>(l));
    case TVM_GETCOUNT:
        // The hidden root is not in live and so is not counted.
        return static_cast<LRESULT>(s->live.size());
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(Next(d, reinterpret_cast<TreeNode*>(l), static_cast<UINT>(w)));
    case TVM_SELECTITEM: {
        auto* it = reinterpret_cast<TreeNode*>(l);
        // A null item passes, as it clears the caret, the drop target or the first visible item.
        if (it != nullptr && !Live(s, it))
            return FALSE;
        if (w == TVGN_CARET)
            return SelectCaret(d, it, TVC_UNKNOWN);
        if (w == TVGN_DROPHILITE) {
            // At most one item is the drop target here, so the old one loses its highlight first.
            if (Live(s, s->drop))
                s->drop->state &= ~TVIS_DROPHILITED;
            s->drop = it;
            if (it != nullptr)
                it->state |= TVIS_DROPHILITED;
            UpdateTree(d);
            return TRUE;
        }
        if (w == TVGN_FIRSTVISIBLE) {
            // Opens the ancestors so that the item has a row, then puts that row at the top.
            EnsureVisible(d, it);
            if ((d = Data(h)) != nullptr)
                TreeSt(d)->first = it;
            return TRUE;
        }
        return FALSE;
    }
    case TVM_GETITEM:
    case TVM_SETITEM: {
        auto* t = reinterpret_cast<TVITEM*>(l);
        if (t == nullptr || !Live(s, TreeNodeOf(t->hItem)))
            return FALSE;
        TreeNode* it = TreeNodeOf(t->hItem);
        if (msg == TVM_GETITEM) {
            if ((t->mask & TVIF_TEXT) != 0)
                CopyText(it->text, t->pszText, t->cchTextMax);
            if ((t->mask & TVIF_IMAGE) != 0)
                t->iImage = it->image;
            if ((t->mask & TVIF_SELECTEDIMAGE) != 0)
                t->iSelectedImage = it->selImage;
            if ((t->mask & TVIF_PARAM) != 0)
                t->lParam = it->param;
            if ((t->mask & TVIF_STATE) != 0)
                t->state = it->state & t->stateMask;
            // Has to agree with FillItem, so that queries and notifications report the same value.
            if ((t->mask & TVIF_CHILDREN) != 0)
                t->cChildren = it->children.empty() ? it->cChildren : 1;
            return TRUE;
        }
        if ((t->mask & TVIF_TEXT) != 0)
            it->text = TextOf(t->pszText);
        if ((t->mask & TVIF_IMAGE) != 0)
            it->image = t->iImage;
        if ((t->mask & TVIF_SELECTEDIMAGE) != 0)
            it->selImage = t->iSelectedImage;
        if ((t->mask & TVIF_PARAM) != 0)
            it->param = t->lParam;
        if ((t->mask & TVIF_CHILDREN) != 0)
            it->cChildren = t->cChildren;
        if ((t->mask & TVIF_STATE) != 0) {
            const UINT mask = t->stateMask;
            const UINT expandBits = mask & TVIS_EXPANDED;
            // Only bits in the mask change: a selected item (0x02) given state 0x10 with mask 0x10
            // ends as 0x12. TVIS_EXPANDED is left out here and handled by the next step.
            it->state = (it->state & ~(mask & ~TVIS_EXPANDED)) | (t->state & mask & ~TVIS_EXPANDED);
            // Setting the expanded state itself does not notify, as on Windows.
            if (expandBits != 0)
                it->state = (it->state & ~TVIS_EXPANDED) | (t->state & TVIS_EXPANDED);
            // Deselecting the caret item this way leaves the tree without a caret and sends no
            // notification. Setting the bit does not move the caret.
            if ((mask & TVIS_SELECTED) != 0 && (t->state & TVIS_SELECTED) == 0 && s->caret == it)
                s->caret = nullptr;
        }
        UpdateTree(d);
        return TRUE;
    }
    case TVM_GETITEMSTATE: {
        auto* it = reinterpret_cast<TreeNode*>(w);
        return Live(s, it) ? static_cast<LRESULT>(it->state & static_cast<UINT>(l)) : 0;
    }
    case TVM_EXPAND:
        return Expand(d, reinterpret_cast<TreeNode*>(l), static_cast<UINT>(w));
    case TVM_ENSUREVISIBLE:
        EnsureVisible(d, reinterpret_cast<TreeNode*>(l));
        return TRUE;
    case TVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(l);
        if (r == nullptr)
            return FALSE;
        // The caller passes the item in the rectangle's first bytes, so it is read before the
        // rectangle is overwritten.
        TreeNode* it = TreeNodeOf(*reinterpret_cast<HTREEITEM*>(r));
        if (!Live(s, it))
            return FALSE;
        const auto vis = VisibleItems(s);
        auto p = std::find(vis.begin(), vis.end(), it);
        // An item inside a collapsed branch has no rectangle.
        if (p == vis.end())
            return FALSE;
        const int row = static_cast<int>(p - vis.begin()) - FirstRow(d, vis);
        RECT rc;
        GetClientRect(h, &rc);
        // A nonzero w asks for the label alone, otherwise the full width of the row. An item
        // scrolled out above the window gets a negative row and top.
        const QRect q = w != 0 ? TextRect(d, it, row) : QRect(0, row * ItemHeight(d), rc.right, ItemHeight(d));
        *r = RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
        return TRUE;
    }
    case TVM_HITTEST: {
        auto* ht = reinterpret_cast<TVHITTESTINFO*>(l);
        if (ht == nullptr)
            return 0;
        const Hit hit = HitAt(d, QPoint(ht->pt.x, ht->pt.y));
        ht->flags = hit.flags;
        ht->hItem = TreeHandleOf(hit.item);
        return reinterpret_cast<LRESULT>(hit.item);
    }
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB: {
        TreeNode* p;
        PFNTVCOMPARE fn = nullptr;
        LPARAM data = 0;
        // Without a callback the parent handle comes directly in l; the other message wraps it in
        // a TVSORTCB with the function and its data.
        if (msg == TVM_SORTCHILDREN) {
            p = ParentOf(s, reinterpret_cast<HTREEITEM>(l));
        } else {
            auto* cb = reinterpret_cast<const TVSORTCB*>(l);
            if (cb == nullptr)
                return FALSE;
            p = ParentOf(s, cb->hParent);
            fn = cb->lpfnCompare;
            data = cb->lParam;
        }
        if (p == nullptr)
            return FALSE;
        SortChildren(p, w != 0, fn, data);
        UpdateTree(d);
        return TRUE;
    }
    case TVM_SETIMAGELIST:
        return SetImageListSlot(d, s->images, TVSIL_STATE, w, l, &UpdateTree);
    case TVM_GETIMAGELIST:
        // The bound keeps w inside the three slots.
        return w <= TVSIL_STATE ? reinterpret_cast<LRESULT>(s->images[w]) : 0;
    case TVM_GETVISIBLECOUNT:
        return PerPage(d);
    case TVM_GETINDENT:
        return s->indent;
    case TVM_SETINDENT:
        s->indent = std::max(static_cast<int>(w), 4);
        UpdateTree(d);
        return TRUE;
    case TVM_GETITEMHEIGHT:
        return ItemHeight(d);
    case TVM_SETITEMHEIGHT: {
        // The answer is the height in use before, even if it was the default. A new height of -1
        // restores the default.
        const int old = ItemHeight(d);
        s->itemHeight = static_cast<int>(w) == -1 ? 0 : static_cast<int>(w);
        UpdateTree(d);
        return old;
    }
    case TVM_EDITLABEL:
        return reinterpret_cast<LRESULT>(BeginEdit(d, reinterpret_cast<TreeNode*>(l)));
    case TVM_ENDEDITLABELNOW:
        EndEdit(h, w != 0);
        return TRUE;
    case TVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(s->edit);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        // A focus change notifies the parent, so the data is fetched again before the hit test.
        SetFocus(h);
        if ((d = Data(h)) == nullptr)
            return 0;
        const QPoint p(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
        const Hit hit = HitAt(d, p);
        // A right click is reported but does not move the caret.
        if (msg == WM_RBUTTONDOWN) {
            Click(d, NM_RCLICK, p);
            return 0;
        }
        // The button toggles the branch without moving the caret, and no drag starts from it.
        if (hit.item != nullptr && hit.flags == TVHT_ONITEMBUTTON) {
            Expand(d, hit.item, TVE_TOGGLE);
            return 0;
        }
        if (hit.item != nullptr && (hit.flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)) != 0)
            SelectCaret(d, hit.item, TVC_BYMOUSE);
        if ((d = Data(h)) == nullptr)
            return 0;
        // Selecting may have notified the parent, so the state is read anew. The item is stored
        // without a check, and the move handler tests it with Live.
        s = TreeSt(d);
        s->press = p;
        s->pressed = hit.item;
        s->dragged = false;
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->pressed != nullptr && !s->dragged && (w & MK_LBUTTON) != 0 && (d->style & TVS_DISABLEDRAGDROP) == 0) {
            const QPoint p(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
            // The pointer must move more than 4 pixels, counted across plus down: from (10, 10) to
            // (12, 12) is 4 and does not start a drag, to (13, 12) is 5 and does.
            if ((p - s->press).manhattanLength() > 4 && Live(s, s->pressed)) {
                // Set before the notification, so one press starts at most one drag even if the
                // handler causes more moves.
                s->dragged = true;
                NMTREEVIEW nm{};
                FillItem(s->pressed, nm.itemNew, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
                // Reports the point where the button went down, not the present one.
                nm.ptDrag = POINT{s->press.x(), s->press.y()};
                SendNotify(d, &nm.hdr, TVN_BEGINDRAG);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        // The end of a drag is not reported as a click.
        if (!s->dragged)
            Click(d, NM_CLICK, QPoint(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))));
        if ((d = Data(h)) != nullptr) {
            TreeSt(d)->pressed = nullptr;
            TreeSt(d)->dragged = false;
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        const QPoint p(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
        const Hit hit = HitAt(d, p);
        // The parent may take the double click (nonzero) and keep the item as it is.
        NMHDR nm{};
        const LRESULT took = SendNotify(d, &nm, NM_DBLCLK);
        // Expand checks the item with Live, so it may have been deleted by the handler.
        if (took == 0 && (d = Data(h)) != nullptr && hit.item != nullptr && (hit.flags & TVHT_ONITEM) != 0)
            Expand(d, hit.item, TVE_TOGGLE);
        return 0;
    }
    case WM_KEYDOWN: {
        struct {
            NMHDR hdr;
            WORD wVKey;
            UINT flags;
        } kd{};
        kd.wVKey = static_cast<WORD>(w);
        // The parent sees the key first; the caret is read afterwards because the handler may have
        // moved it.
        SendNotify(d, &kd.hdr, TVN_KEYDOWN);
        if ((d = Data(h)) == nullptr)
            return 0;
        s = TreeSt(d);
        TreeNode* cur = s->caret;
        TreeNode* to = nullptr;
        switch (w) {
        case VK_UP: to = Next(d, cur, TVGN_PREVIOUSVISIBLE); break;
        // With no caret yet, Down starts at the first item, while Up finds nothing and does
        // nothing.
        case VK_DOWN: to = cur == nullptr ? Next(d, nullptr, TVGN_ROOT) : Next(d, cur, TVGN_NEXTVISIBLE); break;
        case VK_HOME: to = Next(d, nullptr, TVGN_ROOT); break;
        case VK_END: to = Next(d, nullptr, TVGN_LASTVISIBLE); break;
        case VK_LEFT:
            // Left closes an open item and otherwise goes to its parent. Right opens a closed item
            // and otherwise goes to its first child.
            if (cur != nullptr && Expanded(cur))
                Expand(d, cur, TVE_COLLAPSE);
            else
                to = Next(d, cur, TVGN_PARENT);
            break;
        case VK_RIGHT:
            if (cur != nullptr && !Expanded(cur))
                Expand(d, cur, TVE_EXPAND);
            else
                to = Next(d, cur, TVGN_CHILD);
            break;
        case VK_F2:
            if (cur != nullptr && (d->style & TVS_EDITLABELS) != 0)
                BeginEdit(d, cur);
            break;
        default: break;
        }
        // to is set in the branches that only look up an item; expanding and editing leave it
        // null, so the caret is not moved again.
        if (to != nullptr && (d = Data(h)) != nullptr)
            SelectCaret(d, to, TVC_BYKEYBOARD);
        return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_VSCROLL: {
        const auto vis = VisibleItems(s);
        const int first = ScrolledFirstRow(msg, w, FirstRow(d, vis), static_cast<int>(vis.size()), PerPage(d));
        // Scrolling changes only the first item shown. The caret stays, even when it leaves the
        // window.
        s->first = vis.empty() ? nullptr : vis[static_cast<size_t>(first)];
        UpdateTree(d);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return NotifyFocusChange(d, msg, &UpdateTree);
    default:
        // Hands the message back to the caller as not processed.
        handled = false;
        return 0;
    }
}

}  // namespace kvwin
