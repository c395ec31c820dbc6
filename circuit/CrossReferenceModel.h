#pragma once
// CCrossReferenceModel: the cross-reference model of one drawing document,
// kept in the document's own members (CLentraxDoc::m_RefManagers,
// m_pRefNameMap, m_PageTitles, m_CoilRefs, m_PageTable). This class holds
// no state of its own: it is the set of operations that build and query
// those members, made over a document on the stack where needed:
//
//     CCrossReferenceModel(doc).CollectPageReferences(list, page, info, FALSE);
//     CRefManager* record = CCrossReferenceModel(doc).GetRefManager(page);
//
// One CRefManager per collected page (ascending page order), one
// CReference per device or I/O attribute (ordered by position on the page),
// and the name map from a key to the entries of all pages under that key.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include "outside/entcore/Entity.h"

class CLentraxDoc;
class CPageInfo;
class CRefManager;
class CReference;
class CSymbol;

class CCrossReferenceModel {
public:
    explicit CCrossReferenceModel(CLentraxDoc& doc) : m_doc(doc) {}

    // The page-information cache, the page titles and the record of every
    // page, reading each page of the open drawing file once. With
    // incremental set a page whose stored record has its update flag at 0
    // keeps its record unread.
    void BuildManagedTables(const CString& path, BOOL incremental);
    // Replaces the record of the page by one built from the entity list
    // (building: inside the full build, map entries are then appended
    // instead of placed by grid cell).
    void CollectPageReferences(CEntityList* list, int page, const CPageInfo& info, BOOL building);
    // Reads the page from the drawing file and collects it; FALSE (nothing
    // changed) when it cannot be read.
    BOOL RefreshPageReferences(int page);
    // Removes the page's record, its entries from the name map and the coil
    // lookups that point into it.
    void RemovePageRecord(int page);

    CRefManager* GetRefManager(int page) const;
    // The page of the record that holds this very entry, 0 when none does.
    int FindPageOfReference(const CReference* entry) const;
    // The entry of that serial (CReference::GetSerial) among the records;
    // null once its page was collected again or removed.
    CReference* FindReference(unsigned long long serial) const;
    // Main and sub comment of the nearest symbol further along the same
    // circuit line from point (tolerance 2.0); FALSE when none carries a
    // comment or the page is no circuit page. subComment may be null.
    static BOOL FindNearestDeviceOnLine(CEntityList* list, const CDoublePoint& point, const CPageInfo& info,
                                        CString& mainComment, CString* subComment);

    // The key an entry is filed under in the name map, by the rules of the
    // collection (a drawn name holding a comma: no device code).
    static CString MakeKey(const CReference& entry, const CPageInfo& info, BOOL io);
    // The symbol's first I/O reference: its code ("*IS"/"*ID"), its key
    // (the text, with "xxxxx" and the group when it has one) and its text.
    // FALSE when the symbol has none.
    static BOOL GetIoReferenceKey(CSymbol& symbol, CString& code, CString& key, CString& text);
    // Where a new entry goes in a page's ordered list: the entry it goes
    // before, or null to append.
    static POSITION FindInsertPosition(const CObList& entries, const CReference& entry, const CPageInfo& info);

    // Files the entry under key in the name map (building: at the key's end,
    // else by page and grid cell) and remembers the key.
    void FileUnderKey(CReference* entry, const CString& key, const CPageInfo& info, BOOL building);

private:
    struct EntryTexts;
    CReference* AddReference(CRefManager& record, CEntityList* list, int page, const CPageInfo& info,
                             CSymbol& symbol, const EntryTexts& texts, BOOL building);
    void Unfile(CReference* entry);
    void DropRepeatedCfEntries(CRefManager& record);

    CLentraxDoc& m_doc;
    // Whether the drawing's PLC addresses by class, asked once per page, or
    // once for a full build (fixed): each question looks at the PLC table's
    // file.
    BOOL m_bPlcClassAddressing = FALSE;
    BOOL m_bPlcClassFixed = FALSE;
};
