// Numbers of the framework tests' resources (module "platformafxtest").
#define IDR_MAINFRAME 128
#define IDR_SKETCHTYPE 752
#define IDR_SKETCHMENU 753
#define ID_SKETCH_MARK 32771
#define ID_SKETCH_CLEAR 32772
#define IDS_SKETCH_CLEAR_ASK 32900
#define IDD_SKETCH_TOOLS 754
// Bars
#define IDR_TESTBAR 760
#define IDR_TESTBAR_WIDE 761
#define IDD_TESTDIALOGBAR 762
#define ID_BAR_ONE 40101
#define ID_BAR_TWO 40102
#define ID_BAR_THREE 40103
#define IDC_BAR_EDIT 1201
#define ID_INDICATOR_XY 40120
