#pragma once
// What the frame's page, project and drawing-file services ask of the layers
// above files/: the main frame's bars and progress, the views, the page
// preview, the renderer's crossing search and the symbol cache. The program
// installs its implementation; the default finds the open documents through
// the application's templates, reaches the project bar through the project
// tree's link and answers "nothing there" for the rest, so the services work
// on files alone in a test or a batch run.

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <vector>

class CDataContainer;
class CFile;
class CLentraxDoc;
class CObList;
class CPageComboBox;
class CPageInfo;
class CPageInput;
class CProjectBar;
class CView;
class CWnd;
struct ZbnHeaderED;

class CFrameFileHost : public CHookInterface {
public:
    // ---- documents and views ----
    // Every open drawing-template document (default: the application's
    // first template, only CLentraxDoc ones).
    virtual void GetOpenDocuments(std::vector<CLentraxDoc*>& docs);
    // The view of the active child frame (default: none).
    virtual CView* GetActiveView();
    // The view loads its page's format again (default: the document hands
    // its views the page and its format once more).
    virtual void ReloadViewPageFormat(CView* view);
    // The view erases its location mark (default: nothing to erase).
    virtual void EraseViewLocationMark(CView* view);
    // The OLE items of the view's page format made in its page again
    // (default: none made).
    virtual void CopyFormatOleItems(CLentraxDoc& doc, CView* view);

    // ---- the frame ----
    virtual CWnd* GetMainWindow();
    // The project bar (default: the one the project tree's link names).
    virtual CProjectBar* GetProjectBar();
    // The page bar's combo box and input field (default: none).
    virtual CPageComboBox* GetPageCombo();
    virtual CPageInput* GetPageInput();
    // The status bar's progress (default: none shown).
    virtual void BeginProgress(const CString& text, int steps);
    virtual void StepProgress();
    virtual void EndProgress();
    // A progress window with Cancel (steps 0 to steps, one per step);
    // StepCancellableProgress answers FALSE once Cancel was pressed.
    // Default: no window, never cancelled.
    virtual void BeginCancellableProgress(const CString& /*text*/, int /*steps*/) {}
    // The same window with its Cancel button hidden, stepped and ended as
    // above. Default: as BeginCancellableProgress.
    virtual void BeginProgressWithoutCancel(const CString& text, int steps) { BeginCancellableProgress(text, steps); }
    virtual BOOL StepCancellableProgress() { return TRUE; }
    virtual void EndCancellableProgress() {}
    // The page property sheet; nonzero when the record (or the header)
    // changed (default: nothing edited).
    virtual int EditPageProperties(const CString& path, int page, CPageInfo& info, ZbnHeaderED* header, CFile* file,
                                   int flag);
    // Opens or activates the document and shows the page (default: FALSE).
    virtual BOOL OpenDocumentAtPage(const CString& path, int page);
    // Turns a clip file into an ordinary drawing; path may change (default:
    // CClipFileConversion, whose dialog host converts nothing until installed).
    virtual BOOL ConvertClipFile(CString& path, BOOL flag);
    // Shows the page in the page preview window (default: no window).
    virtual void ShowPagePreview(const CString& path, int page);
    // The drawing path the page preview shows (default: none).
    virtual CString GetPreviewDrawingPath();
    // The selected positions of the style bar's layer, colour, line-style
    // and line-width boxes; FALSE when there is no style bar (default).
    virtual BOOL GetStyleBarSelections(int& layer, int& color, int& style, int& width);
    // The format list's title of a format name; FALSE while the list is busy
    // or when no entry has the name (default: no list).
    virtual BOOL FindFormatTitle(const CString& name, CString& title);

    // ---- services of other subsystems ----
    // The sign side file's page numbers follow an insert or a removal
    // (default: no side file kept).
    virtual int ShiftSignPageNumbers(const CString& path, int fromPage, int delta);
    // A page of the drawing moved from oldPage to newPage: its sign records
    // follow (default: no side file kept).
    virtual void ReplaceSignPageNumber(const CString& path, int oldPage, int newPage);
    // Every crossing of the vertical segment x, y1..y2 with the page's
    // entities (default: none found).
    virtual void CollectVerticalCrossPoints(CDataContainer& page, double x, double y1, double y2,
                                            std::vector<CDoublePoint>& points);
    // The entities of a format appended to the list (default: none).
    virtual BOOL ReadFormatEntities(const CString& formatName, CObList& list);
    // The page preview's document connects the symbols of a page read for
    // it to their library definitions (default: left as read).
    virtual void ReconnectPreviewSymbols(CDataContainer& page);
    // The program's symbol folder (default: "Symbol" in the program folder).
    virtual CString GetSymbolFolder();

    // ---- drawing-wide scans ----
    // The entities of a library symbol from the program's symbol cache,
    // loaded on a miss; the cache keeps them (default: the document's
    // symbol definition source, none without one).
    virtual CObList* FindSymbolDefinition(const CString& symbolFile, int number);
    // The command manager starts its current command again (after a batch
    // change pulled the pages from under it; default: nothing).
    virtual void RestartCurrentCommand() {}
};

// The host in force (never null). The caller keeps ownership; nullptr
// restores the default.
CFrameFileHost& FrameFileHost();
void SetFrameFileHost(CFrameFileHost* host);
