#pragma once
// Owning, copying and ungrouping entity lists, and the layer bit sets of a
// page. A copied line keeps its start: a move pen is put in front of it
// whenever the entity it starts from is not copied with it.

#include "platform/core/Array.h"
#include "platform/core/ObList.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

class CEntity;
class CPageAccess;

// Removes and deletes every object of the list; with deleteList the list
// object too. 0 for a null list, else 1.
int DeleteEntityList(CObList* list, BOOL deleteList);
// DeleteEntityList without deleting the list.
int DeleteEntities(CObList* list);
// Appends a duplicate of every entity of source to target. -1 as soon as a
// duplicate cannot be made (the ones made so far stay in target), else the
// number of objects in target.
int DuplicateEntitiesToList(const CObList* source, CObList* target);
// Copies the selected entities into target, unselected, each copied line
// preceded by a move pen at its start unless the line it starts from is
// copied too. With skipExcluded, ungrouped entities on a layer marked in
// the page's layer set are left out. -1 when a copy could not be made,
// else the number of entities left out for their layer.
int CopyEntitiesWithMovePens(const CObList* selection, const CPageAccess* page, CObList* target,
                             BOOL skipExcluded);
// The same, answering the copy made of find (null when find was not copied
// or a copy failed).
CEntity* CopyEntitiesWithMovePensAndFind(const CObList* selection, const CPageAccess* page, CObList* target,
                                         BOOL skipExcluded, const CEntity* find);
// Appends an unselected duplicate of every symbol of source to target. -1
// when a duplicate cannot be made, else 0.
int DuplicateSymbolsToList(const CObList* source, CObList* target);

// Bit n of a bit set of 32-bit words: bit n % 32 of word n / 32.
void SetBitInArray(DWORD* words, int n, BOOL flag);
int IsBitSetInArray(const DWORD* words, int n);
// 1 when the layer (0..255) is marked in the page's layer set (the locked
// layers of its page record).
int IsLayerBitSet(const CPageAccess* page, int layer);

// From pos on (pos advances), clears the group code and group number of
// every entity until and including last, or to the end of the list.
// Returns how many entities were cleared.
int UngroupRange(CObList* list, POSITION& pos, const CEntity* last);

// 1 when the first point of a or of b equals that of c or of d within 1e-10.
int AnyEndPointShared(const CEntity* a, const CEntity* b, const CEntity* c, const CEntity* d);
// 1 for a line, or a circle or arc that is not an oval.
int IsLineCircleOrArc(const CEntity* entity);
// Empties result, then appends each of first and the n points that equals
// none of the picked points exactly.
void MarkUnpickedVertices(const CDoublePoint& first, int n, const CDoublePoint* points,
                          const CArray<CDoublePoint>& picked, CArray<CDoublePoint>& result);
