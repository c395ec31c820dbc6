#pragma once
// The file library object of the first drawing-file family. A caller makes
// one, runs one file operation after another, reads the results from the
// public members, and destroys it. Every operation reports an integer result
// (1 success, 0 failure) and shows nothing.
//
// Ownership: a read hands its record list (RecordHead, RecordCount) to the
// caller, who releases it (FreeRecordList); the next read starts a new list
// and never touches the old one, and the destructor releases no record.
// The object owns only its FAT copy, so it cannot be copied.

#include "fileformats/kvfile/DataApl.h"
#include "fileformats/kvfile/DataInfo.h"
#include "fileformats/kvfile/Entity.h"
#include "fileformats/kvfile/ZbnHeader.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <ctime>
#include <functional>

class CDLL_FileRw {
public:
    // Where the dates stamped into headers and pages come from.
    using Clock = std::function<std::time_t()>;

    CDLL_FileRw();
    virtual ~CDLL_FileRw();
    CDLL_FileRw(const CDLL_FileRw&) = delete;
    CDLL_FileRw& operator=(const CDLL_FileRw&) = delete;

    // The record list of the last read (or the list a write walks).
    entity* RecordHead;
    entity* RecordTail;
    DWORD RecordCount;
    int HighestPage;
    DataInfo PageInfo;
    DataApl PageApl;
    ZbnHeader Header;
    // Container geometry of the last file whose header was read.
    int PageTablePos;
    int FatPos;
    int DataPos;
    int PageCapacity;
    int FatCount;
    int ClusterLength;
    WORD* FatTable;  // owned: the FAT copy loaded by a write
    BYTE* SpareBuffer;  // owned when set
    // The read window or write buffer of the operation that runs. It is
    // borrowed from that operation's own storage, never owned here.
    BYTE* ClusterBuffer;
    int ClusterBufferLength;
    BYTE StreamSum;
    int ContiguousRead;
    int MarkOption;
    int SequentialRead;
    int ByteLimit;
    int BytesConsumed;
    int MemoCount;
    int SymbolRead;

    void SetClock(Clock clock);
    // Today as "yy/mm/dd" in local time, from the clock.
    CString TodayText() const;

    // Drawing header.
    // Fills a new drawing's header with the defaults; the revision, mode
    // values and seal stay as the caller's structure held them.
    void ZbnHeaderInit(ZbnHeader* header);
    // Decodes a header block of kZbnHeaderSize bytes into Header.
    void ZbnHeaderRSet(const BYTE* block);
    // Encodes Header into a block of kZbnHeaderSize bytes; returns its size.
    unsigned ZbnHeaderWSet(BYTE* buffer);
    // Takes the header's stored fields into Header (not the memory-only ones).
    void ZbnHeaderSet(const ZbnHeader* header);
    // Brings a header block read from a file of an older revision up to
    // revision 2 and decodes it again into Header. Only the block in memory
    // changes: a read never writes the file. The upgraded header reaches
    // the disk when the program next writes the header. 1 when upgraded.
    int ZumenHeaderReversion(BYTE* block);

    // Page information block in the cluster buffer at position.
    // Decodes into PageInfo and PageApl; returns 256, where the records
    // begin, or 0 when the block lies outside the buffer.
    int ZumenInfoSet(int position);
    // Stamps PageApl's update date with today and encodes PageInfo and
    // PageApl at position; 1, or 0 when the block lies outside the buffer.
    int ZumenInfoWSet(int position);

    // Record list.
    // Forgets the current list without releasing it (it is the caller's).
    void StartRecordList();
    void AppendRecord(entity* record);
    // Takes one record out of the list, releases it with everything it
    // owns and lowers count; a line segment is removed so that every
    // remaining segment keeps a start point. 1 when the list changed.
    int FreeMemory(entity* record, unsigned& count);

    // Small record helpers.
    static void DataAid(simple* record);
    static void ExtraDataSet(const simple* record, char* dst, int n);
    static void ExtraMemSeting(simple* record, const char* src, int n);
    static void ExtraSet2(simple* record);
    static char LayerDataSet(unsigned layer);
    static unsigned LayerMemSet(char layer);
    static unsigned char LstandEtcDataSet(short style, short etc);
    static void LstandEtcMemSet(short& style, short& etc, unsigned char packed);

private:
    Clock m_clock;
};
