#pragma once
// CEntityCoder: our own complete coding of entities, for the records a page
// carries beside the file formats' flat records (which cannot hold colours,
// pens, groups, fonts, attribute texts, own definitions or whole kinds).
//
// Every entity is: u16 kind, u32 length of its body, then the body: the
// common members that belong to the drawing (not the selection, ghost,
// redraw or other working state), then every member of the kind. A reader
// checks each body ends exactly at its length, so damage shows as an error
// and never reaches past the entity.

#include "outside/streamer/ByteReader.h"
#include "outside/streamer/ByteWriter.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"

class CEntity;

class CEntityCoder {
public:
    // Own definitions nest symbols in symbols; deeper input is refused.
    static constexpr int MAX_DEPTH = 32;

    // FALSE (and nothing written) for an object that is no known kind.
    // depth counts the own definitions around the entity (0 on a page).
    static bool WriteEntityAt(CByteWriter& w, const CEntity& e, int depth = 0);
    // A new entity the caller owns; null with a message when the input is
    // damaged, cut short or of an unknown kind. After an unknown kind the
    // reader stands behind its body, so a caller may pass over it; the list
    // reader refuses it, since writing the page again would lose it.
    static CEntity* ReadEntityAt(CByteReader& r, CString& error, int depth = 0);

    // The count, then each entity of the list (objects of no known kind
    // are left out of both).
    static void WriteEntities(CByteWriter& w, const CObList& list);
    // Appends the entities to out, each line linked to the pen move or
    // line before it. On failure nothing is appended.
    static bool ReadEntities(CByteReader& r, CObList& out, CString& error);

    // Whether every entity of the list, own definitions included, lies
    // within the nesting a reader accepts. Writers check it first, so that
    // nothing is saved that cannot be opened again.
    static bool FitsDepth(const CObList& list, int depth = 0);

    // The kind code written for an entity: the code of its class, or -1
    // for an object that is no known kind.
    static int KindOf(const CEntity& e);

    // Used by the nested lists of symbols.
    static void WriteEntitiesAt(CByteWriter& w, const CObList& list, int depth);
    static bool ReadEntitiesAt(CByteReader& r, CObList& out, CString& error, int depth);
    static void WriteSource(CByteWriter& w, const CEntity& e);
    static void ReadSource(CByteReader& r, CEntity& e);
};
