#pragma once
// Decodes the records of a page's byte stream into flat records (Entity.h).
// Every count and length read from the stream is checked against the bytes
// the stream still holds before anything is allocated for it, so a damaged
// page fails cleanly instead of reading past its end.

#include "fileformats/kvfile/Entity.h"
#include "platform/core/String.h"

#include <cstdint>
#include <vector>

class CPageStream;
class CRecordArena;

// Where a record read lies in its page's stream (type byte first), for a
// page whose records are kept as their own bytes instead of as records.
// The record is only compared, and only while the page is made into
// entities: the records go once that is done.
struct KvRecordSpan {
    const entity* record;
    std::uint32_t at;
    std::uint32_t length;
};

// The reading modes the file readers switch on.
struct RecordReadModes {
    // Stop before a record once *bytesConsumed has reached byteLimit - 1;
    // pen moves do not count toward the records asked for.
    bool sequential = false;
    int byteLimit = 0;
    int* bytesConsumed = nullptr;
    // A memo ends the decoding at once, with success (symbol files).
    bool symbolRead = false;
    // Texts that begin with one of the format marks ("!RA" ...) are dropped.
    bool markFilter = false;
    // Where the records are made: a page's arena, or a block each when null.
    CRecordArena* arena = nullptr;
    // Filled, when set, with where each record of a kind that decodes alone
    // (CRecordReader::DecodesAlone) lies in the stream, in list order; the
    // stream captures its bytes (CPageStream::CaptureInto).
    std::vector<KvRecordSpan>* spans = nullptr;
};

class CRecordReader {
public:
    CRecordReader(CPageStream& stream, int option, const RecordReadModes& modes = {});

    // Decodes up to count records and appends the kept ones to the list.
    // 1 on success, 0 on failure; on failure the list keeps the records
    // appended before the failing one.
    int ReadRecords(unsigned count, entity*& head, entity*& tail, DWORD& listCount);
    // True when a symbol-mode read stopped at a memo.
    bool StoppedAtMemo() const { return m_stoppedAtMemo; }
    const CString& LastError() const { return m_error; }

    // The head every record begins with: layer, attr, style and the four
    // extra bytes at positions 1 to 7 of b.
    static void ReadHead(const BYTE* b, entity* r);
    // Kinds whose record, decoded from its own bytes alone (a segment as the
    // pen move of the same body), is the record read within its page: the
    // reader takes nothing for them from the records around them or from
    // the reading's option. A kept record of such a kind may be kept as its
    // bytes and coded when a save asks.
    static bool DecodesAlone(WORD type);
    // True when the text begins with one of the format marks.
    static bool IsFormatMark(const wchar_t* text, int length);

private:
    enum class Outcome { Keep, Drop, Fail, Stop };
    // Decodes one record; on Keep the record is in *out (possibly several
    // records for a divided dimension, already appended).
    Outcome ReadOne(entity*& head, entity*& tail, DWORD& listCount, bool& wasPenMove);
    Outcome Fail(const wchar_t* why);

    // One record while it is decoded (RecordReader.cpp).
    struct Step;
    // Picks the decoding of the record's kind by its type byte. Each
    // decoding answers Keep when the record is whole (st.keep then says
    // whether it joins the list), or how the reading ends.
    Outcome DecodeBody(Step& st);
    // The rest of the record's fixed part, after its type byte.
    bool ReadFixed(Step& st, int size);
    // The fixed part, then an empty record of the step's type.
    bool Start(Step& st, int size);
    bool SkipCounted();
    Outcome DecodeLine(Step& st);
    Outcome DecodeCircleOrArc(Step& st);
    Outcome DecodePolyline(Step& st);
    Outcome DecodePointOrValuePair(Step& st);
    Outcome DecodeText(Step& st);
    Outcome DecodeCircularText(Step& st);
    Outcome DecodeDimension(Step& st);
    Outcome ConvertDefinition(Step& st, const dimension2& d);
    Outcome DecodeDimensionText(Step& st, DimensionRecord& dim);
    Outcome DecodeSymbol(Step& st);
    Outcome DecodeTable(Step& st);
    Outcome DecodeBlock(Step& st);
    Outcome DecodePointList(Step& st);
    Outcome DecodeAttributeSheet(Step& st);
    Outcome DecodeCodePair(Step& st);
    Outcome DecodeLabelledValue(Step& st);
    Outcome DecodeMemo(Step& st);
    Outcome DecodeMemoStrokes(MemoRecord& m);
    Outcome DecodePlacedItemA(Step& st);
    Outcome DecodePlacedItemB(Step& st);
    Outcome DecodePlacedItemText(const BYTE* countAt, wchar_t*& text, short& textLength, short& sizeCode);
    Outcome DecodeGroup(Step& st);
    bool DecodeGroupMembers(GroupRecord& g, DWORD n);
    Outcome DecodeRaisedMark(Step& st);
    Outcome DecodeObjectFrame(Step& st);
    Outcome DecodeRectangle(Step& st);
    Outcome DecodeByteBlock(Step& st);

    CPageStream& m_stream;
    int m_option;
    RecordReadModes m_modes;
    int m_depth = 0;
    bool m_stoppedAtMemo = false;
    CString m_error;
};
