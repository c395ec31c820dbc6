#pragma once
// Showing what the search windows found: the document's current hit (its
// page brought up and zoomed or scrolled to, the previous hit's mark gone)
// and the compared page. The view does the drawing; this
// decides which view and how.

#include "platform/core/String.h"

class CLentraxApp;
class CLentraxDoc;
struct CTextSearch;

// Makes a copy of hit the document's current hit and shows it (null: none);
// the search window's row may go while the document keeps its copy.
void KvSetCurrentSearchHit(CLentraxApp& app, CLentraxDoc& doc, const CTextSearch* hit);
// The document's current hit; null when none.
const CTextSearch* KvCurrentSearchHit(const CLentraxDoc& doc);
// Makes page n of the drawing at path the compared page and shows it (0:
// none): in the view that shows it, else the drawing opened at the page in
// the present window.
void KvShowComparePage(CLentraxApp& app, CLentraxDoc& doc, int page, const CString& path);
