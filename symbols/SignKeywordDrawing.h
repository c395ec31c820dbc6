#pragma once
// The signature and design-change keywords of a title block as the renderer
// meets them: what the page being drawn tells the keyword expander, and the
// sign symbols it draws at the keyword's text.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CDC;
class CEntityRenderer;
class CLentraxDoc;
class CObList;
class CText;

// The page being drawn, as the keyword expander needs it.
struct KvSignDrawing {
    CString drawingPath;
    CString signLibrary;        // the sign-symbol library the drawing header names
    CString signFolder;         // the sign-symbol folder (no trailing backslash)
    int page = 0;
    int rows = 0;               // rows of the format's design-change table
    int* changeNumber = nullptr;  // where the page's highest change number is kept
    CObList* pageEntities = nullptr;  // the page's entities ("*CB" marks), may be null
};

// Raises rows to the highest row number of the format's design-change
// keywords.
void CountDesignChangeRows(CObList* formatEntities, int& rows);

// The drawing document's page: path, header library, the document's table
// rows and change number; the program's sign-symbol folder.
KvSignDrawing KvSignDrawingOf(CLentraxDoc& document, int page, CObList* pageEntities);

// Expands a format text that is a sign keyword; a signature or mark is
// drawn at the text on dc (null: not drawn). TRUE with the text to show
// (possibly empty) when the text was a keyword handled here.
BOOL KvExpandSignText(CEntityRenderer& renderer, CDC* dc, CText& text, KvSignDrawing& drawing, CString& value);

// The renderer's own drawing document and page (format passes of a
// drawing view); FALSE when it draws none.
BOOL KvRendererSignDrawing(CEntityRenderer& renderer, KvSignDrawing& drawing);
