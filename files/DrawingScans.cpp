/*
 * Goes through the pages of a drawing to find texts and symbols, to clear out attributes that a
 * symbol's definition does not use, and to refresh the stored result of comparing circuit pages
 * with their original copies. The two searches read pages through KvWalkPages and append
 * CTextSearch records made by NewHit; the other two walks open pages as CWalkedPage objects and
 * save a page themselves after changing it. In the searches, attribute values are flattened by
 * ScanValue before they are compared. The attribute clean-up keeps its marks in the symbols
 * themselves, so it clears them before and after use.
 */
#include "files/DrawingScans.h"

#include "common/AttributeCodes.h"
#include "common/PlcAddressText.h"
#include "common/TextSearch.h"
#include "document/DataContainer.h"
#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "document/UnnecessarySymAtt.h"
#include "files/DocumentHeaderServices.h"
#include "files/DocumentPageWalk.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"

#include <cstdlib>

#include "platform/core/WideCrt.h"

namespace {

constexpr UINT IDS_SEARCHING_TEXT = 24613;
constexpr UINT IDS_FINDING_UNNEEDED = 25444;
constexpr UINT IDS_REMOVING_UNNEEDED = 25445;
constexpr UINT IDS_PROCESSING_NOW = 24629;

// An attribute value as searched: stored line breaks ("^" or CR LF) gone.
CString ScanValue(const CSymAttText* att)
{
    // Works on a copy, so the attribute keeps its breaks. A stored "MC^1" is compared as "MC1",
    // which lets a pattern match across a break.
    CString value = att->m_Value;
    value.Remove(L'^');
    return TextWithoutLineBreaks(value);
}

// The device-name prefix character of the drawing goes once from a device
// name.
CString WithoutDevicePrefix(const CLentraxDoc& doc, const CString& value)
{
    if (!doc.m_ZbnHeader.plcPrefixSwitch || doc.m_ZbnHeader.plcPrefixChar == 0)
        return value;
    CString out = value;
    // Takes the first occurrence wherever it stands, not just at the start: with "-" as the prefix
    // character, "-MC1" becomes "MC1" and "K-1-2" becomes "K1-2". A name without the character
    // comes back unchanged.
    const int at = out.Find(static_cast<wchar_t>(doc.m_ZbnHeader.plcPrefixChar));
    if (at >= 0)
        out.Delete(at);
    return out;
}

// Fills the fields that hits of every kind share. The caller adds position, attribute code,
// attribute index and symbol number; what it leaves out keeps the defaults of CTextSearch, so a
// text hit has symbol number 0 and attribute index -1.
CTextSearch NewHit(int page, const CPageInfo& info, const CString& found, const CString& search)
{
    CTextSearch hit;
    hit.m_nPage = page;
    hit.m_nPageKind = info.pageKind;
    hit.m_strFound = TextWithoutLineBreaks(found);
    hit.m_strDisplay = LineBreaksForDisplay(found);
    hit.m_strSearch = search;
    return hit;
}

// CPU 1 to 3 of a "P1".."P3" prefix, else 0.
int PrefixCpu(const CString& prefix)
{
    if (prefix.GetLength() == 2 && (prefix[0] == L'P' || prefix[0] == L'p') && prefix[1] >= L'1' && prefix[1] <= L'3')
        return prefix[1] - L'0';
    return 0;
}

// Splits "P2-X10" into CPU and address; a text without "-" takes defaultCpu.
bool SplitCpuAddress(const CString& text, int defaultCpu, int& cpu, CString& address)
{
    // The result tells whether a dash was there, not whether the prefix was a valid CPU: "P7-X10"
    // returns true with cpu 0. The split is at the first dash, and the rest of the text goes into
    // the address as it is.
    const int dash = text.Find(L'-');
    if (dash < 0) {
        cpu = defaultCpu;
        address = text;
        return false;
    }
    cpu = PrefixCpu(text.Left(dash));
    address = text.Mid(dash + 1);
    return true;
}

} // namespace

BOOL CDrawingScans::MatchDeviceCondition(const CString& condition, const CString& pageDeviceCode,
                                         const CString& value, BOOL addressAttribute)
{
    CString code, name = condition;
    const int colon = condition.Find(L':');
    if (colon >= 0) {
        code = condition.Left(colon);
        name = condition.Mid(colon + 1);
        // Anything after a second colon is dropped, so "A1:MC1:3" is read as code "A1" and name
        // "MC1".
        const int more = name.Find(L':');
        if (more >= 0)
            name = name.Left(more);
    }
    // On a page of device code "A1" the condition "A1:MC1" matches the value "MC1". On a page of
    // another code it matches only an address attribute that reads "A1MC1". A condition without a
    // code, such as "MC1", is compared with the value on every page. Letter case does not count in
    // any of these.
    if (code.IsEmpty() || code.CompareNoCase(pageDeviceCode) == 0)
        return value.CompareNoCase(name) == 0;
    return addressAttribute && value.CompareNoCase(code + name) == 0;
}

BOOL CDrawingScans::MatchPlcCondition(const CString& condition, const CString& value, int pageCpu, BOOL cpuPage)
{
    int wantCpu = 0, haveCpu = 0;
    CString want, have;
    // The page's CPU index counts from 0 and the prefixes from "P1", hence the + 1. On a circuit
    // page with index 1, the value "X10" stands for CPU 2 and meets the condition "P2-X10", while
    // "P1-X10" does not. A condition with a dash is refused at once when the page is not a CPU
    // page.
    if (SplitCpuAddress(condition, pageCpu + 1, wantCpu, want) && !cpuPage)
        return FALSE;
    SplitCpuAddress(value, pageCpu + 1, haveCpu, have);
    if (wantCpu != haveCpu || want.IsEmpty())
        return FALSE;
    // Both sides go through the same normalisation, so neither the condition nor the stored value
    // has to be in normal form beforehand.
    return NormalizePlcAddressText(want).CompareNoCase(NormalizePlcAddressText(have)) == 0;
}

CDoubleRect CDrawingScans::HitZoomBox(const CDoublePoint& at, BOOL keepZoomRatio, const CDoubleRect* visible)
{
    double hx = 500.0, hy = 500.0;
    if (keepZoomRatio && visible != nullptr) {
        hx = std::abs(visible->x2 - visible->x1) / 2.0;
        hy = std::abs(visible->y1 - visible->y2) / 2.0;
    }
    // The y axis points up, so the first corner is the upper left one. A hit at (1000, 2000) with
    // the fixed half size gives 500, 2500, 1500, 1500.
    return CDoubleRect(at.x - hx, at.y + hy, at.x + hx, at.y - hy);
}

BOOL CDrawingScans::SearchTextInPages(CLentraxDoc& doc, const CString& pattern, const CString& codes, UINT flags,
                                      std::vector<CTextSearch>& hits)
{
    const BOOL matchCase = (flags & SEARCH_MATCH_CASE) != 0;
    const BOOL whole = (flags & SEARCH_WHOLE_TEXT) != 0;
    const BOOL prefix = (flags & SEARCH_PREFIX) != 0;
    auto matches = [&](const CString& text) { return MatchSearchText(pattern, text, matchCase, whole, prefix, FALSE); };
    const int symbolNumber = _wtoi(pattern);

    KvWalkPages(doc, FrameText(IDS_SEARCHING_TEXT), [&](CWalkedPage&, CDataContainer& page, int n) {
        CDataContainer* c = &page;
        const CPageInfo& info = c->m_PageInfo;
        for (POSITION p = c->m_pList->GetHeadPosition(); p;) {
            CEntity* e = c->m_pList->GetNext(p);
            const CText* text = nullptr;
            switch (e->m_nType) {
            case ENTITY_TEXT:
                text = static_cast<CText*>(e);
                break;
            case ENTITY_ARROW:
                if (static_cast<CArrow*>(e)->m_bComment)
                    text = &static_cast<CArrow*>(e)->m_Text;
                break;
            case ENTITY_FLOW:
                text = &static_cast<CFlow*>(e)->m_Text;
                break;
            case ENTITY_SYMBOL: {
                auto* s = static_cast<CSymbol*>(e);
                if (!codes.IsEmpty()) {
                    // Counts the attributes that are passed over too, because the loop header
                    // raises it even after a continue. The index in a hit is therefore the
                    // attribute's place in the whole list, not among the matching ones.
                    int index = 0;
                    for (POSITION q = s->m_AttList.GetHeadPosition(); q; ++index) {
                        auto* att = static_cast<CSymAttText*>(s->m_AttList.GetNext(q));
                        const CString code = att->m_Code;
                        // The attribute code is looked up as a substring of codes, with case
                        // respected. An empty code is excluded first because Find would report it
                        // as present in any string.
                        if (code.IsEmpty() || codes.Find(code) < 0)
                            continue;
                        CString value = ScanValue(att);
                        // The prefix is removed before matching, so a whole-text or prefix search
                        // works on the bare device name. The hit then shows the name without it as
                        // well.
                        if (IsDeviceAttributeCode(code))
                            value = WithoutDevicePrefix(doc, value);
                        if (!matches(value))
                            continue;
                        CTextSearch hit = NewHit(n, info, value, pattern);
                        hit.m_strCode = code;
                        hit.m_nAttIndex = index;
                        hit.m_ptPos = s->m_ptOrigin;
                        hit.m_nSymNo = s->m_nSymNo;
                        hits.push_back(hit);
                    }
                } else if ((flags & SEARCH_SYMBOL_NUMBER) && s->m_nSymNo == symbolNumber) {
                    CTextSearch hit = NewHit(n, info, pattern, pattern);
                    hit.m_ptPos = s->m_ptOrigin;
                    hit.m_nSymNo = s->m_nSymNo;
                    hits.push_back(hit);
                }
                break;
            }
            default:
                break;
            }
            // A symbol leaves text null and ends here, so its attributes are searched whether or
            // not SEARCH_TEXTS_TOO is set. Arrows without a comment end here too.
            if (text == nullptr || !(flags & SEARCH_TEXTS_TOO))
                continue;
            const CString flat = TextWithoutLineBreaks(text->m_Text);
            if (!matches(flat))
                continue;
            // The unflattened text is passed on, since NewHit needs the line breaks to build the
            // display form.
            CTextSearch hit = NewHit(n, info, text->m_Text, pattern);
            hit.m_ptPos = text->m_ptOrigin;
            hits.push_back(hit);
        }
        return true;
    });
    return TRUE;
}

int CDrawingScans::SearchSymbols(CLentraxDoc& doc, std::vector<CComplexSearch>& conditions)
{
    const BOOL cpuDrawing = IsPlcClassAddressing(doc);
    int total = 0;
    KvWalkPages(doc, FrameText(IDS_SEARCHING_TEXT), [&](CWalkedPage&, CDataContainer& page, int n) {
        CDataContainer* c = &page;
        const CPageInfo& info = c->m_PageInfo;
        // A condition with a CPU prefix can match only where this holds: the drawing addresses
        // CPUs and the page is a circuit page.
        const BOOL cpuPage = cpuDrawing && info.pageKind == 1;
        for (POSITION p = c->m_pList->GetHeadPosition(); p;) {
            CEntity* e = c->m_pList->GetNext(p);
            if (e->m_nType != ENTITY_SYMBOL)
                continue;
            auto* s = static_cast<CSymbol*>(e);
            for (CComplexSearch& condition : conditions) {
                // Adds to the condition in hand, so one symbol can appear under several
                // conditions, and several times under one when more than one of its attributes
                // matches.
                auto add = [&](const CString& found, const CString& code, int index) {
                    CTextSearch hit = NewHit(n, info, found, condition.m_strText);
                    hit.m_strCode = code;
                    hit.m_nAttIndex = index;
                    hit.m_ptPos = s->m_ptOrigin;
                    hit.m_nSymNo = s->m_nSymNo;
                    condition.m_Hits.push_back(hit);
                    ++total;
                };
                if (condition.m_nKind == CComplexSearch::SymbolNumber) {
                    // The hit belongs to the symbol as a whole, which the empty code and index -1
                    // express. The attributes are not looked at for this kind of condition.
                    if (s->m_nSymNo == _wtoi(condition.m_strText))
                        add(condition.m_strText, CString(), -1);
                    continue;
                }
                int index = 0;
                for (POSITION q = s->m_AttList.GetHeadPosition(); q; ++index) {
                    auto* att = static_cast<CSymAttText*>(s->m_AttList.GetNext(q));
                    const CString code = att->m_Code;
                    const CString value = ScanValue(att);
                    bool hit = false;
                    switch (condition.m_nKind) {
                    case CComplexSearch::Comment: {
                        CString upper = value, key = condition.m_strText;
                        upper.MakeUpper();
                        key.MakeUpper();
                        // Finds the key anywhere in the comment, regardless of case. An empty key
                        // is turned away because Find would otherwise match every comment.
                        hit = IsCommentAttribute(code) && !key.IsEmpty() && upper.Find(key) >= 0;
                        break;
                    }
                    case CComplexSearch::DeviceName: {
                        // Contact addresses are tested along with device names, and the flag lets
                        // the matcher try code and name joined. The prefix is removed for the
                        // comparison only; the hit carries the value with it.
                        const bool address = IsContactAddressCode(code);
                        if (IsDeviceAttributeCode(code) || address)
                            hit = MatchDeviceCondition(condition.m_strText, info.m_strDeviceCode,
                                                       WithoutDevicePrefix(doc, value), address);
                        break;
                    }
                    case CComplexSearch::PlcAddress:
                        // Only "*fw" attributes are taken as PLC addresses, and a value without a
                        // CPU prefix is given the CPU of its page.
                        hit = code.CompareNoCase(L"*fw") == 0
                              && MatchPlcCondition(condition.m_strText, value, info.m_nCpuIndex, cpuPage);
                        break;
                    default:
                        break;
                    }
                    if (hit)
                        add(value, code, index);
                }
            }
        }
        return true;
    });
    return total;
}

int CDrawingScans::FindUnneededSymbolAttributes(CLentraxDoc& doc, BOOL remove, CObList& list)
{
    doc.SaveModifiedPages();
    CFrameFileHost& host = FrameFileHost();
    const int pages = doc.m_ZbnHeader.pageCount;
    host.BeginCancellableProgress(FrameText(remove ? IDS_REMOVING_UNNEEDED : IDS_FINDING_UNNEEDED), pages);
    int removed = 0;
    // Both live outside the page loop, so the answer given at the first removal holds for the rest
    // of the run. Listing never reaches the question.
    bool asked = false, allowed = true;
    // Cancel ends the walk after the page in hand; what was done stays.
    for (int n = 1; n <= pages && allowed && host.StepCancellableProgress(); ++n) {
        CWalkedPage page(doc, n);
        CDataContainer* c = page.Get();
        if (c == nullptr || c->m_pList == nullptr)
            continue;
        bool changed = false;
        for (POSITION p = c->m_pList->GetHeadPosition(); p;) {
            CEntity* e = c->m_pList->GetNext(p);
            if (e->m_nType != ENTITY_SYMBOL || static_cast<CSymbol*>(e)->m_AttList.IsEmpty())
                continue;
            auto* s = static_cast<CSymbol*>(e);
            const CString library = s->m_strLibName.IsEmpty() ? c->m_PageInfo.m_strSymbolLibrary : s->m_strLibName;
            // A symbol with its own definition is judged by that one, since the library's symbol
            // of the same number may ask for other attributes.
            CObList* definition = s->m_bOwn && s->m_pOwnList != nullptr
                                      ? static_cast<CObList*>(s->m_pOwnList)
                                      : host.FindSymbolDefinition(library, s->m_nSymNo);
            // Without its definition nothing can be told of the symbol.
            if (definition == nullptr)
                continue;
            s->ClearAttTextUsedFlag();
            for (POSITION q = definition->GetHeadPosition(); q;) {
                auto* d = static_cast<CEntity*>(definition->GetNext(q));
                CString value;
                // The value is thrown away; the call is made for the m_bUsed mark it leaves on the
                // attribute that was asked for. The marks must be cleared beforehand, or those of
                // an earlier use would hide unneeded attributes.
                if (d != nullptr && d->m_nType == ENTITY_TEXT)
                    s->GetAttText(static_cast<CText*>(d)->m_Text, value);
            }
            for (POSITION q = s->m_AttList.GetHeadPosition(); q;) {
                // GetNext has already moved q to the following attribute, so removing the node at
                // this saved position does not disturb the loop.
                const POSITION at = q;
                auto* att = static_cast<CSymAttText*>(s->m_AttList.GetNext(q));
                const CString code = att->m_Code;
                // These comparisons respect case, so "*FO" or "*lc" is not exempt.
                if (att->m_bUsed || code == L"*fo" || code == L"*LC")
                    continue;
                if (!remove) {
                    auto* item = new CUnnecessarySymAtt;
                    item->m_nPage = n;
                    item->m_nPageKind = c->m_PageInfo.pageKind;
                    item->m_strSymbolFile = library;
                    item->m_nSymbolNo = s->m_nSymNo;
                    item->m_strAttTag = code;
                    item->m_strAttText = att->m_Value;
                    list.AddTail(item);
                    continue;
                }
                // Asked before the attribute is touched. A refusal leaves it in place, and allowed
                // then ends the symbol loop and the page loop as well.
                if (!ConfirmDrawingChange(doc, asked, allowed))
                    break;
                s->m_AttList.RemoveAt(at);
                // The list holds bare pointers, so taking the node out does not free the
                // attribute.
                delete att;
                ++removed;
                changed = true;
            }
            s->ClearAttTextUsedFlag();
            // Leaves only the symbol loop, so the marks are already cleared and a changed page
            // still gets saved below.
            if (!allowed)
                break;
        }
        if (changed)
            page.Save();
    }
    host.EndCancellableProgress();
    if (removed > 0)
        doc.RefreshDrawingData(0);
    return removed;
}

int CDrawingScans::RecompareCircuits(CLentraxDoc& doc)
{
    CFrameFileHost& host = FrameFileHost();
    const int pages = doc.m_ZbnHeader.pageCount;
    host.BeginProgress(FrameText(IDS_PROCESSING_NOW), pages);
    int changed = 0;
    for (int n = 1; n <= pages; ++n) {
        host.StepProgress();
        CWalkedPage page(doc, n);
        CDataContainer* c = page.Get();
        if (c == nullptr || c->m_pList == nullptr || c->m_PageInfo.pageKind != 1)
            continue;
        // When either list is empty or the original is missing there is nothing to compare, and
        // the page counts as not differing. A mark left from an earlier comparison is thereby
        // taken back.
        const bool both = c->m_pOriginalList != nullptr && !c->m_pOriginalList->IsEmpty() && !c->m_pList->IsEmpty();
        const int differs =
            both && DocumentFrameLink().CompareCircuitLists(c->m_pList, c->m_pOriginalList, c->m_PageInfo,
                                                            doc.m_ZbnHeader)
                ? 1
                : 0;
        // The record is compared as a number, which is why the result above is reduced to exactly
        // 1 or 0. Pages whose value stands are neither saved nor counted.
        if (differs == c->m_PageInfo.m_bOriginalDiffers)
            continue;
        // The save compares once more and keeps the value in the record, the
        // page's reference record and the project tree.
        c->m_PageInfo.m_bOriginalDiffers = differs;
        // A page read just for this walk is skipped; one that was already loaded is repainted
        // after the new value is set, so that its views show it.
        if (!page.WasReadHere())
            RepaintPageViews(doc, n);
        // A page whose save fails is left out of the count.
        if (page.Save())
            ++changed;
    }
    host.EndProgress();
    return changed;
}
