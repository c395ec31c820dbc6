#pragma once
// Walks over a page's entity list: freeing its objects, finding, checking
// and repairing groups (a run of entities whose group codes are 1 for the
// head, 2 inside and 3 for the last member), pairing lines with their move
// pens and a few filters.

#include "platform/core/ObList.h"
#include "platform/core/Types.h"

class CEntity;
class CPageAccess;

// Empties the list, deleting every object. Returns 1.
int DeleteListObjects(CObList* list);
int ClearObjectList(CObList* list);

// The position of the head (code 1) of the entity's group; null for no
// list, an entity outside any group or the list, or a group without head.
POSITION FindGroupHead(const CObList* list, const CEntity* entity);
// 1 when a member of the entity's group lies on a layer of the page's
// layer set.
int IsGroupOnLayerSet(const CPageAccess* page, const CEntity* entity);
// Walks the page's list from start to the end of the group. 1 when a
// member lies on a layer of the page's layer set: at once with stopAtFirst,
// else at the last member, with end set to the position after it. 0 when
// no member does, or the list ends first.
int WalkGroupToEnd(const CPageAccess* page, POSITION start, POSITION& end, BOOL stopAtFirst);
// Clears the group marks of members without a head, of broken groups and
// of a group the list ends in. Returns how many entities were cleared.
int RepairGroupCodes(CObList* list);

// Takes every move pen out of the list; they are not deleted.
void RemoveMovePens(CObList* list);
// Puts the page's move pen of each line of the list directly in front of
// the line. Returns how many were put in.
int InsertMovePensOfLines(const CPageAccess* page, CObList* list);
// Removes and deletes every imported comment text. Returns their number.
int DeleteImportedCommentTexts(CObList* list);
// 1 when the list holds a symbol.
int ListHasSymbol(const CObList* list);
// Takes the later of two auxiliary lines that lie on one another out of
// the list (not deleted). Returns how many were taken out.
int RemoveDuplicateDirectedPoints(CObList* list);
// 1 when n is below 256 and its bit is set (bit n % 32 of word n / 32).
int IsBitSet256(const DWORD* words, int n);

// Moves every entity of the list by (dx, dy), as a page whose origin changed.
void MoveEntities(CObList* list, int dx, int dy);
