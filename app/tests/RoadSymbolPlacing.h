#pragma once
// Shared by the road tests that place symbols of the road drawing's library:
// the design-change mark as the way in, and the symbols a page holds.

#include "app/FrameToolWindowLink.h"
#include "app/tests/RoadDrawings.h"
#include "document/DataContainer.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Symbol.h"

#include <vector>

// While it lives, the design-change mark (frame command 33583) places
// library symbol 1 as change 4.
struct KvRoadMarkChoice : CFrameOutsideLink {
    KvRoadMarkChoice() { KvSetFrameOutsideLink(this); }
    ~KvRoadMarkChoice() override { KvSetFrameOutsideLink(nullptr); }
    BOOL DesignChangeMark(double, const CString&, int& mark, int& symbol) override
    {
        mark = 4;
        symbol = KvRoadPlaces::kSymbolNumber;
        return TRUE;
    }
};

// The page's symbols in list order.
inline std::vector<CSymbol*> KvRoadSymbolsOf(CDataContainer* page)
{
    std::vector<CSymbol*> out;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
        if (auto* s = dynamic_cast<CSymbol*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
            out.push_back(s);
    return out;
}
