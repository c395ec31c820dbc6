#pragma once
// The right-press menus of an editing grid: one menu resource holds the
// popups of the row numbers, the column headings and the cells. Each popup
// shows with the items greyed that the selection or the grid's history does
// not allow; the choice goes to the owner as a command.

#include "platform/core/Types.h"

class CGridCtrlBase;
struct MSG;
class CWnd;

struct KvGridMenu {
    UINT resource;
    UINT cut, copy, paste, del, undo, redo;
    // The row popup's line items (0: none) greyed without a block selected
    // (nothing or ragged), with a cell or a rectangle, and with whole rows.
    UINT linesWithoutBlock[2];
    UINT linesOfPartRows[2];
    UINT linesOfWholeRows[2];
    // An item of the column popup the owner always greys (0: none).
    UINT columnGrey;
};

// The popups of the menu resource, in their order.
enum KvGridPopup { KV_GRID_ROW_POPUP = 0, KV_GRID_COLUMN_POPUP = 1, KV_GRID_CELL_POPUP = 2 };

// Shows the popup at point (a POINT in the grid's client area; 0 for its corner).
void KvShowGridMenu(CWnd* owner, CGridCtrlBase& grid, const KvGridMenu& menu, KvGridPopup popup, LPARAM point);

// The owner's answer to the grid's GRID_RIGHT_PRESS_ROW, _COL and _CELL
// messages (one handler for the three): the pressed row and column are kept
// where the press names them (row or column null: the owner does not keep
// it), then the popup of the press shows.
LRESULT KvAnswerGridMenuPress(CWnd* owner, CGridCtrlBase& grid, const KvGridMenu& menu, WPARAM wParam, LPARAM point,
                              int* row, int* column);

// The keys of a dialog built round an editing grid, before the dialog sees
// them: outside a cell edit Enter edits the focus cell and Escape is
// swallowed, so neither closes the dialog. TRUE when the key was taken.
BOOL KvTakeGridDialogKey(const MSG* msg, CGridCtrlBase& grid, BOOL editing);
