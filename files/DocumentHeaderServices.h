#pragma once
// The drawing document's answers about its header and page records, and its
// batch updates of page records. Views, the renderer, the main frame and
// the batch dialogs ask these of a CLentraxDoc.

#include "outside/entcore/Entity.h"
#include "platform/core/MapStringToString.h"
#include "platform/core/String.h"
#include "platform/core/Time.h"
#include "platform/core/Types.h"
#include "platform/core/WordArray.h"

class CDataContainer;
class CLentraxDoc;
class CObList;
class CPageInfo;
class CRefArea;
struct SymHeader;
struct reference;

// ---- header and version ----
// The first page beyond n in the walking direction whose page slot is in
// use (forward from page 1, backward from the last page); -1 when none.
int FindNextPage(const CLentraxDoc& doc, int page, BOOL backward);
// The document holds page n: loaded, in use in its page table, or found in
// its file (library and format pages are read by number: always).
BOOL DocumentHasPage(CLentraxDoc& doc, int n);
// Page capacity minus 1.
int GetMaxPageCount(const CLentraxDoc& doc);
// PLC type class 3 with a sub-code below 5, or class 4 with sub-code 0.
BOOL IsPlcClassAddressing(const CLentraxDoc& doc);
// Slot 1 the information font of the settings, slots 2 to 5 the header's
// comment fonts, any other slot the standard font of the settings.
CString GetHeaderFontName(const CLentraxDoc& doc, int slot, BYTE& charSet);
// The same for a document that may be missing: FALSE, face and charSet left
// as they were, without a document or when the slot names no face.
BOOL FindHeaderFont(const CLentraxDoc* doc, int slot, CString& face, BYTE& charSet);
// A text that names a PLC device address on a circuit page (classes 3 and
// 4 only): D, H, N, R, S or U (or ES, EN) and a hexadecimal text holding a
// '-' past its first place.
BOOL IsPlcDeviceAddressText(const CLentraxDoc& doc, int pageKind, const CString& text, const CString& code);
// The drawing type the page-file library finds for the file, stored in the
// document.
int DetectDrawingType(CLentraxDoc& doc, const CString& path);
// A page of a circuit kind (below 7) among the cross-reference records.
BOOL HasCircuitPages(const CLentraxDoc& doc);
// Version 5 or 6 (the two version-7.0 tags); version 9.
BOOL IsV70Drawing(const CLentraxDoc& doc);
BOOL IsVXDrawing(const CLentraxDoc& doc);

// ---- cross references and titles ----
// page device code + device name (line feeds removed) to PLC address over
// every reference with both; a new map the caller deletes, NULL when none.
CMapStringToString* BuildDeviceAddressMap(const CLentraxDoc& doc);
// Appends a page title unless the same text is listed.
void AddPageTitle(CLentraxDoc& doc, const CString& text);

// ---- the page formats of expanded drawings ----
// A new container for the page taking over the list; NULL when the page has
// one. Its record takes the format's paper kind.
CDataContainer* AddExtraPageData(CLentraxDoc& doc, int page, CEntityList* list, const SymHeader& symHeader,
                                 const reference& ref, const CRefArea& area);
BOOL RemoveExtraPageData(CLentraxDoc& doc, int page);
// The edited format copied into the page's container; the page's views
// repaint and a loaded page becomes modified. FALSE without a container.
BOOL WriteBackEmbeddedFormat(CLentraxDoc& doc, int page, const CDataContainer& edited);
// The paper kind a format's information record names (16 bits at byte 138
// of its 232-byte image).
WORD FormatPaperKind(const SymHeader& symHeader);

// ---- page records ----
// Each page's record (the loaded page's, else the file's) to the frame.
void SendPageInfosToFrame(CLentraxDoc& doc, const CWordArray& pages);
// Copies the masked fields of the source record into each listed page's
// record and writes it; see the mask bits below. FALSE for a document that
// is not a drawing, or when some page's record could not be written or a
// format could not be replaced (that page keeps its record). The format bit
// reads formatFile, or the format name of the source when it is empty.
BOOL BatchSetPageInfo(CLentraxDoc& doc, const CWordArray& pages, const CPageInfo& source, DWORD mask,
                      BOOL rename, const CString& formatFile = CString());
enum : DWORD {
    kPageInfoSymbolLibrary = 0x1,
    kPageInfoFormat = 0x2,
    kPageInfoName = 0x4,
    kPageInfoDrafter = 0x8,
    kPageInfoReviser = 0x10,
    kPageInfoComment1 = 0x20,  // to 0x200 for comment 5
    kPageInfoDeviceCode = 0x400,
    kPageInfoBasicNumber = 0x800,
    kPageInfoCreated = 0x1000,
    kPageInfoProgramNumber = 0x4000,
    kPageInfoModified = 0x8000,
    kPageInfoChangingNumber = 0x10000,
    kPageInfoBasicInfo = 0x20000,
    // Size, italic and each axis' shown flag, method, start, right-half
    // start and step of the line and row addresses; their offset and zero
    // padding.
    kPageInfoCircuitNumbering = 0x40000,
};
// Copies the fields of the mask (low 24 bits) from source to target; the
// format bit also clears the format-hidden flag.
void CopyMaskedPageInfo(CPageInfo& target, const CPageInfo& source, DWORD mask);
// The line and row address settings of source into every page of the
// zero-ended list, each record written to the drawing file; the views of
// the document are drawn again. FALSE as BatchSetPageInfo.
BOOL ApplyCircuitNumbering(CLentraxDoc& doc, const WORD* pages, const CPageInfo& source);
// Before a batch change of device codes: the coil names of the listed pages
// (their old device code + name) become new code + name wherever an address
// attribute of any page names them; changed pages are saved. Pages loaded
// for it are unloaded again. The number of pages saved.
int RenameDeviceCodeReferences(CLentraxDoc& doc, const CWordArray& pages, const CString& newDeviceCode);
// Each listed page that a view shows takes its format again.
void ReloadPageFormats(CLentraxDoc& doc, const CWordArray& pages);
// Puts the format file in place of the page's own format in the file and
// in memory; the page record names it formatName (the path when empty).
// FALSE when the format or the page cannot be read or the page cannot be
// written; the drawing then stays as it was.
BOOL ReplacePageFormat(CLentraxDoc& doc, int page, const CString& formatPath,
                       const CString& formatName = CString());

// ---- whole-drawing scans ----
// Whether the drawing gives its soft coils PLC addresses: over the pages of
// kinds 1, 3, 4 and 5 in reading order, a "*cs", "*ds" or "*es" symbol with
// name and address decides TRUE; the fifth with only one of them FALSE.
// Stored in the document's state.
BOOL DetectSoftAddressMode(CLentraxDoc& doc);
BOOL GetSoftAddressMode(const CLentraxDoc& doc);
// Whether the drawing file's time differs from the one of the last backup.
BOOL IsModifiedSinceBackup(CLentraxDoc& doc);
void SetBackupTime(CLentraxDoc& doc, const CTime& fileTime);
// Layer-indexed colours applied to every loaded page; a changed page is
// repainted.
void ApplyLayerValuesToLoadedPages(CLentraxDoc& doc, const int table[256]);
