#pragma once
// Changes to a whole page or to the same setting of a list of pages: a page
// record from a template, the circuit origin of pages, deleting all or the
// auxiliary data of a page, and the drawing order. The circuit numbering of
// pages is ApplyCircuitNumbering's (DocumentHeaderServices).

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CEntity;
class CLentraxDoc;
class CPageInfo;

class CPageWideEdits {
public:
    // The loaded page takes the template's page record, stamped now (its
    // entities are not used), is saved and its record told to the frame.
    // 1, else 0 when the page is not loaded, the template cannot be read
    // (with 24245) or an authenticated drawing was kept.
    static int ApplyPageTemplate(CLentraxDoc& doc, const CString& templatePath, int page);
    // Pages of the list (ended by 0) whose circuit origin differs take the
    // new one, their entities moved by (x - old x, old y - y), and are saved.
    // 1; 0 when an authenticated drawing was kept or a page could not be
    // written: the run stops there (with a message), that page keeps its old
    // origin and the pages before it stay written.
    static int SetPagesOrigin(CLentraxDoc& doc, const WORD* pages, int x, int y);
    // Every entity of the loaded page, or only the auxiliary ones (kinds 6
    // and 14, move pens, lines, circles and arcs marked auxiliary, never a
    // grouped one), into the pending undo step, committed with commit.
    // The number removed.
    static int DeleteAllPageData(CLentraxDoc& doc, int page, BOOL commit);
    static int DeleteAuxiliaryData(CLentraxDoc& doc, int page, BOOL commit);
    // The construction entities from the position on go to the head of the
    // list, in their order.
    static void MoveBackEntitiesToHead(CLentraxDoc& doc, int page, POSITION from);
    // The entity to the head; a line takes its move pen along.
    static void MoveEntityToBack(CLentraxDoc& doc, int page, CEntity* e);
};

