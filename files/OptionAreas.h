#pragma once
// Option areas of a drawing: the document's option map built from the pages'
// option-number areas, the ON/OFF state of an area, the map written back into
// the pages, and pasted pages merged into the map.

#include "platform/core/Types.h"

class CLentraxDoc;
class COption;

// The string shown before pages of an authenticated drawing are changed.
inline constexpr UINT IDS_OPTION_AUTHENTICATED = 24547;
// The view command that writes the map into the pages and repaints.
inline constexpr UINT ID_OPTION_REFRESH = 33633;

// Empties the map and fills it from every page that holds option areas; with
// several areas of one number the last one in page and list order wins.
void BuildOptionMap(CLentraxDoc& doc);
// Nonzero when the area is ON under the map (a conditional area: the value
// of its expression).
int IsAreaInOptionMap(CLentraxDoc& doc, const COption* area);
// Writes the map's states and comments into every option-number area. A page
// in memory is changed there and marked modified, so Save writes it; other
// pages are read, changed and written back at once. An authenticated drawing
// is asked about first (No changes nothing). FALSE when the user declined or
// a page could not be written.
BOOL UpdateOptionAreaData(CLentraxDoc& doc);
// Merges the option-number areas of pages first..last (first 0: all pages)
// into the map. When an existing entry changed, the first view is sent the
// refresh command; the result is 1 then, else 0.
int MergePageOptions(CLentraxDoc& doc, int first, int last);
