/*
 * Keeps a document's table of device references. Symbols of a page become CReference entries,
 * gathered in one CRefManager per page, and each entry is also filed under a text key in the
 * document's m_pRefNameMap, so that equal names on different pages meet in one CMapIndex. Both
 * lists hold the same pointers, so an entry must leave its index through Unfile before it is
 * deleted. BuildManagedTables reads the pages of the file, RefreshPageReferences a single one;
 * both go through CollectPageReferences, which replaces the page's earlier record.
 */
#include "circuit/CrossReferenceModel.h"

#include "circuit/CircuitStrings.h"
#include "commands/PDFuncManager.h"
#include "common/AttText.h"
#include "common/AutoAttributes.h"
#include "common/EntityListUtil.h"
#include "common/PageGrid.h"
#include "common/PlcAddressText.h"
#include "document/CoilRef.h"
#include "document/DrawingSideData.h"
#include "document/EntityListFunctions.h"
#include "document/LentraxDoc.h"
#include "document/MapIndex.h"
#include "document/MemPageInfo.h"
#include "document/PageTitle.h"
#include "document/RefManager.h"
#include "document/V40HeaderSettings.h"
#include "files/DevicePrefixes.h"
#include "files/DocumentHeaderServices.h"
#include "files/FrameFileHost.h"
#include "files/FramePageCommands.h"
#include "files/OptionAreas.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/StringList.h"
#include "settings/ProgramSettings.h"
#include "symbols/SymbolAttributes.h"

#include <cmath>

// The texts one entry is made of, as read from its symbol.
struct CCrossReferenceModel::EntryTexts {
    CString name;
    CString code;
    CString address;
    CString mainComment;
    CString subComment;
    // Set for an entry keyed by I/O name and group; address then carries the group.
    BOOL io = FALSE;
    int inOptionArea = 0;
    int hidden = 0;
};

namespace {

// Tolerance for two entries to count as being in the same row or column when a page's entries are
// ordered. The wider one below decides whether a symbol lies on the same circuit line.
constexpr double kNearOnPage = 0.1;
constexpr double kNearOnLine = 2.0;

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

bool IsCircuitPageKind(int kind) { return kind >= 1 && kind <= 6; }

// The x that divides the two columns of a two-column page.
double SplitX(const CPageInfo& info) { return static_cast<double>(info.gridOriginX) + info.rightOffset; }

void DeleteEntities(CEntityList& list)
{
    // Leaves the list empty, so a second call on it does nothing; BuildManagedTables relies on
    // that after a successful read.
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

void RemoveFirst(CString& text, wchar_t c)
{
    // Cuts the first occurrence only: "A-B-1" without '-' becomes "AB-1".
    const int at = text.Find(c);
    if (at >= 0)
        text.Delete(at, 1);
}

} // namespace

// ---- the full build ----

void CCrossReferenceModel::BuildManagedTables(const CString& path, BOOL incremental)
{
    CLentraxDoc& doc = m_doc;
    while (!doc.m_PageTable.IsEmpty())
        delete static_cast<CMemPageInfo*>(doc.m_PageTable.RemoveHead());
    // A full build lists the titles it meets now; one renamed since is gone.
    // The incremental one skips unchanged pages and keeps what they gave.
    if (!incremental) {
        while (!doc.m_PageTitles.IsEmpty())
            delete static_cast<CPageTitle*>(doc.m_PageTitles.RemoveHead());
    }
    if (doc.m_pRefNameMap == nullptr)
        doc.m_pRefNameMap = new CMapStringToOb(10);
    const BOOL oldFamily = doc.m_bOldHeader;
    // With no open file the count is 0: the old page rows are still cleared, but no page is read.
    const int pageCount = doc.m_File.m_hFile != CFile::hFileNull ? doc.m_ZbnHeader.pageCount : 0;

    CString text;
    text.Format(L"%s %s", static_cast<const wchar_t*>(path),
                static_cast<const wchar_t*>(CircuitString(IDS_CREATING_MANAGED_TABLE)));
    CFrameFileHost& host = FrameFileHost();
    host.BeginProgress(text, pageCount);
    // Asked once for the whole build: the drawing header's PLC does not
    // change while its pages are collected.
    m_bPlcClassAddressing = IsPlcClassAddressing(doc);
    // Tells CollectPageReferences to use the answer above instead of asking for each page. It has
    // to be cleared after the loop, or later refreshes would go on using this build's answer.
    m_bPlcClassFixed = TRUE;
    // The page number is passed on as a short, hence the upper bound.
    for (int n = 1; n <= pageCount && n <= 0x7FFF; ++n) {
        host.StepProgress();
        if (incremental) {
            CPageInfo stored;
            CDLL_Rawfile probe;
            // Only a page whose info was read and is marked unchanged is skipped. If the probe
            // fails, the page goes through the full read below.
            if (probe.GetPageInfo(doc.m_File, static_cast<short>(n), stored) && stored.m_bUpdate == 0)
                continue;
        }
        auto* row = new CMemPageInfo;
        CEntityList list;
        CDLL_Rawfile reader(&list);
        // The reader gets a copy, so the document's own header is not what it works on.
        ZbnHeaderED header = doc.m_ZbnHeader;
        UINT count = 0;
        CPageInfo info;
        if (reader.OpenedZbnDataRead(doc.m_File, &header, static_cast<short>(n), count, &info, 0)) {
            // Has to precede the collecting, because AddReference looks at hidePunctuation to
            // decide whether the device separator is cut from names.
            if (oldFamily)
                doc.m_ZbnHeader.hidePunctuation = TheProgramSettings().v40.cutDevsep;
            RemoveMarkedObjects(&list, TRUE);
            row->m_bValid = 1;
            row->m_PageInfo = info;
            doc.ApplySymbolFileToList(info.m_strSymbolLibrary, &list);
            CollectPageReferences(&list, n, info, TRUE);
            DeleteEntities(list);
            if (!info.m_strTitle.IsEmpty())
                AddPageTitle(doc, info.m_strTitle);
        }
        DeleteEntities(list);
        // The row is added even when the read failed, only without m_bValid, so after a full build
        // the table has one row for each page read, in page order.
        doc.m_PageTable.AddTail(row);
    }
    m_bPlcClassFixed = FALSE;
    if (incremental)
        CFramePageCommands::ReloadPageInfoCache(doc);   // the skipped pages have no row yet
    host.EndProgress();
    CPDFuncManager::Start();
}

// ---- one page ----

void CCrossReferenceModel::RemovePageRecord(int page)
{
    // Coil references that point at the record go first, then its entries leave the name map, and
    // only then is the record deleted. In any other order the document would be left holding
    // pointers to freed objects.
    CLentraxDoc& doc = m_doc;
    POSITION at = doc.FindRefManagerPos(page);
    if (at == nullptr)
        return;
    auto* record = static_cast<CRefManager*>(doc.m_RefManagers.GetAt(at));
    for (POSITION pos = doc.m_CoilRefs.GetHeadPosition(); pos;) {
        POSITION here = pos;
        auto* coil = static_cast<CCoilRef*>(doc.m_CoilRefs.GetNext(pos));
        if (coil->m_pRefManager == record) {
            doc.m_CoilRefs.RemoveAt(here);
            delete coil;
        }
    }
    // Unfile changes the index lists, not m_RefList, so walking the record's list meanwhile is
    // fine.
    for (POSITION pos = record->m_RefList.GetHeadPosition(); pos;)
        Unfile(static_cast<CReference*>(record->m_RefList.GetNext(pos)));
    doc.m_RefManagers.RemoveAt(at);
    delete record;
}

void CCrossReferenceModel::CollectPageReferences(CEntityList* list, int page, const CPageInfo& info, BOOL building)
{
    CLentraxDoc& doc = m_doc;
    if (doc.m_pRefNameMap == nullptr)
        doc.m_pRefNameMap = new CMapStringToOb(10);
    // Done before anything is added, so collecting a page again does not double its entries in the
    // name map. With a null list the page ends up with an empty record.
    RemovePageRecord(page);
    doc.m_strMissingCoils.Empty();

    CObList areas;
    if (list != nullptr)
        CollectEntitiesOfKind15(list, &areas);
    auto* record = new CRefManager;
    record->m_nPage = static_cast<WORD>(page);
    record->m_PageInfo = info;
    if (!m_bPlcClassFixed)
        m_bPlcClassAddressing = IsPlcClassAddressing(doc);

    for (POSITION pos = list != nullptr ? list->GetHeadPosition() : nullptr; pos;) {
        CEntity* e = list->GetNext(pos);
        if (e == nullptr || e->m_nType != ENTITY_SYMBOL)
            continue;
        auto& symbol = static_cast<CSymbol&>(*e);
        EntryTexts t;
        CObList others;   // CAttText, owned here
        CString ioName, ioCode, group;
        CStringList moreIo;
        BOOL hasIo = FALSE;
        // A symbol counts as a device only with a name or an address. Failing that, it is tried as
        // an I/O reference and then as a function; one that is none of these is skipped.
        const bool device = GetSymbolDeviceTexts(e, t.name, t.code, t.address, t.mainComment, t.subComment, &others)
                            && (!t.name.IsEmpty() || !t.address.IsEmpty());
        if (!device) {
            // The failed attempt may have left comments or further texts behind, which must not
            // leak into an I/O or function entry.
            t = EntryTexts();
            while (!others.IsEmpty())
                delete static_cast<CAttText*>(others.RemoveHead());
            if (GetSymbolIoReference(e, ioName, ioCode, group, &moreIo)) {
                t.name = ioName;
                t.code = ioCode;
                t.address = group;
                t.io = TRUE;
                hasIo = TRUE;
            } else if (!GetSymbolFunctionTexts(e, t.name, t.code, t.mainComment, t.subComment)) {
                continue;
            }
        }
        t.inOptionArea = IsRectInOptionArea(doc, &areas, info, e) ? 1 : 0;
        // Entries inside an option area are hidden, except those with code *ds.
        t.hidden = t.inOptionArea != 0 && t.code != L"*ds" ? 1 : 0;
        AddReference(*record, list, page, info, symbol, t, building);
        while (!others.IsEmpty()) {
            auto* other = static_cast<CAttText*>(others.RemoveHead());
            // A further name on the same symbol shares address, comments and option area with the
            // first. Hidden is worked out anew because it depends on the code, which can differ.
            EntryTexts o = t;
            o.name = other->m_Value;
            o.code = other->m_Code;
            o.hidden = o.inOptionArea != 0 && o.code != L"*ds" ? 1 : 0;
            AddReference(*record, list, page, info, symbol, o, building);
            delete other;
        }
        // One I/O entry a name, all with the symbol's code and group.
        auto addIo = [&](const CString& name) {
            EntryTexts io;
            io.name = name;
            io.code = ioCode;
            io.address = group;
            io.io = TRUE;
            io.inOptionArea = io.hidden = t.inOptionArea;
            AddReference(*record, list, page, info, symbol, io, building);
        };
        // For a device the first I/O name still needs its own entry. When the symbol was not a
        // device, that name is already in t and was added above, so only the names in moreIo
        // remain.
        if (device) {
            moreIo.RemoveAll();
            if (GetSymbolIoReference(e, ioName, ioCode, group, &moreIo)) {
                addIo(ioName);
                hasIo = TRUE;
            }
        }
        if (hasIo) {
            for (POSITION mp = moreIo.GetHeadPosition(); mp;)
                addIo(moreIo.GetNext(mp));
        }
    }
    // Only the pointers are dropped here; deleting the areas would free entities the caller still
    // has in its list.
    areas.RemoveAll();   // the option areas belong to the list

    // Repeated entries are dropped before the line devices are looked up, so the lookup does not
    // see them.
    DropRepeatedCfEntries(*record);
    for (POSITION pos = record->m_RefList.GetHeadPosition(); pos;) {
        // Waits until the record is complete, because the device in the same row may come from a
        // symbol later in the drawing list.
        auto* r = static_cast<CReference*>(record->m_RefList.GetNext(pos));
        if (r->Code == L"*ds" || r->Code == L"*es")
            r->LineDevice = GetDeviceNameAtRowOf<CReference>(record->m_RefList, info, r->Position,
                                                             r->Code == L"*es" ? TRUE : FALSE);
    }

    // Keeps m_RefManagers in ascending page order: with records for pages 1, 3 and 7, page 5 goes
    // before 7. No record with the same page can be met, as it was removed at the start.
    POSITION before = nullptr;
    for (POSITION pos = doc.m_RefManagers.GetHeadPosition(); pos;) {
        POSITION here = pos;
        if (static_cast<CRefManager*>(doc.m_RefManagers.GetNext(pos))->m_nPage > page) {
            before = here;
            break;
        }
    }
    if (before != nullptr)
        doc.m_RefManagers.InsertBefore(before, record);
    else
        doc.m_RefManagers.AddTail(record);
}

BOOL CCrossReferenceModel::RefreshPageReferences(int page)
{
    CLentraxDoc& doc = m_doc;
    if (doc.m_File.m_hFile == CFile::hFileNull || page < 1 || page > 0x7FFF)
        return FALSE;
    CEntityList list;
    CDLL_Rawfile reader(&list);
    ZbnHeaderED header = doc.m_ZbnHeader;
    UINT count = 0;
    CPageInfo info;
    // A failed read returns before the collecting, so the page keeps its previous record and
    // entries.
    if (!reader.OpenedZbnDataRead(doc.m_File, &header, static_cast<short>(page), count, &info, 0)) {
        DeleteEntities(list);
        return FALSE;
    }
    // Comes before the collecting, since the names built there depend on the header's punctuation
    // settings.
    if (doc.m_bOldHeader)
        ApplyV40Settings(doc.m_ZbnHeader);
    CollectPageReferences(&list, page, info, FALSE);
    // Removing the old page record also deleted the coil references tied to it, so they are
    // updated once the new entries exist.
    DrawingSideData().UpdateAllCoilReferences(doc);
    DeleteEntities(list);
    return TRUE;
}

// ---- one entry ----

CReference* CCrossReferenceModel::AddReference(CRefManager& record, CEntityList* list, int page,
                                               const CPageInfo& info, CSymbol& symbol, const EntryTexts& t,
                                               BOOL building)
{
    CLentraxDoc& doc = m_doc;
    auto* entry = new CReference;
    entry->Hidden = t.hidden;
    entry->InOptionArea = t.inOptionArea;
    CString name = t.name;
    // Only an entry without an address of its own, and not an I/O one, gets the timer or counter
    // prefix. It goes into the local name, so the key and the displayed name both carry it.
    if (!t.io && t.address.IsEmpty())
        doc.AddTimerCounterPrefix(&symbol, name, CString());
    entry->Page = static_cast<WORD>(page);

    // The name splits in two here: keyName loses its line feeds and leads to Name and the key,
    // while shown is kept for display and does not go through the cuts below.
    CStringEx keyName(name);
    keyName.RemoveLfCode();
    CStringEx shown(name);
    shown.ConvertLfCode(0);
    entry->DisplayName = shown;

    CString n = keyName;
    const wchar_t separator = static_cast<wchar_t>(doc.m_ZbnHeader.deviceSeparator);
    // Cuts the first device separator so that names written with and without it meet under one
    // key: with '-', "CR-1" becomes "CR1". Names that are valid PLC addresses or PLC device texts
    // are left whole, and a separator of 0 means there is none to cut.
    if (!t.io && doc.m_ZbnHeader.hidePunctuation != 0 && separator != 0) {
        PlcDrawingType type;
        type.plcType = doc.m_ZbnHeader.plcType;
        if (!IsValidPlcAddressForType(&type, n) && !IsPlcDeviceAddressText(doc, info.pageKind, n, t.code)) {
            CString prefix, rest;
            // With a known prefix only the part after it is tested and cut, so a separator inside
            // the prefix survives. If that part is a valid PLC device text, the whole name stays
            // as it is.
            if (IsAddressAttribute(t.code) && MatchPrefixList(doc, n, prefix, rest)) {
                if (!IsValidPlcDeviceText(rest)) {
                    RemoveFirst(rest, separator);
                    n = prefix + rest;
                }
            } else {
                RemoveFirst(n, separator);
            }
        }
    }
    // The comma goes from Name only: "M1,K1" is filed as "M1K1", while DisplayName keeps the comma
    // for MakeKey to find.
    if (t.code == L"*ds" || t.code == L"*es") {
        const int at = n.Find(L',');
        if (at >= 0)
            n.Delete(at, 1);
    }
    entry->Name = n;
    entry->Code = t.code;
    entry->Address = t.address;
    entry->MainComment = t.mainComment;
    entry->SubComment = t.subComment;
    entry->SymbolNumber = symbol.m_nSymNo;
    entry->Position = symbol.m_ptOrigin;
    entry->ContactForm = symbol.m_nContactForm;
    entry->CoilMarker = symbol.m_nTaTbMark;

    if (IsCircuitPageKind(info.pageKind) && !entry->Address.IsEmpty()
        && (t.code == L"*cs" || t.code == L"*cn" || t.code == L"*ds" || t.code == L"*es")
        && m_bPlcClassAddressing) {
        CString address = entry->Address, none;
        AddPlcCpuPrefix(address, none, info.m_nCpuIndex);
        entry->Address = address;
    }
    // A coil or function without a main comment borrows from the nearest commented symbol further
    // along its line. The sub comment is then replaced as well, so the two stay a pair.
    if (entry->MainComment.IsEmpty() && (IsCoilAttribute(t.code, 1) || IsFunctionAttributeCode(t.code))) {
        CString main, sub;
        if (FindNearestDeviceOnLine(list, entry->Position, info, main, &sub)) {
            entry->MainComment = main;
            entry->SubComment = sub;
        }
    }
    if (IsHardCoilOrContactAttribute(t.code))
        CopyJiJoJcValues(symbol, *entry);

    if (POSITION before = FindInsertPosition(record.m_RefList, *entry, info))
        record.m_RefList.InsertBefore(before, entry);
    else
        record.m_RefList.AddTail(entry);

    CString key;
    // A bare PLC address used as a name is qualified by its CPU, so that the same address on two
    // CPUs gets two keys: CPU index 0 and "X10" give "P1-X10". Name and DisplayName are both
    // replaced by the key.
    if ((info.pageKind == 1 || info.pageKind == 6) && !t.io && entry->Address.IsEmpty()
        && !GetSoftAddressMode(doc) && m_bPlcClassAddressing && IsValidPlcAddress(entry->Name)
        && !IsAddressAttribute(t.code)) {
        key.Format(L"P%d-%s", info.m_nCpuIndex + 1, static_cast<const wchar_t*>(entry->Name));
        entry->Name = key;
        entry->DisplayName = key;
    } else {
        key = MakeKey(*entry, info, t.io);
    }
    // Comes last because filing reads the entry's page and position, and the key depends on the
    // finished Name.
    FileUnderKey(entry, key, info, building);
    return entry;
}

CString CCrossReferenceModel::MakeKey(const CReference& entry, const CPageInfo& info, BOOL io)
{
    // I/O entries are keyed by name and group. Otherwise a device name gets the page's device code
    // in front: code "A1" and name "M1" give "A1M1".
    if (io)
        return MakeIoReferenceKey(entry.Name, entry.Address);
    // A drawn name with a comma names its own device code ("M1,K1"), so
    // the page's is not put before it, whatever the device-name code.
    if (IsDeviceNameAttribute(entry.Code) && static_cast<const CString&>(entry.DisplayName).Find(L',') < 0)
        return info.m_strDeviceCode + entry.Name;
    return entry.Name;
}

POSITION CCrossReferenceModel::FindInsertPosition(const CObList& entries, const CReference& entry,
                                                  const CPageInfo& info)
{
    // Returns the first entry that must follow the new one, or null to append. On pages of a kind
    // above 6 entries simply keep the order in which they were added.
    if (info.pageKind > 6)
        return nullptr;
    const CDoublePoint& p = entry.Position;
    const double split = SplitX(info);
    // Rows run from large y to small, and within a row from small x to large. A new entry at (50,
    // 200) goes before one at (80, 200.05), which is in the same row and further right, and before
    // one at (10, 150), a lower row. At an equal position it goes after the existing one.
    auto rowsRule = [&](const CDoublePoint& q) {
        return Near(q.y, p.y, kNearOnPage) ? q.x > p.x : p.y > q.y;
    };
    for (POSITION pos = entries.GetHeadPosition(); pos;) {
        POSITION here = pos;
        const CDoublePoint& q = static_cast<const CReference*>(entries.GetNext(pos))->Position;
        bool before = false;
        switch (info.gridLayout) {
        case 1:
            // In this layout the lines run downwards: smaller x first, then larger y within the
            // same x.
            before = q.x > p.x || (Near(q.x, p.x, kNearOnPage) && p.y > q.y);
            break;
        case 2: {
            // The left column comes wholly before the right, whatever the heights; rows are
            // compared only within one column. With an origin of 10 and an offset of 200 the split
            // is 210, and a point exactly on it belongs to the right.
            const bool newLeft = split > p.x;
            const bool qLeft = split > q.x;
            if (newLeft != qLeft)
                before = newLeft;
            else
                before = rowsRule(q);
            break;
        }
        default:
            before = rowsRule(q);
            break;
        }
        if (before)
            return here;
    }
    return nullptr;
}

void CCrossReferenceModel::FileUnderKey(CReference* entry, const CString& key, const CPageInfo& info, BOOL building)
{
    CMapStringToOb& map = *m_doc.m_pRefNameMap;
    CObject* value = nullptr;
    CMapIndex* index = nullptr;
    if (map.Lookup(key, value) && value != nullptr) {
        index = static_cast<CMapIndex*>(value);
    } else {
        index = new CMapIndex(key);
        map.SetAt(key, index);
    }
    // Unfile finds the index through this stored key, so later changes to the entry's name cannot
    // strand it in the map.
    entry->FiledKey = key;
    CObList& refs = index->m_RefList;
    double x = entry->Position.x, y = entry->Position.y;
    WORD row = 0, column = 0;
    // A full build brings the pages in ascending order, so appending already keeps the page order
    // without a search. An entry that lies outside the grid, which a nonzero result reports, is
    // also appended.
    if (building || refs.IsEmpty() || info.pageKind > 6 || GetPageCellAtPoint(info, x, y, row, column) != 0) {
        refs.AddTail(entry);
        return;
    }
    // By page, then by cell within the page; entries of the page outside
    // the grid are passed over.
    for (POSITION pos = refs.GetHeadPosition(); pos;) {
        POSITION here = pos;
        const auto* q = static_cast<const CReference*>(refs.GetNext(pos));
        if (q->Page > entry->Page) {
            refs.InsertBefore(here, entry);
            return;
        }
        if (q->Page != entry->Page)
            continue;
        double qx = q->Position.x, qy = q->Position.y;
        WORD qRow = 0, qColumn = 0;
        if (GetPageCellAtPoint(info, qx, qy, qRow, qColumn) != 0)
            continue;
        // A new entry at row 2, column 4 goes before one of the same page at row 2, column 6; in
        // the same cell it goes after the one already there.
        if (row < qRow || (row == qRow && column < qColumn)) {
            refs.InsertBefore(here, entry);
            return;
        }
    }
    refs.AddTail(entry);
}

void CCrossReferenceModel::Unfile(CReference* entry)
{
    // Takes the entry out of its index only; the page record still lists it and the caller deals
    // with the object itself.
    CMapStringToOb* map = m_doc.m_pRefNameMap;
    if (map == nullptr)
        return;
    CObject* value = nullptr;
    if (!map->Lookup(entry->FiledKey, value) || value == nullptr)
        return;
    auto* index = static_cast<CMapIndex*>(value);
    if (POSITION at = index->m_RefList.Find(entry))
        index->m_RefList.RemoveAt(at);
    // An index that has lost its last entry goes together with its key, so an unused name does not
    // linger in the map.
    if (index->m_RefList.IsEmpty()) {
        map->RemoveKey(entry->FiledKey);
        delete index;
    }
}

void CCrossReferenceModel::DropRepeatedCfEntries(CRefManager& record)
{
    // Walks from the end, so of the entries with exactly the same y in a run the last is kept and
    // each *cf before it is dropped. For *ca, *cf, *cf at y 120 the second *cf stays, the first
    // goes and *ca stays. Rows at y 0 or below are not touched.
    double currentY = 0.0;
    for (POSITION pos = record.m_RefList.GetTailPosition(); pos;) {
        POSITION here = pos;
        auto* r = static_cast<CReference*>(record.m_RefList.GetPrev(pos));
        if (r->Position.y != currentY) {
            currentY = r->Position.y;
        } else if (currentY > 0.0 && r->Code == L"*cf") {
            // Unfiled first, since the name map would otherwise keep a pointer to the deleted
            // entry.
            Unfile(r);
            record.m_RefList.RemoveAt(here);
            delete r;
        }
    }
}

// ---- queries ----

CRefManager* CCrossReferenceModel::GetRefManager(int page) const
{
    // Null when the page has no record.
    POSITION pos = m_doc.FindRefManagerPos(page);
    return pos != nullptr ? static_cast<CRefManager*>(m_doc.m_RefManagers.GetAt(pos)) : nullptr;
}

int CCrossReferenceModel::FindPageOfReference(const CReference* entry) const
{
    // Compares pointers only and never reads through entry; 0 means that no page lists it.
    for (POSITION pos = m_doc.m_RefManagers.GetHeadPosition(); pos;) {
        const auto* record = static_cast<const CRefManager*>(m_doc.m_RefManagers.GetNext(pos));
        if (record->m_RefList.Find(const_cast<CReference*>(entry)) != nullptr)
            return record->m_nPage;
    }
    return 0;
}

CReference* CCrossReferenceModel::FindReference(unsigned long long serial) const
{
    // Serial 0 stands for no entry. Searching by serial avoids holding a pointer, which would
    // dangle once the page is collected again.
    if (serial == 0)
        return nullptr;
    for (POSITION pos = m_doc.m_RefManagers.GetHeadPosition(); pos;) {
        const auto* record = static_cast<const CRefManager*>(m_doc.m_RefManagers.GetNext(pos));
        for (POSITION at = record->m_RefList.GetHeadPosition(); at;) {
            auto* entry = static_cast<CReference*>(record->m_RefList.GetNext(at));
            if (entry != nullptr && entry->GetSerial() == serial)
                return entry;
        }
    }
    return nullptr;
}

BOOL CCrossReferenceModel::FindNearestDeviceOnLine(CEntityList* list, const CDoublePoint& p, const CPageInfo& info,
                                                   CString& mainComment, CString* subComment)
{
    // A FALSE result leaves both output texts as they were; they are written only when a commented
    // symbol was found.
    if (list == nullptr || info.pageKind > 6)
        return FALSE;
    const double split = SplitX(info);
    CSymbol* best = nullptr;
    double bestDistance = 0.0;
    CString bestMain, bestSub;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CEntity* e = list->GetNext(pos);
        if (e == nullptr || e->m_nType != ENTITY_SYMBOL)
            continue;
        auto* s = static_cast<CSymbol*>(e);
        const CDoublePoint& q = s->m_ptOrigin;
        bool along = false;
        // Only symbols strictly further along the line count, which also keeps the starting symbol
        // from finding itself: downwards in layout 1, otherwise to the right, and in layout 2
        // within the same column. From (100, 200) a symbol at (140, 201) qualifies, one at (120,
        // 203) is 3 off the line and does not.
        switch (info.gridLayout) {
        case 1:
            along = Near(q.x, p.x, kNearOnLine) && p.y > q.y;
            break;
        case 2:
            along = Near(q.y, p.y, kNearOnLine) && (split > p.x) == (split > q.x) && q.x > p.x;
            break;
        default:
            along = Near(q.y, p.y, kNearOnLine) && q.x > p.x;
            break;
        }
        if (!along)
            continue;
        CString main, sub;
        GetSymbolComments(s, main, &sub);
        // Symbols without any comment are passed over, so a nearer one does not block a commented
        // one behind it.
        if (main.IsEmpty() && sub.IsEmpty())
            continue;
        const double distance = std::hypot(q.x - p.x, q.y - p.y);
        if (best == nullptr || distance < bestDistance) {
            best = s;
            bestDistance = distance;
            bestMain = main;
            bestSub = sub;
        }
    }
    if (best == nullptr)
        return FALSE;
    mainComment = bestMain;
    if (subComment != nullptr)
        *subComment = bestSub;
    return TRUE;
}

BOOL CCrossReferenceModel::GetIoReferenceKey(CSymbol& symbol, CString& code, CString& key, CString& text)
{
    CString name, group;
    // Builds the key with the same function as MakeKey, so a drawn symbol can be matched with the
    // filed I/O entries. A symbol with an empty I/O name gives FALSE, and then key and text are
    // not written.
    if (!GetSymbolIoReference(&symbol, name, code, group, nullptr) || name.IsEmpty())
        return FALSE;
    text = name;
    key = MakeIoReferenceKey(name, group);
    return TRUE;
}
