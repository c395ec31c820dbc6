// Numbers of the controls' templates and strings.
#pragma once
#define IDD_PROGRESS 103
#define IDC_PROGRESS_BAR 1003
#define IDC_PROGRESS_STATUS 1180
#define IDS_GRID_ITEM_NAME 24835
#define IDS_GRID_TEXT_ORIGIN 25617
#define IDS_LISTBOXEX_ADD 24277
#define IDS_LISTBOXEX_DELETE 24278
#define IDS_LISTBOXEX_UP 24279
#define IDS_LISTBOXEX_DOWN 24280
#define IDS_NUMEDIT_TOP 24944
#define IDS_NUMEDIT_CENTER 24945
#define IDS_NUMEDIT_BOTTOM 24946
#define IDS_NUMEDIT_SYMBOL_ORIGIN 25035
// Cursors of a tree drag: over a target, copying, over no target.
#define IDC_TREE_DRAG_MOVE 633
#define IDC_TREE_DRAG_COPY 634
#define IDC_TREE_DRAG_NODROP 635
