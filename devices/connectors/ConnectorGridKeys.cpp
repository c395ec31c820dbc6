#include "devices/connectors/ConnectorGridKeys.h"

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
    grid.SetItemTextAndFormat(row, col, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// Menu 454 of the connector grids. The list neither inserts nor deletes
// lines; CConnectorSpecDlg does, and searches no text.
const KvGridMenu kConnectorListMenu = {454, 57635, 57634, 57637, 32918, 57643, 57644,
                                       {33405, 0}, {33405, 0}, {33405, 33421}, 0};
const KvGridMenu kConnectorSpecMenu = {454, 57635, 57634, 57637, 32918, 57643, 57644,
                                       {33405, 0}, {33405, 0}, {0, 0}, 33507};
