#pragma once
// Batch changes to many entities of a drawing at once: the order of a
// page's attribute texts, the entities of one layer, the text part of an
// entity, the replace of a found text, generated pages, the wire list, and
// views and embedded symbols taking their page anew.

#include "outside/entcore/Entity.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstddef>
#include <utility>
#include <vector>

class CDataContainer;
class CObList;
class CEntity;
class CSymbol;
class CText;
class CLentraxDoc;
struct CTextSearch;
class CPageInfo;

class CDocumentBatchEdits {
public:
    // The counter one step on in its number kind (1 octal, 2 decimal,
    // 3 hexadecimal, 4 word-and-bit, 5 letter), zero-padded to its width
    // and one digit longer when it needs it; one step back with down.

    // The text part of a text-bearing entity (a text, a dimension's text,
    // an arrow's comment when it has one, a flow box's text); null else.
    static CText* TextPartOf(CEntity* e);

    // Replaces every occurrence of search, case ignored, in text (with its
    // line breaks); where the search spans a line break of the found text,
    // the breaks go. Whether anything was replaced.
    static BOOL ReplaceInFoundText(CString& text, const CString& found, const CString& search,
                                   const CString& replacement);
    // Replaces the hit's search text on its page with one undo step. The
    // output ("new text\tdisplay text") is cut to fit size characters with
    // its end mark, never splitting a character. FALSE when the page is
    // not loaded, the entity is gone or nothing was replaced in a text.
    static BOOL ReplaceFoundText(CLentraxDoc& doc, const CTextSearch& hit, wchar_t* output, std::size_t size);

    // Writes the generated pages (CTerminalPage*, their entities freed):
    // mode 0 over page n and then after it, 1 after page n, 2 at the end,
    // each with page n's record (a drafting page named as generated in
    // modes 1 and 2). The number of pages written.
    static int WriteGeneratedPages(CLentraxDoc& doc, CObList& pages, int n, int mode);
    // Writes the entities as page n with the record, the drawing held for
    // writing meanwhile; the entities stay the caller's. FALSE when not written.
    static BOOL WriteGeneratedPage(CLentraxDoc& doc, CEntityList& entities, int page, CPageInfo& info);
    // The wire list of the drawing as a file (option as the list dialog
    // gives it). FALSE when the wires cannot be traced, none is numbered
    // (24616) or the file cannot be written.
    static BOOL WriteWireNumberList(CLentraxDoc& doc, const CString& path, int option);
    // Page n's view shows the page anew: read again, its views attached.
    static void ReloadPageViews(CLentraxDoc& doc, int page);
    // Every view's page read again and handed to it with its format;
    // repainted with repaint.
    static void ReloadAllViews(CLentraxDoc& doc, BOOL repaint);
    // The symbol of loaded page n takes the edited definition (entities
    // and block) as its own copy; with rebuild its attribute texts follow
    // the definition's, typed values kept. One undo step. The new symbol,
    // NULL when the page is not loaded or the symbol is no longer on it.
    static CSymbol* WriteBackEmbeddedSymbol(CLentraxDoc& doc, int page, CSymbol* symbol,
                                            const CDataContainer& edited, BOOL rebuild);
};
