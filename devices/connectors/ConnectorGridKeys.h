#pragma once
// The keys of the connector dialogs' grids: Enter starts editing the focus
// cell and Escape is swallowed, unless a cell is being edited.

#include "controls/GridCtrlBase.h"
#include "platform/win/WinStructs.h"

// TRUE when the key was taken.
BOOL HandleConnectorGridKey(CGridCtrlBase& grid, BOOL editing, const MSG* msg);
// Grid cells as the connector dialogs lay them: left, vertically centred,
// one line.
void SetConnectorGridCell(CGridCtrlBase& grid, int row, int col, const CString& text);

// Popup which (0 row heading, 1 column heading, 2 cell) of the grids'
// context menu 454 at a point of the grid, with the items disabled that the
// selection does not allow; the choice goes to the owner as a command.
// editsLines: the owner inserts and deletes lines and has no text search.
void ShowConnectorGridMenu(CWnd* owner, CGridCtrlBase& grid, int which, POINT point, BOOL editsLines);
