#pragma once
// The reference area a page takes over from its format: the format the
// drawing carries for the page when it carries its formats, else the
// format of the page's format name in the program's format cache.

class CLentraxDoc;
class CPageInfo;
class CRefArea;

// True with the area when the page has a format whose area divides the
// paper in at least one direction.
bool KvFindPageRefArea(const CPageInfo& page, const CLentraxDoc* drawing, CRefArea& area);
