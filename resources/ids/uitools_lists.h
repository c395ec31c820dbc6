// Numbers of the Uitools list controls' resources.
#define IDB_UITOOLS_CHECKBOXES 130
#define IDS_UITOOLS_LAST_ITEM 21001
#define IDS_UITOOLS_TIP_PLACEHOLDER 21002
#define IDC_UITOOLS_SPLITBAR 30980
