#pragma once
// The format data that a page of a drawing whose pages carry their formats
// ("#VX0", "#PDX") comes with: the document keeps it beside the page.

class CDLL_Rawfile;
class CLentraxDoc;

// Keeps what the reader delivered with the page just read, unless the
// document is of another version or holds the page's data already; the
// reader gives its list up.
void KvKeepExtraPageData(CLentraxDoc& doc, int page, CDLL_Rawfile& reader);
