#pragma once
// Where the document finds the library definition of a placed symbol: the
// application's symbol cache, which loads a symbol on a miss. The
// application registers its cache; without one (a batch run, a test that
// sets none) only symbols that carry their own definition have one.

#include "outside/entcore/Entity.h"
#include "platform/core/String.h"

class CSymbol;

class CSymbolDefinitionSource {
public:
    virtual ~CSymbolDefinitionSource() = default;
    // The entity list of symbol number in the symbol file, with the
    // definition's origin (from its symbol header); NULL when there is none.
    virtual CEntityList* FindSymbolDefinition(const CString& symbolFile, WORD number, CDoublePoint& origin) = 0;

protected:
    CSymbolDefinitionSource() = default;
    CSymbolDefinitionSource(const CSymbolDefinitionSource&) = default;
    CSymbolDefinitionSource& operator=(const CSymbolDefinitionSource&) = default;
};

void SetSymbolDefinitionSource(CSymbolDefinitionSource* source);
CSymbolDefinitionSource* GetSymbolDefinitionSource();

// The symbol's own definition when it carries one, else the library's for
// the symbol file; NULL when there is none. origin receives the
// definition's origin.
CEntityList* GetSymbolEntityList(const CString& symbolFile, CSymbol* symbol, CDoublePoint& origin);

// A definition point in page coordinates for the placed symbol: moved by
// the placement, turned about it, then scaled about it.
CDoublePoint PlaceDefinitionPoint(const CDoublePoint& point, const CSymbol& symbol, const CDoublePoint& origin);
