/*
 * Implements the parts of the file library object that touch no file: header defaults, the header
 * and page blocks, the record list and byte packing for record fields. Block routines convert
 * between raw bytes and the members Header, PageInfo and PageApl, leaving the byte layout to
 * helpers from other headers. The page block routines work inside ClusterBuffer, so the running
 * operation must set that pointer and its length first. The record routines keep RecordHead,
 * RecordTail and RecordCount as one linked list whose records belong to the caller.
 */
#include "fileformats/kvfile/DLL_FileRw.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/PageBlock.h"
#include "fileformats/kvfile/RecordList.h"

#include <cwchar>

CDLL_FileRw::CDLL_FileRw()
    : RecordHead(nullptr), RecordTail(nullptr), RecordCount(0), HighestPage(0), PageInfo{}, PageApl{},
      Header{}, PageTablePos(0), FatPos(0), DataPos(0), PageCapacity(0), FatCount(0), ClusterLength(0),
      FatTable(nullptr), SpareBuffer(nullptr), ClusterBuffer(nullptr), ClusterBufferLength(0), StreamSum(0),
      ContiguousRead(0), MarkOption(0), SequentialRead(0), ByteLimit(0), BytesConsumed(0), MemoCount(0),
      SymbolRead(0), m_clock([] { return std::time(nullptr); })
{
}

CDLL_FileRw::~CDLL_FileRw()
{
    delete[] FatTable;
    delete[] SpareBuffer;
}

void CDLL_FileRw::SetClock(Clock clock)
{
    // An empty function would throw when Date calls it, so the system time takes its place and
    // m_clock stays callable.
    m_clock = clock ? std::move(clock) : Clock([] { return std::time(nullptr); });
}

CString CDLL_FileRw::Date() const
{
    const std::time_t now = m_clock();
    std::tm local{};
    localtime_r(&now, &local);
    wchar_t text[16] = {};
    std::wcsftime(text, 16, L"%y/%m/%d", &local);
    return CString(text);
}

// --- Drawing header ---

void CDLL_FileRw::ZbnHeaderInit(ZbnHeader* h)
{
    SetFixed(h->tag, L"#ZMN");
    const CString today = Date();
    SetFixed(h->createdDate, today);
    SetFixed(h->updatedDate, today);
    h->pageTableOffset = 1792;
    // The tables lie back to back: 10000 FAT entries of two bytes take 20000 bytes, and 10795 +
    // 20000 = 30795 is dataOffset. A change to clusterCount must move dataOffset too.
    h->fatOffset = 10795;
    h->dataOffset = 30795;
    h->highestPage = 0;
    h->pageCapacity = 3000;
    h->clusterCount = 10000;
    h->clusterLength = 2048;
    h->containerValue1 = 0;
    h->containerValue2 = 0;
    h->containerValue3 = -1;
    h->drawingName[0] = 0;
    h->secondName[0] = 0;
    h->localText[0] = 0;
    h->optionText[0] = 0;
    h->extraText[0] = 0;
    h->typeText[0] = 0;
    h->noteText[0] = 0;
    h->modeText[0] = 0;
    h->optionValue = 0;
    h->typeCode = 0;
    h->modeByte = 0;
    for (int i = 0; i < kZbnInfoCount; ++i) {
        SetFixed(h->infoKey[i], L"*");
        h->infoName[i][0] = 0;
        h->infoFlag[i] = 0;
        h->infoText[i][0] = 0;
    }
    for (int k = 0; k < 4; ++k) {
        SetFixed(h->fontName[k], L"ＭＳ 明朝");
        h->fontValue1[k] = 12;
        h->fontValue2[k] = 16;
        h->fontCharSet[k] = 128;
    }
    for (int k = 0; k < 2; ++k) {
        SetFixed(h->secondFontName[k], L"ＭＳ 明朝");
        h->secondFontValue[k] = 12;
        h->secondFontCharSet[k] = 128;
    }
}

void CDLL_FileRw::ZbnHeaderRSet(const BYTE* block)
{
    DecodeZbnHeader(block, Header);
}

unsigned CDLL_FileRw::ZbnHeaderWSet(BYTE* buffer)
{
    EncodeZbnHeader(Header, buffer);
    return kZbnHeaderSize;
}

void CDLL_FileRw::ZbnHeaderSet(const ZbnHeader* header)
{
    if (!header)
        return;
    // The memory-only fields stay the object's own.
    wchar_t localText[11];
    SetFixed(localText, Header.localText);
    const int value1 = Header.containerValue1;
    const int value2 = Header.containerValue2;
    const int value3 = Header.containerValue3;
    Header = *header;
    SetFixed(Header.localText, localText);
    Header.containerValue1 = value1;
    Header.containerValue2 = value2;
    Header.containerValue3 = value3;
}

int CDLL_FileRw::ZumenHeaderReversion(BYTE* block)
{
    // Byte 4 holds the revision; a block at 2 or above is left untouched.
    if (block[4] >= 2)
        return 0;
    // Decoding the upgraded block overwrites all of Header's stored fields, so the two mode values
    // from the earlier decode are kept aside and put back. Header must therefore already hold this
    // file's header.
    const short modeCode = Header.modeCode;
    const BYTE modeByte = Header.modeByte;
    UpgradeZbnHeaderBlock(block);
    ZbnHeaderRSet(block);
    Header.modeCode = modeCode;
    Header.modeByte = modeByte;
    return 1;
}

// --- Page information block ---

int CDLL_FileRw::ZumenInfoSet(int position)
{
    // Subtracting on the right avoids overflow in position, and a buffer shorter than one block
    // refuses every position. With 2048 bytes and a 256-byte block, 1792 is the last position
    // accepted.
    if (!ClusterBuffer || position < 0 || position > ClusterBufferLength - kPageBlockSize)
        return 0;
    DecodePageBlock(ClusterBuffer + position, PageInfo, PageApl);
    return kPageBlockSize;
}

int CDLL_FileRw::ZumenInfoWSet(int position)
{
    if (!ClusterBuffer || position < 0 || position > ClusterBufferLength - kPageBlockSize)
        return 0;
    // The stamp goes into the PageApl member itself, so it stays there after the block is encoded.
    SetFixed(PageApl.pageUpdatedDate, Date());
    EncodePageBlock(PageInfo, PageApl, ClusterBuffer + position);
    return 1;
}

// --- Record list ---

void CDLL_FileRw::StartRecordList()
{
    RecordHead = nullptr;
    RecordTail = nullptr;
    RecordCount = 0;
}

void CDLL_FileRw::AppendRecord(entity* record)
{
    AppendToList(RecordHead, RecordTail, RecordCount, record);
}

int CDLL_FileRw::FreeMemory(entity* record, unsigned& count)
{
    if (!record)
        return 0;
    auto release = [&](entity* r) {
        UnlinkFromList(RecordHead, RecordTail, r);
        FreeRecord(r);
        // The count is unsigned; without the guard, a release at 0 would wrap it to a huge number.
        if (count > 0)
            --count;
        if (count == 0)
            RecordHead = nullptr;
    };

    if (record->type != kRecLine) {
        release(record);
        return 1;
    }

    // A segment starts at the record before it: remove it so that every
    // segment left still has its start.
    entity* before = IsListHead(record) ? nullptr : record->prev;
    // Both neighbours are fetched now because release frees the record and its links with it.
    entity* after = record->next;
    const bool beforeIsLine = before && before->type == kRecLine;
    const bool beforeIsMove = before && before->type == kRecPenMove;
    if (after && after->type == kRecLine) {
        if (beforeIsLine || !before) {
            // Its end point becomes the start of the next segment.
            record->type = kRecPenMove;
            return 1;
        }
        if (beforeIsMove) {
            auto* move = static_cast<LineRecord*>(before);
            const auto* line = static_cast<LineRecord*>(record);
            // Move A, line B, line C becomes move B, line C. The coordinates must be copied before
            // release frees the line.
            move->x = line->x;
            move->y = line->y;
            release(record);
            return 1;
        }
        return 0;
    }
    if (beforeIsLine || !before) {
        release(record);
        return 1;
    }
    if (beforeIsMove) {
        // No segment follows, so the pen move would start nothing; both records go and count falls
        // by two.
        release(record);
        release(before);
        return 1;
    }
    return 0;
}

// --- Small record helpers ---

void CDLL_FileRw::DataAid(simple* record)
{
    // Keeps the layer within 1 to 256, the range LayerDataSet can store in one byte.
    if (record->layer == 0 || record->layer > 256)
        record->layer = 1;
}

void CDLL_FileRw::ExtraDataSet(const simple* record, char* dst, int n)
{
    // The extra values are the four of the head; a record's later words are
    // its own body members here, so at most four are taken.
    for (int i = 0; i < n && i < 4; ++i)
        dst[i] = static_cast<char>(record->extra[i] & 0xFF);
}

void CDLL_FileRw::ExtraMemSeting(simple* record, const char* src, int n)
{
    // The byte is read as signed, so 0xFF comes back as -1; only values from -128 to 127 survive
    // the trip through ExtraDataSet.
    for (int i = 0; i < n && i < 4; ++i)
        record->extra[i] = static_cast<signed char>(src[i]);
}

void CDLL_FileRw::ExtraSet2(simple* record)
{
    record->extra[0] = 0;
    record->extra[1] = 0;
}

char CDLL_FileRw::LayerDataSet(unsigned layer)
{
    // Layer 256 does not fit a byte and is stored as 0, which is free because layers start at 1;
    // LayerMemSet turns it back.
    return layer == 256 ? 0 : static_cast<char>(layer & 0xFF);
}

unsigned CDLL_FileRw::LayerMemSet(char layer)
{
    // Where char is signed, a stored layer of 200 would be negative; the cast restores 200 before
    // widening.
    const unsigned value = static_cast<unsigned char>(layer);
    return value == 0 ? 256 : value;
}

unsigned char CDLL_FileRw::LstandEtcDataSet(short style, short etc)
{
    // Style goes in the high four bits and etc in the low four: 3 and 5 give 53 (0x35), which
    // LstandEtcMemSet splits again. Values outside 0 to 15 lose their upper bits, so style 17
    // comes back as 1.
    return static_cast<unsigned char>((style * 16 + (etc & 15)) & 255);
}

void CDLL_FileRw::LstandEtcMemSet(short& style, short& etc, unsigned char packed)
{
    style = static_cast<short>(packed >> 4);
    etc = static_cast<short>(packed & 15);
}
