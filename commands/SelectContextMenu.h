#pragma once
// The select command's context menu (menu 196): how it is shown, and the
// marker the view reads so that a click right after the menu closed is not
// taken as a pick.

#include "platform/core/Types.h"

// Shows popup at the screen point for owner; the default tracks it with
// the right button. Tests install their own (null: the default again).
using SelectMenuShower = int (*)(HMENU popup, int x, int y, HWND owner);
void KvSetSelectMenuShower(SelectMenuShower shower);

struct SelectMenuClosedMarker {
    int closed = 0;
    DWORD tick = 0;
};
SelectMenuClosedMarker& TheSelectMenuClosedMarker();
// A click at tick now within 200 ms of the menu closing is ignored.
bool IsClickAfterSelectMenu(DWORD now);

// Menu positions and texts.
constexpr UINT kSelectMenuId = 196;
constexpr UINT kSelectMenuInsertPosition = 33032;
constexpr UINT kSelectMenuDivision = 33186;
constexpr UINT kSelectMenuCornerArc = 33187;
constexpr UINT kSelectMenuCornerCut = 33188;
constexpr UINT kSelectMenuConnectLines = 33189;
