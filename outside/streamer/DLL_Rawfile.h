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
// Drawings of the Ver4.0 layout ("#ZMN") are read and written; the other
// tags answer with kErrUnsupported.

#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DrawingType.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

struct ZbnHeader;
class CFile;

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
    // The coding of reads and writes (DrawingType.h).
    int m_nDrawingType = kDrawingTypeZMN;
    // Set when a write found no free cluster.
    int m_bDataAreaFull = 0;

    // A new "#ZMN" drawing header: tag, version 4.0, the Ver4.0 container
    // geometry, today as the created and edited time.
    static void ZbnHeaderInit(ZbnHeaderED* header);

    // Creates an empty drawing laid out by the header (page table and FAT all
    // 0xFF). The file is written beside the target and renamed over it.
    int ZbnDataCreate(const wchar_t* path, ZbnHeaderED* header);
    // Reads the drawing header into the copy and sets the drawing type.
    int ZumenHeaderRead(CFile& file);
    // Writes the copy back; the page count and tables stay the file's.
    int ZumenHeaderWrite(CFile& file, int flag = 0);

    // Page 0: the header only (into the copy and header). Page n: the page's
    // entities appended to the list, count their number, the page record.
    int OpenedZbnDataRead(CFile& file, ZbnHeaderED* header, short page, UINT& count, CPageInfo* info,
                          int option = 0);
    // Writes the list and the record as page n. stamp 1 stamps the edited
    // time into the header copy (and the caller's header).
    int OpenedZbnDataWrite(CFile& file, ZbnHeaderED* header, short page, CPageInfo* info, int stamp = 0);

    int GetPageInfo(CFile& file, short page, CPageInfo& info);
    // The first cluster of the page, -1 when it is absent or unreadable.
    long GetStartFat(CFile& file, short page);
    int IsPageExist(CFile& file, short page);

    // Sets the drawing type from the file's tag; 0 (and kErrUnsupported)
    // for a tag this library does not code.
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

    CObList* m_pList;
    // The copy holds a header (read, created or given), not the zeroed start.
    bool m_bHeaderSet = false;
    int m_nErrorCode = kErrNone;
    CString m_strError;
};
