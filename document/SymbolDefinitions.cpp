/*
 * Finds the entity list that defines a placed symbol, first in the symbol itself and then through
 * the registered source, and maps definition points onto the page. The source is held as a plain
 * pointer and is not deleted here.
 */
#include "document/SymbolDefinitions.h"

#include "outside/entcore/Symbol.h"

namespace {
CSymbolDefinitionSource* g_pSymbolSource = nullptr;
}

void SetSymbolDefinitionSource(CSymbolDefinitionSource* source) { g_pSymbolSource = source; }

CSymbolDefinitionSource* GetSymbolDefinitionSource() { return g_pSymbolSource; }

// With a null symbol or no source, origin keeps the caller's value.
CEntityList* GetSymbolEntityList(const CString& symbolFile, CSymbol* symbol, CDoublePoint& origin)
{
    if (symbol == nullptr) {
        return nullptr;
    }
    if (symbol->m_bOwn) {
        origin = symbol->m_ptOwnBase;
        return symbol->m_pOwnList;
    }
    if (g_pSymbolSource == nullptr) {
        return nullptr;
    }
    return g_pSymbolSource->FindSymbolDefinition(symbolFile, symbol->m_nSymNo, origin);
}

CDoublePoint PlaceDefinitionPoint(const CDoublePoint& point, const CSymbol& symbol, const CDoublePoint& origin)
{
    const CDoublePoint& at = symbol.m_ptOrigin;
    CDoublePoint p(point.x + (at.x - origin.x), point.y + (at.y - origin.y));
    // The factor is pi/180: m_dAngle is in degrees.
    p.Rotate(symbol.m_dAngle * 0.017453292, at);
    // An m_dScale of 0.1 gives factor 1 and keeps the size.
    p.Scaling(at, symbol.m_dScale * 10.0);
    return p;
}
