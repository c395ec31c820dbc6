/*
 * Compares two drawings device by device: the pages of both are grouped by device code, the
 * devices are paired, and their pages are then compared in step. Compare opens both files, builds
 * the device lists and the row order, runs CompareDevice for each row, then sorts the findings and
 * writes the summary. Within a pair of pages, symbols are matched by grid cell and number, option
 * areas by their key, and what the comparison page has left over is reported last. Findings go to
 * m_pMismatches when a list is set and to the device log when one is open; the two outputs are
 * independent. The current device, both open files and the sets of matched entities are members,
 * so one object runs one comparison at a time.
 */
#include "exchange/DeviceCompare.h"

#include "common/EntityCopy.h"
#include "common/LoadText.h"
#include "common/NumberText.h"
#include "common/PageGrid.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/win/WinApi.h"
#include "symbols/SymbolAttributes.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <cmath>

// The page entries belong to the device: KvAddDevicePage and KvPairDevices allocate them and
// nothing else deletes them. Taking an entry out of m_Pages therefore means taking over its
// deletion too.
CDeviceInfo::~CDeviceInfo()
{
    while (!m_Pages.IsEmpty())
        delete m_Pages.RemoveHead();
}

namespace {

// The comparison's texts, in the interface's language: its messages, its
// findings and the fixed texts of its logs.
enum : UINT {
    IDS_DEV_STANDARD = 29005,
    IDS_DEV_COMPARISON = 29006,
    IDS_DEV_NO_DIFFERENCE = 29017,
    // From here the ids run on by one from 29200, so a name's place in the list fixes the text it
    // loads: IDS_DEV_STANDARD_NOT_READ is 29201, IDS_DEV_NO_DEVICE_CODES 29204. A name inserted in
    // the middle shifts those after it away from their table entries.
    IDS_DEV_STANDARD_NOT_OPENED = 29200,
    IDS_DEV_STANDARD_NOT_READ,
    IDS_DEV_COMPARISON_NOT_OPENED,
    IDS_DEV_COMPARISON_NOT_READ,
    IDS_DEV_NO_DEVICE_CODES,
    IDS_DEV_STANDARD_NO_DEVICE_CODE,
    IDS_DEV_COMPARISON_NO_DEVICE_CODE,
    IDS_DEV_PAGE_NAME_DIFFERS,
    IDS_DEV_DEVICE_CODE_DIFFERS,
    IDS_DEV_PAGE_KIND_DIFFERS,
    IDS_DEV_SYMBOL_FILE_DIFFERS,
    IDS_DEV_PAPER_DIFFERS,
    IDS_DEV_FORMAT_DIFFERS,
    IDS_DEV_COLUMN_STEP_DIFFERS,
    IDS_DEV_ROW_STEP_DIFFERS,
    IDS_DEV_CHANGE_NONE,
    IDS_DEV_CHANGE_ADDED,
    IDS_DEV_CHANGE_DELETED,
    IDS_DEV_CHANGE_PAGES_AND_DIFFERENCES,
    IDS_DEV_CHANGE_PAGES,
    IDS_DEV_CHANGE_DIFFERENCES,
    IDS_DEV_SPLIT_STANDARD,
    IDS_DEV_SPLIT_COMPARISON,
    IDS_DEV_DEVICE_DELETED,
    IDS_DEV_DEVICE_ADDED,
    IDS_DEV_PAGE_COUNT_DIFFERS,
    IDS_DEV_STANDARD_ENDS,
    IDS_DEV_COMPARISON_ENDS,
    IDS_DEV_ENDS,
    IDS_DEV_PAGE_NOT_READ,
    IDS_DEV_NO_DATA,
    IDS_DEV_STANDARD_READ_ERROR,
    IDS_DEV_COMPARISON_READ_ERROR,
    IDS_DEV_STANDARD_NO_DATA,
    IDS_DEV_COMPARISON_NO_DATA,
    IDS_DEV_TEXT,
    IDS_DEV_MISMATCH,
    IDS_DEV_TEXT_MISMATCH,
    IDS_DEV_TEXT_DELETED,
    IDS_DEV_SYMBOL_NUMBER,
    IDS_DEV_SYMBOL_NUMBER_MISMATCH,
    IDS_DEV_SYMBOL_DELETED,
    IDS_DEV_CONDITION_DELETED,
    IDS_DEV_OPTION_DELETED,
    IDS_DEV_OPTION_PLACE_DIFFERS,
    IDS_DEV_OPTION_WIDTH_DIFFERS,
    IDS_DEV_OPTION_HEIGHT_DIFFERS,
    IDS_DEV_OPTION_ENABLED_DIFFERS,
    IDS_DEV_SYMBOL_ADDED,
    IDS_DEV_OPTION_ADDED,
    IDS_DEV_LOG_RANGE,
    IDS_DEV_LOG_DEVICE_CODE,
    IDS_DEV_LOG_COLUMNS,
    IDS_DEV_LOG_SUMMARY_COLUMNS,
    IDS_DEV_LOG_CHANGED_MARK,
};

CString DevText(UINT id) { return KvLoadText(id); }

// A text of the table with its arguments filled in.
template <class... Args>
CString DevFormat(UINT id, Args... args)
{
    // The arguments go through a printf-style Format, which can't check them: their number, order
    // and type must fit the table text in each language. Strings are passed as GetString()
    // pointers, not as CString objects.
    CString text;
    text.Format(KvLoadText(id), args...);
    return text;
}

// Returns the first device with exactly this code, case included, or null. KvAddDevicePage relies
// on this to keep one entry per code, so later lookups by code are unambiguous.
CDeviceInfo* DevFindDevice(const CObList& devices, const CString& code)
{
    for (POSITION at = devices.GetHeadPosition(); at != nullptr;) {
        auto* device = static_cast<CDeviceInfo*>(devices.GetNext(at));
        if (device->m_strDevice == code)
            return device;
    }
    return nullptr;
}

// Deletes through the CObject pointer, whose virtual destructor runs the real type's cleanup; a
// CDeviceInfo takes its page entries with it. The list itself ends up empty and usable.
void DevFreeList(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

CString DevNumber(int n)
{
    CString text;
    text.Format(L"%d", n);
    return text;
}

CString DevQuoted(const CString& text)
{
    return L"\"" + text + L"\"";
}

// Used on both sides before texts are compared, so two values that differ just in their line
// breaks count as equal.
CString DevWithoutLf(const CString& text)
{
    CStringEx t(text.GetString());
    t.RemoveLfCode();
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------
// Devices, pairing and order

void KvAddDevicePage(CObList& devices, int page, const CPageInfo& info)
{
    // The page is added to the device with the same code, or starts a new device at the tail, so
    // devices stand in the order of their first pages. Pages must come in ascending order, because
    // the first call fixes m_nFirstPage and each later one moves m_nLastPage.
    auto* entry = new CDevicePageInfo;
    entry->m_PageInfo = info;
    entry->m_nPage = page;
    CDeviceInfo* device = DevFindDevice(devices, info.m_strDeviceCode);
    if (device == nullptr) {
        device = new CDeviceInfo;
        device->m_strDevice = info.m_strDeviceCode;
        device->m_nFirstPage = page;
        devices.AddTail(device);
    }
    device->m_nLastPage = page;
    // Counted from the device's first page, including pages of other devices in between: for a
    // device on pages 5 and 7, page 7 gets number 3, not 2.
    entry->m_nDevicePage = page - device->m_nFirstPage + 1;
    device->m_Pages.AddTail(entry);
}

// Makes the comparison list cover both drawings. The first pass marks comparison devices that have
// a standard partner and inserts a placeholder for a standard device without one; the second pass
// marks as added those the standard drawing lacks. Afterwards a walk over the comparison list
// alone meets the devices of both sides.
void KvPairDevices(CObList& standard, CObList& comparison)
{
    for (POSITION at = standard.GetHeadPosition(); at != nullptr;) {
        POSITION here = at;
        auto* s = static_cast<CDeviceInfo*>(standard.GetNext(at));
        bool found = false;
        for (POSITION c = comparison.GetHeadPosition(); c != nullptr;) {
            auto* k = static_cast<CDeviceInfo*>(comparison.GetNext(c));
            if (!k->m_bMatched && k->m_strDevice == s->m_strDevice) {
                k->m_bMatched = 1;
                found = true;
                break;
            }
        }
        if (found)
            continue;
        // The placeholder takes over the code and page range of the missing standard device. Its
        // single page entry is no real page: m_nDevicePage holds the standard device's page count,
        // which KvBuildDeviceOrder reads back to tell whether the device was split.
        auto* placeholder = new CDeviceInfo;
        placeholder->m_nKind = CDeviceInfo::kPlaceholder;
        placeholder->m_strDevice = s->m_strDevice;
        placeholder->m_nFirstPage = s->m_nFirstPage;
        placeholder->m_nLastPage = s->m_nLastPage;
        auto* entry = new CDevicePageInfo;
        entry->m_nDevicePage = s->PageCount();
        placeholder->m_Pages.AddTail(entry);
        // Before the first unmatched comparison device that a later standard
        // device names; so a deleted device keeps its standard place.
        POSITION before = nullptr;
        // With standard A, B, C and comparison A, C, device B finds no partner; C is unmatched so
        // far and named later in the standard, so the placeholder goes before it and the list
        // becomes A, B, C. If no such device exists, the placeholder goes to the tail.
        for (POSITION c = comparison.GetHeadPosition(); c != nullptr && before == nullptr;) {
            POSITION cHere = c;
            auto* k = static_cast<CDeviceInfo*>(comparison.GetNext(c));
            if (k->m_bMatched)
                continue;
            POSITION later = here;
            standard.GetNext(later);
            while (later != nullptr) {
                auto* t = static_cast<CDeviceInfo*>(standard.GetNext(later));
                if (t->m_strDevice == k->m_strDevice) {
                    before = cHere;
                    break;
                }
            }
        }
        if (before != nullptr)
            comparison.InsertBefore(before, placeholder);
        else
            comparison.AddTail(placeholder);
    }
    // The second pass uses the same flag on the standard side, so it is cleared first. A
    // placeholder finds its own standard device here and keeps its kind; a device without a
    // partner becomes kAdded.
    for (POSITION s = standard.GetHeadPosition(); s != nullptr;)
        static_cast<CDeviceInfo*>(standard.GetNext(s))->m_bMatched = 0;
    for (POSITION c = comparison.GetHeadPosition(); c != nullptr;) {
        auto* k = static_cast<CDeviceInfo*>(comparison.GetNext(c));
        bool found = false;
        for (POSITION s = standard.GetHeadPosition(); s != nullptr;) {
            auto* d = static_cast<CDeviceInfo*>(standard.GetNext(s));
            if (!d->m_bMatched && d->m_strDevice == k->m_strDevice) {
                d->m_bMatched = 1;
                found = true;
                break;
            }
        }
        if (!found)
            k->m_nKind = CDeviceInfo::kAdded;
    }
}

// Makes one row per comparison device, in list order, so KvPairDevices must have run before:
// without its placeholders the deleted devices would get no row. The rows are allocated here and
// belong to the caller's list.
void KvBuildDeviceOrder(const CObList& standard, const CObList& comparison, CObList& order)
{
    for (POSITION at = comparison.GetHeadPosition(); at != nullptr;) {
        auto* k = static_cast<CDeviceInfo*>(comparison.GetNext(at));
        // Last page minus first page is one less than the page count when the pages are
        // consecutive. Pages 3, 4, 5 give span 2 for 3 pages; pages 3, 4, 7 give span 4 for 3
        // pages, and a span that reaches the count means other pages lie between.
        const int span = k->m_nLastPage - k->m_nFirstPage;
        BYTE flags = 0;
        if (k->m_nKind == CDeviceInfo::kAdded) {
            flags = CDeviceOrder::kAdded;
            if (span >= k->PageCount())
                flags |= CDeviceOrder::kSplitComparison;
        } else if (k->m_nKind == CDeviceInfo::kPlaceholder) {
            flags = CDeviceOrder::kDeleted;
            const auto* entry = static_cast<const CDevicePageInfo*>(k->m_Pages.GetHead());
            if (span >= entry->m_nDevicePage)
                flags |= CDeviceOrder::kSplitStandard;
        } else {
            const CDeviceInfo* s = DevFindDevice(standard, k->m_strDevice);
            if (s == nullptr)
                continue;
            const int sSpan = s->m_nLastPage - s->m_nFirstPage;
            // Spans are compared, not page numbers: a device on pages 1 to 3 in one drawing and 5
            // to 7 in the other has span 2 in both and isn't flagged.
            if (sSpan != span)
                flags |= CDeviceOrder::kSpanDiffers;
            if (sSpan >= s->PageCount())
                flags |= CDeviceOrder::kSplitStandard;
            if (span >= k->PageCount())
                flags |= CDeviceOrder::kSplitComparison;
        }
        auto* row = new CDeviceOrder;
        row->m_strDevice = k->m_strDevice;
        row->m_nFlags = flags;
        order.AddTail(row);
    }
}

// Returns 0 when the two pages can't be compared any further, 1 when they can. A 1 with a message
// left in place is a warning, and the caller still compares the contents. There is one message for
// the pair: a later difference overwrites an earlier one, so a new page name together with a new
// paper size reports the paper.
int KvComparePageRecords(const CPageInfo& a, const CPageInfo& b, CString& message)
{
    message.Empty();
    if (a.m_strPageName != b.m_strPageName)
        message = DevFormat(IDS_DEV_PAGE_NAME_DIFFERS, b.m_strPageName.GetString());
    if (a.m_strDeviceCode != b.m_strDeviceCode)
        message = DevFormat(IDS_DEV_DEVICE_CODE_DIFFERS, b.m_strDeviceCode.GetString());
    if (a.pageKind != b.pageKind) {
        message = DevText(IDS_DEV_PAGE_KIND_DIFFERS);
        return 0;
    }
    // A difference in upper and lower case alone gives a message but leaves the pages comparable,
    // since it still names the same file; any other difference ends the check. The format name
    // below is treated the same way.
    if (a.m_strSymbolLibrary != b.m_strSymbolLibrary) {
        message = DevFormat(IDS_DEV_SYMBOL_FILE_DIFFERS, b.m_strSymbolLibrary.GetString());
        if (a.m_strSymbolLibrary.CompareNoCase(b.m_strSymbolLibrary) != 0)
            return 0;
    }
    if (a.paperKind != b.paperKind) {
        message = DevText(IDS_DEV_PAPER_DIFFERS);
        return 0;
    }
    if (a.m_strFormatName != b.m_strFormatName) {
        message = DevFormat(IDS_DEV_FORMAT_DIFFERS, b.m_strFormatName.GetString());
        if (a.m_strFormatName.CompareNoCase(b.m_strFormatName) != 0)
            return 0;
    }
    // The label steps are checked for page kinds up to 6, the ones DevHasGrid accepts. When both
    // steps differ, the row message replaces the column message.
    if (a.pageKind <= 6) {
        bool comparable = true;
        if (a.labelStep[1] != b.labelStep[1]) {
            message = DevText(IDS_DEV_COLUMN_STEP_DIFFERS);
            comparable = false;
        }
        if (a.labelStep[0] != b.labelStep[0]) {
            message = DevText(IDS_DEV_ROW_STEP_DIFFERS);
            comparable = false;
        }
        if (!comparable)
            return 0;
    }
    return 1;
}

// The table has one entry for each kind from 0 to 9; any other number gives an empty string, which
// leaves the log column blank instead of reading past the table.
CString KvPageKindLetter(int pageKind)
{
    static const wchar_t* const kLetters[] = {L"H", L"S", L"L", L"I", L"O", L"I/O", L"A", L"F", L"P", L"T"};
    if (pageKind < 0 || pageKind > 9)
        return CString();
    return kLetters[pageKind];
}

// Row 3 and column 12 give "0312". The leading zeros make the text sort in grid order for numbers
// below 100; it serves both as the end of the sort key and as the cell identity that
// ReportUnmatched looks for.
CString KvCompareCell::Text() const
{
    CString text;
    text.Format(L"%02d%02d", row, column);
    return text;
}

namespace {

bool DevHasGrid(const CPageInfo& page)
{
    return page.pageKind <= 6 && page.rowCount != 0 && page.columnCount != 0;
}

// Distance in whole units divided by the pitch: 57.9 with pitch 10 gives 5. A point before the
// origin counts as 0 and one beyond the grid is held at count, so the result runs from 0 to count
// inclusive. A zero pitch gives 0 and avoids the division.
int DevRawIndex(double distance, WORD pitch, WORD count)
{
    if (pitch == 0)
        return 0;
    const auto whole = static_cast<WORD>(static_cast<int>(std::max(0.0, distance)));
    return std::min<int>(whole / pitch, count);
}

}  // namespace

// Finds the grid cell of a point and, through the references, also rounds the caller's coordinates
// to 5 decimals. The rounding happens even when the page has no grid and the result is FALSE with
// a default cell. rawRow and rawColumn are plain grid positions and serve for matching; row and
// column are the printed labels and serve for logs and records.
BOOL KvCompareCellOf(const CPageInfo& page, double& x, double& y, KvCompareCell& cell)
{
    x = RoundToDecimals(x, 5);
    y = RoundToDecimals(y, 5);
    cell = KvCompareCell();
    if (!DevHasGrid(page))
        return FALSE;
    int size[2];
    GetPaperSize(page.paperKind, size);
    double originX = page.gridOriginX;
    // Rows are counted downwards from the top while y grows upwards. With paper height 297 and a
    // grid origin of 10, originY is 287; a point at y 257.4 is 29.6 below it, which with pitch 10
    // is raw row 2.
    const double originY = size[1] - page.gridOriginY;
    // In layout 2 the sheet has a right part with an origin of its own, so a point there has its
    // columns counted from that origin and starts again at 0.
    const bool right = page.gridLayout == 2 && x >= originX + page.rightOffset;
    if (right)
        originX += page.rightOffset;
    cell.rawRow = DevRawIndex(originY - y, page.rowPitch, page.rowCount);
    cell.rawColumn = DevRawIndex(x - originX, page.columnPitch, page.columnCount);
    // A step above 1 puts several raw positions under one label: raw row 7 with step 2 is label 3.
    // Steps of 0 and 1 keep the raw value, which also keeps a zero out of the division.
    int row = page.labelStep[0] > 1 ? cell.rawRow / page.labelStep[0] : cell.rawRow;
    int column = page.labelStep[1] > 1 ? cell.rawColumn / page.labelStep[1] : cell.rawColumn;
    // In layout 1 the labels change places after their start values are added. Raw row 4 and raw
    // column 7 with steps of 1 and shown starts of 1 and 10 become 5 and 17, and after the swap
    // row is 17 and column 5. The raw values are left unswapped.
    if (page.gridLayout == 1) {
        if (page.labelShown[0])
            row += page.labelStart[0];
        if (page.labelShown[1])
            column += page.labelStart[1];
        std::swap(row, column);
    } else {
        // Outside layout 1 the start value is added to the row alone, without asking labelShown,
        // and the right part has a start of its own in labelStart[2].
        row += right ? page.labelStart[2] : page.labelStart[0];
    }
    cell.row = row;
    cell.column = column;
    return TRUE;
}

// Order row 2, standard page 15 and cell "0312" give "000200150312". The fixed width makes a plain
// string comparison sort by device, then page, then cell; it holds while the first two numbers
// stay below 10000.
CString KvMismatchSortKey(int orderIndex, int standardPage, const CString& cell)
{
    CString key;
    key.Format(L"%04d%04d%s", orderIndex, standardPage, cell.GetString());
    return key;
}

// Insertion sort that moves the record pointers into a second list and back, so the records
// themselves stay where they are in memory. A record whose device is not in the order gets index 0
// and sorts among the findings of the first device.
void KvSortMismatches(CObList& mismatches, const CObList& order)
{
    auto keyOf = [&order](const CMismatch* m) {
        int index = 0;
        int i = 0;
        for (POSITION at = order.GetHeadPosition(); at != nullptr; ++i) {
            if (static_cast<const CDeviceOrder*>(order.GetNext(at))->m_strDevice == m->m_strDevice) {
                index = i;
                break;
            }
        }
        return KvMismatchSortKey(index, m->m_nStdPage, m->m_strCell);
    };
    CObList sorted;
    std::vector<CString> keys;  // keys of sorted, in its order
    while (!mismatches.IsEmpty()) {
        auto* m = static_cast<CMismatch*>(mismatches.RemoveHead());
        const CString key = keyOf(m);
        POSITION at = sorted.GetHeadPosition();
        size_t i = 0;
        // Passing over equal keys keeps findings of the same cell in the order they were added.
        // keys must stay parallel to sorted: i is the index of the element at the insertion point,
        // and the key goes in at that same index.
        for (; at != nullptr && keys[i].Compare(key) <= 0; ++i)
            sorted.GetNext(at);
        if (at != nullptr)
            sorted.InsertBefore(at, m);
        else
            sorted.AddTail(m);
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(i), key);
    }
    mismatches.AddTail(&sorted);
}

// Turns a row's flags into the text of the summary. The mark is the one that points out changed
// devices; it comes back empty when nothing changed.
CString KvDeviceChangeText(BYTE flags, CString& mark)
{
    // The split flags are taken out first, since a device spread over separate page ranges is not
    // by itself a change. Such a device gets the "none" text and no mark, and the split texts are
    // still appended at the end.
    const BYTE change = flags & ~(CDeviceOrder::kSplitStandard | CDeviceOrder::kSplitComparison);
    CString text;
    mark = DevText(IDS_DEV_LOG_CHANGED_MARK);
    if (change == 0) {
        mark.Empty();
        text = DevText(IDS_DEV_CHANGE_NONE);
    } else if ((change & 0x03) == 0x01) {
        text = DevText(IDS_DEV_CHANGE_ADDED);
    } else if ((change & 0x03) == 0x02) {
        text = DevText(IDS_DEV_CHANGE_DELETED);
    } else if ((change & 0x03) == 0x03) {
        // The low two bits are read as one value from 1 to 3, not as two flags, so 3 means
        // differing page spans rather than added and deleted at once. Only then does kDiffers
        // choose between the two page texts; with low bits of 0 it gives the differences text.
        text = DevText((change & CDeviceOrder::kDiffers) ? IDS_DEV_CHANGE_PAGES_AND_DIFFERENCES : IDS_DEV_CHANGE_PAGES);
    } else {
        text = DevText(IDS_DEV_CHANGE_DIFFERENCES);
    }
    if (flags & CDeviceOrder::kSplitStandard)
        text += DevText(IDS_DEV_SPLIT_STANDARD);
    if (flags & CDeviceOrder::kSplitComparison)
        text += DevText(IDS_DEV_SPLIT_COMPARISON);
    return text;
}

// Both log paths start from the title of the comparison drawing. The device code after the
// underscore keeps a device's log apart from the summary, which has the title alone. The code can
// hold characters taken from the drawing, so it passes through KvLogNamePart like the title.
CString KvDeviceLogPath(const CString& folder, const CString& comparisonPath, const CString& device)
{
    CString path;
    path.Format(L"%s\\%s_%s.xls", folder.GetString(), KvLogNamePart(KvPathTitle(comparisonPath)).GetString(),
                KvLogNamePart(device).GetString());
    return path;
}

CString KvSummaryLogPath(const CString& folder, const CString& comparisonPath)
{
    CString path;
    path.Format(L"%s\\%s.xls", folder.GetString(), KvLogNamePart(KvPathTitle(comparisonPath)).GetString());
    return path;
}

// ---------------------------------------------------------------------------
// The engine

namespace {

// Holds what Compare needs of one drawing and frees the device list when it goes out of scope, on
// early returns too. Placeholders inserted by KvPairDevices live in this list and are freed with
// it.
struct DevDrawing {
    ZbnHeaderED header{};
    CObList devices;
    ~DevDrawing() { DevFreeList(devices); }
};

// Opens and reads a drawing's header and device list; the message of the
// failure otherwise.
bool DevReadDrawing(CFile& file, const CString& path, DevDrawing& drawing, UINT openFailed, UINT readFailed)
{
    // On success the file stays open, because ComparePageContents reads the pages from it later;
    // closing it is then up to the caller. On failure it is left closed and the user has seen the
    // message.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        AfxMessageBox(DevText(openFailed), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CDLL_Rawfile reader;
    if (!reader.ZumenHeaderRead(file)) {
        file.Close();
        AfxMessageBox(DevText(readFailed), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    drawing.header = reader.m_ZbnHeader;
    for (int page = 1; page <= drawing.header.pageCount; ++page) {
        CPageInfo info;
        CDLL_Rawfile pageReader;
        // A page whose record can't be read or has no device code belongs to no device and takes
        // no part in the comparison. It still leaves a gap in the numbering: page 2 without a code
        // between pages 1 and 3 of a device makes that device count as split.
        if (!pageReader.GetPageInfo(file, static_cast<short>(page), info) || info.m_strDeviceCode.IsEmpty())
            continue;
        KvAddDevicePage(drawing.devices, page, info);
    }
    return true;
}

const wchar_t* const DevkCodes[] = {L"*AP", L"*AS", L"*BP", L"*BS", L"*CN", L"*CS", L"*DN", L"*DS", L"*DT", L"*LS"};

// Tells whether an attribute's value is shown with the device code in front of it; ShownText asks
// this. The code must match an entry exactly.
bool DevPrefixedCode(const CString& code)
{
    return std::any_of(std::begin(DevkCodes), std::end(DevkCodes), [&](const wchar_t* c) { return code == c; });
}

// Null for an index outside the list, so CompareSymbol can walk one symbol's attributes by
// position while the other symbol has fewer.
CSymAttText* DevAttAt(const CSymbol& symbol, int index)
{
    if (index < 0 || index >= symbol.m_AttList.GetCount())
        return nullptr;
    return static_cast<CSymAttText*>(symbol.m_AttList.GetAt(symbol.m_AttList.FindIndex(index)));
}

// Takes the first attribute with this code. A missing attribute and an empty one both give an
// empty string, and the swap checks in CompareSymbol treat them alike.
CString DevAttValueOf(const CSymbol& symbol, const wchar_t* code)
{
    for (POSITION at = symbol.m_AttList.GetHeadPosition(); at != nullptr;) {
        const auto* att = static_cast<const CSymAttText*>(symbol.m_AttList.GetNext(at));
        if (att->m_Code == code)
            return DevWithoutLf(att->m_Value);
    }
    return CString();
}

}  // namespace

// The two pages being compared, held by reference: the entries must outlive it, which they do
// because ComparePageEntities creates it for the length of one call. differs collects the result
// while the symbols are compared.
struct CDeviceCmp::PagePair {
    const CDevicePageInfo& s;
    const CDevicePageInfo& c;
    BOOL differs = FALSE;
};

// Returns 1 when the comparison ran, with or without findings, and 0 when it could not start,
// after a message. standardPageCount goes no further than the page range printed in the logs.
int CDeviceCmp::Compare(const CString& standardPath, const CString& comparisonPath, int standardPageCount,
                        int logSwitch)
{
    m_strStdPath = standardPath;
    m_strCmpPath = comparisonPath;
    m_nStdPageCount = standardPageCount;
    m_bLog = logSwitch;
    m_strDevice.Empty();

    DevDrawing standard;
    if (!DevReadDrawing(m_StdFile, standardPath, standard, IDS_DEV_STANDARD_NOT_OPENED, IDS_DEV_STANDARD_NOT_READ))
        return 0;
    m_bStdHideMark = standard.header.hidePunctuation;
    m_StdMark = static_cast<wchar_t>(standard.header.deviceSeparator);
    DevDrawing comparison;
    if (!DevReadDrawing(m_CmpFile, comparisonPath, comparison, IDS_DEV_COMPARISON_NOT_OPENED,
                        IDS_DEV_COMPARISON_NOT_READ)) {
        // DevReadDrawing has closed the comparison file itself when it fails, but the standard
        // file is open from the step before and must be closed here, or the object could not open
        // it again for its next run.
        m_StdFile.Close();
        return 0;
    }
    m_bCmpHideMark = comparison.header.hidePunctuation;
    m_CmpMark = static_cast<wchar_t>(comparison.header.deviceSeparator);

    if (standard.devices.IsEmpty() || comparison.devices.IsEmpty()) {
        const UINT text = standard.devices.IsEmpty() && comparison.devices.IsEmpty() ? IDS_DEV_NO_DEVICE_CODES
                          : standard.devices.IsEmpty() ? IDS_DEV_STANDARD_NO_DEVICE_CODE
                                                       : IDS_DEV_COMPARISON_NO_DEVICE_CODE;
        m_StdFile.Close();
        m_CmpFile.Close();
        AfxMessageBox(DevText(text), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    // Pairing comes after the check for empty lists, because it adds placeholders to the
    // comparison list. The order is built from the paired lists and then drives the loop, the
    // sorting and the summary, so the three agree on the sequence of devices.
    KvPairDevices(standard.devices, comparison.devices);
    CObList order;
    KvBuildDeviceOrder(standard.devices, comparison.devices, order);
    for (POSITION at = order.GetHeadPosition(); at != nullptr;) {
        auto* row = static_cast<CDeviceOrder*>(order.GetNext(at));
        // kDiffers has to be in the row before WriteSummary turns the flags into text. Added and
        // deleted devices return FALSE here, as their own flags already say what changed.
        if (CompareDevice(row->m_strDevice, standard.devices, comparison.devices))
            row->m_nFlags |= CDeviceOrder::kDiffers;
    }
    if (m_pMismatches != nullptr)
        KvSortMismatches(*m_pMismatches, order);
    if (m_bLog)
        WriteSummary(order);
    DevFreeList(order);
    m_StdFile.Close();
    m_CmpFile.Close();
    if (m_pMismatches == nullptr || m_pMismatches->IsEmpty())
        AfxMessageBox(DevText(IDS_DEV_NO_DIFFERENCE), MB_OK | MB_ICONINFORMATION);
    return 1;
}

// Compares one device and returns whether its pages differ. Setting m_strDevice comes first, since
// AddMismatch, ShownText and the log lines take the device from there.
BOOL CDeviceCmp::CompareDevice(const CString& device, const CObList& standard, const CObList& comparison)
{
    const CDeviceInfo* s = DevFindDevice(standard, device);
    const CDeviceInfo* k = DevFindDevice(comparison, device);
    m_strDevice = device;
    // Each device has a log of its own, so the header is due again. LogLine writes it before the
    // first finding.
    m_bHeaderWritten = 0;
    if (m_bLog && k != nullptr && k->m_nKind == CDeviceInfo::kBoth)
        m_DeviceLog.Create(KvDeviceLogPath(m_strLogFolder, m_strCmpPath, device));
    if (k != nullptr && k->m_nKind == CDeviceInfo::kPlaceholder) {
        AddMismatch(DevFormat(IDS_DEV_DEVICE_DELETED, device.GetString()));
        return FALSE;
    }
    if (k == nullptr || k->m_nKind == CDeviceInfo::kAdded || s == nullptr) {
        AddMismatch(DevFormat(IDS_DEV_DEVICE_ADDED, device.GetString()));
        m_DeviceLog.Discard(FALSE);
        return FALSE;
    }
    // The log is opened before it is known whether anything will be found, so its fate is settled
    // here: kept if the pages differ, discarded if not.
    const BOOL differs = ComparePages(*s, *k);
    if (m_DeviceLog.IsOpen()) {
        if (differs)
            m_DeviceLog.Commit();
        else
            m_DeviceLog.Discard(TRUE);
    }
    return differs;
}

// Pairs the pages by their place within the device, not by page number: first with first, second
// with second, until one side runs out. The device with more pages supplies the counter, the
// standard one if they have equally many.
BOOL CDeviceCmp::ComparePages(const CDeviceInfo& s, const CDeviceInfo& k)
{
    const CDeviceInfo& longer = s.PageCount() >= k.PageCount() ? s : k;
    POSITION sAt = s.m_Pages.GetHeadPosition();
    POSITION kAt = k.m_Pages.GetHeadPosition();
    BOOL differs = FALSE;
    CString message;
    for (int counter = longer.m_nFirstPage; counter <= longer.m_nLastPage && sAt != nullptr && kAt != nullptr;
         ++counter) {
        const auto* sp = static_cast<const CDevicePageInfo*>(s.m_Pages.GetAt(sAt));
        const auto* kp = static_cast<const CDevicePageInfo*>(k.m_Pages.GetAt(kAt));
        // The differing page count concerns the device as a whole, so it is reported once, on the
        // first pass, ahead of the findings of single pages.
        if (counter == longer.m_nFirstPage && s.PageCount() != k.PageCount()) {
            LogDeviceLevel(CString(), DevText(IDS_DEV_PAGE_COUNT_DIFFERS));
            AddMismatch(DevText(IDS_DEV_PAGE_COUNT_DIFFERS));
            differs = TRUE;
        }
        // Pages whose records rule out a comparison get an error line and a finding with both page
        // numbers, and their contents are not read. Both positions still move on, so the following
        // pages stay paired.
        if (!KvComparePageRecords(sp->m_PageInfo, kp->m_PageInfo, message)) {
            LogPairLine(L"e", message, *sp, *kp);
            CMismatch* m = AddMismatch(message);
            if (m != nullptr) {
                m->m_nStdPage = sp->m_nPage;
                m->m_nCmpPage = kp->m_nPage;
            }
            differs = TRUE;
            s.m_Pages.GetNext(sAt);
            k.m_Pages.GetNext(kAt);
            continue;
        }
        if (!message.IsEmpty()) {
            LogPairLine(L"w", message, *sp, *kp);
            AddMismatch(message);
            differs = TRUE;
        }
        const CPageInfo& a = sp->m_PageInfo;
        const CPageInfo& b = kp->m_PageInfo;
        // Matching needs a grid on both pages: without one KvCompareCellOf gives the same default
        // cell for any point, and unrelated symbols would seem to share a place. The reading comes
        // last in the condition, so it runs just for pages that pass.
        if (a.pageKind <= 6 && a.pageKind == b.pageKind && a.rowCount != 0 && a.columnCount != 0 &&
            b.rowCount != 0 && b.columnCount != 0 && ComparePageContents(*sp, *kp))
            differs = TRUE;
        s.m_Pages.GetNext(sAt);
        k.m_Pages.GetNext(kAt);
        // One side has run out while the other has pages left. For a device on pages 4 to 6
        // against one with two pages, the second pair is compared at counter 5, and the shorter
        // drawing is reported as ending at 6.
        if ((sAt == nullptr) != (kAt == nullptr)) {
            // The log names the drawing in a field of its own.
            LogDeviceLevel(DevText(sAt == nullptr ? IDS_DEV_STANDARD : IDS_DEV_COMPARISON),
                           DevFormat(IDS_DEV_ENDS, counter + 1));
            AddMismatch(DevFormat(sAt == nullptr ? IDS_DEV_STANDARD_ENDS : IDS_DEV_COMPARISON_ENDS, counter + 1));
            differs = TRUE;
            break;
        }
    }
    return differs;
}

// Reads the entities of both pages, compares them and frees them again. A page that can't be read
// or is empty counts as a difference; the standard side is checked first, and one such finding
// ends the comparison of the pair.
BOOL CDeviceCmp::ComparePageContents(const CDevicePageInfo& s, const CDevicePageInfo& c)
{
    CObList standard;
    CObList comparison;
    BOOL read = TRUE;
    {
        CDLL_Rawfile reader(&standard);
        ZbnHeaderED header{};
        UINT count = 0;
        CPageInfo info;
        read = reader.OpenedZbnDataRead(m_StdFile, &header, static_cast<short>(s.m_nPage), count, &info);
    }
    // The way out for the four failures: it logs on the side concerned, adds the finding and frees
    // both lists, since one of them may already be filled. It returns TRUE so that the caller can
    // pass the result straight on.
    auto fail = [&](bool standardSide, UINT line, UINT record, int page) {
        if (standardSide)
            LogStandardPage(DevText(line), s);
        else
            LogComparisonPage(DevText(line), c);
        AddMismatch(DevFormat(record, page));
        DeleteEntities(&standard);
        DeleteEntities(&comparison);
        return TRUE;
    };
    if (!read)
        return fail(true, IDS_DEV_PAGE_NOT_READ, IDS_DEV_STANDARD_READ_ERROR, s.m_nPage);
    {
        CDLL_Rawfile reader(&comparison);
        ZbnHeaderED header{};
        UINT count = 0;
        CPageInfo info;
        read = reader.OpenedZbnDataRead(m_CmpFile, &header, static_cast<short>(c.m_nPage), count, &info);
    }
    if (!read)
        return fail(false, IDS_DEV_PAGE_NOT_READ, IDS_DEV_COMPARISON_READ_ERROR, c.m_nPage);
    if (standard.IsEmpty())
        return fail(true, IDS_DEV_NO_DATA, IDS_DEV_STANDARD_NO_DATA, s.m_nPage);
    if (comparison.IsEmpty())
        return fail(false, IDS_DEV_NO_DATA, IDS_DEV_COMPARISON_NO_DATA, c.m_nPage);
    const BOOL differs = ComparePageEntities(standard, comparison, s, c);
    DeleteEntities(&standard);
    DeleteEntities(&comparison);
    return differs;
}

BOOL CDeviceCmp::ComparePageEntities(CObList& standard, CObList& comparison, const CDevicePageInfo& s,
                                     const CDevicePageInfo& c)
{
    // The sets hold plain pointers to entities of the previous page, which have been freed. Left
    // in place, they could match new entities that happen to get the same addresses.
    m_MatchedSymbols.clear();
    m_MatchedOptions.clear();
    PagePair pair{s, c};
    // Every symbol's point is rounded once, as its cell is taken.
    for (POSITION at = comparison.GetHeadPosition(); at != nullptr;) {
        auto* e = static_cast<CEntity*>(comparison.GetNext(at));
        if (e->m_nType == ENTITY_SYMBOL) {
            auto* q = static_cast<CSymbol*>(e);
            KvCompareCell cell;
            KvCompareCellOf(c.m_PageInfo, q->m_ptOrigin.x, q->m_ptOrigin.y, cell);
        }
    }
    for (POSITION at = standard.GetHeadPosition(); at != nullptr;) {
        auto* e = static_cast<CEntity*>(standard.GetNext(at));
        if (e->m_nType == ENTITY_SYMBOL) {
            auto* p = static_cast<CSymbol*>(e);
            KvCompareCell cell;
            KvCompareCellOf(s.m_PageInfo, p->m_ptOrigin.x, p->m_ptOrigin.y, cell);
            CompareSymbol(*p, cell, comparison, pair);
        } else if (e->m_nType == ENTITY_OPTION) {
            CompareOption(*static_cast<COption*>(e), comparison, pair);
        }
    }
    // Must follow the loop over the standard page: that loop fills the sets of matched entities
    // and adds the findings of this page, and ReportUnmatched consults both.
    if (ReportUnmatched(comparison, pair))
        pair.differs = TRUE;
    return pair.differs;
}

namespace {

CString DevOptionKey(const COption& o)
{
    return o.m_bByCondition ? o.m_strCondition : DevNumber(o.m_nOptionNo);
}

// The way of selection has to agree as well as the key, so option number 5 and a condition with
// the text "5" are different options.
bool DevSameKey(const COption& a, const COption& b)
{
    return (a.m_bByCondition != 0) == (b.m_bByCondition != 0) && DevOptionKey(a) == DevOptionKey(b);
}

// Rounds x and y in place like KvCompareCellOf and drops its result, so a page without a grid
// gives the default cell.
KvCompareCell DevCellOf(const CPageInfo& page, double& x, double& y)
{
    KvCompareCell cell;
    KvCompareCellOf(page, x, y, cell);
    return cell;
}

// The option area's point: its marker, else its first corner.
KvCompareCell DevPointCell(const CPageInfo& page, COption& o)
{
    if (o.m_bMarker)
        return DevCellOf(page, o.m_ptMarker.x, o.m_ptMarker.y);
    return DevCellOf(page, o.m_rcArea.x1, o.m_rcArea.y1);
}

}  // namespace

// Prepares a value for the findings list: line breaks out, the side's own separator taken out if
// its header asks for that, and the device code in front for the codes in DevkCodes. With
// prefixFirst the separator is looked for in device code and text together; otherwise in the text
// alone, leaving the device code as it is. keepMark skips the removal.
CString CDeviceCmp::ShownText(const CString& text, const CString& code, BOOL comparison, BOOL prefixFirst,
                              BOOL keepMark) const
{
    CStringEx shown(DevWithoutLf(text).GetString());
    const int hide = comparison ? m_bCmpHideMark : m_bStdHideMark;
    const wchar_t mark[2] = {comparison ? m_CmpMark : m_StdMark, 0};
    const bool prefix = DevPrefixedCode(code);
    if (prefixFirst && prefix)
        shown = CStringEx((m_strDevice + shown).GetString());
    if (!keepMark && hide && mark[0] != 0)
        shown.RemoveFirstFindCharactor(mark);
    if (!prefixFirst && prefix)
        shown = CStringEx((m_strDevice + shown).GetString());
    return shown;
}

// Returns the index of the first attribute with a value and puts its shown form in text. Without
// any value it returns 0 with an empty text, so the index alone does not prove that a text was
// found.
int CDeviceCmp::FirstText(const CSymbol& symbol, BOOL comparison, CString& text) const
{
    int index = 0;
    for (POSITION at = symbol.m_AttList.GetHeadPosition(); at != nullptr; ++index) {
        const auto* att = static_cast<const CSymAttText*>(symbol.m_AttList.GetNext(at));
        if (!att->m_Value.IsEmpty()) {
            text = ShownText(att->m_Value, att->m_Code, comparison, TRUE, FALSE);
            return index;
        }
    }
    text.Empty();
    return 0;
}

// Looks for the partner of one standard symbol among the comparison symbols in the same raw cell,
// and ends in one of three ways: a partner with the same number has its texts compared, a symbol
// with another number is reported as a number mismatch, and an empty cell as a deletion.
void CDeviceCmp::CompareSymbol(CSymbol& p, const KvCompareCell& pCell, CObList& comparison, PagePair& pair)
{
    const int n = p.m_nSymNo;
    CSymbol* q = nullptr;
    KvCompareCell qCell;
    bool remembered = false;
    int rememberedNumber = 0;
    CDoublePoint rememberedAt;
    KvCompareCell rememberedCell;
    for (POSITION at = comparison.GetHeadPosition(); at != nullptr;) {
        auto* e = static_cast<CEntity*>(comparison.GetNext(at));
        if (e->m_nType != ENTITY_SYMBOL)
            continue;
        auto* candidate = static_cast<CSymbol*>(e);
        const KvCompareCell cell = DevCellOf(pair.c.m_PageInfo, candidate->m_ptOrigin.x, candidate->m_ptOrigin.y);
        if (cell.rawRow != pCell.rawRow || cell.rawColumn != pCell.rawColumn)
            continue;
        // A symbol with another number is just remembered, since a proper partner may still follow
        // in the list. If several share the cell, the last one stands.
        if (candidate->m_nSymNo != n) {
            remembered = true;
            rememberedNumber = candidate->m_nSymNo;
            rememberedAt = candidate->m_ptOrigin;
            rememberedCell = cell;
            continue;
        }
        // A symbol already claimed is passed over, so two equal symbols in one standard cell need
        // two in the comparison cell; with just one there, the second standard symbol finds no
        // partner.
        if (m_MatchedSymbols.count(candidate) != 0)
            continue;
        q = candidate;
        qCell = cell;
        m_MatchedSymbols.insert(q);
        break;
    }

    const CString sPage = DevNumber(pair.s.m_nPage);
    const CString sWithin = DevNumber(pair.s.m_nDevicePage);
    const CString cPage = DevNumber(pair.c.m_nPage);
    const CString cWithin = DevNumber(pair.c.m_nDevicePage);
    const CString kind = KvPageKindLetter(pair.c.m_PageInfo.pageKind);
    CString content;

    // Fills in what the findings of a symbol have in common. It sets differs even when no list is
    // kept and the result is null, so the logs work without a list; callers must test the pointer
    // before adding their own fields.
    auto record = [&](const CString& message) {
        CMismatch* m = AddMismatch(message);
        if (m != nullptr) {
            m->m_strCell = pCell.Text();
            m->m_nStdPage = pair.s.m_nPage;
            m->m_nCmpPage = pair.c.m_nPage;
            m->m_nStdSymbol = n;
            m->m_ptStd = p.m_ptOrigin;
        }
        pair.differs = TRUE;
        return m;
    };

    if (q != nullptr) {
        int i = 0;
        for (POSITION at = p.m_AttList.GetHeadPosition(); at != nullptr; ++i) {
            const auto* pAtt = static_cast<const CSymAttText*>(p.m_AttList.GetNext(at));
            // Attributes are paired by position, and a missing one counts as empty. The walk ends
            // at the first position where the texts differ.
            const CSymAttText* qAtt = DevAttAt(*q, i);
            const CString pText = DevWithoutLf(pAtt->m_Value);
            const CString qText = qAtt != nullptr ? DevWithoutLf(qAtt->m_Value) : CString();
            if (pText == qText)
                continue;
            const bool special = n == 12 || n == 5422;
            if (!qText.IsEmpty()) {
                CString stdShown;
                CString cmpShown;
                bool mismatch = false;
                if (!special) {
                    stdShown = ShownText(pAtt->m_Value, pAtt->m_Code, FALSE, FALSE, FALSE);
                    cmpShown = ShownText(qAtt->m_Value, qAtt->m_Code, TRUE, FALSE, FALSE);
                    mismatch = true;
                } else if (IsMainSubCommentAttribute(pAtt->m_Code)) {
                    // Main and sub comment may stand the other way round.
                    const CString qGc = DevAttValueOf(*q, L"*GC");
                    const CString qGs = DevAttValueOf(*q, L"*GS");
                    // A main or sub comment that equals either comment of the partner is accepted.
                    // If it equals neither, the partner's *GC is shown for the first attribute and
                    // its *GS for a later one. These texts are shown as stored, without device
                    // code or separator handling.
                    if (pText != qGc && pText != qGs) {
                        stdShown = pText;
                        cmpShown = i != 0 ? qGs : qGc;
                        mismatch = true;
                    }
                }
                if (mismatch) {
                    content = DevFormat(IDS_DEV_TEXT, (special ? cmpShown : qText).GetString());
                    LogLine({L"e", DevText(IDS_DEV_COMPARISON), DevText(IDS_DEV_MISMATCH), content, DevQuoted(m_strDevice), kind, sPage, sWithin,
                             DevNumber(pCell.row), DevNumber(pCell.column), cPage, cWithin, DevNumber(qCell.row),
                             DevNumber(qCell.column)});
                    if (CMismatch* m = record(DevText(IDS_DEV_TEXT_MISMATCH))) {
                        m->m_strStdText = stdShown;
                        m->m_strCmpText = cmpShown;
                        m->m_nCmpSymbol = q->m_nSymNo;
                        m->m_nStdAttIndex = m->m_nCmpAttIndex = i;
                        m->m_ptCmp = q->m_ptOrigin;
                    }
                }
            } else {
                // An emptied text is no deletion if the two comments merely changed places. With
                // *GC "pump" and an empty *GS on the standard side against an empty *GC and *GS
                // "pump" on the other, both cross comparisons hold and nothing is reported.
                const bool swapped = n == 12 && q->m_nSymNo == 12 && DevAttValueOf(p, L"*GC") == DevAttValueOf(*q, L"*GS") &&
                                     DevAttValueOf(p, L"*GS") == DevAttValueOf(*q, L"*GC");
                if (!swapped) {
                    content = DevFormat(IDS_DEV_TEXT_DELETED, pText.GetString());
                    LogLine({L"e", DevText(IDS_DEV_COMPARISON), DevText(IDS_DEV_MISMATCH), content, DevQuoted(m_strDevice), kind, sPage, sWithin,
                             DevNumber(pCell.row), DevNumber(pCell.column), cPage, cWithin});
                    if (CMismatch* m = record(DevText(IDS_DEV_TEXT_MISMATCH))) {
                        m->m_strStdText = ShownText(pAtt->m_Value, pAtt->m_Code, FALSE, FALSE, TRUE);
                        m->m_nCmpSymbol = q->m_nSymNo;
                        m->m_nStdAttIndex = m->m_nCmpAttIndex = i;
                        m->m_ptCmp = q->m_ptOrigin;
                    }
                }
            }
            break;  // one text finding per symbol
        }
        return;
    }

    if (remembered) {
        content = DevFormat(IDS_DEV_SYMBOL_NUMBER, rememberedNumber);
        LogLine({L"e", DevText(IDS_DEV_COMPARISON), DevText(IDS_DEV_MISMATCH), content, DevQuoted(m_strDevice), kind, sPage, sWithin, DevNumber(pCell.row),
                 DevNumber(pCell.column), cPage, cWithin, DevNumber(rememberedCell.row), DevNumber(rememberedCell.column)});
        if (CMismatch* m = record(DevText(IDS_DEV_SYMBOL_NUMBER_MISMATCH))) {
            m->m_nStdAttIndex = FirstText(p, FALSE, m->m_strStdText);
            for (POSITION at = comparison.GetHeadPosition(); at != nullptr;) {
                auto* e = static_cast<CEntity*>(comparison.GetNext(at));
                if (e->m_nType != ENTITY_SYMBOL)
                    continue;
                const auto* other = static_cast<const CSymbol*>(e);
                // The remembered symbol is found again by its position. The exact comparison works
                // because the coordinates on both sides of it were rounded when the cells were
                // taken.
                if (other->m_ptOrigin.x == rememberedAt.x && other->m_ptOrigin.y == rememberedAt.y) {
                    m->m_nCmpSymbol = other->m_nSymNo;
                    m->m_nCmpAttIndex = FirstText(*other, TRUE, m->m_strCmpText);
                    m->m_ptCmp = other->m_ptOrigin;
                    break;
                }
            }
        }
        return;
    }

    const CString message = DevFormat(IDS_DEV_SYMBOL_DELETED, n);
    LogLine({L"e", DevText(IDS_DEV_COMPARISON), CString(), message, DevQuoted(m_strDevice), kind, sPage, sWithin, DevNumber(pCell.row),
             DevNumber(pCell.column), cPage, cWithin});
    if (CMismatch* m = record(message)) {
        m->m_nStdAttIndex = FirstText(p, FALSE, m->m_strStdText);
        // There is no partner to point at, so the comparison side gets the standard symbol's own
        // position, the place where the symbol is absent.
        m->m_ptCmp = p.m_ptOrigin;
    }
}

// An option is matched by key first and by its area second. All comparison options with the same
// key are marked as matched, even if their areas differ, so ReportUnmatched does not list them
// again as added.
void CDeviceCmp::CompareOption(COption& o, CObList& comparison, const PagePair& pair)
{
    std::vector<COption*> same;
    for (POSITION at = comparison.GetHeadPosition(); at != nullptr;) {
        auto* e = static_cast<CEntity*>(comparison.GetNext(at));
        if (e->m_nType != ENTITY_OPTION)
            continue;
        auto* r = static_cast<COption*>(e);
        if (DevSameKey(o, *r)) {
            m_MatchedOptions.insert(r);
            same.push_back(r);
        }
    }
    const CString key = DevOptionKey(o);
    auto record = [&](const CString& message, const KvCompareCell& cell) {
        if (CMismatch* m = AddMismatch(message)) {
            m->m_strDevice = pair.s.m_PageInfo.m_strDeviceCode;
            m->m_strCell = cell.Text();
            m->m_nStdPage = pair.s.m_nPage;
            m->m_nCmpPage = pair.c.m_nPage;
        }
    };
    if (same.empty()) {
        const CString message =
            DevFormat(o.m_bByCondition ? IDS_DEV_CONDITION_DELETED : IDS_DEV_OPTION_DELETED, key.GetString());
        LogComparisonPage(message, pair.c);
        record(message, DevPointCell(pair.s.m_PageInfo, o));
        return;
    }
    const KvCompareCell oFirst = DevCellOf(pair.s.m_PageInfo, o.m_rcArea.x1, o.m_rcArea.y1);
    const KvCompareCell oOpposite = DevCellOf(pair.s.m_PageInfo, o.m_rcArea.x2, o.m_rcArea.y2);
    // Returns the message id of the first difference in the order place, width, height, enabled
    // state, or 0 for none. Corners are compared by raw cell, so a shift within a cell is ignored.
    // First corners both at row 2, column 3 and opposite corners at row 5, columns 8 and 9, give
    // the width message.
    auto difference = [&](COption& r) -> UINT {
        const KvCompareCell rFirst = DevCellOf(pair.c.m_PageInfo, r.m_rcArea.x1, r.m_rcArea.y1);
        const KvCompareCell rOpposite = DevCellOf(pair.c.m_PageInfo, r.m_rcArea.x2, r.m_rcArea.y2);
        if (rFirst.rawRow != oFirst.rawRow || rFirst.rawColumn != oFirst.rawColumn)
            return IDS_DEV_OPTION_PLACE_DIFFERS;
        if (rOpposite.rawColumn != oOpposite.rawColumn)
            return IDS_DEV_OPTION_WIDTH_DIFFERS;
        if (rOpposite.rawRow != oOpposite.rawRow)
            return IDS_DEV_OPTION_HEIGHT_DIFFERS;
        if ((r.m_bEnable != 0) != (o.m_bEnable != 0))
            return IDS_DEV_OPTION_ENABLED_DIFFERS;
        return 0;
    };
    // One fitting option is enough, and the others with the same key are then not reported. Past
    // this line none of them gives 0, so each call to DevFormat below gets a real message id.
    if (std::any_of(same.begin(), same.end(), [&](COption* r) { return difference(*r) == 0; }))
        return;
    for (COption* r : same)
        record(DevFormat(difference(*r), key.GetString()), oOpposite);
}

// Reports what the comparison page has beyond the standard page: symbols and options that no
// standard entity claimed.
BOOL CDeviceCmp::ReportUnmatched(CObList& comparison, const PagePair& pair)
{
    BOOL differs = FALSE;
    for (POSITION at = comparison.GetHeadPosition(); at != nullptr;) {
        auto* e = static_cast<CEntity*>(comparison.GetNext(at));
        if (e->m_nType == ENTITY_SYMBOL && m_MatchedSymbols.count(e) == 0) {
            auto* q = static_cast<CSymbol*>(e);
            const KvCompareCell cell = DevCellOf(pair.c.m_PageInfo, q->m_ptOrigin.x, q->m_ptOrigin.y);
            const CString cellText = cell.Text();
            bool recorded = false;
            if (m_pMismatches != nullptr) {
                // A symbol with a changed number is unclaimed too, but CompareSymbol has already
                // reported its cell. If standard symbol 12 and comparison symbol 14 share cell
                // "0312", the number mismatch is on record there and 14 is not listed again as
                // added. The search runs back from the tail, where this page's findings are, and
                // stops at an earlier standard page.
                for (POSITION back = m_pMismatches->GetTailPosition(); back != nullptr;) {
                    const auto* m = static_cast<const CMismatch*>(m_pMismatches->GetPrev(back));
                    if (m->m_nStdPage < pair.s.m_nPage)
                        break;
                    if (m->m_nStdPage == pair.s.m_nPage && m->m_strCell == cellText) {
                        recorded = true;
                        break;
                    }
                }
            }
            if (recorded)
                continue;
            const CString message = DevFormat(IDS_DEV_SYMBOL_ADDED, q->m_nSymNo);
            LogLine({L"e", DevText(IDS_DEV_COMPARISON), message, CString(), DevQuoted(m_strDevice),
                     KvPageKindLetter(pair.c.m_PageInfo.pageKind), CString(), CString(), CString(), CString(),
                     DevNumber(pair.c.m_nPage), DevNumber(pair.c.m_nDevicePage), DevNumber(cell.row), DevNumber(cell.column)});
            if (CMismatch* m = AddMismatch(message)) {
                m->m_strCell = cellText;
                m->m_nStdPage = pair.s.m_nPage;
                m->m_nCmpPage = pair.c.m_nPage;
                m->m_nCmpSymbol = q->m_nSymNo;
                m->m_nCmpAttIndex = FirstText(*q, TRUE, m->m_strCmpText);
                // An added symbol has no standard counterpart, so both positions are its own, and
                // the standard drawing can be shown at the same spot.
                m->m_ptStd = m->m_ptCmp = q->m_ptOrigin;
            }
            differs = TRUE;
        } else if (e->m_nType == ENTITY_OPTION && m_MatchedOptions.count(e) == 0) {
            auto* r = static_cast<COption*>(e);
            const CString message = DevFormat(IDS_DEV_OPTION_ADDED, DevOptionKey(*r).GetString());
            LogComparisonPage(message, pair.c);
            if (CMismatch* m = AddMismatch(message)) {
                m->m_strDevice = pair.c.m_PageInfo.m_strDeviceCode;
                m->m_strCell = DevPointCell(pair.s.m_PageInfo, *r).Text();
                m->m_nStdPage = pair.s.m_nPage;
                m->m_nCmpPage = pair.c.m_nPage;
            }
            differs = TRUE;
        }
    }
    return differs;
}

// ---------------------------------------------------------------------------
// Records and log lines

CMismatch* CDeviceCmp::AddMismatch(const CString& message)
{
    // Without a list there is no record, and the null tells the caller so. Otherwise the record is
    // already in the list, which holds it from then on; the caller may fill in more fields but
    // must not delete it.
    if (m_pMismatches == nullptr)
        return nullptr;
    auto* m = new CMismatch;
    m->m_strDevice = m_strDevice;
    m->m_strMessage = message;
    m_pMismatches->AddTail(m);
    return m;
}

namespace {

void DevInfoLines(CCompareLogFile& log, const CString& standard, const CString& comparison, int pageCount)
{
    log.Line(KvLogLine({L"i", DevText(IDS_DEV_STANDARD), standard}));
    log.Line(KvLogLine({L"i", DevText(IDS_DEV_COMPARISON), comparison}));
    CString range;
    range.Format(L"1-%d", pageCount);
    log.Line(KvLogLine({L"i", DevText(IDS_DEV_LOG_RANGE), range}));
    log.Line(CString());
}

}  // namespace

void CDeviceCmp::WriteHeader()
{
    m_DeviceLog.Line(KvLogLine({CString(), DevText(IDS_DEV_LOG_DEVICE_CODE), DevQuoted(m_strDevice)}));
    DevInfoLines(m_DeviceLog, m_strStdPath, m_strCmpPath, m_nStdPageCount);
    m_DeviceLog.Line(DevText(IDS_DEV_LOG_COLUMNS));
}

// Does nothing while no device log is open, so the comparison can call it without asking about the
// log switch. The fields follow the log's columns: kind, drawing, message, content, device, page
// kind, then page, page within the device, row and column for the standard side and the same four
// for the comparison side. Trailing fields may be left out.
void CDeviceCmp::LogLine(const std::vector<CString>& fields)
{
    if (!m_DeviceLog.IsOpen())
        return;
    if (!m_bHeaderWritten) {
        WriteHeader();
        m_bHeaderWritten = 1;
    }
    m_DeviceLog.Line(KvLogLine(fields));
}

void CDeviceCmp::LogDeviceLevel(const CString& file, const CString& message)
{
    LogLine({L"e", file, message, CString(), DevQuoted(m_strDevice)});
}

void CDeviceCmp::LogPairLine(const CString& kind, const CString& message, const CDevicePageInfo& s,
                             const CDevicePageInfo& c)
{
    // The two empty strings stand for the standard row and column, which a finding about whole
    // pages lacks; without them the comparison page numbers would slip into those columns.
    LogLine({kind, DevText(IDS_DEV_COMPARISON), message, CString(), DevQuoted(m_strDevice),
             KvPageKindLetter(c.m_PageInfo.pageKind), DevNumber(s.m_nPage), DevNumber(s.m_nDevicePage), CString(), CString(), DevNumber(c.m_nPage),
             DevNumber(c.m_nDevicePage)});
}

void CDeviceCmp::LogStandardPage(const CString& message, const CDevicePageInfo& s)
{
    LogLine({L"e", DevText(IDS_DEV_STANDARD), message, CString(), DevQuoted(m_strDevice),
             KvPageKindLetter(s.m_PageInfo.pageKind), DevNumber(s.m_nPage), DevNumber(s.m_nDevicePage)});
}

void CDeviceCmp::LogComparisonPage(const CString& message, const CDevicePageInfo& c)
{
    // Four empty fields skip the standard side's page, page within the device, row and column, so
    // that the numbers land in the comparison columns.
    LogLine({L"e", DevText(IDS_DEV_COMPARISON), message, CString(), DevQuoted(m_strDevice),
             KvPageKindLetter(c.m_PageInfo.pageKind), CString(), CString(), CString(), CString(), DevNumber(c.m_nPage),
             DevNumber(c.m_nDevicePage)});
}

// Writes one line per device, unchanged ones included, in the order of the comparison. If the file
// can't be created the summary is skipped without a message, and the result of Compare stays the
// same.
void CDeviceCmp::WriteSummary(const CObList& order)
{
    CCompareLogFile log;
    if (!log.Create(KvSummaryLogPath(m_strLogFolder, m_strCmpPath)))
        return;
    DevInfoLines(log, m_strStdPath, m_strCmpPath, m_nStdPageCount);
    log.Line(DevText(IDS_DEV_LOG_SUMMARY_COLUMNS));
    for (POSITION at = order.GetHeadPosition(); at != nullptr;) {
        const auto* row = static_cast<const CDeviceOrder*>(order.GetNext(at));
        CString mark;
        const CString text = KvDeviceChangeText(row->m_nFlags, mark);
        log.Line(KvLogLine({DevQuoted(row->m_strDevice), mark, text, CString()}));
    }
    log.Commit();
}
