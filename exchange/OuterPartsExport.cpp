/*
 * Exports parts data from the circuit pages of a drawing to a text file, in comma form for a .csv
 * name and in tab form otherwise. Both exports save the shown page, load each circuit page into a
 * temporary entity list, collect records from its symbols and write them as one text. The outer
 * parts export first gathers the outer symbols, then traces the wires of the drawing and attaches
 * the wire numbers to those symbols, so that order must be kept. The coil export needs no tracing;
 * it looks along the line of each coil for comments and I/O names instead. The lists given to the
 * exporter are filled and emptied again within one export.
 */
#include "exchange/OuterPartsExport.h"

#include "circuit/CrossReferenceModel.h"
#include "circuit/PageServices.h"
#include "circuit/SymbolCommentLookups.h"
#include "common/AppShell.h"
#include "common/AttributeCodes.h"
#include "common/DelimitedText.h"
#include "common/DrawingConvert.h"
#include "common/EntityCopy.h"
#include "common/LoadText.h"
#include "common/ObListSort.h"
#include "common/PageReadingOrder.h"
#include "common/PathNames.h"
#include "controls/OriginalFileDialog.h"
#include "document/EntityListFunctions.h"
#include "document/LentraxDoc.h"
#include "exchange/TextExportFiles.h"
#include "files/FrameFileHost.h"
#include "outside/linetag/WireNumber.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

#include <cmath>
#include <cstring>

namespace {

// Saves the page of the active view of the drawing, when it shows one.
void SaveShownPage(CLentraxDoc& doc)
{
    if (const int page = CPageServices(doc).GetActiveViewPage(); page > 0)
        doc.SavePage(page, TRUE);
}
constexpr UINT IDS_CREATED = 24399;
constexpr UINT IDS_NO_OUTER_PARTS = 25097;
constexpr UINT IDS_NO_COILS = 25101;
constexpr UINT IDS_FILTER = 25328;
constexpr UINT IDS_OK = 24889;
constexpr UINT IDS_WIRES_NOT_TRACED = 30866;
constexpr double kSamePoint = 1.0;
constexpr double kOnLine = 2.0;

// Tests each axis by itself, limit included, so (0,0) and (1,1) count as the same point although
// they are more than 1 apart.
bool SamePoint(const CDoublePoint& a, const CDoublePoint& b)
{
    return std::fabs(a.x - b.x) <= kSamePoint && std::fabs(a.y - b.y) <= kSamePoint;
}

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// Removes just CR LF pairs and puts nothing in their place: "MAIN\r\nPUMP" becomes "MAINPUMP".
CString WithoutLineBreaks(CString text)
{
    text.Replace(L"\r\n", L"");
    return text;
}

bool IsCode(const CString& code, std::initializer_list<const wchar_t*> codes)
{
    for (const wchar_t* c : codes)
        if (code == c)
            return true;
    return false;
}

// A field of a line: quoted with its quotes doubled in the comma form, kept
// to one column in the tab form. Kept for every field, since a quote, comma
// or tab left as it stands shifts the row's columns.
CString Field(const CString& value, BOOL csv)
{
    // In the comma form the value a"b is written as "a""b".
    return csv ? L"\"" + DoubleQuoteMarks(value) + L"\"" : KvTabField(value);
}

CString JoinFields(std::initializer_list<CString> fields, BOOL csv)
{
    CString line;
    bool first = true;
    for (const CString& f : fields) {
        if (!first)
            line += csv ? L"," : L"\t";
        line += Field(f, csv);
        first = false;
    }
    // The comma form of the coil list ends its lines with a line feed alone.
    return line + (csv ? L"\n" : L"\r\n");
}

// Calls fn for symbols that have at least one attribute, in list order, and accepts a null list.
// The position has moved on before fn is called.
template <class Fn>
void ForEachSymbol(CEntityList* list, Fn fn)
{
    if (list == nullptr)
        return;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CEntity* e = list->GetNext(pos);
        if (e != nullptr && e->m_nType == ENTITY_SYMBOL && !static_cast<CSymbol*>(e)->m_AttList.IsEmpty())
            fn(static_cast<CSymbol*>(e));
    }
}

// Attributes arrive in list order. The callers depend on it, since some of their fields keep the
// first value found and others the last.
template <class Fn>
void ForEachAttribute(CSymbol* s, Fn fn)
{
    for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;) {
        auto* a = static_cast<CSymAttText*>(s->m_AttList.GetNext(pos));
        fn(CString(a->m_Code), CString(a->m_Value));
    }
}

// Reads every circuit page of the drawing into a fresh list, prepared as
// the exports read it, and hands it on. A page that cannot be read is skipped.
template <class Fn>
void ForEachCircuitPage(CLentraxDoc& doc, Fn fn)
{
    const int pages = doc.m_ZbnHeader.pageCount;
    for (int n = 1; n <= pages; ++n) {
        CPageInfo head;
        CDLL_Rawfile probe;
        // The page head is read on its own first, so pages of an unwanted kind are skipped without
        // loading their entities.
        if (!doc.m_File.IsOpen() || probe.GetPageInfo(doc.m_File, static_cast<short>(n), head) == 0)
            continue;
        // Kind 1 and kinds above 6 are left out, among them the free drawing pages of kind 7.
        if (head.pageKind == 1 || head.pageKind > 6)
            continue;
        CEntityList list(10);
        CDLL_Rawfile reader(&list);
        // The entities live only until fn returns, since they are deleted at the end of each
        // round. A callback that wants to keep a symbol has to duplicate it, as CollectOuterParts
        // does.
        ZbnHeaderED scratch;
        // The reader is given a scratch header so that the header of the open document is not used
        // as its output.
        std::memset(&scratch, 0, sizeof(scratch));
        UINT count = 0;
        CPageInfo info;
        if (reader.OpenedZbnDataRead(doc.m_File, &scratch, static_cast<short>(n), count, &info, 0)) {
            if (info.m_nMarkedObjects != 0)
                RemoveMarkedObjects(&list, TRUE);
            SortEntitiesByPageDirection(&list, &info, FALSE);
            fn(&list, info, n);
        }
        DeleteEntities(&list);
    }
}
}  // namespace

// Only the text after the last dot counts, in upper or lower case: "parts.Csv" is comma form,
// while "parts.csv.txt" and a name without a dot are tab form.
BOOL IsCsvFileName(const CString& path)
{
    const int dot = path.ReverseFind(L'.');
    return dot >= 0 && path.Mid(dot + 1).CompareNoCase(L"CSV") == 0;
}

// The second character decides. "*CZ" passes because of its C, "*MA" does not, and lower-case
// codes such as "*ds" fail because their letters lie above Z. The length test protects the access
// to that character.
BOOL IsCoilDeviceCode(const CString& code)
{
    if (code.GetLength() < 2)
        return FALSE;
    const wchar_t c = code[1];
    return !(c > L'Z' || c == L'A' || c == L'B' || c == L'M' || c == L'Q' || c == L'R' || c == L'Z');
}

// Devices with one of these three codes are exported without the device code of their page in
// front; see CollectCoilsAndOuterParts.
BOOL IsPrefixedDeviceCode(const CString& code) { return !IsCode(code, {L"*CZ", L"*DZ", L"*DC"}); }

// Looks for the symbol nearest to p on the same line that has a *ds or *es attribute, and returns
// its value and its *fw value. At equal distance the symbol found first stays. ioName and address
// are left untouched when nothing is found.
BOOL FindIoSymbolOnLine(CEntityList* list, const CDoublePoint& p, const CPageInfo& info, CString& ioName,
                        CString& address)
{
    if (list == nullptr || info.pageKind > 6)
        return FALSE;
    const double split = static_cast<double>(info.gridOriginX) + info.rightOffset;
    bool found = false;
    double best = 0.0;
    ForEachSymbol(list, [&](CSymbol* s) {
        const CDoublePoint& q = s->m_ptOrigin;
        bool on = false;
        // In layout 1 a line is a column, so x has to agree; otherwise it is a row and y has to
        // agree. Layout 2 has two halves side by side, and both points must be in the same one:
        // with an origin of 100 and an offset of 400 the split is at 500, so x 300 and x 600 do
        // not match even at equal height.
        switch (info.gridLayout) {
        case 1: on = Near(q.x, p.x, kOnLine); break;
        case 2: on = Near(q.y, p.y, kOnLine) && (split > q.x) == (split > p.x); break;
        default: on = Near(q.y, p.y, kOnLine); break;
        }
        if (!on)
            return;
        CString io, fw;
        bool hasIo = false;
        ForEachAttribute(s, [&](const CString& code, const CString& value) {
            if (code == L"*ds" || code == L"*es") {
                io = value;
                hasIo = true;
            } else if (code == L"*fw") {
                fw = value;
            }
        });
        if (!hasIo)
            return;
        const double d = std::hypot(q.x - p.x, q.y - p.y);
        if (!found || d < best) {
            found = true;
            best = d;
            ioName = io;
            address = fw;
        }
    });
    return found ? TRUE : FALSE;
}

// The exporter works on the caller's two lists, which must outlive it. Without a document the
// symbol extension stays empty.
COuterPartsExport::COuterPartsExport(CLentraxDoc* doc, CObList* outers, CObList* wireParts)
    : m_pDoc(doc), m_pOuters(outers), m_pWireParts(wireParts)
{
    if (doc != nullptr)
        m_strSymbolExt = L"." + SymbolExtForDrawingExt(doc->GetPathName());
}

// Adds a record for each symbol of the page that carries *KP or *KN and has either a wiring
// attribute (*EO, *EN, *EF, *EB) or a device name.
void COuterPartsExport::CollectOuterParts(CEntityList* list, const CPageInfo& info, int page)
{
    const BOOL priorityGc = TheProgramSettings().outParts.priorityGc != 0;
    ForEachSymbol(list, [&](CSymbol* s) {
        CString deviceCode, device, outer, comment;
        bool external = false, wired = false;
        ForEachAttribute(s, [&](const CString& code, const CString& value) {
            if (IsDeviceAttributeCode(code)) {
                deviceCode = code;
                // Any device code is remembered, but the name is taken only from three-character
                // codes that start with "*" and have one of these letters second.
                if (code.GetLength() == 3 && code[0] == L'*' && CString(L"ABCDLMZ").Find(code[1]) >= 0)
                    device = WithoutLineBreaks(value);
            } else if (code == L"*KP" || code == L"*KN") {
                outer = value;
                external = true;
            } else if (code == L"*GC" || code == L"*GE") {
                // The first comment that is not empty wins, whereas a later *KP or *KN replaces an
                // earlier one.
                if (comment.IsEmpty())
                    comment = value;
            } else if (IsCode(code, {L"*EO", L"*EN", L"*EF", L"*EB"})) {
                wired = true;
            }
        });
        if (!external || (!wired && device.IsEmpty()))
            return;
        // With the priority setting on, the neighbour is searched even when the symbol has a
        // comment of its own, and what it finds replaces that comment.
        if (comment.IsEmpty() || priorityGc) {
            // The first symbol with *GC right of it on its row (layout 1:
            // below it in its column); the comment stays when there is none.
            FindNeighbourMainComment(list, s, comment, info.gridLayout);
        }
        auto* record = new COuterInfo;
        // The record needs its own copy because the page's entities are deleted once the page has
        // been handled. A symbol that cannot be duplicated gets no record.
        record->m_pSymbol = static_cast<CSymbol*>(s->Duplicate());
        if (record->m_pSymbol == nullptr) {
            delete record;
            return;
        }
        CString folder = FrameFileHost().GetSymbolFolder();
        record->m_strSymbolFile = folder + L"\\" + info.m_strSymbolLibrary + m_strSymbolExt;
        record->m_strDevice = device;
        record->m_strOuter = outer;
        // Symbols coded *DY or *DZ are recorded without the device code of the page.
        record->m_strDeviceCode = (deviceCode == L"*DY" || deviceCode == L"*DZ") ? CString() : info.m_strDeviceCode;
        record->m_strComment = comment;
        record->m_nPage = page;
        record->m_bMark = ReadSymbolReferenceMark(record->m_strSymbolFile, s->m_nSymNo, record->m_Mark);
        m_pOuters->AddTail(record);
        // Both members are overwritten with every record, so after the run they describe the page
        // of the last one.
        m_nLayout = info.gridLayout;
        m_strSymbolLibrary = info.m_strSymbolLibrary;
    });
}

// Traces the wires over all pages and passes the sorted result on. FALSE means that there is no
// document or that the tracing failed, and in that case no wire number has been added.
BOOL COuterPartsExport::CollectWireNumbers(int pageCount)
{
    CWireNumber wires;
    CString folder = FrameFileHost().GetSymbolFolder() + L"\\";
    if (m_pDoc == nullptr || !wires.CreateWireNo(&m_pDoc->m_File, 1, pageCount, folder, 1, 0))
        return FALSE;
    wires.DataSort(&wires);
    CollectWireNumbers(wires);
    return TRUE;
}

void COuterPartsExport::CollectWireNumbers(CWireNumber& wires)
{
    for (POSITION pos = wires.GetHeadPosition(); pos;) {
        CWireRecord* wire = wires.GetRecord(pos);
        if (wire->m_strWireNo.IsEmpty() || wire->m_Connects.IsEmpty())
            continue;
        CString previousKey;
        CDoublePoint previousPoint;
        for (POSITION c = wire->m_Connects.GetHeadPosition(); c;) {
            const CWireConnect* connect = wire->GetConnect(c);
            const CString key = connect->GetDeviceKey();
            // Neighbouring connections to the same device at the same place count once. The
            // previous values are also updated for connections that are left out, so the
            // comparison is with the direct predecessor in the list.
            const bool repeat = key == previousKey && SamePoint(connect->m_ptDevice, previousPoint);
            if (!repeat && !connect->m_strTerminal.IsEmpty())
                AddWireNumber(*connect, wire->m_strWireNo);
            previousKey = key;
            previousPoint = connect->m_ptDevice;
        }
    }
}

// Stores the wire number when an outer part with the same key, place and page has been collected,
// and drops it otherwise. m_pOuters therefore has to be complete before this is called.
void COuterPartsExport::AddWireNumber(const CWireConnect& connect, const CString& wireNo)
{
    const CString key = connect.GetDeviceKey();
    const COuterInfo* device = nullptr;
    for (POSITION pos = m_pOuters->GetHeadPosition(); pos && device == nullptr;) {
        auto* o = static_cast<const COuterInfo*>(m_pOuters->GetNext(pos));
        if (KvOuterKey(*o) == key && SamePoint(o->m_pSymbol->m_ptOrigin, connect.m_ptDevice) && o->m_nPage == connect.m_nPage)
            device = o;
    }
    if (device == nullptr)
        return;
    auto* senban = new CSenban;
    senban->m_strWireNo = wireNo;
    senban->m_ptConnect = connect.m_ptConnect;
    senban->m_ptSymbol = connect.m_ptDevice;
    senban->m_nPage = connect.m_nPage;
    // Groups are formed by device key alone, so a group can hold connections of several symbols
    // that share the key. Readers of a group have to compare the symbol's place as well.
    for (POSITION pos = m_pWireParts->GetHeadPosition(); pos;) {
        auto* group = static_cast<CWireParts*>(m_pWireParts->GetNext(pos));
        if (group->m_strDevice == key) {
            group->m_Connects.AddTail(senban);
            return;
        }
    }
    auto* group = new CWireParts;
    group->m_strDevice = key;
    group->m_Connects.AddTail(senban);
    m_pWireParts->AddTail(group);
}

void COuterPartsExport::SortOuterParts()
{
    KvSortObListByText<COuterInfo>(*m_pOuters, [](const COuterInfo& r) -> const CString& { return r.m_strOuter; });
}

// A matching key is not enough: at least one connection of the group must lie at the device's own
// place, or nullptr is returned.
CWireParts* COuterPartsExport::FindWireParts(const COuterInfo& device, const CString& key) const
{
    for (POSITION pos = m_pWireParts->GetHeadPosition(); pos;) {
        auto* group = static_cast<CWireParts*>(m_pWireParts->GetNext(pos));
        if (group->m_strDevice != key || group->m_Connects.IsEmpty())
            continue;
        for (POSITION s = group->m_Connects.GetHeadPosition(); s;)
            if (SamePoint(static_cast<CSenban*>(group->m_Connects.GetNext(s))->m_ptSymbol, device.m_pSymbol->m_ptOrigin))
                return group;
    }
    return nullptr;
}

// Writes one line per outer part: outer name, device key, symbol number, comment, then one column
// for each wire number. Lines differ in length, and parts without a matching wire group are left
// out.
CString COuterPartsExport::OuterPartsText(BOOL csv) const
{
    const CString separator = csv ? L"," : L"\t";
    CString text;
    for (POSITION pos = m_pOuters->GetHeadPosition(); pos;) {
        auto* device = static_cast<const COuterInfo*>(m_pOuters->GetNext(pos));
        const CString key = KvOuterKey(*device);
        const CWireParts* group = FindWireParts(*device, key);
        if (group == nullptr)
            continue;
        CString shownKey = key;
        // The hyphen is taken out of the shown key only, after the group has been looked up with
        // the full key. Just the first one goes: "A-B-1" is shown as "AB-1".
        if (const int hyphen = shownKey.Find(L'-'); hyphen >= 0)
            shownKey.Delete(hyphen, 1);
        CString number;
        number.Format(L"%d", static_cast<int>(device->m_pSymbol->m_nSymNo));
        CString line = Field(device->m_strOuter, csv) + separator + Field(shownKey, csv) + separator
                       + Field(number, csv) + separator + Field(WithoutLineBreaks(device->m_strComment), csv)
                       + separator;
        bool first = true;
        for (POSITION s = group->m_Connects.GetHeadPosition(); s;) {
            auto* senban = static_cast<const CSenban*>(group->m_Connects.GetNext(s));
            // Skips connections of other symbols that share this key; without the test their wire
            // numbers would appear on this line too.
            if (!SamePoint(senban->m_ptSymbol, device->m_pSymbol->m_ptOrigin))
                continue;
            // The fixed part already ends with a separator, so the first wire number must not add
            // another, which would make an empty column.
            if (!first)
                line += separator;
            line += Field(senban->m_strWireNo, csv);
            first = false;
        }
        text += line + L"\r\n";
    }
    return text;
}

BOOL COuterPartsExport::WriteOuterParts(const CString& path)
{
    if (!KvWriteUnicodeExport(path, OuterPartsText(IsCsvFileName(path))))
        return FALSE;
    AfxMessageBox(IDS_CREATED, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

// Deletes the records and leaves both lists empty, so they can be filled again.
void COuterPartsExport::FreeLists(CObList& outers, CObList& wireParts)
{
    while (!wireParts.IsEmpty())
        delete static_cast<CWireParts*>(wireParts.RemoveHead());
    while (!outers.IsEmpty())
        delete static_cast<COuterInfo*>(outers.RemoveHead());
}

// Returns 1 when the file was written and 0 otherwise. Sorting by outer name comes last, because
// it only affects the order of the lines.
int COuterPartsExport::ExportOuterParts(const CString& path)
{
    if (m_pDoc == nullptr)
        return 0;
    // The export reads the drawing file: the shown page goes there first.
    SaveShownPage(*m_pDoc);
    ForEachCircuitPage(*m_pDoc, [&](CEntityList* list, const CPageInfo& info, int n) { CollectOuterParts(list, info, n); });
    int written = 0;
    if (m_pOuters->IsEmpty()) {
        AfxMessageBox(IDS_NO_OUTER_PARTS, MB_OK | MB_ICONINFORMATION);
    } else if (!CollectWireNumbers(m_pDoc->m_ZbnHeader.pageCount)) {
        // Kept: an empty list announced as "The file was created." would
        // report a failure as success; no file is made and the user is told.
        AfxMessageBox(IDS_WIRES_NOT_TRACED, MB_OK | MB_ICONEXCLAMATION);
    } else {
        SortOuterParts();
        written = WriteOuterParts(path) ? 1 : 0;
    }
    // Reached on success and on each of the failures above, so the caller gets its lists back
    // empty in every case that collected something.
    FreeLists(*m_pOuters, *m_pWireParts);
    return written;
}

// Adds a record to output for each symbol with a coil device code and a name. Symbols without one
// are passed over, even if they have comments or an outer name.
void COuterPartsExport::CollectCoilsAndOuterParts(CEntityList* list, const CPageInfo& info, CObList& output)
{
    const ZbnHeaderED* header = m_pDoc != nullptr ? &m_pDoc->m_ZbnHeader : nullptr;
    ForEachSymbol(list, [&](CSymbol* s) {
        CString device, outer, main, sub;
        bool haveDevice = false, prefixed = true;
        ForEachAttribute(s, [&](const CString& code, const CString& value) {
            if (IsDeviceAttributeCode(code)) {
                // The first coil code with a value fixes the device and its prefix rule together;
                // later device codes do not change either.
                if (!haveDevice && !value.IsEmpty() && IsCoilDeviceCode(code)) {
                    device = WithoutLineBreaks(value);
                    prefixed = IsPrefixedDeviceCode(code) != FALSE;
                    haveDevice = true;
                }
            } else if (code == L"*KP" || code == L"*KN") {
                outer = value;
            } else if (code == L"*GC" || code == L"*GE") {
                if (main.IsEmpty())
                    main = value;
            } else if (code == L"*GS") {
                if (sub.IsEmpty())
                    sub = value;
            }
        });
        if (!haveDevice)
            return;
        CString lineMain, lineSub, ioName, address;
        CCrossReferenceModel::FindNearestDeviceOnLine(list, s->m_ptOrigin, info, lineMain, &lineSub);
        FindIoSymbolOnLine(list, s->m_ptOrigin, info, ioName, address);
        // The separator is removed when the drawing hides punctuation and has one set, and then
        // just its first occurrence: with "-" the name "X-10" becomes "X10". This happens before
        // the page's device code is put in front, so a separator inside that code is kept.
        if (header != nullptr && header->hidePunctuation != 0 && header->deviceSeparator != 0) {
            const wchar_t separator = static_cast<wchar_t>(header->deviceSeparator);
            if (const int at = device.Find(separator); at >= 0)
                device.Delete(at, 1);
            if (const int at = ioName.Find(separator); at >= 0)
                ioName.Delete(at, 1);
        }
        if (const int comma = ioName.Find(L','); comma >= 0)
            ioName.Delete(comma, 1);
        auto* record = new CExpCoilAndOuter;
        // On a page with device code "A", a device "K1" is exported as "AK1", but as "K1" when its
        // code is *CZ, *DZ or *DC.
        record->m_strName = (prefixed ? info.m_strDeviceCode : CString()) + device;
        // A comment found on the coil's line goes before the symbol's own, separately for main and
        // sub comment. The symbol's own text is used where the line gives none.
        record->m_strMainComment = WithoutLineBreaks(lineMain.IsEmpty() ? main : lineMain);
        record->m_strSubComment = WithoutLineBreaks(lineSub.IsEmpty() ? sub : lineSub);
        record->m_strIoName = WithoutLineBreaks(ioName);
        record->m_strAddress = WithoutLineBreaks(address);
        record->m_strOuterName = WithoutLineBreaks(outer);
        output.AddTail(record);
    });
}

// The two forms differ in column order: the outer name stands before the I/O name in the comma
// form and at the end in the tab form. A change to the columns has to be made in both branches.
CString COuterPartsExport::CoilsAndOuterPartsText(BOOL csv, const CObList& list)
{
    CString text;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* r = static_cast<const CExpCoilAndOuter*>(list.GetNext(pos));
        if (csv)
            text += JoinFields({r->m_strName, r->m_strMainComment, r->m_strSubComment, r->m_strOuterName, r->m_strIoName,
                                r->m_strAddress},
                               TRUE);
        else
            text += JoinFields({r->m_strName, r->m_strMainComment, r->m_strSubComment, r->m_strIoName, r->m_strAddress,
                                r->m_strOuterName},
                               FALSE);
    }
    return text;
}

BOOL COuterPartsExport::WriteCoilsAndOuterParts(const CString& path, const CObList& list)
{
    if (!KvWriteUnicodeExport(path, CoilsAndOuterPartsText(IsCsvFileName(path), list)))
        return FALSE;
    AfxMessageBox(IDS_CREATED, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

// The records belong to this method, which deletes them whether or not the file was written. An
// empty result is reported and no file is made.
int COuterPartsExport::ExportCoilsAndOuterParts(const CString& path)
{
    if (m_pDoc == nullptr)
        return 0;
    SaveShownPage(*m_pDoc);
    CObList records;
    ForEachCircuitPage(*m_pDoc, [&](CEntityList* list, const CPageInfo& info, int) {
        CollectCoilsAndOuterParts(list, info, records);
    });
    int written = 0;
    if (records.IsEmpty())
        AfxMessageBox(IDS_NO_COILS, MB_OK | MB_ICONINFORMATION);
    else
        written = WriteCoilsAndOuterParts(path, records) ? 1 : 0;
    while (!records.IsEmpty())
        delete static_cast<CExpCoilAndOuter*>(records.RemoveHead());
    return written;
}

namespace {
// Serves both export commands for drawings of kind 1 and returns TRUE only when a file was
// written. Cancelling the dialog gives FALSE without touching the stored folder.
BOOL RunExportCommand(CLentraxDoc& doc, const wchar_t* key, bool coils)
{
    if (doc.m_nDocKind != 1)
        return FALSE;
    CAppProfile& profile = KvAppShell().GetProfile();
    const CString folder = profile.GetProfileString(L"EXPCSV", key, L"");
    COriginalFileDialog dialog(FALSE, L"txt", L"", OFN_CREATEPROMPT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                               KvLoadText(IDS_FILTER));
    dialog.m_strCaption = KvLoadText(IDS_OK);
    // The dialog structure keeps a pointer into folder, so that string must stay alive and
    // unchanged until DoModal has returned.
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const CString path = dialog.GetPathName();
    // The folder is remembered before the export runs, so the next dialog starts there even if
    // this export fails.
    profile.WriteProfileString(L"EXPCSV", key, GetFolderOfPath(path));
    CObList outers, wireParts;
    COuterPartsExport exporter(&doc, &outers, &wireParts);
    return (coils ? exporter.ExportCoilsAndOuterParts(path) : exporter.ExportOuterParts(path)) != 0;
}
}  // namespace

// Each command has its own profile key, so the two exports remember their folders independently.
BOOL KvOnExportOuterParts(CLentraxDoc& doc) { return RunExportCommand(doc, L"OP_PATH", false); }
BOOL KvOnExportCoilsAndOuterParts(CLentraxDoc& doc) { return RunExportCommand(doc, L"COILOP_PATH", true); }
