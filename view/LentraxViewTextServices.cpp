// The text and cross-reference services of the view: title keywords
// expanded for a page, texts masked where Shift-JIS cannot hold them, the
// From and To texts of coils and contacts, a device's reference positions
// and the document's reference records. Each message is a thin wrapper of a
// typed call; buffers are the agreed kViewServiceTextCapacity.

#include "view/LentraxView.h"
#include "view/ViewServiceMessages.h"

#include "common/HostSlot.h"
#include "common/MeasureEditing.h"
#include "common/PageGrid.h"
#include "common/SjisCheck.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/MapStringToOb.h"
#include "render/ContactComments.h"
#include "render/TextResolution.h"
#include "symbols/SymbolAttributes.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <cwctype>

namespace {

// "*CS" followed by a number 1-255; "*CD" with a nonzero number, four or
// five characters in all.
bool IsNumberedKeyword(const CString& text, const wchar_t* head, int minLength, int maxLength, int maxValue)
{
    const int n = text.GetLength();
    // Both callers pass a minimum length of 4, so a text that gets past this test has at least one
    // character after the three-character head, and the digit loop below never runs empty for
    // them.
    if (n < minLength || n > maxLength || text.Left(3) != head)
        return false;
    int value = 0;
    for (int i = 3; i < n; ++i) {
        if (!std::iswdigit(text[i]))
            return false;
        value = value * 10 + (text[i] - L'0');
    }
    // Zero is refused in any spelling, and a maxValue of 0 means no upper bound. "*CS255" passes
    // while "*CS256" and "*CS000" fail; "*CD99" passes, "*CD00" fails, and "*CD100" was already
    // refused by its length.
    return value >= 1 && (maxValue == 0 || value <= maxValue);
}

} // namespace

CViewServiceHost& TheViewServiceHost() { return TheHostSlot<CViewServiceHost>().Get(); }
void SetViewServiceHost(CViewServiceHost* host) { TheHostSlot<CViewServiceHost>().Install(host); }

// Tests run from the narrowest form to the widest: whole-text matches, then the two numbered
// forms, then heads that may carry any tail.
bool KvIsDesignChangeKeyword(const CString& text)
{
    for (const wchar_t* exact : {L"*SNA", L"*SNB", L"*SNC", L"*SND", L"*SNE", L"*SDA", L"*SDB", L"*SDC", L"*SDD",
                                 L"*SDE"}) {
        if (text == exact)
            return true;
    }
    // These two heads are missing from the prefix list below, so a numbered form refused here,
    // such as "*CS300", ends as no keyword at all.
    if (IsNumberedKeyword(text, L"*CS", 4, 6, 255) || IsNumberedKeyword(text, L"*CD", 4, 5, 0))
        return true;
    // A bare head is not enough: "*CN" is refused here, while "*CN1" and "*CNx" both pass, since
    // nothing checks the tail.
    if (text.GetLength() < 4)
        return false;
    const CString head = text.Left(3);
    for (const wchar_t* prefix : {L"*CN", L"*CR", L"*CC", L"*NA", L"*NB", L"*NC", L"*ND", L"*NE", L"*DA", L"*DB",
                                  L"*DE"}) {
        if (head == prefix)
            return true;
    }
    return false;
}

// The out buffer must have room for kViewServiceTextCapacity characters, because no length is
// passed along. A null buffer is ignored; any other is left terminated, even for an empty text.
void KvCopyServiceText(const CString& text, wchar_t* out)
{
    if (out == nullptr)
        return;
    // Cut to the service buffer: the senders hand fixed buffers, and an
    // expanded text can be longer than any of them.
    int n = std::min(text.GetLength(), kViewServiceTextCapacity - 1);
    // A surrogate pair is never split (wchar_t holds whole code points here,
    // but a text read from UTF-16 may still carry halves).
    if (n > 0 && n < text.GetLength() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    // At most the capacity less one is copied, which leaves the last place for the terminator.
    // When the cut would fall after a high surrogate, one character fewer is copied.
    std::copy(text.GetString(), text.GetString() + n, out);
    out[n] = L'\0';
}

// ---- typed services ----

CString KvExpandPageTitleKeywords(const CString& text, const KvTitleKeywordLookup& expand)
{
    CString out;
    // A design change keyword comes back as an empty text, not as itself, and the lookup is not
    // called for it.
    if (KvIsDesignChangeKeyword(text))
        return out;
    KvExpandTitleKeywords(text, out, expand);
    return out;
}

CString CLentraxView::ExpandPageTitleKeywords(const CString& source)
{
    CLentraxDoc* doc = GetDocument();
    // The page is the one stored by OnSetRefTextPage, not the view's own m_nPage, so a sender has
    // to set it before asking for an expansion.
    const int page = m_nRefTextPage;
    // The lookup captures the local document and page by reference, so it is good only while this
    // call runs. Without a document each keyword it is asked for is reported as not found, with an
    // empty value.
    return KvExpandPageTitleKeywords(source, [&](const CString& keyword, CString& value) {
        value.Empty();
        return doc != nullptr && TheViewServiceHost().ExpandTitleKeyword(*doc, page, keyword, value) != FALSE;
    });
}

CString CLentraxView::ExpandTitleKeywordsMasked(const CString& source)
{
    CString out = ExpandPageTitleKeywords(source);
    // Masking comes after expansion so that characters brought in by the title values are checked
    // too.
    MaskServiceText(out);
    return out;
}

int CLentraxView::MaskServiceText(CString& text)
{
    if (!HasBadCharacter(text))
        return 0;
    text = RepeatCharacter(L'?', text.GetLength());
    return 1;
}

// Uses the page and point stored by earlier messages, so those must be set first. The resolver's
// flag runs the other way from this one: it is true for a From text, hence the negation.
int CLentraxView::MakeReferenceText(BOOL to, const CString& key, const CString& second, CString& out)
{
    out.Empty();
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr)
        return 0;
    // Stays 0 when the view has no page, so the text can still be asked for.
    int half = 0;
    if (m_pPage != nullptr)
        half = GetPageHalfOfPoint(&m_pPage->m_PageInfo, m_refTextPoint.x);
    const int method = doc->m_ZbnHeader.referenceMethod;
    // Methods 0 and 1 map to themselves and any other value, 5 for instance, to family 2. Only
    // families 1 and 2 pass on the page half and page number.
    const int family = method == 0 ? 0 : method == 1 ? 1 : 2;
    // The plain family is told by key and text alone.
    out = family == 0 ? KvTextResolveSource().GetReferenceText(0, !to, key, second, 0, 0)
                      : KvTextResolveSource().GetReferenceText(family, !to, key, second, half, m_nRefTextPage);
    return out.IsEmpty() ? 0 : 1;
}

int CLentraxView::MakeDeviceReferencePositions(CEntity* symbol, CString& out)
{
    out.Empty();
    CLentraxDoc* doc = GetDocument();
    // The type test is what permits the static_cast to CSymbol further down.
    if (doc == nullptr || symbol == nullptr || symbol->m_nType != ENTITY_SYMBOL)
        return 0;
    CString name;
    CString code;
    if (!GetSymbolDeviceName(symbol, name, code) || name.IsEmpty())
        return 0;
    // Both the switch and a nonzero character are needed; a zero character would make an empty
    // search string.
    if (doc->m_ZbnHeader.plcPrefixSwitch != 0 && doc->m_ZbnHeader.plcPrefixChar != 0) {
        const wchar_t c[2] = {static_cast<wchar_t>(doc->m_ZbnHeader.plcPrefixChar), L'\0'};
        CStringEx trimmed(name);
        trimmed.RemoveFirstFindCharactor(c);
        name = trimmed;
    }
    if (m_pPage == nullptr)
        return 0;
    // The symbol's origin stands for its position on the page. Only the row and column worked out
    // from it go to the host; the cell text is dropped.
    const CDoublePoint origin = static_cast<CSymbol*>(symbol)->m_ptOrigin;
    double x = origin.x;
    double y = origin.y;
    WORD row = 0;
    WORD column = 0;
    CString cell;
    MakePointReferenceText(m_pPage->m_PageInfo, x, y, row, column, cell, FALSE, FALSE);
    CString text;
    if (!TheViewServiceHost().GetDeviceReferenceText(*doc, name, text, m_nPage, row, column))
        return 0;
    // Set only on success, so a caller finds an empty text after any failure.
    out = text;
    return 1;
}

CRefManager* CLentraxView::GetPageRefManager(int page) const
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr)
        return nullptr;
    // The result points at the object held in the document's list, not at a copy. A page without a
    // record gives null.
    const POSITION pos = doc->FindRefManagerPos(page);
    return pos != nullptr ? static_cast<CRefManager*>(doc->m_RefManagers.GetAt(pos)) : nullptr;
}

int CLentraxView::GetCoilSecondComment(const CString& contact, CString& out)
{
    out.Empty();
    CLentraxDoc* doc = GetDocument();
    CContactTextSource* source = doc != nullptr ? KvContactSourceFor(doc) : nullptr;
    CString comment, location;
    // The contact's name serves as both search arguments. The second comment lands directly in the
    // caller's text, while the first comment and the location are discarded.
    if (source == nullptr || !source->FindCoilForContact(contact, contact, comment, out, location)) {
        // Cleared again because the search was handed this text and may have written to it before
        // failing.
        out.Empty();
        return 0;
    }
    return 1;
}

int CLentraxView::IsOptionAreaListed(const CEntity* area) const
{
    CLentraxDoc* doc = GetDocument();
    // The cast gives null for a null area as well as for an entity of another type, so both count
    // as not listed.
    const auto* option = dynamic_cast<const COption*>(area);
    if (doc == nullptr || option == nullptr || doc->m_pOptionMap == nullptr)
        return 0;
    CObject* found = nullptr;
    // Only the presence of the name matters; the object found under it is not used.
    return doc->m_pOptionMap->Lookup(option->m_strName, found) ? 1 : 0;
}

// ---- the messages ----

LRESULT CLentraxView::OnSetRefTextPage(WPARAM wParam, LPARAM)
{
    // Kept in the view for later messages: title expansion and the From and To texts read it.
    m_nRefTextPage = static_cast<int>(wParam);
    return 0;
}

LRESULT CLentraxView::OnExpandPageTitleKeywords(WPARAM wParam, LPARAM lParam)
{
    auto* out = reinterpret_cast<wchar_t*>(lParam);
    if (out == nullptr)
        return 0;
    const auto* source = reinterpret_cast<const wchar_t*>(wParam);
    // A null source is treated as an empty text, so the buffer is still written and 1 returned.
    KvCopyServiceText(ExpandPageTitleKeywords(source != nullptr ? CString(source) : CString()), out);
    return 1;
}

LRESULT CLentraxView::OnExpandAndMask(WPARAM wParam, LPARAM lParam)
{
    auto* out = reinterpret_cast<wchar_t*>(lParam);
    if (out == nullptr)
        return 0;
    const auto* source = reinterpret_cast<const wchar_t*>(wParam);
    KvCopyServiceText(ExpandTitleKeywordsMasked(source != nullptr ? CString(source) : CString()), out);
    return 1;
}

LRESULT CLentraxView::OnMaskListTexts(WPARAM wParam, LPARAM)
{
    ReplaceBadCharacterTexts(reinterpret_cast<CObList*>(wParam), L'?');
    return 1;
}

LRESULT CLentraxView::OnMaskText(WPARAM wParam, LPARAM)
{
    auto* text = reinterpret_cast<wchar_t*>(wParam);
    if (text == nullptr)
        return 0;
    CString s(text);
    // The work is done on a copy, so a text with nothing to mask leaves the caller's buffer
    // untouched and returns 0.
    if (!MaskServiceText(s))
        return 0;
    // Same length as before, so the caller's buffer holds it.
    std::copy(s.GetString(), s.GetString() + s.GetLength(), text);
    return 1;
}

LRESULT CLentraxView::OnSetRefTextPoint(WPARAM wParam, LPARAM)
{
    // A null pointer keeps the point set before.
    if (const auto* p = reinterpret_cast<const CDoublePoint*>(wParam))
        m_refTextPoint = *p;
    return 0;
}

LRESULT CLentraxView::OnReferenceText(BOOL to, WPARAM wParam, LPARAM lParam)
{
    auto* inOut = reinterpret_cast<wchar_t*>(lParam);
    const auto* key = reinterpret_cast<const wchar_t*>(wParam);
    if (inOut == nullptr || key == nullptr)
        return 0;
    // The second matching text, kept within the work buffer's room.
    CString second(inOut);
    second = second.Left(kViewServiceTextCapacity - 1);
    // Checked before anything is written, so without a document the sender's text stays in the
    // buffer.
    if (GetDocument() == nullptr)
        return 0;
    CString out;
    const int found = MakeReferenceText(to, key, second, out);
    // The buffer carries the second text in and the result out. It is overwritten even when
    // nothing was found, so the input cannot be taken for an answer.
    KvCopyServiceText(out, inOut);
    return found;
}

LRESULT CLentraxView::OnFromReferenceText(WPARAM wParam, LPARAM lParam)
{
    return OnReferenceText(FALSE, wParam, lParam);
}

LRESULT CLentraxView::OnToReferenceText(WPARAM wParam, LPARAM lParam)
{
    return OnReferenceText(TRUE, wParam, lParam);
}

LRESULT CLentraxView::OnDeviceReferences(WPARAM wParam, LPARAM lParam)
{
    auto* out = reinterpret_cast<wchar_t*>(lParam);
    if (out == nullptr)
        return 0;
    // Emptied first, so a failed request leaves an empty text instead of old contents.
    out[0] = L'\0';
    CString text;
    if (!MakeDeviceReferencePositions(reinterpret_cast<CEntity*>(wParam), text))
        return 0;
    KvCopyServiceText(text, out);
    return 1;
}

LRESULT CLentraxView::OnRefManager(WPARAM wParam, LPARAM)
{
    // Only the low 16 bits of the parameter are used as the page: 65537 would look up page 1.
    return reinterpret_cast<LRESULT>(GetPageRefManager(static_cast<WORD>(wParam)));
}

LRESULT CLentraxView::OnCoilReference(WPARAM wParam, LPARAM)
{
    const auto* name = reinterpret_cast<const wchar_t*>(wParam);
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || name == nullptr)
        return 0;
    return reinterpret_cast<LRESULT>(doc->FindCoilReference(name));
}

LRESULT CLentraxView::OnCoilSecondComment(WPARAM wParam, LPARAM lParam)
{
    const auto* name = reinterpret_cast<const wchar_t*>(wParam);
    auto* out = reinterpret_cast<wchar_t*>(lParam);
    CString text;
    // Unlike the device references, a failure here leaves the sender's buffer as it was, so the
    // return value must be checked before reading it.
    if (name == nullptr || out == nullptr || !GetCoilSecondComment(name, text))
        return 0;
    KvCopyServiceText(text, out);
    return 1;
}

LRESULT CLentraxView::OnOptionAreaListed(WPARAM wParam, LPARAM)
{
    return IsOptionAreaListed(reinterpret_cast<const CEntity*>(wParam));
}

LRESULT CLentraxView::OnRefPageRecord(WPARAM wParam, LPARAM)
{
    CLentraxDoc* doc = GetDocument();
    // The record travels as a pointer inside the result, and 0 also stands for a view without a
    // document.
    return doc != nullptr ? reinterpret_cast<LRESULT>(doc->GetRefPageInfo(static_cast<int>(wParam))) : 0;
}
