/*
 * Compares pairs of pages from two drawing files and turns the differences into records and log
 * lines. Compare opens the files and the log, and ComparePage reads one pair into two lists, has
 * them compared and frees them. The comparison runs twice, standard against comparison and then
 * the reverse, each time through FindMatch. A search leaves its reason in members that the next
 * search resets, so they must be read straight away. m_Matched carries the figures already taken
 * from the first pass to the second.
 */
#include "exchange/FreeCompare.h"

#include "common/EntityCopy.h"
#include "common/LoadText.h"
#include "common/GeometryHelpers.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/win/WinApi.h"
#include "uitools/StringEx.h"

#include <vector>

namespace {

// Drawing coordinates therefore count in tenths of a millimetre.
constexpr double FreekNear = 20.0;  // 2 mm

// The comparison's texts, in the interface's language.
enum : UINT {
    // The values from 29300 on count up by themselves, to 29315 for the log columns. An entry
    // inserted among them shifts every later one away from its string in the table.
    IDS_FREE_STANDARD = 29005,
    IDS_FREE_COMPARISON = 29006,
    IDS_FREE_STANDARD_NOT_OPENED = 29200,
    IDS_FREE_COMPARISON_NOT_OPENED = 29202,
    IDS_FREE_LOG_NOT_OPENED = 29300,
    IDS_FREE_STANDARD_READ_ERROR,
    IDS_FREE_COMPARISON_READ_ERROR,
    IDS_FREE_STANDARD_NO_DATA,
    IDS_FREE_COMPARISON_NO_DATA,
    IDS_FREE_TEXT_DIFFERS,
    IDS_FREE_TEXT_NOT_IN_COMPARISON,
    IDS_FREE_SYMBOL_NOT_IN_COMPARISON,
    IDS_FREE_SYMBOL_PLACE_DIFFERS,
    IDS_FREE_SYMBOL_TEXT_AND_PLACE_DIFFER,
    IDS_FREE_SYMBOL_TEXT_DIFFERS,
    IDS_FREE_TEXT_NOT_IN_STANDARD,
    IDS_FREE_SYMBOL_NOT_IN_STANDARD,
    IDS_FREE_MANY_DIFFERENCES,
    IDS_FREE_NO_DIFFERENCE,
    IDS_FREE_LOG_COLUMNS,
};

CString FreeText(UINT id) { return KvLoadText(id); }

// This form serves for comparing, so a text broken into lines differently still counts as the same
// wording. FreeMarked is the form for the log.
CString FreeWithoutLf(const CString& text)
{
    CStringEx t(text.GetString());
    t.RemoveLfCode();
    return t;
}

CString FreeMarked(const CString& text)
{
    CStringEx t(text.GetString());
    t.ConvertLfCode(0);
    return t;
}

CString FreeNumber(int n)
{
    CString text;
    text.Format(L"%d", n);
    return text;
}

// The cast cuts the fraction off toward zero, so 123.9 is logged as 123 and -0.5 as 0.
CString FreeCoordinate(double v)
{
    return FreeNumber(static_cast<int>(v));
}

// Each axis is tested alone, so the area is a square and not a circle: 19 units off in both x and
// y is still near, though the straight distance is about 27.
bool FreeNear(const CDoublePoint& a, const CDoublePoint& b)
{
    return IsNearWithin(a.x, b.x, FreekNear) && IsNearWithin(a.y, b.y, FreekNear);
}

// A text with nothing left once its line feeds are gone is ignored in both passes: it is neither
// searched for nor accepted as a match.
bool FreeIsComparedText(const CEntity& e)
{
    return e.m_nType == ENTITY_TEXT && !FreeWithoutLf(static_cast<const CText&>(e).m_Text).IsEmpty();
}

int FreeAttCount(const CSymbol& s)
{
    return static_cast<int>(s.m_AttList.GetCount());
}

// An index outside the list gives an empty text, so callers may ask for attribute 0 of a symbol
// that has none.
CString FreeAttText(const CSymbol& s, int index)
{
    if (index < 0 || index >= FreeAttCount(s))
        return CString();
    return FreeWithoutLf(static_cast<const CSymAttText*>(s.m_AttList.GetAt(s.m_AttList.FindIndex(index)))->m_Value);
}

// Reads a page into the list; 0 on failure.
int FreeReadPage(CFile& file, int page, CObList& list)
{
    // The entities read go into the caller's list, and the caller must delete them, also after a
    // failure. Header, count and page information are needed for the call only and are dropped.
    CDLL_Rawfile reader(&list);
    ZbnHeaderED header{};
    UINT count = 0;
    CPageInfo info;
    return reader.OpenedZbnDataRead(file, &header, static_cast<short>(page), count, &info);
}

}  // namespace

// Both arrays must hold count entries. A page that cannot be read does not change the result: it
// leaves a record in the list, and the run goes on with the next pair and still returns 1.
int CFreeCmp::Compare(const short* standardPages, const short* comparisonPages, int count)
{
    m_bHeaderWritten = 0;
    if (!m_StdFile.Open(m_strStdPath, CFile::modeRead | CFile::shareDenyNone)) {
        AfxMessageBox(FreeText(IDS_FREE_STANDARD_NOT_OPENED), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (!m_CmpFile.Open(m_strCmpPath, CFile::modeRead | CFile::shareDenyNone)) {
        m_StdFile.Close();
        AfxMessageBox(FreeText(IDS_FREE_COMPARISON_NOT_OPENED), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // The list is emptied only after both drawings are open, so a failed open keeps the earlier
    // results. A log that cannot be created, however, leaves the list empty.
    if (m_pMismatches != nullptr) {
        // Records of an earlier run, with what the dialog hung on them.
        while (!m_pMismatches->IsEmpty()) {
            // The list holds plain pointers and frees nothing by itself, so the two owned objects
            // go first and then the record.
            auto* m = static_cast<CMismatchFree*>(m_pMismatches->RemoveHead());
            delete m->m_pStdOwned;
            delete m->m_pCmpOwned;
            delete m;
        }
    }
    if (m_bLog) {
        const CString path = KvFreeLogPath(m_strLogFolder, m_strCmpPath);
        if (!m_Log.Create(path)) {
            m_StdFile.Close();
            m_CmpFile.Close();
            AfxMessageBox(FreeText(IDS_FREE_LOG_NOT_OPENED), MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (standardPages[i] != 0 && comparisonPages[i] != 0)
            ComparePage(standardPages[i], comparisonPages[i]);
    }
    if (m_Log.IsOpen())
        m_Log.Commit();
    m_StdFile.Close();
    m_CmpFile.Close();
    return 1;
}

int CFreeCmp::ComparePage(int standardPage, int comparisonPage)
{
    CObList standard;
    CObList comparison;
    // Ends the pair at its first failing check, so a pair gives at most one such record. Both
    // lists are freed here because a read may have filled either of them. The message goes to the
    // caller's list and not to the log; without a list the failure leaves no trace but the 0.
    auto fail = [&](int side, UINT format, int page) {
        if (m_pMismatches != nullptr) {
            auto* m = new CMismatchFree;
            m->m_nSide = side;
            m->m_strMessage.Format(FreeText(format), page);
            m_pMismatches->AddTail(m);
        }
        DeleteEntities(&standard);
        DeleteEntities(&comparison);
        return 0;
    };
    if (!FreeReadPage(m_StdFile, standardPage, standard))
        return fail(CMismatchFree::kStandard, IDS_FREE_STANDARD_READ_ERROR, standardPage);
    if (!FreeReadPage(m_CmpFile, comparisonPage, comparison))
        return fail(CMismatchFree::kComparison, IDS_FREE_COMPARISON_READ_ERROR, comparisonPage);
    if (standard.IsEmpty())
        return fail(CMismatchFree::kStandard, IDS_FREE_STANDARD_NO_DATA, standardPage);
    if (comparison.IsEmpty())
        return fail(CMismatchFree::kComparison, IDS_FREE_COMPARISON_NO_DATA, comparisonPage);
    ComparePageEntities(standard, comparison, standardPage, comparisonPage);
    DeleteEntities(&standard);
    DeleteEntities(&comparison);
    return 1;
}

void CFreeCmp::ComparePageEntities(CObList& standard, CObList& comparison, int standardPage, int comparisonPage)
{
    // The set holds pointers to figures of this pair's lists, so those of the previous pair must
    // be gone before the first search.
    m_Matched.clear();
    std::vector<CMismatchFree*> records;
    // Records are gathered here first and not appended at once, since their number decides later
    // whether they are shown and logged singly.
    auto add = [&](int side, int kind) {
        auto* m = new CMismatchFree;
        m->m_nSide = side;
        m->m_nKind = kind;
        m->m_nStdPage = standardPage;
        m->m_nCmpPage = comparisonPage;
        records.push_back(m);
        return m;
    };

    for (POSITION at = standard.GetHeadPosition(); at != nullptr;) {
        const auto* e = static_cast<const CEntity*>(standard.GetNext(at));
        if (FreeIsComparedText(*e)) {
            const auto& text = static_cast<const CText&>(*e);
            if (FindMatch(*e, comparison))
                continue;
            const CString wording = FreeWithoutLf(text.m_Text);
            CMismatchFree* m;
            // FindText sets this flag when another wording stands at the same place. Without it
            // nothing was there, and the text counts as missing from the comparison drawing.
            if (m_bTextMismatch) {
                m = add(CMismatchFree::kComparison, CMismatchFree::kWording);
                m->m_strMessage.Format(FreeText(IDS_FREE_TEXT_DIFFERS), wording.GetString(), m_strOtherText.GetString());
                m->m_strTextB = m_strOtherText;
            } else {
                m = add(CMismatchFree::kStandard, CMismatchFree::kTextMissing);
                m->m_strMessage.Format(FreeText(IDS_FREE_TEXT_NOT_IN_COMPARISON), wording.GetString());
            }
            m->m_strTextA = wording;
            // Both points take the standard text's place, so the record has a position on either
            // page even when the text is missing from one.
            m->m_ptStd = m->m_ptCmp = text.m_ptOrigin;
        } else if (e->m_nType == ENTITY_SYMBOL) {
            const auto& symbol = static_cast<const CSymbol&>(*e);
            if (FindMatch(*e, comparison))
                continue;
            const int n = symbol.m_nSymNo;
            CMismatchFree* m;
            // Set only when no symbol of this number exists on the other page. In every other case
            // a candidate was found, and the branch below works out how it differs.
            if (m_bNotFound) {
                m = add(CMismatchFree::kStandard, CMismatchFree::kSymbolMissing);
                m->m_strMessage.Format(FreeText(IDS_FREE_SYMBOL_NOT_IN_COMPARISON), n, FreeAttText(symbol, 0).GetString());
                m->m_strTextA = FreeAttText(symbol, 0);
                m->m_nCmpSymbol = n;
                m->m_ptCmp = symbol.m_ptOrigin;
            } else {
                int kind;
                // The two flags are set only for a symbol found at another place. A filled
                // searched text without them means that the symbol is in place and an attribute
                // differs.
                if (m_bPositionMismatch)
                    kind = CMismatchFree::kPosition;
                else if (m_bTextAndPosition)
                    kind = CMismatchFree::kAttributeTextAndPosition;
                else if (!m_strSearchedText.IsEmpty())
                    kind = CMismatchFree::kAttributeText;
                else
                    // No wording to show: the position tells the two apart.
                    kind = FreeNear(m_ptMatched, symbol.m_ptOrigin) ? CMismatchFree::kAttributeText
                                                                : CMismatchFree::kPosition;
                m = add(CMismatchFree::kComparison, kind);
                if (kind == CMismatchFree::kPosition)
                    m->m_strMessage.Format(FreeText(IDS_FREE_SYMBOL_PLACE_DIFFERS), n, m_strOtherText.GetString());
                else if (kind == CMismatchFree::kAttributeTextAndPosition)
                    m->m_strMessage.Format(FreeText(IDS_FREE_SYMBOL_TEXT_AND_PLACE_DIFFER), n,
                                           m_strSearchedText.GetString(), m_strOtherText.GetString());
                else
                    m->m_strMessage.Format(FreeText(IDS_FREE_SYMBOL_TEXT_DIFFERS), n, m_strSearchedText.GetString(),
                                           m_strOtherText.GetString());
                // An attribute index of -1 means that none was found to differ; it is stored as 0
                // so that the record never holds a negative index.
                if (kind != CMismatchFree::kPosition)
                    m->m_nStdAttIndex = m->m_nCmpAttIndex = std::max(m_nAttIndex, 0);
                m->m_strTextA = m_strSearchedText;
                m->m_strTextB = m_strOtherText;
                m->m_nCmpSymbol = n;
                m->m_ptCmp = m_ptMatched;
            }
            m->m_nStdSymbol = n;
            m->m_ptStd = symbol.m_ptOrigin;
        }
    }

    // Reverse pass: what nothing of the standard page took.
    std::set<const CEntity*> taken = m_Matched;
    for (POSITION at = comparison.GetHeadPosition(); at != nullptr;) {
        const auto* e = static_cast<const CEntity*>(comparison.GetNext(at));
        if (taken.count(e) != 0)
            continue;
        if (FreeIsComparedText(*e)) {
            const auto& text = static_cast<const CText&>(*e);
            // A comparison text that was not taken but repeats a standard wording at the same
            // place is found here and gives no record. With "A" once in the standard and twice in
            // the comparison drawing, the second "A" passes silently.
            if (FindMatch(*e, standard))
                continue;
            const CString wording = FreeWithoutLf(text.m_Text);
            CMismatchFree* m = add(CMismatchFree::kComparison, CMismatchFree::kTextMissing);
            m->m_strMessage.Format(FreeText(IDS_FREE_TEXT_NOT_IN_STANDARD), wording.GetString());
            m->m_strTextB = wording;
            m->m_ptStd = m->m_ptCmp = text.m_ptOrigin;
        } else if (e->m_nType == ENTITY_SYMBOL) {
            const auto& symbol = static_cast<const CSymbol&>(*e);
            // FindMatch must run first, as it sets m_bNotFound. Only a symbol number absent from
            // the standard page is reported; a symbol that merely differs was recorded in the
            // first pass and would otherwise appear twice.
            if (FindMatch(*e, standard) || !m_bNotFound)
                continue;
            const int n = symbol.m_nSymNo;
            CMismatchFree* m = add(CMismatchFree::kComparison, CMismatchFree::kSymbolMissing);
            m->m_strTextB = FreeAttText(symbol, 0);
            m->m_strMessage.Format(FreeText(IDS_FREE_SYMBOL_NOT_IN_STANDARD), n, m->m_strTextB.GetString());
            m->m_nCmpSymbol = n;
            m->m_ptStd = m->m_ptCmp = symbol.m_ptOrigin;
        }
    }

    // Counted before the summary is added. Up to 50 records are logged one by one; from 51 on they
    // are all hidden, though still handed over, and one visible summary with the count takes their
    // place in list and log.
    const int count = static_cast<int>(records.size());
    if (count > 50) {
        for (CMismatchFree* m : records)
            m->m_bShown = 0;
        CMismatchFree* summary = add(CMismatchFree::kSummary, 0);
        summary->m_strMessage.Format(FreeText(IDS_FREE_MANY_DIFFERENCES), count);
        LogSummary(summary->m_strMessage, standardPage, comparisonPage);
    } else if (count == 0) {
        LogSummary(FreeText(IDS_FREE_NO_DIFFERENCE), standardPage, comparisonPage);
    } else {
        for (const CMismatchFree* m : records)
            LogRecord(*m);
    }
    // Ownership passes to the caller's list here; without a list the records have served the log
    // and are deleted.
    for (CMismatchFree* m : records) {
        if (m_pMismatches != nullptr)
            m_pMismatches->AddTail(m);
        else
            delete m;
    }
}

// Clears the findings of the previous search, except m_ptMatched, which has meaning only after a
// candidate was found. Figures other than texts and symbols never match.
BOOL CFreeCmp::FindMatch(const CEntity& figure, CObList& other)
{
    m_bPositionMismatch = m_bTextAndPosition = m_bNotFound = m_bTextMismatch = 0;
    m_nAttIndex = -1;
    m_strSearchedText.Empty();
    m_strOtherText.Empty();
    if (figure.m_nType == ENTITY_TEXT)
        return FindText(static_cast<const CText&>(figure), other);
    if (figure.m_nType == ENTITY_SYMBOL)
        return FindSymbol(static_cast<const CSymbol&>(figure), other);
    return FALSE;
}

BOOL CFreeCmp::FindText(const CText& text, CObList& other)
{
    const CString wording = FreeWithoutLf(text.m_Text);
    // Texts that share a place and alignment: the same wording wins, one
    // not taken yet before one that is; only without it is the first of
    // them (again one not taken yet first) a changed wording.
    const CText* first = nullptr;
    const CText* same = nullptr;
    for (POSITION at = other.GetHeadPosition(); at != nullptr;) {
        const auto* e = static_cast<const CEntity*>(other.GetNext(at));
        if (!FreeIsComparedText(*e))
            continue;
        const auto& candidate = static_cast<const CText&>(*e);
        if (!FreeNear(candidate.m_ptOrigin, text.m_ptOrigin) || candidate.m_nPosiH != text.m_nPosiH ||
            candidate.m_nPosiV != text.m_nPosiV)
            continue;
        // A candidate already taken gives way to a free one. If "A" (taken) and "B" (free) share
        // the place and "C" is searched, the record reads C to B, not C to A.
        if (first == nullptr || (m_Matched.count(first) != 0 && m_Matched.count(e) == 0))
            first = &candidate;
        if (FreeWithoutLf(candidate.m_Text) != wording)
            continue;
        if (m_Matched.count(e) == 0) {
            same = &candidate;
            break;
        }
        // A taken text of the same wording is only remembered, while the loop goes on looking for
        // a free one. If none follows it still counts as a match, so two equal standard texts can
        // share one comparison text.
        if (same == nullptr)
            same = &candidate;
    }
    if (same != nullptr) {
        m_Matched.insert(same);
        return TRUE;
    }
    if (first == nullptr)
        return FALSE;
    // Marked as taken although the wording differs, so that the reverse pass does not report the
    // same text again as missing from the standard drawing.
    m_Matched.insert(first);
    m_strOtherText = FreeWithoutLf(first->m_Text);
    m_ptMatched = first->m_ptOrigin;
    m_bTextMismatch = 1;
    return FALSE;
}

// Takes the first symbol of the same number near the searched place. If none is near, the last one
// of that number in the list stands in: of three such symbols elsewhere, the third is compared.
BOOL CFreeCmp::FindSymbol(const CSymbol& symbol, CObList& other)
{
    const CSymbol* last = nullptr;
    const CSymbol* placed = nullptr;
    for (POSITION at = other.GetHeadPosition(); at != nullptr && placed == nullptr;) {
        const auto* e = static_cast<const CEntity*>(other.GetNext(at));
        if (e->m_nType != ENTITY_SYMBOL)
            continue;
        const auto* candidate = static_cast<const CSymbol*>(e);
        if (candidate->m_nSymNo != symbol.m_nSymNo)
            continue;
        last = candidate;
        if (FreeNear(candidate->m_ptOrigin, symbol.m_ptOrigin))
            placed = candidate;
    }
    if (last == nullptr) {
        m_strOtherText = FreeAttText(symbol, 0);
        m_bNotFound = 1;
        return FALSE;
    }
    // The loop ends as soon as a symbol is in place, so last and placed are then the same symbol
    // and this point is right for both cases.
    m_ptMatched = last->m_ptOrigin;
    if (placed != nullptr) {
        if (FreeAttCount(*placed) == 0) {
            m_Matched.insert(placed);
            return TRUE;
        }
        return SameAttributeTexts(symbol, *placed);
    }
    // If either symbol has no attributes, neither flag is set, and ComparePageEntities decides by
    // the distance between the two places.
    if (FreeAttCount(symbol) != 0 && FreeAttCount(*last) != 0) {
        if (SameAttributeTexts(symbol, *last))
            m_bPositionMismatch = 1;
        else
            m_bTextAndPosition = 1;
    }
    return FALSE;
}

// Stops at the first difference and keeps both texts and the index. With "A" searched against "A",
// "B" it stops at index 1 with an empty searched text. The loop follows the attributes of other,
// so further ones of searched are not looked at. On success m_strOtherText keeps the last text
// compared, which the message for a moved symbol then shows.
BOOL CFreeCmp::SameAttributeTexts(const CSymbol& searched, const CSymbol& other)
{
    const int count = FreeAttCount(other);
    for (int i = 0; i < count; ++i) {
        m_strOtherText = FreeAttText(other, i);
        if (i >= FreeAttCount(searched) || FreeAttText(searched, i) != m_strOtherText) {
            m_strSearchedText = FreeAttText(searched, i);
            m_nAttIndex = i;
            return FALSE;
        }
    }
    m_Matched.insert(&other);
    return TRUE;
}

void CFreeCmp::LogLine(const std::vector<CString>& fields)
{
    if (!m_Log.IsOpen())
        return;
    // The heading waits for the first real line, so a run that logs nothing leaves none. Compare
    // resets the flag, giving each new log its own heading.
    if (!m_bHeaderWritten) {
        m_Log.Line(KvLogLine({L"i", FreeText(IDS_FREE_STANDARD), m_strStdPath}));
        m_Log.Line(KvLogLine({L"i", FreeText(IDS_FREE_COMPARISON), m_strCmpPath}));
        m_Log.Line(CString());
        m_Log.Line(FreeText(IDS_FREE_LOG_COLUMNS));
        m_bHeaderWritten = 1;
    }
    m_Log.Line(KvLogLine(fields));
}

// The empty third field holds the text column open, so that the page numbers stay in the fourth
// and fifth columns as in LogRecord.
void CFreeCmp::LogSummary(const CString& message, int standardPage, int comparisonPage)
{
    LogLine({FreeText(IDS_FREE_COMPARISON), FreeMarked(message), CString(), FreeNumber(standardPage), FreeNumber(comparisonPage)});
}

void CFreeCmp::LogRecord(const CMismatchFree& m)
{
    const CString message = FreeMarked(m.m_strMessage);
    const CString pages[2] = {FreeNumber(m.m_nStdPage), FreeNumber(m.m_nCmpPage)};
    const CString sx = FreeCoordinate(m.m_ptStd.x);
    const CString sy = FreeCoordinate(m.m_ptStd.y);
    const CString cx = FreeCoordinate(m.m_ptCmp.x);
    const CString cy = FreeCoordinate(m.m_ptCmp.y);
    if (m.m_nSide == CMismatchFree::kSummary) {
        LogSummary(m.m_strMessage, m.m_nStdPage, m.m_nCmpPage);
    } else if (m.m_nKind == CMismatchFree::kTextMissing || m.m_nKind == CMismatchFree::kSymbolMissing) {
        // The first point belongs in columns six and seven, the second in eight and nine. A figure
        // found only in the comparison drawing therefore gets two empty fields before its
        // coordinates.
        if (m.m_nSide == CMismatchFree::kStandard)
            LogLine({FreeText(IDS_FREE_STANDARD), message, FreeMarked(m.m_strTextA), pages[0], pages[1], sx, sy});
        else
            LogLine({FreeText(IDS_FREE_COMPARISON), message, FreeMarked(m.m_strTextB), pages[0], pages[1], CString(), CString(), cx, cy});
    } else if (m.m_nKind == CMismatchFree::kPosition) {
        LogLine({FreeText(IDS_FREE_COMPARISON), message, FreeMarked(m.m_strTextB), pages[0], pages[1], sx, sy, cx, cy});
    } else {
        // Wording and attribute differences show both texts in one column, standard first, such as
        // "K1 -> K2".
        CString both;
        both.Format(L"%s -> %s", FreeMarked(m.m_strTextA).GetString(), FreeMarked(m.m_strTextB).GetString());
        LogLine({FreeText(IDS_FREE_COMPARISON), message, both, pages[0], pages[1], sx, sy, cx, cy});
    }
}

// The name depends on the comparison drawing alone, so runs against different standard drawings
// with the same folder lead to the same log path.
CString KvFreeLogPath(const CString& folder, const CString& comparisonPath)
{
    CString path;
    path.Format(L"%s\\%s_free.xls", folder.GetString(), KvLogNamePart(KvPathTitle(comparisonPath)).GetString());
    return path;
}
