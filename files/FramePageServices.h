#pragma once
// The frame's page and project services that views, dialogs and documents
// reach through the main window: opening a file at a page, the project
// tree's drawing and page items, page copies for the page preview, symbol
// and format changes shown in the views, the page bar, and the questions
// about the active document. The frame's message map calls the On...
// members with the messages' arguments.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CDataContainer;
class CObList;
class CPageInfo;
struct ZbnHeaderED;
struct KvTreeItem;
using HTREEITEM = KvTreeItem*;

// The private messages answered here (wParam, lParam as the members take them).
inline constexpr UINT FM_COPYPAGEDATA = 0x80E0;
inline constexpr UINT FM_SYMBOLCHANGED = 0x80E1;
inline constexpr UINT FM_INVALIDATEFILEVIEWS = 0x8136;
inline constexpr UINT FM_SHOWPAGENUMBER = 0x8152;
inline constexpr UINT FM_ENABLEPAGEINPUT = 0x8153;
inline constexpr UINT FM_GOTOPAGE = 0x8155;
inline constexpr UINT FM_GETPAGETITLES = 0x8165;
inline constexpr UINT FM_GETACTIVEDOCKIND = 0x8173;
inline constexpr UINT FM_ISACTIVEDOCDRAWING = 0x8174;
inline constexpr UINT FM_ISPAGELOADED = 0x8190;
inline constexpr UINT FM_ISDRAWINGAUTHENTICATED = 0x8239;
inline constexpr UINT FM_COPYPREVIEWPAGEDATA = 0x82D4;
inline constexpr UINT FM_SAVEPAGEOFALLDOCUMENTS = 0x83FC;
// The commands.
inline constexpr UINT ID_FRAME_CLEAR_VIEW_MARKS = 33002;
inline constexpr UINT ID_FRAME_CLOSE_ACTIVE_WINDOW = 33013;

class CFramePageServices {
public:
    // Opens a file at the page (0: its first existing page), or adds a
    // workspace to the project bar; a clip-format drawing is asked about
    // first. FALSE when nothing was opened or added.
    static BOOL OpenDrawingAtPage(const CString& path, int page);
    static HTREEITEM FindProjectTreeItem(const CString& path);
    static void UpdateDrawingTreeImage(const CString& path, const ZbnHeaderED& header);
    static void UpdateProjectPageItem(const CString& path, int page, const CPageInfo& info);
    // After Save As: the entry takes the new path, its item the new file
    // name (with the entry's remark), and the workspace that lists it is
    // written again. 1.
    static int RenameProjectDrawing(const CString& oldPath, const CString& newPath);
    // After Save As: image 22 for a "#ZMN" file, else 2.
    static void RefreshDrawingTreeImage(const CString& path);
    // The drawing's page items built again from the file, page n selected;
    // nonzero when it was found.
    static int ReloadProjectDrawingPages(const CString& path, int page);
    static void UpdateReferencePageInfo(const CString& path, int page, const CPageInfo& info);
    // Empty when no format has the name or while the format list is busy.
    static CString GetFormatTitle(const CString& name);
    static void ShowPagePreview(const CString& path, int page);
    static CString GetPreviewDrawingPath();

    // ---- messages ----
    // A copy of page n (a new container the caller deletes), NULL when
    // there is none or the file is newer than this program reads; a page of
    // an open drawing is loaded and stays.
    static CDataContainer* OnCopyPageData(const CString& path, int page);
    // The same for the page preview, without reconnecting the symbols.
    static CDataContainer* OnCopyPreviewPageData(const CString& path, int page);
    // Every view of a drawing whose page uses the library redraws the
    // symbols of that number: erased before the change (phase 0), drawn
    // after it (phase 1).
    static LRESULT OnSymbolChanged(const CString& libraryPath, LPARAM numberAndPhase);
    // Every view whose page format comes from the format file repaints.
    static LRESULT OnInvalidateFileViews(const CString& formatPath);
    static LRESULT OnShowPageNumber(int page);
    static LRESULT OnEnablePageInput(BOOL enable);
    static LRESULT OnGoToPage(WPARAM wParam, LPARAM lParam);
    // The active document's page titles (its own list), NULL without a view.
    static CObList* OnGetPageTitles();
    // The active document's kind, -1 without a view.
    static int OnGetActiveDocKind();
    static BOOL OnIsActiveDocDrawing();
    static BOOL OnIsPageLoaded(const CString& path, int page);
    static BOOL OnIsDrawingAuthenticated(const CString& path);
    static LRESULT OnSavePageOfAllDocuments(const int* page);

    // ---- commands ----
    static void OnClearViewMarks();
    static void OnCloseActiveWindow();
};
