#pragma once
// A placed symbol's definition as the entity search sees it: the symbol's
// own copy when it carries one, else the symbol cache's entry for the
// page's library; the placement that puts the definition on the page; and
// placed copies of the elements for crossings with other entities.

#include "outside/entcore/Entity.h"
#include "platform/core/String.h"

#include <vector>

class CSymbol;

struct KvSearchSymbolDef {
    CObList* elements = nullptr;  // the symbol's own or the cache's, not the caller's
    CDoublePoint base;            // the definition's base point
};

// The definition; with load, a symbol missing from the cache is loaded into
// it. False when there is none.
bool KvFindSearchSymbolDef(CSymbol& symbol, const CString& library, bool load, KvSearchSymbolDef& def);
// Makes the symbol's placement the entity model's element placement.
void KvSetSymbolPlacement(const CSymbol& symbol, const CDoublePoint& base);

// Copies of every element of a definition moved to where the symbol puts
// them, so that they can be crossed with entities of the page (the entity
// model places only one side of a question). The definition itself is never
// touched; each line copy starts at the copy of the pen or line before it.
class CPlacedSymbolCopy {
public:
    struct Element {
        CEntity* entity = nullptr;  // owned by the copy
        CEntity* before = nullptr;  // the pen or line copy before it, if any
        bool shown = false;         // on a layer the search shows
    };
    CPlacedSymbolCopy(const CSymbol& symbol, const KvSearchSymbolDef& def, const DWORD* shownLayers);
    ~CPlacedSymbolCopy();
    CPlacedSymbolCopy(const CPlacedSymbolCopy&) = delete;
    CPlacedSymbolCopy& operator=(const CPlacedSymbolCopy&) = delete;

    std::vector<Element> m_Elements;
};
