#pragma once
// CProjectBar: the sizable docking bar that holds the project tree: the
// root "Workspace", open workspaces with their "Drawing" and "Other files"
// branches, drawings opened directly, other files and folders, and one item
// per page below every drawing. CProjectTree is its multiple-selection tree.
// The bar keeps the top-level entries (CFileInfomation) of what it shows;
// a workspace's members live in its children list.

#include "controls/TreeCtrlEx.h"
#include "platform/afx/MRCSizeControlBar.h"
#include "platform/core/ObList.h"
#include "platform/win/ImageList.h"

class CFileInfomation;
class CPageInfo;
class CProjectBar;
class CProjectBarHost;
class CAppProfile;
struct ZbnHeaderED;

// File kinds by extension: MPW and PRJ 0, PDN 1, CLP 2, STL 3, FTL 4, ZMN 5,
// SMB 6, FMT 7, SSG 8, TXT 9, DOC 10, XLS 11, ZMW 12, SMW 13, FMW 14, PRW 16,
// PDW 17, STW 18, FTW 19, PTW 21, SSW 22, ZMX 23, PDG 24, else 25.
int GetProjectFileKind(const CString& path);
BOOL IsProjectWorkspaceKind(int kind);
BOOL IsProjectDrawingKind(int kind);

// Item kinds of the tree.
enum {
    kItemNone = 0, kItemRoot = 1, kItemWorkspace = 2, kItemDrawing = 3, kItemTopDrawing = 4,
    kItemOldDrawing = 5, kItemTopOldDrawing = 6, kItemPage = 7, kItemDrawingBranch = 8,
    kItemOtherBranch = 9, kItemOtherFile = 10, kItemFolder = 11,
};

// Images of the picture strip (bitmap 716).
enum {
    kImageRoot = 0, kImageWorkspace = 1, kImageDrawing = 2, kImageEmptyPage = 3, kImageMarkedPage = 20,
    kImageStampedDrawing = 21, kImageBranch = 16, kImageBranchOpen = 17, kImageFolder = 46,
    kImageFolderOpen = 47, kImageMissingWorkspace = 53,
};

// The page item's image for a page record (used clear: the empty page).
int GetPageImage(const CPageInfo& info, BOOL used);
// The leading number of a page item's text; 0 when no "." follows the first character.
int GetPageNumberOfText(const CString& text);
// "%s (%s)" / "%s" and "%s [%s]" / "%s".
CString MakeDrawingCaption(const CString& fileName, const CString& drawingName);
CString MakeWorkspaceCaption(const CString& fileName, const CString& remarks);

class CProjectTree : public CTreeCtrlEx {
    DECLARE_DYNAMIC(CProjectTree)
public:
    CProjectTree() = default;
    CProjectBar* m_pProjectBar = nullptr;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The item under a client point when the point is on its text or image.
    HTREEITEM ItemOnLabel(CPoint point) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};

class CProjectBar : public CMRCSizeControlBar {
    DECLARE_DYNAMIC(CProjectBar)
public:
    static constexpr UINT kTreeId = 32772;
    static constexpr UINT kBitmapId = 716;

    CProjectBar();
    ~CProjectBar() override;

    // The frame's link; null restores the default one. The caller keeps it.
    void SetHost(CProjectBarHost* host);
    CProjectBarHost& Host() const;

    CProjectTree m_wndTree;
    CImageList m_imageList;
    HTREEITEM m_hRoot = nullptr;
    // Top-level entries in the order added; owned, with their children.
    CObList m_lstEntries;

    // ---- what the frame adds ----
    BOOL AddToProjectBar(const CString& path, BOOL select);
    CFileInfomation* AddTopLevelEntry(const CString& path, const ZbnHeaderED* header, const CString* name);
    CFileInfomation* AddChildEntry(const CString& path, const CString& name, CFileInfomation* workspace, int notListed);
    BOOL AddWorkspaceBranches(HTREEITEM item, CFileInfomation* workspace);
    HTREEITEM AddWorkspaceFile(const CString& path, CFileInfomation* workspace, BOOL select, HTREEITEM parent);
    int AddWorkspaceFolder(const CString& path, CFileInfomation* workspace, BOOL select, HTREEITEM parent, int depth,
                           BOOL reuse);
    HTREEITEM AddFolderEntry(const CString& path, CFileInfomation* workspace, BOOL select, HTREEITEM parent, int depth);
    // A workspace whose file is gone: its full path, image 53, missing flag.
    CFileInfomation* AddMissingWorkspace(const CString& path);
    BOOL LoadWorkspaceDrawings(const CString& path, CFileInfomation* workspace, BOOL select);
    // The entry of a path among the top-level entries and their members.
    CFileInfomation* FindProjectEntry(const CString& path) const;
    // -1 when the file cannot be read as a drawing, else its page count.
    static int ReadDrawingHeader(const CString& path, CString& name, ZbnHeaderED& header, BOOL& stamped);

    // ---- the tree's items ----
    HTREEITEM InsertOrUpdateItem(HTREEITEM parent, const CString& text, int image, CFileInfomation* entry);
    HTREEITEM FindDrawingItem(HTREEITEM start, const CString& path) const;
    HTREEITEM FindWorkspaceItem(HTREEITEM start, const CString& path) const;
    HTREEITEM FindPageItem(HTREEITEM start, const CString& path, int page) const;
    HTREEITEM GetRootTreeItem() const { return m_hRoot; }
    UINT GetSelectedCount() const { return m_wndTree.GetSelectedCount(); }
    int GetItemKind(HTREEITEM item) const;
    int GetPageNumberOfItem(HTREEITEM item) const;
    HTREEITEM GetItemUnderCursor() const;
    BOOL ExpandItem(HTREEITEM item, UINT code) { return m_wndTree.Expand(item, code); }
    void SetDrawingItemText(const CString& path, const CString& name);
    void SetWorkspaceItemText(const CString& path, const CString& remarks);
    void SetDrawingItemImage(const CString& path, int image);
    void SetDrawingItemImageFromHeader(const CString& path, const ZbnHeaderED& header);
    void ListDrawingPages(HTREEITEM drawingItem);
    void RefreshDrawingPages(const CString& path);
    void RelistTopDrawings();
    void RemoveDrawingPages(const CString& path);
    void SetPageItem(HTREEITEM pageItem, int page, const CPageInfo* info, BOOL used);
    void SetPageItemImage(const CString& path, int page, const CPageInfo& info, BOOL used);
    HTREEITEM InsertEmptyPageItem(HTREEITEM parent, HTREEITEM after, int page);
    void InsertEmptyPageItems(const CString& path, int page, int count);
    void AppendEmptyPageItems(HTREEITEM drawingItem, int from, int to);
    void RenumberPageItems(HTREEITEM first, int delta);
    void RemovePageItem(const CString& path, int page);
    void MarkPageItem(const CString& path, int page);
    void AdjustPageItemCount(HTREEITEM drawingItem, int newCount, int oldCount);
    int CountChildItems(HTREEITEM item) const;
    CFileInfomation* GetItemEntry(HTREEITEM item) const;

    // ---- layout kept at close ----
    // The captions of the item and its ancestors joined by "%%__&&".
    CString GetItemPathText(HTREEITEM item) const;
    // Writes ITEM_k and Num of every expanded item with children, depth first.
    void SaveExpandedItems(CAppProfile& profile, const wchar_t* section, HTREEITEM first, int& counter) const;

    // The menu entries for an item kind: (command, string id) pairs.
    struct MenuEntry {
        UINT command;
        UINT text;
    };
    static int GetContextMenuEntries(int kind, BOOL pageUsed, UINT selectedCount, MenuEntry* entries);

    // Bar layout hook: the tree fills the client area less the margins.
    void LayoutTree(int cx, int cy);
    void OnSizedOrDocked(int cx, int cy, BOOL bFloating, int flags) override;

    // Handlers, public so the frame and tests can drive them.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // The double-click on an item (the caret item or the one under the cursor).
    void OpenItem(HTREEITEM item);

    // Frame calls.
    LRESULT SendToFrame(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendCommandToFrame(UINT command);

protected:
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM FindEntryItem(HTREEITEM start, const CString& path, BOOL drawingsOnly) const;
    void DeleteChildren(HTREEITEM item);
    CProjectBarHost* m_pHost = nullptr;
};

// Builds the bar with its host and docks it on a frame's left. The main
// frame makes its own among its other bars (app/MainFrameBars.cpp).
BOOL CreateProjectBar(CFrameWnd* frame, CProjectBar& bar, CProjectBarHost* host);
