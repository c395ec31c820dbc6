// The wire number list laid out as pages.
#include "outside/linetag/ListPage.h"
#include "outside/linetag/NameLines.h"
#include "outside/linetag/WireNumber.h"

#include "outside/entcore/Entity.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "resources/ids/linetag.h"

#include <memory>
#include <vector>

namespace {

// Layout in 0.1 mm (README.md).
constexpr double kMargin = 200.0;
constexpr double kTitleHeight = 70.0;
constexpr double kTitleSpace = 150.0;
constexpr double kRowHeight = 70.0;
constexpr double kTextHeight = 35.0;
constexpr double kTextInset = 15.0;
constexpr double kNumberWidth = 150.0;
constexpr double kWireWidth = 500.0;
constexpr double kMarkerWidth = 250.0;
constexpr double kMinDeviceWidth = 400.0;

CString Text(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

// Width of a text in half-width cells: other than ASCII and half-width
// kana a character takes two.
// The device names joined by ", ", broken into lines of at most width cells
// (a name longer than a line stands alone on its line).
std::vector<CString> DeviceLines(const CWireRecord& wire, int width)
{
    // Names are kept in the order of their first connection and each is listed once, so a device
    // reached at three terminals shows one name. Connections without a device name are skipped.
    std::vector<CString> names;
    POSITION pos = wire.m_Connects.GetHeadPosition();
    while (pos) {
        const CWireConnect* c = wire.GetConnect(pos);
        if (c->m_strDevice.IsEmpty())
            continue;
        bool seen = false;
        for (const CString& n : names)
            seen = seen || n == c->m_strDevice;
        if (!seen)
            names.push_back(c->m_strDevice);
    }
    return LinetagNameLines(names, width);
}

// Fills list pages from top to bottom, with y growing upwards. Row opens a page when none is open
// or the current one is full, and the ruled lines are drawn only when a page closes, because the
// table's height is not known before. Finish must therefore follow the last Row.
class CPageMaker {
public:
    CPageMaker(CObList* pages, const CPageInfo* info) : m_pages(pages)
    {
        KvListPaperSize(info, m_width, m_height);
        m_left = kMargin;
        m_right = m_width - kMargin;
        // The columns need at least 150 + 500 + 250 + 400 = 1300 units; on narrower paper the
        // table runs past the right margin rather than squeezing the device column.
        if (m_right - m_left < kNumberWidth + kWireWidth + kMarkerWidth + kMinDeviceWidth)
            m_right = m_left + kNumberWidth + kWireWidth + kMarkerWidth + kMinDeviceWidth;
        m_columns[0] = m_left;
        m_columns[1] = m_columns[0] + kNumberWidth;
        m_columns[2] = m_columns[1] + kWireWidth;
        m_columns[3] = m_columns[2] + kMarkerWidth;
        m_columns[4] = m_right;
        m_top = m_height - kMargin - kTitleSpace;
        // One row is taken off for the header. On a height of 2970, m_top is 2620 and (2620 - 200)
        // / 70 gives 34, so 33 rows remain. Very low paper still gets one row, so that each new
        // page takes something.
        const int rows = static_cast<int>((m_top - kMargin) / kRowHeight) - 1;
        m_rowsPerPage = rows < 1 ? 1 : rows;
    }

    int DeviceCells() const
    {
        // A half-width cell counts as half the text height, 17.5 units. At the minimum column
        // width of 400, less two insets of 15, that makes 21 cells.
        return static_cast<int>((m_columns[4] - m_columns[3] - 2 * kTextInset) / (kTextHeight * 0.5));
    }

    // One table row; a new page when the page is full.
    void Row(const CString& number, const CString& wire, const CString& markers, const CString& devices)
    {
        if (!m_page || m_row >= m_rowsPerPage)
            NewPage();
        // The header takes the first row height, so row 0 lies between 70 and 140 below m_top;
        // hence the + 2 for its lower edge.
        const double bottom = m_top - kRowHeight * (m_row + 2);
        const double middle = bottom + kRowHeight / 2;
        AddText(number, m_columns[1] - kTextInset, middle, 2);
        AddText(wire, m_columns[1] + kTextInset, middle, 1);
        AddText(markers, m_columns[3] - kTextInset, middle, 2);
        AddText(devices, m_columns[3] + kTextInset, middle, 1);
        ++m_row;
    }

    // Closes the last page's table.
    void Finish() { CloseTable(); }

    int PageCount() const { return m_count; }

private:
    void NewPage()
    {
        // The previous page gets its lines while m_page and m_row still describe it; both are
        // overwritten below.
        CloseTable();
        auto list = std::make_unique<CEntityList>();
        // m_page only borrows the list, which belongs to the caller's page list from the next
        // statement on.
        m_page = list.get();
        // As an object: the list overload would append its (no) elements.
        m_pages->AddTail(static_cast<CObject*>(list.release()));
        ++m_count;
        m_row = 0;
        if (CText* title = AddText(Text(IDS_LINETAG_LIST_TITLE), m_left, m_height - kMargin - kTitleHeight, 1)) {
            title->m_dHeight = kTitleHeight;
            title->m_nPosiV = 2;
        }
        const double header = m_top - kRowHeight / 2;
        AddText(Text(IDS_LINETAG_COLUMN_NUMBER), (m_columns[0] + m_columns[1]) / 2, header, 0);
        AddText(Text(IDS_LINETAG_COLUMN_WIRE), (m_columns[1] + m_columns[2]) / 2, header, 0);
        AddText(Text(IDS_LINETAG_COLUMN_MARKERS), (m_columns[2] + m_columns[3]) / 2, header, 0);
        AddText(Text(IDS_LINETAG_COLUMN_DEVICES), (m_columns[3] + m_columns[4]) / 2, header, 0);
    }

    // The rules of the page's table: the header row and every row written.
    void CloseTable()
    {
        if (!m_page)
            return;
        // Header plus m_row rows: with 3 rows the table ends 280 below m_top and the loop draws
        // five horizontal lines, r = 0 to 4.
        const double bottom = m_top - kRowHeight * (m_row + 1);
        for (int r = 0; r <= m_row + 1; ++r)
            AddLine(CDoublePoint(m_left, m_top - kRowHeight * r), CDoublePoint(m_right, m_top - kRowHeight * r));
        for (double x : m_columns)
            AddLine(CDoublePoint(x, m_top), CDoublePoint(x, bottom));
        // With no page open, a second close does nothing and the next Row starts a new page.
        m_page = nullptr;
    }

    CText* AddText(const CString& text, double x, double y, WORD horizontal)
    {
        // Dereferences m_page, so it may be called only between NewPage and the end of CloseTable.
        return KvAddListText(*m_page, text, x, y, kTextHeight, horizontal);
    }

    void AddLine(const CDoublePoint& from, const CDoublePoint& to) { KvAddListLine(*m_page, from, to); }

    CObList* m_pages;
    CEntityList* m_page = nullptr;
    double m_width = 0.0;
    double m_height = 0.0;
    double m_left = 0.0;
    double m_right = 0.0;
    double m_top = 0.0;
    double m_columns[5] = {};
    int m_rowsPerPage = 1;
    // Rows written on the current page, without the header.
    int m_row = 0;
    int m_count = 0;
};

}  // namespace

int CWireNumber::WireNoList(CObList* pages, int& pageCount, int singleDevice, const CPageInfo* info)
{
    // Set before the checks, so a refused call reports 0 pages as well.
    pageCount = 0;
    if (!pages || singleDevice < 0 || singleDevice > 2)
        return 0;
    // Creating the maker adds no page; the first Row does, so a list without wires ends with none.
    CPageMaker maker(pages, info);
    int number = 0;
    long long total = 0;
    for (const auto& [wire, markers] : ListedWires(singleDevice)) {
        total += markers;
        CString no;
        // The running number counts listed wires only, so wires left out by the handling leave no
        // gaps.
        no.Format(L"%d", ++number);
        CString count;
        count.Format(L"%d", markers);
        const std::vector<CString> lines = DeviceLines(*wire, maker.DeviceCells());
        for (size_t i = 0; i < lines.size(); ++i) {
            // The number, wire and marker count stand on the wire's first line; further device
            // lines leave them blank, and may run on to the next page.
            if (i == 0)
                maker.Row(no, wire->m_strWireNo, count, lines[i]);
            else
                maker.Row(CString(), CString(), CString(), lines[i]);
        }
    }
    if (number > 0) {
        CString sum;
        sum.Format(L"%lld", total);
        // The total is an ordinary row and opens a new page when the last one is full.
        maker.Row(CString(), Text(IDS_LINETAG_TOTAL), sum, CString());
    }
    maker.Finish();
    pageCount = maker.PageCount();
    return 1;
}

void CWireNumber::FreeListPages(CObList& pages)
{
    POSITION pos = pages.GetHeadPosition();
    while (pos) {
        auto* list = static_cast<CEntityList*>(pages.GetNext(pos));
        POSITION e = list->GetHeadPosition();
        while (e)
            delete list->GetNext(e);
        delete list;
    }
    pages.RemoveAll();
}
