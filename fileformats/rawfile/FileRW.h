#pragma once
// The writer of the second drawing-file family: the installation's default
// text font and layer colours, the record encoder of a page and the
// action-chart generator that turns chart records into drawing primitives.
//
// Records are encoded at a cursor into the object's page buffer, which
// grows as needed. Every encoder reads the caller's record and never changes
// it: repairs (a layer out of range) and the stored forms (type codes, text
// positions) are made on the values being written.

#include "fileformats/kvfile/DataApl.h"
#include "fileformats/kvfile/DataInfo.h"
#include "fileformats/kvfile/Entity.h"
#include "fileformats/kvfile/Reference.h"
#include "fileformats/kvfile/SymHeader.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "fileformats/kvfile/ZbnHeader.h"
#include "platform/core/String.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDrawingContainer;
class CFile;
class CSaveJournal;

// A step of an action chart is stored in the record of type 30; the chart
// reads its members under these names.
using action = TableRecord;

class CFileRW {
public:
    CFileRW();
    virtual ~CFileRW();

    // The installation INI and its layer and product INIs. The installation
    // INI lives in the Windows folder; a light installation has its own.
    static constexpr const wchar_t* kInstallIni = L"ZUDodo40.INI";
    static constexpr const wchar_t* kLightInstallIni = L"ZUDodoLt.INI";
    static constexpr const wchar_t* kProductIni = L"korvane\\korvane.ini";
    static constexpr const wchar_t* kLayerIni = L"korvane\\layer.ini";
    static constexpr const wchar_t* kLightProductIni = L"korvanelt\\korvane.ini";
    static constexpr const wchar_t* kLightLayerIni = L"korvanelt\\layer.ini";
    static constexpr const wchar_t* kDefaultFace = L"ＭＳ 明朝";

    // Default font and layer colours.
    void DefaultFontSet();
    // name must hold 30 characters.
    void GetFontInfo(wchar_t* name, char& charSet);
    void LayerColorSet();
    unsigned long GetColorFromLayer(unsigned index) const;
    const CString& DefaultFaceName() const { return m_FaceName; }
    BYTE DefaultCharSet() const { return m_CharSet; }

    // Record encoding. DataBufSet answers 1 when the record was written (or
    // is one that writes nothing), 0 when it is refused; LastError() then
    // names the record.
    int DataBufSet(entity* record, int& p, int check);
    void CommonDataSet(entity* record, int& p);
    void DataAid(simple* record);
    unsigned char GetDataSumcheck(const unsigned char* data, int length) const;
    unsigned char LayerDataSet(unsigned layer) const;
    void ExtraDataSet(simple* record, unsigned char* buffer, int n);
    unsigned char LstandEtcDataSet(short style, short etc) const;
    // The long line that replaces a pen move and its far segment.
    void LongLineDataSet(const simple& head, double x, double y, double angle, int& p);
    // Encodes a page's records in list order, each with its check byte: a
    // pen move followed by a segment more than 39990 away is written as one
    // long line (drawing pages only: longLines), a text without text is left
    // out, a byte block is written whole. Stops at the first refused record
    // and answers 0; the list is not changed.
    int DataListSet(entity* head, int& p, bool longLines = true);

    // --- Drawing files (#PDN) ---
    // A drawing is written whole or not at all: the page goes into a copy
    // beside the file, into fresh clusters, and the page-table entry switches
    // to it only once it is on the disk; the copy then replaces the file.
    static constexpr int kHeaderBlockSize = 8192;
    static constexpr int kInfoBlockSize = 1024;
    static constexpr int kNewDrawingSize = 148258;
    // The table has 3000 entries and entry 0 is never used.
    static constexpr int kHighestPageNumber = 2999;
    static constexpr int kMemoFlagAt = 589;

    // Where "today" comes from for a date text that is no date.
    using Clock = std::function<std::time_t()>;
    void SetClock(Clock clock);

    // Takes the header as the object's, with the tag "#PDN" and this family's
    // geometry; create 1 also writes a new, empty file (replacing one that is
    // there). 0 when a date lies before 1970 or the file cannot be written.
    int ZbnDataCreate(const wchar_t* path, ZbnHeader* header, int create);
    // Encodes Header into 8192 bytes; returns the end of the last field.
    unsigned ZbnHeaderWSet(unsigned char* buffer);
    // Writes one page (page 0: the header only), creating the file when it
    // is missing. Refuses a page outside 0 to 2999 and a date before 1970
    // before anything is written. The caller's records and structures are
    // not changed, except that the header comes back with the tag, the
    // geometry and the highest page.
    int BanDataWrite(const wchar_t* path, ZbnHeader* header, short page, unsigned count, entity* head, entity* tail,
                     DataInfo* info, DataApl* apl, int unused = 0);
    // Encodes the object's record list from position on, brings the stream's
    // information block up to date with the records written, ends the stream
    // with its check byte and writes it over a fresh chain that begins at
    // cluster (already taken). Every cluster the stream needs is taken before
    // the first is written: a full FAT writes nothing. On return cluster is
    // the chain's last cluster and position the check byte's place in it.
    int DataWriteLoop(CFile& file, int& position, unsigned count, WORD& cluster);
    // Writes the buffer's first cluster length at the cluster.
    int DataBufWrite(CFile& file, int cluster, int unused = 0);
    // The lowest free cluster of the FAT copy, marked as a chain's end; -1
    // when none is free or no write runs.
    int GetBlankFat();
    // The page information block into the first 1024 bytes of the buffer.
    void ZumenInfoWSet(int position);
    // The older page information layout (319 bytes), kept for callers that
    // still want it; the page writer does not use it.
    void ZumenInfoWSetOrg(int position);
    // Reads a header block of this family at position 0 and takes its
    // geometry; 0 when the block is short or not "#PDN".
    int ZumenHeaderRead(CFile& file);
    // Decodes a header block of this family into Header.
    void ZbnHeaderRSet(const unsigned char* block);
    // Cuts the path in place at the first "--" after its last ".".
    static void FileNameCheck(wchar_t* path);
    // The time value of a "yy/mm/dd" text: 00:00 local time of that day, or
    // now when the text is no date. false when the day lies before 1970.
    bool DateTimeValue(const wchar_t* text, std::int64_t& value) const;

    // --- Symbol libraries (#STL) and formats (#FTL) ---
    static constexpr int kSymbolHeaderSize = 64;
    static constexpr int kSymbolIndexSize = 30000;
    static constexpr int kSymbolInfoSize = 640;
    static constexpr int kFormatHeaderSize = 1024;
    static constexpr int kHighestSymbolNumber = 9999;

    // Takes the header (tag "#STL"); create 1 writes the header block, the
    // index and the FAT at the file's position. The geometry must be the one
    // these tables give: index at 64, FAT at 30064, data right after it.
    int SymbolDataCreate(CFile& file, const wchar_t* path, SymbolHeader* header, int create);
    void SymbolHeaderWSet(unsigned char* buffer);
    int SymbolHeaderRead(CFile& file);
    void SymHeaderRSet(const unsigned char* block);
    void SymbolInfoWSet();
    // Writes one symbol into the caller's open file (read and write). The
    // number must be 1 to 9999 and within the library's capacity.
    int SymDataWrite(CFile& file, const wchar_t* path, SymbolHeader* header, short number, unsigned count,
                     entity* head, entity* tail, SymHeader* symbol, int create);
    void FmtHeaderWSet(SymHeader* symbol, reference* ref);
    // Writes a whole format file beside the path and puts it in place once
    // complete. The symbol information's record count becomes the number of
    // records written.
    int FmtDataWrite(const wchar_t* path, SymbolHeader* header, unsigned count, entity* head, entity* tail,
                     SymHeader* symbol, int unused, reference* ref);

    // The object's state, as the members above leave it.
    entity* RecordHead = nullptr;
    entity* RecordTail = nullptr;
    DWORD RecordCount = 0;
    int HighestPage = 0;
    DataInfo PageInfo = {};
    DataApl PageApl = {};
    ZbnHeader Header = {};
    SymbolHeader SymbolHead = {};
    SymHeader SymHead = {};
    int PageTablePos = 8192;
    int FatPos = 17192;
    int DataPos = 148258;
    int PageCapacity = 9000;
    int FatCount = 65533;
    int ClusterLength = 2048;
    BYTE StreamSum = 0;
    int MemoCount = 0;

    // Action charts.
    void ActionDraw(entity* record, int& p);
    void ActionDraw_CONTSTART(action* a, int& p);
    void ActionDraw_AUTOSTART(action* a, int& p);
    void ActionDraw_MANUSTART(action* a, int& p);
    void ActionDraw_SUBSTART(action* a, int& p);
    void ActionDraw_REFSTART(action* a, int& p);
    void ActionDraw_POPULAR(action* a, int& p);
    void ActionDraw_BRUNCHBASE(action* a, int& p);
    void ActionDraw_BRUNCHMID(action* a, int& p);
    void ActionDraw_BRUNCH(action* a, int& p);
    void ActionDraw_WAIT(action* a, int& p);
    void ActionDraw_LOOPSTART(action* a, int& p);
    void ActionDraw_LOOPEND(action* a, int& p);
    void ActionDraw_END(action* a, int& p);
    void ActionLineDraw(action* a, int& p);
    void ConditionMarkDraw(action* a, int& p);
    void DrawLine(const double* a, const double* b, int style, int& p);
    void SetLineData(const double* b, int style, int& p);
    void DrawCircle(const double* centre, double radius, int fill, int& p);
    void DrawFillPolygon(const double* points, int count, int& p);
    void DrawStrings(const wchar_t* text, const double* pos, int height, int alignment, int& p);
    void DrawContMark(const double* tip, int& p);
    void DrawBeak(const double* tip, int bodyLength, int height, int tipLength, int& p);
    void DrawRightArrow(const double* tip, int length, int halfWidth, int& p);
    // Sign lists of a step, cycle comments and cycle lines.
    void ActionAllSignDraw(action* a, int& p);
    void CycleCommentDraw(entity* record, int& p);
    void CycleLineDraw(entity* record, int& p);

    // The encoded bytes and the count of records written to them.
    const std::vector<BYTE>& Buffer() const { return m_Buffer; }
    void ResetBuffer();
    int WrittenCount() const { return m_WrittenCount; }
    const CString& LastError() const { return m_LastError; }
    // Whether the last write was refused because the file had no cluster
    // left for it (neither a free one nor one of the rewritten chain's own):
    // a caller tells a full file from other failures by this, not by the
    // text, which comes in the interface language.
    bool DataAreaFull() const { return m_DataAreaFull; }

    // Chart settings, set by the caller before a page with a chart is written.
    int StepRadius = 0;
    int ArrowLength = 0;
    int ArrowHalfWidth = 0;
    int Unused1 = 0;
    int DoubleArrowLength = 0;
    int DoubleArrowHalfWidth = 0;
    int CommentTickLow = 0;
    int CommentTickHigh = 0;
    int WaitTextHeight = 0;
    int SignTextHeight = 0;
    int Unused2 = 0;
    int LinkLineLength = 0;
    int SideLineLength = 0;
    int LinkMarkSize = 0;
    int LinkMarkTip = 0;
    int BranchOffset = 0;
    int NameTextOffset = 0;
    int NameTextHeight = 0;
    int StepGap = 0;

private:
    // Which information block heads the stream that DataWriteLoop ends.
    enum class StreamKind { Page, Symbol };
    int Fail(const wchar_t* why);
    int FailFull(const wchar_t* why);
    // A cluster for the stream being written: a free one, else the next of
    // the rewritten chain's own (m_Reusable); -1 when neither is left.
    int TakeCluster();
    bool IsReused(int cluster) const;
    // What is left of the old chain once the new one is in place.
    std::vector<int> UnusedOldClusters() const;
    bool DatesBefore1970(const ZbnHeader* header, const DataApl* apl);
    int ByteBlockDataSet(const entity* record, int& p);
    int WriteSymbolWork(CFile& file, short number, unsigned count);
    bool FindIniFiles(CString& productIni, CString& layerIni) const;
    BYTE* Reserve(int p, int n);
    void PutHead(int& p, int type, int style, int attr, unsigned layer);
    void PutZeros(int& p, int n);
    void PutByte(int& p, int value);
    void PutU16(int& p, int value);
    void PutU32(int& p, std::uint32_t value);
    void PutDouble(int& p, double value);
    void PutPoints(int& p, const double* points, int count);
    void PutUtf16(int& p, const std::u16string& units);
    void PutFixedUtf16(int& p, const std::wstring& text, int width);
    void PutCheck(int start, int& p);
    void EncodeText(const TextRecord& t, unsigned layer, int& p);
    int Refuse(const entity* record, const wchar_t* why);
    void DownLine(const action* a, int& p);
    void SideLine(const action* a, int& p);
    void DrawSquare(const action* a, int& p);
    void DrawLinkNumber(const action* a, double x, double y, int& p);
    void SetChartHead(const entity* record);
    // Checks what a chart record points to before anything of it is drawn.
    int CheckChartRecord(const entity* record);

    CString m_FaceName;
    BYTE m_CharSet = 0;
    unsigned long m_LayerColor[256] = {};
    std::vector<BYTE> m_Buffer;
    int m_WrittenCount = 0;
    CString m_LastError;
    // The chart record being drawn: its head and the last point of a run.
    simple m_ChartHead = {};
    // The container of the write that runs; its FAT is the FAT copy.
    CDrawingContainer* m_Container = nullptr;
    StreamKind m_StreamKind = StreamKind::Page;
    Clock m_Clock;
    double m_LastPoint[2] = {0.0, 0.0};
    bool m_DataAreaFull = false;
    // The chain of the page or symbol being rewritten, and how many of its
    // clusters the new stream has taken over.
    std::vector<int> m_Reusable;
    std::size_t m_Reused = 0;
    // Set for a write in place: a cluster of the old chain is only
    // overwritten inside a save that can be rolled back.
    bool m_JournalOnReuse = false;
    // Only set while a write runs, so a copy of the writer never shares one.
    std::shared_ptr<CSaveJournal> m_Journal;
};
