#pragma once
// The dialogs a grid opens come from later subsystems (the search/replace
// dialog and the duplicate list); they install themselves here, so that the
// grids call up without linking them. Unset entries open nothing.

#include "platform/core/Types.h"

class CObList;
class CWnd;

struct KvGridDialogs {
    // Runs the search/replace dialog modally over one column of the grid,
    // starting after currentRow; the dialog drives the grid with its messages.
    void (*findReplace)(CWnd* pGrid, int nCol, int nCurrentRow, int nLastRow) = nullptr;
    // Shows the ordered CDupData list modally (it stays the grid's); pair
    // mode for the device code + function code check.
    void (*duplicates)(CWnd* pGrid, CObList* pList, BOOL bPairMode) = nullptr;
};

KvGridDialogs& GridDialogs();
