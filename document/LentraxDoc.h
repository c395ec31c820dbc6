#pragma once
// CLentraxDoc: the document of one open file (drawing, format, symbol or
// sign-symbol library, or an edit-back document). Pages are loaded into
// memory on demand, one CDataContainer each; beside them the document keeps
// the comment table, the PLC enabled-symbol table and the cross-reference
// records of its pages.

#include "document/DataContainer.h"
#include "document/RefManager.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/afx/OleClientItem.h"
#include "platform/core/MapStringToOb.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/WordArray.h"
#include "platform/core/files/File.h"

#include <map>
#include <memory>
#include <vector>

class CEntity;
class COleObject;
class CPageView;
class CReference;
class CSymbol;
class CUndo;

class CLentraxDoc : public COleDocument {
    DECLARE_DYNCREATE(CLentraxDoc)
public:
    CLentraxDoc();
    ~CLentraxDoc() override;
    CLentraxDoc(const CLentraxDoc&) = delete;
    CLentraxDoc& operator=(const CLentraxDoc&) = delete;

    // ---- page cache ----
    // The fixed page when set; the format's page in a format document;
    // else the loaded page of that number, NULL when it is not loaded.
    CDataContainer* GetPageData(int page);
    // Takes a page into the loaded-page list (owned). A page of that number
    // already loaded stays, with its edits and history; the new one is then
    // deleted and the loaded one returned.
    CDataContainer* AddLoadedPage(CDataContainer* page);
    // Deletes the page's container (with its history).
    void UnloadPage(int page);
    // Loads the page by document kind; a page already loaded stays as it
    // is (TRUE). FALSE when nothing was loaded.
    BOOL ReadPage(int page);
    // The extra (format) data delivered with a page, NULL when none.
    CDataContainer* FindExtraPageData(int page) const;

    // ---- life cycle ----
    // Opens a file by its kind; a drawing stays open shared read-only and
    // gets its side data. An edit-back request opens no file. A file whose
    // extension names no known kind is refused with a message.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnNewDocument() override;
    // Save As (57604) is the main frame's: a drawing moves to a copy of its
    // file and the project bar follows, which the class library's serialising
    // Save As would never do (it would write the OLE items alone).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Writes the REF, SRC and RGC side files and frees the side data and
    // pages; the file stays open until the document is destroyed.
    void OnCloseDocument() override;
    // Before the document closes (File > Close, its last window, the
    // program's end): its changes are in its pages, so each changed page is
    // asked about as its window's close asks; then the class library's
    // question about the document's own flag (its OLE items).
    BOOL SaveModified() override;
    // The document's OLE items: nothing without any, else their count and
    // the items. Loading takes an item's picture from its own data.
    void Serialize(CArchive& ar) override;
    // The same layout for one page's live items, as the page's OLE object
    // entity holds it; FALSE when the page has none.
    static BOOL StoreItemsToBytes(const CRectItemList& items, std::vector<BYTE>& bytes);
    // Items of this document from that layout, appended to items; FALSE
    // (and none) when the bytes are damaged.
    BOOL LoadItemsFromBytes(const BYTE* data, DWORD size, CRectItemList& items);
    // The page's stored OLE object entity (its last) turned into its loaded
    // items, through a temporary file; the record count drops by one. TRUE
    // also when there is nothing to load; FALSE when the temporary file
    // cannot be made or the data cannot be read (the entity then stays, so
    // its bytes are written back unchanged).
    BOOL LoadOleItems(CDataContainer* c);
    // The page's format-item list afresh from the OLE object entity of its
    // format's list (its last entity). TRUE also when there is nothing to
    // copy; FALSE when the items cannot be had.
    BOOL CopyOleItems(CDataContainer* page, CDataContainer* format);
    // The page's live items stored, released and read back, then the
    // format's items copied again (the picture setting changed). FALSE when
    // a step failed; items that could not be read back keep their bytes in
    // the page's entity, which the next save writes.
    BOOL ReloadOleItems(CDataContainer* page, CDataContainer* format);
    // A new item belonging to this document.
    CRectItem* CreateRectItem();
    // A new empty file "OBJECT.TMP" in the temporary folder, else
    // "OBJECT1.TMP", "OBJECT2.TMP" ... (a name in use is left alone); its
    // path, empty when none could be made.
    static CString CreateOleTempFile();

    // ---- saving (the drawing file must be open for writing for WritePage) ----
    // Writes the loaded page by document kind; the page stays modified when
    // the write fails. TRUE without writing while page writes are suppressed.
    BOOL WritePage(int page, BOOL stamp);
    // Reopens the drawing for writing, writes the page, reopens it shared
    // read-only. A clip file is rebuilt beside itself and renamed over.
    BOOL SavePage(int page, BOOL stamp);
    // Drawings: saves every modified loaded page; the number of failures.
    int SaveModifiedPages();

    // ---- layer sets of a page ----
    void SetPageDisplayLayer(int page, int layer, BOOL on);
    void SetPageLockLayer(int page, int layer, BOOL on);
    void SetPagePrintLayer(int page, int layer, BOOL on);

    // ---- undo ----
    // The page's pending step, created when absent; NULL when the page is
    // not loaded.
    CUndo* GetPendingUndo(int page);
    // Appends the page's pending step to its history.
    void CommitUndo(int page);
    // Records an entity that replaced another as one step; a line also
    // records a copy of the entity before it (its start comes back on undo).
    void RecordReplacedEntity(int page, CEntity* added, CEntity* removed);
    // Deletes every record of the page's history.
    void ClearUndoHistory(int page);
    void ClearAllUndoHistories();

    // ---- entity editing (each edit ends with one committed step) ----
    int GetEntityCount(int page);
    void UpdateRecordCount(int page);
    // Adds e to the loaded page; NULL when the page is not loaded.
    POSITION AddEntity(int page, CEntity* e, BOOL commit, BOOL front);
    // Takes e out of the page, keeping line chains whole; the pending step
    // owns it.
    BOOL RemoveEntity(int page, CEntity* e, BOOL commit);
    // Removes a selection, repainting every view of the page; the number
    // removed.
    int RemoveEntities(int page, CEntityList* list, BOOL commit, BOOL groupOverride, int filter);
    void RecordAddedEntity(int page, CEntity* e);
    void RecordAddedEntities(int page, CEntityList* list);
    void RecordRemovedEntity(int page, CEntity* e);
    BOOL UndoPage(int page);
    BOOL RedoPage(int page);

    // ---- comment table ----
    void LoadCommentTable(const CString& drawingPath);
    void DeleteCommentTable();
    BOOL LookupCommentTable(const CString& key, CString* text, CString* second) const;

    // ---- PLC enabled-symbol table ----
    void BuildPlcSymbolTable();
    BOOL AddTimerCounterPrefix(CEntity* symbol, CString& address, const CString& second) const;

    // ---- cross-reference upkeep ----
    void DeleteRefNameMap();
    POSITION FindRefManagerPos(int page) const;
    // Every cross-reference record of the document goes.
    void DeleteRefManagers();
    void RemovePageReferences(int page);
    // The name's first coil entry, else its last "*es" entry, else NULL.
    CReference* FindCoilReference(const CString& name) const;

    // ---- views of a page ----
    CPageView* FindPageView(int page);
    int CountPageViews(int page);
    BOOL PaintEntityInViews(int page, CEntity* e, int mode);
    // Asks each view of the page to draw the entities from one list
    // position up to and including another.
    BOOL DrawPageViewsFrom(int page, POSITION from, POSITION to);
    void SendToPageViews(int page, UINT message, WPARAM wParam, LPARAM lParam);
    // The views of the page take its new number and refresh their captions.
    void SetPageNumber(int page, int newNumber);
    // Captions of the page's views; in a format document of every view.
    void UpdatePageTitles(int page);
    BOOL SendEntityDrawToViews(int page, CEntity* e);
    BOOL InvalidateEntitiesInViews(int page, CEntityList* list);
    // WM_COMMAND to the page's views (a format document: every view).
    void SendCommandToPageViews(int page, int commandId, BOOL post);

    // ---- symbol connection points ----
    // Rebuilds the connection points of every symbol of a drawing's page.
    BOOL ReconnectSymbols(CDataContainer* page);
    BOOL ReconnectSymbol(CDataContainer* page, CEntity* symbol);
    // The same for a list that belongs to no loaded page; points at the
    // same place are all kept.
    BOOL ReconnectListSymbols(CEntityList* list, const CString& symbolFile);
    void ReconnectSymbolsOfPages(const CWordArray& pages);
    // Sets flag to 0 when a connection point lies within 3.5 of (x, y).
    void ClearFlagAtConnection(int page, double x, double y, WORD& flag);
    void ClearFlagAtConnectionInList(CEntityList* list, double x, double y, WORD& flag);
    // x lies strictly between two points of one symbol on the row y.
    BOOL IsInsideSymbolOnRow(int page, double y, double x);
    BOOL FindFirstConnectionOnRow(int page, double y, double x1, double x2, double& x);
    BOOL FindLastConnectionOnColumn(int page, double x, double y1, double y2, double& y);
    BOOL IsCircuitPage(int page);
    // Adds the symbol's definition entities to the page as entities of
    // their own, as one undo step.
    BOOL PlaceSymbolEntities(int page, CEntity* symbol, BOOL redraw);
    void RedrawLibrarySymbol(const CString& symbolPath, int symbolNumber, BOOL draw);
    // Takes e out of a pending step's added list.
    BOOL ForgetAddedEntity(CEntity* e);
    void ShowConnectionPoints(int page, CObList* list);
    // The contact form and the *TA / *TB mark of each symbol of the list,
    // from its definition (own, else the symbol file's).
    void ApplySymbolFileToList(const CString& symbolFile, CEntityList* list);
    void SetSymbolContactForm(const CString& symbolFile, CEntity* symbol);
    void DeleteConnectionPoints();

    // ---- wire pieces between symbols (new lists of new CDoubleLine) ----
    CObList* CollectHorzConnections(int page, double y, double x1, BOOL startFlag, double x2, BOOL endFlag,
                                    int* endInSymbol, int, int, CObList* optionAreas);
    CObList* CollectVertConnections(int page, double x, double y1, BOOL startFlag, double y2, BOOL endFlag,
                                    int* endInSymbol, int, int, int, int);
    CObList* CollectHorzConnectionsInList(CEntityList* list, double y, double x1, BOOL startFlag, double x2,
                                          BOOL endFlag, int* endInSymbol);
    CObList* CollectVertConnectionsInList(CEntityList* list, double x, double y1, BOOL startFlag, double y2,
                                          BOOL endFlag, int* endInSymbol);

    // ---- page services ----
    // Each view of the page takes its container (NULL when not loaded) and
    // its format from the format cache; the active tool takes the page.
    void AttachPageToViews(int page);
    // After the drawing file was written: the project entry takes the
    // file's time and the frame tells the other running programs
    // (0x8386). FALSE when the drawing has no project entry or the file's
    // state cannot be had.
    BOOL NoteFileWritten();
    // After a bulk change: saves the modified pages and rebuilds the
    // references, the REF file and every view.
    void RefreshDrawingData(int flag);
    CPageInfo* GetRefPageInfo(int page) const;

    // ---- batch changes of page data (BatchPageChanges.cpp, CoilNameChange.cpp)
    // and the new page from a row (NewPageFromRow.cpp); the batch changes
    // write straight into the file and leave no undo step ----
    // Every entity of the page's list (of list when page is NULL) takes its
    // layer's colour; an entity whose layer the frame does not know keeps
    // its own. intoSymbols: own symbol definitions too; withExtraData: the
    // page's extra page data too.
    void SetColorsByLayer(CDataContainer* page, CEntityList* list, BOOL intoSymbols, BOOL withExtraData);
    void SetPageColorsByLayer(int page, BOOL intoSymbols, BOOL withExtraData);
    // Every page, each saved; FALSE when the user kept the stamp.
    BOOL SetAllPagesColorsByLayer(BOOL intoSymbols, BOOL withExtraData);
    // Every symbol of the shown library, each written back through the one
    // open file; the number written, -1 when the library cannot be opened
    // or a write failed (the user is told which symbol).
    int SetLibraryColorsByLayer();
    // One symbol; TRUE when one of its attribute texts changed. The log
    // line is appended to log.
    BOOL ChangeSymbolCoilName(CSymbol* symbol, const CPageInfo& info, CObList* names, CString& log);
    // The number of dots and marks set.
    int SetDotAndMarkSize(CDataContainer* page, CEntityList* list, int size);
    // The number of symbols whose main and sub comments were exchanged.
    int SwapMainSubComments(CEntityList* list, const CPageInfo& info);
    void ClearPinNumbers(CDataContainer* page);
    // Every page, each saved; FALSE when the user kept the stamp.
    BOOL DeleteAllPinNumbers();
    int CountModifiedPages();
    BOOL HasPageDeviceCodes();
    BOOL HasAddressedPlcCoils();
    // Cuts the loaded page at the row: the rows from there on move to a new
    // page after it. FALSE when nothing could be made.
    BOOL NewPageFromRow(int page, int row);
    int MoveRowsToList(CDataContainer* page, CEntityList* list, int firstRow, int lastRow, const CDoublePoint& offset);

    // ---- members ----
    WORD* m_pPlcSymbolTable = nullptr;
    int m_nPlcSymbolCount = 0;
    CMapStringToOb* m_pRefNameMap = nullptr;    // device name -> CMapIndex
    CMapStringToOb* m_pCommentTable = nullptr;  // key -> CExpComment
    CMapStringToOb* m_pRefMap3 = nullptr;
    int m_bClipFile = 0;
    int m_nDrawingType = 0;
    int m_nFirstPage = 1;
    int m_bPlcClassAddress = 0;
    CObList m_PageTable;          // CMemPageInfo, owned
    int m_nDocKind = 0;           // 0 none, 1 drawing, 3 format, 4 symbols, 5 sign symbols, 6/7 edit-back
    // The title block's design-change table: its rows, counted while the
    // format is drawn, and the highest change number of the page drawn.
    int m_nDesignChangeRows = 0;
    int m_nPageChangeNumber = 0;
    int m_bOldHeader = 0;
    int m_bReadOnly = 0;          // the drawing file could only be opened for reading
    CString m_strLostPages;       // pages cut off the file, which no save may write over
    int m_bRefused = 0;           // opened, then refused (its page cannot be read): closing writes nothing beside it
    // Names this document for the life of the process: who waits in a message
    // loop finds it again by this, as the loop may close and free it.
    const unsigned long long m_nDocSerial = KvNewListSerial();
    int m_nVersion = 0;
    CObList m_LoadedPages;        // CDataContainer, owned
    ZbnHeaderED m_ZbnHeader;
    CObList m_PageTitles;         // CPageTitle, owned
    CObList m_RefManagers;        // CRefManager, owned
    // The search windows' current hit: the document's own copy of their
    // CTextSearch row (the window frees its rows at the next search or when
    // it closes, whichever drawing is active then); null when none.
    std::shared_ptr<const void> m_pCurrentSearchHit;
    // The page the comparison windows show as compared, 0 when none.
    int m_nCurrentComparePage = 0;
    CObList m_CoilRefs;           // CCoilRef, owned
    // Contact names that found no coil since a page was last collected:
    // "%name%name%"; emptied with every page record made.
    CString m_strMissingCoils;
    int m_bFixedPage = 0;
    CDataContainer* m_pFixedPage = nullptr;
    CObList m_ConnectPoints;      // CSymConnect of symbols not yet drawn, owned
    CMapStringToOb* m_pOptionMap = nullptr;   // option name -> COptionData, owned
    CFile m_File;                 // the drawing file, open while the document is
    CObList m_ExtraPageData;      // CDataContainer, owned
    CEntity* m_pEditSymbol = nullptr;          // kind 6: the symbol edited (not owned)
    unsigned long long m_nEditSymbolSerial = 0;  // its serial: the drawing may free it meanwhile
    // The symbol an edit-back document edits and its serial.
    void SetEditSymbol(CEntity* symbol);
    // The edited symbol while it is still the one the document was opened
    // on; null once it was freed, even if another entity took its address.
    CEntity* GetEditSymbol() const;
    CString m_strEditSourcePath;
    int m_nEditSourcePage = 0;
    CDataContainer* m_pEditFormat = nullptr;   // kind 7: the format edited (not owned)

private:
    COleObject* m_pStoredOleObject = nullptr;   // while a page is written
    // Batch changes: the stamp question (Yes drops the stamp), a loaded
    // page's entities read again from the file, a repaint of its views.
    BOOL AskToDropAuthentication();
    BOOL ReloadPageEntities(CDataContainer* c);
    void RepaintPageViews(int page);
    // The drawing held for writing, or shared reading again; FALSE when the
    // wanted open failed.
    BOOL ReopenDrawingFile(BOOL forWriting);
    // A batch run over every page: fn on each, then saved and re-read.
    void RunOverAllPages(UINT statusId, BOOL cancellable, void (*fn)(CLentraxDoc&, CDataContainer*, void*), void* arg);
    void DetachLineStart(CDataContainer* c, CUndo* record, CEntity* e);
    void KeepNextLineStart(CDataContainer* c, CEntity* e);
    BOOL StepPage(int page, bool undo);
    // The cross-reference data after the page's entities changed.
    void RebuildPageReferences(CDataContainer* c);
    BOOL ReadDrawingPage(int page);
    BOOL ReadSymbolEditPage(int page);
    BOOL ReadFormatEditPage();
    BOOL ReadFormatPage();
    BOOL ReadLibrarySymbolPage(int page);
    // Drops every loaded page (and pending step) and keeps c alone.
    void MakeOnlyLoadedPage(CDataContainer* c);
    void SetPageLayer(int page, int layer, BOOL on, int which);
    BOOL OpenDrawingFile(const CString& path);
    // Names, in one message, the pages of the open drawing that cannot be read.
    void ReportUnreadablePages(const CString& path);
    BOOL WriteDrawingPage(CDataContainer* c, CPageView* view, int page, BOOL stamp);
    BOOL WriteLibrarySymbol(CDataContainer* c, CPageView* view, int page);
    BOOL WriteFormatPage(CDataContainer* c, CPageView* view);
    BOOL WriteSymbolEditBack(CDataContainer* c, CPageView* view);
    BOOL WriteFormatEditBack(CDataContainer* c, CPageView* view);
    BOOL SaveClipFilePage(int page, BOOL stamp);
    // Writes the page without touching its modified flag.
    BOOL WritePageData(int page, BOOL stamp);
    // The page's live OLE items as one entity at the end of its list, and
    // out again. 1 when the entity was appended, 0 when the page has no
    // items, -1 when it has items whose bytes could not be made: the page
    // must not be written then, or its items would be lost.
    int StoreOleItems(CDataContainer* c);
    void RemoveOleObjectEntity(CDataContainer* c);

protected:
    // Reads the stored items back from their temporary file; the number of
    // bytes read.
    virtual UINT ReadOleTempFile(CFile& file, BYTE* buffer, UINT size);

private:

    // The records the comment table's keys lead to, each once (owned).
    CObList m_CommentRecords;
    // One pending step per page: a step never crosses into another page.
    std::map<int, CUndo*> m_PendingUndo;   // by page, owned
};

// Re-decides a page's modified flag after its layer sets changed: a clean
// page becomes modified; a modified one is clean again when its undo
// position and its layer sets are back at their saved state.
void ReevaluatePageModified(CDataContainer* page);
