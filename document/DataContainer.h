#pragma once
// CDataContainer: one page of an open document in memory: its entities in
// drawing order, its page record, the header blocks of symbol, sign-symbol
// and format pages, its OLE items, its coil reference tables and its undo
// history with the modified flag.
//
// The container owns its entity list and the entities in it, the
// original-drawing list with its entities, the undo records, the coil
// tables with their contacts, and holds a reference to each OLE item. The
// option list is owned, its entities are not (they stand in the entity
// list).
//
// Modified rule: a page is modified while its undo position differs from
// the saved one, or while one of its layer sets (display, lock, print)
// differs from the copy taken at the last save or load. Each change of the
// flag is announced to the main window (FM_PAGEMODIFIED).

#include "document/RectItem.h"
#include "document/RefTable.h"
#include "document/Undo.h"
#include "fileformats/kvfile/Reference.h"
#include "fileformats/kvfile/SignSymHeader.h"
#include "fileformats/kvfile/SymHeader.h"
#include "outside/entcore/Entity.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/RefArea.h"
#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/TypedPtrList.h"

#include <memory>

class CPageBounds;

using CUndoList = CTypedPtrList<CObList, CUndo*>;
using CRectItemList = CTypedPtrList<CObList, CRectItem*>;

class CDataContainer : public CObject {
public:
    CDataContainer();
    // An empty container, then Copy.
    CDataContainer(const CDataContainer& src);
    ~CDataContainer() override;
    CDataContainer& operator=(const CDataContainer&) = delete;

    // Takes the source's page: its record, blocks, path and duplicates of
    // its entities. The undo history starts afresh (positions 0, not
    // modified); undo records, coil tables, OLE items and the original-
    // drawing and option lists are not copied.
    virtual void Copy(const CDataContainer& src);

    // ---- Entities ----
    // Removes and deletes every entity of the entity list.
    void DeleteEntities();
    // The same for the original-drawing list.
    void DeleteSecondList();
    // The entity before / after e in the entity list, with its place when
    // out is given; NULL when there is no list, e is not in it, or e is
    // first / last.
    CEntity* GetPrevEntity(CEntity* e, POSITION* out = nullptr) const;
    CEntity* GetNextEntity(CEntity* e, POSITION* out = nullptr) const;

    // ---- Undo ----
    // Appends a step at the undo position; a redo tail is cut first.
    // Returns the record's place in the undo list.
    POSITION AddUndo(CUndo* record);
    // FALSE when there is no entity list or nothing to undo / redo; else 0.
    BOOL Undo();
    BOOL Redo();
    // Applies one record in either direction; always 0.
    int ApplyUndoRecord(POSITION pos);

    // ---- Modified state ----
    BOOL IsModified() const { return m_bModified; }
    BOOL IsUndoPositionChanged() const { return m_nUndoPos != m_nSavedPos; }
    // Nonzero when a given 32-byte set differs from the saved copy.
    int CompareLayerSets(const DWORD* display, const DWORD* lock, const DWORD* print) const;
    // FALSE first makes the undo position the saved one and re-evaluates
    // the flag; then the flag is set as given and announced when it changes.
    // The saved layer sets are taken by SaveLayerSets.
    void SetModified(BOOL flag);
    void UpdateModified();
    // Takes the page record's layer sets as the saved ones.
    void SaveLayerSets();

    // ---- Coil tables and OLE items ----
    void DeleteRefTables();
    BOOL RemoveOleItem(CRectItem* item);
    BOOL BringOleItemToFront(CRectItem* item);
    BOOL SendOleItemToBack(CRectItem* item);
    void ReleaseOleItems();
    void ReleaseLoadedOleItems();
    // Releases and drops the items of the page's format.
    void ReleaseFormatOleItems();

    // The batch print program keeps the older rule: only the undo position
    // counts, layer sets are not compared.
    static void SetLayerSetsInModifiedRule(BOOL on);

    // ---- Members ----
    int m_nPageNo = 0;
    int m_nRecordCount = 0;
    CEntityList* m_pList = nullptr;
    int m_bCycle40 = 0;
    CPageInfo m_PageInfo;
    CString m_strPath;
    SymHeader m_SymHeader;
    SignSymHeader m_SignSymHeader;
    reference m_Reference;
    CRefArea m_RefArea;
    CUndoList m_UndoList;
    int m_nUndoPos = 0;
    int m_nSavedPos = 0;
    CObList m_RefTables;              // CRefTable
    int m_nRefTablePage = 0;          // the page number at the last coil-table build
    CRectItemList m_OleItems;
    CRectItemList m_LoadedOleItems;
    CRectItemList m_FormatOleItems;   // the items of the page's format, shown with it
    int m_nDrawingType = 0;
    DWORD m_SavedLayerDisp[8];
    DWORD m_SavedLayerLock[8];
    DWORD m_SavedLayerPrint[8];
    int m_bModified = 0;
    CEntityList* m_pOriginalList = nullptr;
    CEntityList* m_pOptionList = nullptr;
    int m_bOptionTouched = 0;
    // The entities' rectangles for searches and paints (PageBounds.h).
    std::shared_ptr<CPageBounds> m_pKeptBounds;
    // An edit step is being collected: a command may write its entities'
    // members until it commits, so nothing kept holds meanwhile.
    bool m_bStepOpen = false;

private:
    void ClearBlocks();
    void DeleteUndoRecords();
    void NotifyModified();
    static void ReleaseItemList(CRectItemList& list);
    static void DeleteListEntities(CEntityList* list);
};
