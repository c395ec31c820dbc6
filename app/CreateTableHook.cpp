/*
 * Links the view's table command to the drawing tools. One function registers the view's table
 * paste; the others run the table dialog and turn its settings and grid into the view's table. The
 * caller's table is written only after the dialog ends with OK, so a cancelled dialog leaves it as
 * it was.
 */
#include "app/CreateTableHook.h"

#include "tools/PDTable.h"
#include "tools/TableDataSetDialog.h"
#include "view/ViewCommandDialogs.h"
#include "view/ViewPasteStarters.h"

namespace {

// An index outside the vector, negative or too large, gives the fallback, so the dialog's vectors
// may be shorter than the grid.
template <typename T>
T At(const std::vector<T>& values, int i, T fallback)
{
    return i >= 0 && static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : fallback;
}

}  // namespace

void KvInstallTablePasteStarter() { KvSetTablePasteStarter(&KvStartTablePaste); }

void KvTableFromDialog(const CTableDataSetDialog& dialog, KvTableData& table)
{
    const KvTableDataSet& data = dialog.m_data;
    const CGridCtrl2& grid = dialog.m_grid;
    table.titleOn = data.titleOn;
    table.title = data.title;
    table.titleSize = data.titleSize;
    table.charSize = data.dataSize;
    table.itemNamesOn = data.itemNamesOn;
    table.fromSelection = dialog.m_bFromSelection;
    // Table row r is grid row r + 2 (row 0 the item names), column c grid
    // column c + 1.
    const int columns = std::max(1, grid.GetColumnCount() - 1);
    // The loops run up to and including rows: a grid of 6 rows gives rows = 3, and table rows 0 to
    // 3 come from grid rows 2 to 5.
    const int rows = std::max(0, grid.GetRowCount() - 3);
    table.Resize(columns, rows);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < columns; ++c) {
            table.cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = grid.GetItemText(r + 2, c + 1);
            table.formats[static_cast<size_t>(r)][static_cast<size_t>(c)] = grid.GetItemFormat(r + 2, c + 1);
        }
    for (int c = 0; c < columns; ++c) {
        table.widestRow[static_cast<size_t>(c)] = At(dialog.m_widestRow, c + 1, 1);
        table.columnRatio[static_cast<size_t>(c)] = At(dialog.m_columnRatio, c + 1, 1.0);
    }
    for (int r = 0; r <= rows; ++r) {
        table.tallestColumn[static_cast<size_t>(r)] = At(dialog.m_tallestColumn, r + 2, 0);
        table.rowRatio[static_cast<size_t>(r)] = At(dialog.m_rowRatio, r + 2, 1.0);
    }
}

int KvRunCreateTableDialog(KvTableData& table)
{
    CTableDataSetDialog dialog;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    KvTableFromDialog(dialog, table);
    return TRUE;
}
