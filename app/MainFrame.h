#pragma once
// CMainFrame: the program's one MDI main window. It keeps the layer table,
// the open workspaces' entries, the page clipboard, the status bar with its
// progress control and the hidden text-input combos lent to dialogs and the
// view, saves its window rectangle and bar state, and answers the lookups
// that views, documents and dialogs make through it. The timer, the
// format-folder watcher and the relay messages come from CShellFrame.

#include "app/CustomStatusBar.h"
#include "app/FrameControlServices.h"
#include "app/FrameMessages.h"
#include "app/ShellFrame.h"
#include "controls/ComboBoxAc.h"
#include "document/DocumentFrameLink.h"
#include "platform/afx/StatusBar.h"
#include "platform/core/ObList.h"
#include "platform/core/Rect.h"
#include "platform/core/String.h"
#include "settings/LayerIni.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <memory>
#include <vector>

class CChildFrame;
class CDocument;
class CFont;
class CMainFrameBars;
class CMapWindowLink;
class CLayerTable;
class CObList;
class CDataContainer;
class CLentraxDoc;
class CProgressCtrl;
class CToolBar;
class CFileInfomation;
class CFile;
class CPageInfo;
class CView;
struct ZbnHeaderED;
struct KvTreeItem;

// Messages and commands the frame sends itself while closing, and the
// other programs' product-title query.
constexpr UINT FM_CLOSEPAGEPREVIEW = 0x822B;
constexpr UINT FM_CLOSESYMBOLPREVIEW = 0x8255;
constexpr UINT ID_CLOSE_OVERVIEW = 33519;
constexpr UINT ID_REMOVE_LOCATION_MARKS = 33002;
constexpr UINT FM_GETPRODUCTTITLE = 0x7FFF;
// The control numbers of the hidden text-input combos.
constexpr UINT IDC_ATTRIBUTE_HISTORY_COMBO = 33121;
constexpr UINT IDC_PARTS_NAME_COMBO = 33578;

class CMainFrame;
class CComboBox;
class CFontComboBox;

// What the documents ask of the frame: the number of views, the command
// manager's owner view, the reference popups, the project tree (through the
// project bar's link), the write-backs of edited formats and symbols, the
// symbol bar and the drawing-file optimiser.
class CMainFrameDocumentLink : public CDocumentFrameLink {
public:
    explicit CMainFrameDocumentLink(CMainFrame& frame) : m_frame(frame) {}
    int CountViews() override;
    void ClearCommandOwnerView() override;
    void ReleasePage(CDataContainer* page) override;
    void CloseReferencePopups() override;
    void DocumentClosing(CDocument* doc) override;
    // The drawing's page services ask about its changed pages.
    BOOL QueryCloseDocument(CDocument* doc) override;
    // The project tree's calls go on to the project bar's link.
    void SetProjectTreeImage(const CString& path, int image) override;
    void UpdateProjectPageItem(const CString& path, int page, const CPageInfo& info) override;
    BOOL HasProjectEntry(const CString& path) override;
    void SetProjectEntryTime(const CString& path, const CTime& modified) override;
    // Edited formats and symbols go back into the open drawing they came from.
    BOOL WriteBackFormat(const CString& sourcePath, int sourcePage, CDataContainer* page) override;
    CEntity* WriteBackSymbol(const CString& sourcePath, int sourcePage, CEntity* symbol,
                             CDataContainer* page) override;
    int CompareCircuitLists(CEntityList* entities, CEntityList* originals, CPageInfo& page,
                            ZbnHeaderED& header) override;
    // A page record the document changed goes to the frame's page services.
    void UpdatePageInfo(const CString& path, int page, const CPageInfo& info) override;
    // The drawing-file optimiser, for File > Optimize Drawing and for a save
    // that found the data area full.
    BOOL OptimizeDrawingFile(const CString& path) override;
    // The symbol bar: whether its library has the number, and a reload.
    BOOL SelectSymbolBarSymbol(int number) override;
    BOOL GetSymbolBarSyncFlag() override;
    void ResetSymbolBar() override;
    // A library symbol saved at a new number makes it the symbol bar's.
    void SetCurrentSymbolNumber(int number) override;

private:
    CMainFrame& m_frame;
};

class CMainFrame : public CShellFrame {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;
    // A menu, bar or key command may write entities' members directly (batch
    // changes, symbol edits, reloads): whatever a page kept of them before
    // it does not hold after (CEntity::CChangeScope).
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- documents and views (the drawing template's only) ----
    CDocument* FindOpenDocument(const CString& path) const;
    // Closes every window of the drawing's open document, each after its
    // page's save question; FALSE when one of them stays open. With
    // ownClose each window closes as its own Close does (the windows that
    // edit a symbol of its page go with it); without, only the window.
    BOOL CloseDrawingWindows(const CString& path, BOOL ownClose);
    CView* GetActiveChildView() const;
    CDocument* GetActiveDrawingDoc() const;
    BOOL IsDrawingViewWindow(HWND window) const;
    int CountViews() const;
    // Views of the open document of the path that show the page (0: every
    // view of it) are invalidated with erasing.
    void InvalidateDocViews(const CString& path, WORD page) const;
    // The first open document whose edit source (the symbol an edit-back
    // document edits) is the object.
    CDocument* FindDocumentByKey(const void* key) const;
    // Closes every window of the documents that edit the object.
    void CloseDocumentViewsByKey(const void* key);
    // The two values, low half first, into the stamp after the edit date
    // of the loaded page of the open document of the path.
    // Page operations passed on to the active drawing or to the open
    // document of a path; 0 / NULL when there is none.
    int ActiveDocApplyTexts(CObList* list, int a, const CString& text, int b);
    int ActiveDocScanPages(int a, int b);
    void* DocReplaceSymbol(const CString& path, int page, void* symbol, int sourcePage, int flag);
    int DocReplacePage(const CString& path, int page, int sourcePage);
    // The page a view shows; 0 for a view that shows no page.
    static int ViewPageNo(CView* view);
    // The loaded page a view shows; NULL when there is none.
    static CDataContainer* ViewPageData(CView* view);

    // ---- views kept in step (the synchronised-scroll flag) ----
    static BOOL IsSyncScroll();
    static void SetSyncScroll(BOOL on);
    // Every other view shows what the active one shows.
    void SyncViewZoom();
    // Every other view scrolls its centre onto the given view's.
    void SyncViewScroll(CView* view);

    // ---- file identification ----
    // Version code of a drawing file; an open document answers from its
    // header. header, when given, receives the drawing header.
    int ReadFileVersion(const CString& path, ZbnHeaderED* header = nullptr) const;
    BOOL IsOldFormatFile(const CString& path) const;
    BOOL IsActiveDocOldFormat() const;
    BOOL RefreshOldFormatFlag();
    BOOL RefreshOldFormatFlagOf(const CString& path);

    // ---- status-bar progress ----
    BOOL BeginProgress(const CString& text, int steps);
    BOOL BeginProgressRes(UINT textId, int steps);
    int StepProgress();
    BOOL EndProgress();
    CProgressCtrl* GetProgressCtrl() const { return m_pProgress.get(); }
    CStatusBar& StatusBar() { return m_wndStatusBar; }

    // ---- workspaces ----
    // The entry of a path in the project list, which the project bar keeps.
    CFileInfomation* FindProjectEntry(const CString& path) const;
    DWORD_PTR GetSelectedProjectItem() const;
    int SelectProjectTreeItem(const CString& path, int page);
    int UpdateProjectItemCaption(const CString& path, int first, int second);
    // A workspace listed for reopening whose file is gone shows as missing.
    void CloseUnselectedTreeItems();
    // Reopens the workspaces open at the last close (section Project,
    // FILE_1, FILE_2 ... up to the first empty one); how many were listed.
    int ReopenWorkspaces();

    // ---- page information (MainFramePageInfoCommands.cpp) ----
    // Runs the page property sheet on the record and spreads what changed;
    // FALSE when the user cancelled or kept an authenticated drawing.
    BOOL EditPageProperties(const CString& path, int page, CPageInfo& info, ZbnHeaderED* header, CFile* file,
                            int option);
    // Renames the page in the file (open or not) with a new edit date.
    BOOL SetPageName(const CString& path, int page, const CString& name);
    // The record to the document's cached records, the page combo and the
    // tree; 1 when the tree holds an item of the page, else 0.
    int UpdatePageInfo(const CString& path, int page, const CPageInfo& info);

    // ---- other services ----
    BOOL CloseReferencePopups();
    // Destroys the tool windows that answer that they show the closing document.
    void CloseToolWindowsOf(CDocument* doc);
    void SetReferencePopups(CWnd* popup, CWnd* searchWindow);
    void GetReferencePopups(CWnd*& popup, CWnd*& searchWindow) const
    {
        popup = m_pRefPopup1;
        searchWindow = m_pRefPopup2;
    }
    static CString GetProductTitle();
    // A notice over the parent for a time; FALSE when it could not show.
    static BOOL ShowToast(CWnd* parent, const CString& text, int milliseconds);
    // Help for the frame: context help climbs the parents of the window
    // under the cursor until a topic exists.
    void WinHelp(DWORD_PTR data, UINT command);

    // ---- the layer table ----
    void InitDefaultLayerTable();
    void LoadLayerTable();
    void SaveLayerTable();
    CLayerTable* GetLayerTableAt(int index) const;
    // Loads the table from its file when there is one; otherwise the
    // defaults, written out at once so the file exists from then on.
    void LoadOrCreateLayerTable();
    CObList& Layers() { return m_lstLayers; }

    // ---- window and bar layout ----
    void LoadFrameLayout();
    void SaveFrameLayout();
    void SaveBarLayout();
    // Docks the bar on its neighbour's dock side, right after it on its row.
    void DockBarBeside(CControlBar* bar, CControlBar* neighbour);
    const CRect& FrameRect() const { return m_rcFrame; }
    BOOL IsMaximizedAtSave() const { return m_bMaximized; }

    // ---- the attribute-text history (rsat.txt of the program folder) ----
    static CString AttributeHistoryPath();
    void SaveAttributeHistory();
    CComboBoxAc& AttributeHistoryCombo() { return m_wndHistoryCombo; }
    CComboBoxAc& PartsNameCombo() { return m_wndPartsCombo; }
    CComboBoxAc& TextEntryCombo() { return m_wndTextEntryCombo; }
    // The drop target on the frame (the settings sheet takes it off and
    // puts it back around its run).
    static class COleKvDropTarget& DropTarget();

    // ---- the bars (MainFrameBars.cpp) ----
    int CreateBars();
    CMainFrameBars* Bars() const { return m_pBars.get(); }
    void LockDockedBars(BOOL lock);

    BOOL m_bOldFormat = FALSE;
    BOOL m_bSuspendTreeSelect = FALSE;
    BOOL m_bCreated = FALSE;
    int m_nCurrentLayerIndex = 0;
    // 1 while a command's modal batch dialog is open: the timer keeps the
    // location mark that a jump from the dialog's list shows.
    int BatchDialogOpen = 0;

    // ---- windows the messages look after ----
    enum ToolDialog {
        kCircuitCheck, kCircuitCheck2, kCoilRefSheet, kConnectorList, kSearch, kSearchReplace, kSearchReplaceX,
        kSearchDeviceWireNb, kReflistSearch, kDeviceCompare, kFreeDrawCompare, kToolDialogCount
    };
    void SetToolDialog(ToolDialog which, CWnd* window) { m_pToolDialogs[which] = window; }
    void SetMapWindow(CWnd* window) { m_pMapWindow = window; }
    void SetSymbolPreview(CWnd* window) { m_pSymbolPreview = window; }
    CWnd* GetToolWindow() const { return m_pToolWindow; }
    // The bars the bar code makes: the "Decide" bar and the user bar.
    void SetDecideBar(CControlBar* bar) { m_pDecideBar = bar; }
    void SetUserBar(CToolBar* bar) { m_pUserBar = bar; }
    int m_nLastShortcutCommand = 0;
    // Set by the first comparison of A4 or A3 portrait pages of the run.
    static BOOL s_bFirstComparisonDone;
    WORD m_wRecordedKey = 0;
    BYTE m_bRecordedModifiers = 0;

    // ---- focus tests and bar services (FrameFocus.cpp), snap toggles
    // (MainFrameSnapCommands.cpp), style-bar entries
    // (MainFrameStyleCommands.cpp) ----
    BOOL IsStyleBarControl(CWnd* window) const;
    BOOL IsFocusInProjectTree() const;
    BOOL IsFocusInStatusInputs() const;
    BOOL IsFocusInFrameControl() const;
    BOOL IsFocusHeld() const { return FALSE; }
    BOOL CanSnapToCircuitGrid() const;
    // The active view's circuit-grid answer; -1 without a view.
    int ActiveViewCircuitGridAnswer() const;
    void GetBarButtonPopupPoint(int index, CRect& rect) const;
    void GetCircuitBarButtonPopupPoint(int index, CRect& rect) const;
    void RestoreBarComboSelections();
    int FillPartsCombo(CWnd* owner);
    // The parts of every classification into the combo, each text once;
    // nothing while the setting CONFIG SPECCOMBO is off.
    // progress: the frame's own "Loading parts data ..." window (the symbol
    // bar shows its own when it asks).
    static int FillPartsComboFrom(CComboBox& combo, const CObList& classes, long partCount, CWnd* owner,
                                  BOOL progress = TRUE);
    CCustomStatusBar& TextStatusBar() { return m_wndStatusBar; }
    // The selection is what a style-bar pick changes.
    BOOL IsStyleApplyMode() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnProductTitle(WPARAM wParam, LPARAM lParam);

    // The private messages (MainFrameMessages.cpp).
    afx_msg LRESULT OnGetActiveView(WPARAM, LPARAM);
    afx_msg LRESULT OnGetInputStrip(WPARAM, LPARAM);
    afx_msg LRESULT OnGetLayerEntry(WPARAM, LPARAM);
    afx_msg LRESULT OnIsAppForeground(WPARAM, LPARAM);
    afx_msg LRESULT OnGetPlcType(WPARAM, LPARAM);
    afx_msg LRESULT OnGetPageKind(WPARAM, LPARAM);
    afx_msg LRESULT OnGetDisplayLayers(WPARAM, LPARAM);
    afx_msg LRESULT OnGetActiveDocPath(WPARAM, LPARAM);
    afx_msg LRESULT OnGetDrawingHeader(WPARAM, LPARAM);
    afx_msg LRESULT OnIsViewCapturingKeys(WPARAM, LPARAM);
    afx_msg LRESULT OnIsNewestFormat(WPARAM, LPARAM);
    afx_msg LRESULT OnIsFocusInToolWindow(WPARAM, LPARAM);
    afx_msg LRESULT OnIsPagePreviewOpen(WPARAM, LPARAM);
    afx_msg LRESULT OnGetOldFormatMode(WPARAM, LPARAM);
    afx_msg LRESULT OnUseDialogFont(WPARAM, LPARAM);
    afx_msg LRESULT OnGetSymbolLibName(WPARAM, LPARAM);
    afx_msg LRESULT OnGetSymbolFilterText(WPARAM, LPARAM);
    afx_msg LRESULT OnPageModified(WPARAM, LPARAM);
    afx_msg LRESULT OnPageActivated(WPARAM, LPARAM);
    afx_msg LRESULT OnLayerDisplayChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnLayerLockChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnLayerPrintChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnLayerTableChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnChildActivated(WPARAM, LPARAM);
    afx_msg LRESULT OnVisibleRect(WPARAM, LPARAM);
    afx_msg LRESULT OnMapWindowTitle(WPARAM, LPARAM);
    afx_msg LRESULT OnCommandChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnCommandGroupStarted(WPARAM, LPARAM);
    afx_msg LRESULT OnSetToolWindowFocus(WPARAM, LPARAM);
    afx_msg LRESULT OnSetOldFormatMode(WPARAM, LPARAM);
    afx_msg LRESULT OnRedrawSymbolCell(WPARAM, LPARAM);
    afx_msg LRESULT OnRunShortcut(WPARAM, LPARAM);
    afx_msg LRESULT OnRecordKey(WPARAM, LPARAM);
    afx_msg void OnRunRecordedShortcut();
    afx_msg LRESULT OnClosePagePreview(WPARAM, LPARAM);
    afx_msg LRESULT OnCloseSymbolPreview(WPARAM, LPARAM);
    afx_msg LRESULT OnShowDecideBar(WPARAM, LPARAM);
    afx_msg LRESULT OnSetUserBarText(WPARAM, LPARAM);
    afx_msg LRESULT OnClearTextHistory(WPARAM, LPARAM);
    // The text commands' messages about the status bar's text input combo.
    // FM_CHAR_INPUT_BOX, FM_CHAR_INPUT_BOX_SHOWN, FM_GET_INPUT_TEXT, FM_ADD_TEXT_HISTORY.
    afx_msg LRESULT OnTextInputMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCloseLinkedDocs(WPARAM, LPARAM);
    afx_msg LRESULT OnCheckWorkspaceFile(WPARAM, LPARAM);
    afx_msg LRESULT OnFormatChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnSymbolLibChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnReloadDocument(WPARAM, LPARAM);
    afx_msg LRESULT OnRefreshProjectDrawing(WPARAM, LPARAM);
    afx_msg LRESULT OnIsDrawingInProject(WPARAM, LPARAM);
    afx_msg LRESULT OnSetSearchHit(WPARAM, LPARAM);
    afx_msg LRESULT OnShowSearchHit(WPARAM, LPARAM);
    afx_msg LRESULT OnShowPageArea(WPARAM, LPARAM);
    afx_msg LRESULT OnCenterViewOn(WPARAM, LPARAM);
    afx_msg LRESULT OnExpandComments(WPARAM, LPARAM);
    afx_msg LRESULT OnReplaceText(WPARAM, LPARAM);
    afx_msg LRESULT OnCleanSymbolAttributes(WPARAM, LPARAM);
    afx_msg LRESULT OnWriteWireList(WPARAM, LPARAM);
    afx_msg LRESULT OnComplexSearch(WPARAM, LPARAM);
    afx_msg LRESULT OnPrintPages(WPARAM, LPARAM);
    afx_msg LRESULT OnHasPageTypeInRange(WPARAM, LPARAM);
    afx_msg LRESULT OnSetOldFormatOption(WPARAM, LPARAM);
    afx_msg LRESULT OnShowComparison(WPARAM, LPARAM);
    afx_msg LRESULT OnClearComparison(WPARAM, LPARAM);
    afx_msg LRESULT OnCloseComparison(WPARAM, LPARAM);
    afx_msg LRESULT OnGetLayerColor(WPARAM, LPARAM);
    afx_msg LRESULT OnMoveDrawingFile(WPARAM, LPARAM);
    afx_msg LRESULT OnGetIdentification(WPARAM, LPARAM);
    afx_msg LRESULT OnAnswerZero(WPARAM, LPARAM);
    afx_msg LRESULT OnGetActiveDrawingFile(WPARAM, LPARAM);
    afx_msg LRESULT OnGetReferenceList(WPARAM, LPARAM);
    afx_msg LRESULT OnSetSymbolNumber(WPARAM, LPARAM);
    afx_msg LRESULT OnPasteEntities(WPARAM, LPARAM);
    afx_msg LRESULT OnPasteEntitiesAtPoint(WPARAM, LPARAM);
    afx_msg LRESULT OnReleaseToolWindow(WPARAM, LPARAM);
    afx_msg LRESULT OnDeleteToolWindow(WPARAM, LPARAM);
    afx_msg LRESULT OnSetToolWindow(WPARAM, LPARAM);
    afx_msg LRESULT OnShowTerminalBoxError(WPARAM, LPARAM);
    afx_msg LRESULT OnGetSymbolFilePath(WPARAM, LPARAM);
    afx_msg LRESULT OnShowHelpTopic(WPARAM, LPARAM);
    afx_msg LRESULT OnIsAreaInOptionMap(WPARAM, LPARAM);
    afx_msg LRESULT OnReloadPageInfo(WPARAM, LPARAM);
    afx_msg LRESULT OnInvalidateActiveDoc(WPARAM, LPARAM);
    afx_msg LRESULT OnReadViewScale(WPARAM, LPARAM);
    afx_msg LRESULT OnGetFormatFolder(WPARAM, LPARAM);
    afx_msg LRESULT OnGetFontCharset(WPARAM, LPARAM);
    afx_msg LRESULT OnCopyForNewestFormat(WPARAM, LPARAM);

    // Snap toggles, style-bar entries and the text lists.
    afx_msg void OnToggleDetect(UINT id);
    afx_msg void OnCenterPoint();
    afx_msg void OnDivisionPoint();
    afx_msg void OnUpdateSnapCommand(CCmdUI* cmdUI, UINT id);
    afx_msg void OnLayerSelected();
    afx_msg void OnLineAttributeSelected(UINT id);
    afx_msg void OnTextFontSelected();
    afx_msg void OnTextAttributeSelected(UINT id);
    afx_msg void OnTextFontChanged();
    afx_msg void OnTextSizeChanged();
    afx_msg void OnTextAngleChanged();
    afx_msg void OnTextOriginChanged();
    void OnTextSettingChanged(UINT id);
    afx_msg void OnTextInputChanged();
    afx_msg void OnLayerColorChanged();
    afx_msg void OnRefreshDictionaryLists();
    afx_msg void OnPhaseSelChange();

    // Files and pages (MainFrameFileServices.cpp; the work is files/'s).
    afx_msg LRESULT OnCopyPageData(WPARAM, LPARAM);
    afx_msg LRESULT OnCopyPreviewPageData(WPARAM, LPARAM);
    afx_msg LRESULT OnSymbolChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnInvalidateFileViews(WPARAM, LPARAM);
    afx_msg LRESULT OnShowPageNumber(WPARAM, LPARAM);
    afx_msg LRESULT OnEnablePageInput(WPARAM, LPARAM);
    afx_msg LRESULT OnGoToPage(WPARAM, LPARAM);
    // Nonzero while the layer combo shows its list: a view under the
    // pointer leaves the focus where it is.
    afx_msg LRESULT OnIsLayerListOpen(WPARAM, LPARAM);
    afx_msg LRESULT OnGetPageTitles(WPARAM, LPARAM);
    afx_msg LRESULT OnGetActiveDocKind(WPARAM, LPARAM);
    afx_msg LRESULT OnIsActiveDocDrawing(WPARAM, LPARAM);
    afx_msg LRESULT OnIsPageLoaded(WPARAM, LPARAM);
    afx_msg LRESULT OnIsDrawingAuthenticated(WPARAM, LPARAM);
    afx_msg LRESULT OnSavePageOfAllDocuments(WPARAM, LPARAM);
    afx_msg LRESULT OnPartsListFromPages(WPARAM, LPARAM);
    afx_msg void OnInsertTreePage();
    afx_msg void OnAppendTreePage();
    afx_msg void OnDeleteTreePages();
    afx_msg void OnTreePageProperties();
    afx_msg void OnClearViewMarks();
    afx_msg void OnCloseActiveWindow();
    afx_msg void OnUpdateTreePageInsert(CCmdUI* cmdUI);
    // Page information (MainFramePageInfoCommands.cpp): 33735.
    afx_msg void OnClearAllUndoHistories();
    // The project tree's Display Setting of Page Information.
    afx_msg void OnPageInfoDisplaySetting();
    // File, project, drawing-property and new-library commands (files/).
    afx_msg void OnFileOpenDrawing();
    afx_msg void OnNewProjectCommand();
    afx_msg void OnNewDrawing();
    afx_msg void OnOpenPage();
    afx_msg void OnAddFileToWorkspace();
    afx_msg void OnAddFolderToWorkspace();
    afx_msg void OnRefreshFolder();
    afx_msg void OnDrawingSetting();
    afx_msg void OnFileDrawingProperty();
    afx_msg void OnCreateSymbolFile();
    afx_msg void OnCreateFormatFile();
    afx_msg void OnCreateSignSymbolFile();
    afx_msg void OnUpdateCanCreateFile(CCmdUI* cmdUI);
    afx_msg void OnUpdateOneProjectItem(CCmdUI* cmdUI);
    // Restoring deleted pages and the page order (MainFramePageFileCommands.cpp).
    afx_msg void OnRestoreDeletedPages();
    afx_msg void OnUpdateRestoreDeletedPages(CCmdUI* cmdUI);
    afx_msg void OnRearrangePages();
    afx_msg void OnRearrangePagesByDevice();
    afx_msg void OnUpdateRearrangePages(CCmdUI* cmdUI);
    afx_msg void OnPrintPageList();
    afx_msg void OnUpdatePrintPageList(CCmdUI* cmdUI);
    afx_msg LRESULT OnApplyPageOrder(WPARAM wParam, LPARAM lParam);
    // The page information files and the source drawing list
    // (MainFrameTextExportCommands.cpp).
    afx_msg void OnExportPageInfo();
    afx_msg void OnImportPageInfo();
    afx_msg void OnExportSourceDrawings();
    afx_msg void OnExportOuterParts();
    afx_msg void OnExportCoilsAndOuterParts();
    afx_msg void OnUpdateDrawingExport(CCmdUI* cmdUI);

    // The map window (MainFrameMapWindow.cpp).
    afx_msg void OnToolMapWindow();
    afx_msg void OnUpdateToolMapWindow(CCmdUI* cmdUI);
    afx_msg void OnMapWindowClose();
    afx_msg void OnMapWindowClosed();
    // Display, window and bar commands (MainFrameDisplayCommands.cpp), text
    // style and settings (MainFrameTextStyleCommands.cpp), automatic
    // numbering and the bar switches (MainFrameNumberingCommands.cpp),
    // full-screen mode (FullScreen.cpp).
public:
    int ToggleFullScreen();
    BOOL IsFullScreen() const { return m_bFullScreen; }
    // The two sizable docking bars: hidden when shown, shown when hidden.
    void ToggleSizingBar(CControlBar* bar);
    BOOL m_bParamSheetOpen = FALSE;
    BOOL m_bCircuitSheetOpen = FALSE;

protected:
    afx_msg void OnToggleProjectBar();
    afx_msg void OnUpdateProjectBar(CCmdUI* cmdUI);
    afx_msg void OnToggleSymbolBar();
    afx_msg void OnUpdateSymbolBar(CCmdUI* cmdUI);
    afx_msg void OnFixToolBars();
    afx_msg void OnUpdateFixToolBars(CCmdUI* cmdUI);
    afx_msg void OnEditUserBar();
    afx_msg void OnChangeUserBar();
    afx_msg void OnSwitchPageControl();
    afx_msg void OnUpdateSwitchPageControl(CCmdUI* cmdUI);
    afx_msg void OnFullScreen();
    afx_msg void OnUpdateWithShortcut(CCmdUI* cmdUI);
    afx_msg void OnSyncScroll();
    afx_msg void OnUpdateSyncScroll(CCmdUI* cmdUI);
    afx_msg void OnCloseAllWindows();
    afx_msg void OnCloseOtherWindows();
    afx_msg void OnAlwaysFront();
    afx_msg void OnUpdateAlwaysFront(CCmdUI* cmdUI);
    afx_msg void OnWindowManagement();
    afx_msg void OnNoAction();
    afx_msg void OnDisplaySwitch(UINT id);
    afx_msg void OnUpdateDisplaySwitch(CCmdUI* cmdUI, UINT id);
    afx_msg void OnRedrawAll();
    afx_msg void OnOriginMark();
    afx_msg void OnWarningsOn();
    afx_msg void OnForgetDialogPlaces();
    afx_msg void OnSymbolBarCommand(UINT id);
    afx_msg void OnUpdateWindowArrange(CCmdUI* cmdUI);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* mmi);
    afx_msg void OnUpdateStyleControl(CCmdUI* cmdUI, UINT id);
    afx_msg void OnTextStyle(UINT id);
    afx_msg void OnUpdateTextStyle(CCmdUI* cmdUI, UINT id);
    afx_msg void OnColorSetting();
    afx_msg void OnLayerSetting();
    afx_msg void OnUpdateNeedsNoSelection(CCmdUI* cmdUI);
    afx_msg void OnAutoLineCut();
    afx_msg void OnUpdateAutoLineCut(CCmdUI* cmdUI);
    afx_msg void OnMarkSize();
    afx_msg void OnCircuitSetting();
    afx_msg void OnUpdateCircuitSetting(CCmdUI* cmdUI);
    afx_msg void OnEnvironment();
    afx_msg void OnPointMarkSetting();
    afx_msg void OnTextNumbering();
    // Edit > Count-up/down Setting (the Auto Count-up dialog).
    afx_msg void OnCountUpSetting();
    // Edit > Numbering Setting (the text numbering dialog).
    afx_msg void OnNumberingSetting();
    afx_msg void OnUpdateTextNumbering(CCmdUI* cmdUI);
    // Character, Dimension, Leader Line and Parameter Setting: the
    // drawing-settings sheet on the command's page.
    afx_msg void OnDrawSetSheet(UINT id);
    afx_msg void OnUpdateDrawSetSheet(CCmdUI* cmdUI, UINT id);
    afx_msg void OnEditUserInfo();
    afx_msg void OnEditUserClassification();
    // Drawing File Property and File Property of the selected project item.
    afx_msg void OnFileProperties();
    afx_msg void OnUpdateDisabled(CCmdUI* cmdUI);
    afx_msg void OnNumberingSwitch(UINT id);
    afx_msg void OnUpdateNumberingSwitch(CCmdUI* cmdUI, UINT id);
    afx_msg void OnKeepZoomRatio();
    afx_msg void OnUpdateKeepZoomRatio(CCmdUI* cmdUI);
    afx_msg void OnContactComments();
    afx_msg void OnUpdateContactComments(CCmdUI* cmdUI);
    afx_msg BOOL OnBarToggle(UINT id);
    afx_msg void OnUpdateBarToggle(CCmdUI* cmdUI);
    afx_msg void OnProjectBarDocking();
    afx_msg void OnProjectBarHide();
    afx_msg void OnSymbolBarDocking();
    afx_msg void OnSymbolBarHide();
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* cmdUI);

    // ---- documents, outside programs and the workspace tree
    // (MainFrameDocumentCommands.cpp); tool windows, their closing and the
    // relays to views (MainFrameToolWindows.cpp) ----
public:
    // The tool window of the kind, NULL when none is open.
    CWnd* GetToolDialog(ToolDialog which) const { return m_pToolDialogs[which]; }
    CWnd* GetSymbolPreview() const { return m_pSymbolPreview; }
    CWnd* GetPagePreview() const { return m_pPagePreview; }
    // Shows page n of the drawing in the Page Preview window, made on first
    // use; nothing while the page-preview setting is off.
    void ShowPagePreview(const CString& path, int page);
    // The list and reference point prepared for a new symbol (owned).
    CObList* NewSymbolEntities() const { return m_pNewSymbolList.get(); }
    // The new symbol page of the library opened for it takes the prepared
    // entities, base point and figure; FALSE when none are waiting.
    BOOL HandNewSymbolTo(CDataContainer& page);
    CDoublePoint m_newSymbolBase;
    CDoubleRect m_newSymbolExtent;

protected:
    afx_msg void OnFileNewCreation();
    afx_msg void OnSaveAll();
    afx_msg void OnUpdateNotClosing(CCmdUI* cmdUI);
    afx_msg void OnOptimizeDrawing();
    // File > Remake Reference: the active drawing's cross references from its pages.
    afx_msg void OnRemakeReference();
    afx_msg void OnDeleteImportedContactComments();
    afx_msg void OnBatchChangeMarkSize();
    // Option areas and the power-line comments (MainFrameOptionCommands.cpp).
    afx_msg void OnOptionAreaState();
    afx_msg void OnImportOptionAreaList();
    afx_msg void OnUpdateOptionAreaCommand(CCmdUI* cmdUI);
    afx_msg void OnAdjustBusLineComments();
    afx_msg void OnUpdateAdjustBusLineComments(CCmdUI* cmdUI);
    afx_msg void OnUpdateOptimizeDrawing(CCmdUI* cmdUI);
    afx_msg void OnUpdateActiveDrawing(CCmdUI* cmdUI);
    // The exchange subsystem's document commands (MainFrameExchangeCommands.cpp).
    afx_msg void OnBatchSymbolNumber();
    afx_msg void OnBatchFormatFile();
    afx_msg void OnBatchSymbolFile();
    afx_msg void OnUpdateBatchPageRecords(CCmdUI* cmdUI);
    afx_msg void OnBatchDeviceCode();
    afx_msg void OnBatchBasicNumber();
    afx_msg void OnUpdateBatchBasicNumber(CCmdUI* cmdUI);
    afx_msg void OnBatchCoilName();
    // Page information (33312), sheet names (33659), program numbers (33736)
    // and main/sub comments (33398): app/MainFrameBatchPageCommands.cpp.
    afx_msg void OnBatchPageInfo();
    afx_msg void OnBatchSheetName();
    afx_msg void OnBatchProgramNumber();
    afx_msg void OnUpdateBatchProgramNumber(CCmdUI* cmdUI);
    afx_msg void OnSwapMainSubComments();
    // Pin number allocation (33328) and coil models (33437): app/MainFramePinCommands.cpp.
    afx_msg void OnPinAllocation();
    afx_msg void OnCoilSpecSetup();
    afx_msg void OnUpdatePinAllocation(CCmdUI* cmdUI);
    // Wire Number List (33327) and the wire information export (33621):
    // app/MainFrameWireListCommands.cpp.
    afx_msg void OnWireNumberList();
    afx_msg void OnUpdateWireNumberList(CCmdUI* cmdUI);
    afx_msg void OnExportWireInfo();
    afx_msg void OnUpdateExportWireInfo(CCmdUI* cmdUI);
    // 33673 from the allocation dialog's Delete Pin.
    afx_msg void OnDeletePinNumbers();
    // Circuit offsets of pages (33512) and the contact display settings
    // (33185): MainFrameCircuitGridCommands.cpp.
    afx_msg void OnBatchCircuitOffset();
    afx_msg void OnUpdateBatchCircuitOffset(CCmdUI* cmdUI);
    afx_msg void OnContactDisplaySetting();
    // PLC address tools (MainFramePlcCommands.cpp).
    afx_msg void OnDeleteSoftAddresses();
    afx_msg void OnBatchLineRowAddresses();
    afx_msg void OnAllocatePlcAddresses();
    afx_msg void OnAllocateFunctionOperands();
    afx_msg void OnUpdatePlcDrawingCommand(CCmdUI* cmdUI);
    afx_msg void OnAllocateOutputAddressesToSoftCoils();
    afx_msg void OnUpdateOutputAddressesToSoftCoils(CCmdUI* cmdUI);
    afx_msg void OnExportIOAllocation();
    afx_msg void OnImportIOAllocation();
    afx_msg void OnUpdateImportIOAllocation(CCmdUI* cmdUI);
    afx_msg void OnExportIODrawings();
    afx_msg void OnImportIODrawings();
    afx_msg void OnCreateIODrawings();
    afx_msg void OnUpdateCreateIODrawings(CCmdUI* cmdUI);
    afx_msg void OnUpdateCreateIOFromCards(CCmdUI* cmdUI);
    // The generated list pages (MainFrameListCommands.cpp).
    afx_msg void OnFunctionBlockList();
    afx_msg void OnRegisterAddressList();
    afx_msg void OnDesignChangeList();
    afx_msg void OnDesignerListing();
    afx_msg void OnImportPlcAddressList();
    afx_msg void OnUpdateImportPlcAddressList(CCmdUI* cmdUI);
    afx_msg void OnUpdateImportIODrawings(CCmdUI* cmdUI);
    afx_msg void OnUpdateBatchCoilName(CCmdUI* cmdUI);
    // Edit > Edit Comment (33294), MainFrameCommentCommands.cpp.
    afx_msg void OnEditComment();
    afx_msg void OnUpdateEditComment(CCmdUI* cmdUI);
    afx_msg void OnBatchExternalDeviceName();
    afx_msg void OnUpdateBatchSymbolNumber(CCmdUI* cmdUI);
    // Tool > Complex Search: the modeless dialog, made anew; 33776 deletes it.
    afx_msg void OnComplexSearchDialog();
    afx_msg void OnComplexSearchClosed();
    // Tool > Soft circuit diagram change history of the active drawing.
    afx_msg void OnSoftCircuitHistory();
    afx_msg void OnUpdateSoftCircuitHistory(CCmdUI* cmdUI);
    // Edit > Batch Alteration > Character string setup of the active drawing or format.
    afx_msg void OnBatchTextSettings();
    afx_msg void OnUpdateBatchTextSettings(CCmdUI* cmdUI);
    // Edit > Batch Alteration > Color by Layer of the active drawing or format.
    afx_msg void OnBatchLayerColors();
    afx_msg void OnUpdateBatchLayerColors(CCmdUI* cmdUI);
    afx_msg void OnBatchLayerState();
    afx_msg void OnUpdateBatchLayerState(CCmdUI* cmdUI);
    afx_msg void OnBatchRemoveLayer();
    afx_msg void OnUpdateBatchRemoveLayer(CCmdUI* cmdUI);
    afx_msg void OnBatchUnnecessaryAttributes();
    afx_msg void OnUpdateBatchUnnecessaryAttributes(CCmdUI* cmdUI);
    afx_msg void OnBatchBasicDrawingInfo();
    afx_msg void OnUpdateBatchBasicDrawingInfo(CCmdUI* cmdUI);
    afx_msg void OnBatchStringReplace();
    afx_msg void OnImportCover();
    afx_msg void OnUpdateImportCover(CCmdUI* cmdUI);
    afx_msg void OnUpdateBatchStringReplace(CCmdUI* cmdUI);
    // The DXF/DWG commands act on nothing: shown disabled.
    afx_msg void OnUpdateDisabledCommand(CCmdUI* cmdUI);
    // String replacement shows its window whenever a drawing window is active.
    afx_msg void OnStringReplacement();
    afx_msg void OnUpdateStringReplacement(CCmdUI* cmdUI);
    afx_msg void OnDxfDwgCommand();
    afx_msg void OnUpdateOneTreeItem(CCmdUI* cmdUI);
    afx_msg void OnProjectProperties();
    afx_msg void OnSymbolFileDialog(UINT id);
    afx_msg void OnUpdateSymbolFileDialog(CCmdUI* cmdUI, UINT id);
    afx_msg void OnExternalDeviceList();
    afx_msg void OnUpdateExternalDeviceList(CCmdUI* cmdUI);
    afx_msg void OnDrawingFileList();
    afx_msg void OnUpdateQuietCommand(CCmdUI* cmdUI, UINT id);
    afx_msg void OnSealCommand(UINT id);
    afx_msg void OnDrawingsSearch();
    afx_msg void OnUpdateDrawingsSearch(CCmdUI* cmdUI);
    afx_msg void OnExcludeSelected();
    afx_msg void OnExcludeUnselected();
    afx_msg void OnUpdateExcludeUnselected(CCmdUI* cmdUI);
    afx_msg void OnDeleteAllMarkings();
    afx_msg void OnExtendDataArea();
    afx_msg void OnUpdateClosedDrawingItem(CCmdUI* cmdUI, UINT id);
    afx_msg void OnRegisterSymbol();
    afx_msg void OnUpdateRegisterSymbol(CCmdUI* cmdUI);
    afx_msg void OnTreeItemClicked();
    afx_msg void OnViewActivated();
    afx_msg void OnUpdatePageCombo(CCmdUI* cmdUI);
    afx_msg void OnRelayCommand(UINT id);
    afx_msg void OnCircuitCheck();
    afx_msg void OnUpdateCircuitCheck(CCmdUI* cmdUI);
    afx_msg void OnSearchCharacter();
    afx_msg void OnUpdateSearchCharacter(CCmdUI* cmdUI);
    afx_msg void OnWireDeviceSearch();
    afx_msg void OnCoilReference();
    afx_msg void OnUpdateCoilReference(CCmdUI* cmdUI);
    afx_msg void OnConnectorList();
    afx_msg void OnUpdateConnectorList(CCmdUI* cmdUI);
    afx_msg void OnCompareByDevice();
    afx_msg void OnUpdateCompareByDevice(CCmdUI* cmdUI);
    afx_msg void OnFormatFileFonts();
    afx_msg void OnDrawingInfoDefault();
    afx_msg void OnUpdateAdministrator(CCmdUI* cmdUI);
    afx_msg void OnSymbolPreview();
    afx_msg void OnToolWindowClosed(UINT id);

private:
    // Deletes the tool window of the kind (its destructor destroys the
    // window) and forgets it.
    void DeleteToolDialog(ToolDialog which);
    static void DeleteWindowObject(CWnd*& window);
    // The circuit check, coil reference and connector list: a hidden one is
    // dropped, a shown one stays; else a new one with an active drawing.
    void OpenSingleToolWindow(ToolDialog which, int kind);
    // The searches: any open one goes, a new one always comes.
    void ReplaceToolWindow(ToolDialog which, int kind);
    BOOL ActiveDrawingHasReferences() const;
    // Removes one item of the project tree with the windows of its
    // drawings; FALSE when a window refused to close.
    BOOL RemoveProjectTreeItem(KvTreeItem* item);
    // The entry of the tree's caret item when it is a drawing or clip file
    // that is not open; NULL otherwise.
    CFileInfomation* ClosedDrawingAtCaret() const;
    class CProjectBar* ProjectBarOrNull() const;
    // The prepared entities go with their list.
    struct NewSymbolListDeleter {
        void operator()(CObList* list) const;
    };
    std::unique_ptr<CObList, NewSymbolListDeleter> m_pNewSymbolList;

private:
    BOOL m_bFullScreen = FALSE;
    // Every view of every open document, in template order.
    std::vector<CView*> AllViews() const;

private:
    BOOL CreateHiddenCombo(CComboBoxAc& combo, UINT id, int right);
    void DeleteLayers();
    BOOL IsPreviewActive() const;
    // The active view's document when it is a drawing (kind 1).
    CLentraxDoc* ActiveDrawing() const;
    // The layer sets of the active view's page go to one layer's bit.
    void SetActivePageLayer(CLayerTable* layer, int which);
    // Closes the windows of the views of a document, keep-tool flag set.
    void CloseViewsOf(CDocument* doc);
    BOOL CloseWindowOf(CWnd* window);
    BOOL CreateScreenScaleAndNoteFont();
    // The first view of the open document of the path that shows the page.
    CView* FindPageView(const CString& path, int page) const;
    void ShowComparisonItem(const KvComparisonItem& item, BOOL zoomMode, BOOL first);
    // Runs the command bound to the key; FALSE when none is bound.
    BOOL RunShortcut(WORD key, BYTE modifiers);

    CRect m_rcFrame;
    BOOL m_bMaximized = FALSE;
    CObList m_lstLayers;  // CLayerTable, owned
    CLayerTableFileState m_layerFile;
    CWnd* m_pRefPopup1 = nullptr;
    CWnd* m_pRefPopup2 = nullptr;
    CCustomStatusBar m_wndStatusBar;
    std::unique_ptr<CProgressCtrl> m_pProgress;
    CComboBoxAc m_wndHistoryCombo;
    CComboBoxAc m_wndPartsCombo;
    CComboBoxAc m_wndTextEntryCombo;
    CFrameControlServices m_controlServices{*this};
    CMainFrameDocumentLink m_documentLink{*this};
    CWnd* m_pToolDialogs[kToolDialogCount] = {};
    CWnd* m_pMapWindow = nullptr;
    CWnd* m_pPagePreview = nullptr;
    CWnd* m_pSymbolPreview = nullptr;
    CWnd* m_pToolWindow = nullptr;
    BOOL m_bToolWindowFocus = FALSE;
    CControlBar* m_pDecideBar = nullptr;
    CToolBar* m_pUserBar = nullptr;
    std::unique_ptr<CMainFrameBars> m_pBars;
    std::unique_ptr<CMapWindowLink> m_pMapLink;  // the map window's owner, made on first use
    CMapWindowLink& MapLink();
    // The last text the program put on the message bar; the idle prompt
    // shows it instead of the idle text.
    CString m_strKeptMessage;

    // ---- page copies, clip files and original drawings (MainFramePageCopy.cpp) ----
    afx_msg void OnCopyTreePages();
    afx_msg void OnPasteTreePagesAbove();
    afx_msg void OnPasteTreePagesBelow();
    afx_msg void OnUpdatePasteTreePages(CCmdUI* cmdUI);
    afx_msg void OnSaveDrawingAs();
    afx_msg void OnUpdateSaveDrawingAs(CCmdUI* cmdUI);
    afx_msg void OnSaveAsClipFile();
    afx_msg void OnUpdateSaveAsClipFile(CCmdUI* cmdUI);
    afx_msg LRESULT OnSetOriginalDrawing(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCancelOriginalDrawing(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWriteChangedLines(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeployDeviceModels(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
