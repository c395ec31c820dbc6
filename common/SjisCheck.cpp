/*
 * Finds entity texts that the 8-bit code page would lose and can overwrite them. One visitor knows
 * where each kind of entity keeps its texts; checking and replacing both run through it with
 * different callbacks. The callback's result tells the visitor whether to write a text back.
 * Checking also follows symbols into their definitions, replacing stays with the given list, so a
 * check after a replacement can still report a definition's text.
 */
#include "common/SjisCheck.h"

#include "common/SymbolServices.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <cwchar>

int HasBadCharacter(const CString& text)
{
    if (text.IsEmpty())
        return 0;
    CStringA bytes;
    // A failed conversion already settles the answer; the search below catches characters that
    // this test lets through.
    if (!CStringEx::w2m(text, bytes))
        return 1;
    return text.FindOneOf(L"\u00C3\u00C7\u00CD") >= 0 ? 1 : 0;
}

CString RepeatCharacter(wchar_t ch, int count)
{
    return count > 0 ? CString(ch, count) : CString();
}

namespace {
// f on a copy of a stored text, written back when f says it changed it.
template <class Field, class F>
void VisitStored(Field& field, F& f)
{
    // Working on a copy lets the same callback serve fields of other types, as long as they
    // convert to and from CString.
    CString s = field;
    if (f(s))
        field = s;
}

// Calls f(text) for every text of the entity that must survive the 8-bit
// code page; f may change it.
template <class F>
void ForEachTestedText(CEntity* e, F&& f)
{
    // The stored type selects the case and the cast confirms it; an entity whose class does not
    // fit is passed over.
    switch (e->m_nType) {
    case ENTITY_TEXT:
        if (auto* t = dynamic_cast<CText*>(e))
            VisitStored(t->m_Text, f);
        break;
    case ENTITY_CIRCUMSTR:
        if (auto* t = dynamic_cast<CCircumStr*>(e))
            VisitStored(t->m_Text, f);
        break;
    case ENTITY_OPTION:
        if (auto* o = dynamic_cast<COption*>(e)) {
            // These fields are handed over directly, so a change takes effect at once and the
            // result is ignored. A callback must therefore not alter a text for which it returns
            // false.
            f(o->m_strCondition);
            f(o->m_strName);
        }
        break;
    case ENTITY_SYMBOL:
        if (auto* s = dynamic_cast<CSymbol*>(e)) {
            for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;) {
                // GetNext moves the position on before the attribute is looked at; list members of
                // another class are skipped.
                if (auto* a = dynamic_cast<CSymAttText*>(s->m_AttList.GetNext(pos)))
                    VisitStored(a->m_Value, f);
            }
        }
        break;
    case ENTITY_ARROW:
        if (auto* a = dynamic_cast<CArrow*>(e))
            VisitStored(a->m_Text.m_Text, f);
        break;
    case ENTITY_FLOW:
        if (auto* fl = dynamic_cast<CFlow*>(e))
            VisitStored(fl->m_Text.m_Text, f);
        break;
    case ENTITY_MARKING:
        if (auto* m = dynamic_cast<CMarking*>(e)) {
            CString s = m->m_szText;
            if (f(s)) {
                // The marking holds a fixed array, so a longer text is cut. The terminator lands
                // at index TEXT_LENGTH at the furthest.
                const int n = std::min(s.GetLength(), static_cast<int>(CMarking::TEXT_LENGTH));
                std::wmemcpy(m->m_szText, static_cast<const wchar_t*>(s), n);
                m->m_szText[n] = 0;
            }
        }
        break;
    case ENTITY_TACHIAGE:
        if (auto* t = dynamic_cast<CTachiage*>(e))
            f(t->m_strLabel);
        break;
    default:
        break;
    }
}

// f on every entity of the list (the list may be null).
template <class F>
void ForEachEntity(CObList* list, F&& f)
{
    for (POSITION pos = list != nullptr ? list->GetHeadPosition() : nullptr; pos;)
        if (auto* e = dynamic_cast<CEntity*>(list->GetNext(pos)))
            f(e);
}

// Walks the list and, through each symbol, the list of its definition. The result is only ever
// raised to 1, and the walk goes on after the first hit.
int ListHasBadText(CObList* list, const CString& libraryPath, int depth)
{
    int bad = 0;
    ForEachEntity(list, [&](CEntity* e) {
        ForEachTestedText(e, [&](CString& s) {
            if (HasBadCharacter(s))
                bad = 1;
            // Returning false keeps the visitor from writing back, so a check leaves the entities
            // unchanged.
            return false;
        });
        auto* symbol = e->m_nType == ENTITY_SYMBOL ? dynamic_cast<CSymbol*>(e) : nullptr;
        // A definition that places itself would recurse for ever; real
        // libraries nest only a few levels.
        if (!symbol || depth >= 16)
            return;
        KvCachedSymbol entry;
        // A symbol that cannot be found adds nothing to the result. Nested symbols are looked up
        // in the library their definition came from, or in the current one when the entry names
        // none. Lists at depth 0 to 15 follow their symbols, so depth 16 is the last one examined.
        if (KvSymbolServices().FindOrLoadSymbol(libraryPath, symbol->m_nSymNo, entry) &&
            ListHasBadText(entry.entities, entry.libraryPath.IsEmpty() ? libraryPath : entry.libraryPath, depth + 1))
            bad = 1;
    });
    return bad;
}
}

int ReplaceBadCharacterTexts(CObList* list, wchar_t substitute)
{
    int replaced = 0;
    ForEachEntity(list, [&](CEntity* e) {
        ForEachTestedText(e, [&](CString& s) {
            if (!HasBadCharacter(s))
                return false;
            s = RepeatCharacter(substitute, s.GetLength());
            replaced = 1;
            return true;
        });
    });
    return replaced;
}

int HasBadCharacterTexts(CObList* list, const CPageInfo& page)
{
    // The page's symbol library is where the lookup of the list's own symbols starts.
    return ListHasBadText(list, page.m_strSymbolLibrary, 0);
}
