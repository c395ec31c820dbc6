/*
 * Shows page entries as rows of a report list whose layout depends on a mode number. Init stores
 * the entries and the mode, then builds the columns and fills the rows; later refills keep the
 * columns and replace the rows. BuildColumns and SetRowTexts each switch on the mode and must
 * agree on the column order, since texts are placed by position alone. Column 0 holds the page
 * number in every mode, and selections are read from and applied through it. Column widths can be
 * kept in the profile, read when the columns are built and written when the window is destroyed.
 */
#include "document/PageList.h"

#include "common/AppShell.h"
#include "common/ListHeadings.h"
#include "common/ReferenceFormat.h"
#include "document/EntityListFunctions.h"
#include "document/PageDialogLink.h"
#include "document/RefManager.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/ObList.h"
#include "platform/core/Time.h"
#include "platform/core/system/AppProfile.h"
#include "resources/ids/document.h"

#include <cwchar>

namespace {

const wchar_t* const kWidthSection = L"PAGELIST";
// In the order of mode 2's columns 1 to 4: SaveWidths stores the width of column i + 1 under key
// i, while BuildColumns picks the keys one by one.
const wchar_t* const kFormatWidthKeys[4] = {L"FORMAT_NAME", L"FORMAT_PAPER", L"FORMAT_FORMATNAME", L"FORMAT_FILENAME"};

CString PageListString(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

double PageListScale() { return KvAppShell().GetScreenScale(); }

// Scales a width to the screen and drops the fraction.
int PageListScaled(double width) { return static_cast<int>(width * PageListScale()); }

bool PageListJapanese() { return KvAppShell().GetResourceLanguage() == 1; }

CString PageListNumber(long long n)
{
    CString s;
    s.Format(L"%I64d", n);
    return s;
}

// CTime formats the stamp in local time.
CString PageListDate(std::int64_t t, const wchar_t* format) { return CTime(static_cast<time_t>(t)).Format(format); }

// One column after the page number: heading string id, width before screen scaling, alignment and
// profile key. A null key means the width is never read from the profile.
struct PageListColumn {
    UINT text;
    double width;
    int fmt;
    const wchar_t* key;   // mode 2's remembered width
};

}  // namespace

CPageList::CPageList() = default;

CPageList::~CPageList() = default;

// Picks the picture from the page's kind and its original's state. An entry not in use gets
// picture 20 whatever its kind. For kinds up to 6 the base is shifted: kind 2 gives 2 without an
// original, 12 with an equal one and 25 with a differing one. Kinds 7 to 9 have one picture each.
int CPageList::GetPageIcon(const CPageInfo& page, BOOL inUse)
{
    if (!inUse)
        return 20;
    const int kind = page.pageKind;
    if (kind <= 6) {
        // A zero time stamp means that no original is set, so the differs flag counts only when
        // there is a stamp.
        if (page.m_tmOriginal == 0)
            return kind;
        return page.m_bOriginalDiffers != 0 ? 23 + kind : 10 + kind;
    }
    if (kind <= 9)
        return kind;
    // Kinds the program does not name yet share the drafting picture.
    return 7;
}

// Needs the list window to exist already. Entries, mode and the width flag must be stored before
// the columns and rows are built, because both steps read them. For letters in mode 0, the drawing
// header has to be set before this call too, as the rows are filled here.
void CPageList::Init(CObList* entries, int mode, BOOL rememberWidths)
{
    m_pEntries = entries;
    m_nMode = mode;
    m_bRememberWidths = rememberWidths;
    // Created once and kept as a member, since the list control goes on using the image list. Pure
    // green in the bitmap is the transparent colour.
    if (m_ImageList.GetSafeHandle() == nullptr)
        m_ImageList.Create(kPageBitmap, 16, 1, RGB(0, 255, 0));
    SetImageList(&m_ImageList, LVSIL_SMALL);
    SetHighlightType(1);
    BuildColumns();
    FillList();
}

// Collects the mode's columns in a table first, then adds them after the page column. It only adds
// columns and removes none. A new column here needs its text at the same position in SetRowTexts.
void CPageList::BuildColumns()
{
    const bool ja = PageListJapanese();
    // Date columns get a tenth more room on a scaled screen: at a scale of 1.25, 82 becomes 90.2
    // and then 112 pixels.
    const double d = PageListScale() == 1.0 ? 1.0 : 1.1;
    std::vector<PageListColumn> cols;
    auto name = [&](double w) { cols.push_back({IDS_DOC_NAME, w, LVCFMT_LEFT, nullptr}); };
    auto devices = [&](double w) { cols.push_back({IDS_DOC_DEVICE_CODE, w, LVCFMT_LEFT, nullptr}); };
    switch (m_nMode) {
    case 0:
        name(150);
        cols.push_back({IDS_PAGELIST_DRAFTER, 80, LVCFMT_LEFT, nullptr});
        cols.push_back({IDS_PAGELIST_REVISER, 80, LVCFMT_LEFT, nullptr});
        // The five comment headings are reached by counting up from the first, so their string ids
        // must stay consecutive.
        for (UINT i = 0; i < 5; ++i)
            cols.push_back({IDS_PAGELIST_COMMENT1 + i, ja ? 76.0 : 82.0, LVCFMT_LEFT, nullptr});
        cols.push_back({IDS_PAGELIST_CHANGING_NO, ja ? 90.0 : 112.0, LVCFMT_RIGHT, nullptr});
        cols.push_back({IDS_PAGELIST_DATE_CREATED, 82 * d, LVCFMT_LEFT, nullptr});
        cols.push_back({IDS_PAGELIST_DATE_EDITED, 82 * d, LVCFMT_LEFT, nullptr});
        break;
    case 1:
        name(200);
        cols.push_back({IDS_PAGELIST_SYMBOL, 116, LVCFMT_LEFT, nullptr});
        break;
    case 2:
        // These columns carry profile keys, so mode 2 is the one whose columns beyond the page
        // number are remembered.
        cols.push_back({IDS_DOC_NAME, 157, LVCFMT_LEFT, kFormatWidthKeys[0]});
        cols.push_back({IDS_PAGELIST_PAPER, 52, LVCFMT_LEFT, kFormatWidthKeys[1]});
        cols.push_back({IDS_PAGELIST_FORMAT_NAME, 146, LVCFMT_LEFT, kFormatWidthKeys[2]});
        cols.push_back({IDS_PAGELIST_FILE_NAME, 136, LVCFMT_LEFT, kFormatWidthKeys[3]});
        break;
    case 3:
        name(200);
        devices(116);
        break;
    case 4:
        name(148);
        for (UINT i = 0; i < 5; ++i)
            cols.push_back({IDS_PAGELIST_COMMENT1 + i, 80, LVCFMT_LEFT, nullptr});
        break;
    case 5:
    case 12:
        // Here the device code comes before the page name, the order that the default branch of
        // SetRowTexts writes.
        devices(ja ? 50 : 79);
        name(194);
        break;
    case 6:
    case 9:
        name(250);
        break;
    case 7:
        name(228);
        break;
    case 8:
        name(225);
        cols.push_back({IDS_PAGELIST_OFFSET_X, 100, LVCFMT_RIGHT, nullptr});
        cols.push_back({IDS_PAGELIST_OFFSET_Y, 100, LVCFMT_RIGHT, nullptr});
        break;
    case 10:
        devices(ja ? 50 : 80);
        name(200);
        cols.push_back({IDS_PAGELIST_ORIGINAL_SET, ja ? 120.0 : 150.0, LVCFMT_LEFT, nullptr});
        cols.push_back({IDS_PAGELIST_CHANGE, ja ? 50.0 : 55.0, LVCFMT_LEFT, nullptr});
        break;
    case 11:
        name(150);
        cols.push_back({IDS_PAGELIST_BASIC_NO, 166, LVCFMT_LEFT, nullptr});
        break;
    case 13:
        name(200);
        cols.push_back({IDS_PAGELIST_SHEET_NAME, 116, LVCFMT_LEFT, nullptr});
        break;
    case 14:
        devices(ja ? 50 : 80);
        name(186);
        cols.push_back({IDS_PAGELIST_PROGRAM_NO, ja ? 100.0 : 120.0, LVCFMT_LEFT, nullptr});
        break;
    case 15:
        name(150);
        cols.push_back({IDS_PAGELIST_BASE_FILE, 100, LVCFMT_LEFT, nullptr});
        cols.push_back({IDS_PAGELIST_BASIC_NO, 100, LVCFMT_LEFT, nullptr});
        break;
    default:
        break;
    }

    CAppProfile& profile = KvAppShell().GetProfile();
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    // A column is at least as wide as its heading unless the user made it
    // narrower.
    const CString pageHeading = PageListString(IDS_PAGELIST_PAGE);
    int pageWidth = KvHeadingWidth(*this, pageHeading, PageListScaled(60));
    // The computed width serves as the default, so it holds until a width has been saved. A saved
    // width is taken as it is, in pixels, without scaling it again.
    if (m_bRememberWidths)
        pageWidth = static_cast<int>(profile.GetProfileInt(kWidthSection, L"PAGE", pageWidth));
    AddColumn(pageHeading, 0, 0, mask, LVCFMT_LEFT, pageWidth);
    int index = 1;
    for (const PageListColumn& c : cols) {
        const CString heading = PageListString(c.text);
        int width = KvHeadingWidth(*this, heading, PageListScaled(c.width));
        if (m_bRememberWidths && c.key != nullptr)
            width = static_cast<int>(profile.GetProfileInt(kWidthSection, c.key, width));
        AddColumn(heading, index, index, mask, c.fmt, width);
        ++index;
    }
}

// Decides whether an entry gets a row. Modes 8 and 9 want pages in use of kinds up to 6, and mode
// 14 narrows that to 1 to 6. Mode 10 goes by the kind alone, and the other modes list each entry,
// in use or not.
BOOL CPageList::IsListed(int inUse, int kind) const
{
    switch (m_nMode) {
    case 8:
    case 9:
        return inUse && kind <= 6;
    case 10:
        return IsPageKindOne(kind);
    case 14:
        return inUse && kind >= 1 && kind <= 6;
    default:
        return TRUE;
    }
}

// Writes columns 3 and 4 of a mode 10 row: the original's time and whether the page differs from
// it. The column numbers are fixed, so they depend on device code and name taking columns 1 and 2.
// Kept apart from SetRowTexts so that UpdateRow can refresh just these two cells.
void CPageList::SetSoftHistoryTexts(int row, const CPageInfo& page)
{
    if (page.m_tmOriginal != 0) {
        SetItemText(row, 3, PageListDate(page.m_tmOriginal, L"%Y/%m/%d %H:%M:%S"));
        SetItemText(row, 4, PageListString(page.m_bOriginalDiffers != 0 ? IDS_PAGELIST_EXIST : IDS_PAGELIST_NOTHING));
    } else {
        SetItemText(row, 3, PageListString(IDS_PAGELIST_NOTHING));
        SetItemText(row, 4, L"-");
    }
}

void CPageList::SetRowTexts(int row, const CPageInfo& page, BOOL /*inUse*/)
{
    int col = 1;
    // Each call fills the next column, starting at 1 because column 0 already holds the page
    // number. Skipping a call would shift the texts after it, so an empty value is still put.
    auto put = [&](const CString& text) { SetItemText(row, col++, text); };
    switch (m_nMode) {
    case 0: {
        put(page.m_strPageName);
        put(page.m_strDrafter);
        put(page.m_strReviser);
        for (const CString& c : page.m_strComment)
            put(c);
        CString changing;
        // The low byte of the header's setting chooses between numbers and letters; without a
        // header numbers are shown. As letters, 66 appears as "B", and a value outside 65 to 90
        // leaves the cell empty.
        const bool letters = m_pHeader != nullptr && (m_pHeader->changingNumberKind & 0xFF) != 0;
        if (!letters)
            changing.Format(L"%d", static_cast<int>(page.m_nChangingNo));
        else if (page.m_nChangingNo >= 65 && page.m_nChangingNo <= 90)
            changing.Format(L"%c", static_cast<wchar_t>(page.m_nChangingNo));
        put(changing);
        put(PageListDate(page.m_tmCreate, L"%Y/%m/%d"));
        put(PageListDate(page.m_tmUpdate, L"%Y/%m/%d"));
        break;
    }
    case 1:
        put(page.m_strPageName);
        put(page.m_strSymbolLibrary);
        break;
    case 3:
        put(page.m_strPageName);
        put(page.m_strDeviceCode);
        break;
    case 11:
        put(page.m_strPageName);
        put(page.m_strBasicDrawingNo);
        break;
    case 13:
        put(page.m_strPageName);
        put(page.m_strSheetName);
        break;
    case 2:
        put(page.m_strPageName);
        put(GetPaperSizeName(page.paperKind));
        put(PageDialogLink().GetFormatTitle(page.m_strFormatName));
        put(page.m_strFormatName);
        // Replaces the page number that FillList stored just before, so in mode 2 the item data is
        // the paper kind and the page number must be read from column 0.
        SetItemData(row, page.paperKind);
        break;
    case 4:
        put(page.m_strPageName);
        for (const CString& c : page.m_strComment)
            put(c);
        break;
    case 6:
    case 7:
    case 9:
        put(page.m_strPageName);
        break;
    case 8:
        put(page.m_strPageName);
        put(PageListNumber(page.gridOriginX));
        put(PageListNumber(page.gridOriginY));
        break;
    case 10:
        put(page.m_strDeviceCode);
        put(page.m_strPageName);
        SetSoftHistoryTexts(row, page);
        break;
    case 14: {
        put(page.m_strDeviceCode);
        put(page.m_strPageName);
        CString program;
        // Program numbers are stored from 0 and shown from 1, so 2 is shown as 3. Values of 3 and
        // above leave the cell empty.
        if (page.m_nProgramNo < 3)
            program.Format(PageListString(IDS_PAGELIST_PROGRAM_FMT), page.m_nProgramNo + 1);
        put(program);
        break;
    }
    case 15:
        put(page.m_strPageName);
        put(page.m_strSourceDrawing);
        put(page.m_strBasicDrawingNo);
        break;
    default:   // 5, 12 and modes without columns of their own
        put(page.m_strDeviceCode);
        put(page.m_strPageName);
        break;
    }
}

// Rebuilds the rows from the entries and puts the list back near its old scroll position. The
// selection is not kept. With no entries the list just ends up empty.
void CPageList::FillList()
{
    int top = 0;
    int rowHeight = 0;
    // The top row and its height have to be taken before the rows are deleted. If the row's
    // rectangle cannot be had, the height stays 0 and the list stays at its start.
    if (GetItemCount() > 0) {
        top = GetTopIndex();
        CRect r;
        if (GetItemRect(top, &r, LVIR_BOUNDS))
            rowHeight = r.Height();
    }
    DeleteAllItems();
    if (m_pEntries == nullptr || m_pEntries->IsEmpty())
        return;
    int row = 0;
    for (POSITION pos = m_pEntries->GetHeadPosition(); pos != nullptr;) {
        const auto* entry = static_cast<const CRefManager*>(m_pEntries->GetNext(pos));
        const BOOL inUse = entry->m_bFlag == 0;
        const CPageInfo& page = entry->m_PageInfo;
        if (!IsListed(inUse, page.pageKind))
            continue;
        const int added = AddItem(row, 0, PageListNumber(entry->m_nPage), GetPageIcon(page, inUse));
        if (added >= 0) {
            // Must come before SetRowTexts, which may put its own item data in place of the page
            // number.
            SetItemData(added, entry->m_nPage);
            SetRowTexts(added, page, inUse);
        }
        ++row;
    }
    // The emptied list starts at the top, so the distance is counted from there in pixels: top row
    // 12 at a height of 17 scrolls by 204.
    if (top != 0)
        Scroll(CSize(0, top * rowHeight));
}

// The previous entries are not freed, because the list only borrows them. The mode and the columns
// stay as they are.
void CPageList::SetPageEntries(CObList* entries)
{
    m_pEntries = entries;
    FillList();
}

// Does nothing in other modes or for a row outside the list. The entry is found by the page number
// in the item data rather than by the row's position, so filtered or reordered rows still meet
// their own entry.
void CPageList::UpdateRow(int row)
{
    if (m_nMode != 10 || m_pEntries == nullptr || row < 0 || row >= GetItemCount())
        return;
    const DWORD_PTR page = GetItemData(row);
    for (POSITION pos = m_pEntries->GetHeadPosition(); pos != nullptr;) {
        const auto* entry = static_cast<const CRefManager*>(m_pEntries->GetNext(pos));
        if (entry->m_nPage != page)
            continue;
        LVITEM item{};
        // Only the picture is flagged as changed, so the row's text and item data are left alone.
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        item.iImage = GetPageIcon(entry->m_PageInfo, TRUE);
        SetItem(&item);
        SetSoftHistoryTexts(row, entry->m_PageInfo);
        return;
    }
}

CWordArray* CPageList::GetSelectedPages() const
{
    if (GetSelectedCount() == 0)
        return nullptr;
    auto* pages = new CWordArray;
    for (POSITION pos = GetFirstSelectedItemPosition(); pos != nullptr;) {
        const int row = GetNextSelectedItem(pos);
        // Parsed from the shown text, not from the item data, which does not hold the page number
        // in mode 2. Numbers are cut to 16 bits here and in SelectPages.
        pages->Add(static_cast<WORD>(std::wcstol(GetItemText(row, 0), nullptr, 10)));
    }
    return pages;
}

void CPageList::SelectPages(const CWordArray* pages)
{
    if (pages == nullptr)
        return;
    const int n = GetItemCount();
    for (int row = 0; row < n; ++row) {
        const WORD number = static_cast<WORD>(std::wcstol(GetItemText(row, 0), nullptr, 10));
        for (INT_PTR i = 0; i < pages->GetSize(); ++i) {
            if (pages->GetAt(i) == number) {
                // LVIS_FOCUSED belongs to one row at a time, so after several matches the last one
                // keeps the focus.
                SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                break;
            }
        }
    }
}

// The page column's width is stored under one key whatever the mode, so lists that remember widths
// share it. The other widths are stored in mode 2.
void CPageList::SaveWidths()
{
    if (!m_bRememberWidths)
        return;
    CAppProfile& profile = KvAppShell().GetProfile();
    profile.WriteProfileInt(kWidthSection, L"PAGE", GetColumnWidth(0));
    if (m_nMode == 2)
        for (int i = 0; i < 4; ++i)
            profile.WriteProfileInt(kWidthSection, kFormatWidthKeys[i], GetColumnWidth(i + 1));
}

LRESULT CPageList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Saved before the base class handles the message, while the window and its columns can still
    // be asked for their widths.
    if (message == WM_DESTROY)
        SaveWidths();
    return CListCtrlEx::WindowProc(message, wParam, lParam);
}
