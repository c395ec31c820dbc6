#pragma once
// CLentraxView: the scrolling view of one page of an open document (a
// drawing page, a format page, or the page of a symbol or sign-symbol
// document), one per child frame. It owns the window-of-page transform
// through which world coordinates reach the client area, the binding to
// its page and that page's format, the grid of the page and the small
// child window that follows the pointer. The page and the format belong to
// the document and the format cache; the view never frees them.

#include "document/PageView.h"
#include "outside/entcore/WofP.h"
#include "platform/afx/ScrollView.h"
#include "platform/win/OleDropTarget.h"
#include "render/RenderViewSource.h"
#include "platform/core/String.h"
#include "platform/core/TypedPtrList.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleLine.h"
#include "uitools/DoubleRect.h"
#include "view/PageWindow.h"
#include "view/GridGeometry.h"
#include "document/DataContainer.h"
#include "document/FormatHandle.h"
#include "render/CircuitCompareDisplay.h"

#include <functional>
#include <memory>

class CDataContainer;
class CEntity;
class CFollowMouseWnd;
class CLentraxDoc;
class CObject;
class CCmdUI;
class CDC;
class CRubberBand;
class CScrollBar;
class CArc;
class CProgressDialog;
class CRectTracker;
class COleDropTarget;
class COleDataObject;
class CRefManager;
class CEntityRenderer;

class CLentraxView : public CScrollView, public CPageView, public CRenderViewSource {
    DECLARE_DYNCREATE(CLentraxView)
public:
    CLentraxView();
    ~CLentraxView() override;
    CLentraxView(const CLentraxView&) = delete;
    CLentraxView& operator=(const CLentraxView&) = delete;

    CLentraxDoc* GetDocument() const;
    // The document's kind (1 drawing; 3, 7 format; 4, 5, 6 symbol), 0 without one.
    int GetDocKind() const;

    // ---- the view's life ----
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // Whatever the hint: the scroll sizes only; the transform governs the
    // view's real extent.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    // The grey window, the paper and the circuit addresses.
    void PaintBackground(CDC* pDC);
    // Drops mouse messages queued during a paint; a button release among
    // them disarms the buttons and releases the capture.
    void DrainQueuedMouseInput();
    // Escape and Alt reach the view as commands before the key is dispatched.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL IsSelected(const CObject* pObject) const override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;

    // The scroll position; the renderer and the conversions subtract it.
    CPoint GetScrollOrigin() const override { return GetScrollPosition(); }
    // ---- page binding and caption ----
    // 1 when the page of m_nPage is bound, 0 when the document neither
    // holds nor can read it.
    int SwitchToCurrentPage();
    void UpdateCaption();
    // m_pFormat from the format cache by the page's format name.
    void LoadPageFormat();

    // ---- window, fit and zoom ----
    void InitPageWindow(CDataContainer* page, BOOL repaintNow);
    void SetPageWindow(CDataContainer* page);
    // The whole paper of that kind in the client less 10 pixels.
    void SetPaperWindow(int paperKind);
    void SetFigureWindow(CDataContainer* page);
    // 1 when the rectangle is (with testOnly: would be) shown, 0 refused.
    int ZoomToWorldRect(const CDoubleRect* rect, BOOL testOnly, BOOL repaintNow, BOOL anchorWanted = FALSE,
                        const CDoublePoint* anchor = nullptr);
    int ZoomToWorldRect(CDoubleRect rect, BOOL testOnly, BOOL repaintNow, BOOL anchorWanted,
                        const CDoublePoint* anchor);
    int ZoomToDeviceRect(CPoint first, CPoint second, BOOL testOnly, BOOL repaintNow);
    int ZoomPrevious();
    int PushWindow();
    int PopWindow();
    // Sends the frame the world rectangle of the client area (33518).
    void ReportVisibleArea();

    // ---- conversions (scrolled pixels: client pixels plus the scroll position) ----
    CDoublePoint DeviceToWorld(CPoint p) const;
    double DeviceLengthToWorld(int n, BOOL vertical = FALSE) const;
    int WorldLengthToDevice(double w) const;
    CPoint WorldToDevice(const CDoublePoint& p) const;
    CPoint WorldToDevicePoint(CDoublePoint p) const;
    CRect WorldRectToDevice(const CDoubleRect& r) const;
    CPoint ClientToScrolled(CPoint p) const;
    CRect ClientRectToScrolled(const CRect& r) const;
    CPoint ScrolledToClient(CPoint p) const;
    CRect ScrolledRectToClient(const CRect& r) const;
    CRect GetVisibleWorldRect() const;
    void GetVisibleWorldRect(CDoubleRect& out) const;
    CDoubleRect MakePickRect(const CDoublePoint& p, int n) const;

    // ---- entity changes, view services and undo (LentraxViewMessages.cpp,
    //      LentraxViewServices.cpp, LentraxViewUndo.cpp) ----
    // The snap of a pointer position: 0 none, 9 a circuit-grid point, else
    // the entity search's snap kind; the snapped point is written only on
    // success. owners (may be null) receives the entities owning the point.
    int SnapAtPoint(CDC* dc, CPoint client, const CDoublePoint& world, CDoublePoint& snapped, CObList* owners);
    void ComputeScrollLayout(CSize& total, double W, double H, double x, double y, double w, double h,
                             CPoint& position, CPoint& offset) const;
    void OnAltKey(UINT key);
    // The page-grid lines around a client point for the snap (0, or 2 to 4
    // written), and the circuit-grid node nearest to it (0: no circuit
    // page); indices (column, row) may be null.
    int GetGridSnapLines(CPoint client, CDoubleLine lines[4]);
    int FindCircuitGridPoint(CPoint client, CDoublePoint& node, int* indices);
    // A drawing page of kind below 7 with rows and columns.
    BOOL HasCircuitGrid() const;
    int DecomposeSymbol(CEntity* symbol);
    int RemoveSymbolsAt(double x, double y);
    // answered (may be null) is FALSE for "none": nothing selected, or the
    // circuit query refused the cursor refresh.
    LRESULT RenewSelectedSymbols(BOOL kpKnOnly, BOOL continued, int row, BOOL* answered = nullptr);
    int AppendPartsAttributeToTexts(const wchar_t* code);
    int EditSymbolPageProperties();
    int EditSignSymbolPageProperties();
    int IsPageModified() const override;
    int IsOldVersionDocument() const;
    int GetMaxPageCount() const;
    // Duplicates of the listed entities added to the page with the undo
    // step left open (the last closes it when closeStep); the copies in
    // order, move pens included.
    void AddPlainCopies(CObList& source, BOOL closeStep, CObList* added);
    afx_msg LRESULT OnAddEntities(WPARAM, LPARAM);
    afx_msg LRESULT OnChangeCommentText(WPARAM, LPARAM);
    afx_msg LRESULT OnDrawEntityRange(WPARAM, LPARAM);
    afx_msg LRESULT OnPaintEntityInViews(WPARAM, LPARAM);
    afx_msg LRESULT OnAddEntity(WPARAM, LPARAM);
    afx_msg LRESULT OnRemoveEntity(WPARAM, LPARAM);
    afx_msg LRESULT OnDeleteSelection(WPARAM, LPARAM);
    afx_msg LRESULT OnPrevEntity(WPARAM, LPARAM);
    afx_msg LRESULT OnExplodeSymbol(WPARAM, LPARAM);
    afx_msg LRESULT OnForgetPendingAddition(WPARAM, LPARAM);
    afx_msg LRESULT OnReconnectSymbols(WPARAM, LPARAM);
    afx_msg LRESULT OnInvalidateAssistLine(WPARAM, LPARAM);
    afx_msg LRESULT OnDeleteSelectedSymbols(WPARAM, LPARAM);
    afx_msg LRESULT OnDrawRangeInViews(WPARAM, LPARAM);
    afx_msg LRESULT OnPaintListInViews(WPARAM, LPARAM);
    afx_msg void OnCommitUndo();
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    afx_msg void OnFileSave();
    afx_msg void OnAppendPartsAttribute(UINT id);
    // Undo, Redo and Save of the view's page with their results (0: nothing
    // undone, redone or saved); the menu handlers call them.
    int EditUndo();
    int EditRedo();
    int SaveViewPage();

    // ---- what the document asks of its views ----
    int GetViewPageNo() const override { return m_nPage; }
    void SetViewPageNo(int newNumber) override;
    void SetViewPageData(CDataContainer* page) override { m_pPage = page; }
    void InvalidateViewImaginaries(CEntityList& entities) override { InvalidateImaginaryEntities(&entities); }
    CDataContainer* FetchViewPage() override { return FetchPage(); }
    void SetViewFormatData(CDataContainer* format) override { m_pFormat = format; }
    void DrawViewEntity(CEntity* entity, int mode) override;
    void InvalidateViewEntities(const CEntityList& entities) override;
    void RedrawViewArea(const CDoubleRect& area) override;
    void InvalidateViewArea(const CDoubleRect& area) override;
    // The area grown by margin pixels on each side.
    void InvalidateViewArea(const CDoubleRect& area, int margin);
    // How far a grip square reaches past its point, pixels.
    static constexpr int kGripReach = 5;
    // The page rectangle an entity covers on the screen, without its grips.
    static CDoubleRect ShownArea(CEntity* entity);
    void RefreshViewCaption() override { UpdateCaption(); }
    LRESULT SendViewMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PostViewMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintViewNow() override;
    BOOL GetViewGridState(KvViewGridState& state) const override;
    // A library symbol's write asks its property dialog first (Save
    // Symbol); its number there is the one the page goes to.
    BOOL CheckSymbolBeforeSave() override;
    int GetViewSymbolNumber() const override { return m_nPage; }
    int GetLoadedSymbolNumber() const override { return m_nLoadedSymbol; }
    void SetLoadedSymbolNumber(int number) override { m_nLoadedSymbol = number; }

    // ---- what a renderer built from the view reads ----
    WofP* GetRenderWofP() override { return &m_wofp; }
    double GetRenderPaperWidth() const override { return m_paperWidth; }
    double GetRenderPaperHeight() const override { return m_paperHeight; }
    CDoublePoint GetRenderUserOrigin() const override { return m_userOrigin; }
    CDataContainer* GetRenderPage() const override { return m_pPage; }
    CPageInfo* GetRenderPageRecord() const override;
    int GetRenderPageNumber() const override { return m_nPage; }
    CLentraxDoc* GetRenderDocument() const override { return GetDocument(); }
    void GetRenderClientRect(CRect& rect) const override { GetClientRect(&rect); }
    CWnd* GetRenderWnd() override { return this; }
    int GetRenderDocumentKind() override { return GetDocKind(); }
    BOOL IsRenderPreview() const override { return m_bPreview; }
    BOOL IsRenderCentringOff() const override { return m_bNoPreviewCentring; }
    CPoint GetRenderCentringOffset() const override { return m_ptPreviewOffset; }
    void InvalidateRenderRgn(CRgn* region, BOOL erase) override;
    void InvalidateRenderRect(const RECT* rect, BOOL erase) override;
    BOOL IsRenderOutputOnly() const override { return m_bOutputOnly; }
    BOOL IsRectInOptionArea(const CDoubleRect& rect) const override;
    BOOL IsRenderExpandedDrawing() override { return IsExpandedKind(); }
    void InvalidateRenderConnectCrosses(CObList* points) override;
    CBitmap* GetRenderPageBitmap() override;
    void SetRenderBitmapScroll(CPoint scroll) override { m_ptBitmapScroll = scroll; }

    // ---- paint layers, feedback marks, OLE items, circuit comparison ----
    CObList* GetRenderOptionAreas() const override;
    void PaintFormatLayer(CDC* pDC);
    void PaintPageLayer(CDC* pDC, int kind);
    void PaintFeedback(CDC* pDC);
    // An old-family drawing's header takes the V40 settings its keywords use.
    void CopyOldFamilyHeaderSettings();
    void DrawOleItems(CDC* pDC, CRectItemList& list);
    void DrawWorldRect(CDC* pDC, const CDoubleRect& r, BOOL invalidate);
    void DrawXMark(CDC* pDC, const CDoublePoint& p, BOOL invalidate);
    // The device rectangle of the location mark; 0 when it cannot be had.
    int GetLocationMarkRect(const CDoublePoint& point, int symbolNo, CRect& out) const;
    void DrawLocationMark(CDC* pDC, int erase);
    void DrawCrosshair(CDC* pDC, const CPoint& p);
    void DrawSnapPreviewMark(CDC* pDC);
    void DrawAreaFrame();
    void CreateCircuitComparison();
    void DrawCircuitCompare(CDC* pDC, CEntityList* list);
    void DrawCircuitComparePage() override;
    int UpdateCircuitCompare() override;
    KvComparePage ComparePage() const;
    // The renderer's questions to the command manager and the document.
    static void InstallPaintHooks();
    static void InstallContactSource();  // ViewContactTextSource.cpp
    std::unique_ptr<CCircuitCompareDisplay> m_pCircuitComp;  // owned
    // ---- end of the paint block ----

    // ---- raw input, keys and launchers (LentraxViewInput.cpp, LentraxViewKeys.cpp) ----
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnMButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPointAtCursor();
    afx_msg void OnHideTextInputBox();
    afx_msg void OnDecide();
    afx_msg void OnUpdateDecide(CCmdUI* cmdUI);
    afx_msg void OnDataSelection();
    afx_msg void OnUpdateDataSelection(CCmdUI* cmdUI);
    afx_msg BOOL OnLaunchDrawCommand(UINT id);
    afx_msg void OnUpdateLaunchDrawCommand(CCmdUI* cmdUI);
    afx_msg void OnLaunchInterrupt(UINT id);
    afx_msg void OnUpdateLaunchInterrupt(CCmdUI* cmdUI);
    afx_msg void OnCtrlPressed();
    afx_msg void OnCtrlReleased();
    afx_msg void OnShiftPressed();
    afx_msg void OnShiftReleased();
    afx_msg void OnAltPressed();
    afx_msg void OnAltReleased();
    afx_msg void OnEscapeKey();
    afx_msg void OnReprojectRubberBand();
    afx_msg void OnTrackAtCursor();
    afx_msg void OnEraseCursorTipCommand();
    afx_msg void OnSymbolNumberInput();
    // Left release as point input: snap, one-shot detections, the command.
    void PointInput(CPoint client, BOOL lineNumberRule);
    // The pointer-move feedback (LentraxViewTracking.cpp); the client point
    // moves to a held hot point or a snapped circuit-grid node.
    void TrackMouse(CPoint& point);
    void RefreshRubberBandPoints();
    LRESULT ScrollDownBy(int tenths);
    LRESULT ScrollUpBy(int tenths);
    int IsCursorInWindow();
    int IsZoomDragging() const { return m_nZoomDrag != 0 ? 1 : 0; }
    void StartSymbolNumberInput();
    void EndSymbolNumberInput();
    void ShowContextMenu();
    CPoint m_ptRButtonDown;
    int m_nZoomDrag = 0;
    int m_bLButtonDown = 0;
    int m_bPanMode = 0;
    int m_bDblClk = 0;
    int m_bSkipMoveAfterLeave = 0;
    CRubberBand* m_pSavedRubberBand = nullptr;  // the command's, set aside
    int m_bJumpMode = 0;
    int m_bOriginByShift = 0;
    int m_bCrosshairPlus = 0;
    int m_nContextMenus = 0;  // context menus shown (tests read it)
    int m_nRightDragRedraws = 0;
    int m_nLastSnapCode = 0;
    CDoubleRect m_ctrlZoomWindow;  // the area the last Ctrl zoom drag opened
    CSize m_sizeOuter;             // the window's size at the last resize
    // ---- end of the input block ----

    // ---- queries, grid geometry and page changes (LentraxViewQueries.cpp,
    //      LentraxViewGrid.cpp, LentraxViewPageChange.cpp) ----
    // Makes page n the view's page: 1 shown (here or in the view that
    // already shows it), 0 refused or unreadable; a failed read leaves the
    // view on its page.
    int GoToPage(int n);
    // The frame's page combo box follows the view's page.
    int SyncPageBar();
    // The container of m_nPage, read first when not loaded; null when it
    // cannot be had.
    CDataContainer* FetchPage();
    // The page grid of the page as plain values (pitches scaled).
    KvPageGrid PageGridGeometry();
    int IsOnGridNode(const CDoublePoint& p);
    // Scrolls by whole circuit pitches until p shows; 1 when it scrolled.
    int ScrollByPitchesToShow(const CDoublePoint& p);
    int GetLineIndexAtPointer() const;
    // Circuit-point snapping is wanted (message 33087).
    int IsCircuitSnapWanted();
    afx_msg LRESULT OnQueryWofP(WPARAM, LPARAM);
    afx_msg LRESULT OnQueryGridOrigin(WPARAM, LPARAM);
    afx_msg LRESULT OnQueryGridShown(WPARAM, LPARAM);
    afx_msg LRESULT OnQueryDoubleClick(WPARAM, LPARAM);
    afx_msg LRESULT OnQueryPage(WPARAM, LPARAM);
    afx_msg LRESULT OnQueryDocument(WPARAM, LPARAM);
    afx_msg LRESULT OnQueryDocumentPath(WPARAM, LPARAM);
    afx_msg LRESULT OnQueryPageNumber(WPARAM, LPARAM);
    afx_msg LRESULT OnQueryCircuitLayout(WPARAM, LPARAM);
    afx_msg LRESULT OnQueryHasCircuitGrid(WPARAM, LPARAM);
    afx_msg LRESULT OnQueryCircuitSnap(WPARAM, LPARAM);
    afx_msg LRESULT OnPowerLineAcross(WPARAM, LPARAM);
    afx_msg LRESULT OnPowerLineAlong(WPARAM, LPARAM);
    afx_msg LRESULT OnCircuitArrow(WPARAM, LPARAM);
    afx_msg LRESULT OnConnectionPointAt(WPARAM, LPARAM);
    afx_msg LRESULT OnBundleSpacingAt(WPARAM, LPARAM);
    afx_msg LRESULT OnConnectionAt(WPARAM, LPARAM);
    afx_msg LRESULT OnCollectConnections(WPARAM, LPARAM);
    afx_msg LRESULT OnCollectHorzInList(WPARAM, LPARAM);
    afx_msg LRESULT OnCollectVert(WPARAM, LPARAM);
    afx_msg LRESULT OnQueryLibrarySymbol(WPARAM, LPARAM);
    afx_msg LRESULT OnIsDeviceAttribute(WPARAM, LPARAM);
    afx_msg LRESULT OnCoilComment(WPARAM, LPARAM);
    afx_msg LRESULT OnCoilLocation(WPARAM, LPARAM);
    // ---- end of the queries block ----
    // ---- pointer feedback, cursor tracking, cursor tip and the band, prompt,
    //      flash and zoom messages (LentraxViewFeedback.cpp, LentraxViewTracking.cpp,
    //      LentraxViewTip.cpp, LentraxViewBandMessages.cpp) ----
    void EraseSnapPreviewMark(CDC* pDC);
    void EraseSnapPreviewMarkNow();
    void RepaintSnapEntities();
    void ClearSnapEntities();
    // Converging squares from one client point to another (blocks ~120 ms).
    void FlashPoint(CDC* pDC, CPoint from, CPoint to);
    void EndPointerFeedback();
    void ShowCrosshair(BOOL show);
    // A grey square (white when erasing) of side 2 x aperture - 1 at a client point.
    void DrawHotPointMark(CDC* pDC, int x, int y, BOOL erase);
    // colourKind 1 pink, 2 cyan, other pale yellow; sticky holds the text 800 ms.
    void ShowCursorTip(const wchar_t* text, int colourKind, BOOL sticky);
    void EraseCursorTip(CDC* pDC);
    void ShowStatusTip();
    BOOL IsActivationClick();
    afx_msg LRESULT OnBandCreate(WPARAM, LPARAM);
    afx_msg LRESULT OnBandDrop(WPARAM, LPARAM);
    afx_msg LRESULT OnBandErase(WPARAM, LPARAM);
    afx_msg LRESULT OnBandRedraw(WPARAM, LPARAM);
    afx_msg LRESULT OnBandMoved(WPARAM, LPARAM);
    afx_msg LRESULT OnFlashEntity(WPARAM, LPARAM);
    afx_msg LRESULT OnFlashEntityList(WPARAM, LPARAM);
    afx_msg LRESULT OnPointMarker(WPARAM, LPARAM);
    afx_msg LRESULT OnInvalidateCrossLines(WPARAM, LPARAM);
    afx_msg LRESULT OnPromptFirst(WPARAM, LPARAM);
    afx_msg LRESULT OnPromptSecond(WPARAM, LPARAM);
    afx_msg LRESULT OnShowTextInputBox(WPARAM, LPARAM);
    afx_msg LRESULT OnReadTextInputBox(WPARAM, LPARAM);
    afx_msg LRESULT OnGetTextInputBox(WPARAM, LPARAM);
    afx_msg LRESULT OnZoomInAtPoint(WPARAM, LPARAM);
    afx_msg LRESULT OnZoomOutAtPoint(WPARAM, LPARAM);
    afx_msg LRESULT OnCommandGroupPopup(WPARAM, LPARAM);
    afx_msg LRESULT OnCircuitGroupPopup(WPARAM, LPARAM);
    // Zooms to the window of these half sizes about the centre, the centre
    // kept under the cursor; 0 when the zoom was refused.
    int ZoomAboutPoint(const CDoublePoint& centre, double halfWidth, double halfHeight);
    int m_bHotPointLock = 0;
    CPoint m_ptHotPoint;
    int m_nHoverResult = 0;
    int m_bTipShown = 0;
    CPoint m_ptTip;  // scrolled pixels
    CSize m_sizeTip;
    int m_bStickyTip = 0;
    DWORD m_dwStickyTipStart = 0;
    CPoint m_ptStickyTipCursor;  // screen
    // ---- end of the pointer feedback block ----
    // ---- copies, extents, paste, marks and clipboard commands
    //      (LentraxViewCopies.cpp, LentraxViewMarks.cpp, LentraxViewClipboard.cpp) ----
    // Copies (or, with duplicate 0, the entities themselves) transformed and
    // added to the page as one undo step; the page-list position of the
    // first entity added, null when none was.
    POSITION AddTransformedCopies(CObList* list, CDoublePoint* offset, CDoublePoint* base, double scale,
                                  double angle, CDoubleLine* mirror, int mirrorFlag, int duplicate, int commitLast,
                                  int noDraw, CEntity* symbol = nullptr, int stretch = 0, double cut = 0.0,
                                  CDoubleLine* splitLine = nullptr, CEntity* onlyThis = nullptr,
                                  int countStep = 0, int anchorFirst = 0, const double* anchor = nullptr);
    CDoubleRect GetEntitiesExtent(CObList* list);
    void InvalidateEntitiesExtent(CObList* list);
    void CountSelection(int* ungrouped, int* groups, int* cables);
    int MoveEntityAfter(CEntity* entity, CEntity* after);
    void BeginPaste(CObList* list, const CDoublePoint& base);
    // Holds the symbol under the pointer for placing copies of it; 1 when
    // one was taken (LentraxViewPickUp.cpp).
    int PickUpSymbolAtCursor();
    // 0 when the user declined the version warning.
    int PrepareCopy(BOOL scaled);
    void InvalidateImaginaryEntities(CObList* list);
    void ShowLocationMark(const CDoublePoint& point, int symbolNo);
    void HideLocationMark(int erase);
    int IsLocationMarkVisible(const CDoublePoint& point, int symbolNo);
    int GetSymbolWorldExtent(const CDoublePoint& point, int symbolNo, CDoubleRect& out) const;
    CEntity* FindSymbolAt(const CDoublePoint& point) const;
    void GetClientBottomLeft(CDoublePoint& out) const;
    void GetClientWorldRect(CDoubleRect& out) const;
    int IsPointInClient(const CDoublePoint& point) const;
    void DrawEntityNow(CEntity* e, COLORREF colour);
    void DrawEntitiesNow(CObList* list, COLORREF colour);
    // Immediate drawing on the window: a prepared client DC and a renderer,
    // the entities drawn through this view's transform while the active
    // view's stays in force for everything else.
    void DrawOnWindowNow(const std::function<void(CDC* dc, CEntityRenderer& renderer)>& draw);
    // Each entity of the list in this view at once (the flashes): a line is
    // drawn from its start entity, else from the entity before it on the page.
    void DrawEntityListNow(CObList* list, COLORREF colour);
    void DeleteRubberBand();
    // The paste rules of the view's document for the clipboard now.
    BOOL CanPasteClipboard() const;
    int EditCopy();
    int EditCut();
    int EditDelete();
    // The overlap deletion's pass over the page; the number removed.
    int RemoveOverlappingEntities(CProgressDialog* progress);
    afx_msg void OnEditCopy();
    afx_msg void OnEditCut();
    afx_msg void OnUpdateEditCopy(CCmdUI* cmdUI);
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditPaste(CCmdUI* cmdUI);
    afx_msg void OnEditPasteAbsolute();
    afx_msg void OnUpdateEditPasteAbsolute(CCmdUI* cmdUI);
    afx_msg void OnEditPasteText();
    afx_msg void OnUpdateEditPasteText(CCmdUI* cmdUI);
    afx_msg void OnEditDelete();
    afx_msg void OnEditSelectAll();
    afx_msg void OnUpdateEditSelectAll(CCmdUI* cmdUI);
    afx_msg void OnDeleteAllData();
    afx_msg void OnDeleteAllAuxiliary();
    afx_msg void OnCancelAllGroups();
    afx_msg void OnUpdateCancelAllGroups(CCmdUI* cmdUI);
    afx_msg void OnDeleteOverlapping();
    // A place to jump to: a symbol number, a world point and a page.
    struct LocationHit {
        int symbolNo = 0;
        CDoublePoint point;
        WORD page = 0;
    };
    void JumpToLocation(const LocationHit* hit);
    void JumpToPageLocation(int page, const LocationHit* hit);
    void JumpToLocationOn(int page, const LocationHit* hit, BOOL tellFrame);
    // 1 when the view changed to show the point, 0 when it was visible.
    int ScrollToShowPoint(const CDoublePoint& point);
    void InvalidatePolygon(POINT* points, int count);
    void DrawLayer(int layer, int colour) override;
    int IsLayerDisplayed(int layer) const;
    LRESULT PaintSelection();
    void EndEditedSymbolMark();
    // m_pEditedSymbol while it is still that entity and on the view's page;
    // null once the page has let it go (freed or not).
    CEntity* LiveEditedSymbol();
    void SetEditedSymbol(CEntity* symbol);
    CEntity* m_pLastTransformedCopy = nullptr;  // not owned
    // ---- end of the copies block ----
    // ---- OLE items, templates, patterns, metafile and page settings
    //      (LentraxViewOle.cpp, LentraxViewTemplates.cpp, LentraxViewPageSettings.cpp) ----
    void RegisterOleDropTarget();
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point);
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
    void OnDragLeave();
    // Always FALSE; the item, when one could be made, is on the page.
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point);
    void ClientToDoc(CRect& rect) const;
    void DocToClient(CRect& rect) const;
    void SetupTracker(CRectTracker* tracker, CRectItem* item, CRect* trueRect = nullptr) const;
    void InvalidateItem(CRectItem* item);
    void SetSelection(CRectItem* item, BOOL safe = FALSE);
    // 1 when an object was inserted.
    int InsertNewObject();
    void MoveSelectedObject(BOOL front);
    afx_msg void OnInsertObject();
    afx_msg void OnCancelEditCntr();
    afx_msg void OnUpdateInsertObject(CCmdUI* cmdUI);
    afx_msg void OnDeleteObject();
    afx_msg void OnUpdateObjectSelected(CCmdUI* cmdUI);
    afx_msg void OnMoveObjectToFront();
    afx_msg void OnMoveObjectToBack();
    afx_msg void OnObjectFrame();
    afx_msg void OnUpdateObjectFrame(CCmdUI* cmdUI);
    // A drawing that carries its formats and symbols (version 9 or 10).
    BOOL IsExpandedKind() const;
    int SaveAsTemplate(const CString& path);
    int InitializeByTemplate();
    // The page from a template file: with holdData only its record (and a
    // carried format), else the whole page rewritten in the file and read
    // again. 1 when done.
    int ApplyTemplateToPage(const CString& path, BOOL holdData);
    int RegisterPatternFile();
    int PastePatternFile();
    // 1 written, 0 cancelled or failed (a failure is reported).
    int CreateMetafile();
    afx_msg void OnSaveAsTemplate();
    afx_msg void OnUpdateSaveAsTemplate(CCmdUI* cmdUI);
    afx_msg void OnInitializeByTemplate();
    afx_msg void OnUpdateInitializeByTemplate(CCmdUI* cmdUI);
    afx_msg void OnRegisterPattern();
    afx_msg void OnUpdateRegisterPattern(CCmdUI* cmdUI);
    afx_msg void OnPastePattern();
    afx_msg void OnUpdatePastePattern(CCmdUI* cmdUI);
    afx_msg void OnCreateMetafile();
    afx_msg void OnUpdateCreateMetafile(CCmdUI* cmdUI);
    afx_msg void OnUpdateFileSaveSuppressed(CCmdUI* cmdUI);
    int OpenFormatFile();
    int EditPageProperty();
    int EditReferenceArea();
    int EditReferenceTable();
    afx_msg void OnOpenFormatFile();
    afx_msg void OnUpdateOpenFormatFile(CCmdUI* cmdUI);
    afx_msg void OnPageProperty();
    afx_msg void OnReferenceAreaSetting();
    afx_msg void OnUpdateReferenceAreaSetting(CCmdUI* cmdUI);
    afx_msg void OnReferenceTableSetting();
    afx_msg void OnUpdateReferenceTableSetting(CCmdUI* cmdUI);
    BOOL OleTakePicture(CRectItem* item, SIZE& himetric);
    void AttachOleItemsToPage();
    std::unique_ptr<COleDropTarget> m_pOleDropTarget;
    int m_bRefAreaDialogOpen = 0;
    int m_bRefTableDialogOpen = 0;
    // ---- end of the OLE items and page settings block ----

    // ---- symbol hit tests, reference pop-ups, entity edits, groups, cables and
    //      context-menu commands (SymbolHitTests.cpp, LentraxViewEntityCommands.cpp,
    //      LentraxViewGroups.cpp, LentraxViewContextCommands.cpp) ----
    CEntity* HitTestAtCursor(unsigned filter);
    CEntity* FindConnectionEndAtCursor(int& end);
    CString GetLineDeviceText(const CDoublePoint& p);
    void ShowDeviceReferencePopup();
    void OpenReferenceList(const wchar_t* name, const wchar_t* code, const wchar_t* group);
    BOOL CloseReferencePopup();
    // Puts the edited copy in the place of the selected entity (one undo
    // step) and selects it; FALSE when the page did not take the copy.
    BOOL ReplaceSelectedEntity(CEntity* entity, CEntity* copy);
    // Adds the prepared copies back as one undo step and selects them.
    void FinishReAdding(CObList& copies);
    afx_msg void OnEntityProperty();
    afx_msg void OnUpdateEntityProperty(CCmdUI* cmdUI);
    afx_msg void OnBatchTextSettings();
    afx_msg void OnExternalDeviceName();
    afx_msg void OnSymbolInformationEdit();
    afx_msg void OnConnectEnd();
    afx_msg void OnUpdateConnectEnd(CCmdUI* cmdUI);
    afx_msg void OnStartPointState();
    afx_msg void OnUpdateStartPointState(CCmdUI* cmdUI);
    afx_msg void OnEndPointState();
    afx_msg void OnUpdateEndPointState(CCmdUI* cmdUI);
    afx_msg void OnUpdateEndPointShape(CCmdUI* cmdUI);
    afx_msg void OnCornerPointChange();
    afx_msg void OnEntityOrderNothing();
    afx_msg void OnAlwaysEnabled(CCmdUI* cmdUI);
    afx_msg void OnGroupize();
    afx_msg void OnUpdateGroupize(CCmdUI* cmdUI);
    afx_msg void OnGroupCancel();
    afx_msg void OnUpdateGroupCancel(CCmdUI* cmdUI);
    afx_msg void OnDecomposeSymbols();
    afx_msg void OnUpdateDecomposeSymbols(CCmdUI* cmdUI);
    afx_msg void OnCableize();
    afx_msg void OnUpdateCableize(CCmdUI* cmdUI);
    afx_msg void OnCableCancel();
    afx_msg void OnUpdateCableCancel(CCmdUI* cmdUI);
    afx_msg void OnCableLength();
    afx_msg void OnUpdateCableLength(CCmdUI* cmdUI);
    afx_msg void OnClearDoubleClick();
    afx_msg void OnEditCableText();
    afx_msg void OnUpdateEditCableText(CCmdUI* cmdUI);
    afx_msg void OnRiseHeightChange();
    afx_msg void OnUpdateRiseHeightChange(CCmdUI* cmdUI);
    afx_msg void OnDeleteAuxiliarySelection();
    afx_msg void OnUpdateDeleteAuxiliarySelection(CCmdUI* cmdUI);
    afx_msg void OnContextCancel();
    afx_msg void OnUpdateContextCancel(CCmdUI* cmdUI);
    afx_msg void OnFromToSetting();
    afx_msg void OnEditSymbol();
    afx_msg void OnUpdateEditSymbol(CCmdUI* cmdUI);
    afx_msg void OnWriteEmbeddedSymbol();
    afx_msg void OnWriteEmbeddedFormat();
    afx_msg void OnStartMarkCommand(UINT id);
    afx_msg void OnUpdateCreateTable(CCmdUI* cmdUI);
    afx_msg LRESULT OnMouseHoverTip(WPARAM, LPARAM);
    afx_msg LRESULT OnMouseLeaveView(WPARAM, LPARAM);
    // The hover tip's text for an entity (126 characters and ".." beyond 128;
    // " / Cable" or " / Group" for grouped entities).
    static CString HoverTipText(const CEntity* e);
    // Grouping, ungrouping and cable binding are re-adding the selection.
    static int s_bReAdding;
    // ---- end of the hit tests and edit commands block ----

    // ---- circuit lines, symbols, capacity, page, text and cross-reference
    //      services; further view commands (LentraxViewCircuitLines.cpp,
    //      LentraxViewTextServices.cpp, LentraxViewMoreCommands.cpp) ----
    // Lines line.. of a circuit page moved on (insert) or back by count
    // pitches as one undo step; 0 when refused or nothing moved.
    int MoveCircuitLines(int line, int count, BOOL insert);
    int SymbolExists(int number);
    int IsSymbolAllowedForPlc(int number);
    // Copies of the attribute texts of the first symbol at the point
    // appended to out (the caller owns them); 0 when there is none.
    int CopySymbolTextsAt(const CDoublePoint& point, CObList* out);
    // The capacity setter over lines first..last; the result file (a
    // relative path lies in the temporary folder) is written whole before
    // any symbol changes. The number of symbols changed.
    int AutoCapacitySetting(int firstLine, int lastLine, const CString& resultPath);
    CString ExpandPageTitleKeywords(const CString& source);
    CString ExpandTitleKeywordsMasked(const CString& source);
    // '?' repeated to the text's length when Shift-JIS cannot hold it; 1 then.
    static int MaskServiceText(CString& text);
    // The From (to FALSE) or To text of a reference key; 1 when one was made.
    int MakeReferenceText(BOOL to, const CString& key, const CString& second, CString& out);
    int MakeDeviceReferencePositions(CEntity* symbol, CString& out);
    CRefManager* GetPageRefManager(int page) const;
    int GetCoilSecondComment(const CString& contact, CString& out);
    int IsOptionAreaListed(const CEntity* area) const;
    int IsConnectPatternChecked(int index);
    // Whether item index of the pattern menu matches the pattern at the
    // picked point of a connection line or OR branch.
    static int ConnectPatternCheckFor(const CEntity* picked, const CDoublePoint& at, int index);
    // The page point under the mouse pointer; the origin when its place is unknown.
    CDoublePoint CursorWorldPoint();
    void CancelActiveCommand(BOOL onlyWithInput);
    BOOL CanStartSymbolInput(int runningInterrupt) const;
    afx_msg LRESULT OnInsertCircuitLines(WPARAM, LPARAM);
    afx_msg LRESULT OnDeleteCircuitLines(WPARAM, LPARAM);
    afx_msg LRESULT OnSymbolExists(WPARAM, LPARAM);
    afx_msg LRESULT OnSymbolAllowedForPlc(WPARAM, LPARAM);
    afx_msg LRESULT OnRemoveSymbolsAt(WPARAM, LPARAM);
    afx_msg LRESULT OnSymbolTextsAt(WPARAM, LPARAM);
    afx_msg LRESULT OnRenewSelectedSymbols(WPARAM, LPARAM);
    afx_msg LRESULT OnAutoCapacity(WPARAM, LPARAM);
    afx_msg LRESULT OnCapacityBand(WPARAM, LPARAM);
    afx_msg LRESULT OnGoToSearchHit(WPARAM, LPARAM);
    afx_msg LRESULT OnRecordReplacement(WPARAM, LPARAM);
    afx_msg LRESULT OnRenameCoils(WPARAM, LPARAM);
    afx_msg LRESULT OnReplaceListTexts(WPARAM, LPARAM);
    afx_msg LRESULT OnSetPagesOffset(WPARAM, LPARAM);
    afx_msg LRESULT OnSetPagesGrid(WPARAM, LPARAM);
    afx_msg LRESULT OnEmbedFormat(WPARAM, LPARAM);
    afx_msg LRESULT OnCrosshairMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnLineNumberPoint(WPARAM, LPARAM);
    afx_msg LRESULT OnAltKeyLine(WPARAM, LPARAM);
    afx_msg LRESULT OnAlwaysYes(WPARAM, LPARAM);
    afx_msg LRESULT OnHeldEditEntity(WPARAM, LPARAM);
    afx_msg LRESULT OnDrawingHeader(WPARAM, LPARAM);
    afx_msg LRESULT OnInvalidateFeedbackEntity(WPARAM, LPARAM);
    afx_msg LRESULT OnExpandedFormat(WPARAM, LPARAM);
    afx_msg LRESULT OnInvalidateWorldRect(WPARAM, LPARAM);
    afx_msg LRESULT OnHotPointLock(WPARAM, LPARAM);
    afx_msg LRESULT OnSetRefTextPage(WPARAM, LPARAM);
    afx_msg LRESULT OnExpandPageTitleKeywords(WPARAM, LPARAM);
    afx_msg LRESULT OnExpandAndMask(WPARAM, LPARAM);
    afx_msg LRESULT OnMaskListTexts(WPARAM, LPARAM);
    afx_msg LRESULT OnMaskText(WPARAM, LPARAM);
    afx_msg LRESULT OnSetRefTextPoint(WPARAM, LPARAM);
    LRESULT OnReferenceText(BOOL to, WPARAM, LPARAM);
    afx_msg LRESULT OnFromReferenceText(WPARAM, LPARAM);
    afx_msg LRESULT OnToReferenceText(WPARAM, LPARAM);
    afx_msg LRESULT OnDeviceReferences(WPARAM, LPARAM);
    afx_msg LRESULT OnRefManager(WPARAM, LPARAM);
    afx_msg LRESULT OnCoilReference(WPARAM, LPARAM);
    afx_msg LRESULT OnCoilSecondComment(WPARAM, LPARAM);
    afx_msg LRESULT OnOptionAreaListed(WPARAM, LPARAM);
    afx_msg LRESULT OnRefPageRecord(WPARAM, LPARAM);
    afx_msg void OnZoomInAtCursor();
    afx_msg void OnZoomOutAtCursor();
    afx_msg void OnZoomOutStep();
    afx_msg void OnStandardScreen();
    afx_msg void OnDivideCircuitGrid(UINT id);
    afx_msg void OnUpdateDivideCircuitGrid(CCmdUI* cmdUI, UINT id);
    afx_msg void OnConnectPattern(UINT id);
    afx_msg void OnUpdateConnectPattern(CCmdUI* cmdUI, UINT id);
    afx_msg void OnCancelCommand();
    afx_msg void OnCancelWithInput();
    afx_msg void OnArrowUpCommand();
    afx_msg void OnArrowDownCommand();
    afx_msg void OnSymbolArrangement();
    afx_msg void OnFinishSymbolNumber();
    afx_msg void OnStepLineCursor();
    afx_msg void OnAttributeOrder();
    afx_msg void OnAfterShortcut();
    afx_msg void OnV40CycleWarning();
    afx_msg void OnRefreshMarks();
    afx_msg void OnRefreshMarksRelay();
    afx_msg void OnPumpPaints();
    afx_msg void OnResetHover();
    afx_msg void OnDropHeldEntity();
    afx_msg void OnEraseFeedbackCommand();
    afx_msg void OnNoAction();
    afx_msg void OnRefreshOptionAreas();
    afx_msg void OnSaveAndClose();
    afx_msg void OnFollowUpCross();
    afx_msg void OnEraseFollowUpCross();
    afx_msg void OnVerticalPage();
    afx_msg void OnSearchReference();
    afx_msg void OnUpdateSearchReference(CCmdUI* cmdUI);
    afx_msg void OnRebuildOptionList();
    afx_msg void OnMarkEditedSymbol();
    CEntity* m_pHeldEditEntity = nullptr;  // never set: the view holds no entity out of its drawing
    int m_nRefTextPage = 0;
    CDoublePoint m_refTextPoint;
    int m_nV40Warnings = 0;  // cycle-data warnings asked for (tests read it)
    // ---- end of the services block ----

    // ---- screen commands, grid and origin, page jumps, origin and frame
    //      messages, edit modes and internal commands (LentraxViewScreen.cpp,
    //      LentraxViewOriginMessages.cpp, LentraxViewEditModes.cpp) ----
    void EndTextCommandBand();
    // Page modified and caption rebuilt.
    void MarkPageChanged();
    void MarkPageModifiedOnly();
    void SetGridOriginMode(int mode);
    int GetDrawingPageCount() const;
    void TimerTick();
    int ExpandTitleKeyword(const CString& keyword, CString& value);
    void RedrawJoinPreview(int kind, int index);
    LRESULT RunJoin(int mode);
    // The symbols (else the connect lines and OR branches) at the held
    // point removed as one undo step; the number removed.
    int DeleteAtHeldPoint();
    // Auxiliary points at the division points of the one selected entity,
    // one undo step; the number added.
    int InsertDivisionPoints();
    // The clipboard's symbols connected to this page when they came from
    // another document or page; 1 when they were.
    int ConnectClipboardSymbols();
    afx_msg void OnConnectClipboardSymbols();
    afx_msg LRESULT OnEditSymbolAttributes(WPARAM, LPARAM);
    afx_msg void OnRangeMagnify();
    afx_msg void OnUpdateRangeMagnify(CCmdUI* cmdUI);
    afx_msg void OnPointZoom();
    afx_msg void OnUpdatePointZoom(CCmdUI* cmdUI);
    afx_msg void OnScrollMode();
    afx_msg void OnUpdateScrollMode(CCmdUI* cmdUI);
    afx_msg void OnPreviousScreen();
    afx_msg void OnUpdatePreviousScreen(CCmdUI* cmdUI);
    afx_msg void OnPageGeneralView();
    afx_msg void OnFiguresGeneralView();
    afx_msg void OnRedraw();
    afx_msg void OnGridDisplay();
    afx_msg void OnUpdateGridDisplay(CCmdUI* cmdUI);
    afx_msg void OnGridSetting();
    afx_msg void OnUpdateGridSetting(CCmdUI* cmdUI);
    afx_msg void OnOriginCenter();
    afx_msg void OnOriginLowerLeft();
    afx_msg void OnUpdateOriginCenter(CCmdUI* cmdUI);
    afx_msg void OnUpdateOriginLowerLeft(CCmdUI* cmdUI);
    afx_msg void OnOriginOptional();
    afx_msg void OnUpdateOriginOptional(CCmdUI* cmdUI);
    afx_msg void OnTopPage();
    afx_msg void OnPreviousPage();
    afx_msg void OnNextPage();
    afx_msg void OnLastPage();
    afx_msg void OnUpdateTopPage(CCmdUI* cmdUI);
    afx_msg void OnUpdateNextPage(CCmdUI* cmdUI);
    afx_msg void OnRectDisplay();
    afx_msg void OnUpdateRectDisplay(CCmdUI* cmdUI);
    afx_msg void OnFormatAssist();
    afx_msg void OnUpdateFormatAssist(CCmdUI* cmdUI);
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnSetGridOrigin(WPARAM, LPARAM);
    afx_msg LRESULT OnSetSymbolOrigin(WPARAM, LPARAM);
    afx_msg LRESULT OnSetSymbolFrame(WPARAM, LPARAM);
    afx_msg LRESULT OnSetFormatFrame(WPARAM, LPARAM);
    afx_msg LRESULT OnGoToPageMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnExpandTitleKeywords(WPARAM, LPARAM);
    afx_msg LRESULT OnPreviewJoin(WPARAM, LPARAM);
    afx_msg LRESULT OnPreviewCornerArc(WPARAM, LPARAM);
    afx_msg LRESULT OnPreviewCornerCut(WPARAM, LPARAM);
    afx_msg BOOL OnSelectEditMode(UINT id);
    afx_msg void OnUpdateSlideMode(CCmdUI* cmdUI);
    afx_msg void OnNextPageKey();
    afx_msg void OnPreviousPageKey();
    afx_msg void OnPageDownKey();
    afx_msg void OnPageUpKey();
    afx_msg void OnEnterHeldPoint();
    afx_msg void OnEndSelectInterrupt();
    afx_msg void OnDeleteAtHeldPoint();
    afx_msg void OnPickUpSymbol();
    afx_msg void OnJumpToListedReference();
    afx_msg void OnRefreshFormatLabels();
    afx_msg void OnRebuildCaption();
    afx_msg void OnDeleteConnectionPoints();
    afx_msg void OnCopyFormatOleItems();
    afx_msg void OnContextOrBack();
    afx_msg BOOL OnJoinCommand(UINT id);
    afx_msg void OnAutoCountup();
    afx_msg void OnInsertDivisionPoints();
    int m_nJoinMode = 0;   // 0 join two lines, 1 corner arc, 2 corner cut
    int m_bReAdding = 0;   // set around the join workers
    // ---- end of the screen commands block ----
    // ---- command groups, imports, create table, format print
    //      (LentraxViewCommandGroups.cpp, LentraxViewCreateTable.cpp, LentraxViewFormatPrint.cpp) ----
    afx_msg BOOL OnCommandGroupButton(UINT id);
    afx_msg void OnUpdateCommandGroupButton(CCmdUI* cmdUI);
    afx_msg void OnMarking();
    afx_msg void OnUpdateMarking(CCmdUI* cmdUI);
    afx_msg BOOL OnStartMarkInterrupt(UINT id);
    // The paste of what a generating dialog left in the clipboard; with
    // definitions, an expanded drawing's symbols get theirs first.
    void PasteGenerated(BOOL withDefinitions);
    afx_msg void OnInsertParametric();
    afx_msg void OnUpdateInsertParametric(CCmdUI* cmdUI);
    afx_msg void OnCreateNamePlateList();
    afx_msg void OnUpdateCreateNamePlateList(CCmdUI* cmdUI);
    afx_msg void OnImportTerminals();
    afx_msg void OnUpdateImportTerminals(CCmdUI* cmdUI);
    afx_msg void OnExportTextStrings();
    afx_msg void OnRegisterRatedCapacity();
    afx_msg void OnUpdateRegisterRatedCapacity(CCmdUI* cmdUI);
    afx_msg void OnPartsLayout();
    afx_msg void OnCreateTable();
    afx_msg void OnPrintFormat();
    // ---- end of the command groups block ----

    // ---- members (in the order the view has always had them) ----
    CTypedPtrList<CObList, CEntity*> m_snapPreviewEntities;  // not owned
    HBITMAP m_hBackBitmap = nullptr;
    HGLOBAL m_hBackBitmapInfo = nullptr;
    CPoint m_ptBitmapScroll;  // where the background drawn into the bitmap was scrolled to
    // A view that only shows its page (the batch printer's): no editing
    // marks, and symbols drawn from the copies they carry.
    int m_bOutputOnly = 0;
    int m_areaFrameShown = 0;
    CDoubleRect m_areaFrame;
    CObject* m_pSelection = nullptr;  // the selected OLE item
    int m_bCursorMarkShown = 0;
    CPoint m_ptCursorMark;
    int m_bRedrawCursorMark = 0;
    int m_bLButtonArmed = 0;
    int m_bRButtonArmed = 0;
    int m_bMoveSeen = 0;
    CString m_strActivePath;
    int m_nActivePage = 0;
    double m_dScale10 = 1.0;
    int m_bCloseRequest = 0;
    int m_nPage = 0;
    // The number a library symbol was bound with; a save at another number
    // (the user renumbered it) asks before it overwrites.
    int m_nLoadedSymbol = 0;
    CDoublePoint m_userOrigin;
    WofP m_wofp;
    int m_nPrevWindowCount = 0;
    double m_paperWidth = 0.0;
    double m_paperHeight = 0.0;
    CDataContainer* m_pPage = nullptr;
    CFormatHandle m_pFormat;
    CFollowMouseWnd* m_pFollowWnd = nullptr;  // owned
    int m_bPainting = 0;
    int m_bSkipNextMove = 0;
    int m_nTipCountdown = 1;
    int m_bLocationMark = 0;
    int m_nLocationMarkKind = 0;
    CDoublePoint m_locationMarkPoint;
    int m_bPreview = 0;
    int m_bPreviewContent = 0;
    CPoint m_ptPreviewOffset;
    int m_bNoPreviewCentring = 0;
    int m_bVerticalPage = 0;
    CDoublePoint m_markers[256];
    int m_nMarkers = 0;
    CEntity* m_pEditedSymbol = nullptr;  // not owned
    // The serial m_pEditedSymbol had when Edit Symbol took it.
    unsigned long long m_nEditedSymbolSerial = 0;
    CPoint m_ptLast{-1, -1};
    int m_nGridOriginMode = 0;
    CDoublePoint m_gridOrigin;
    double m_dGridOriginOffset = 100.0;
    int m_bGrid = 1;
    double m_dGridPitchX = 50.0;
    double m_dGridPitchY = 50.0;
    int m_bOnLineNumber = 0;
    CDoublePoint m_lineNumberPoint;
    int m_nGridColumn = 0;
    int m_nGridRow = 0;
    CDoublePoint m_snapPreviewPoint;
    int m_bSnapPreviewShown = 0;
    int m_nSnapPreviewHalfSize = 4;
    CSize m_sizeScroll;
    WofP m_prevWindows[32];
    // The page whose empty container stands in when none could be had (owned).
    CDataContainer* m_pEmptyPage = nullptr;

protected:
    // The conversions' view of this view's transform.
    KvPageTransform Transform() const;
    // Sets scroll sizes (0.8 and 0.2 of the view as page and line) and both
    // positions for the window now in m_wofp at page position (x, y).
    void ApplyScrollLayout(double x, double y);
    void CreateBackBitmap();
    void DeleteBackBitmap();
    // Steps 4 of the activation: the command manager's state for this view.
    void ActivateCommandState();
    void ApplyPageScale();
    // The grid of a drawing page as its page record keeps it.
    void TakePageGrid(const CPageInfo& info);
    // The header of symbol number of the page's library, when it has a
    // frame (symbol values: origin, then two corners); FALSE otherwise.
    BOOL PageSymbolFrame(int symbolNo, SymHeader& header) const;
    // The command manager works on this view and its page: the input bar
    // shown again, and a text tool woken unless the text box is up.
    void BindCommandsToView();

    afx_msg LRESULT OnDocumentKind(WPARAM, LPARAM);
    afx_msg LRESULT OnPageScaleText(WPARAM, LPARAM);
    afx_msg LRESULT OnZoomToCorners(WPARAM, LPARAM);
    afx_msg LRESULT OnCentreOnPoint(WPARAM, LPARAM);
    afx_msg void OnFitWholePage();
    DECLARE_MESSAGE_MAP()
};
