/*
 * Makes a ruled table from the dialog's data and passes it to the view's paste. Activate opens the
 * dialog through BuildTable, which converts the answer into a plain layout, builds the lines and
 * texts from it into the paste buffer and calls the installed paste starter. The layout and build
 * functions know nothing of the command or the view. m_nPoints serves as the state here: 0 idle, 1
 * dialog, 2 placing.
 */
#include "tools/PDTable.h"

#include "commands/CommandHost.h"
#include "common/EntityCopy.h"
#include "devices/PageGeneration.h"
#include "platform/core/ObList.h"
#include "platform/win/WinApi.h"
#include "tools/TableData.h"
#include "tools/TableDataSetDialog.h"
#include "tools/ToolSupport.h"
#include "uitools/DoubleRect.h"

#include <algorithm>
#include <cmath>

using namespace kvtools;

namespace {

constexpr UINT IDS_TABLE_NAME = 25602;
constexpr UINT IDS_TABLE_CLICK = 25614;
constexpr UINT IDS_TABLE_SETTING = 25615;
constexpr UINT IDS_TABLE_PLACE = 25622;
constexpr UINT IDS_TABLE_NO_VIEW = 61902;

// Stands in until a starter is installed; its FALSE makes BuildTable report that no paste began.
BOOL NoTablePaste(CView*, const CDoublePoint&) { return FALSE; }

KvTablePasteStarter g_tablePasteStarter = &NoTablePaste;

}  // namespace

// Null brings back the default, so the pointer can be called without a test.
void KvSetTablePasteStarter(KvTablePasteStarter starter)
{
    g_tablePasteStarter = starter != nullptr ? starter : &NoTablePaste;
}

KvTablePasteStarter KvTablePasteStarterInForce() { return g_tablePasteStarter; }

// Three data rows of size 40 take 3 * (40 + 12) = 156; a title of size 100 adds 112 and makes 268.
int KvTableCommandHeight(const KvTableCommandLayout& table)
{
    int h = static_cast<int>(table.cells.size()) * (table.dataSize + 2 * kTableCellMargin);
    if (table.titleOn)
        h += table.titleSize + 2 * kTableCellMargin;
    return h;
}

// Works with y upwards from the bottom edge. If an entity fails midway, those already made stay in
// the list, and the caller has to remove them.
BOOL KvBuildTableCommandEntities(const KvTableCommandLayout& table, CObList& list)
{
    const int m = kTableCellMargin;
    const int rows = static_cast<int>(table.cells.size());
    const int cols = static_cast<int>(table.widths.size());
    if (rows < 1 || cols < 1)
        return FALSE;
    int width = 0;
    for (int w : table.widths)
        width += w;
    const int height = KvTableCommandHeight(table);
    const double W = width;
    const double H = height;
    const int rowHeight = table.dataSize + 2 * m;
    // The upper edge of the data rows: the title's lower line, or the frame itself without a
    // title.
    const double top = table.titleOn ? H - (table.titleSize + 2 * m) : H;

    // Every text of the table: vertical origin 1, width ratio 1.0, spacing 0.0.
    auto boxedText = [&list](const CString& text, CDoublePoint anchor, int posiH, int size, const CDoubleRect& box) {
        return AddBoxedTextEntity(&list, text, anchor, static_cast<WORD>(posiH), 1, size, 1.0, 0.0, &box);
    };
    // The build stops at the first entity that cannot be made.
    if (!AddRectangleEntity(&list, CDoublePoint(0, 0), CDoublePoint(W, H), 3))
        return FALSE;
    if (table.titleOn && !AddLineEntity(&list, CDoublePoint(0, top), CDoublePoint(W, top), 3))
        return FALSE;
    // Only the lines between rows are drawn, as the outer edges belong to the frame. With top 156
    // and rows of 52 they lie at 104 and 52.
    for (int j = 1; j < rows; ++j) {
        const double y = top - j * rowHeight;
        if (!AddLineEntity(&list, CDoublePoint(0, y), CDoublePoint(W, y), 1))
            return FALSE;
    }
    double x = 0;
    for (int k = 0; k + 1 < cols; ++k) {
        x += table.widths[static_cast<size_t>(k)];
        if (!AddLineEntity(&list, CDoublePoint(x, top), CDoublePoint(x, 0), 1))
            return FALSE;
    }
    if (table.titleOn) {
        // Both halvings are whole numbers.
        const CDoublePoint anchor(width / 2, height - (table.titleSize + 2 * m) / 2);
        if (!boxedText(table.title, anchor, 0, table.titleSize, CDoubleRect(0, H, W, top)))
            return FALSE;
    }
    for (int j = 0; j < rows; ++j) {
        const double upper = top - j * rowHeight;
        const auto& row = table.cells[static_cast<size_t>(j)];
        double left = 0;
        for (int k = 0; k < cols; ++k) {
            const double right = left + table.widths[static_cast<size_t>(k)];
            // The margin is taken off on all four sides, which leaves a box exactly dataSize high.
            // A first cell 200 wide below top 156 gets x 6 to 194 and y 150 down to 110.
            const CDoubleRect box(left + m, upper - m, right - m, upper - rowHeight + m);
            // A column without a code is centred, and a row shorter than the columns is filled up
            // with empty texts.
            const int code = k < static_cast<int>(table.codes.size()) ? table.codes[static_cast<size_t>(k)] : 0;
            CDoublePoint anchor((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
            if (code == 1)
                anchor.x = box.x1;
            else if (code == 2)
                anchor.x = box.x2;
            const CString text = k < static_cast<int>(row.size()) ? row[static_cast<size_t>(k)] : CString();
            if (!boxedText(text, anchor, code, table.dataSize, box))
                return FALSE;
            left = right;
        }
    }
    return TRUE;
}

KvTableCommandLayout KvTableCommandLayoutFrom(const KvTableDataSet& data)
{
    KvTableCommandLayout table;
    table.titleOn = data.titleOn;
    table.title = data.title;
    table.titleSize = data.titleSize;
    table.dataSize = data.dataSize;
    // Scales the grid's widths to drawing units. With dataSize 40 and a minimum row height of 26
    // the scale is 52 / 26 = 2, so a display width of 75 becomes 150. The lower bound of 1 keeps a
    // zero height from dividing.
    const double scale =
        static_cast<double>(data.dataSize + 2 * kTableCellMargin) / std::max(1, data.minRowHeight);
    // The dialog's columns count from 1, those of the layout from 0.
    for (int c = 1; c <= data.cols; ++c) {
        const int w =
            static_cast<int>(std::lround(KvTableStoredWidth(data.widths[static_cast<size_t>(c)]) * scale));
        table.widths.push_back(std::max(1, w));
        // Origins 0, 3, 6 are left; 1, 4, 7 centre; 2, 5, 8 right.
        const int h = data.origins[static_cast<size_t>(c)] % 3;
        table.codes.push_back(h == 0 ? 1 : h == 1 ? 0 : 2);
    }
    // Data rows begin at grid row 3. A grid with no more than three rows yields no cells, and the
    // build then refuses the table.
    for (int r = 3; r < data.GridRows(); ++r) {
        std::vector<CString> row;
        for (int c = 1; c <= data.cols; ++c)
            row.push_back(data.Text(r, c));
        table.cells.push_back(std::move(row));
    }
    return table;
}

void CPDTable::Start()
{
    const UINT steps[3] = {IDS_TABLE_CLICK, IDS_TABLE_SETTING, IDS_TABLE_PLACE};
    ShowToolPrompt(*this, steps[std::clamp(m_nPoints, 0, 2)]);
}

UINT CPDTable::NameId() const { return IDS_TABLE_NAME; }

// A click moves nothing on; it only shows the prompt of the present state again.
void CPDTable::OnPoint(CDoublePoint*, CDC*, int)
{
    Start();
    ShowInputBar();
}

// Returns to the idle state from either later one, which is what Activate needs to open the dialog
// again.
int CPDTable::Back()
{
    if (m_nPoints == 0)
        return 0;
    m_nPoints = 0;
    ShowInputBar();
    Start();
    return 1;
}

int CPDTable::Cancel() { return Back(); }

void CPDTable::ShowInputBar() { HideBar(*this); }

int CPDTable::HasInput() { return m_nPoints == 1 || m_nPoints == 2 || HasSelection() ? 1 : 0; }

void CPDTable::Activate()
{
    if (m_nPoints != 0)
        return;
    // Set before the dialog opens, so a further activation in the meantime returns at once.
    m_nPoints = 1;
    Start();
    ShowInputBar();
    if (!BuildTable())
        return;
    m_nPoints = 2;
    Start();
}

BOOL CPDTable::BuildTable()
{
    CTableDataSetDialog dialog;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    CView* view = GetView();
    CDoublePoint origin;
    // The view is asked for after the dialog has closed, so a view that went away meanwhile counts
    // as none.
    CObList* buffer = HasLiveView(*this) ? KvCommandHost().GetPasteBuffer(view, &origin) : nullptr;
    // Nowhere to place the table: say so rather than end as if it were made.
    if (buffer == nullptr) {
        AfxMessageBox(IDS_TABLE_NO_VIEW, MB_OK | MB_ICONEXCLAMATION);
        m_nPoints = 0;
        return FALSE;
    }
    const KvTableCommandLayout table = KvTableCommandLayoutFrom(dialog.m_data);
    // Whatever the buffer held before is removed, or it would be pasted along with the table.
    DeleteEntities(buffer);
    // A table that could not be built whole is not offered for placing.
    if (!KvBuildTableCommandEntities(table, *buffer)) {
        DeleteEntities(buffer);
        return FALSE;
    }
    // The table is built up from (0, 0), so its top-left corner lies at y = height, for example
    // (0, 268).
    const CDoublePoint placing(0, KvTableCommandHeight(table));
    return g_tablePasteStarter(view, placing);
}
