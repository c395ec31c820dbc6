// CLentraxDoc: the marker texts of a symbol's definition ("*OA" ... "*PB",
// "*TA" / "*TB") attached to the placed symbols, which the cross
// references read from the symbol entity.

#include "document/LentraxDoc.h"
#include "document/SymbolDefinitions.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"

namespace {

// Gives the marker's place in the table plus one, so "*PA" at index 2 returns 3. The comparison is
// exact, and any other text returns 0.
int ContactFormOfText(const CString& text)
{
    static const wchar_t* const forms[] = {L"*OA", L"*OB", L"*PA", L"*PB"};
    for (int i = 0; i < 4; ++i) {
        if (text == forms[i]) {
            return i + 1;
        }
    }
    return 0;
}

} // namespace

void CLentraxDoc::SetSymbolContactForm(const CString& symbolFile, CEntity* symbol)
{
    // The kind is checked before the cast below, so only symbol entities are treated as CSymbol.
    if (symbol == nullptr || symbol->m_nType != ENTITY_SYMBOL) {
        return;
    }
    auto* s = static_cast<CSymbol*>(symbol);
    CDoublePoint origin;
    CEntityList* def = GetSymbolEntityList(symbolFile, s, origin);
    if (def == nullptr) {
        return;
    }
    bool formFound = false;
    for (POSITION pos = def->GetHeadPosition(); pos;) {
        const CEntity* e = def->GetNext(pos);
        if (e == nullptr || e->m_nType != ENTITY_TEXT) {
            continue;
        }
        const CString text = static_cast<const CText*>(e)->m_Text;
        // The first contact marker in list order decides; later ones are ignored. Without one,
        // m_nContactForm keeps its earlier value. The loop still runs to the end, because "*TA" or
        // "*TB" may follow.
        if (!formFound) {
            if (const int form = ContactFormOfText(text)) {
                s->m_nContactForm = form;
                formFound = true;
            }
        }
        // Set here, never cleared here.
        if (text == L"*TA" || text == L"*TB") {
            s->m_nTaTbMark = 1;
        }
    }
}

void CLentraxDoc::ApplySymbolFileToList(const CString& symbolFile, CEntityList* list)
{
    if (list == nullptr) {
        return;
    }
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        // Mixed lists are fine here: SetSymbolContactForm returns at once for null entries and
        // entities that are not symbols.
        SetSymbolContactForm(symbolFile, list->GetNext(pos));
    }
}
