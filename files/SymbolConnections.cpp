/*
 * Collects the contact points of placed symbols by reading each symbol's definition and moving its
 * points to where the symbol stands. Points are only appended, so a second run over the same
 * symbols adds them again.
 */
#include "files/SymbolConnections.h"

#include "common/SymConnect.h"
#include "document/LentraxDoc.h"
#include "document/SymbolDefinitions.h"
#include "outside/entcore/Symbol.h"

int AddSymbolConnections(CLentraxDoc& doc, CDataContainer* page, CEntity* entity)
{
    if (doc.m_nDocKind != 1 || entity == nullptr || entity->m_nType != ENTITY_SYMBOL)
        return 0;
    auto* symbol = static_cast<CSymbol*>(entity);
    const CString library = page != nullptr ? page->m_PageInfo.m_strSymbolLibrary : CString();
    CDoublePoint origin;
    // Also supplies origin, which the placing below needs.
    CEntityList* definition = GetSymbolEntityList(library, symbol, origin);
    if (definition == nullptr)
        return 0;
    for (POSITION pos = definition->GetHeadPosition(); pos;) {
        CEntity* e = definition->GetNext(pos);
        // The list receives objects made with new; nothing here deletes them.
        if (e != nullptr && e->m_nType == ENTITY_CONTPOINT)
            doc.m_ConnectPoints.AddTail(new CSymConnect(PlaceDefinitionPoint(e->GetFirstPoint(), *symbol, origin)));
    }
    return 1;
}

int ConnectSymbolsInList(CLentraxDoc& doc, CDataContainer* page, CEntityList* list)
{
    if (doc.m_nDocKind != 1 || list == nullptr || list->IsEmpty())
        return 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CEntity* e = list->GetNext(pos);
        // The result is ignored, so a symbol without a definition does not stop the rest.
        if (e != nullptr && e->m_nType == ENTITY_SYMBOL)
            AddSymbolConnections(doc, page, e);
    }
    return 1;
}
