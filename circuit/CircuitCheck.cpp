/*
 * Runs the circuit checks on a document and turns what they find into rows for two check windows.
 * CheckRun does all chosen checks in one run for CCircuitCheckDialog2, while SingleRun does one
 * check at a time for the simpler form. Both draw on the page records of the document, on the
 * symbols of its pages and on the wires the host collects; for duplicates they gather entries
 * under a common key or in sorted order and report those that meet. RunCheck has to set the
 * window's timer/counter and CPU flags before CheckRun starts, because the window's collectors
 * read them. The options, the location text and the CSV output are here too.
 */
#include "circuit/CircuitCheck.h"

#include "circuit/CircuitCheckDialog.h"
#include "circuit/CircuitCheckTable.h"
#include "circuit/MapTable.h"
#include "circuit/SingleCircuitCheckDialog.h"
#include "document/Reference.h"
#include "platform/core/MapStringToOb.h"
#include "common/AttributeCodes.h"
#include "common/PageGrid.h"
#include "common/PlcAddressText.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/MapIndex.h"
#include "document/RefManager.h"
#include "files/DocumentHeaderServices.h"
#include "files/FrameFileHost.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/linetag/WireNumber.h"
#include "outside/linetag/WireRecord.h"
#include "outside/streamer/PcTable.h"
#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "symbols/SymbolAttributes.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

constexpr const wchar_t* kCheckOptionsSection = L"CIRCUITCHECK";

// Ids handed on as the content of a row, as progress texts and as the results of Refusal and
// FinalMessage.
enum : UINT {
    IDS_NO_CHECK = 24826,
    IDS_NO_WIRE_ATTRIBUTE = 25368,
    IDS_DUP_DEVICE = 25369,
    IDS_DUP_ADDRESS = 25370,
    IDS_COIL_NO_CONTACT = 25371,
    IDS_CONTACT_NO_COIL = 25372,
    IDS_COIL_NO_COMMENT = 25373,
    IDS_NO_WIRE_NUMBER = 25374,
    IDS_DUP_WIRE_NUMBER = 25375,
    IDS_BLANK_DEVICE = 25376,
    IDS_BLANK_ADDRESS = 25377,
    IDS_NOT_FOUND = 25378,
    IDS_FOUND = 25379,
    IDS_SEARCHING = 25380,
    IDS_LIMIT = 25381,
    IDS_SCAN_WIRES = 25382,
    IDS_SCAN_BOTH = 25507,
    IDS_SCAN_BLANKS = 25508,
    IDS_CONTACTS_NO_COMMENT = 25600,
    IDS_NOT_BILINGUAL = 25601,
};

using O = CircuitCheckOptions;

// The group of the key in a working map, made when the key is new; the map
// walks its keys in the order they first came.
CMapTable& GroupOf(CMapStringToOb& map, const CString& key)
{
    CObject* value = nullptr;
    if (map.Lookup(key, value) && value != nullptr)
        return *static_cast<CMapTable*>(value);
    // The map holds the new group as a plain pointer, so FreeGroups has to delete it; a map
    // outside a WorkingMap needs that call made by hand.
    auto* group = new CMapTable;
    map.SetAt(key, group);
    return *group;
}

// The entry must come from new: the group owns it from here on. It keeps pointers to its reference
// and page info, so those have to outlive the group.
void AddToGroup(CMapStringToOb& map, const CString& key, CCircuitCheckTable* entry)
{
    GroupOf(map, key).m_List.AddTail(entry);
}

// Frees the groups (with their entries) and empties the map.
void FreeGroups(CMapStringToOb& map)
{
    CString key;
    CObject* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        // The position moves on before the group is deleted, and the map's own nodes stay until
        // RemoveAll, so the walk is not disturbed.
        map.GetNextAssoc(pos, key, value);
        delete static_cast<CMapTable*>(value);
    }
    map.RemoveAll();
}

// A working map that frees its groups when the run ends.
struct WorkingMap {
    CMapStringToOb map{10};
    WorkingMap() = default;
    // A copy would hold the same group pointers and free them a second time.
    WorkingMap(const WorkingMap&) = delete;
    WorkingMap& operator=(const WorkingMap&) = delete;
    ~WorkingMap() { FreeGroups(map); }
};

// The visitor returns true to go on and false to end the walk. It may change the list of the group
// it is given, as DropSoftCoilPairs does, but not the map.
template <class Visit>
void EachGroup(CMapStringToOb& map, Visit visit)
{
    CString key;
    CObject* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, value);
        if (!visit(key, *static_cast<CMapTable*>(value)))
            break;
    }
}

// Walks the entries in list order under the same rule: false from the visitor ends the walk. A
// stop here ends just this list, so a caller that also walks groups needs its own test to stop
// those.
template <class Visit>
void EachEntryOf(const CObList& list, Visit visit)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        if (!visit(*static_cast<const CCircuitCheckTable*>(list.GetNext(pos))))
            break;
}

// Exact comparison, so upper and lower case differ: "*ES", a wire number code in ScanSymbol, is
// not the "*es" of a soft coil's output.
bool Is(const CString& code, const wchar_t* text) { return code == text; }

// A soft coil "*cs" paired with its output "*es" is one device, not two.
void DropSoftCoilPairs(CObList& group)
{
    if (group.GetCount() <= 1)
        return;
    // Counts both codes and keeps the last position of each. A position is used below just where
    // its count is one, so it is then the only one.
    int cs = 0;
    int es = 0;
    POSITION lastCs = nullptr;
    POSITION lastEs = nullptr;
    for (POSITION pos = group.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        const CString& code = static_cast<const CCircuitCheckTable*>(group.GetNext(pos))->m_pReference->Code;
        if (Is(code, L"*cs")) {
            ++cs;
            lastCs = at;
        } else if (Is(code, L"*es")) {
            ++es;
            lastEs = at;
        }
    }
    // One of each drops both; one "*es" with two "*cs" drops the "*es" and leaves two coils to
    // report; two "*es" with one "*cs" drops the "*cs". With two or more of each nothing is
    // dropped, and the group counts as duplicates anyway.
    std::vector<POSITION> drop;
    if (es == 1 && cs == 1)
        drop = {lastCs, lastEs};
    else if (es == 1 && cs >= 2)
        drop = {lastEs};
    else if (es >= 2 && cs == 1)
        drop = {lastCs};
    for (POSITION at : drop) {
        // The entry is deleted while its node can still be read, then the node goes. Removing one
        // node leaves the other saved position valid.
        delete static_cast<CCircuitCheckTable*>(group.GetAt(at));
        group.RemoveAt(at);
    }
}

// For these PLC types the address checks put timers and counters into one number range: T5 and C5
// both become T/C5 and so clash.
bool IsTimerCounterClass(int type) { return type == 2 || type == 3 || type == 4; }

CString WithDevicePrefix(const CRefManager& record, const CReference& entry, CString name)
{
    // Device names are only unique together with the device code of their page, so the same name
    // under two device codes gives two keys.
    if (IsDeviceNameAttribute(entry.Code))
        name = record.m_PageInfo.m_strDeviceCode + name;
    return name;
}

CString CpuPrefixed(BOOL cpuClass, const CString& name, int cpu)
{
    // A name that is no valid PLC address stays as it is. With class addressing and cpu 2, a valid
    // address X10 becomes P2-X10, so X10 on two CPUs is no duplicate.
    if (!cpuClass || !IsValidPlcAddress(name))
        return name;
    CString out;
    out.Format(L"P%d-%s", cpu, static_cast<const wchar_t*>(name));
    return out;
}

// Whether the entry is a coil with a hardware address (soft coil names have none).
bool IsAddressedCoil(const CReference& entry)
{
    return IsCoilAttribute(entry.Code, 1) && !IsSoftCoilNameAttribute(entry.Code) && !entry.Address.IsEmpty();
}

// The entry's address in its normal form; with class addressing the CPU
// prefix is taken off into cpu (0 when it has none).
CString NormalCoilAddress(const CReference& entry, BOOL cpuClass, int& cpu)
{
    // Worked on as a copy, since taking off the prefix changes the text and the reference must
    // keep its own. When cpu stays 0, the callers use the CPU of the page, m_nCpuIndex + 1,
    // instead.
    CString address = entry.Address;
    cpu = 0;
    if (cpuClass) {
        cpu = GetPlcCpuNumber(address);
        if (cpu > 0)
            RemovePlcCpuPrefix(address);
    }
    return NormalizePlcAddressText(address);
}

// Whether any entry of the key in the name map passes the test; each key
// is looked up once per run and direction.
template <class Test>
bool NameMapHas(const CLentraxDoc& doc, std::map<CString, bool>& cache, const CString& key, bool skipHidden,
                Test test)
{
    // The cache knows nothing but the key, so one cache may serve just one test with one
    // skipHidden value. That is why coils and contacts have a cache each.
    if (auto at = cache.find(key); at != cache.end())
        return at->second;
    // Stays false when the document has no name map or the key is not in it; that answer is cached
    // as well.
    bool found = false;
    CObject* value = nullptr;
    if (doc.m_pRefNameMap != nullptr && doc.m_pRefNameMap->Lookup(key, value) && value != nullptr) {
        const auto* index = static_cast<const CMapIndex*>(value);
        for (POSITION pos = index->m_RefList.GetHeadPosition(); pos != nullptr && !found;) {
            const auto* r = static_cast<const CReference*>(index->m_RefList.GetNext(pos));
            found = !(skipHidden && r->Hidden) && test(*r);
        }
    }
    cache.emplace(key, found);
    return found;
}

// The first page record of the page, null when none.
const CRefManager* FirstRecordOf(const CLentraxDoc& doc, int page)
{
    for (POSITION pos = doc.m_RefManagers.GetHeadPosition(); pos != nullptr;) {
        const auto* record = static_cast<const CRefManager*>(doc.m_RefManagers.GetNext(pos));
        if (record->m_nPage == page)
            return record;
    }
    return nullptr;
}

// The same device at the wire's end: an entry of the page's first record
// with its symbol number at its insertion point.
const CReference* FindWireDeviceReference(const CLentraxDoc& doc, const CWireConnect& device, bool skipHidden,
                                          const CRefManager*& record)
{
    // record is set even when no entry is found; callers may use it only together with an entry
    // that was returned.
    record = FirstRecordOf(doc, device.m_nPage);
    if (record == nullptr)
        return nullptr;
    for (POSITION at = record->m_RefList.GetHeadPosition(); at != nullptr;) {
        const auto* entry = static_cast<const CReference*>(record->m_RefList.GetNext(at));
        if (!(skipHidden && entry->Hidden) && entry->SymbolNumber == device.m_nSymNo &&
            entry->Position == device.m_ptDevice)
            return entry;
    }
    return nullptr;
}

// The leading wires without a number, while they have devices.
template <class Visit>
void EachUnnumberedDevice(const CWireNumber& wires, Visit visit)
{
    // Relies on the order of the list: the callers run DataSort first. The walk ends at the first
    // wire that has a number or no devices, so unnumbered wires after that point would be passed
    // over.
    for (POSITION pos = wires.GetHeadPosition(); pos != nullptr;) {
        const auto* wire = static_cast<const CWireRecord*>(wires.GetNext(pos));
        if (wire == nullptr || wire->m_Connects.IsEmpty() || !wire->m_strWireNo.IsEmpty())
            break;
        for (POSITION at = wire->m_Connects.GetHeadPosition(); at != nullptr;) {
            const auto* device = static_cast<const CWireConnect*>(wire->m_Connects.GetNext(at));
            if (!device->m_strName.IsEmpty())
                visit(*device);
        }
    }
}

// The page for a scan: the loaded one, else read now (loadedHere).
CDataContainer* ScanPage(CLentraxDoc& doc, int n, bool& loadedHere)
{
    // The caller has to unload the page again when loadedHere comes back true. Pages that were
    // loaded before the scan report false and so stay loaded.
    loadedHere = false;
    CDataContainer* data = doc.GetPageData(n);
    if (data == nullptr && doc.ReadPage(n)) {
        data = doc.GetPageData(n);
        loadedHere = data != nullptr;
    }
    return data;
}

// One run of the chosen checks. The walk over the references and the scan of the pages add some
// findings as rows at once and gather possible duplicates in the working maps; the report phases
// then turn groups into rows. It holds references to the window's document and options, so the
// window must outlive it and m_pDoc must not be null, which RunCheck tests beforehand.
class CheckRun {
public:
    CheckRun(CCircuitCheckDialog2& window, CCircuitCheckHost& host, CircuitCheckResult& result)
        : m_window(window), m_doc(*window.m_pDoc), m_o(window.m_Options), m_host(host), m_result(result)
    {
    }

    // The order matters: ReportDevices and ReportAddresses read the maps that WalkReferences
    // fills. A reached limit skips the later phases. A cancel skips the wire and page phases, but
    // duplicates gathered up to then are still reported.
    void Run()
    {
        if (m_o[O::kDupDevice] || m_o[O::kBlankDevice] || m_o[O::kDupAddress] || m_o[O::kBlankAddress] ||
            m_o[O::kNonContactCoil] || m_o[O::kNonCoilContact] || m_o[O::kNonCommentHaveContactorCoil] ||
            m_o[O::kNotBilingualCoil] || m_o[O::kNonCommentCoil])
            WalkReferences();
        if (!m_result.limitReached && !m_result.cancelled && m_o[O::kNonWireNbDevice])
            DevicesWithoutWireNumber();
        if (!m_result.limitReached && !m_result.cancelled && (m_o[O::kDupWireNb] || m_o[O::kBlankAddress]))
            ScanPages();
        if (!m_result.limitReached && (m_o[O::kDupDevice] || m_o[O::kBlankDevice]))
            ReportDevices();
        if (!m_result.limitReached && m_o[O::kDupAddress])
            ReportAddresses();
    }

private:
    // The limit counts as reached as soon as the rows equal it, even if no further finding would
    // follow.
    bool Full() const { return static_cast<int>(m_result.rows.size()) >= kCircuitCheckRowLimit; }

    void AddRow(const CString& name, const CString& attribute, int page, const CPageInfo* info,
                const CDoublePoint& position, const CReference& ref, UINT content)
    {
        auto row = std::make_unique<CircuitCheckRow>();
        row->name = name;
        row->attribute = attribute;
        row->location = CCircuitCheckDialog2::MakeLocationText(page, info, position);
        row->content = content;
        // The row gets a copy of its own: rows outlive this run, while the records made by the
        // page scan go with it.
        row->ref = std::make_unique<CReference>(ref);
        m_result.rows.push_back(std::move(row));
    }

    // The key under which the name map is searched: the name as stored, without trimming or CPU
    // prefix, unlike the group keys of the duplicate checks.
    static CString PlainKey(const CRefManager& record, const CReference& entry)
    {
        return WithDevicePrefix(record, entry, entry.Name);
    }

    // ---- phase 1 ----
    void WalkReferences()
    {
        m_host.BeginProgress(IDS_SEARCHING, m_doc.m_RefManagers.GetCount());
        for (POSITION pos = m_doc.m_RefManagers.GetHeadPosition(); pos != nullptr && !m_result.limitReached;) {
            const auto* record = static_cast<const CRefManager*>(m_doc.m_RefManagers.GetNext(pos));
            m_host.StepProgress();
            if (m_host.Cancelled()) {
                m_result.cancelled = TRUE;
                break;
            }
            // Page kinds above 6 take no part; ScanPages draws the same line with its test for
            // less than 7.
            if (record->m_PageInfo.pageKind > 6)
                continue;
            for (POSITION at = record->m_RefList.GetHeadPosition(); at != nullptr;) {
                const auto* entry = static_cast<const CReference*>(record->m_RefList.GetNext(at));
                if (entry->InOptionArea)
                    continue;
                CheckEntry(*record, *entry);
                // Tested once per entry, not per row. One coil can bring several rows, so the list
                // may end slightly above the limit. The flag also ends the outer loop, and the
                // walk still reaches EndProgress.
                if (Full()) {
                    m_result.limitReached = TRUE;
                    break;
                }
            }
        }
        m_host.EndProgress();
    }

    // The first three checks only gather entries, since a duplicate shows when the whole document
    // has been seen. The others can be decided for one entry, with the name map giving its
    // counterparts, and add their rows at once.
    void CheckEntry(const CRefManager& record, const CReference& entry)
    {
        const CString& code = entry.Code;
        const int page = record.m_nPage;
        const CPageInfo* info = &record.m_PageInfo;
        if (m_o[O::kDupDevice])
            m_window.CollectDuplicateDevice(&record, &entry, &m_devices.map);
        // Shares the map with the duplicate check: entries without a name go under the empty key,
        // by which ReportDevices tells the two findings apart.
        if (m_o[O::kBlankDevice])
            m_window.CollectBlankDevice(&record, &entry, &m_devices.map);
        if (m_o[O::kDupAddress])
            m_window.CollectDuplicateAddress(&record, &entry, &m_addresses.map);
        if (m_o[O::kNonContactCoil] && IsCoilWithoutContact(record, entry, FALSE))
            AddRow(PlainKey(record, entry), code, page, info, entry.Position, entry, IDS_COIL_NO_CONTACT);
        if (m_o[O::kNonCoilContact] && IsContactWithoutCoil(record, entry))
            AddRow(PlainKey(record, entry), code, page, info, entry.Position, entry, IDS_CONTACT_NO_COIL);
        const BOOL coil = IsCoilAttribute(code, 1);
        if (m_o[O::kNonCommentCoil] && coil && entry.MainComment.IsEmpty())
            AddRow(PlainKey(record, entry), code, page, info, entry.Position, entry, IDS_COIL_NO_COMMENT);
        // TRUE has to match the 1 used for coil above. IsCoilWithoutContact also returns false for
        // a code it does not take as a coil, and with FALSE such an entry could be listed here as
        // having contacts.
        if (m_o[O::kNonCommentHaveContactorCoil] && coil && entry.MainComment.IsEmpty() &&
            !IsCoilWithoutContact(record, entry, TRUE))
            AddRow(PlainKey(record, entry), code, page, info, entry.Position, entry, IDS_CONTACTS_NO_COMMENT);
        // One missing comment of the two is enough: a coil with a main comment but no sub comment
        // is listed.
        if (m_o[O::kNotBilingualCoil] && coil && (entry.MainComment.IsEmpty() || entry.SubComment.IsEmpty()))
            AddRow(PlainKey(record, entry), code, page, info, entry.Position, entry, IDS_NOT_BILINGUAL);
    }

    bool IsCoilWithoutContact(const CRefManager& record, const CReference& entry, BOOL withEs)
    {
        if (!IsCoilAttribute(entry.Code, withEs))
            return false;
        // An entry of the same key counts as a contact by its code or by a contact form other than
        // 0. Hidden entries count too, which differs from SingleRun.
        return !NameMapHas(m_doc, m_coilCache, PlainKey(record, entry), false, [](const CReference& r) {
            return IsContactAttribute(r.Code, 1) || r.ContactForm != 0;
        });
    }

    bool IsContactWithoutCoil(const CRefManager& record, const CReference& entry)
    {
        // An entry without a name has no counterpart to look for, so it is left to the blank
        // device check. A contact form other than 0 makes it a contact whatever its code.
        if (entry.Name.IsEmpty() || (entry.ContactForm == 0 && !IsContactAttribute(entry.Code, 1)))
            return false;
        return !NameMapHas(m_doc, m_contactCache, PlainKey(record, entry), false,
                           [](const CReference& r) { return IsCoilAttribute(r.Code, 0) != 0; });
    }

    // ---- phase 2 ----
    void DevicesWithoutWireNumber()
    {
        CWireNumber wires;
        // Without wires the phase ends with no rows, and the phases after it still run.
        if (!m_host.CollectWires(m_doc, wires, 1))
            return;
        // Has to come before EachUnnumberedDevice, which stops at the first numbered wire.
        wires.DataSort(&wires);
        std::set<CString> listed;
        EachUnnumberedDevice(wires, [&](const CWireConnect& device) {
            const CRefManager* record = nullptr;
            const CReference* entry = FindWireDeviceReference(m_doc, device, false, record);
            // A device with no entry in the first record of its page is passed over, as the row
            // needs a reference to copy.
            if (entry == nullptr)
                return;
            const CString name = PlainKey(*record, *entry);
            const CString location = CCircuitCheckDialog2::MakeLocationText(record->m_nPage, &record->m_PageInfo, entry->Position);
            // The same name at the same location is listed once, however many unnumbered wires
            // lead to it; at two locations it gives two rows.
            if (listed.insert(name + L"_" + location).second)
                AddRow(name, entry->Code, record->m_nPage, &record->m_PageInfo, entry->Position, *entry,
                       IDS_NO_WIRE_NUMBER);
        });
    }

    // ---- phase 3 ----
    // A record made by the page scan for a finding the model does not hold.
    CReference& ScanRecord(const CString& name, const CString& code, const CSymbol& symbol, int page)
    {
        // Kept in m_scanned because a group entry only points to its reference. Each record is
        // allocated on its own, so the pointers hold when the vector grows.
        auto ref = std::make_unique<CReference>();
        ref->Name = name;
        ref->DisplayName = name;
        ref->Code = code;
        ref->SymbolNumber = symbol.m_nSymNo;
        ref->Position = symbol.m_ptOrigin;
        ref->Page = static_cast<WORD>(page);
        m_scanned.push_back(std::move(ref));
        return *m_scanned.back();
    }

    void ScanSymbol(const CSymbol& symbol, const CPageInfo& info, int page)
    {
        double x = symbol.m_ptOrigin.x;
        double y = symbol.m_ptOrigin.y;
        WORD row = 0;
        WORD column = 0;
        CString text;
        const int where = MakePointReferenceText(info, x, y, row, column, text, 0, 0);
        // A point for which no reference can be made gives a negative result, and the whole symbol
        // is left out of both scans.
        if (where < 0 || symbol.m_AttList.IsEmpty())
            return;
        // Only a grid location has a first line to skip.
        const bool firstLine = where == 0 && row == 0;
        const bool wires = m_o[O::kDupWireNb] && !(m_o[O::kDupWireNbSkip1stLine] && firstLine);
        // The last device value met so far. A blank "*fw" counts only when a device attribute with
        // a value stands before it: MC1 then a blank "*fw" is listed, the reverse order is not.
        CString lastDevice;
        for (POSITION pos = symbol.m_AttList.GetHeadPosition(); pos != nullptr;) {
            const auto* att = dynamic_cast<const CSymAttText*>(symbol.m_AttList.GetNext(pos));
            if (att == nullptr)
                continue;
            const CString& code = att->m_Code;
            const CString& value = att->m_Value;
            // Each of the three codes counts only when its own option is on. They share one map,
            // so a number in an "*EO" and the same number in an "*EN" are duplicates.
            if (wires && !value.IsEmpty() &&
                ((Is(code, L"*ES") && m_o[O::kDupWireNbEs]) || (Is(code, L"*EO") && m_o[O::kDupWireNbEo]) ||
                 (Is(code, L"*EN") && m_o[O::kDupWireNbEn])))
                AddToGroup(m_wireNumbers.map, value,
                           new CCircuitCheckTable(value, page, nullptr, &ScanRecord(value, code, symbol, page)));
            if (!m_o[O::kBlankAddress])
                continue;
            if (IsDeviceAttributeCode(code) && !value.IsEmpty())
                lastDevice = value;
            else if (Is(code, L"*fw") && value.IsEmpty() && !lastDevice.IsEmpty())
                m_blankAddresses.m_List.AddTail(
                    new CCircuitCheckTable(lastDevice, page, nullptr, &ScanRecord(lastDevice, L"*fw", symbol, page)));
        }
    }

    void ScanPages()
    {
        const UINT status = !m_o[O::kBlankAddress] ? IDS_SCAN_WIRES
                            : !m_o[O::kDupWireNb]  ? IDS_SCAN_BLANKS
                                                   : IDS_SCAN_BOTH;
        const int pages = m_doc.m_ZbnHeader.pageCount;
        m_host.BeginProgress(status, pages);
        // Pages count from 1, so the last one is pageCount itself.
        for (int n = 1; n <= pages && !m_result.cancelled; ++n) {
            m_host.StepProgress();
            if (m_host.Cancelled()) {
                m_result.cancelled = TRUE;
                break;
            }
            bool loadedHere = false;
            CDataContainer* data = ScanPage(m_doc, n, loadedHere);
            if (data == nullptr)
                continue;
            if (data->m_PageInfo.pageKind < 7 && data->m_pList != nullptr) {
                for (POSITION pos = data->m_pList->GetHeadPosition(); pos != nullptr;) {
                    // The break leaves just the symbol loop, so a page read for this scan is still
                    // unloaded below before the run ends.
                    if (m_host.Cancelled()) {
                        m_result.cancelled = TRUE;
                        break;
                    }
                    auto* entity = static_cast<CEntity*>(data->m_pList->GetNext(pos));
                    if (entity != nullptr && entity->m_nType == ENTITY_SYMBOL)
                        ScanSymbol(*static_cast<CSymbol*>(entity), data->m_PageInfo, n);
                }
            }
            // Unloading is possible because the gathered entries keep nothing of the page: their
            // texts and records are their own, and the page info was passed as null. It is fetched
            // again by page number when the rows are made.
            if (loadedHere)
                m_doc.UnloadPage(n);
        }
        // Wire numbers and blank-address device values are reported apart:
        // a device value equal to a wire number is no duplicate of it.
        EachGroup(m_wireNumbers.map, [&](const CString& key, CMapTable& group) {
            // A number found once is in order; going on to the next group needs true here.
            if (group.m_List.GetCount() < 2)
                return true;
            EachEntryOf(group.m_List, [&](const CCircuitCheckTable& e) {
                if (Full())
                    return false;
                AddRow(key, e.m_pReference->Code, e.m_nPage, m_doc.GetRefPageInfo(e.m_nPage),
                       e.m_pReference->Position, *e.m_pReference, IDS_DUP_WIRE_NUMBER);
                return true;
            });
            return true;
        });
        EachEntryOf(m_blankAddresses.m_List, [&](const CCircuitCheckTable& e) {
            if (Full())
                return false;
            AddRow(e.m_strKey, L"*fw", e.m_nPage, m_doc.GetRefPageInfo(e.m_nPage), e.m_pReference->Position,
                   *e.m_pReference, IDS_BLANK_ADDRESS);
            return true;
        });
        // Set after both walks, as a stop inside them ends only the list at hand. With the flag
        // set, Run leaves out the report phases.
        if (Full())
            m_result.limitReached = TRUE;
        m_host.EndProgress();
    }

    // ---- phases 4 and 5 ----
    void ReportDevices()
    {
        EachGroup(m_devices.map, [&](const CString& key, CMapTable& group) {
            if (m_result.limitReached)
                return false;
            // Has to come before the count: a coil and its output share one name and would
            // otherwise be reported as two devices.
            DropSoftCoilPairs(group.m_List);
            const bool blank = key.IsEmpty();
            const INT_PTR count = group.m_List.GetCount();
            // A name is reported from its second entry on, an empty name already from its first.
            if (count > 1 || (count == 1 && blank)) {
                EachEntryOf(group.m_List, [&](const CCircuitCheckTable& e) {
                    // Each kind of group answers to its own option, since both kinds lie in one
                    // map.
                    if (blank ? !m_o[O::kBlankDevice] : !m_o[O::kDupDevice])
                        return true;
                    AddRow(key, e.m_pReference->Code, e.m_nPage, e.m_pPageInfo, e.m_pReference->Position,
                           *e.m_pReference, blank ? IDS_BLANK_DEVICE : IDS_DUP_DEVICE);
                    if (Full()) {
                        m_result.limitReached = TRUE;
                        return false;
                    }
                    return true;
                });
            }
            return true;
        });
    }

    void ReportAddresses()
    {
        EachGroup(m_addresses.map, [&](const CString&, CMapTable& group) {
            if (m_result.limitReached)
                return false;
            DropSoftCoilPairs(group.m_List);
            // Counted after the soft coil pairs are gone; a single coil left at an address is no
            // duplicate.
            if (group.m_List.GetCount() <= 1)
                return true;
            EachEntryOf(group.m_List, [&](const CCircuitCheckTable& e) {
                // The row shows the normal form of the address, not the device name. Coils whose
                // normal form is empty share the empty key and are not listed as duplicates of
                // each other.
                if (!e.m_strSecond.IsEmpty())
                    AddRow(e.m_strSecond, L"*fw", e.m_nPage, e.m_pPageInfo, e.m_pReference->Position,
                           *e.m_pReference, IDS_DUP_ADDRESS);
                if (Full()) {
                    m_result.limitReached = TRUE;
                    return false;
                }
                return true;
            });
            return true;
        });
    }

    CCircuitCheckDialog2& m_window;
    CLentraxDoc& m_doc;
    const O& m_o;
    CCircuitCheckHost& m_host;
    CircuitCheckResult& m_result;
    // Filled by the two device collectors; the key is the device name with its prefixes, or empty
    // for blank names.
    WorkingMap m_devices;
    // Filled by CollectDuplicateAddress; the key is the normal form of the address.
    WorkingMap m_addresses;
    WorkingMap m_wireNumbers;
    CMapTable m_blankAddresses;
    // Owns the records of the page scan, to which entries in m_wireNumbers and m_blankAddresses
    // point.
    std::vector<std::unique_ptr<CReference>> m_scanned;
    // For each name key, whether a contact exists; the other cache holds whether a coil exists.
    std::map<CString, bool> m_coilCache;
    std::map<CString, bool> m_contactCache;
};


// The simpler form's checks: one at a time, hidden entries left out.
class SingleRun {
public:
    SingleRun(CLentraxDoc& doc, CCircuitCheckHost& host, std::vector<std::unique_ptr<CircuitCheckRow>>& rows)
        : m_doc(doc), m_host(host), m_rows(rows)
    {
        // Worked out once, before any check: Prefixed and DuplicateAddresses build their keys from
        // these two.
        m_tc = IsTimerCounterClass(CPcTable::GetType(doc.m_ZbnHeader.plcType));
        m_cpuClass = IsPlcClassAddressing(doc);
    }

    void Run(int check)
    {
        // The checks that walk the records need at least one. The other two run without this test,
        // but they look up their findings in the records as well and so list nothing when there
        // are none.
        const bool hasModel = !m_doc.m_RefManagers.IsEmpty();
        switch (check) {
        case kSingleDupDevice:
            if (hasModel)
                DuplicateDevices();
            break;
        case kSingleDupAddress:
            if (hasModel)
                DuplicateAddresses();
            break;
        case kSingleBlankAddress:
            BlankAddresses();
            break;
        case kSingleNonContactCoil:
        case kSingleNonCoilContact:
        case kSingleNonCommentCoil:
            if (hasModel)
                EachEntry(check);
            break;
        case kSingleNonWireNbDevice:
            DevicesWithoutWireNumber();
            break;
        default:
            break;
        }
    }

private:

    void AddRow(const CString& name, int page, const CPageInfo* info, const CDoublePoint& position,
                const CReference& ref)
    {
        // The attribute and content fields are not filled: a run does a single check, so its rows
        // are all of one kind.
        auto row = std::make_unique<CircuitCheckRow>();
        row->name = name;
        row->location = CCircuitCheckDialog::MakeLocationText(page, info, position);
        row->ref = std::make_unique<CReference>(ref);
        m_rows.push_back(std::move(row));
    }
    CString Prefixed(const CRefManager& record, const CReference& entry, CString name) const
    {
        // The validity test needs the bare name, so the CPU prefix goes on before the device code;
        // a name with both starts with the device code. Index 0 gives P1. The prefix applies to
        // all page kinds, where CollectDuplicateDevice adds it only for kind 1.
        if (m_cpuClass && IsValidPlcAddress(name)) {
            CString out;
            out.Format(L"P%d-%s", record.m_PageInfo.m_nCpuIndex + 1, static_cast<const wchar_t*>(name));
            name = out;
        }
        if (IsDeviceNameAttribute(entry.Code))
            name = record.m_PageInfo.m_strDeviceCode + name;
        return name;
    }
    static CString PlainKey(const CRefManager& record, const CReference& entry)
    {
        CString name = entry.Name;
        if (IsDeviceNameAttribute(entry.Code))
            name = record.m_PageInfo.m_strDeviceCode + name;
        return name;
    }
    // Passes on the entries that are not hidden, from every page record whatever its kind.
    // DuplicateDevices has a loop of its own because it leaves out page kinds above 6.
    template <class Visit>
    void EachVisible(Visit visit)
    {
        for (POSITION pos = m_doc.m_RefManagers.GetHeadPosition(); pos != nullptr;) {
            const auto* record = static_cast<const CRefManager*>(m_doc.m_RefManagers.GetNext(pos));
            for (POSITION at = record->m_RefList.GetHeadPosition(); at != nullptr;) {
                const auto* entry = static_cast<const CReference*>(record->m_RefList.GetNext(at));
                if (!entry->Hidden)
                    visit(*record, *entry);
            }
        }
    }
    void DuplicateDevices()
    {
        WorkingMap devices;
        for (POSITION pos = m_doc.m_RefManagers.GetHeadPosition(); pos != nullptr;) {
            const auto* record = static_cast<const CRefManager*>(m_doc.m_RefManagers.GetNext(pos));
            if (record->m_PageInfo.pageKind > 6)
                continue;
            for (POSITION at = record->m_RefList.GetHeadPosition(); at != nullptr;) {
                const auto* entry = static_cast<const CReference*>(record->m_RefList.GetNext(at));
                const CString& code = entry->Code;
                // Contacts carry the name of their coil, so they must stay out: with them, a coil
                // and its contact would be listed as a duplicate device.
                if (entry->Hidden || !IsDeviceAttributeCode(code) || IsSoftCoilNameAttribute(code) ||
                    IsLsAttribute(code) || entry->Name.IsEmpty() || IsContactAttribute(code, 0) ||
                    entry->ContactForm != 0)
                    continue;
                const CString key = Prefixed(*record, *entry, entry->Name);
                AddToGroup(devices.map, key, new CCircuitCheckTable(key, record->m_nPage, &record->m_PageInfo, entry));
            }
        }
        EachGroup(devices.map, [&](const CString& key, CMapTable& group) {
            // Pairs go first, so a name held by just one coil and its output leaves an empty group
            // and gives no rows.
            DropSoftCoilPairs(group.m_List);
            if (group.m_List.GetCount() > 1)
                EachEntryOf(group.m_List, [&](const CCircuitCheckTable& e) {
                    AddRow(key, e.m_nPage, e.m_pPageInfo, e.m_pReference->Position, *e.m_pReference);
                    return true;
                });
            return true;
        });
    }

    void DuplicateAddresses()
    {
        // Sorted by address and code; the list owns its entries.
        CMapTable sorted;
        // The address comes first, so equal addresses stand together; the code after it puts "*cs"
        // before "*es", which the walk below depends on. X1 with both codes sorts as X1*cs, X1*es.
        const auto sortKeyOf = [](const CCircuitCheckTable& e) { return e.m_strSecond + e.m_pReference->Code; };
        EachVisible([&](const CRefManager& record, const CReference& entry) {
            if (!IsAddressedCoil(entry))
                return;
            const CString& code = entry.Code;
            int cpu = 0;
            CString normal = NormalCoilAddress(entry, m_cpuClass, cpu);
            if (!normal.IsEmpty()) {
                // Follows the steps of CollectDuplicateAddress: first T and C are joined into one
                // range, then the CPU prefix is added.
                if (m_tc && (normal[0] == L'T' || normal[0] == L'C'))
                    normal = L"T/C" + normal.Mid(1);
                if (m_cpuClass && IsValidPlcAddress(normal)) {
                    CString out;
                    // A CPU number written in the address wins over that of the page. With 2 in
                    // the address and page index 0 the prefix is P2; without one it is P1.
                    out.Format(L"P%d-%s", cpu != 0 ? cpu : record.m_PageInfo.m_nCpuIndex + 1,
                               static_cast<const wchar_t*>(normal));
                    normal = out;
                }
            }
            auto* added =
                new CCircuitCheckTable(Prefixed(record, entry, entry.Name), record.m_nPage, &record.m_PageInfo, &entry, normal);
            const CString sortKey = normal + code;
            POSITION pos = sorted.m_List.GetHeadPosition();
            // Passes over equal keys as well, so entries with the same address and code keep the
            // order of the document.
            while (pos != nullptr &&
                   sortKeyOf(*static_cast<const CCircuitCheckTable*>(sorted.m_List.GetAt(pos))).Compare(sortKey) <= 0)
                sorted.m_List.GetNext(pos);
            if (pos != nullptr)
                sorted.m_List.InsertBefore(pos, added);
            else
                sorted.m_List.AddTail(added);
        });
        CString address;
        CString runCode;
        bool started = false;
        int runCount = 0;
        // The first entry of the current run. Its row waits until a second entry proves the
        // duplicate, so an address used once adds nothing. The pointer stays good because sorted
        // keeps its entries during the walk.
        const CCircuitCheckTable* runStart = nullptr;
        EachEntryOf(sorted.m_List, [&](const CCircuitCheckTable& e) {
            const CString& code = e.m_pReference->Code;
            // A soft coil's output after the coil is the same device.
            if (!started || e.m_strSecond != address || (runCode == L"*cs" && code == L"*es")) {
                started = true;
                address = e.m_strSecond;
                // Taking over the new code makes a further "*es" compare with the first one. For
                // "*cs", "*es", "*es" the two outputs are listed and the coil is not; for "*cs",
                // "*cs", "*es" the two coils are.
                runCode = code;
                runCount = 0;
                runStart = &e;
                return true;
            }
            // At the second entry of a run both rows are added, at the third and later ones just
            // their own: three equal addresses give three rows.
            if (runCount == 0)
                AddRow(runStart->m_strSecond, runStart->m_nPage, runStart->m_pPageInfo,
                       runStart->m_pReference->Position, *runStart->m_pReference);
            AddRow(e.m_strSecond, e.m_nPage, e.m_pPageInfo, e.m_pReference->Position, *e.m_pReference);
            ++runCount;
            return true;
        });
    }

    void BlankAddresses()
    {
        const int pages = m_doc.m_ZbnHeader.pageCount;
        for (int n = 1; n <= pages; ++n) {
            bool loadedHere = false;
            CDataContainer* data = ScanPage(m_doc, n, loadedHere);
            if (data == nullptr)
                continue;
            if (data->m_PageInfo.pageKind <= 6 && data->m_pList != nullptr)
                for (POSITION pos = data->m_pList->GetHeadPosition(); pos != nullptr;) {
                    auto* entity = static_cast<CEntity*>(data->m_pList->GetNext(pos));
                    if (entity != nullptr && entity->m_nType == ENTITY_SYMBOL)
                        BlankAddressOf(*static_cast<CSymbol*>(entity), data->m_PageInfo, n);
                }
            // Safe for the rows added from this page: their location is already text and their
            // reference is a copy from the model.
            if (loadedHere)
                m_doc.UnloadPage(n);
        }
    }

    void BlankAddressOf(const CSymbol& symbol, const CPageInfo& info, int page)
    {
        // Both facts are gathered over the whole attribute list before they are judged, so here
        // the order of device and "*fw" does not matter. With several device values the last one
        // that is not empty names the row.
        CString device;
        bool blank = false;
        for (POSITION pos = symbol.m_AttList.GetHeadPosition(); pos != nullptr;) {
            const auto* att = dynamic_cast<const CSymAttText*>(symbol.m_AttList.GetNext(pos));
            if (att == nullptr)
                continue;
            if (IsDeviceAttributeCode(att->m_Code) && !att->m_Value.IsEmpty())
                device = att->m_Value;
            if (Is(att->m_Code, L"*fw") && att->m_Value.IsEmpty())
                blank = true;
        }
        if (device.IsEmpty() || !blank)
            return;
        const CRefManager* record = FirstRecordOf(m_doc, page);
        if (record == nullptr)
            return;
        // The row needs an entry of the model for the same symbol, matched by number and by
        // position within 0.001. A symbol that is hidden or not in the page's first record is not
        // listed.
        for (POSITION at = record->m_RefList.GetHeadPosition(); at != nullptr;) {
            const auto* entry = static_cast<const CReference*>(record->m_RefList.GetNext(at));
            if (!entry->Hidden && entry->SymbolNumber == symbol.m_nSymNo &&
                entry->Position.IsSame(symbol.m_ptOrigin, 0.001)) {
                AddRow(device, page, &info, symbol.m_ptOrigin, *entry);
                // One row per symbol, even when several entries match.
                return;
            }
        }
    }

    void EachEntry(int check)
    {
        EachVisible([&](const CRefManager& record, const CReference& entry) {
            const CString& code = entry.Code;
            bool listed = false;
            // Hidden entries do not count as counterparts here: a coil whose only contact is
            // hidden is listed.
            if (check == kSingleNonContactCoil)
                listed = IsCoilAttribute(code, 0) && !NameMapHas(m_doc, m_coilCache, PlainKey(record, entry), true, [](const CReference& r) {
                             return IsContactAttribute(r.Code, 1) || r.ContactForm != 0;
                         });
            else if (check == kSingleNonCoilContact)
                listed = !entry.Name.IsEmpty() && IsContactAttribute(code, 1) &&
                         !NameMapHas(m_doc, m_contactCache, PlainKey(record, entry), true,
                                 [](const CReference& r) { return IsCoilAttribute(r.Code, 0) != 0; });
            else
                listed = IsCoilAttribute(code, 1) && entry.MainComment.IsEmpty();
            if (listed)
                AddRow(PlainKey(record, entry), record.m_nPage, &record.m_PageInfo, entry.Position, entry);
        });
    }

    void DevicesWithoutWireNumber()
    {
        CWireNumber wires;
        // The last argument asks for all terminals instead of one per device, which CheckRun asks
        // for.
        if (!m_host.CollectWires(m_doc, wires, 0))
            return;
        wires.DataSort(&wires);
        // No duplicate test here: a device on several terminals is listed
        // once per terminal.
        EachUnnumberedDevice(wires, [&](const CWireConnect& device) {
            const CRefManager* record = nullptr;
            if (const CReference* entry = FindWireDeviceReference(m_doc, device, true, record))
                AddRow(PlainKey(*record, *entry), record->m_nPage, &record->m_PageInfo, entry->Position, *entry);
        });
    }

    CLentraxDoc& m_doc;
    CCircuitCheckHost& m_host;
    std::vector<std::unique_ptr<CircuitCheckRow>>& m_rows;
    // Timers and counters share one number range, from the PLC type of the document.
    bool m_tc = false;
    // Names and addresses get a CPU prefix in their keys.
    BOOL m_cpuClass = FALSE;
    std::map<CString, bool> m_coilCache;
    std::map<CString, bool> m_contactCache;
};

}  // namespace

// ---- options ----

const wchar_t* CircuitCheckOptions::Key(int option)
{
    // Stands in the order of the option numbers: the key at index i stores flags[i]. A change of
    // order would make saved settings land on other options.
    static const wchar_t* const keys[kCount] = {
        L"DUP_DEVICE",       L"BLANK_DEVICE",     L"DUP_ADDRESS",     L"BLANK_ADDRESS",
        L"NONCONTACT_COIL",  L"NONCOIL_CONTACT",  L"NONCOMMENT_COIL", L"NONWIRENB_DEVICE",
        L"NONCOMMENT_HAVECONTACTOR_COIL", L"NOTBILINGUAL_COIL", L"DUP_WIRENB", L"DUP_WIRENB_ES",
        L"DUP_WIRENB_EO",    L"DUP_WIRENB_EN",    L"DUP_WIRENB_SKIP1STLINE"};
    return option >= 0 && option < kCount ? keys[option] : L"";
}

void CircuitCheckOptions::Load()
{
    // A fresh object supplies the default of each option, used when there is no application object
    // or no saved value. Any saved number other than 0 becomes 1.
    const CircuitCheckOptions defaults;
    CWinApp* app = AfxGetApp();
    for (int i = 0; i < kCount; ++i)
        flags[i] = app != nullptr ? (app->GetProfileInt(kCheckOptionsSection, Key(i), defaults.flags[i]) != 0 ? 1 : 0)
                                  : defaults.flags[i];
}

void CircuitCheckOptions::Save() const
{
    // Without an application object nothing is saved. All options are written, including those
    // that only refine a check.
    if (CWinApp* app = AfxGetApp())
        for (int i = 0; i < kCount; ++i)
            app->WriteProfileInt(kCheckOptionsSection, Key(i), flags[i]);
}

void CircuitCheckOptions::SetAllChecks(int on)
{
    // Stops at kCheckCount, so the options after the checks, which refine them, keep their values.
    for (int i = 0; i < kCheckCount; ++i)
        flags[i] = on ? 1 : 0;
}

UINT CircuitCheckOptions::Refusal() const
{
    // Only the checks themselves count here; a refining option that is on does not make a run
    // worthwhile. A result of 0 means the run may start.
    bool any = false;
    for (int i = 0; i < kCheckCount; ++i)
        any = any || flags[i] != 0;
    if (!any)
        return IDS_NO_CHECK;
    // The wire number check looks at just these three codes, so with all of them off it could not
    // find anything.
    if (flags[kDupWireNb] && !flags[kDupWireNbEs] && !flags[kDupWireNbEo] && !flags[kDupWireNbEn])
        return IDS_NO_WIRE_ATTRIBUTE;
    return 0;
}

// ---- the run ----

BOOL CCircuitCheckHost::CollectWires(CLentraxDoc& doc, CWireNumber& wires, int onePerDevice)
{
    CString folder = FrameFileHost().GetSymbolFolder();
    // The folder needs a separator at its end, and either kind is accepted. An empty folder stays
    // empty, since a lone separator would name the root.
    if (!folder.IsEmpty() && folder.Right(1) != L"\\" && folder.Right(1) != L"/")
        folder += L"\\";
    return wires.CreateLinetag(&doc.m_File, 1, doc.m_ZbnHeader.pageCount, folder, 1, onePerDevice) != 0 ? TRUE
                                                                                                         : FALSE;
}

UINT CircuitCheckResult::FinalMessage() const
{
    // The limit message comes before the other two, as the rows are then not known to be complete.
    if (limitReached)
        return IDS_LIMIT;
    return rows.empty() ? IDS_NOT_FOUND : IDS_FOUND;
}

// ---- the run's collectors ----

void CCircuitCheckDialog2::RunCheck(CCircuitCheckHost& host, CircuitCheckResult& result)
{
    result.rows.clear();
    // The flags are cleared before the early return: without a document or records the caller
    // finds ran FALSE and no rows, which differs from a run that found nothing.
    result.ran = result.limitReached = result.cancelled = FALSE;
    if (m_pDoc == nullptr || m_pDoc->m_RefManagers.IsEmpty())
        return;
    result.ran = TRUE;
    // Both flags have to be set before the run, because the collectors that CheckRun calls on this
    // window read them.
    m_bTimerCounter = IsTimerCounterClass(CPcTable::GetType(m_pDoc->m_ZbnHeader.plcType)) ? TRUE : FALSE;
    m_bCpuClassAddressing = IsPlcClassAddressing(*m_pDoc);
    CheckRun(*this, host, result).Run();
}

void CCircuitCheckDialog2::CollectDuplicateDevice(const CRefManager* record, const CReference* entry,
                                                  CMapStringToOb* map)
{
    if (m_pDoc == nullptr || record == nullptr || entry == nullptr || map == nullptr)
        return;
    const CString& code = entry->Code;
    // Contacts and soft coil names are left out because they repeat the name of their coil. Empty
    // names belong to CollectBlankDevice.
    if (!IsDeviceAttributeCode(code) || IsSoftCoilNameAttribute(code) || IsLsAttribute(code) ||
        entry->Name.IsEmpty() || IsContactAttribute(code, 0) || entry->ContactForm != 0)
        return;
    CString name = entry->Name;
    // Trailing blanks do not make a different device: "MC1 " and "MC1" fall into one group.
    name.TrimRight();
    // Only pages of kind 1 put their CPU number into the key; on other pages equal names meet
    // across CPUs.
    if (record->m_PageInfo.pageKind == 1)
        name = CpuPrefixed(m_bCpuClassAddressing, name, record->m_PageInfo.m_nCpuIndex + 1);
    name = WithDevicePrefix(*record, *entry, name);
    AddToGroup(*map, name, new CCircuitCheckTable(name, record->m_nPage, &record->m_PageInfo, entry));
}

void CCircuitCheckDialog2::CollectBlankDevice(const CRefManager* record, const CReference* entry, CMapStringToOb* map)
{
    if (m_pDoc == nullptr || record == nullptr || entry == nullptr || map == nullptr)
        return;
    // The empty key takes no device code, so the blank entries of all pages come together in one
    // group.
    if (IsDeviceAttributeCode(entry->Code) && entry->Name.IsEmpty())
        AddToGroup(*map, CString(), new CCircuitCheckTable(CString(), record->m_nPage, &record->m_PageInfo, entry));
}

void CCircuitCheckDialog2::CollectDuplicateAddress(const CRefManager* record, const CReference* entry,
                                                   CMapStringToOb* map)
{
    if (m_pDoc == nullptr || record == nullptr || entry == nullptr || map == nullptr || !IsAddressedCoil(*entry))
        return;
    CString name = entry->Name;
    name.TrimRight();
    name = WithDevicePrefix(*record, *entry,
                            CpuPrefixed(m_bCpuClassAddressing, name, record->m_PageInfo.m_nCpuIndex + 1));
    // Receives the CPU number written in the address; 0 means the page's CPU is used for the
    // prefix below.
    int cpu = 0;
    CString normal = NormalCoilAddress(*entry, m_bCpuClassAddressing, cpu);
    normal.TrimRight();
    if (!normal.IsEmpty()) {
        // Has to come before the prefix, after which the first character would be P.
        if (m_bTimerCounter && (normal[0] == L'T' || normal[0] == L'C'))
            normal = L"T/C" + normal.Mid(1);
        normal = CpuPrefixed(m_bCpuClassAddressing, normal, cpu != 0 ? cpu : record->m_PageInfo.m_nCpuIndex + 1);
    }
    // Grouped by the address, not by the name. The entry carries both, and ReportAddresses shows
    // the second text, the address.
    AddToGroup(*map, normal, new CCircuitCheckTable(name, record->m_nPage, &record->m_PageInfo, entry, normal));
}

void KvRunSingleCircuitCheck(CLentraxDoc* doc, int check, CCircuitCheckHost& host,
                             std::vector<std::unique_ptr<CircuitCheckRow>>& rows)
{
    // Cleared even without a document, so no rows of an earlier check remain.
    rows.clear();
    if (doc != nullptr)
        SingleRun(*doc, host, rows).Run(check);
}

namespace {

// "page-row", "page-reference" or the page alone; the page is the sheet
// name when there is one, else "%04d". Both check windows show it.
CString LocationText(int page, const CPageInfo* info, const CDoublePoint& position)
{
    CString pagePart;
    if (info != nullptr && !info->m_strSheetName.IsEmpty())
        pagePart = info->m_strSheetName;
    else
        pagePart.Format(L"%04d", page);
    // Without page info no row or reference can be worked out. This also covers callers that look
    // the info up by page number and get none.
    if (info == nullptr)
        return pagePart;
    double x = position.x;
    double y = position.y;
    WORD row = 0;
    WORD column = 0;
    CString text;
    CString out;
    // On page 7 without a sheet name, row 12 gives 0007-012. Result 1 puts the reference text
    // after the dash, and any other result, such as the negative one for a point without a
    // reference, leaves the page alone.
    switch (MakePointReferenceText(*info, x, y, row, column, text, 0, 0)) {
    case 0:
        out.Format(L"%s-%03d", static_cast<const wchar_t*>(pagePart), row);
        return out;
    case 1:
        return pagePart + L"-" + text;
    default:
        return pagePart;
    }
}

}  // namespace

CString CCircuitCheckDialog2::MakeLocationText(int page, const CPageInfo* info, const CDoublePoint& position)
{
    return LocationText(page, info, position);
}

CString CCircuitCheckDialog::MakeLocationText(int page, const CPageInfo* info, const CDoublePoint& position)
{
    return LocationText(page, info, position);
}

std::string KvCircuitCheckCsv(const std::vector<std::vector<CString>>& rows)
{
    std::wstring text;
    for (const std::vector<CString>& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += L',';
            const std::wstring cell(static_cast<const wchar_t*>(row[i]));
            // A cell holding a comma, quote or line break is quoted with its
            // quotes doubled: as it is, a comma in a device name would shift
            // the columns.
            if (cell.find_first_of(L",\"\r\n") == std::wstring::npos) {
                text += cell;
                continue;
            }
            text += L'"';
            // The cell A"1,2 is written as "A""1,2": quotes around it, and the inner one twice.
            for (wchar_t c : cell) {
                if (c == L'"')
                    text += L'"';
                text += c;
            }
            text += L'"';
        }
        // Each row ends with a line break, the last one too; no rows give an empty text.
        text += L"\r\n";
    }
    // Built as wide text and converted once at the end, so the bytes handed back are in code page
    // 932, not UTF-8.
    return WideToCp932(text);
}
