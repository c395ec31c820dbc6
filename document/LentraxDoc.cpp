/*
 * Keeps the loaded pages of one open file and the data that goes with them: undo steps, comment
 * records, PLC symbol numbers and cross-references. GetPageData decides which container a page
 * number means, and the undo methods build on it. An edit fetches the pending step, fills it and
 * commits it; the commit hands the step to the page and rebuilds the references. The name map and
 * the coil records point into the page records, so a page's traces are taken out of both before
 * its record is freed.
 */
#include "document/LentraxDoc.h"
#include "document/DrawingSideData.h"

#include "common/ExpComment.h"
#include "common/OptionMap.h"
#include "common/SmallRecordFiles.h"
#include "common/TrailingNumber.h"
#include "document/BatchPageHost.h"
#include "document/CoilRef.h"
#include "document/DocumentFrameLink.h"
#include "document/MapIndex.h"
#include "document/MemPageInfo.h"
#include "document/PageTitle.h"
#include "document/PageView.h"
#include "document/PlcSymbols.h"
#include "document/Reference.h"
#include "document/Undo.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/EntitySerial.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/PcTable.h"
#include "platform/win/WaitCursor.h"
#include "resources/ids/document.h"
#include "settings/ProgramSettings.h"
#include "uitools/StringEx.h"

#include <cstring>
#include <unordered_set>

IMPLEMENT_DYNCREATE(CLentraxDoc, COleDocument)

namespace {

// The cast is unchecked, so T must match what the list really holds. Each entry leaves the list
// before it is deleted, and the list ends empty but usable.
template <class T>
void DeleteAll(CObList& list)
{
    while (!list.IsEmpty()) {
        delete static_cast<T*>(list.RemoveHead());
    }
}

// Attribute codes that carry a device name; the page's device code goes in
// front of such a name in the reference name map.
bool CarriesDeviceName(const CString& code)
{
    static const wchar_t* const kCodes[] = {
        L"*AP", L"*AS", L"*BP", L"*BS", L"*CN", L"*CS", L"*DN", L"*DS", L"*DT", L"*LS", L"*as", L"*bs",
        L"*at", L"*bt", L"*ac", L"*bc", L"*cs", L"*cn", L"*pa", L"*pb", L"*pi", L"*pj", L"*ds", L"*es"};
    for (const wchar_t* c : kCodes) {
        if (code == c) {
            return true;
        }
    }
    return false;
}

// "*es" is not in this set although CarriesDeviceName has it; FindCoilReference takes that code
// only as a fallback.
bool IsCoilCode(const CString& code)
{
    static const wchar_t* const kCodes[] = {L"*CS", L"*CN", L"*CZ", L"*cs", L"*cn", L"*ds"};
    for (const wchar_t* c : kCodes) {
        if (code == c) {
            return true;
        }
    }
    return false;
}

} // namespace

CLentraxDoc::CLentraxDoc()
    : m_pRefNameMap(new CMapStringToOb),
      m_pCommentTable(new CMapStringToOb),
      m_pRefMap3(new CMapStringToOb)
{
    std::memset(&m_ZbnHeader, 0, sizeof(m_ZbnHeader));
    EnableAutomation();
    // Released by COleDocument's destructor.
    LockApp();
    // A page's OLE items are kept in the document's own archive, never in a
    // compound file.
    EnableCompoundFile(FALSE);
}

CLentraxDoc::~CLentraxDoc()
{
    // Uncommitted steps belong to the document, not to a page's history, and refer to page
    // entities, so they go before the pages do.
    for (auto& [page, record] : m_PendingUndo) {
        delete record;
    }
    m_PendingUndo.clear();
    DeleteConnectionPoints();
    if (m_pOptionMap != nullptr) {
        FreeOptionMap(m_pOptionMap);
        delete m_pOptionMap;
    }
    DeleteAll<CDataContainer>(m_LoadedPages);
    DeleteAll<CDataContainer>(m_ExtraPageData);
    DeleteAll<CMemPageInfo>(m_PageTable);
    DeleteAll<CPageTitle>(m_PageTitles);
    DeleteAll<CCoilRef>(m_CoilRefs);
    DeleteRefNameMap();
    DeleteAll<CRefManager>(m_RefManagers);
    DeleteCommentTable();
    delete m_pRefMap3;
    delete[] m_pPlcSymbolTable;
    DrawingSideData().ForgetDocument(*this);
}

// ---- page cache ----

void CLentraxDoc::SetEditSymbol(CEntity* symbol)
{
    m_pEditSymbol = symbol;
    // The serial is taken while the symbol is alive; GetEditSymbol later compares it to tell this
    // symbol from another at the same address.
    m_nEditSymbolSerial = KvEntitySerial(symbol);
}

CEntity* CLentraxDoc::GetEditSymbol() const
{
    // A freed symbol's serial went with it; an entity made in its place has
    // none or another.
    if (m_pEditSymbol == nullptr || m_nEditSymbolSerial == 0
        || KvFindEntitySerial(m_pEditSymbol) != m_nEditSymbolSerial) {
        return nullptr;
    }
    return m_pEditSymbol;
}

// The container returned can carry another number than the one asked for, as a fixed page and a
// format document ignore the argument. Code that files something under the page therefore uses
// c->m_nPageNo as its key.
CDataContainer* CLentraxDoc::GetPageData(int page)
{
    if (m_bFixedPage) {
        return m_pFixedPage;
    }
    if (m_nDocKind == 3) {
        return m_LoadedPages.IsEmpty() ? nullptr : static_cast<CDataContainer*>(m_LoadedPages.GetHead());
    }
    for (POSITION pos = m_LoadedPages.GetHeadPosition(); pos;) {
        auto* c = static_cast<CDataContainer*>(m_LoadedPages.GetNext(pos));
        if (c->m_nPageNo == page) {
            return c;
        }
    }
    return nullptr;
}

// The caller must go on with the returned pointer, since the one passed in may have been deleted.
CDataContainer* CLentraxDoc::AddLoadedPage(CDataContainer* page)
{
    if (page == nullptr) {
        return nullptr;
    }
    for (POSITION pos = m_LoadedPages.GetHeadPosition(); pos;) {
        auto* c = static_cast<CDataContainer*>(m_LoadedPages.GetNext(pos));
        // Tested before the page numbers: a page added twice would otherwise match its own number
        // and be deleted while still in the list.
        if (c == page) {
            return c;
        }
        if (c->m_nPageNo == page->m_nPageNo) {
            // Replacing it would throw away the page's edits and history.
            delete page;
            return c;
        }
    }
    m_LoadedPages.AddTail(page);
    return page;
}

void CLentraxDoc::UnloadPage(int page)
{
    CDataContainer* c = GetPageData(page);
    if (c == nullptr) {
        return;
    }
    DocumentFrameLink().ReleasePage(c);
    if (POSITION pos = m_LoadedPages.Find(c)) {
        m_LoadedPages.RemoveAt(pos);
        if (CPageView* view = FindPageView(page)) {
            view->SetViewPageData(nullptr);
        }
    }
    // GetPageData hands out this pointer while m_bFixedPage is set, so it must not outlive the
    // container.
    if (c == m_pFixedPage) {
        m_pFixedPage = nullptr;
    }
    // A step collected for the page refers to its entities.
    auto it = m_PendingUndo.find(c->m_nPageNo);
    // Must come before c is deleted, both for the entities and because the key is read from c.
    if (it != m_PendingUndo.end()) {
        delete it->second;
        m_PendingUndo.erase(it);
    }
    delete c;
}

// ---- undo ----

CUndo* CLentraxDoc::GetPendingUndo(int page)
{
    const CEntity::CChangeScope changing;
    CDataContainer* c = GetPageData(page);
    if (c == nullptr) {
        return nullptr;
    }
    // A pending step of its own for each page: with one for the document, an
    // edit of a second page before the first page's step was committed would
    // land in that step, and its undo would change the wrong page.
    CUndo*& record = m_PendingUndo[c->m_nPageNo];
    // Stays set until CommitUndo clears it, so each step that is begun needs a commit, even if
    // nothing was added to it.
    c->m_bStepOpen = true;
    if (record == nullptr) {
        record = new CUndo;
    }
    return record;
}

// Ends the page's open step. Without a pending record only the flag is cleared: no history entry
// is made and the references are not rebuilt.
void CLentraxDoc::CommitUndo(int page)
{
    const CEntity::CChangeScope changing;
    CDataContainer* c = GetPageData(page);
    if (c == nullptr) {
        return;
    }
    c->m_bStepOpen = false;
    auto it = m_PendingUndo.find(c->m_nPageNo);
    if (it == m_PendingUndo.end()) {
        return;
    }
    CUndo* record = it->second;
    // The record leaves the map before the page's history takes it, so it has one owner and the
    // next GetPendingUndo starts a fresh step.
    m_PendingUndo.erase(it);
    c->AddUndo(record);
    RebuildPageReferences(c);
}

void CLentraxDoc::RebuildPageReferences(CDataContainer* c)
{
    CDrawingSideData& side = DrawingSideData();
    side.CollectPageReferences(*this, c->m_pList, c->m_nPageNo, c->m_PageInfo);
    side.UpdateAllCoilReferences(*this);
    side.RefreshCoilContactLists(*this, c->m_nPageNo);
}

// Either entity may be null, which records a plain addition or removal. The page's lists are not
// changed here, only the step is filled and committed.
void CLentraxDoc::RecordReplacedEntity(int page, CEntity* added, CEntity* removed)
{
    const CEntity::CChangeScope changing;
    CDataContainer* c = GetPageData(page);
    CUndo* record = GetPendingUndo(page);
    if (c == nullptr || record == nullptr) {
        return;
    }
    if (added != nullptr) {
        record->AddAdded(added);
        if (added->m_nType == ENTITY_LINE) {
            if (CEntity* prev = c->GetPrevEntity(added)) {
                // A copy is recorded because prev itself stays in the page.
                record->AddRemoved(prev->Duplicate());
            }
        }
    }
    if (removed != nullptr) {
        record->AddRemoved(removed);
    }
    CommitUndo(page);
}

// Compares the undo position with the saved one before resetting both. Positions 3 and 1 become 0
// and -1, so the page still counts as changed; 2 and 2 become 0 and 0. A pending step not yet
// committed is left alone.
void CLentraxDoc::ClearUndoHistory(int page)
{
    CDataContainer* c = GetPageData(page);
    if (c == nullptr) {
        return;
    }
    // Every record goes, redo records too: after a page was re-read they
    // would point at entities that are gone.
    const bool changed = c->m_nUndoPos != c->m_nSavedPos;
    while (!c->m_UndoList.IsEmpty()) {
        delete c->m_UndoList.RemoveHead();
    }
    c->m_nUndoPos = 0;
    // A page that differed from its file still does; no position reaches
    // the saved state any more.
    c->m_nSavedPos = changed ? -1 : 0;
    c->UpdateModified();
}

void CLentraxDoc::ClearAllUndoHistories()
{
    for (POSITION pos = m_LoadedPages.GetHeadPosition(); pos;) {
        auto* c = static_cast<CDataContainer*>(m_LoadedPages.GetNext(pos));
        ClearUndoHistory(c->m_nPageNo);
    }
}

// ---- comment table ----

void CLentraxDoc::LoadCommentTable(const CString& drawingPath)
{
    // The old table and its records go first. A document of another kind than 1 still gets an
    // empty map, so lookups there simply find nothing.
    DeleteCommentTable();
    m_pCommentTable = new CMapStringToOb;
    if (m_nDocKind != 1) {
        return;
    }
    CString path = drawingPath;
    const int dot = path.ReverseFind(L'.');
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    // A dot counts as the start of an extension only after the last separator. In "jobs.v2\plan"
    // the dot is at 4 and the separator at 7, so nothing is cut and the result is
    // "jobs.v2\plan.CTB".
    if (dot > slash) {
        path = path.Left(dot);
    }
    path += L".CTB";

    CObList read;
    ReadExpCommentFile(path, read);
    // Reader columns: 1 -> E3, 2 -> E2, 3 -> E1, 4 -> E4, 5 -> E5.
    for (POSITION pos = read.GetHeadPosition(); pos;) {
        auto* r = static_cast<CExpComment*>(read.GetNext(pos));
        const CString& col1 = r->m_E3;
        // A skipped record stays in the read list and is deleted by the last loop, as no key leads
        // to it.
        if (col1.IsEmpty() && r->m_E2.IsEmpty()) {
            continue;
        }
        if (!col1.IsEmpty()) {
            m_pCommentTable->SetAt(col1, r);
        }
        // One record can be entered under three keys: E3 "X1", E2 "M5" and E1 "A" give "X1", "M5"
        // and "AM5". A later record with the same key replaces the earlier one there, but the
        // earlier one may still be reached by its other keys.
        CStringEx col2(r->m_E2);
        col2.RemoveLfMark();
        if (!col2.IsEmpty()) {
            m_pCommentTable->SetAt(col2, r);
            if (!r->m_E1.IsEmpty()) {
                m_pCommentTable->SetAt(r->m_E1 + col2, r);
            }
        }
    }
    // Keep each record some key leads to, once; the others were replaced
    // under all their keys or never entered.
    std::unordered_set<CObject*> used;
    for (POSITION pos = m_pCommentTable->GetStartPosition(); pos;) {
        CString key;
        CObject* value = nullptr;
        m_pCommentTable->GetNextAssoc(pos, key, value);
        used.insert(value);
    }
    while (!read.IsEmpty()) {
        CObject* r = read.RemoveHead();
        if (used.count(r) != 0) {
            m_CommentRecords.AddTail(r);
        } else {
            delete r;
        }
    }
}

void CLentraxDoc::DeleteCommentTable()
{
    // A large table takes a while to drop: the status bar says so, one step per key.
    const int keys = m_pCommentTable != nullptr ? static_cast<int>(m_pCommentTable->GetCount()) : 0;
    if (keys > 0) {
        CWaitCursor wait;
        CString text;
        text.LoadString(IDS_DOC_WORK_TABLE_OPEN);
        CBatchPageHost& host = BatchPageHost();
        host.BeginProgress(text, keys);
        // Each record goes at the first key that leads to it.
        std::unordered_set<CObject*> gone;
        for (POSITION pos = m_pCommentTable->GetStartPosition(); pos;) {
            CString key;
            CObject* value = nullptr;
            m_pCommentTable->GetNextAssoc(pos, key, value);
            // Several keys may share a record; insert reports true only the first time, which
            // keeps it from being deleted twice.
            if (value != nullptr && gone.insert(value).second) {
                delete static_cast<CExpComment*>(value);
            }
            host.StepProgress();
        }
        m_pCommentTable->RemoveAll();
        // The records just freed are also listed here, so their entries must go before DeleteAll
        // runs over the rest. Only addresses are compared, and GetNext has moved pos on before the
        // entry is removed.
        for (POSITION pos = m_CommentRecords.GetHeadPosition(); pos;) {
            POSITION at = pos;
            if (gone.count(m_CommentRecords.GetNext(pos)) != 0) {
                m_CommentRecords.RemoveAt(at);
            }
        }
        host.EndProgress();
    }
    DeleteAll<CExpComment>(m_CommentRecords);
    delete m_pCommentTable;
    // Null makes a second call harmless and lets LookupCommentTable return FALSE until a table is
    // loaded.
    m_pCommentTable = nullptr;
}

BOOL CLentraxDoc::LookupCommentTable(const CString& key, CString* text, CString* second) const
{
    // On FALSE neither output is written. On TRUE, second is still left as it was when the record
    // has no E2, so the caller should set it beforehand.
    if (m_pCommentTable == nullptr) {
        return FALSE;
    }
    CObject* value = nullptr;
    if (!m_pCommentTable->Lookup(key, value) || value == nullptr) {
        return FALSE;
    }
    auto* r = static_cast<CExpComment*>(value);
    if (text != nullptr) {
        *text = TheProgramSettings().concom.subcomment ? r->m_E5 : r->m_E4;
    }
    if (second != nullptr && !r->m_E2.IsEmpty()) {
        *second = r->m_E3;
    }
    return TRUE;
}

// ---- PLC enabled-symbol table ----

void CLentraxDoc::BuildPlcSymbolTable()
{
    // The result depends on m_ZbnHeader, so the table has to be built again after the header
    // changes. The document owns the array and frees it with delete[].
    delete[] m_pPlcSymbolTable;
    m_pPlcSymbolTable = nullptr;
    m_nPlcSymbolCount = 0;
    WORD code = 0;
    int mode = 0;
    KvPlcTableKey(m_ZbnHeader, code, mode);
    m_pPlcSymbolTable = CPcTable::GetEnableSymbolNb(nullptr, code, mode, 0, &m_nPlcSymbolCount);
}

BOOL CLentraxDoc::AddTimerCounterPrefix(CEntity* symbol, CString& address, const CString& second) const
{
    if (m_pPlcSymbolTable == nullptr || symbol == nullptr || symbol->m_nType != ENTITY_SYMBOL) {
        return FALSE;
    }
    struct Roles {
        int family;
        std::initializer_list<int> timers;
        std::initializer_list<int> counters;
    };
    // Each row gives a family and the table slots whose symbol numbers mean timer or counter. A
    // family without a row never gets a prefix.
    static const Roles kRoles[] = {
        {21, {6, 11}, {7, 10}},
        {22, {58, 61, 62}, {59, 60}},
        {23, {46, 47, 48, 49, 50}, {51, 52}},
        {24, {62, 63, 64, 79}, {65, 66}},
    };
    int family = CPcTable::GetType(m_ZbnHeader.plcType);
    // In mode 1 these two families use the slots of family 23.
    if (m_ZbnHeader.plcMode == 1 && (family == 21 || family == 22)) {
        family = 23;
    }
    const WORD number = static_cast<CSymbol*>(symbol)->m_nSymNo;
    // The table is only as long as the library made it.
    const int size = std::max(m_nPlcSymbolCount, 0);
    auto matches = [&](std::initializer_list<int> roles) {
        for (int k : roles) {
            if (k < size && k < CPcTable::kSymbolSlots && m_pPlcSymbolTable[k] == number) {
                return true;
            }
        }
        return false;
    };
    for (const Roles& r : kRoles) {
        if (r.family != family) {
            continue;
        }
        // With family 21, a symbol number found in slot 6 turns "5" into "T5", and one found in
        // slot 7 turns it into "C5". Timers are tried first, so a number present in both sets
        // counts as a timer.
        const wchar_t* prefix = nullptr;
        if (matches(r.timers)) {
            prefix = L"T";
        } else if (matches(r.counters)) {
            prefix = L"C";
        }
        // An address that already begins with the prefix is left alone, so repeated calls do not
        // pile up letters. A non-empty second text also blocks the change.
        if (prefix == nullptr || address.IsEmpty() || !second.IsEmpty() || address.Left(1) == prefix) {
            return FALSE;
        }
        address = CString(prefix) + address;
        return TRUE;
    }
    return FALSE;
}

// ---- cross-reference upkeep ----

void CLentraxDoc::DeleteRefNameMap()
{
    // The map is not created again here; the pointer stays null, which RemovePageReferences and
    // FindCoilReference both check for.
    if (m_pRefNameMap == nullptr) {
        return;
    }
    for (POSITION pos = m_pRefNameMap->GetStartPosition(); pos;) {
        CString key;
        CObject* value = nullptr;
        m_pRefNameMap->GetNextAssoc(pos, key, value);
        auto* index = static_cast<CMapIndex*>(value);
        if (index != nullptr) {
            index->m_RefList.RemoveAll();   // the entries are the page records'
            delete index;
        }
    }
    delete m_pRefNameMap;
    m_pRefNameMap = nullptr;
}

void CLentraxDoc::DeleteRefManagers()
{
    // Only the managers are freed. Name map entries and coil records that point into them are not
    // touched, so the caller has to deal with those as well.
    DeleteAll<CRefManager>(m_RefManagers);
}

POSITION CLentraxDoc::FindRefManagerPos(int page) const
{
    for (POSITION pos = m_RefManagers.GetHeadPosition(); pos;) {
        POSITION at = pos;
        auto* m = static_cast<CRefManager*>(m_RefManagers.GetNext(pos));
        if (m->m_nPage == page) {
            return at;
        }
    }
    return nullptr;
}

void CLentraxDoc::RemovePageReferences(int page)
{
    POSITION managerPos = FindRefManagerPos(page);
    if (managerPos == nullptr) {
        return;
    }
    // The manager is needed to the end: it identifies the page's coils, lists the names to look up
    // and holds the device prefix. It is therefore deleted last.
    auto* manager = static_cast<CRefManager*>(m_RefManagers.GetAt(managerPos));
    for (POSITION pos = m_CoilRefs.GetHeadPosition(); pos;) {
        POSITION at = pos;
        auto* coil = static_cast<CCoilRef*>(m_CoilRefs.GetNext(pos));
        if (coil->m_pRefManager == manager) {
            m_CoilRefs.RemoveAt(at);
            delete coil;
        }
    }
    if (m_pRefNameMap != nullptr) {
        for (POSITION pos = manager->m_RefList.GetHeadPosition(); pos;) {
            auto* ref = static_cast<CReference*>(manager->m_RefList.GetNext(pos));
            CString key = ref->Name;
            // The key must be formed as it is in the map: with prefix "A", a name "M1" whose code
            // carries a device name is found under "AM1".
            if (CarriesDeviceName(ref->Code)) {
                key = manager->m_PageInfo.m_strDevicePrefix + key;
            }
            CObject* value = nullptr;
            if (!m_pRefNameMap->Lookup(key, value) || value == nullptr) {
                continue;
            }
            auto* index = static_cast<CMapIndex*>(value);
            for (POSITION ip = index->m_RefList.GetHeadPosition(); ip;) {
                POSITION at = ip;
                auto* entry = static_cast<CReference*>(index->m_RefList.GetNext(ip));
                // Takes out all of the page's entries under this name at once, so a second
                // reference of the same name may find no key left and is passed over. The entries
                // themselves belong to the manager and are not deleted here.
                if (entry->Page == page) {
                    index->m_RefList.RemoveAt(at);
                }
            }
            if (index->m_RefList.IsEmpty()) {
                // An index without entries goes together with its key, so that no key leads to a
                // freed index.
                m_pRefNameMap->RemoveKey(key);
                delete index;
            }
        }
    }
    m_RefManagers.RemoveAt(managerPos);
    delete manager;
}

CReference* CLentraxDoc::FindCoilReference(const CString& name) const
{
    CObject* value = nullptr;
    if (m_pRefNameMap == nullptr || !m_pRefNameMap->Lookup(name, value) || value == nullptr) {
        return nullptr;
    }
    // A coil code ends the search at once, while "*es" entries are only remembered, each replacing
    // the one before. A list of "*es", "*es", "*CS" gives the "*CS" entry; without it, the second
    // "*es".
    CReference* lastEs = nullptr;
    const CObList& list = static_cast<CMapIndex*>(value)->m_RefList;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* ref = static_cast<CReference*>(list.GetNext(pos));
        if (IsCoilCode(ref->Code)) {
            return ref;
        }
        if (ref->Code == L"*es") {
            lastEs = ref;
        }
    }
    return lastEs;
}

// ---- page services ----

CPageInfo* CLentraxDoc::GetRefPageInfo(int page) const
{
    // The result points into the page's record, so it is valid only until RemovePageReferences or
    // DeleteRefManagers frees that record.
    POSITION pos = FindRefManagerPos(page);
    return pos ? &static_cast<CRefManager*>(m_RefManagers.GetAt(pos))->m_PageInfo : nullptr;
}
