#pragma once
// Walks over every page of a drawing for the search windows: the character
// search, the complex search by symbol number, comment, device name or PLC
// address, and the box a view zooms to when it shows a hit.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <vector>

class CLentraxDoc;
class CObList;

// One found item.
struct CTextSearch {
    int m_nPage = 0;
    BOOL m_bLocated = FALSE;   // row and column are known
    int m_nRow = 0;
    int m_nColumn = 0;
    CString m_strFound;        // line breaks removed
    CString m_strDisplay;      // line breaks shown as "^"
    CString m_strSearch;       // the pattern or condition text
    CString m_strReplace;      // filled by the replace window
    CString m_strCode;         // attribute code, empty for a text
    int m_nAttIndex = -1;      // within the symbol's attributes
    CDoublePoint m_ptPos;
    int m_nSymNo = 0;          // 0 for a text hit
    int m_nPageKind = 0;
    CDoubleRect m_rcMark;
};

// One condition of the complex search with its hits.
struct CComplexSearch {
    enum Kind { SymbolNumber = 0, Comment = 1, DeviceName = 2, PlcAddress = 3 };
    int m_nKind = SymbolNumber;
    CString m_strText;
    std::vector<CTextSearch> m_Hits;
};

// The search options of SearchTextInPages.
enum : UINT {
    SEARCH_TEXTS_TOO = 1,     // texts, arrows and flows besides symbols
    SEARCH_MATCH_CASE = 2,
    SEARCH_WHOLE_TEXT = 4,
    SEARCH_PREFIX = 8,
    SEARCH_SYMBOL_NUMBER = 16, // symbols by number (the pattern's value)
};

class CDrawingScans {
public:
    // Appends a hit per matching text, arrow or flow text (with
    // SEARCH_TEXTS_TOO) and per matching attribute of a symbol whose code
    // occurs in codes. With codes empty and SEARCH_SYMBOL_NUMBER a symbol
    // of the pattern's number is a hit. Pages that cannot be read are
    // passed over. TRUE.
    static BOOL SearchTextInPages(CLentraxDoc& doc, const CString& pattern, const CString& codes, UINT flags,
                                  std::vector<CTextSearch>& hits);
    // Fills every condition's hits from every symbol of every page; the
    // total number of hits.
    static int SearchSymbols(CLentraxDoc& doc, std::vector<CComplexSearch>& conditions);

    // The attributes of every symbol that no text of its definition (its
    // own copy, else the symbol cache's) asks for, "*fo" and "*LC" never:
    // listed, or with remove taken out of their symbols and the pages
    // saved. Listed as new CUnnecessarySymAtt (document/) the caller owns.
    // The number removed (0 when listing).
    static int FindUnneededSymbolAttributes(CLentraxDoc& doc, BOOL remove, CObList& list);

    // Compares every circuit page with its original-drawing copies again;
    // a page whose result differs from its record's is saved with the new
    // value (its views repainted). The number of such pages.
    static int RecompareCircuits(CLentraxDoc& doc);

    // The device condition "code:name" (or a name alone) against a device
    // attribute's text on a page of the device code; an address attribute
    // is compared with code and name joined when the codes differ.
    static BOOL MatchDeviceCondition(const CString& condition, const CString& pageDeviceCode,
                                     const CString& value, BOOL addressAttribute);
    // The PLC condition ("P2-X10" or "X10") against an address attribute.
    // pageCpu is the page's CPU index; a CPU prefix counts only on circuit
    // pages of a drawing that addresses CPUs.
    static BOOL MatchPlcCondition(const CString& condition, const CString& value, int pageCpu, BOOL cpuPage);

    // The world box a view zooms to for a hit: 500 to each side, or half
    // the active view's visible size when that is kept and known.
    static CDoubleRect HitZoomBox(const CDoublePoint& at, BOOL keepZoomRatio, const CDoubleRect* visible);
};
