/*
 * Holds one page's entities and OLE items, steps the entities through undo and redo, and tracks
 * whether the page is modified. An undo record carries two entity lists: applying it takes one out
 * of the page, puts the other in and swaps them, so the same routine serves both directions.
 * m_nUndoPos counts the records now in effect. AddUndo, Undo and Redo move it and then call
 * UpdateModified, which compares it with m_nSavedPos and sends the main window a message when the
 * flag changes.
 */
#include "document/DataContainer.h"

#include "document/DocumentMessages.h"
#include "document/MainWindowLink.h"
#include "document/PageBounds.h"
#include "outside/entcore/Line.h"
#include "platform/win/WinApi.h"

#include <cstring>

namespace {
// One switch shared by all containers in the program, not a setting of a single page.
BOOL g_bLayerSetsInModifiedRule = TRUE;
}

void CDataContainer::SetLayerSetsInModifiedRule(BOOL on) { g_bLayerSetsInModifiedRule = on; }

CDataContainer::CDataContainer()
    : m_UndoList(10), m_RefTables(10), m_OleItems(10), m_LoadedOleItems(10), m_FormatOleItems(10)
{
    // The saved layer arrays have no initialiser in the class; without this call CompareLayerSets
    // would read undefined values.
    ClearBlocks();
}

// The default constructor runs first because Copy deletes the old lists before it takes the new
// page, and so needs them to be null. Inside a constructor the virtual call reaches this class's
// own Copy.
CDataContainer::CDataContainer(const CDataContainer& src) : CDataContainer() { Copy(src); }

void CDataContainer::ClearBlocks()
{
    std::memset(&m_SymHeader, 0, sizeof m_SymHeader);
    std::memset(&m_SignSymHeader, 0, sizeof m_SignSymHeader);
    std::memset(&m_Reference, 0, sizeof m_Reference);
    std::memset(m_SavedLayerDisp, 0, sizeof m_SavedLayerDisp);
    std::memset(m_SavedLayerLock, 0, sizeof m_SavedLayerLock);
    std::memset(m_SavedLayerPrint, 0, sizeof m_SavedLayerPrint);
}

CDataContainer::~CDataContainer()
{
    // The entities go whatever the record count says: the container owns
    // every entity of its list, also when nobody counted them.
    DeleteEntities();
    delete m_pList;
    DeleteSecondList();
    delete m_pOriginalList;
    // Only the list object is deleted here; the entities it pointed to went with the entity list
    // above.
    delete m_pOptionList;
    DeleteUndoRecords();
    ReleaseOleItems();
    ReleaseLoadedOleItems();
    ReleaseFormatOleItems();
    DeleteRefTables();
}

// Empties the list but leaves the list object to the caller. A null list is accepted, so pages
// without one need no test.
void CDataContainer::DeleteListEntities(CEntityList* list)
{
    if (!list)
        return;
    while (!list->IsEmpty())
        delete list->RemoveHead();
}

void CDataContainer::DeleteEntities() { DeleteListEntities(m_pList); }

void CDataContainer::DeleteSecondList() { DeleteListEntities(m_pOriginalList); }

void CDataContainer::DeleteUndoRecords()
{
    while (!m_UndoList.IsEmpty())
        delete m_UndoList.RemoveHead();
}

void CDataContainer::Copy(const CDataContainer& src)
{
    const CEntity::CChangeScope changing;
    // Copying onto itself would delete the entities before they could be duplicated.
    if (&src == this)
        return;
    DeleteEntities();
    delete m_pList;
    m_pList = nullptr;
    // The option list points into the entities just deleted, the original-
    // drawing list would be lost, and a redo of the old history would bring
    // back entities that are gone: all three go with the old page.
    delete m_pOptionList;
    m_pOptionList = nullptr;
    DeleteSecondList();
    delete m_pOriginalList;
    m_pOriginalList = nullptr;
    DeleteUndoRecords();

    m_nPageNo = src.m_nPageNo;
    m_nRecordCount = src.m_nRecordCount;
    m_strPath = src.m_strPath;
    m_bCycle40 = src.m_bCycle40;
    m_PageInfo = src.m_PageInfo;
    m_SymHeader = src.m_SymHeader;
    m_SignSymHeader = src.m_SignSymHeader;
    m_Reference = src.m_Reference;
    m_RefArea = src.m_RefArea;
    m_nDrawingType = src.m_nDrawingType;
    if (src.m_pList) {
        m_pList = new CEntityList(10);
        for (POSITION pos = src.m_pList->GetHeadPosition(); pos;) {
            // An entity that yields no duplicate is left out. Each copy records its place in the
            // new list, because ApplyUndoRecord later removes entities by m_Pos.
            if (CEntity* copy = src.m_pList->GetNext(pos)->Duplicate())
                copy->m_Pos = m_pList->AddTail(copy);
        }
    }
    std::memcpy(m_SavedLayerDisp, src.m_SavedLayerDisp, sizeof m_SavedLayerDisp);
    std::memcpy(m_SavedLayerLock, src.m_SavedLayerLock, sizeof m_SavedLayerLock);
    std::memcpy(m_SavedLayerPrint, src.m_SavedLayerPrint, sizeof m_SavedLayerPrint);
    m_bModified = 0;
    // Both positions are 0 to match the emptied history, which makes the copied state the saved
    // one.
    m_nUndoPos = 0;
    m_nSavedPos = 0;
}

CEntity* CDataContainer::GetPrevEntity(CEntity* e, POSITION* out) const
{
    if (!m_pList)
        return nullptr;
    POSITION pos = m_pList->Find(e);
    if (!pos)
        return nullptr;
    // GetPrev hands back the entity at pos, here e itself, and moves pos one back. Only the move
    // is wanted; a null pos then means e was first.
    m_pList->GetPrev(pos);
    if (!pos)
        return nullptr;
    if (out)
        *out = pos;
    return m_pList->GetAt(pos);
}

// Mirrors GetPrevEntity towards the tail. In both, out is written only on success, so a NULL
// result leaves the caller's variable as it was.
CEntity* CDataContainer::GetNextEntity(CEntity* e, POSITION* out) const
{
    if (!m_pList)
        return nullptr;
    POSITION pos = m_pList->Find(e);
    if (!pos)
        return nullptr;
    m_pList->GetNext(pos);
    if (!pos)
        return nullptr;
    if (out)
        *out = pos;
    return m_pList->GetAt(pos);
}

// Takes over the record but does not apply it: the change it describes must already be made in the
// entity list.
POSITION CDataContainer::AddUndo(CUndo* record)
{
    const CEntity::CChangeScope changing;
    if (m_UndoList.GetCount() > m_nUndoPos) {
        // With five records and position 3, two are deleted from the tail. A saved position of 4
        // is then out of reach and becomes -1, which no undo position equals; a saved position of
        // 3 or less stays valid.
        while (m_UndoList.GetCount() > m_nUndoPos)
            delete m_UndoList.RemoveTail();
        // The saved state lay in the tail just cut: no undo brings it back.
        if (m_nUndoPos < m_nSavedPos)
            m_nSavedPos = -1;
    }
    POSITION pos = m_UndoList.AddTail(record);
    ++m_nUndoPos;
    UpdateModified();
    return pos;
}

BOOL CDataContainer::Undo()
{
    const CEntity::CChangeScope changing;
    if (!m_pList || m_nUndoPos == 0)
        return FALSE;
    // The position drops first, so it becomes the index of the record to reverse: from position 3,
    // record 2 is applied.
    --m_nUndoPos;
    UpdateModified();
    return ApplyUndoRecord(m_UndoList.FindIndex(m_nUndoPos));
}

BOOL CDataContainer::Redo()
{
    const CEntity::CChangeScope changing;
    if (!m_pList || m_nUndoPos >= m_UndoList.GetCount())
        return FALSE;
    // From position 2 the step goes to 3 and applies record 2, the same one the undo from 3
    // applied.
    ++m_nUndoPos;
    UpdateModified();
    return ApplyUndoRecord(m_UndoList.FindIndex(m_nUndoPos - 1));
}

// The list names fit the undo direction: added entities leave the page and removed ones return.
// Before a redo the lists already stand swapped, so the same steps bring the change back.
int CDataContainer::ApplyUndoRecord(POSITION pos)
{
    const CEntity::CChangeScope changing;
    m_bOptionTouched = 0;
    if (!pos || !m_pList)
        return 0;
    CUndo* record = m_UndoList.GetAt(pos);
    if (!record)
        return 0;

    for (POSITION p = record->m_AddedList.GetHeadPosition(); p;) {
        CEntity* e = record->m_AddedList.GetNext(p);
        if (e->m_nType == ENTITY_OPTION)
            m_bOptionTouched = 1;
        // Removal goes by the place stored in the entity, without a search. Code that puts an
        // entity into the list must therefore keep its m_Pos up to date.
        if (e->m_Pos)
            m_pList->RemoveAt(e->m_Pos);
    }

    POSITION lastPen = nullptr;
    // A line starts at the pen restored before it.
    auto startAt = [](CEntity* e, CEntity* start, POSITION startPos) {
        if (e->m_nType != ENTITY_LINE)
            return;
        auto* line = static_cast<CLine*>(e);
        line->m_posStart = startPos;
        if (start)
            line->m_pStart = start;
    };
    CEntity* lastPenEntity = nullptr;
    for (POSITION p = record->m_RemovedList.GetHeadPosition(); p;) {
        CEntity* e = record->m_RemovedList.GetNext(p);
        if (e->m_nType == ENTITY_OPTION)
            m_bOptionTouched = 1;
        if (e->m_nType == ENTITY_MOVEPEN && e->IsImaginary() && p) {
            // An imaginary pen goes to the head with its follower behind it.
            CEntity* follower = record->m_RemovedList.GetNext(p);
            if (follower->m_nType == ENTITY_OPTION)
                m_bOptionTouched = 1;
            // The follower is inserted first, so the pen lands in front of it: a list X, Y becomes
            // pen, follower, X, Y.
            follower->m_Pos = m_pList->AddHead(follower);
            e->m_Pos = m_pList->AddHead(e);
            startAt(follower, e, e->m_Pos);
            continue;
        }
        // A restored entity that is not imaginary goes to the tail, not back to its earlier place,
        // so undoing a deletion can change the drawing order.
        e->m_Pos = e->IsImaginary() ? m_pList->AddHead(e) : m_pList->AddTail(e);
        if (e->m_nType == ENTITY_MOVEPEN) {
            // Remembered after the insertion, since the lines that follow need the pen's new place
            // in the list.
            lastPen = e->m_Pos;
            lastPenEntity = e;
        } else if (e->m_nType == ENTITY_LINE) {
            startAt(e, lastPenEntity, lastPen);
        }
    }

    // The record now describes the opposite step and is ready for the next call in the other
    // direction.
    record->SwapLists();
    return 0;
}

// The byte counts come from the saved arrays, so each pointer must lead to at least eight DWORDs.
int CDataContainer::CompareLayerSets(const DWORD* display, const DWORD* lock, const DWORD* print) const
{
    return std::memcmp(display, m_SavedLayerDisp, sizeof m_SavedLayerDisp) != 0 ||
           std::memcmp(lock, m_SavedLayerLock, sizeof m_SavedLayerLock) != 0 ||
           std::memcmp(print, m_SavedLayerPrint, sizeof m_SavedLayerPrint) != 0;
}

void CDataContainer::SaveLayerSets()
{
    std::memcpy(m_SavedLayerDisp, m_PageInfo.m_dwLayerDisp, sizeof m_SavedLayerDisp);
    std::memcpy(m_SavedLayerLock, m_PageInfo.m_dwLayerLock, sizeof m_SavedLayerLock);
    std::memcpy(m_SavedLayerPrint, m_PageInfo.m_dwLayerPrint, sizeof m_SavedLayerPrint);
}

void CDataContainer::SetModified(BOOL flag)
{
    const CEntity::CChangeScope changing;
    if (!flag) {
        m_nSavedPos = m_nUndoPos;
        // UpdateModified may keep the flag on because of differing layer sets; the test below then
        // clears it regardless. If it has already cleared the flag, the test finds no change and
        // no second message goes out.
        UpdateModified();
    }
    if (flag != m_bModified) {
        m_bModified = flag;
        NotifyModified();
    }
}

void CDataContainer::UpdateModified()
{
    const CEntity::CChangeScope changing;
    const BOOL changed = m_nUndoPos != m_nSavedPos;
    if (changed == (m_bModified != 0))
        return;
    // At the saved position a differing layer set keeps a raised flag up. A flag that is down has
    // already returned above, so this test does not raise it.
    if (!changed && g_bLayerSetsInModifiedRule &&
        CompareLayerSets(m_PageInfo.m_dwLayerDisp, m_PageInfo.m_dwLayerLock, m_PageInfo.m_dwLayerPrint))
        return;
    m_bModified = changed;
    NotifyModified();
}

void CDataContainer::NotifyModified()
{
    // SendMessage returns only after the window has handled the message, so the path's address
    // stays valid throughout. Without a main window nothing is sent.
    if (HWND main = GetDocumentMainWindow())
        ::SendMessage(main, FM_PAGEMODIFIED, reinterpret_cast<WPARAM>(&m_strPath), static_cast<LPARAM>(m_nPageNo));
}

void CDataContainer::DeleteRefTables()
{
    while (!m_RefTables.IsEmpty()) {
        auto* table = static_cast<CRefTable*>(m_RefTables.RemoveHead());
        // The table's list holds plain pointers, so the contacts are deleted before the table that
        // leads to them.
        while (!table->m_ContactList.IsEmpty())
            delete table->m_ContactList.RemoveHead();
        delete table;
    }
}

namespace {
// Closes the item's object without saving, takes it out of its document
// and drops the list's reference.
void ReleaseItem(CRectItem* item)
{
    item->Release(OLECLOSE_NOSAVE);
    item->DetachFromDocument();
    // The reference is dropped last because the item may be destroyed with it.
    item->InternalRelease();
}
}  // namespace

BOOL CDataContainer::RemoveOleItem(CRectItem* item)
{
    POSITION pos = m_OleItems.Find(item);
    // The list is searched first, so an item that is not in it is not dereferenced.
    if (!pos || !item->HasOleObject())
        return FALSE;
    m_OleItems.RemoveAt(pos);
    ReleaseItem(item);
    return TRUE;
}

BOOL CDataContainer::BringOleItemToFront(CRectItem* item)
{
    POSITION pos = m_OleItems.Find(item);
    if (!pos)
        return FALSE;
    // The list order is the stacking order, with the tail in front. The pointer only moves, so the
    // list's reference to the item carries over unchanged.
    m_OleItems.RemoveAt(pos);
    m_OleItems.AddTail(item);
    return TRUE;
}

BOOL CDataContainer::SendOleItemToBack(CRectItem* item)
{
    POSITION pos = m_OleItems.Find(item);
    if (!pos)
        return FALSE;
    m_OleItems.RemoveAt(pos);
    m_OleItems.AddHead(item);
    return TRUE;
}

void CDataContainer::ReleaseItemList(CRectItemList& list)
{
    while (!list.IsEmpty()) {
        // The item leaves the list before its reference is dropped, so the list does not keep a
        // pointer to a destroyed item.
        CRectItem* item = list.RemoveHead();
        if (item->HasOleObject())
            ReleaseItem(item);
    }
}

void CDataContainer::ReleaseOleItems() { ReleaseItemList(m_OleItems); }

void CDataContainer::ReleaseLoadedOleItems() { ReleaseItemList(m_LoadedOleItems); }

void CDataContainer::ReleaseFormatOleItems() { ReleaseItemList(m_FormatOleItems); }
