/*
 * Answers a right press on a grid with the matching popup, and takes Enter and Escape from the
 * dialog round it. KvAnswerGridMenuPress turns the current message into a popup number and hands
 * it to KvShowGridMenu, which loads the menu, greys items by selection shape and history, and
 * tracks it with the owner as the command's target.
 */
#include "controls/GridContextMenu.h"

#include "controls/GridCtrlBase.h"
#include "platform/win/Menu.h"
#include "platform/win/Wnd.h"
#include "platform/win/WinApi.h"

void KvShowGridMenu(CWnd* owner, CGridCtrlBase& grid, const KvGridMenu& menu, KvGridPopup popup, LPARAM point)
{
    CMenu loaded;
    // The popup number doubles as the submenu's position, so a resource with too few popups shows
    // nothing.
    if (owner == nullptr || !loaded.LoadMenu(menu.resource) || static_cast<int>(loaded.GetMenuItemCount()) <= popup)
        return;
    CMenu* shown = loaded.GetSubMenu(popup);
    if (shown == nullptr)
        return;
    auto grey = [&](std::initializer_list<UINT> ids) {
        for (UINT id : ids)
            if (id != 0)
                shown->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    };
    const int shape = grid.GetSelectionShape();  // 0 none, 1 cell, 2 rectangle, 3 rows, 4 ragged
    const bool block = shape != 0 && shape != 4;
    switch (popup) {
    case KV_GRID_ROW_POPUP: {
        if (!block)
            grey({menu.cut, menu.copy, menu.paste});
        // A rectangle (shape 2) greys linesOfPartRows and whole rows (shape 3) linesOfWholeRows; a
        // ragged selection counts as no block.
        const UINT* lines = !block ? menu.linesWithoutBlock : shape == 3 ? menu.linesOfWholeRows : menu.linesOfPartRows;
        grey({lines[0], lines[1]});
        break;
    }
    case KV_GRID_COLUMN_POPUP:
        grey({menu.columnGrey});
        break;
    case KV_GRID_CELL_POPUP:
        if (!block)
            grey({menu.cut, menu.copy, menu.paste});
        if (shape == 0)
            grey({menu.del});
        if (!grid.CanUndo())
            grey({menu.undo});
        if (!grid.CanRedo())
            grey({menu.redo});
        break;
    }
    // Checked after the switch, so an empty clipboard greys paste even where a block is selected.
    if (!grid.CanPaste())
        grey({menu.paste});
    // The LPARAM carries a pointer, so the sender's POINT must stay alive until this call is done.
    POINT at = point != 0 ? *reinterpret_cast<const POINT*>(point) : POINT{0, 0};
    ::ClientToScreen(grid.GetSafeHwnd(), &at);
    shown->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, owner);
}

BOOL KvTakeGridDialogKey(const MSG* msg, CGridCtrlBase& grid, BOOL editing)
{
    if (msg->message != WM_KEYDOWN || editing)
        return FALSE;
    if (msg->wParam == VK_RETURN) {
        grid.EditFocusCell();
        return TRUE;
    }
    return msg->wParam == VK_ESCAPE ? TRUE : FALSE;
}

LRESULT KvAnswerGridMenuPress(CWnd* owner, CGridCtrlBase& grid, const KvGridMenu& menu, WPARAM wParam, LPARAM point,
                              int* row, int* column)
{
    // The three presses share one handler, so the message itself tells them apart; this works only
    // while that message is being handled.
    const MSG* press = CWnd::GetCurrentMessage();
    if (press == nullptr)
        return 0;
    KvGridPopup popup;
    switch (press->message) {
    case GRID_RIGHT_PRESS_ROW:
        popup = KV_GRID_ROW_POPUP;
        break;
    case GRID_RIGHT_PRESS_COL:
        popup = KV_GRID_COLUMN_POPUP;
        break;
    case GRID_RIGHT_PRESS_CELL:
        popup = KV_GRID_CELL_POPUP;
        break;
    default:
        return 0;
    }
    // A cell press carries the row in the low word and the column in the high.
    const int pressedRow = popup == KV_GRID_CELL_POPUP ? LOWORD(wParam) : static_cast<int>(wParam);
    // For a cell press, 0x00030005 means row 5, column 3.
    const int pressedColumn = popup == KV_GRID_CELL_POPUP ? HIWORD(wParam) : static_cast<int>(wParam);
    if (row != nullptr && popup != KV_GRID_COLUMN_POPUP)
        *row = pressedRow;
    if (column != nullptr && popup != KV_GRID_ROW_POPUP)
        *column = pressedColumn;
    // Row and column are stored first, so they are in place when the chosen command reaches the
    // owner.
    KvShowGridMenu(owner, grid, menu, popup, point);
    return 0;
}
