#pragma once
// Numbers of the private messages by which commands and dialogs ask the
// drawing view about itself, its page and the page's circuit, and of the
// page bar messages a page change sends the main frame. The commands' own
// names for some of them stand in commands/CommandMessages.h
// (VM_SEARCH_CONTEXT, VM_USER_ORIGIN, VM_DOCUMENT_TYPE, VM_PAGE).

#include "platform/core/Types.h"

// ---- private messages to the view ----
constexpr UINT VM_QUERY_WOFP = 32874;            // 0x806A: the view's WofP*
constexpr UINT VM_QUERY_GRID_ORIGIN = 32893;     // 0x807D: wParam CDoublePoint* or 0; the grid flag
constexpr UINT VM_QUERY_GRID_SHOWN = 33096;      // 0x8148
constexpr UINT VM_QUERY_DOUBLE_CLICK = 32910;    // 0x808E
constexpr UINT VM_QUERY_PAGE = 32992;            // 0x80E0: CDataContainer*
constexpr UINT VM_QUERY_DOCUMENT = 33237;        // 0x81D5: CLentraxDoc*
constexpr UINT VM_QUERY_PAGE_NUMBER = 33238;     // 0x81D6
constexpr UINT VM_QUERY_DOCUMENT_PATH = 33368;   // 0x8258: wParam CString*, filled with the path name
constexpr UINT VM_QUERY_CIRCUIT_LAYOUT = 33165;  // 0x818D
constexpr UINT VM_POWER_LINE_ACROSS = 33163;     // 0x818B: (CDoublePoint* point, CDoublePoint* result)
constexpr UINT VM_POWER_LINE_ALONG = 33164;      // 0x818C: (CDoublePoint* point, CDoublePoint* result)
constexpr UINT VM_CONNECTION_POINT_AT = 33075;   // 0x8133: wParam CDoublePoint*
constexpr UINT VM_BUNDLE_SPACING_AT = 33092;     // 0x8144: wParam double[2], lParam nonzero: horizontal
constexpr UINT VM_ON_CONNECTION = 33298;         // 0x8212: wParam CDoublePoint*, lParam int* or 0
constexpr UINT VM_COLLECT_CONNECTIONS = 33239;   // 0x81D7: wParam KvSegmentQuery*, lParam nonzero: vertical
constexpr UINT VM_COLLECT_HORZ_IN_LIST = 33740;  // 0x83CC: wParam KvSegmentQuery*, lParam CObList*
constexpr UINT VM_COLLECT_VERT = 33741;          // 0x83CD: wParam KvSegmentQuery*
constexpr UINT VM_QUERY_LIBRARY_SYMBOL = 33234;  // 0x81D2: wParam library path, lParam number
constexpr UINT VM_IS_DEVICE_ATTRIBUTE = 33235;   // 0x81D3: wParam attribute code
constexpr UINT VM_COIL_COMMENT = 33236;          // 0x81D4: wParam device name, lParam wchar_t[512]
constexpr UINT VM_COIL_LOCATION = 33325;         // 0x822D: wParam device name, lParam wchar_t[512]

// The room the callers of 33236 and 33325 give, terminator included.
constexpr int kViewCoilTextCapacity = 512;

// ---- commands to the view (WM_COMMAND) ----
constexpr UINT ID_VIEW_DROP_HIGHLIGHT = 33713;   // 0x83B1: before the page goes

// ---- to the main frame ----
constexpr UINT FM_PAGE_BAR_SELECT = 33106;       // 0x8152: wParam the page (entry n - 1)
constexpr UINT FM_PAGE_BAR_ENABLE = 33107;       // 0x8153: wParam 1 enabled, 0 disabled
constexpr UINT ID_FRAME_FILE_CLOSE = 57602;      // 0xE102, posted

// ---- strings ----
constexpr UINT IDS_VIEW_READ_FAILED = 25046;     // "Reading of data failed"

// The segment query of 33239, 33740 and 33741: which page, two
// coordinates, two options and a third coordinate, in that order.
struct KvSegmentQuery {
    int page = 0;
    double first = 0.0;
    double second = 0.0;
    int firstOption = 0;
    int secondOption = 0;
    double third = 0.0;
};

// The arguments of the document's collections in the order a query gives
// them: along a row (y, x1, start flag, x2, end flag) or a column (x, y1,
// start flag, y2, end flag).
struct KvCollectArgs {
    int page = 0;
    double at = 0.0;
    double from = 0.0;
    int fromFlag = 0;
    double to = 0.0;
    int toFlag = 0;
};
KvCollectArgs KvHorzCollectArgs(const KvSegmentQuery& q);
KvCollectArgs KvVertCollectArgs(const KvSegmentQuery& q);

// The frame's page combo box for a document kind: formats and libraries
// (kinds 3 to 7) have no page to pick, so it is disabled on page 0.
void KvPageBarFor(int docKind, int page, int& enabled, int& shown);
