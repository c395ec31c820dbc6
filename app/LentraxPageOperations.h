#pragma once
// The drawing's page operations the main frame passes on through its
// document link: the page area of a place the option-area window shows,
// the Ver4.0 compatibility value of an old-format drawing, the OLE items of
// a view's page taken again, and the replacement of a search hit.

#include "platform/core/Types.h"

#include <cstddef>

class CLentraxDoc;
class COptionReferenceAdr;
struct CTextSearch;
class CView;

// Activates (or opens) the place's page and zooms to its area (frame
// message 0x8362).
void KvShowOptionPlaceOf(CLentraxDoc& doc, const COptionReferenceAdr& place);
// The device-name separator value of an old-format drawing changed (frame
// message 0x832D): the drawing takes it and builds its page table and cross
// references again.
void KvApplyOldFormatOption(CLentraxDoc& doc, int option);
// The view's page stores its OLE items, reads them back and takes the
// items of its format again (the picture setting changed).
void KvReloadViewOleItems(CLentraxDoc& doc, CView* view);
// Replaces the hit's text on its page (frame message 0x839F); the output
// buffer holds 512 characters. FALSE when nothing was replaced.
BOOL KvReplaceSearchHit(CLentraxDoc& doc, const CTextSearch& hit, wchar_t* output);
inline constexpr std::size_t kReplaceOutputSize = 512;
