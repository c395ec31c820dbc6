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
#include "fileformats/kvfile/LibraryBlocks.h"
#include "fileformats/kvfile/ZbnHeader.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <ctime>
#include <functional>
#include <vector>

class CDrawingFile;
class CFile;
class CPageStream;
struct RecordReadModes;
class CRecordArena;
struct KvRecordSpan;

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
    SymbolHeader SymbolFileHeader{};
    SymHeader SymbolInfo{};
    SignSymHeader SignSymbolInfo{};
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
    CString Date() const;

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
    // revision 2 and decodes it again into Header; 1 when upgraded. Read
    // then writes the upgraded block back (WriteUpgradedHeader).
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

    // --- Drawing files: container, page reads and writes ---
    // Results are 1 for success and 0 for failure, as everywhere here. A
    // failure leaves its reason in FileError. Every page write reaches the
    // file whole or not at all.

    // Set by a page read whose check byte does not match the page's bytes.
    // Drawings of this family are known to carry such bytes (memo pages),
    // so the page is still read; the caller may report it.
    int CheckSumMismatch = 0;
    // A caller that recovers what it can sets KeepPartialRecords: a page read
    // that fails on a damaged record still fails, but the records decoded
    // before the damage stay in the record list and IncompleteRead is set.
    // Only on request: a damaged page passed off as whole would lose its
    // rest at the next save.
    int KeepPartialRecords = 0;
    // Where the records of the reads that follow are made when set: the
    // caller's arena (RecordArena.h), which must outlive every record.
    CRecordArena* ReadArena = nullptr;
    // When both are set, a page read (OpendZbnDataRead) keeps the bytes of
    // the page's stream in ReadCapture and, in ReadSpans, where each record
    // of a kind that decodes alone lies in them (RecordReader.h).
    std::vector<BYTE>* ReadCapture = nullptr;
    std::vector<KvRecordSpan>* ReadSpans = nullptr;
    int IncompleteRead = 0;
    CString FileError;
    // The kind of a refused page write, for callers that must tell a full
    // drawing or an unconvertible text from other failures: FileError is in
    // the interface language and no text to compare with.
    int DataAreaFull = 0;
    int TextNotConvertible = 0;

    // Kind of a file of this family from its first four bytes: 1 drawing,
    // clip or template, 2 symbols, 3 format, 4 figure, 5 circuit, 6 sign
    // symbols, 0 anything else.
    static int IsKorvaneData(const char* tag);
    // Cuts a path whose part after its last "." contains "--" at that "--".
    static CString FileNameCheck(const wchar_t* path);

    // Creates a drawing file (or replaces an existing one) with the header
    // and empty tables.
    int ZbnDataCreate(const wchar_t* path, ZbnHeader* header);
    // Reads and decodes the header block into the caller's header only.
    // Every header read refuses (0, FileError set) a header whose page table,
    // FAT and data area do not fit the file or overlap.
    int ZumenHeaderRead(CFile& file, ZbnHeader* header);
    // Reads the header block, takes its container fields and copies it out.
    int OpendZumenHeaderRead(CFile& file, ZbnHeader* header);
    // Takes the header as the object's and writes the header block.
    int ZumenHeaderWrite(CFile& file, ZbnHeader* header);

    // Reads page number of a drawing into the record list (RecordHead ...).
    // On failure the list is empty.
    int Read(const wchar_t* path, int number, int option);
    int OpenedRead(CFile& file, int number, int option);
    int ReadWork(CFile& file, int page);
    // Reads a page and hands back the header, page information and count.
    int ZbnDataRead(const wchar_t* path, ZbnHeader* header, short page, unsigned& count, DataInfo* info, DataApl* apl);
    int OpendZbnDataRead(CFile& file, int page, DataInfo* info, DataApl* apl);
    // Reads only the page information block of a page.
    int GetPageInfo(CFile& file, DataInfo* info, DataApl* apl, int page);
    // Decodes one page of a drawing with 2048-byte clusters from its first
    // cluster.
    int DataReadWork(CFile& file, long fatOffset, long dataOffset, long firstCluster, unsigned& count,
                     DataInfo* info, DataApl* apl);

    // Writes a page (page 0: the header only), creating the file when it is
    // missing. count 0 writes no records; otherwise the whole list from head
    // on is written and the page records how many records were written.
    // The structures passed in are not changed; of the records, only what
    // CRecordWriter::RepairForWriting repairs.
    int ZbnDataWrite(const wchar_t* path, ZbnHeader* header, short page, unsigned count, entity* head, entity* tail,
                     DataInfo* info, DataApl* apl, int unused = 0);
    int ZbnDataFileWrite(CFile& file, ZbnHeader* header, short page, unsigned count, entity* head,
                         entity* tail, DataInfo* info, DataApl* apl);
    // The first cluster of the page, -1 when it is absent.
    long GetStartFat(CFile& file, int page);

    // Appends a complete dimension (type 13) with its value text, copied
    // from a definition (type 12). 0, or -1 when it could not be made.
    int DimensionDataCopy(const dimension2* definition);

    // Sums of the page stream's check byte.
    void CalcDataSumcheck(const BYTE* data, int length);
    static unsigned char GetDataSumcheck(const BYTE* data, int length);

    // --- Symbol and sign-symbol files (DLL_FileRwSymbols.cpp) ---
    // Symbol numbers run from 1 to 9999 and up to the file's capacity; a
    // write of any other number is refused and changes nothing. Writes go
    // to a copy beside the file, which replaces it once complete.

    // Creates (or replaces) a symbol file: header block, empty index and
    // FAT. The header must describe those tables.
    int SymbolDataCreate(const wchar_t* path, SymbolHeader* header);
    // Reads the header block at the file's start into SymbolFileHeader and
    // takes its container fields.
    int SymbolHeaderRead(CFile& file);
    int SymDataRead(const wchar_t* path, SymbolHeader* header, short number, unsigned& count, SymHeader* info,
                    int option);
    int OpenedSymDataRead(CFile& file, SymbolHeader* header, short number, unsigned& count, SymHeader* info,
                          int option);
    int SignSymDataRead(const wchar_t* path, SymbolHeader* header, short number, unsigned& count,
                        SignSymHeader* info, int option);
    // count 0 writes no records; otherwise the whole list from head on, and
    // the information block records how many were written.
    int SymDataWrite(const wchar_t* path, SymbolHeader* header, short number, unsigned count, entity* head,
                     entity* tail, SymHeader* info, int unused = 0);
    int SignSymDataWrite(const wchar_t* path, SymbolHeader* header, short number, unsigned count, entity* head,
                         entity* tail, SignSymHeader* info, int unused = 0);
    // The selected records of the array; a line goes with its start point.
    int SymbolKaDataWrite(const wchar_t* path, SymbolHeader* header, short number, unsigned count,
                          search* selection, SymHeader* info);

    // --- Format files (DLL_FileRwFormats.cpp) ---
    int FmtDataRead(const wchar_t* path, SymbolHeader* header, short unused, unsigned& count, SymHeader* info,
                    reference* ref, int markOption, int option);
    // count 0 writes no records; otherwise the whole list from head on. The
    // caller's info.recordCount becomes the number written.
    int FmtDataWrite(const wchar_t* path, SymbolHeader* header, short unused, unsigned count, entity* head,
                     entity* tail, SymHeader* info, int unused2, reference* ref);
    // Tag and revision into SymbolFileHeader, the rest into info.
    void FmtInfoSet(const BYTE* block, SymHeader* info);
    // The defaults, then the 20-byte area.
    void ReferenceSet(const BYTE* area, reference* ref);
    // Into the first 20 bytes of the cluster buffer; 0 without one.
    int ReferenceWSet(const reference* ref);

    // --- Clip, figure and circuit files (DLL_FileRwClips.cpp) ---
    int ClipFormatRead(const wchar_t* path, const wchar_t* name, unsigned& count, SymHeader* info, reference* ref);
    int ClipSymbolRead(const wchar_t* path, const wchar_t* name, int number, unsigned& count, SymHeader* info);
    // Write one entry at position into the caller's clip file and move
    // position behind it; on failure position stays and no entry is added.
    int ClipFormatWrite(CFile& file, long& position, const wchar_t* name, entity* head, unsigned count,
                        SymHeader& info, reference& ref);
    int ClipSymbolWrite(CFile& file, long& position, const wchar_t* name, int number, entity* head, unsigned count,
                        SymHeader& info);
    int ClipFormatHeaderSet(const BYTE* head, clip_format* entry);
    int ClipSymbolHeaderSet(const BYTE* head, clip_symbol* entry);
    int FigDataRead(const wchar_t* path, ZukeiHeader* header);
    // header->recordCount becomes the number of records written.
    int FigDataWrite(const wchar_t* path, ZukeiHeader* header, search* selection, unsigned count);
    int CircuitDataRead(const wchar_t* path, DataInfo* info, DataApl* apl);
    // info->recordCount becomes the number of records written.
    int CircuitDataWrite(const wchar_t* path, DataInfo* info, DataApl* apl, entity* head, unsigned count);

    // --- The authentication view (DLL_FileRwSeal.cpp) ---
    // Shows the drawing's seal: file name, drawing name, display ID and the
    // authenticator "ATC.txt" names. english selects the English texts.
    void Authentication(const wchar_t* path, int english);
    // 1 when the drawing is sealed: id is its display ID and who the
    // authenticator (empty when the list does not name one). 0 otherwise,
    // and both stay as they were.
    int GetAuthenticationInfomation(const wchar_t* path, CString& id, CString& who);

    // --- Grid order (DLL_FileRwSort.cpp) ---
    // Moves the symbol placements and placed items of the list to its front,
    // in the order of the page grid's cells.
    void DataSort(unsigned count);

private:
    // The same on the drawing-file access the members share.
    int ZumenHeaderRead(CDrawingFile& file, ZbnHeader* header);
    int OpendZumenHeaderRead(CDrawingFile& file, ZbnHeader* header);
    int ZumenHeaderWrite(CDrawingFile& file, ZbnHeader* header);
    int OpenedRead(CDrawingFile& file, int number, int option);
    int ReadWork(CDrawingFile& file, int page);
    int OpendZbnDataRead(CDrawingFile& file, int page, DataInfo* info, DataApl* apl);
    int GetPageInfo(CDrawingFile& file, DataInfo* info, DataApl* apl, int page);
    int DataReadWork(CDrawingFile& file, long fatOffset, long dataOffset, long firstCluster, unsigned& count,
                     DataInfo* info, DataApl* apl);
    int ZbnDataFileWrite(CDrawingFile& file, ZbnHeader* header, short page, unsigned count, entity* head,
                         entity* tail, DataInfo* info, DataApl* apl);
    long GetStartFat(CDrawingFile& file, int page);
    int ZumenHeaderRead(CDrawingFile& file);
    long GetNextFat(CDrawingFile& file, long cluster);
    // Decodes count records from the stream into the object's list.
    int DataReadLoop(CPageStream& stream, unsigned count, int option);
    // upgradePath names the file whose header an old revision is upgraded
    // in (Read); null leaves the file as it is.
    int ReadPageOf(CDrawingFile& file, int kind, int number, int option, const wchar_t* upgradePath);
    // Writes an upgraded header block over the file's, as one save; false
    // when the file keeps its old block (the read goes on all the same).
    static bool WriteUpgradedHeader(const wchar_t* path, const BYTE* block);
    int OpenPageStream(CDrawingFile& file, int page, CPageStream& stream);
    // ZumenHeaderRead, or the header kept from an earlier read of the file
    // while it stays unchanged.
    int KeptHeaderRead(CDrawingFile& file);
    int WritePageWork(CDrawingFile& file, ZbnHeader* header, short page, unsigned count, const entity* head,
                      const DataInfo* info, const DataApl* apl, bool takeWholeHeader);
    int Failed(const wchar_t* why);
    int FailedUnconvertible(const wchar_t* why);
    void TakeGeometry();

    // Symbol files.
    int SymbolHeaderRead(CDrawingFile& file);
    void SymbolHeaderWSet(BYTE* buffer);
    void SymHeaderRSet(const BYTE* block);
    int SymbolInfoSet();
    int SymbolInfoWSet();
    int SignSymbolInfoSet();
    int SignSymbolInfoWSet();
    int ReadSymbolOf(CDrawingFile& file, int kind, int number, int option);
    // Reads number from a file that must be of kind (2 symbols, 6 sign symbols).
    int ReadSymbolFile(CDrawingFile& file, int kind, int number, int option);
    // The same from the file at path (the name checked first).
    int ReadSymbolPath(const wchar_t* path, int kind, int number, int option);
    void TakeSymbolGeometry();
    // Writes the stream (information block, records, check byte) as symbol
    // number's chain in a copy of the file, then replaces the file.
    int WriteSymbolStream(const wchar_t* path, SymbolHeader* header, int kind, short number,
                          const std::vector<BYTE>& stream);
    int WriteSymbolWork(CDrawingFile& file, int kind, short number, const std::vector<BYTE>& stream);
    // Decodes count records of a stream that has no check byte behind them.
    int DecodeRecords(CPageStream& stream, unsigned count, int option);
    // The record reader's modes as the read modes now set ask.
    RecordReadModes ReaderModes();
    // Writes bytes as the whole of a new file at path, beside and renamed:
    // a failure leaves the old file whole, never a truncated one.
    int WriteWholeFile(const wchar_t* path, const std::vector<BYTE>& bytes);
    // What the symbol and format writes share. Takes the caller's record
    // list and encodes its count records; 0 (the error set) when one cannot
    // be encoded, and then nothing is written.
    int EncodeRecordList(entity* head, entity* tail, unsigned count, std::vector<BYTE>& records, DWORD& written);
    // Puts the records and the check byte behind the information block.
    static void AppendRecordsAndCheck(std::vector<BYTE>& stream, const std::vector<BYTE>& records);
    // A symbol write begins here: 0 (the error set) without a path, header
    // or information block, or for a number outside 1 to 9999.
    int StartSymbolWrite(const wchar_t* path, const SymbolHeader* header, const void* info, short number);
    // Writes a symbol's information block (with the count of its records)
    // and its records as symbol number.
    int WriteSymbolEntry(const wchar_t* path, SymbolHeader* header, short number, const SymHeader& info,
                         const std::vector<BYTE>& records, DWORD written);
    void ResetReadModes();
    // Formats.
    void FmtHeaderWSet(const SymHeader* info, const reference* ref);
    void ReferenceInit(reference* ref);
    // Clips and figures.
    int ClipEntryRead(const wchar_t* path, const wchar_t* name, int kind, int number, unsigned& count,
                      SymHeader* info, reference* ref);
    int ClipEntryWrite(CFile& file, long& position, const wchar_t* name, int kind, int number, entity* head,
                       unsigned count, SymHeader& info, const reference* ref);
    void FigInfoSet(const BYTE* block, ZukeiHeader* header);
    int FigInfoWSet(ZukeiHeader* header);
    // Grid order.
    void LogicToMatrixPoint(const DataInfo* info, const double* point, short* cell);

private:
    Clock m_clock;
};
