/*
 * Finds the elements and base point behind a placed symbol, then either sets the placement for the
 * entity model or builds moved copies. A caller first fills a KvSearchSymbolDef and passes its
 * base on to KvSetSymbolPlacement, or the whole of it to CPlacedSymbolCopy. Both ways use the same
 * offset, angle and scale, so they must be changed together.
 */
#include "render/EntitySearchSymbols.h"

#include "common/EntityListHelper.h"
#include "common/SymbolServices.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/SymHeaderImage.h"

namespace {
constexpr double kSearchDegToRad = 0.017453292;
} // namespace

bool KvFindSearchSymbolDef(CSymbol& symbol, const CString& library, bool load, KvSearchSymbolDef& def)
{
    def = KvSearchSymbolDef();
    if (symbol.m_bOwn && symbol.m_pOwnList) {
        def.elements = symbol.m_pOwnList;
        def.base = symbol.m_ptOwnBase;
        return true;
    }
    KvCachedSymbol entry;
    const bool found = load ? KvSymbolServices().FindOrLoadSymbol(library, symbol.m_nSymNo, entry)
                            : KvSymbolServices().FindCachedSymbol(library, symbol.m_nSymNo, entry);
    // An entry found without an entity list counts as no definition.
    if (!found || !entry.entities)
        return false;
    def.elements = entry.entities;
    if (entry.header232) {
        SymHeader header{};
        CSymHeaderImage::Read(entry.header232, header);
        def.base = CDoublePoint(header.symbolValues[0], header.symbolValues[1]);
    }
    return true;
}

void KvSetSymbolPlacement(const CSymbol& symbol, const CDoublePoint& base)
{
    CEntity::CanSeeParamSet(symbol.m_ptOrigin - base, symbol.m_ptOrigin, symbol.m_dAngle * kSearchDegToRad,
                            symbol.m_dScale * 10.0);
}

CPlacedSymbolCopy::CPlacedSymbolCopy(const CSymbol& symbol, const KvSearchSymbolDef& def, const DWORD* shownLayers)
{
    if (!def.elements)
        return;
    const CDoublePoint offset = symbol.m_ptOrigin - def.base;
    const double angle = symbol.m_dAngle * kSearchDegToRad;
    const double scale = symbol.m_dScale * 10.0;
    CEntity* pen = nullptr;
    m_Elements.reserve(static_cast<size_t>(def.elements->GetCount()));
    for (POSITION pos = def.elements->GetHeadPosition(); pos;) {
        auto* e = dynamic_cast<CEntity*>(def.elements->GetNext(pos));
        if (!e)
            continue;
        CEntity* copy = e->Duplicate();
        if (!copy)
            continue;
        // The copy must start at the previous copy, not at an element of the definition, and has
        // to be linked before Processing moves it.
        if (auto* line = copy->m_nType == ENTITY_LINE ? dynamic_cast<CLine*>(copy) : nullptr) {
            line->m_pStart = pen;
            line->m_posStart = nullptr;
        }
        copy->Processing(offset, symbol.m_ptOrigin, scale, angle);
        Element el;
        el.entity = copy;
        el.before = pen;
        // Hidden copies are kept as well, since a later shown line may start at one.
        el.shown = IsBitSet256(shownLayers, copy->m_nLayer) != 0;
        m_Elements.push_back(el);
        // Other kinds leave the pen where it is: with a pen, line A, an arc and line B, line B
        // starts at the copy of A.
        if (copy->m_nType == ENTITY_MOVEPEN || copy->m_nType == ENTITY_LINE)
            pen = copy;
    }
}

CPlacedSymbolCopy::~CPlacedSymbolCopy()
{
    // Lines point at the copies before them: drop the links first.
    for (Element& el : m_Elements)
        if (auto* line = el.entity->m_nType == ENTITY_LINE ? dynamic_cast<CLine*>(el.entity) : nullptr)
            line->m_pStart = nullptr;
    for (auto it = m_Elements.rbegin(); it != m_Elements.rend(); ++it)
        delete it->entity;
}
