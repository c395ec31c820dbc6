#pragma once
// The frame's page commands: an empty page inserted or appended, pages
// deleted, page and file properties, in open drawings and in files that are
// only listed in the project bar. The open document, its views and tables,
// the file and the project tree change together. Also the file-kind
// predicates that tell drawings and workspaces apart.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CProjectBar;
struct KvTreeItem;
using HTREEITEM = KvTreeItem*;

class CLentraxDoc;

// The commands the frame maps to these handlers.
inline constexpr UINT ID_FRAME_INSERT_PAGE = 33132;
inline constexpr UINT ID_FRAME_APPEND_PAGE = 33203;
inline constexpr UINT ID_FRAME_DELETE_PAGE = 33133;
inline constexpr UINT ID_FRAME_PAGE_PROPERTIES = 33049;
// The page's own property command of a view that shows it.
inline constexpr UINT ID_VIEW_PAGE_PROPERTIES = 33014;

class CFramePageCommands {
public:
    // Drawing kinds 1, 2, 5, 12, 17, 23, 24; workspace kinds 0, 16, 21.
    static BOOL IsDrawingFileKind(int kind);
    static BOOL IsDrawingFile(const CString& path);
    static BOOL IsProjectFileKind(int kind);
    static BOOL IsProjectFile(const CString& path);
    // The drawing path of a page item's parent drawing item; empty when the
    // item is no page item of a drawing.
    static CString DrawingPathOfPageItem(CProjectBar& bar, HTREEITEM item);

    // One empty page at n (n and later move up). 1 when a page was
    // inserted; 0 when refused (page limit, authentication kept, file not
    // opened) or when the drawing file refused the insertion.
    static int InsertPage(const CString& path, int page);
    // Page n of an open drawing deleted; its loaded copy leaves memory
    // first. 1 when deleted, 0 when the drawing is not open or it failed.
    static int DeletePage(const CString& path, int page);
    // The page items selected in the project tree deleted, after the
    // question. 0 when cancelled or failed, else 1.
    static int DeleteSelectedPages();
    // One page item for page n in the drawing's branch; the following ones
    // are renumbered.
    static void AddProjectPageItem(const CString& path, int page);

    // The handlers of 33132, 33203 and 33049 (the tree's selection).
    static void OnInsertPage();
    static void OnAppendPage();
    static void OnPageProperties();
    // 33132 and 33203 are enabled with exactly one tree item selected.
    static BOOL IsOneTreeItemSelected();

    // The page numbers an open document keeps follow an insert (delta > 0 at
    // n: n and later move up) or a removal (delta < 0 at n: the pages after
    // the removed ones move down): views and their captions, the opening
    // page, the page-information cache (rows inserted unread, or deleted),
    // the sign side file, loaded pages, the reference records and their
    // entries; then the coil references are brought up to date.
    static void ShiftPageNumbers(CLentraxDoc& doc, int page, int delta);
    // The page-information cache read again from the file.
    static void ReloadPageInfoCache(CLentraxDoc& doc);
};
