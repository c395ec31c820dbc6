#pragma once
// The keys of the connector dialogs' grids: Enter starts editing the focus
// cell and Escape is swallowed, unless a cell is being edited.

#include "controls/GridContextMenu.h"
#include "controls/GridCtrlBase.h"
#include "platform/win/WinStructs.h"

// TRUE when the key was taken.
BOOL HandleConnectorGridKey(CGridCtrlBase& grid, BOOL editing, const MSG* msg);
// Grid cells as the connector dialogs lay them: left, vertically centred,
// one line.
void SetConnectorGridCell(CGridCtrlBase& grid, int row, int col, const CString& text);

// The context menus of the connector grids.
extern const KvGridMenu kConnectorListMenu;
extern const KvGridMenu kConnectorSpecMenu;
