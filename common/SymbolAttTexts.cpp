/*
 * Connects placed symbols with their shared definitions. Attribute texts are rebuilt by walking
 * the definition's texts and choosing a value for each from the old symbol, the palette, the
 * pending placement text or the definition itself. The list helpers number the attribute texts and
 * later use those numbers to restore their order. Lookups and the visibility test reach
 * definitions through the symbol services, so the entities they get belong to the cache and any
 * change made to them must be undone.
 */
#include "common/SymbolAttTexts.h"

#include "common/AttributeCodes.h"
#include "common/MarkText.h"
#include "common/SymbolServices.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttTable.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/SymHeaderImage.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {
CText* AsText(CObject* o)
{
    // Both the class and the type code must match, so an object of a class derived from CText with
    // another type code is refused. Null gives null.
    auto* t = dynamic_cast<CText*>(o);
    return t && t->m_nType == ENTITY_TEXT ? t : nullptr;
}

bool IsAttributeText(const CText& t)
{
    const CSymAttTable table;
    return table.GetAttributeType(CString(t.m_Text)) != 0;
}
}

int BuildSymbolAttTexts(CObList* definition, CSymbol& symbol, BOOL keep)
{
    // The copy must be taken before ReleaseAttText, as the values to keep are read from it further
    // down. Its used flags are cleared so that the lookups start afresh.
    std::unique_ptr<CSymbol> old;
    if (keep) {
        old.reset(dynamic_cast<CSymbol*>(symbol.Duplicate()));
        if (old)
            old->ClearAttTextUsedFlag();
    }
    symbol.ReleaseAttText();
    const CSymAttTable& table = TheSymAttTable();
    for (POSITION pos = definition ? definition->GetHeadPosition() : nullptr; pos;) {
        CText* t = AsText(definition->GetNext(pos));
        if (!t)
            continue;
        const CString text = t->m_Text;
        if (!table.IsCanInputAttribute(text)) {
            // A text that takes no input but contains "*NT" is still recorded, with the whole text
            // as its code instead of the first three characters.
            if (text.Find(L"*NT") >= 0) {
                CStringEx value(text);
                value.CutOff(L"*NT");
                symbol.m_AttList.AddTail(new CSymAttText(text, value));
            }
            continue;
        }
        // The first three characters are the code and the rest is the default value: "*SPabc"
        // gives "*SP" and "abc".
        const CString code = text.Left(3);
        auto att = std::make_unique<CSymAttText>(code, text.GetLength() > 3 ? static_cast<const wchar_t*>(text.Mid(3))
                                                                             : L"");
        if (keep) {
            if (old) {
                // The lookup starts from the definition's default, which therefore stays if the
                // old symbol supplies no other value.
                CString value = att->m_Value;
                old->GetAttText(code, value);
                att->m_Value = value;
            }
        } else if (code == L"*SP" || code == L"*SN") {
            // Palette and pending texts apply only to a fresh build; with keep they would
            // overwrite what was typed. If neither is available, the default stays.
            CString palette;
            if (KvSymbolServices().GetSymbolPaletteText(palette))
                att->m_Value = palette;
        } else if (code == L"*CB") {
            const CString& pending = TheSymbolPlacementTexts().pendingDesignChangeNumber;
            if (!pending.IsEmpty())
                att->m_Value = pending;
        }
        symbol.m_AttList.AddTail(att.release());
    }
    return static_cast<int>(symbol.m_AttList.GetCount());
}

void SortAttributeTextsByOrder(CObList* list)
{
    if (!list)
        return;
    std::vector<CText*> side;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        // GetNext moves pos on before the node is removed, so the walk does not continue from a
        // deleted node.
        const POSITION here = pos;
        CText* t = AsText(list->GetNext(pos));
        if (t && IsAttributeText(*t)) {
            side.push_back(t);
            list->RemoveAt(here);
        }
    }
    // Ordered ones by their number, then those without an order, each group
    // in list order. A negative number other than -1 can only come from a
    // damaged page; it goes with the unordered ones rather than being lost.
    std::stable_sort(side.begin(), side.end(), [](const CText* a, const CText* b) {
        const bool ua = a->m_nOrder < 0;
        const bool ub = b->m_nOrder < 0;
        // When just one of the two is unordered, the ordered one comes first: orders 2, -1, 0
        // become 0, 2, -1. Two unordered texts compare as equal, so the stable sort keeps their
        // list order.
        if (ua != ub)
            return ub;
        return !ua && a->m_nOrder < b->m_nOrder;
    });
    for (CText* t : side)
        list->AddTail(t);
}

void NumberAttributeTexts(CObList* list)
{
    if (!list)
        return;
    int counter = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CText* t = AsText(list->GetNext(pos));
        // Only attribute texts use up a number, so other texts between them leave no gaps.
        if (t && IsAttributeText(*t))
            t->m_nOrder = counter++;
    }
}

// This covers plain texts too, not just those that NumberAttributeTexts numbered. With equal
// numbers, a later sort keeps the attribute texts in list order.
void ClearTextOrderNumbers(CObList* list)
{
    if (!list)
        return;
    for (POSITION pos = list->GetHeadPosition(); pos;)
        if (CText* t = AsText(list->GetNext(pos)))
            t->m_nOrder = 0;
}

int HasGcAndGsTexts(CObList* definition)
{
    bool gc = false;
    bool gs = false;
    for (POSITION pos = definition ? definition->GetHeadPosition() : nullptr; pos;) {
        CText* t = AsText(definition->GetNext(pos));
        if (!t)
            continue;
        const CString text = t->m_Text;
        if (text.GetLength() < 3)
            continue;
        // Only the start of a text counts: "*GC1" matches, "A*GC" does not. The two codes may be
        // in any order.
        const CString head = text.Left(3);
        gc = gc || head == L"*GC";
        gs = gs || head == L"*GS";
    }
    return gc && gs ? 1 : 0;
}

CObList* GetSymbolEntityList(const CString& libraryPath, CSymbol& symbol, BYTE* header232)
{
    // A symbol that carries its own definition is answered from itself, without asking the cache.
    // The header buffer may be null; otherwise it must have room for HEADER_SIZE bytes.
    if (symbol.m_bOwn) {
        if (header232)
            std::memcpy(header232, symbol.m_OwnHeader, CSymbol::HEADER_SIZE);
        return symbol.m_pOwnList;
    }
    KvCachedSymbol entry;
    if (!KvSymbolServices().FindOrLoadSymbol(libraryPath, symbol.m_nSymNo, entry))
        return nullptr;
    if (header232) {
        if (entry.header232)
            std::memcpy(header232, entry.header232, CSymbol::HEADER_SIZE);
        else
            std::memset(header232, 0, CSymbol::HEADER_SIZE);
    }
    return entry.entities;
}

CSymbol* FindSymbolAtPoint(CObList* list, const CDoublePoint& point, const wchar_t* value, const wchar_t* code)
{
    if (!list)
        return nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* s = dynamic_cast<CSymbol*>(list->GetNext(pos));
        if (!s || s->m_nType != ENTITY_SYMBOL || !s->m_ptOrigin.IsSame(point, 1e-10))
            continue;
        // The filter works only when both strings are given. A symbol at the point with another
        // value is passed over and the search goes on, as several symbols may share a point.
        if (value && code) {
            CString have;
            if (!s->HaveAttribute(code, have) || have != value)
                continue;
        }
        return s;
    }
    return nullptr;
}

int EntityCanSee(CDC* dc, const CPageInfo& page, CEntity* entity, const CDoubleRect& rect)
{
    if (!entity)
        return 0;
    auto* symbol = entity->m_nType == ENTITY_SYMBOL ? dynamic_cast<CSymbol*>(entity) : nullptr;
    if (!symbol)
        return entity->CanSee(rect, dc, 0);
    KvCachedSymbol entry;
    // Only the cache is asked and nothing is loaded here, so a symbol whose definition is not
    // cached counts as not visible.
    if (!KvSymbolServices().FindCachedSymbol(page.m_strSymbolLibrary, symbol->m_nSymNo, entry) || !entry.entities ||
        entry.entities->IsEmpty())
        return 0;
    CDoublePoint base(0.0, 0.0);
    if (entry.header232) {
        SymHeader header{};
        CSymHeaderImage::Read(entry.header232, header);
        base = CDoublePoint(header.symbolValues[0], header.symbolValues[1]);
    }
    const CDoublePoint offset = symbol->m_ptOrigin - base;
    // Degrees to radians: 90 becomes about 1.5708.
    const double angle = symbol->m_dAngle * 0.017453292;
    const double scale = symbol->m_dScale * 10.0;

    int inside = 0;
    int crossing = 0;
    int outside = 0;
    for (POSITION pos = entry.entities->GetHeadPosition(); pos;) {
        auto* e = dynamic_cast<CEntity*>(entry.entities->GetNext(pos));
        if (!e)
            continue;
        CText* text = e->m_nType == ENTITY_TEXT ? dynamic_cast<CText*>(e) : nullptr;
        CString remembered;
        bool changed = false;
        if (text) {
            // The definition is shared by the symbols placed from it, so this symbol's value is
            // put in just for the test and the original text is restored before the next entity.
            // An exit added in between would leave the value in the cache.
            remembered = text->m_Text;
            CString value;
            if (symbol->GetAttText(remembered, value)) {
                // An empty value draws nothing, so the text is left out of the counts. Nothing has
                // been changed yet, so there is nothing to restore.
                if (value.IsEmpty())
                    continue;
                text->m_Text = value;
                changed = true;
            } else if (IsSpecialMarkText(remembered)) {
                continue;
            }
        }
        // The placement is static state shared by CEntity objects; it must be set before CanSee
        // and reset after it, or later tests of plain entities would use this symbol's placement.
        CEntity::CanSeeParamSet(offset, symbol->m_ptOrigin, angle, scale);
        const int r = e->CanSee(rect, dc, 1);
        // Pen moves draw nothing and must not influence the result.
        if (e->m_nType != ENTITY_MOVEPEN) {
            if (r == 3)
                ++inside;
            else if (r == 2)
                ++crossing;
            else
                ++outside;
        }
        CEntity::CanSeeParamInitialize();
        if (changed)
            text->m_Text = remembered;
    }
    // The GetAttText calls above work with used flags on the symbol, so they are cleared for the
    // next pass.
    symbol->ClearAttTextUsedFlag();
    if (inside && !crossing && !outside)
        return 3;
    if (outside && !inside && !crossing)
        return 0;
    // Mixed counts end here, such as two entities inside and one outside, and so does a definition
    // in which nothing was counted.
    return 2;
}
