// The project bar and tree: file kinds, item kinds, captions and pictures,
// a workspace shown with its drawings, pages and folders, page items kept
// in step with inserts and removals, and what mouse, keys and menus send.

#include "document/FileInfomation.h"
#include "files/ProjectTreeLink.h"
#include "files/WorkspaceFile.h"
#include "files/tests/DrawingFixture.h"
#include "files/tests/ProjectBarFixture.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"

namespace {

TEST(ProjectItems, FileKindsByExtension)
{
    const struct {
        const wchar_t* path;
        int kind;
    } cases[] = {{L"a.mpw", 0}, {L"A.PRJ", 0}, {L"x\\b.Pdn", 1}, {L"c.CLP", 2}, {L"d.ZMN", 5}, {L"e.txt", 9},
                 {L"f.xls", 11}, {L"g.PRW", 16}, {L"h.PDW", 17}, {L"i.PTW", 21}, {L"j.PDG", 24}, {L"k.abc", 25},
                 {L"dir.v1\\noext", 25}};
    // The extension counts in any case, and an unknown one gives 25. In the last path the point
    // belongs to the folder name, so the file has no extension and also gets 25.
    for (const auto& c : cases)
        EXPECT_EQ(GetProjectFileKind(c.path), c.kind) << c.path;
    for (int kind : {0, 16, 21})
        EXPECT_TRUE(IsProjectWorkspaceKind(kind));
    for (int kind : {1, 2, 5, 12, 17, 23, 24})
        EXPECT_TRUE(IsProjectDrawingKind(kind));
    EXPECT_FALSE(IsProjectDrawingKind(3));
}

TEST(ProjectItems, PageImagesByKindOriginalAndDifferences)
{
    // One row for each page kind. The columns are: no original, an original time set, and an
    // original that differs. Kind 1 thus gives 7, 25 or 35, while kinds 7 to 9 have a single
    // picture for all three.
    const int expected[10][3] = {{4, 24, 34}, {7, 25, 35}, {18, 26, 36}, {5, 27, 37}, {6, 28, 38},
                                 {19, 29, 39}, {8, 30, 40}, {9, 9, 9}, {10, 10, 10}, {11, 11, 11}};
    for (WORD kind = 0; kind < 10; ++kind) {
        for (int column = 0; column < 3; ++column) {
            CPageInfo info;
            info.pageKind = kind;
            info.m_tmOriginal = column > 0 ? 1234 : 0;
            info.m_bOriginalDiffers = column == 2;
            EXPECT_EQ(GetPageImage(info, TRUE), expected[kind][column]) << kind << "/" << column;
            // With FALSE as the second argument the picture is 3, whatever the kind or the
            // original.
            EXPECT_EQ(GetPageImage(info, FALSE), 3);
        }
    }
    CPageInfo marked;
    marked.m_bMarking = 1;
    marked.m_tmOriginal = 5;
    // The marking wins over the original: the time is set as in the second column, yet the result
    // is 20, which is not in the table.
    EXPECT_EQ(GetPageImage(marked, TRUE), 20);
}

TEST(ProjectItems, PageNumbersAndCaptions)
{
    // The page number is made of the digits before the first point. Text without digits there
    // gives 0, and so does "0.x"; pages count from 1, so 0 can stand for no page.
    const struct {
        const wchar_t* text;
        int page;
    } cases[] = {{L"3.Empty", 3}, {L"12.Main (x)", 12}, {L".5", 0}, {L"Drawing", 0}, {L"a.pdn", 0}, {L"0.x", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetPageNumberOfText(c.text), c.page) << c.text;
    // A drawing has its title in round brackets and a workspace its remarks in square ones. If the
    // text is empty, the brackets and the space before them are left out as well.
    EXPECT_EQ(MakeDrawingCaption(L"a.PDN", L"Pump"), L"a.PDN (Pump)");
    EXPECT_EQ(MakeDrawingCaption(L"a.PDN", L""), L"a.PDN");
    EXPECT_EQ(MakeWorkspaceCaption(L"W.MPW", L"line 2"), L"W.MPW [line 2]");
    EXPECT_EQ(MakeWorkspaceCaption(L"W.MPW", L""), L"W.MPW");
}

TEST(ProjectItems, ContextMenuByItemKind)
{
    // A page has a menu only when it is in use and is the single selected item, so each of these
    // conditions is broken once in the table. A command of 0 means that the function must return
    // no entries.
    const struct {
        int kind;
        BOOL used;
        UINT selected;
        UINT command;  // 0: no menu
    } cases[] = {{kItemRoot, TRUE, 1, 33556},      {kItemWorkspace, TRUE, 1, 32796}, {kItemTopDrawing, TRUE, 1, 32796},
                 {kItemTopOldDrawing, TRUE, 1, 32796}, {kItemDrawing, TRUE, 1, 0},     {kItemPage, TRUE, 1, 32795},
                 {kItemPage, FALSE, 1, 0},          {kItemPage, TRUE, 2, 0},          {kItemOtherFile, TRUE, 1, 33192},
                 {kItemFolder, TRUE, 1, 0},         {kItemDrawingBranch, TRUE, 1, 0}};
    for (const auto& c : cases) {
        CProjectBar::MenuEntry entries[2];
        const int n = CProjectBar::GetContextMenuEntries(c.kind, c.used, c.selected, entries);
        EXPECT_EQ(n, c.command ? 1 : 0) << c.kind;
        if (n == 1) {
            EXPECT_EQ(entries[0].command, c.command) << c.kind;
        }
    }
}

// A workspace with two drawings, a listed folder (a text file, a subfolder
// and a drawing that is not shown) and a listed file that is gone.
struct WorkspaceOnDisk {
    ResourceScope resources;
    KvScratchFolder folder;
    CString workspace;
    WorkspaceOnDisk()
    {
        // Creates docs along with sub. The file gone.xls is listed further down but never created,
        // which makes it the missing one.
        std::filesystem::create_directories(folder.Native("docs/sub"));
        KvWriteTestDrawing(folder.File("A.PDW"), {{KvPageRecord(L"Main"), {}}, {KvPageRecord(L"Second", 7), {}}});
        KvWriteTestDrawing(folder.File("B.PDW"), {{KvPageRecord(L"Only"), {}}});
        KvWriteTestDrawing(folder.File("docs/hidden.PDW"), {{KvPageRecord(L"x"), {}}});
        KvWriteBytes(folder.File("docs/notes.txt"), "n");
        CWorkspaceFields fields;
        fields.m_strName = L"W";
        fields.m_strRemarks = L"north";
        workspace = folder.File("W.MPW");
        EXPECT_TRUE(WriteNewWorkspaceFile(workspace, fields));
        KvWriteBytes(workspace, KvReadBytes(workspace) + "");
        std::string text = KvReadBytes(workspace);
        const std::string begin = "BEGIN_CONTROL_DRAWINGS\r\n\r\n";
        // The new workspace file has an empty drawing list, so the entries go in right after its
        // opening line and the blank line that follows. The paths are relative to the workspace's
        // own folder.
        text.insert(text.find(begin) + begin.size(),
                    "\tFILE:.\\A.PDW\r\n\tFILE:.\\B.PDW\r\n\tFILE:.\\docs\r\n\tFILE:.\\gone.xls\r\n");
        KvWriteBytes(workspace, text);
    }
};

// Paths match in any case; each top-level entry is looked at before its
// members, the members before the next top-level entry.
TEST(ProjectBar, EntriesAreFoundByPathInAnyCase)
{
    CProjectBar bar;  // owns the entries and their members
    auto entry = [](const wchar_t* path) {
        auto* e = new CFileInfomation;
        e->m_strPath = path;
        return e;
    };
    auto* first = entry(L"/w/one.mpw");
    auto* child = entry(L"/w/shared.pdn");
    first->m_Children.AddTail(child);
    auto* second = entry(L"/w/shared.pdn");
    bar.m_lstEntries.AddTail(first);
    bar.m_lstEntries.AddTail(second);
    EXPECT_EQ(bar.FindProjectEntry(L"/W/ONE.MPW"), first);
    EXPECT_EQ(bar.FindProjectEntry(L"/w/Shared.pdn"), child);
    EXPECT_EQ(bar.FindProjectEntry(L"/w/other.pdn"), nullptr);
}

TEST(ProjectBar, WorkspaceShowsDrawingsPagesAndFolders)
{
    WorkspaceOnDisk disk;
    ProjectBarWindow w;
    EXPECT_EQ(w.Tree().GetItemText(w.bar.GetRootTreeItem()), L"Workspace");
    ASSERT_TRUE(w.bar.AddToProjectBar(disk.workspace, FALSE));

    HTREEITEM ws = w.Tree().GetChildItem(w.bar.GetRootTreeItem());
    ASSERT_NE(ws, nullptr);
    // The brackets hold the remarks; the workspace's name field, "W", does not appear in the
    // caption.
    EXPECT_EQ(w.Tree().GetItemText(ws), L"W.MPW [north]");
    EXPECT_EQ(w.Image(ws), 1);
    EXPECT_EQ(w.bar.GetItemKind(ws), kItemWorkspace);
    EXPECT_EQ(w.Texts(ws), (std::vector<CString>{L"Drawing", L"Other files"}));

    HTREEITEM drawings = w.Tree().GetChildItem(ws);
    HTREEITEM others = w.Tree().GetNextSiblingItem(drawings);
    EXPECT_EQ(w.bar.GetItemKind(drawings), kItemDrawingBranch);
    EXPECT_EQ(w.bar.GetItemKind(others), kItemOtherBranch);
    EXPECT_EQ(w.Texts(drawings), (std::vector<CString>{L"A.PDW", L"B.PDW"}));
    HTREEITEM a = w.Tree().GetChildItem(drawings);
    EXPECT_EQ(w.bar.GetItemKind(a), kItemDrawing);
    EXPECT_EQ(w.Image(a), 2);
    const std::vector<CString> pages = w.Texts(a);
    ASSERT_EQ(pages.size(), 2u);
    // The number in the item text is what links an item to its page, so it must be right whatever
    // else the caption shows.
    EXPECT_EQ(GetPageNumberOfText(pages[0]), 1);
    EXPECT_EQ(GetPageNumberOfText(pages[1]), 2);
    HTREEITEM second = w.bar.FindPageItem(w.bar.GetRootTreeItem(), disk.folder.File("A.PDW"), 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(w.bar.GetItemKind(second), kItemPage);
    // The page was written with kind 7, whose picture is 9 with or without an original.
    EXPECT_EQ(w.Image(second), 9);  // a drafting page

    // The folder shows its text file and subfolder, not its drawing; the
    // missing file is still listed as another file.
    const std::vector<CString> other = w.Texts(others);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(other[0], L"docs");
    EXPECT_EQ(other[1], L"gone.xls");
    HTREEITEM docs = w.Tree().GetChildItem(others);
    EXPECT_EQ(w.bar.GetItemKind(docs), kItemFolder);
    EXPECT_EQ(w.Image(docs), 46);
    EXPECT_EQ(w.Texts(docs), (std::vector<CString>{L"notes.txt", L"sub"}));
    EXPECT_EQ(w.Image(w.Tree().GetNextSiblingItem(docs)), 14);
    EXPECT_EQ(w.Image(w.Tree().GetChildItem(docs)), 12);

    // The entries: folder finds are unlisted, so the rewrite keeps the file's own lines.
    CFileInfomation* entry = w.bar.FindProjectEntry(disk.workspace);
    ASSERT_NE(entry, nullptr);
    // The six members are A.PDW, B.PDW, docs and gone.xls from the file, and notes.txt and sub
    // found in the folder. The hidden drawing in docs gets no entry.
    EXPECT_EQ(entry->m_Children.GetCount(), 6);
    ASSERT_TRUE(RewriteWorkspaceFile(*entry));
    const std::string text = KvReadBytes(disk.workspace);
    // The blank line and END are part of the text searched for, so an extra entry after gone.xls
    // would make the check fail.
    EXPECT_NE(text.find("\tFILE:.\\A.PDW\r\n\tFILE:.\\B.PDW\r\n\tFILE:.\\docs\r\n\tFILE:.\\gone.xls\r\n\r\nEND"),
              std::string::npos);
    EXPECT_EQ(text.find("notes.txt"), std::string::npos);

    // Adding the same workspace or drawing again updates, never doubles.
    ASSERT_TRUE(w.bar.AddToProjectBar(disk.workspace, FALSE));
    ASSERT_TRUE(w.bar.AddToProjectBar(disk.folder.File("B.PDW"), FALSE));
    ASSERT_TRUE(w.bar.AddToProjectBar(disk.folder.File("B.PDW"), FALSE));
    EXPECT_EQ(w.bar.CountChildItems(w.bar.GetRootTreeItem()), 1) << "B is found inside the workspace";
    // An unknown extension is refused with FALSE. A drawing that cannot be read answers TRUE but
    // adds no item, so TRUE alone does not prove that something was added.
    EXPECT_FALSE(w.bar.AddToProjectBar(disk.folder.File("x.abc"), FALSE));
    EXPECT_TRUE(w.bar.AddToProjectBar(disk.folder.File("junk.PDN"), FALSE));  // unreadable: left out
    EXPECT_EQ(w.bar.CountChildItems(w.bar.GetRootTreeItem()), 1);

    // Expanding swaps the branch and folder pictures, and only those.
    for (HTREEITEM item : {drawings, docs, a}) {
        const int shown = w.Image(item);
        // An item may be open or closed when the loop reaches it, so both pictures are worked out
        // from the one shown. For docs, 46 gives closed 46 and open 47; a drawing with 2 gives 2
        // for both, which means no change.
        const int closed = shown == 17 ? 16 : shown == 47 ? 46 : shown;
        const int open = closed == 16 ? 17 : closed == 46 ? 47 : closed;
        // The handler is called directly with a notification filled in by hand, of which only the
        // item and the action are set. The branch itself is not expanded.
        NMTREEVIEW nm{};
        nm.itemNew.hItem = item;
        LRESULT result = 0;
        nm.action = TVE_COLLAPSE;
        w.bar.OnItemExpanded(&nm.hdr, &result);
        EXPECT_EQ(w.Image(item), closed);
        nm.action = TVE_EXPAND;
        w.bar.OnItemExpanded(&nm.hdr, &result);
        EXPECT_EQ(w.Image(item), open);
    }
    EXPECT_EQ(w.Image(a), 2);
}

TEST(ProjectBar, PageItemsFollowInsertsAppendsAndRemovals)
{
    ResourceScope resources;
    KvScratchFolder folder;
    std::vector<KvTestPage> five;
    for (int i = 0; i < 5; ++i)
        five.push_back({KvPageRecord(L"P"), {}});
    const CString path = folder.File("D.PDN");
    KvWriteTestDrawing(path, five);
    ProjectBarWindow w;
    ASSERT_TRUE(w.bar.AddToProjectBar(path, FALSE));
    HTREEITEM drawing = w.bar.FindDrawingItem(w.bar.GetRootTreeItem(), path);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(w.bar.GetItemKind(drawing), kItemTopDrawing);
    ASSERT_EQ(w.bar.CountChildItems(drawing), 5);

    auto numbers = [&] {
        std::vector<int> out;
        for (const CString& t : w.Texts(drawing))
            out.push_back(GetPageNumberOfText(t));
        return out;
    };
    HTREEITEM oldSecond = w.bar.FindPageItem(w.bar.GetRootTreeItem(), path, 2);
    // Three empty items go in front of page 2, so the old page 2 becomes 5. The items behind the
    // gap get new numbers but are not created again, which the handle compared below shows.
    w.bar.InsertEmptyPageItems(path, 2, 3);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(w.Texts(drawing)[1], L"2.Empty");
    EXPECT_EQ(w.Texts(drawing)[3], L"4.Empty");
    EXPECT_EQ(w.bar.FindPageItem(w.bar.GetRootTreeItem(), path, 5), oldSecond);

    w.bar.InsertEmptyPageItems(path, 9, 2);  // beyond the end: appended
    EXPECT_EQ(w.Texts(drawing)[8], L"9.Empty");
    EXPECT_EQ(w.Texts(drawing)[9], L"10.Empty");
    // The drawing already has ten page items, so there is nothing to append and the count stays at
    // 10.
    w.bar.AppendEmptyPageItems(drawing, 10, 10);
    EXPECT_EQ(w.bar.CountChildItems(drawing), 10);

    // One of the empty items goes and the rest close up: the old second page moves from 5 to 4,
    // and nine items are left.
    w.bar.RemovePageItem(path, 2);
    w.bar.RemovePageItem(path, 40);  // none: nothing
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(w.bar.FindPageItem(w.bar.GetRootTreeItem(), path, 4), oldSecond);

    // A refresh reads the file again: five pages, the items kept in place.
    // Surplus items go from the first on; the rest keep their identity.
    HTREEITEM last = w.Tree().GetChildItem(drawing);
    while (HTREEITEM next = w.Tree().GetNextSiblingItem(last))
        last = next;
    // The file still has its five pages, since the inserts and removals above changed only the
    // tree. Four of the nine items are surplus and go from the front, so the item that was page 9
    // is now page 5.
    w.bar.RefreshDrawingPages(path);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(w.bar.FindPageItem(w.bar.GetRootTreeItem(), path, 5), last);
    // A drawing that cannot be read keeps its items.
    KvWriteBytes(path, "broken");
    w.bar.RefreshDrawingPages(path);
    EXPECT_EQ(w.bar.CountChildItems(drawing), 5);
}

TEST(ProjectBar, KeysMouseAndMenusReachTheFrame)
{
    WorkspaceOnDisk disk;
    ProjectBarWindow w;
    CScriptedUser user;
    ASSERT_TRUE(w.bar.AddToProjectBar(disk.folder.File("A.PDW"), FALSE));
    HTREEITEM drawing = w.bar.FindDrawingItem(w.bar.GetRootTreeItem(), disk.folder.File("A.PDW"));
    HTREEITEM page2 = w.bar.FindPageItem(w.bar.GetRootTreeItem(), disk.folder.File("A.PDW"), 2);
    ASSERT_NE(page2, nullptr);
    // A page item has a place on screen only while its drawing is expanded, and the context menu
    // part below needs that place.
    w.Tree().Expand(drawing, TVE_EXPAND);

    // Keys before dispatch: Enter and the Ctrl letters in either case.
    const struct {
        UINT key;
        BOOL ctrl;
        UINT command;
    } keys[] = {{VK_RETURN, FALSE, 32795}, {'B', TRUE, 33316}, {'C', TRUE, 33134}, {'V', TRUE, 33135}, {'C', FALSE, 0}};
    for (const auto& k : keys) {
        w.frame->commands.clear();
        // The handler takes the state of Ctrl from the keyboard and not from the message, so it is
        // set before the call. It is released afterwards so that it does not carry over into the
        // next case.
        KvUserSetKeyDown(VK_CONTROL, k.ctrl);
        MSG msg{};
        msg.hwnd = w.Tree().GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = k.key;
        // Called directly, since this is the step a message loop takes before it dispatches a key.
        // The last case is a plain C, which must not send the copy command.
        w.Tree().PreTranslateMessage(&msg);
        KvUserSetKeyDown(VK_CONTROL, FALSE);
        EXPECT_EQ(w.frame->commands, k.command ? std::vector<UINT>{k.command} : std::vector<UINT>{}) << k.key;
    }
    // The tree's own key handler: Up and Down preview, others go to the frame.
    w.frame->commands.clear();
    w.Tree().SelectItem(page2);
    // SendMessage goes straight to the window and skips PreTranslateMessage, so this reaches the
    // tree's own key handler. Up sends only the command, and Q only the message with the key in
    // wParam.
    w.Tree().SendMessage(WM_KEYDOWN, VK_UP);
    w.Tree().SendMessage(WM_KEYDOWN, 'Q');
    EXPECT_EQ(w.frame->commands, (std::vector<UINT>{33321}));
    ASSERT_EQ(w.frame->messages.size(), 1u);
    EXPECT_EQ(w.frame->messages[0], std::make_pair(0x81E7u, static_cast<WPARAM>('Q')));

    // Double-click on a page: replace by the option, inverted with Shift.
    w.frame->messages.clear();
    w.bar.OpenItem(page2);
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    w.bar.OpenItem(page2);
    KvUserSetKeyDown(VK_SHIFT, FALSE);
    w.host.replace = FALSE;
    w.bar.OpenItem(page2);
    // The flag means a new window. Replace on gives FALSE, replace on with Shift gives TRUE, and
    // replace off without Shift gives TRUE again.
    EXPECT_EQ(w.host.pages, (std::vector<std::pair<int, BOOL>>{{2, FALSE}, {2, TRUE}, {2, TRUE}}));
    EXPECT_EQ(w.frame->messages.size(), 3u) << "the preview closes each time";

    // Context menu on the page item: it becomes the only selection and offers Open.
    CRect rect;
    // The item rectangle is in the tree's client coordinates, but a context menu gets its point in
    // screen coordinates, hence the conversion below.
    w.Tree().GetItemRect(page2, &rect, TRUE);
    CPoint screen = rect.CenterPoint();
    w.Tree().ClientToScreen(&screen);
    // With nothing selected, the page can only end up selected if the menu handler selects the
    // item under the point.
    w.Tree().ClearSelection();
    w.frame->commands.clear();
    // The choice has to be queued first, because the menu call waits for an answer. The chosen
    // command is then delivered as a message, so the queue is pumped before the commands are
    // compared.
    user.QueuePopupMenuChoice(32795);
    w.bar.OnContextMenu(&w.bar, screen);
    CScriptedUser::Pump();
    EXPECT_EQ(w.frame->commands, (std::vector<UINT>{32795}));
    EXPECT_TRUE(w.Tree().IsSelected(page2));
    // With another page selected too, a page has no menu.
    HTREEITEM page1 = w.bar.FindPageItem(w.bar.GetRootTreeItem(), disk.folder.File("A.PDW"), 1);
    w.Tree().SelectItems(page1, page2);
    ASSERT_EQ(w.bar.GetSelectedCount(), 2u);
    w.frame->commands.clear();
    // A choice is waiting again, so if a menu did come up its command would be recorded. An empty
    // list therefore shows that there was no menu.
    user.QueuePopupMenuChoice(32795);
    w.bar.OnContextMenu(&w.bar, screen);
    CScriptedUser::Pump();
    EXPECT_TRUE(w.frame->commands.empty());
}

TEST(ProjectBar, OtherFilesOpenThroughTheShell)
{
    WorkspaceOnDisk disk;
    ProjectBarWindow w;
    CScriptedUser user;
    ASSERT_TRUE(w.bar.AddToProjectBar(disk.workspace, FALSE));
    CFileInfomation* entry = w.bar.FindProjectEntry(disk.workspace);
    ASSERT_NE(entry, nullptr);
    // The first child of the branch is the docs folder, and the missing file comes after it.
    HTREEITEM gone = w.Tree().GetNextSiblingItem(w.Tree().GetChildItem(entry->m_hOtherBranch));
    ASSERT_EQ(w.bar.GetItemKind(gone), kItemOtherFile);

    // A result above 32 is success and stays silent. 2 and 3 complain about the path, 31 passes
    // the file on to OpenWith without a box, and 8 stands for the other errors with their general
    // message.
    const struct {
        INT_PTR result;
        const wchar_t* message;  // null: none
        size_t openWith;
    } cases[] = {{42, nullptr, 0}, {2, L"The specified path name is invalid.", 0},
                 {3, L"The specified path name is invalid.", 0}, {31, nullptr, 1}, {8, L"It failed in the opening.", 0}};
    for (const auto& c : cases) {
        user.ClearMessageBoxes();
        w.host.openedWith.clear();
        w.host.shellResult = c.result;
        w.bar.OpenItem(gone);
        // The workspace lists the file as .\gone.xls, but the shell must get the full path.
        EXPECT_EQ(w.host.opened.back(), disk.folder.File("gone.xls"));
        EXPECT_EQ(w.host.openedWith.size(), c.openWith) << c.result;
        if (c.message)
            EXPECT_EQ(user.LastMessageBoxText(), c.message) << c.result;
        else
            EXPECT_TRUE(user.MessageBoxes().empty()) << c.result;
    }
    // Drawings and workspaces are not handed to the shell.
    const size_t before = w.host.opened.size();
    // The first child of the drawing branch is A.PDW and the next call takes the workspace item
    // itself. Neither may add to what the shell was asked to open.
    w.bar.OpenItem(w.Tree().GetChildItem(entry->m_hDrawingBranch));
    w.bar.OpenItem(entry->m_hItem);
    EXPECT_EQ(w.host.opened.size(), before);
}

TEST(ProjectBar, MissingWorkspaceShowsItsPathAndTellsTheFrameOnClick)
{
    ResourceScope resources;
    ProjectBarWindow w;
    CFileInfomation* entry = w.bar.AddMissingWorkspace(L"/nowhere/Lost.MPW");
    ASSERT_NE(entry, nullptr);
    // With no file to read, the item shows the whole path, where a workspace that was found shows
    // its file name and remarks.
    EXPECT_EQ(w.Tree().GetItemText(entry->m_hItem), L"/nowhere/Lost.MPW");
    EXPECT_EQ(w.Image(entry->m_hItem), 53);
    EXPECT_TRUE(entry->m_bMissing);
    CRect rect;
    // The root must be open, or the item below it would have no rectangle to click on.
    w.Tree().Expand(w.bar.GetRootTreeItem(), TVE_EXPAND);
    w.Tree().GetItemRect(entry->m_hItem, &rect, TRUE);
    // A click is a press and a release at the same point, here the centre of the item's text, so
    // both messages are sent.
    w.Tree().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
    w.Tree().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
    ASSERT_FALSE(w.frame->messages.empty());
    // The message carries the entry itself as a pointer, so the entry has to stay alive until the
    // frame has dealt with it.
    EXPECT_EQ(w.frame->messages.back(), std::make_pair(0x844Cu, reinterpret_cast<WPARAM>(entry)));
}

}  // namespace

namespace {

TEST(ProjectTreeLink, DocumentCallsReachTheBar)
{
    WorkspaceOnDisk disk;
    ProjectBarWindow w;
    const CString path = disk.folder.File("A.PDW");
    ASSERT_TRUE(w.bar.AddToProjectBar(path, FALSE));
    // Installing the link and giving it a bar are separate steps. In between, the document's calls
    // already arrive here and must cope with having no bar.
    InstallProjectTreeLink();
    // Without a bar the calls find nothing.
    EXPECT_FALSE(DocumentFrameLink().HasProjectEntry(path));
    SetProjectTreeLinkBar(&w.bar);
    EXPECT_TRUE(DocumentFrameLink().HasProjectEntry(path));
    EXPECT_FALSE(DocumentFrameLink().HasProjectEntry(disk.folder.File("other.PDW")));

    DocumentFrameLink().SetProjectTreeImage(path, 21);
    EXPECT_EQ(w.Image(w.bar.FindDrawingItem(w.bar.GetRootTreeItem(), path)), 21);
    CPageInfo marked = KvPageRecord(L"Main");
    marked.m_bMarking = 1;
    // The picture is worked out again from the record passed in, not from the file, where this
    // page is not marked. The marking gives picture 20.
    DocumentFrameLink().UpdateProjectPageItem(path, 1, marked);
    EXPECT_EQ(w.Image(w.bar.FindPageItem(w.bar.GetRootTreeItem(), path, 1)), 20);
    DocumentFrameLink().SetProjectEntryTime(path, CTime(1700000000));
    EXPECT_EQ(w.bar.FindProjectEntry(path)->m_tmLastWrite, 1700000000);

    // The link is taken out while the bar still exists, since the bar is local to this test and
    // later calls must not reach it.
    RemoveProjectTreeLink();
    EXPECT_NE(&DocumentFrameLink(), static_cast<CDocumentFrameLink*>(&ProjectTreeFrameLink()));
}

}  // namespace
