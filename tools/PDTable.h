#pragma once
// CPDTable: "Create table" (type 11, kind 9). Activated in its first state
// it opens the Create Table dialog; after Create the table is built as
// lines and boxed texts in the paste buffer and the paste places it by its
// top-left corner.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"
#include "platform/core/String.h"

#include <vector>

class CObList;
struct KvTableDataSet;

// The command's table: sizes in drawing units, per column a width and a
// horizontal code (0 centre, 1 left, 2 right), cells[row][col] of the data
// rows.
struct KvTableCommandLayout {
    int titleOn = 0;
    CString title;
    int titleSize = 100;
    int dataSize = 40;
    std::vector<int> widths;
    std::vector<int> codes;
    std::vector<std::vector<CString>> cells;
};
constexpr int kTableCellMargin = 6;
// The table's height H: rows of d + 2m, and t + 2m for a title.
int KvTableCommandHeight(const KvTableCommandLayout& table);
// The frame and title line (pen 3), row and column lines (pen 1), the title
// and the cell texts fitted into their boxes, appended to list with the
// bottom-left corner at (0, 0). FALSE (nothing appended) without a row or
// a column.
BOOL KvBuildTableCommandEntities(const KvTableCommandLayout& table, CObList& list);
// From the dialog's table: a column's width is its display width with a
// grid row of the default height standing for one drawn row (d + 2m), at
// least 1; its code follows its text origin (left, centre, right).
KvTableCommandLayout KvTableCommandLayoutFrom(const KvTableDataSet& data);

class CView;

// Starts the view's paste of its buffer, placed by base, with no question
// about older data; FALSE when it did not start. The program installs the
// view's; the default has no paste.
using KvTablePasteStarter = BOOL (*)(CView* view, const CDoublePoint& base);
void KvSetTablePasteStarter(KvTablePasteStarter starter);
KvTablePasteStarter KvTablePasteStarterInForce();

class CPDTable : public CPDFunc {
public:
    KV_COMMAND_STEPS_DECLARE
    void ShowInputBar() override;
    void ToggleInputMode() override {}
    int WantsSnap() override { return 0; }
    int HasInput() override;
    void Activate() override;

private:
    // FALSE when nothing was handed to the paste.
    BOOL BuildTable();
};
