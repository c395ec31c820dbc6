#pragma once
// The page order of a drawing rewritten in its page table, and fields of its
// page records exported to and imported from comma-separated text.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

class CPageInfo;

inline constexpr UINT FM_APPLY_PAGE_ORDER = 0x82D3;

// The page-record fields of the exchange files, in column order after the
// page number (column 1, always written).
enum KvPageInfoField : UINT {
    PAGEINFO_DEVICE = 1u << 0,
    PAGEINFO_PAGE_NAME = 1u << 1,
    PAGEINFO_DRAFTER = 1u << 2,
    PAGEINFO_REVISER = 1u << 3,
    PAGEINFO_COMMENT_1 = 1u << 4,  // comments 1..5 follow bit by bit
    PAGEINFO_ALL = 0x1FF,
};
inline constexpr int kPageInfoFieldCount = 9;

class CPageOrderFiles {
public:
    // Whether positions holds each of 0..n-1 once.
    static bool IsPermutation(const WORD* positions, int n);
    // The page that was page i + 1 becomes page positions[i] + 1. Anything
    // but a permutation of the drawing's pages is refused before the file
    // changes. 1 when the new table was written, else 0.
    static int ApplyPageOrder(const CString& path, const WORD* positions);
    // The frame's answer to 0x82D3 (wParam the path, lParam the positions).
    static LRESULT OnApplyPageOrder(WPARAM wParam, LPARAM lParam);

    // One line of an export: "%d" and ,"text" for each chosen field (inner
    // quotes doubled).
    static CString FormatPageInfoLine(int page, const CPageInfo& info, UINT fields);
    // Fields after the page number go, in order, to the chosen fields in
    // column order. TRUE when the device code changed (case ignored).
    static BOOL AssignPageInfoFields(CPageInfo& info, const std::vector<CString>& record, UINT fields);
    // Writes the export file (UTF-16LE with its mark, CR LF) of the drawing,
    // open or not. FALSE after a reported failure.
    static BOOL ExportPageInfo(const CString& drawing, const CString& output, UINT fields);
    // Each record's page number first, then its fields. The number of page
    // records written; -1 when the drawing could not be opened or the user
    // kept an authenticated drawing as it is.
    static int ImportPageInfo(const CString& drawing, const std::vector<std::vector<CString>>& records, UINT fields);
    // Kinds the exchange works on: ZMW, PDW, ZMX and PDG (12, 17, 23, 24).
    static bool IsPageInfoKind(int kind);

    // The project tree's current item's file, empty when none.
    static CString CurrentTreeFile();
    // 33490 and 33493: fewer than two items selected, the current one a
    // drawing that is not open.
    static BOOL CanRearrangePages();
    // The rearrange dialogs (byDevice: by device code) on the current drawing.
    static void OnRearrangePages(BOOL byDevice);
    // 33623: the current drawing's page list printed.
    static void OnPrintPageList();
};

inline constexpr UINT ID_REARRANGE_PAGES = 33490;
inline constexpr UINT ID_REARRANGE_PAGES_BY_DEVICE = 33493;
inline constexpr UINT ID_PRINT_PAGE_LIST = 33623;
