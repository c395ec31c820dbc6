#pragma once
// The free drawing comparison: pairs of pages of two drawing files compared
// figure by figure, without device codes. Texts match by position (within
// 2 mm), alignment and wording; symbols by number, position and attribute
// texts. Every difference becomes a CMismatchFree in the caller's list, and
// with the log switch on a tab-separated log is written beside the other
// logs ("<comparison title>_free.xls"). Messages, findings and the log's
// fixed texts come from the string tables, in the interface's language.

#include "exchange/CompareLog.h"

#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/files/File.h"
#include "uitools/DoublePoint.h"

#include <set>

class CEntity;
class CSymbol;
class CText;

class CMismatchFree : public CObject {
public:
    enum Side { kStandard = 0, kComparison = 1, kSummary = 2 };
    enum Kind {
        kTextMissing = 0,
        kAttributeText = 1,
        kPosition = 2,
        kAttributeTextAndPosition = 3,
        kSymbolMissing = 4,
        kWording = 5,
    };
    int m_nSide = 0;
    int m_nKind = 0;
    CString m_strMessage;
    CString m_strTextA;  // standard side
    CString m_strTextB;  // comparison side
    int m_nStdPage = 0;
    int m_nCmpPage = 0;
    int m_nStdOrdinal = 0;
    int m_nCmpOrdinal = 0;
    int m_nStdSymbol = 0;
    int m_nCmpSymbol = 0;
    int m_nStdAttIndex = 0;
    int m_nCmpAttIndex = 0;
    int m_bShown = 1;
    CDoublePoint m_ptStd;
    CDoublePoint m_ptCmp;
    // Filled and freed by the dialog (its jumps to the difference).
    CObject* m_pStdOwned = nullptr;
    CObject* m_pCmpOwned = nullptr;
};

// The log the comparison writes: "<folder>\\<comparison title>_free.xls".
CString KvFreeLogPath(const CString& folder, const CString& comparisonPath);

class CFreeCmp {
public:
    CFreeCmp() = default;
    CFreeCmp(const CFreeCmp&) = delete;
    CFreeCmp& operator=(const CFreeCmp&) = delete;

    // Compares the pairs (standard[i], comparison[i]); pairs with a page 0
    // are skipped. 1 when both drawings (and the log, when asked for) could
    // be opened, else 0 after a message box.
    int Compare(const short* standardPages, const short* comparisonPages, int count);
    // One pair on entity lists already read: the pair's records appended,
    // its log lines written. The lists keep their entities.
    void ComparePageEntities(CObList& standard, CObList& comparison, int standardPage, int comparisonPage);

    CObList* m_pMismatches = nullptr;  // the caller's CMismatchFree list
    CString m_strStdPath;
    CString m_strCmpPath;
    CString m_strLogFolder;
    int m_bLog = 0;

private:
    int ComparePage(int standardPage, int comparisonPage);
    BOOL FindMatch(const CEntity& figure, CObList& other);
    BOOL FindText(const CText& text, CObList& other);
    BOOL FindSymbol(const CSymbol& symbol, CObList& other);
    BOOL SameAttributeTexts(const CSymbol& searched, const CSymbol& other);
    void LogRecord(const CMismatchFree& m);
    void LogSummary(const CString& message, int standardPage, int comparisonPage);
    void LogLine(const std::vector<CString>& fields);

    CFile m_StdFile;
    CFile m_CmpFile;
    CCompareLogFile m_Log;
    int m_bHeaderWritten = 0;
    std::set<const CEntity*> m_Matched;

    // What the last search found.
    CDoublePoint m_ptMatched;
    int m_bPositionMismatch = 0;
    int m_bTextAndPosition = 0;
    int m_bNotFound = 0;
    int m_bTextMismatch = 0;
    int m_nAttIndex = -1;
    CString m_strSearchedText;
    CString m_strOtherText;
};
