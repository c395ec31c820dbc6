/*
 * Answers questions about the cross-reference entries of one document as text: which coil belongs
 * to a contact, where a name is used, and where the partner of an I/O source or destination
 * stands. Queries either walk m_RefManagers, the page records, or look a key up in m_pRefNameMap,
 * which lists its entries across pages; both must be filled beforehand. Position texts, apart from
 * the lines of MakeReferenceList, come from KvMakePositionText, which prefers the drawing's own
 * format to the built-in forms. FindCoilForContact keeps its finds and misses in the document, so
 * its answers depend on earlier calls.
 */
#include "circuit/ReferenceQueries.h"

#include "circuit/CrossReferenceModel.h"
#include "common/CharacterText.h"
#include "common/PageGrid.h"
#include "common/MeasureEditing.h"
#include "common/ReferenceFormat.h"
#include "common/SpecialReray.h"
#include "document/CoilRef.h"
#include "document/LentraxDoc.h"
#include "document/MapIndex.h"
#include "document/Reference.h"
#include "document/RefManager.h"
#include "files/DrawingFileState.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/MapStringToOb.h"
#include "platform/win/ListBox.h"
#include "settings/ProgramSettings.h"
#include "symbols/SymbolAttributes.h"

namespace {

// The built-in forms: row case, column-text case, outside; each by page
// number and by page name.
struct PositionForms {
    // The by-number forms take the page as an integer and the by-name forms as a string, so
    // picking the wrong one would hand Format an argument of the wrong type.
    CString rowByNumber;
    CString rowByName;
    CString textByNumber;
    CString textByName;
    CString outsideByNumber;
    CString outsideByName;
};

// The six From/To forms from the string tables, beginning at first.
PositionForms LoadedForms(UINT first)
{
    PositionForms f;
    // The order of the fields must be that of the string ids: with first 62440, rowByNumber is
    // 62440 and outsideByName 62445, and the next set begins at 62446.
    CString* fields[6] = {&f.rowByNumber, &f.rowByName, &f.textByNumber, &f.textByName, &f.outsideByNumber,
                          &f.outsideByName};
    for (UINT k = 0; k < 6; ++k)
        fields[k]->LoadString(first + k);
    return f;
}

PositionForms FormsOf(KvPositionForm form)
{
    switch (form) {
    case KvPositionForm::FromJapanese: return LoadedForms(62440);
    case KvPositionForm::FromEnglish: return LoadedForms(62446);
    case KvPositionForm::ToJapanese: return LoadedForms(62452);
    case KvPositionForm::ToEnglish: return LoadedForms(62458);
    case KvPositionForm::Device:
        return PositionForms{L"%04d-%03d", L"%s-%03d", L"%04d-%s", L"%s-%s", L"%04d", L"%s"};
    case KvPositionForm::Compact: break;
    }
    return PositionForms{L"%d%02d", L"%s%02d", L"%d%s", L"%s%s", L"%d**", L"%s**"};
}

bool IsCode(const CString& code, const wchar_t* other) { return code.CompareNoCase(other) == 0; }

bool IsEsCode(const CString& code) { return IsCode(code, L"*es"); }

}  // namespace

// The point falls into one of three kinds: 0 a row, 1 a column text, anything else outside. The
// given format is tried first, with a suffix that is empty, the cell text or "**"; the built-in
// form is used only when that yields an empty text. In the Compact form page 12 gives "1205" for
// row 5, "12A" for the cell text A and "12**" outside; a page name, if there is one, replaces the
// number.
CString KvMakePositionText(const CPageInfo& info, int page, const CDoublePoint& point, const CString& format,
                           KvPositionForm form, BOOL keepAreaText, WORD* rowOut, WORD* columnOut, int* kindOut,
                           const CObject* drawing)
{
    double x = point.x;
    double y = point.y;
    WORD row = 0;
    WORD column = 0;
    CString cell;
    const int kind = MakePointReferenceText(info, x, y, row, column, cell, FALSE, keepAreaText, drawing);
    if (rowOut != nullptr)
        *rowOut = row;
    if (columnOut != nullptr)
        *columnOut = column;
    if (kindOut != nullptr)
        *kindOut = kind;
    const CString& pageName = info.m_strPageName;
    const CString suffix = kind == 0 ? CString() : (kind == 1 ? cell : CString(L"**"));
    CString text = FormatReferenceText(format, page, row, pageName, suffix, -1);
    if (!text.IsEmpty())
        return text;
    const PositionForms f = FormsOf(form);
    const bool named = !pageName.IsEmpty();
    const wchar_t* name = pageName;
    if (kind == 0) {
        named ? text.Format(f.rowByName.GetString(), name, static_cast<int>(row))
              : text.Format(f.rowByNumber.GetString(), page, static_cast<int>(row));
    } else if (kind == 1) {
        named ? text.Format(f.textByName.GetString(), name, static_cast<const wchar_t*>(cell))
              : text.Format(f.textByNumber.GetString(), page, static_cast<const wchar_t*>(cell));
    } else {
        named ? text.Format(f.outsideByName.GetString(), name) : text.Format(f.outsideByNumber.GetString(), page);
    }
    return text;
}

// ---- records ----

const CRefManager* CReferenceQueries::RecordOf(int page) const
{
    return CCrossReferenceModel(m_doc).GetRefManager(page);
}

// Null both for an unknown key and when there is no name map, so callers treat the two alike. The
// list is part of the map's item and is only borrowed.
const CObList* CReferenceQueries::EntriesOf(const CString& key) const
{
    CObject* value = nullptr;
    if (m_doc.m_pRefNameMap == nullptr || !m_doc.m_pRefNameMap->Lookup(key, value) || value == nullptr)
        return nullptr;
    return &static_cast<CMapIndex*>(value)->m_RefList;
}

CString CReferenceQueries::PositionTextOf(const CReference& entry, const CRefManager& record) const
{
    return KvMakePositionText(record.m_PageInfo, record.m_nPage, entry.Position, ZbnText(m_doc.m_ZbnHeader.formHC),
                              KvPositionForm::Compact, FALSE, nullptr, nullptr, nullptr, &m_doc);
}

// ---- contacts and coils ----

void CReferenceQueries::FillFromCoil(const CReference& coil, const CRefManager* record, CString& comment,
                                     CString& address, CString* position) const
{
    comment = TheProgramSettings().concom.subcomment != 0 ? CString(coil.SubComment) : CString(coil.MainComment);
    address = CString(coil.Address);
    // Without a record there is no page layout to place the coil in, so the position keeps its
    // former value; FindCoilForContact has emptied it by then.
    if (position != nullptr && record != nullptr)
        *position = PositionTextOf(coil, *record);
}

// The sources are asked in a fixed order and the first hit wins: known misses, the rows of the
// drawing file state, coils found earlier, the name map, then the comment table. Position is
// filled only from a coil entry, so a hit in the rows or in the comment table returns TRUE with it
// empty. The rows are compared with name, case included; the other sources are asked by key.
BOOL CReferenceQueries::FindCoilForContact(const CString& key, const CString& name, CString& comment,
                                           CString& address, CString* position)
{
    comment.Empty();
    address.Empty();
    if (position != nullptr)
        position->Empty();
    // Misses are kept in one string with % around each key, such as "%K1%K12%"; searching with
    // both signs keeps K1 from matching inside K12. A key found here fails before any source is
    // asked, and this method never takes one out, so a coil added later is found only once the
    // string has been emptied.
    CString& missing = m_doc.m_strMissingCoils;
    if (missing.Find(L"%" + key + L"%") >= 0)
        return FALSE;

    const bool sub = TheProgramSettings().concom.subcomment != 0;
    if (CDrawingFileState* state = FindDrawingFileState(m_doc)) {
        for (POSITION pos = state->m_SrcList.GetHeadPosition(); pos;) {
            const auto* row = static_cast<const CSpecialReray*>(state->m_SrcList.GetNext(pos));
            // A match on m_T2 returns m_T1 as the address. A match on m_T1 leaves the address
            // empty, since the name asked for already is that value.
            if (row->m_T2 == name) {
                address = row->m_T1;
                comment = sub ? row->m_T4 : row->m_T3;
                return TRUE;
            }
            if (row->m_T1 == name) {
                comment = sub ? row->m_T4 : row->m_T3;
                return TRUE;
            }
        }
    }

    for (POSITION pos = m_doc.m_CoilRefs.GetHeadPosition(); pos;) {
        const auto* cached = static_cast<const CCoilRef*>(m_doc.m_CoilRefs.GetNext(pos));
        if (cached->m_pReference == nullptr || IsEsCode(cached->m_pReference->Code))
            continue;
        if (cached->m_strName.CompareNoCase(key) == 0) {
            FillFromCoil(*cached->m_pReference, cached->m_pRefManager, comment, address, position);
            return TRUE;
        }
    }

    if (const CObList* entries = EntriesOf(key)) {
        for (POSITION pos = entries->GetHeadPosition(); pos;) {
            auto* entry = static_cast<CReference*>(entries->GetNext(pos));
            if (entry->Hidden || IsEsCode(entry->Code))
                continue;
            if (!IsCoilAttribute(entry->Code, 1) && entry->CoilMarker == 0)
                continue;
            CRefManager* record = CCrossReferenceModel(m_doc).GetRefManager(entry->Page);
            FillFromCoil(*entry, record, comment, address, position);
            bool cached = false;
            // The key can already be in the cache through an item that the search above passed
            // over, one with no entry or with an *es entry; no second item is then added.
            for (POSITION c = m_doc.m_CoilRefs.GetHeadPosition(); c && !cached;)
                cached = static_cast<const CCoilRef*>(m_doc.m_CoilRefs.GetNext(c))->m_strName.CompareNoCase(key) == 0;
            if (!cached)
                m_doc.m_CoilRefs.AddTail(new CCoilRef(key, record, entry));
            return TRUE;
        }
    }

    CString text, second;
    if (m_doc.LookupCommentTable(key, &text, &second)) {
        comment = text;
        address = second;
        return TRUE;
    }

    if (missing.Find(key) < 0) {
        if (missing.IsEmpty())
            missing = L"%";
        missing += key + L"%";
    }
    return FALSE;
}

// Counts the matches over the page records in list order and returns the one at the zero-based
// index, so index 1 is the second match. Kind 0 asks for A contacts and 1 for B contacts; any
// other kind matches nothing. Hidden entries count here, unlike in MakeReferenceList.
BOOL CReferenceQueries::GetContactPositionText(const CString& key, int kind, CString& text, int index) const
{
    text.Empty();
    int n = 0;
    for (POSITION pos = m_doc.m_RefManagers.GetHeadPosition(); pos;) {
        const auto* record = static_cast<const CRefManager*>(m_doc.m_RefManagers.GetNext(pos));
        for (POSITION e = record->m_RefList.GetHeadPosition(); e;) {
            const auto* entry = static_cast<const CReference*>(record->m_RefList.GetNext(e));
            const bool matches = kind == 0 ? IsContactAAttribute(entry->Code) != 0
                                           : (kind == 1 && IsContactBAttribute(entry->Code) != 0);
            if (!matches)
                continue;
            // A name that is not an address gets the page's device code put in front before the
            // comparison: code "P1" and name "K3" match the key "P1K3". Case matters.
            CString compared = CString(entry->Name);
            if (!IsAddressAttribute(entry->Code))
                compared = record->m_PageInfo.m_strDeviceCode + compared;
            if (compared != key)
                continue;
            if (n++ == index) {
                text = PositionTextOf(*entry, *record);
                return TRUE;
            }
        }
    }
    return FALSE;
}

// ---- reference lists ----

CString CReferenceQueries::ReferenceKindText(const CReference& entry)
{
    const bool coil = IsCoilAttribute(entry.Code, 0) != 0;
    if (entry.ContactForm >= 1 && entry.ContactForm <= 4 && !coil)
        return PhaseContactName(entry.ContactForm);
    CString text;
    text.LoadString(GetAttributeKindLabelId(entry.Code));
    return text;
}

// Makes one line for each entry of the key that is not hidden, in the order of the map's list.
// Each line points at the document's own entry, so it must not be used after that entry is gone.
std::vector<KvReferenceLine> CReferenceQueries::MakeReferenceList(const CString& key) const
{
    std::vector<KvReferenceLine> lines;
    const CObList* entries = EntriesOf(key);
    if (entries == nullptr)
        return lines;
    for (POSITION pos = entries->GetHeadPosition(); pos;) {
        auto* entry = static_cast<CReference*>(entries->GetNext(pos));
        if (entry->Hidden)
            continue;
        const CString kind = ReferenceKindText(*entry);
        const wchar_t* k = kind;
        KvReferenceLine line;
        line.entry = entry;
        const CRefManager* record = RecordOf(entry->Page);
        if (record == nullptr) {
            line.text.Format(L"%04d %s", static_cast<int>(entry->Page), k);
            lines.push_back(line);
            continue;
        }
        double x = entry->Position.x;
        double y = entry->Position.y;
        WORD row = 0;
        WORD column = 0;
        CString cell;
        const int where = MakePointReferenceText(record->m_PageInfo, x, y, row, column, cell, FALSE, FALSE, &m_doc);
        const CString& pageName = record->m_PageInfo.m_strPageName;
        const bool named = !pageName.IsEmpty();
        const int page = entry->Page;
        const wchar_t* name = pageName;
        // Page 3, row 12 reads "0003-012" followed by the kind; a page name takes the place of
        // 0003. Outside the rows and columns the page stands alone before the kind.
        if (where == 0) {
            named ? line.text.Format(L"%s-%03d %s", name, static_cast<int>(row), k)
                  : line.text.Format(L"%04d-%03d %s", page, static_cast<int>(row), k);
        } else if (where == 1) {
            const wchar_t* c = cell;
            named ? line.text.Format(L"%s-%s %s", name, c, k) : line.text.Format(L"%04d-%s %s", page, c, k);
        } else {
            named ? line.text.Format(L"%s %s", name, k) : line.text.Format(L"%04d %s", page, k);
        }
        lines.push_back(line);
    }
    return lines;
}

int CReferenceQueries::FillReferenceListBox(const CString& key, CListBox& list) const
{
    // Lines are added to what the box already holds. The index returned by AddString is used
    // because a sorted box may not put the line last, and a negative one means it was not added.
    // The item data is the entry's serial, not its pointer, so it cannot be read the way
    // KvJumpToListedReference reads a row.
    for (const KvReferenceLine& line : MakeReferenceList(key)) {
        const int at = list.AddString(line.text);
        if (at >= 0)
            list.SetItemData(at, static_cast<DWORD_PTR>(line.entry->GetSerial()));
    }
    return 0;
}

// ---- I/O references ----

namespace {

bool IsIoEntry(const CReference& e, const wchar_t* code, const CString& name, const CString& group)
{
    return e.Code == code && CString(e.Name) == name && CString(e.Address) == group;
}

// The first I/O entry of a page record (the last one with fromTail), leaving
// out the entries on half skipHalf of page skipPage (skipHalf 0: none); every
// from/to query walks a record this way.
const CReference* FindIoEntry(const CRefManager& record, const wchar_t* code, const CString& name,
                              const CString& group, bool fromTail = false, int skipPage = 0, int skipHalf = 0)
{
    const CObList& list = record.m_RefList;
    for (POSITION e = fromTail ? list.GetTailPosition() : list.GetHeadPosition(); e;) {
        const auto* entry = static_cast<const CReference*>(fromTail ? list.GetPrev(e) : list.GetNext(e));
        if (!IsIoEntry(*entry, code, name, group))
            continue;
        // The half is left out on skipPage alone: with page 5 and half 2, an entry on half 2 of
        // page 4 still counts.
        if (skipHalf != 0 && record.m_nPage == skipPage &&
            GetPageHalfOfPoint(&record.m_PageInfo, entry->Position.x) == skipHalf)
            continue;
        return entry;
    }
    return nullptr;
}

}  // namespace

CString CReferenceQueries::FormatFromReferenceText(int page, const CDoublePoint& point, const CPageInfo& info) const
{
    const KvPositionForm form =
        m_doc.m_ZbnHeader.englishFromTo != 0 ? KvPositionForm::FromEnglish : KvPositionForm::FromJapanese;
    return KvMakePositionText(info, page, point, ZbnText(m_doc.m_ZbnHeader.formFrom), form, FALSE, nullptr, nullptr,
                              nullptr, &m_doc);
}

CString CReferenceQueries::FormatToReferenceText(int page, const CDoublePoint& point, const CPageInfo& info) const
{
    const KvPositionForm form =
        m_doc.m_ZbnHeader.englishFromTo != 0 ? KvPositionForm::ToEnglish : KvPositionForm::ToJapanese;
    return KvMakePositionText(info, page, point, ZbnText(m_doc.m_ZbnHeader.formTo), form, FALSE, nullptr, nullptr,
                              nullptr, &m_doc);
}

// Method 0 takes the first From or all To entries of the document, 1 the nearest page in one
// direction, 3 the order of the name map's list, and any other value, 2 included, the paired
// search. The half matters to method 1 and the paired search, the point to method 3 alone. Each
// search empties text first, so it is empty on FALSE.
BOOL CReferenceQueries::GetReferenceText(int method, BOOL from, const CString& name, const CString& group, int page,
                                         int half, const CDoublePoint& point, CString& text) const
{
    switch (method) {
    case 0:
        return from ? GetFromReferenceText(name, group, text) : GetToReferenceText(name, group, text);
    case 1:
        return from ? GetFromReferenceTextOrdered(name, group, page, half, text)
                    : GetToReferenceTextOrdered(name, group, page, half, text);
    case 3:
        return from ? GetFromReferenceTextListed(name, group, page, point, text)
                    : GetToReferenceTextListed(name, group, page, point, text);
    default:
        return from ? GetFromReferenceTextPaired(name, group, page, half, text)
                    : GetToReferenceTextPaired(name, group, page, half, text);
    }
}

BOOL CReferenceQueries::GetFromReferenceText(const CString& name, const CString& group, CString& text) const
{
    text.Empty();
    for (POSITION pos = m_doc.m_RefManagers.GetHeadPosition(); pos;) {
        const auto* record = static_cast<const CRefManager*>(m_doc.m_RefManagers.GetNext(pos));
        if (const CReference* entry = FindIoEntry(*record, L"*IS", name, group)) {
            text = FormatFromReferenceText(record->m_nPage, entry->Position, record->m_PageInfo);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CReferenceQueries::GetToReferenceText(const CString& name, const CString& group, CString& text) const
{
    text.Empty();
    BOOL found = FALSE;
    for (POSITION pos = m_doc.m_RefManagers.GetHeadPosition(); pos;) {
        const auto* record = static_cast<const CRefManager*>(m_doc.m_RefManagers.GetNext(pos));
        for (POSITION e = record->m_RefList.GetHeadPosition(); e;) {
            const auto* entry = static_cast<const CReference*>(record->m_RefList.GetNext(e));
            if (!IsIoEntry(*entry, L"*ID", name, group))
                continue;
            if (found)
                text += L"\r\n";
            text += FormatToReferenceText(record->m_nPage, entry->Position, record->m_PageInfo);
            found = TRUE;
        }
    }
    return found;
}

// Finds the partner on the nearest page in one direction: a From looks at its own page and earlier
// ones, a To at its own and later ones. All records are visited and the nearest hit is kept, so
// they need not be in page order. For a From on page 5 with sources on pages 2, 4 and 7, page 2 is
// taken, then replaced by 4, and 7 is skipped.
CReferenceQueries::IoPartner CReferenceQueries::OrderedIoPartner(const CString& name, const CString& group, int page,
                                                                 int half, bool from) const
{
    IoPartner found;
    // On its own page a From is looked for only from half 2, a To only from
    // half 1, and then on the other half.
    const int ownHalf = from ? 2 : 1;
    const int kBeyondLastPage = 9999;
    for (POSITION pos = m_doc.m_RefManagers.GetHeadPosition(); pos;) {
        const auto* record = static_cast<const CRefManager*>(m_doc.m_RefManagers.GetNext(pos));
        const int p = record->m_nPage;
        // A From on half 2 of page 5 can thus take a source on half 1 of that page, while one on
        // half 1 starts with page 4.
        if ((from ? p > page : p < page) || (p == page && half != ownHalf))
            continue;
        const bool nearer = from ? found.record == nullptr || p > found.record->m_nPage
                                 : p < (found.record != nullptr ? found.record->m_nPage : kBeyondLastPage);
        if (!nearer)
            continue;
        // The find is replaced only when this record has a matching entry, so a nearer page
        // without one does not displace a farther page that has one.
        if (const CReference* entry = FindIoEntry(*record, from ? L"*IS" : L"*ID", name, group, false, page,
                                                  ownHalf))
            found = {entry, record};
    }
    return found;
}

BOOL CReferenceQueries::PartnerText(const IoPartner& partner, bool from, CString& text) const
{
    text.Empty();
    if (partner.entry == nullptr)
        return FALSE;
    const int page = partner.record->m_nPage;
    text = from ? FormatFromReferenceText(page, partner.entry->Position, partner.record->m_PageInfo)
                : FormatToReferenceText(page, partner.entry->Position, partner.record->m_PageInfo);
    return TRUE;
}

BOOL CReferenceQueries::GetFromReferenceTextOrdered(const CString& name, const CString& group, int page, int half,
                                                    CString& text) const
{
    return PartnerText(OrderedIoPartner(name, group, page, half, true), true, text);
}

BOOL CReferenceQueries::GetToReferenceTextOrdered(const CString& name, const CString& group, int page, int half,
                                                  CString& text) const
{
    return PartnerText(OrderedIoPartner(name, group, page, half, false), false, text);
}

// Looks back from the last record for the latest source before the place, and only if there is
// none looks ahead from the own page. Asked from page 5, sources on pages 2 and 8 give page 2; a
// source on page 8 alone gives page 8. The first hit ends each pass, so nearest holds only while
// the records are in page order.
BOOL CReferenceQueries::GetFromReferenceTextPaired(const CString& name, const CString& group, int page, int half,
                                                   CString& text) const
{
    text.Empty();
    const CObList& records = m_doc.m_RefManagers;
    for (POSITION pos = records.GetTailPosition(); pos;) {
        const auto* record = static_cast<const CRefManager*>(records.GetPrev(pos));
        const int p = record->m_nPage;
        if (p > page || (p == page && half != 2))
            continue;
        if (const CReference* entry = FindIoEntry(*record, L"*IS", name, group, true, page, 2)) {
            text = FormatFromReferenceText(p, entry->Position, record->m_PageInfo);
            return TRUE;
        }
    }
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const auto* record = static_cast<const CRefManager*>(records.GetNext(pos));
        // This pass includes the own page and leaves out no half, so a source there that the first
        // pass skipped can be taken now.
        if (record->m_nPage < page)
            continue;
        if (const CReference* entry = FindIoEntry(*record, L"*IS", name, group)) {
            text = FormatFromReferenceText(record->m_nPage, entry->Position, record->m_PageInfo);
            return TRUE;
        }
    }
    return FALSE;
}

// With exactly one source and several destinations the text lists all the destinations. Otherwise
// it holds one: the nearest ahead as in the ordered search, or failing that the last one on the
// own page or before. One source with destinations on pages 3 and 6 gives two lines; with two
// sources, a To asked from page 4 gives page 6 alone.
BOOL CReferenceQueries::GetToReferenceTextPaired(const CString& name, const CString& group, int page, int half,
                                                 CString& text) const
{
    text.Empty();
    int sources = 0;
    int destinations = 0;
    if (const CObList* entries = EntriesOf(MakeIoReferenceKey(name, group))) {
        for (POSITION pos = entries->GetHeadPosition(); pos;) {
            const auto* entry = static_cast<const CReference*>(entries->GetNext(pos));
            sources += entry->Code == L"*IS" ? 1 : 0;
            destinations += entry->Code == L"*ID" ? 1 : 0;
        }
    }
    if (sources == 1 && destinations > 1)
        return GetToReferenceText(name, group, text);
    if (GetToReferenceTextOrdered(name, group, page, half, text))
        return TRUE;
    const CObList& records = m_doc.m_RefManagers;
    for (POSITION pos = records.GetTailPosition(); pos;) {
        const auto* record = static_cast<const CRefManager*>(records.GetPrev(pos));
        if (record->m_nPage > page)
            continue;
        if (const CReference* entry = FindIoEntry(*record, L"*ID", name, group, true)) {
            text = FormatToReferenceText(record->m_nPage, entry->Position, record->m_PageInfo);
            return TRUE;
        }
    }
    return FALSE;
}

// Goes by the order of the name map's list instead of by page halves: a From walks it backwards, a
// To forwards. If the list holds a source on page 2, a source on page 5, the own destination on
// page 5 and a source on page 8, a From passes page 8, meets its own entry and takes the source on
// page 5.
CReferenceQueries::IoPartner CReferenceQueries::ListedIoPartner(const CString& name, const CString& group, int page,
                                                                const CDoublePoint& point, bool from) const
{
    const CObList* entries = EntriesOf(MakeIoReferenceKey(name, group));
    if (entries == nullptr)
        return {};
    const wchar_t* own = from ? L"*ID" : L"*IS";
    const wchar_t* partner = from ? L"*IS" : L"*ID";
    bool passedOwn = false;
    for (POSITION pos = from ? entries->GetTailPosition() : entries->GetHeadPosition(); pos;) {
        const auto* entry = static_cast<const CReference*>(from ? entries->GetPrev(pos) : entries->GetNext(pos));
        // Page and point must equal the stored ones exactly. If the own entry is not met, only
        // partners on earlier pages (From) or later pages (To) qualify.
        if (entry->Code == own && entry->Page == page && entry->Position == point) {
            passedOwn = true;
            continue;
        }
        if (entry->Code != partner || !(passedOwn || (from ? entry->Page < page : entry->Page > page)))
            continue;
        // A partner whose page has no record cannot be turned into text, so the walk goes on to
        // the next one.
        if (const CRefManager* record = RecordOf(entry->Page))
            return {entry, record};
    }
    return {};
}

BOOL CReferenceQueries::GetFromReferenceTextListed(const CString& name, const CString& group, int page,
                                                   const CDoublePoint& point, CString& text) const
{
    return PartnerText(ListedIoPartner(name, group, page, point, true), true, text);
}

BOOL CReferenceQueries::GetToReferenceTextListed(const CString& name, const CString& group, int page,
                                                 const CDoublePoint& point, CString& text) const
{
    return PartnerText(ListedIoPartner(name, group, page, point, false), false, text);
}

// Appends to text without emptying it, with a line break after whatever is already there; the
// result counts only the positions added here. Hidden entries and entries whose page has no record
// are neither listed nor counted.
int CReferenceQueries::GetDeviceReferenceText(const CString& key, CString& text, int page, int row,
                                              int column) const
{
    const CObList* entries = EntriesOf(key);
    if (entries == nullptr)
        return 0;
    int count = 0;
    const CString format = ZbnText(m_doc.m_ZbnHeader.formDE);
    for (POSITION pos = entries->GetHeadPosition(); pos;) {
        const auto* entry = static_cast<const CReference*>(entries->GetNext(pos));
        if (entry->Hidden || !IsDsOrDtAttribute(entry->Code))
            continue;
        const CRefManager* record = RecordOf(entry->Page);
        if (record == nullptr)
            continue;
        WORD r = 0;
        WORD c = 0;
        const CString position = KvMakePositionText(record->m_PageInfo, entry->Page, entry->Position, format,
                                                    KvPositionForm::Device, TRUE, &r, &c, nullptr, &m_doc);
        // The own place is compared by page, row and column, not by point, so every entry that
        // shares all three with the caller is left out.
        if (entry->Page == page && r == row && c == column)
            continue;
        if (!text.IsEmpty())
            text += L"\r\n";
        text += position;
        ++count;
    }
    return count;
}
