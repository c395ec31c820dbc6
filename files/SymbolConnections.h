#pragma once
// The document's list of connection points of placed symbols (CSymConnect
// in page coordinates), filled from the symbols' definitions.

#include "outside/entcore/Entity.h"

class CDataContainer;
class CLentraxDoc;

// Appends the connection points of the symbol's definition (its own copy, or
// the page's symbol library) placed as the symbol is: 1 when added (also
// when it has none), 0 for a document that is not a drawing, an entity that
// is not a symbol, or a symbol without a definition.
int AddSymbolConnections(CLentraxDoc& doc, CDataContainer* page, CEntity* entity);
// AddSymbolConnections for every symbol of the list: 1, or 0 for another
// document kind or an empty list.
int ConnectSymbolsInList(CLentraxDoc& doc, CDataContainer* page, CEntityList* list);
