#pragma once
// CDLL_Rawfile: page-by-page reading and writing of drawing files over an
// entity list. One object per operation; it never owns the caller's CFile,
// which stays open between calls. Reads append new entities to the list (the
// caller deletes them); writes take the list's entities as they are.
//
// Results are nonzero on success. A failure leaves its code and text
// (GetLastErrorCode, GetLastErrorString). Every value read from a file is
// checked before use, and a page is written into fresh clusters; the
// page-table entry switches to them last.
//
// The coding follows the file's own layout, found from its header bytes:
// the Ver4.0 layout ("#ZMN", "#CLP"), the new family's 8192-byte header
// ("#PDN", "#V50", "#CL2" copies of them) and the header-image family whose
// header is this record itself ("#V70", "#V71", "#VX0", "#PDX" and their
// clip tags). README.md describes every layout.

#include "fileformats/kvfile/Entity.h"
#include "fileformats/kvfile/Reference.h"
#include "fileformats/kvfile/SignSymHeader.h"
#include "fileformats/kvfile/SymHeader.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DrawingType.h"
#include "outside/streamer/RefArea.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <memory>
#include <vector>

struct ZbnHeader;
struct OpenedDrawing;
class CFile;
class CDrawingContainer;

class CDLL_Rawfile {
public:
    // Error codes of the last failure.
    enum {
        kErrNone = 0,
        kErrArgument = 1,     // a missing argument or a page number out of range
        kErrFile = 2,         // the file cannot be opened, read or written
        kErrDamaged = 3,      // the file's tables or a page do not hold together
        kErrUnsupported = 4,  // a tag or drawing type this library does not code
        kErrNoPage = 5,       // the page does not exist
        kErrDataFull = 6,     // no free cluster is left
        kErrConvert = 7,      // the entities cannot be coded
        kErrText = 8,         // a text has a character the file's 8-bit code page cannot hold
    };

    explicit CDLL_Rawfile(CObList* list = nullptr);
    ~CDLL_Rawfile();
    CDLL_Rawfile(const CDLL_Rawfile&) = delete;
    CDLL_Rawfile& operator=(const CDLL_Rawfile&) = delete;

    // The drawing-header copy: filled by header reads, written by header writes.
    ZbnHeaderED m_ZbnHeader;
    // The coding of reads and writes (DrawingType.h). A header read sets it
    // from the file; ZbnDataCreate lays a new file out by it: 1 "#PDN",
    // 3 "#V50", 7 "#V70", 9 "#V71", 11 "#VX0" or "#PDX" (the header's tag),
    // any other value "#ZMN".
    int m_nDrawingType = kDrawingTypeZMN;
    // Set when a write found no free cluster.
    int m_bDataAreaFull = 0;
    // The option flag of the page just written (the page holds options).
    int m_bOptionPage = 0;

    // The format data of a page of a drawing whose pages carry their own
    // ("#VX0", "#PDX"): filled by a page read, taken by a page write. The
    // caller may take the list over and clear the pointer; the object frees
    // what is left when it dies or on IncludeFormatDataFree.
    CObList* m_pIncludeFormat = nullptr;         // the format's entities
    BYTE m_IncludeSymHeader[232] = {};           // the format's information record
    BYTE m_IncludeReference[136] = {};           // the format's reference-table block
    CRefArea m_IncludeRefArea;
    int m_bIncludeFormat = 0;                    // the blocks above hold a page's format
    void IncludeFormatDataFree();
    // Gives the writer a page's format data (copied; the list stays the caller's).
    void SetWriterFormatData(const CObList* entities, const BYTE* symHeader232, const BYTE* reference136,
                             const CRefArea* area);

    // Header defaults per version (tag, version, container geometry, fonts,
    // now as created and edited time).
    static void ZbnHeaderInit(ZbnHeaderED* header);     // "#ZMN", Ver4.0 geometry
    static void ZbnHeaderInitPDN(ZbnHeaderED* header);  // "#PDN"
    static void ZbnHeaderInitV50(ZbnHeaderED* header);
    static void ZbnHeaderInitV70(ZbnHeaderED* header);
    static void ZbnHeaderInitVG(ZbnHeaderED* header);
    static void ZbnHeaderInitVGParams(ZbnHeaderED* header);
    static void ZbnHeaderInitVX(ZbnHeaderED* header);
    static void ZbnHeaderInitVXParams(ZbnHeaderED* header);
    // The 16384-byte header image of the header-image family (default.zhw):
    // the copy into the buffer and back. RSet fails (0) on a buffer that is
    // no such image and leaves the copy as it was.
    int ZbnHeaderWSet(BYTE* buffer16384) const;
    int ZbnHeaderRSet(const BYTE* buffer16384);
    static constexpr int kHeaderImageSize = 16384;

    // The kind of file a head shows (at least its first 4 bytes, up to 256):
    // 1 drawing, 2 symbol library, 3 format, 4 figure, 5 circuit, 6 sign-symbol
    // library, 0 none. drawingType (optional) receives the drawing type of a
    // drawing head (5 for the Ver4.0 layout).
    static int IsKorvaneData(const BYTE* head, int length, int* drawingType = nullptr);

    // Creates an empty drawing laid out by the drawing type and the header
    // (page table and FAT all 0xFF). The file is written beside the target
    // and renamed over it.
    int ZbnDataCreate(const wchar_t* path, ZbnHeaderED* header);
    // The header of a closed file (page and count are kept for the callers'
    // form; only the header is read).
    int ZbnDataRead(const wchar_t* path, ZbnHeaderED* header, short page, UINT& count, CPageInfo* info,
                    int option = 0);
    // Reads the drawing header into the copy and sets the drawing type.
    int ZumenHeaderRead(CFile& file);
    int ZumenHeaderRead(const wchar_t* path);
    // Writes the copy back; the tables stay the file's, the page count is the
    // copy's (never beyond the table).
    int ZumenHeaderWrite(CFile& file, int flag = 0);

    // Page 0: the header only (into the copy and header). Page n: the page's
    // entities appended to the list, count their number, the page record.
    int OpenedZbnDataRead(CFile& file, ZbnHeaderED* header, short page, UINT& count, CPageInfo* info,
                          int option = 0);
    // Writes the list and the record as page n. stamp 1 stamps the edited
    // time into the header copy (and the caller's header).
    int OpenedZbnDataWrite(CFile& file, ZbnHeaderED* header, short page, CPageInfo* info, int stamp = 0);

    int GetPageInfo(CFile& file, short page, CPageInfo& info);
    // Rewrites the page with its entities as they are and this record.
    int WritePageInfo(CFile& file, short page, CPageInfo& info);
    // The record of the page whose chain starts at the cluster.
    int GetPageInfoFromStartFat(CFile& file, long firstCluster, CPageInfo& info);
    // Decodes a page record the program read itself (the first bytes of a
    // page's first cluster: 4096 for drawing types 7 to 11, else 1024).
    int ZumenInfoSet(const BYTE* record, int length, CPageInfo& info);
    // The first cluster of the page, -1 when it is absent or unreadable.
    long GetStartFat(CFile& file, short page);
    // The FAT of the file (empty when it cannot be read).
    std::vector<WORD> GetOpendFat(CFile& file);
    // Free clusters of the data area, -1 when the file cannot be read.
    long GetBalnkFatCount(CFile& file);
    int IsPageExist(CFile& file, short page);
    // Creates page n as an empty page with the record; flag 1 keeps the
    // record's own dates (a copy of another page's record).
    int CreateNewPage(CFile& file, short page, CPageInfo& info, int flag = 0);
    // Inserts an empty slot at page n: pages n and later move up one, the
    // page count follows. flag is kept for the callers' form.
    int InsertPage(CFile& file, short page, int flag = 1);
    // Deletes page n and releases its clusters; later pages move down one.
    int DeletePage(CFile& file, short page);
    // The page just read held charts of the Ver4.0 family (action or cycle
    // charts), which newer families store as drawing primitives.
    int Exist40CycleData() const { return m_bCycle40; }

    // Sets the drawing type from the file's header; 0 (and kErrUnsupported)
    // for a file this library does not code.
    int SetDrawingType(CFile& file);
    int SetDrawingType(const wchar_t* path);

    int GetLastErrorCode() const { return m_nErrorCode; }
    CString GetLastErrorString() const { return m_strError; }

    // ---- Symbol and sign-symbol libraries (DLL_RawfileSymbols.cpp) ----
    // Tags: "#SMB" and "#SSG" (the first family), "#STL" (the second),
    // "#S70" and "#SSW" (ours). The library header of the last read or
    // write; its clusterCount is the capacity value (clusters of 2048
    // bytes: 30000 compact, 60000 medium, 120000 large).
    SymbolHeader m_SymbolHeader{};
    enum { kCapacityCompact = 0, kCapacityMedium = 1, kCapacityLarge = 2 };
    // Reads the 64-byte library header at the file's start into
    // m_SymbolHeader: 2 for a sign-symbol library, 1 for a symbol library,
    // 0 for anything else.
    int SymbolHeaderRead(CFile& file);
    // An empty symbol library of the capacity type: "#S70" when the drawing
    // type is of the header-image family (7 to 11), else "#STL".
    int CreateSybmolFile(const wchar_t* path, int capacityType = kCapacityCompact);
    // An empty sign-symbol library ("#SSW").
    int CreateSignSybmolFile(const wchar_t* path);
    // One symbol's entities appended to the list; header receives the
    // library header, info the symbol's information. 0 when the number lies
    // outside 1 to 9999 or the library's capacity, or the symbol is absent.
    int SymDataRead(const wchar_t* path, SymbolHeader* header, short number, UINT& count, SymHeader* info,
                    int option = 0);
    int OpenedSymDataRead(CFile& file, SymbolHeader* header, short number, UINT& count, SymHeader* info,
                          int option = 0);
    int SignSymDataRead(const wchar_t* path, SymbolHeader* header, short number, UINT& count, SignSymHeader* info,
                        int option = 0);
    int OpenedSignSymDataRead(CFile& file, SymbolHeader* header, short number, UINT& count, SignSymHeader* info,
                              int option = 0);
    // Writes the list (or the flat records from head on, when given) as
    // symbol number. A missing library is created compact (header may give
    // its tag); the file's own tables are used, never the caller's geometry.
    // 0 for a number outside 1 to 9999 or the capacity: nothing is written.
    int SymDataWrite(const wchar_t* path, SymbolHeader* header, short number, UINT count, entity* head,
                     entity* tail, SymHeader* info, int flag = 0);
    int OpenedSymDataWrite(CFile& file, SymbolHeader* header, short number, UINT count, entity* head,
                           entity* tail, SymHeader* info, int flag = 0);
    int SignSymDataWrite(const wchar_t* path, SymbolHeader* header, short number, UINT count, entity* head,
                         entity* tail, SignSymHeader* info, int flag = 0);
    int OpenedSignSymDataWrite(CFile& file, SymbolHeader* header, short number, UINT count, entity* head,
                               entity* tail, SignSymHeader* info, int flag = 0);
    // The capacity value of a capacity type, and back.
    static int CapacityValue(int capacityType);
    static int CapacityType(const SymbolHeader& header);

    // ---- Formats (DLL_RawfileFormats.cpp) ----
    // Tags "#FMT", "#FTL" and "#F70" (ours, with the grid, the whole
    // reference and the CRefArea). The read appends the format's entities.
    int FmtDataRead(const wchar_t* path, SymbolHeader* header, UINT& count, SymHeader* info, reference* ref,
                    CRefArea* area, int markOption = 0, int option = 0);
    // type 5 "#FMT", 7 to 11 "#F70", any other "#FTL". Written beside and
    // renamed; info's record count becomes the number of records written.
    int FmtDataWrite(const wchar_t* path, SymHeader* info, reference* ref, CRefArea* area, int type);
    // Decodes a format header block of any format tag (at least 1024 bytes
    // for "#FTL" and "#F70", 96 for "#FMT"); 0 for another tag.
    int FmtInfoSet(const BYTE* block, int length, SymHeader* info, reference* ref = nullptr);

    // ---- Clip areas (DLL_RawfileClips.cpp) ----
    // Records behind a drawing's data, from the header's clip-area offset
    // to the file's end; each starts with its length (i32, from its first
    // byte to the next record's) and its kind (0 a format, 1 a symbol).
    // The writers append at position and move it behind the record; the
    // first sets the header copy's clip-area offset when it is 0 (the
    // caller writes the header). Nothing is appended on failure.
    int ClipSymbolWrite(CFile& file, long& position, const wchar_t* library, const CObList* entities,
                        const SymHeader* info, short number);
    int ClipFormatWrite(CFile& file, long& position, const wchar_t* path, const CObList* entities,
                        const SymHeader* info, const reference* ref, const CRefArea* area);
    // One record at its offset: the symbol's library (or the format's path)
    // into name, its entities appended to the list.
    int ClipSymbolRead(CFile& file, long offset, CString& name, UINT& count, SymHeader* info);
    int ClipFormatRead(CFile& file, long offset, CString& name, UINT& count, SymHeader* info, reference* ref,
                       CRefArea* area);
    // The same for the entries of a "#CLP" file (the first family's).
    int ClipSymbolReadV40(CFile& file, long offset, CString& name, UINT& count, SymHeader* info);
    int ClipFormatReadV40(CFile& file, long offset, CString& name, UINT& count, SymHeader* info, reference* ref);
    // Finds a stored symbol (by library name, without regard to case, and
    // number) or format (by name) in the file's clip area and reads it.
    int ClipSymbolSearch(CFile& file, const wchar_t* name, short number, SymHeader* info);
    int ClipFormatSearch(CFile& file, const wchar_t* name, SymHeader* info, reference* ref, CRefArea* area);

    // ---- Patterns and templates (DLL_RawfilePatterns.cpp) ----
    // A pattern file: tag "#PTW" (PFW) or "#PEX" (PEX), version 1, the
    // 632-byte head, then the entities. The read appends them to the list.
    static constexpr int kPatternHeadSize = 632;
    static constexpr int kPatternDataAt = 6 + kPatternHeadSize;
    int PatternWrite(const wchar_t* path, const BYTE* head632, const wchar_t* tag = L"#PTW");
    int PatternRead(const wchar_t* path, BYTE* head632, UINT& count);
    // A template: a one-page drawing ("#VX0" for TPX, "#V70" for TLW, by the
    // extension); page 1 and its record, with the page format data of a TPX.
    int WriteTemplate(const wchar_t* path, CPageInfo& info);
    int ReadTemplate(const wchar_t* path, CPageInfo& info, UINT& count);

    // ---- Expanded drawings (DLL_RawfileZmx.cpp) ----
    // Gives every symbol of the list the definition of its number from the
    // library folder\library.ext (the page's library, else the symbol's
    // own name): its entities become the symbol's own list and the
    // library's information its own header. flag 1 replaces definitions the
    // symbol already has. The number of symbols that got one; -1 on a
    // symbol whose library or number cannot be read.
    static int SymbolDataSet(CObList* list, const wchar_t* symbolFolder, const wchar_t* extension,
                             CPageInfo& info, int flag = 0);
    // Rewrites the drawing as a "#VX0" drawing whose pages carry their
    // formats and their symbols' definitions. Written beside, renamed.
    int DrawingToZmx(const wchar_t* path, const wchar_t* symbolFolder, const wchar_t* formatFolder);

    // The "#ZMN" header block against the drawing header (README.md).
    static void ZmnToED(const ZbnHeader& zmn, ZbnHeaderED& ed);
    static void EDToZmn(const ZbnHeaderED& ed, ZbnHeader& zmn);

private:
    int ReadSymbol(CFile& file, int wantKind, SymbolHeader* header, short number, UINT& count, SymHeader* info,
                   SignSymHeader* signInfo);
    int WriteSymbol(const wchar_t* path, CFile* open, int kind, SymbolHeader* header, short number, UINT count,
                    entity* head, SymHeader* info, SignSymHeader* signInfo);
    int ClipWrite(CFile& file, long& position, int kind, const wchar_t* name, const CObList* entities,
                  const SymHeader* info, const reference* ref, const CRefArea* area);
    int ClipRead(CFile& file, long offset, int kind, CString& name, UINT& count, SymHeader* info, reference* ref,
                 CRefArea* area);
    int ClipSearch(CFile& file, int kind, const wchar_t* name, short number, SymHeader* info, reference* ref,
                   CRefArea* area);
    int Fail(int code, const wchar_t* text);
    void ClearError();
    // Reads the header block of a "#ZMN" file; kErrUnsupported for other tags.
    int ReadZmnHeader(CFile& file, ZbnHeader& zmn);
    // Finds the file's layout, reads its header and checks its tables
    // against the file. Sets the drawing type.
    int OpenDrawing(CFile& file, OpenedDrawing& drawing);
    // OpenDrawing, or what it found at an earlier read of the file while the
    // file stays unchanged; null on failure.
    std::shared_ptr<const OpenedDrawing> KeptDrawing(CFile& file);
    int OpenNewFamily(CFile& file, OpenedDrawing& drawing);
    // stampedTag: the four-byte tag written over the record's own.
    int OpenHeaderImage(CFile& file, OpenedDrawing& drawing, const wchar_t* stampedTag);
    // The copy may be written over the drawing: a page count inside its
    // table and a tag of its layout.
    int CheckHeaderCopy(const OpenedDrawing& drawing, int pageCount);
    // Writes the header copy in the drawing's layout; the tables stay.
    int WriteHeader(CFile& file, OpenedDrawing& drawing);
    int WriteNewFamilyHeader(CFile& file, OpenedDrawing& drawing);
    int CreateNewFamily(const wchar_t* path, ZbnHeaderED& header);
    int CreateHeaderImage(const wchar_t* path, ZbnHeaderED& header);
    // Takes the tables from the header copy read and checks them against
    // the file: past the header, inside the file, a page count inside them.
    static void ClampPageCount(ZbnHeaderED& header, const struct DrawingGeometry& geometry);
    int CheckTables(CFile& file, OpenedDrawing& drawing, int headerEnd);
    // The failure of a chain write: a full data area sets its flag.
    int FailContainerWrite(const CDrawingContainer& container);
    // A container over the drawing's tables with its FAT loaded.
    int LoadContainer(OpenedDrawing& drawing, CDrawingContainer& container);
    // The page of a newer family: read and write of its stream.
    int ReadStreamPage(CFile& file, const OpenedDrawing& drawing, long firstCluster, CObList* list, CPageInfo* info,
                       bool withFormat, UINT* count = nullptr);
    int WriteStreamPage(CFile& file, OpenedDrawing& drawing, short page, const CObList& list, CPageInfo& info);
    // The record alone written over the old one of a page of ours: 1 done,
    // 0 failed, -1 when the page cannot take it in place.
    int WriteRecordInPlace(CFile& file, short page, const CPageInfo& info);
    int ReadZmnPage(CFile& file, short page, UINT& count, CPageInfo* info);
    int WriteZmnPage(CFile& file, short page, CPageInfo* info, int stamp);
    // Writes the file's own header with a new page count; the copy follows
    // in its count only.
    int SetPageCount(CFile& file, OpenedDrawing& drawing, int count);

    CObList* m_pList;
    // The copy holds a header (read, created or given), not the zeroed start.
    bool m_bHeaderSet = false;
    int m_nErrorCode = kErrNone;
    CString m_strError;
    int m_bCycle40 = 0;
};
