// Numbers of the controls' templates and strings.
#pragma once
#define IDD_PROGRESS 103
#define IDC_PROGRESS_BAR 1003
#define IDC_PROGRESS_STATUS 1180
#define IDS_GRID_ITEM_NAME 24835
#define IDS_GRID_TEXT_ORIGIN 25617
