#include "devices/connectors/ConnectorGridKeys.h"

#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"

BOOL HandleConnectorGridKey(CGridCtrlBase& grid, BOOL editing, const MSG* msg)
{
    if (msg == nullptr || msg->message != WM_KEYDOWN || editing)
        return FALSE;
    if (msg->wParam == VK_ESCAPE)
        return TRUE;
    if (msg->wParam != VK_RETURN)
        return FALSE;
    const CCellID cell = grid.GetFocusCell();
    if (grid.IsValid(cell) && !grid.IsCellFixed(cell.row, cell.col))
        grid.OnEditCell(cell.row, cell.col, VK_RETURN);
    return TRUE;
}

void SetConnectorGridCell(CGridCtrlBase& grid, int row, int col, const CString& text)
{
    GRIDITEM item;
    item.row = row;
    item.col = col;
    item.mask = GVIF_TEXT | GVIF_FORMAT;
    item.nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    item.szText = text;
    grid.SetItem(&item);
}

void ShowConnectorGridMenu(CWnd* owner, CGridCtrlBase& grid, int which, POINT point, BOOL editsLines)
{
    CMenu menu;
    if (owner == nullptr || !menu.LoadMenu(454) || static_cast<int>(menu.GetMenuItemCount()) <= which)
        return;
    CMenu* popup = menu.GetSubMenu(which);
    if (popup == nullptr)
        return;
    const UINT off = MF_BYCOMMAND | MF_GRAYED;
    const int shape = grid.GetSelectionShape();   // 0 none, 1 cell, 2 rectangle, 3 rows, 4 ragged
    if (!grid.CanPaste())
        popup->EnableMenuItem(57637, off);
    if (which == 0) {
        if (shape == 0 || shape == 4) {
            for (UINT id : {57635u, 57634u, 57637u, 33405u})
                popup->EnableMenuItem(id, off);
        } else if (shape == 1 || shape == 2) {
            popup->EnableMenuItem(33405, off);
        } else if (!editsLines) {
            popup->EnableMenuItem(33405, off);
            popup->EnableMenuItem(33421, off);
        }
    } else if (which == 1) {
        if (editsLines)
            popup->EnableMenuItem(33507, off);
    } else {
        if (!grid.CanUndo())
            popup->EnableMenuItem(57643, off);
        if (!grid.CanRedo())
            popup->EnableMenuItem(57644, off);
        if (shape == 0)
            for (UINT id : {57635u, 57634u, 57637u, 32918u})
                popup->EnableMenuItem(id, off);
        else if (shape == 4)
            for (UINT id : {57635u, 57634u, 57637u})
                popup->EnableMenuItem(id, off);
    }
    POINT at = point;
    ::ClientToScreen(grid.GetSafeHwnd(), &at);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, owner);
}
