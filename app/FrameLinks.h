#pragma once
// What the main frame asks of the windows and services that sit in later
// subsystems: the drawing view, the command framework, the project tree,
// the bars and the document's page operations. Each owner installs its link
// when it exists; until then the defaults answer "nothing there" (0, NULL,
// FALSE) and change nothing, so every frame service that goes through them
// is a gap the start-up test can see.

#include "platform/core/Point.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <vector>

class CDataContainer;
class CDocument;
class CObList;
class CFileInfomation;
class CStringList;
class CView;
class CWnd;

// The drawing view (view/).
class CFrameViewLink {
public:
    virtual ~CFrameViewLink() = default;
    // The world rectangle the view shows; FALSE when it cannot tell.
    virtual BOOL GetVisibleWorldRect(CView* view, CDoubleRect& rect);
    virtual void ZoomToWorldRect(CView* view, const CDoubleRect& rect);
    // A non-negative world length in client pixels.
    virtual int WorldLengthToDevice(CView* view, double length);
    // A world point in the view's device coordinates.
    virtual CPoint WorldToDevicePoint(CView* view, const CDoublePoint& point);
    // Scrolls by a number of client pixels. By default a scrolling view
    // moves its scroll position; any other view stays.
    virtual void ScrollByPixels(CView* view, CSize delta);
    // The view consumes typed keys itself.
    virtual BOOL IsCapturingKeys(CView* view);
    // The view failed to load its page: closing it asks nothing.
    virtual BOOL IsSkipSave(CView* view);
    // The path of the file the view's page format was read from.
    virtual CString GetPageFormatPath(CView* view);
    // The scale of the view's page, as the frame read it.
    virtual void SetViewScale(CView* view, double scale);
    virtual void ShowSearchHit(CView* view, int page, void* hit);
    // entities: a CEntityList.
    virtual void BeginPaste(CView* view, CObList* entities, const CDoublePoint& base);
};

// The command framework (commands/): the running tool and its selection.
class CFrameToolLink {
public:
    virtual ~CFrameToolLink() = default;
    virtual void CancelTool();
    virtual void ClearSelection();
    // The command manager forgets its owner view.
    virtual void ClearCommandOwnerView();
    // The commands let go of a page that is about to be deleted.
    virtual void ReleasePage(CDataContainer* page);
};

// The project tree and the workspace files (files/ and the project bar).
// One item below the tree's root as the frame sees it (not the tree
// control's own item, which the platform keeps behind HTREEITEM).
struct KvProjectTopItem {
    CString path;
    BOOL selected = FALSE;
};
class CFrameProjectLink {
public:
    virtual ~CFrameProjectLink() = default;
    // Opens a workspace file into the tree; FALSE when it did not open.
    virtual BOOL OpenWorkspace(const CString& path);
    // Lists a workspace file that is gone as a top-level entry marked
    // missing (the project bar keeps it and shows its full path).
    virtual void AddMissingWorkspace(const CString& path);
    virtual BOOL AddToProjectBar(const CString& path);
    virtual void RefreshProjectDrawing(const CString& path);
    // Saves the open workspaces, the open windows and the bar's layout.
    virtual void SaveForNextStart();
    virtual DWORD_PTR GetSelectedItemData();
    virtual BOOL SelectTreeItem(const CString& path, int page);
    // The caption update of a drawing's item; 1 when there is no item.
    virtual int UpdateItemCaption(const CString& path, int first, int second);
    // The items below the root, in tree order.
    virtual void GetTopLevelItems(std::vector<KvProjectTopItem>& items);
    // Closes the windows of the drawings below a top-level item with their
    // questions; FALSE when a close was refused.
    virtual BOOL CloseTreeItemWindows(int index);
};

// The bars that are not the frame's own (style, status input, symbol list,
// user bar) and the value-input strip.
class CFrameBarLink {
public:
    virtual ~CFrameBarLink() = default;
    // The current style values into the profile.
    virtual void SaveStyleValues();
    // The status bar's text inputs start their timers.
    virtual void StartInputTimers();
    virtual void ClearTextHistory();
    virtual CWnd* GetInputStrip();
    virtual CWnd* GetSymbolBar();
    virtual CString GetSymbolLibraryName();
    // The symbol list's filter: its type and its text.
    virtual int GetSymbolFilter(CString& text);
    virtual BOOL SetCurrentSymbolNumber(int number);
    // The character set of a face in the text bar's font list, 255 when
    // the face is not listed.
    virtual int GetFontCharset(const CString& face);
    // The user bar takes its columns again after its buttons changed size.
    virtual void ReflowUserBar(CWnd* userBar);
    // The layer bar shows the layer flags of a newly current page.
    virtual void InvalidateLayerBar();
};

// Page operations of a document (drawing files, references, search and
// print); the defaults do nothing and answer 0.
class CFrameDocumentLink {
public:
    virtual ~CFrameDocumentLink() = default;
    virtual BOOL QuerySavePage(CDocument* doc, int page);
    virtual int ApplyTexts(CDocument* doc, CObList* list, int a, const CString& text, int b);
    virtual int ScanPages(CDocument* doc, int a, int b);
    virtual void* ReplaceSymbol(CDocument* doc, int page, void* symbol, int sourcePage, int flag);
    virtual int ReplacePage(CDocument* doc, int page, int sourcePage);
    virtual void ReloadAllViews(CDocument* doc);
    virtual void CopyOleItems(CDocument* doc, CView* view);
    // Moves the document's file; FALSE when the move failed.
    virtual BOOL RenameFile(CDocument* doc, const CString& newPath);
    virtual void SetCurrentSearchHit(CDocument* doc, void* hit);
    virtual void ShowPageArea(CDocument* doc, void* area);
    virtual void ExpandComments(CDocument* doc, int type, int option, int kind);
    virtual LRESULT ReplaceText(CDocument* doc, void* request, wchar_t* buffer);
    virtual LRESULT CleanSymbolAttributes(CDocument* doc, int remove, CObList* results);
    // Writes the wire-number list; FALSE when the file was not written.
    virtual BOOL WriteWireNumberList(CDocument* doc, const CString& path, int option);
    virtual LRESULT ComplexSearch(CDocument* doc, void* conditions);
    virtual void PrintPages(CDocument* doc, const WORD* pages);
    // A page of the type lies in the range; 1 when it cannot tell.
    virtual int HasPageTypeInRange(CDocument* doc, int type, const CString& range);
    virtual int IsAreaInOptionMap(CDocument* doc, void* area);
    virtual void ApplyOldFormatOption(CDocument* doc, int option);
    virtual void ReloadPageInfo(CDocument* doc, BOOL refreshTree);
    virtual void* GetReferenceList(CDocument* doc);
    // The document's current comparison item and its flag.
    virtual void SetComparisonItem(CDocument* doc, const struct KvComparisonItem& item, BOOL flag);
    virtual BOOL HasComparisonItem(CDocument* doc);
    virtual void ClearComparisonItem(CDocument* doc);
};

CFrameViewLink& KvFrameViewLink();
CFrameToolLink& KvFrameToolLink();
CFrameProjectLink& KvFrameProjectLink();
CFrameBarLink& KvFrameBarLink();
CFrameDocumentLink& KvFrameDocumentLink();
// nullptr puts the defaults back; the caller keeps ownership.
void KvSetFrameViewLink(CFrameViewLink* link);
void KvSetFrameToolLink(CFrameToolLink* link);
void KvSetFrameProjectLink(CFrameProjectLink* link);
void KvSetFrameBarLink(CFrameBarLink* link);
void KvSetFrameDocumentLink(CFrameDocumentLink* link);

