// Numbers of the settings module's resources (strings, dialogs, pictures).
#pragma once

// Ties the colour table dialogs and the layer state bitmaps to their resources; the dialogs'
// sources repeat their numbers as local constants, so both places must agree.
#define IDD_COLOR_EDIT 212
#define IDD_COLOR_ADD 213
#define IDC_COLOR_LIST 1015
#define IDC_COLOR_ADD 1016
#define IDC_COLOR_EDIT 1017
#define IDC_COLOR_DELETE 1018
#define IDC_COLOR_BUTTON 1019
#define IDC_COLOR_NAME 1020
#define IDC_COLOR_HELP 1388

#define IDB_LAYER_DISP_OFF 744
#define IDB_LAYER_DISP_ON 745
#define IDB_LAYER_LOCK_OFF 746
#define IDB_LAYER_LOCK_ON 747
#define IDB_LAYER_PRINT_OFF 748
#define IDB_LAYER_PRINT_ON 749
