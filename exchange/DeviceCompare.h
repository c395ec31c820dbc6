#pragma once
// The drawing comparison by device code: two drawing files compared device
// by device, a device being the pages that carry one device code in their
// page records. Pages are paired in page order per device; their records
// are compared, and on circuit pages the symbols by grid cell and number,
// their attribute texts and the option areas. Every difference becomes a
// CMismatch in the caller's list; with the log switch on, tab-separated
// logs are written too (one per device found in both drawings, and a
// summary). The comparison dialog owns the list and shows it.
//
// Messages, findings and the fixed texts of the logs come from the string
// tables, in the interface's language.

#include "exchange/CompareLog.h"

#include "outside/flatten/PageInfo.h"
#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/files/File.h"
#include "uitools/DoublePoint.h"

#include <set>
#include <vector>

class CEntity;
class CSymbol;
class COption;

// One page of a device.
class CDevicePageInfo : public CObject {
public:
    CPageInfo m_PageInfo;
    int m_nPage = 0;
    // Page number minus the device's first page plus 1; in a placeholder's
    // one entry, the page count of the standard device instead.
    int m_nDevicePage = 0;
};

// One device of one drawing.
class CDeviceInfo : public CObject {
public:
    enum : BYTE { kBoth = 0, kAdded = 1, kPlaceholder = 2 };
    ~CDeviceInfo() override;
    int PageCount() const { return static_cast<int>(m_Pages.GetCount()); }

    int m_nFirstPage = 0;
    int m_nLastPage = 0;
    CString m_strDevice;
    BYTE m_bMatched = 0;
    BYTE m_nKind = kBoth;
    CObList m_Pages;  // CDevicePageInfo*, owned, in page order
};

// One row of the comparison order.
class CDeviceOrder : public CObject {
public:
    enum : BYTE {
        kAdded = 0x01,
        kDeleted = 0x02,
        kSpanDiffers = 0x03,
        kDiffers = 0x04,
        kSplitStandard = 0x10,
        kSplitComparison = 0x20,
    };
    CString m_strDevice;
    BYTE m_nFlags = 0;
};

// One difference.
class CMismatch : public CObject {
public:
    CString m_strDevice;
    CString m_strCell;  // "%02d%02d" of row and column; empty without a cell
    CString m_strMessage;
    CString m_strStdText;
    CString m_strCmpText;
    int m_nStdPage = 0;
    int m_nCmpPage = 0;
    int m_nStdSymbol = 0;
    int m_nCmpSymbol = 0;
    int m_nStdAttIndex = 0;
    int m_nCmpAttIndex = 0;
    CDoublePoint m_ptStd;
    CDoublePoint m_ptCmp;
    // Filled and freed by the dialog (its jumps to the difference).
    CObject* m_pStdOwned = nullptr;
    CObject* m_pCmpOwned = nullptr;
};

// ---- The pieces of the comparison, each usable alone ----

// Adds a page to a drawing's device list: to the device of the same code
// (exact) wherever it stands, else as a new device at the end.
void KvAddDevicePage(CObList& devices, int page, const CPageInfo& info);
// Pairs the devices, puts placeholders for devices only in the standard
// drawing where the standard drawing has them, and marks the added ones.
void KvPairDevices(CObList& standard, CObList& comparison);
// One order row per entry of the paired comparison list (CDeviceOrder*,
// owned by the caller).
void KvBuildDeviceOrder(const CObList& standard, const CObList& comparison, CObList& order);
// 1 when the pages can be compared further, 0 when not; message is the
// last difference found (empty without one).
int KvComparePageRecords(const CPageInfo& a, const CPageInfo& b, CString& message);
// The page-kind letter of the logs.
CString KvPageKindLetter(int pageKind);

// A point's grid cell on a circuit page. The point is rounded to 5
// decimals in place. FALSE when the page has no grid.
struct KvCompareCell {
    int rawRow = 0;
    int rawColumn = 0;
    int row = 0;
    int column = 0;
    CString Text() const;
};
BOOL KvCompareCellOf(const CPageInfo& page, double& x, double& y, KvCompareCell& cell);

// The key the mismatch list is sorted by.
CString KvMismatchSortKey(int orderIndex, int standardPage, const CString& cell);
// Sorts stably by order position of the device, standard page, cell.
void KvSortMismatches(CObList& mismatches, const CObList& order);
// The summary log's change mark and text of an order row's flags.
CString KvDeviceChangeText(BYTE flags, CString& mark);

// The log file names.
CString KvDeviceLogPath(const CString& folder, const CString& comparisonPath, const CString& device);
CString KvSummaryLogPath(const CString& folder, const CString& comparisonPath);

class CDeviceCmp {
public:
    CDeviceCmp() = default;
    CDeviceCmp(const CDeviceCmp&) = delete;
    CDeviceCmp& operator=(const CDeviceCmp&) = delete;

    // 1 when the comparison ran to its end; 0 when a drawing could not be
    // opened or read or has no device codes (a message box says which).
    int Compare(const CString& standardPath, const CString& comparisonPath, int standardPageCount, int logSwitch);

    // The page contents of one pair, on entity lists already read: TRUE
    // when they differ. Used by Compare; open to callers with their own
    // lists. The device code and the punctuation rules must be set.
    BOOL ComparePageEntities(CObList& standard, CObList& comparison, const CDevicePageInfo& s,
                             const CDevicePageInfo& c);

    CObList* m_pMismatches = nullptr;  // the caller's CMismatch list
    CString m_strLogFolder;

    // Current device and the punctuation rules of the two drawings.
    CString m_strDevice;
    int m_bStdHideMark = 0;
    wchar_t m_StdMark = 0;
    int m_bCmpHideMark = 0;
    wchar_t m_CmpMark = 0;

private:
    struct PagePair;
    BOOL CompareDevice(const CString& device, const CObList& standard, const CObList& comparison);
    BOOL ComparePages(const CDeviceInfo& s, const CDeviceInfo& k);
    BOOL ComparePageContents(const CDevicePageInfo& s, const CDevicePageInfo& c);
    void CompareSymbol(CSymbol& p, const KvCompareCell& pCell, CObList& comparison, PagePair& pair);
    void CompareOption(COption& o, CObList& comparison, const PagePair& pair);
    BOOL ReportUnmatched(CObList& comparison, const PagePair& pair);

    CMismatch* AddMismatch(const CString& message);
    void WriteHeader();
    void LogLine(const std::vector<CString>& fields);
    // A line of the whole device; file names the drawing it concerns, or is empty.
    void LogDeviceLevel(const CString& file, const CString& message);
    void LogPairLine(const CString& kind, const CString& message, const CDevicePageInfo& s,
                     const CDevicePageInfo& c);
    void LogStandardPage(const CString& message, const CDevicePageInfo& s);
    void LogComparisonPage(const CString& message, const CDevicePageInfo& c);
    void WriteSummary(const CObList& order);

    CString ShownText(const CString& text, const CString& code, BOOL comparison, BOOL prefixFirst,
                      BOOL keepMark) const;
    int FirstText(const CSymbol& symbol, BOOL comparison, CString& text) const;

    CFile m_StdFile;
    CFile m_CmpFile;
    CString m_strStdPath;
    CString m_strCmpPath;
    std::set<const CEntity*> m_MatchedSymbols;
    std::set<const CEntity*> m_MatchedOptions;
    int m_nStdPageCount = 0;
    int m_bLog = 0;
    int m_bHeaderWritten = 0;
    CCompareLogFile m_DeviceLog;
};
