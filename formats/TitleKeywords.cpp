/*
 * Turns a title keyword into the text a page shows for it. Both page entry points gather the
 * header, page, page records and path through PageSource and pass them to KvExpandTitleKeyword.
 * That tries the built-in keywords first, then the user keys of the drawing's header, and last
 * blanks what merely has the shape of a keyword. TRUE may come with an empty text, while FALSE
 * leaves the output untouched. Batch data, when present, takes the place of program settings and
 * the document path for several values.
 */
#include "formats/TitleKeywords.h"

#include "common/DateText.h"
#include "common/NumberText.h"
#include "common/PathNames.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "outside/streamer/PcTable.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"
#include "settings/UserSetClass.h"

#include <cwctype>
#include <functional>

namespace {

// The row with the empty keyword ends the table and must stay last, since KvIsSystemTitleKeyword
// walks until it meets it. The table holds no values: a keyword gets its text from a branch in
// KvExpandTitleKeyword.
const KvTitleKeywordRow kTable[] = {
    {L"*AP", 25118},  {L"*AT", 25119},  {L"*CD", 25120},  {L"*CS", 25121},  {L"*DN", 25122},
    {L"*DP", 25123},  {L"*DV", 25124},  {L"*ED", 25125},  {L"*OD", 25126},  {L"*PC", 25127},
    {L"*PE", 25128},  {L"*PG", 25129},  {L"*PL", 25130},  {L"*PN", 25131},  {L"*PO", 25132},
    {L"*SC", 25133},  {L"*ST", 25134},  {L"*TP", 25135},  {L"*ZP", 25136},  {L"*MID", 25137},
    {L"*WNO", 25138}, {L"*DNO", 25139}, {L"*PNO", 25140}, {L"*MNO", 25141}, {L"*DDS", 25142},
    {L"*DC1", 25143}, {L"*DC2", 25144}, {L"*DC3", 25145}, {L"*PDS", 25146}, {L"*PRN", 25147},
    {L"*PPE", 25148}, {L"*RM1", 25149}, {L"*RM2", 25150}, {L"*RM3", 25151}, {L"*RM4", 25152},
    {L"*RM5", 25153}, {L"*DCC", 25154}, {L"*DNC", 25155}, {L"*ZPC", 25156}, {L"*PCB", 25157},
    {L"*PCN", 25158}, {L"*PCM", 25159}, {L"*PCP", 25160}, {L"*PGZ", 25161}, {L"*PNB", 25162},
    {L"*FNE", 25163}, {L"*FNM", 25164}, {L"", 0},
};

// "position/total" of the page among the records that match, counted in list
// order; the position is 0 when the page is not among them. With
// emptyWhenMissing that case gives no text at all.
CString PageFraction(const CObList* records, int page, const std::function<bool(const CPageInfo&)>& match,
                     bool emptyWhenMissing)
{
    if (records == nullptr)
        return CString();
    int position = 0;
    int total = 0;
    for (POSITION pos = records->GetHeadPosition(); pos;) {
        const auto* m = static_cast<const CRefManager*>(records->GetNext(pos));
        if (!match(m->m_PageInfo))
            continue;
        ++total;
        // With classes 1, 2, 1 on pages 1 to 3, page 3 matched on class 1 gives "2/2". If two
        // matching records carry the same page number, the later one sets the position.
        if (m->m_nPage == page)
            position = total;
    }
    CString text;
    if (position != 0 || !emptyWhenMissing)
        text.Format(L"%d/%d", position, total);
    return text;
}

// Finds the first record with the page number, or null. The pointer leads into the list's own
// record, so it holds only while that record exists.
const CPageInfo* OwnRecord(const CObList* records, int page)
{
    if (records == nullptr)
        return nullptr;
    for (POSITION pos = records->GetHeadPosition(); pos;) {
        const auto* m = static_cast<const CRefManager*>(records->GetNext(pos));
        if (m->m_nPage == page)
            return &m->m_PageInfo;
    }
    return nullptr;
}

const CUserSetClass* PageClass(int number)
{
    const SettingsAppServices& services = GetSettingsAppServices();
    // The lookup may be unset; *PCN and *PCM then come out empty, as they do for an unknown class.
    return services.pageClass ? services.pageClass(number) : nullptr;
}

CString DateValue(const ZbnHeaderED& header, std::int64_t time)
{
    return FormatDateText(time, KvTitleDateFormatRow(header.dateForm));
}

// The changing-number part of *DCC, *DNC and *ZPC: empty when none is shown.
CString ChangingNumberText(const ZbnHeaderED& header, const CPageInfo& page, int dcnndiz)
{
    // A nonzero kind treats the number as a character code: 66 gives "B", and anything outside A
    // to Z gives nothing. Kind 0 prints it in decimal, and there a nonzero dcnndiz suppresses a 0
    // that would otherwise show as "0".
    const WORD n = page.m_nChangingNo;
    CString text;
    if (header.changingNumberKind != 0) {
        if (n >= L'A' && n <= L'Z')
            text.Format(L"%c", static_cast<wchar_t>(n));
        return text;
    }
    if (n == 0 && dcnndiz != 0)
        return text;
    text.Format(L"%d", static_cast<int>(n));
    return text;
}

// Exactly three characters: an asterisk, a letter, then a letter or digit. *X1 passes; *1X and the
// four-character *RM9 do not.
bool IsKeywordShape(const CString& candidate)
{
    return candidate.GetLength() == 3 && candidate[0] == L'*' && std::iswalpha(static_cast<wint_t>(candidate[1])) &&
           std::iswalnum(static_cast<wint_t>(candidate[2]));
}

}  // namespace

const KvTitleKeywordRow* KvTitleKeywordTable()
{
    return kTable;
}

bool KvIsSystemTitleKeyword(const CString& text)
{
    for (const KvTitleKeywordRow* row = kTable; row->keyword[0] != L'\0'; ++row) {
        if (text == row->keyword)
            return true;
    }
    return false;
}

int KvTitleDateFormatRow(int code)
{
    return code >= 0 && code < kDateFormatCount ? code : 0;
}

BOOL KvExpandTitleKeyword(const KvTitleKeywordSourceData& data, const CString& candidate, CString& out)
{
    if (data.header == nullptr || data.page == nullptr)
        return FALSE;
    const ZbnHeaderED& h = *data.header;
    const CPageInfo& p = *data.page;
    const CString k = candidate;
    // Storing the value and answering TRUE in one step keeps the two together: out changes only
    // when the candidate is recognised.
    auto set = [&out](const CString& value) {
        out = value;
        return TRUE;
    };
    const CString drawingName = ZbnText(h.drawingName);
    const CString paddedPage = FormatZeroPadded(data.pageNumber, h.digitsZP);

    // Header texts.
    struct HeaderText {
        const wchar_t* keyword;
        CString value;
    };
    // Keywords are compared as whole texts, so *DN cannot catch *DNO and the order of these rows
    // does not matter.
    const HeaderText headerTexts[] = {
        {L"*DN", drawingName},
        {L"*CS", ZbnText(h.customer)},
        {L"*MID", ZbnText(h.managementId)},
        {L"*DNO", ZbnText(h.drawingNumber)},
        {L"*WNO", ZbnText(h.orderNumber)},
        {L"*PNO", ZbnText(h.productNumber)},
        {L"*MNO", ZbnText(h.machineNumber)},
        {L"*DDS", ZbnText(h.designer)},
        {L"*DC1", ZbnText(h.comment[0])},
        {L"*DC2", ZbnText(h.comment[1])},
        {L"*DC3", ZbnText(h.comment[2])},
    };
    for (const HeaderText& t : headerTexts) {
        if (k == t.keyword)
            return set(t.value);
    }
    // Page texts.
    const struct {
        const wchar_t* keyword;
        const CString* value;
    } pageTexts[] = {
        {L"*PN", &p.m_strPageName},  {L"*RM1", &p.m_strComment[0]}, {L"*RM2", &p.m_strComment[1]},
        {L"*RM3", &p.m_strComment[2]}, {L"*RM4", &p.m_strComment[3]}, {L"*RM5", &p.m_strComment[4]},
        {L"*AP", &p.m_strComment[4]}, {L"*PDS", &p.m_strDrafter},     {L"*PRN", &p.m_strReviser},
        {L"*DV", &p.m_strDeviceCode}, {L"*ST", &p.m_strSheetName},   {L"*SC", &p.m_strScale},
        {L"*PL", &p.m_strPlcLabel},  {L"*SDN", &p.m_strSourceDrawing}, {L"*BDN", &p.m_strBasicDrawingNo},
    };
    for (const auto& t : pageTexts) {
        if (k == t.keyword)
            return set(*t.value);
    }
    // Dates.
    if (k == L"*CD")
        return set(DateValue(h, h.createdTime));
    if (k == L"*ED")
        return set(DateValue(h, h.editedTime));
    if (k == L"*PC")
        return set(DateValue(h, p.m_tmCreate));
    if (k == L"*PE")
        return set(DateValue(h, p.m_tmUpdate));
    if (k == L"*PPE")
        return set(DateValue(h, p.m_tmPrint));
    if (k == L"*OD")
        return set(DateValue(h, GetCurrentDateTime()));
    // Page numbers.
    if (k == L"*PG")
        return set(FormatZeroPadded(data.pageNumber, h.digitsPG));
    if (k == L"*PGZ")
        return set(FormatZeroPadded(data.pageNumber, 0));
    if (k == L"*TP") {
        // A batch total of 0 counts as not given and falls back to the header's page count.
        const int total = data.batch && data.batch->totalPages != 0 ? data.batch->totalPages : h.pageCount;
        return set(FormatZeroPadded(total, h.digitsTP));
    }
    if (k == L"*ZP")
        return set(drawingName + paddedPage);
    // Changing number.
    if (k == L"*DCC" || k == L"*DNC" || k == L"*ZPC") {
        const CString number =
            ChangingNumberText(h, p, data.batch ? data.batch->dcnndiz : TheProgramSettings().disp.dcnndiz);
        if (k == L"*DCC")
            return set(number);
        CString value = k == L"*DNC" ? drawingName : drawingName + paddedPage;
        // Under documentEntry a numeric 0 is left out even when dcnndiz lets it show. With drawing
        // name A12 and such a 0, *DNC gives "A12" there and "A12-0" otherwise, while *DCC,
        // answered above, gives "0" in both cases. Number 3 gives "A12-3" either way.
        const bool zeroLeftOut = data.documentEntry && h.changingNumberKind == 0 && p.m_nChangingNo == 0;
        if (!number.IsEmpty() && !zeroLeftOut)
            value += L"-" + number;
        return set(value);
    }
    if (k == L"*PO") {
        CString value;
        // Continuation sheet 2 of a batch gives "-2". Outside a batch, or with sheet 0, the text
        // is empty but the keyword still counts as recognised.
        if (data.batch && data.batch->continuationSheet != 0)
            value.Format(L"-%d", data.batch->continuationSheet);
        return set(value);
    }
    if (k == L"*AT") {
        // The kind is taken from the page's record in the list and not from data.page, so the page
        // meets its own test and its position is at least 1.
        const CPageInfo* own = OwnRecord(data.refManagers, data.pageNumber);
        if (own == nullptr)
            return set(CString());
        const WORD type = own->pageKind;
        return set(PageFraction(
            data.refManagers, data.pageNumber, [type](const CPageInfo& r) { return r.pageKind == type; }, false));
    }
    if (k == L"*DP") {
        const CPageInfo* own = OwnRecord(data.refManagers, data.pageNumber);
        if (own == nullptr || own->m_strDeviceCode.IsEmpty())
            return set(CString());
        const CString code = own->m_strDeviceCode;
        // A document entry counts ab1 and AB1 as one device code; otherwise they are counted
        // apart.
        const bool ignoreCase = data.documentEntry;
        return set(PageFraction(data.refManagers, data.pageNumber, [&code, ignoreCase](const CPageInfo& r) {
            return ignoreCase ? r.m_strDeviceCode.CompareNoCase(code) == 0 : r.m_strDeviceCode == code;
        }, false));
    }
    if (k == L"*PCB" || k == L"*PCN" || k == L"*PCM" || k == L"*PCP") {
        const int number = p.m_nClassNo;
        const int enableClass0 = data.batch ? data.batch->enableClass0 : TheProgramSettings().disp.enableClass0;
        // Class 0 is treated like any other class only when enableClass0 is set; otherwise all
        // four keywords are blank for it.
        if (number == 0 && enableClass0 == 0)
            return set(CString());
        CString value;
        if (k == L"*PCB") {
            value.Format(L"%d", number);
        } else if (k == L"*PCP") {
            // Here the class comes from data.page, so the list may hold no matching record for the
            // page. The text is then empty instead of "0/n".
            value = PageFraction(
                data.refManagers, data.pageNumber, [number](const CPageInfo& r) { return r.m_nClassNo == number; },
                true);
        } else if (const CUserSetClass* c = PageClass(number)) {
            value = k == L"*PCN" ? c->m_strName : c->m_strSign;
        }
        return set(value);
    }
    if (k == L"*PNB") {
        const int type = CPcTable::GetType(h.plcType);
        CString value;
        // The program number is stored from 0 and shown from 1, so a stored 0 gives "1". Other PLC
        // types give an empty text.
        if (type == 3 || type == 4 || type == 38)
            value.Format(L"%d", p.m_nProgramNo + 1);
        return set(value);
    }
    // The batch printer's document is a temporary copy: the name comes
    // from its settings.
    const CString& named = data.batch ? data.batch->fileName : data.documentPath;
    // *FNE uses the batch name as it stands, while a document path is first cut down to its file
    // name. *FNM goes through GetFileBaseName in both cases.
    if (k == L"*FNE")
        return set(data.batch ? named : GetFileNameOfPath(named));
    if (k == L"*FNM")
        return set(GetFileBaseName(named));
    // User keys come after every system keyword, so they never hide one.
    for (const ZbnUserEntry& entry : h.userEntry) {
        if (k == ZbnText(entry.key))
            return set(ZbnText(entry.value));
    }
    // What no user key has matched either ends here: *XY has the keyword shape and is blanked,
    // while other text, *RM9 included, answers FALSE.
    if (IsKeywordShape(k))
        return set(CString());
    return FALSE;
}

namespace {

KvTitleKeywordSourceData PageSource(const CLentraxDoc& doc, const CDataContainer& page, int pageNumber)
{
    // The result holds pointers into doc and page and must not outlive either. batch and
    // documentEntry stay at their defaults.
    KvTitleKeywordSourceData data;
    data.header = &doc.m_ZbnHeader;
    data.page = &page.m_PageInfo;
    data.pageNumber = pageNumber;
    data.refManagers = &doc.m_RefManagers;
    data.documentPath = doc.GetPathName();
    return data;
}

}  // namespace

BOOL KvExpandPageTitleKeyword(const CLentraxDoc& doc, const CDataContainer& page, int pageNumber,
                              const CString& candidate, CString& out)
{
    return KvExpandTitleKeyword(PageSource(doc, page, pageNumber), candidate, out);
}

BOOL KvExpandDocumentTitleKeyword(CLentraxDoc& doc, int page, const CString& candidate, CString& out)
{
    const CDataContainer* container = doc.GetPageData(page);
    if (container == nullptr)
        return FALSE;
    KvTitleKeywordSourceData data = PageSource(doc, *container, page);
    // Selects the document variants: a numeric changing number of 0 drops out of *DNC and *ZPC,
    // and *DP ignores case.
    data.documentEntry = true;
    return KvExpandTitleKeyword(data, candidate, out);
}
