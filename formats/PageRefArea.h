#pragma once
// The reference area a page takes over from its format: the format the
// drawing carries for the page when it carries its formats, else the
// format of the page's format name in the program's format cache.

#include "platform/core/String.h"

#include <functional>

class CDataContainer;
class CLentraxDoc;
class CPageInfo;
class CRefArea;

// The cached format of a name, loaded into the program's cache on a miss;
// null when there is none.
using KvCachedFormatLookup = std::function<const CDataContainer*(const CString& format)>;

// True with the area when the page has a format whose area divides the
// paper in at least one direction. drawing: the document the page belongs
// to (null: none known).
bool KvFindPageRefArea(const CPageInfo& page, const CLentraxDoc* drawing, const KvCachedFormatLookup& formats,
                       CRefArea& area);
