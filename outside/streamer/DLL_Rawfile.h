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

#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DrawingType.h"
#include "outside/streamer/RefArea.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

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

    // The "#ZMN" header block against the drawing header (README.md).
    static void ZmnToED(const ZbnHeader& zmn, ZbnHeaderED& ed);
    static void EDToZmn(const ZbnHeaderED& ed, ZbnHeader& zmn);

private:
    int Fail(int code, const wchar_t* text);
    void ClearError();
    // Reads the header block of a "#ZMN" file; kErrUnsupported for other tags.
    int ReadZmnHeader(CFile& file, ZbnHeader& zmn);
    // Finds the file's layout, reads its header and checks its tables
    // against the file. Sets the drawing type.
    int OpenDrawing(CFile& file, OpenedDrawing& drawing);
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
    int CheckTables(CFile& file, OpenedDrawing& drawing, int headerEnd);
    // The failure of a chain write: a full data area sets its flag.
    int FailContainerWrite(const CDrawingContainer& container);
    // A container over the drawing's tables with its FAT loaded.
    int LoadContainer(OpenedDrawing& drawing, CDrawingContainer& container);
    // The page of a newer family: read and write of its stream.
    int ReadStreamPage(CFile& file, OpenedDrawing& drawing, long firstCluster, CObList* list, CPageInfo* info,
                       bool withFormat, UINT* count = nullptr);
    int WriteStreamPage(CFile& file, OpenedDrawing& drawing, short page, const CObList& list, CPageInfo& info);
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
