/*
 * Decodes a page's byte stream into a linked list of records. ReadRecords loops over ReadOne,
 * which takes the type byte, lets DecodeBody pick a decoder, and appends the result to the list. A
 * decoder first reads a block of fixed size, then whatever variable data its counts announce, so
 * the stream has to end up exactly at the next type byte even when the record is dropped. Groups
 * call ReadRecords again for their members, with m_depth telling the levels apart. Until it is
 * appended, a record belongs to its Step, which releases it on failure.
 */
#include "fileformats/kvfile/RecordReader.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DimensionBuilder.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordLimits.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordNumbers.h"
#include "platform/core/CodePage.h"
#include "platform/core/LibraryText.h"
#include "resources/ids/kvfile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads the byte as signed, so 0xFF gives -1 and 0x80 gives -128.
short S8(BYTE b)
{
    return static_cast<signed char>(b);
}

// One byte covers layers 1 to 256 by letting 0 stand for 256.
unsigned LayerOf(BYTE b)
{
    return b == 0 ? 256u : b;
}


// The cast is unchecked: T has to be the type NewRecord made for this record's type code.
template <class T, class Ptr>
T* Body(Ptr& r)
{
    return static_cast<T*>(r.get());
}

bool ReadBytes(CPageStream& s, std::vector<BYTE>& out, unsigned long long n)
{
    // Tested before the resize, so a damaged count fails here rather than asking for a huge
    // buffer.
    if (n > s.Remaining())
        return false;
    out.resize(static_cast<std::size_t>(n));
    return s.Read(out.data(), out.size());
}

// n text bytes as a counted text (null for none).
bool ReadCountedText(CPageStream& s, int n, int& length, wchar_t*& text)
{
    // Both outputs are set before anything can fail, so the owner never holds a stale pointer. A
    // zero count succeeds with null text, which is why callers test the length before they look at
    // the text.
    length = 0;
    text = nullptr;
    if (n < 0)
        return false;
    if (n == 0)
        return true;
    // One buffer per thread for the text bytes of every record read.
    thread_local std::vector<BYTE> bytes;
    // The resize inside keeps the vector's capacity, so later records on the same thread seldom
    // allocate. The contents are overwritten by the next text, so nothing may hold on to them.
    if (!ReadBytes(s, bytes, static_cast<unsigned long long>(n)))
        return false;
    // Bytes below 0x80 are their own characters in the code page: such a
    // text is widened straight into its buffer.
    bool ascii = true;
    for (BYTE b : bytes)
        ascii = ascii && b < 0x80;
    if (ascii) {
        length = n;
        text = new wchar_t[static_cast<std::size_t>(n) + 1];
        std::copy(bytes.begin(), bytes.end(), text);
        text[n] = 0;
        return true;
    }
    const std::wstring wide =
        Cp932ToWide(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // The length counts wide characters, not bytes: two double-byte characters arrive as n = 4 and
    // give a length of 2.
    length = static_cast<int>(wide.size());
    if (length == 0)
        return true;
    text = new wchar_t[wide.size() + 1];
    std::wmemcpy(text, wide.data(), wide.size());
    text[wide.size()] = 0;
    return true;
}

bool ReadPoints(CPageStream& s, unsigned long long n, double*& points)
{
    points = nullptr;
    if (n == 0)
        return true;
    // A point is two doubles, 16 bytes. The count is at most 32 bits wide in the callers, so the
    // 64-bit product cannot wrap, and the test bounds the allocation below by the bytes really
    // left.
    if (n * 16 > s.Remaining())
        return false;
    // The bytes go straight into the array and are put in host order there.
    std::unique_ptr<double[]> values(new double[static_cast<std::size_t>(n) * 2]);
    BYTE* bytes = reinterpret_cast<BYTE*>(values.get());
    if (!s.Read(bytes, static_cast<std::size_t>(n) * 16))
        return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n) * 2; ++i)
        values[i] = ReadLeDouble(bytes + 8 * i);
    // Ownership passes to the caller only after the whole array is read; on the failure above the
    // array is freed and points stays null.
    points = values.release();
    return true;
}

// The body of a text record laid out from base (base[0] is where the type
// byte of a type-10 record would be). Reads the text bytes that follow.
bool ReadTextBody(CPageStream& s, const BYTE* base, TextRecord* t)
{
    t->layer = LayerOf(base[1]);
    t->attr = S8(base[2]);
    t->textMode = S8(base[3]);
    // One byte carries two values: 0x23 gives a textFrame of 2 and an extra[3] of 3.
    t->textFrame = static_cast<short>(base[4] >> 4);
    t->extra[3] = static_cast<short>(base[4] & 15);
    t->extra[0] = S8(base[5]);
    t->extra[1] = S8(base[6]);
    t->extra[2] = S8(base[7]);
    t->style = ReadLe16(base + 8);
    t->x = ReadLeDouble(base + 10);
    t->y = ReadLeDouble(base + 18);
    t->height = ReadLe16(base + 26);
    t->angle = ReadLe16(base + 28);
    t->textSlant = ReadLe16(base + 30);
    t->textWidthRatio = ReadLeDouble(base + 32);
    t->textPitchRatio = ReadLeDouble(base + 40);
    const int n = ReadLe16(base + 48);
    return ReadCountedText(s, n, t->textLength, t->text);
}

// The last field is the two-byte point count at offset 177, hence 177 + 2.
constexpr int kDimensionFixed = 179;

// The members types 12 and 13 share, from a block of kDimensionFixed bytes.
void ReadDimensionCore(const BYTE* b, dimension2* d, bool packedAttr)
{
    d->layer = LayerOf(b[1]);
    // With packedAttr the record must really be a DimensionRecord, because kindHigh exists only
    // there. A byte of 0x21 then gives attr 1 and kindHigh 2; without packing the whole byte is
    // attr, signed.
    if (packedAttr) {
        d->attr = static_cast<short>(b[2] & 15);
        static_cast<DimensionRecord*>(d)->kindHigh = static_cast<BYTE>(b[2] >> 4);
    } else {
        d->attr = S8(b[2]);
    }
    d->style = S8(b[3]);
    d->extra[0] = S8(b[4]);
    d->inchUnits = static_cast<BYTE>(b[5] >> 4);
    d->keepZeroFraction = static_cast<BYTE>(b[5] & 15);
    d->extra[2] = ReadLe16(b + 6);
    d->textPos[0] = ReadLeDouble(b + 8);
    d->textPos[1] = ReadLeDouble(b + 16);
    d->pickPoint[0] = ReadLeDouble(b + 24);
    d->pickPoint[1] = ReadLeDouble(b + 32);
    d->placeMode = S8(b[40]);
    d->extGap = ReadLeDouble(b + 41);
    d->lineOffset = ReadLeDouble(b + 49);
    d->extOver = ReadLeDouble(b + 57);
    d->minInside = ReadLeDouble(b + 65);
    d->textHeight = ReadLe16(b + 73);
    d->decimals = ReadLe16(b + 75);
    d->arrowLength = ReadLeDouble(b + 77);
    d->kind = b[85];
    d->kind2 = b[86];
    ReadFixedText(b + 87, 20, d->textA);
    d->flagA2 = b[107];
    d->offsetByPick = b[108];
    d->isometric = b[109];
    d->isoFlip = b[110];
    d->refPoint[0] = ReadLeDouble(b + 111);
    d->refPoint[1] = ReadLeDouble(b + 119);
    d->arcRadius = ReadLeDouble(b + 127);
    d->arcStart = ReadLeDouble(b + 135);
    d->arcSweep = ReadLeDouble(b + 143);
    d->textSlant = ReadLe16(b + 151);
    d->textWidthRatio = ReadLeDouble(b + 153);
    d->textPitchRatio = ReadLeDouble(b + 161);
    d->scale = ReadLeDouble(b + 169);
    // Stored as read and possibly negative; DecodeDimension tests it before using it as a size.
    d->pointCount = ReadLe16(b + 177);
}

const wchar_t* const kFormatMarks[] = {L"!RA", L"!RE", L"!RJ", L"!PT", L"!ST", L"!TP", L"!TS",
                                       L"!UT", L"!PN", L"!SE", L"!SJ", L"!PR", L"!SP", L"!NM",
                                       L"!ME", L"!MJ", L"!SC", L"!NE", L"!NJ", L"!MN", L"!R1",
                                       L"!R2", L"!R3", L"!R4", L"!R5", L"!R6", L"!R7", L"!R8"};

}  // namespace

// The common head takes bytes 1 to 7, so the fields of records that use it start at offset 8 or
// later. Records that pack two values into byte 3 either set style again afterwards or do without
// this function.
void CRecordReader::ReadHead(const BYTE* b, entity* r)
{
    r->layer = LayerOf(b[1]);
    r->attr = S8(b[2]);
    r->style = S8(b[3]);
    for (int i = 0; i < 4; ++i)
        r->extra[i] = S8(b[4 + i]);
}

CRecordReader::CRecordReader(CPageStream& stream, int option, const RecordReadModes& modes)
    : m_stream(stream), m_option(option), m_modes(modes)
{
}

bool CRecordReader::IsFormatMark(const wchar_t* text, int length)
{
    // The length test keeps the three-character comparison within the text, and the null test
    // covers empty texts, which have no buffer.
    if (!text || length < 3)
        return false;
    for (const wchar_t* mark : kFormatMarks) {
        // Only the first three characters count, so a mark followed by more text matches too.
        if (std::wcsncmp(text, mark, 3) == 0)
            return true;
    }
    return false;
}

CRecordReader::Outcome CRecordReader::Fail(const wchar_t* why)
{
    // The first message stands, so the cause found deepest inside nested records is not replaced
    // by a later one.
    if (m_error.IsEmpty())
        m_error = why;
    return Outcome::Fail;
}

// Returns 1 on success and 0 on failure. Records linked before a failure stay in the caller's list
// and remain the caller's to release. The count is of records read, not kept: a dropped one uses
// up its place, and a dimension definition may add several, so listCount can end below or above
// it.
int CRecordReader::ReadRecords(unsigned count, entity*& head, entity*& tail, DWORD& listCount)
{
    unsigned done = 0;
    while (done < count) {
        // Stopping here is a success. With a byteLimit of 100 the loop ends once 99 bytes have
        // been counted, even if count asks for more.
        if (m_modes.sequential && m_modes.bytesConsumed && *m_modes.bytesConsumed >= m_modes.byteLimit - 1)
            return 1;
        const unsigned long long before = m_stream.Consumed();
        const entity* const tailBefore = tail;
        bool penMove = false;
        const Outcome outcome = ReadOne(head, tail, listCount, penMove);
        if (outcome == Outcome::Fail)
            return 0;
        // Only the page's own list: a group's members are read into theirs.
        if (outcome == Outcome::Keep && m_modes.spans && m_depth == 0 && tail && tail != tailBefore &&
            (tailBefore ? tailBefore->next : head) == tail && DecodesAlone(tail->type)) {
            const unsigned long long length = m_stream.Consumed() - before;
            // The end offset bounds both the start and the length, so this one test makes the two
            // casts below lossless.
            if (m_stream.Consumed() <= UINT32_MAX)
                m_modes.spans->push_back(
                    {tail, static_cast<std::uint32_t>(before), static_cast<std::uint32_t>(length)});
        }
        // The records read so far are kept, and the flag lets the caller tell this early end from
        // a complete read.
        if (outcome == Outcome::Stop) {
            m_stoppedAtMemo = true;
            return 1;
        }
        // A group's bytes include its members': counted again at their own
        // level, they would end the read before the file's last records.
        if (m_modes.sequential && m_modes.bytesConsumed && m_depth == 0)
            *m_modes.bytesConsumed += static_cast<int>(m_stream.Consumed() - before);
        // In sequential mode a pen move does not use up a place in count: with count 2, a pen move
        // followed by two lines is read in full. Each pass still consumes bytes, so the loop ends
        // at the latest when the stream runs out.
        if (!(m_modes.sequential && penMove))
            ++done;
    }
    return 1;
}

// Decides which kept records get a span. The types listed yield at most one record and contain no
// nested one; other codes, unknown ones included, get no span.
bool CRecordReader::DecodesAlone(WORD type)
{
    switch (type) {
    case kRecPenMove:
    case kRecLine:
    case kRecCircle:
    case kRecArc:
    case kRecPolyline:
    case kRecPaint:
    case kRecValuePair:
    case kRecPoint:
    case kRecText:
    case kRecCircularText:
    case kRecSymbol:
        return true;
    default:
        return false;
    }
}

// One record while it is decoded: its fixed bytes (type byte first), the
// record made of them, whether it stays in the list, and the list it joins.
struct CRecordReader::Step {
    struct Free {
        // A plain delete would not do: the record may lie in the arena, and its buffers depend on
        // its type.
        void operator()(entity* r) const { FreeRecord(r); }
    };
    entity*& head;
    entity*& tail;
    DWORD& listCount;
    BYTE type = 0;
    // Has to hold the largest fixed block, the 1320 bytes of a memo. Bytes past the block just
    // read are not initialized, so a decoder must stay within the size it asked for.
    BYTE b[1324];
    std::unique_ptr<entity, Free> r;
    bool keep = true;
};

namespace {
const wchar_t* const kShortPage = L"page ends inside a record";
}  // namespace

CRecordReader::Outcome CRecordReader::ReadOne(entity*& head, entity*& tail, DWORD& listCount, bool& wasPenMove)
{
    Step st{head, tail, listCount};
    if (!m_stream.ReadByte(st.b[0]))
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_PAGE_ENDS_BEFORE_LAST_RECORD));
    st.type = st.b[0];
    // Set before the body is decoded, so the caller learns the type of dropped records as well.
    wasPenMove = st.type == kRecPenMove;
    const Outcome outcome = DecodeBody(st);
    // On Fail, Stop and Drop alike the Step goes out of scope here and releases whatever record it
    // still holds, with any buffers attached so far.
    if (outcome != Outcome::Keep)
        return outcome;
    // A decoder may return Keep and still have cleared keep. The record was then read in full, to
    // move the stream past it, and is discarded here.
    if (!st.keep)
        return Outcome::Drop;
    // From here the list owns the record; release() stops the Step from freeing it as well.
    AppendToList(head, tail, listCount, st.r.release());
    return Outcome::Keep;
}

// The type byte alone picks the decoder. A code without one ends the read, because the record's
// length is unknown and the next record could not be found.
CRecordReader::Outcome CRecordReader::DecodeBody(Step& st)
{
    switch (st.type) {
    case kRecPenMove:
    case kRecLine:
        return DecodeLine(st);
    case kRecCircle:
    case kRecArc:
        return DecodeCircleOrArc(st);
    case kRecPolyline:
    case kRecPaint:
        return DecodePolyline(st);
    case kRecValuePair:
    case kRecPoint:
        return DecodePointOrValuePair(st);
    case kRecText:
        return DecodeText(st);
    case kRecCircularText:
        return DecodeCircularText(st);
    case kRecDimension2:
    case kRecDimension:
        return DecodeDimension(st);
    case kRecSymbol:
        return DecodeSymbol(st);
    case kRecTable:
        return DecodeTable(st);
    case kRecBlock:
        return DecodeBlock(st);
    case kRecPointList:
        return DecodePointList(st);
    case kRecAttributeSheet:
        return DecodeAttributeSheet(st);
    case kRecCodePair:
        return DecodeCodePair(st);
    case kRecLabelledValue:
        return DecodeLabelledValue(st);
    case kRecMemoNoStrokes:
    case kRecMemo:
        return DecodeMemo(st);
    case kRecPlacedItemA:
        return DecodePlacedItemA(st);
    case kRecPlacedItemB:
        return DecodePlacedItemB(st);
    case kRecGroup:
        return DecodeGroup(st);
    case kRecRaisedMark:
        return DecodeRaisedMark(st);
    case kRecObjectFrame:
        return DecodeObjectFrame(st);
    case kRecRectangle:
        return DecodeRectangle(st);
    case kRecByteBlock:
        return DecodeByteBlock(st);
    default:
        m_error = KvLibraryFormat(L"KVFILE", IDS_KVFILE_UNKNOWN_RECORD, static_cast<int>(st.type));
        return Outcome::Fail;
    }
}

// Size includes the type byte, which is already in b[0]: a size of 24 reads 23 bytes into b[1] to
// b[23]. Offsets in the decoders can therefore be counted from the start of the record.
bool CRecordReader::ReadFixed(Step& st, int size)
{
    return m_stream.Read(st.b + 1, static_cast<std::size_t>(size - 1));
}

// The record is made only once its fixed bytes are there. NewRecord has to know st.type, as it
// does for the decoders that call this; a memo has a second type code that it does not know, so
// DecodeMemo makes its record itself.
bool CRecordReader::Start(Step& st, int size)
{
    if (!ReadFixed(st, size))
        return false;
    st.r.reset(NewRecord(st.type, m_modes.arena));
    return true;
}

CRecordReader::Outcome CRecordReader::DecodeLine(Step& st)
{
    const BYTE* b = st.b;
    if (!Start(st, 24))
        return Fail(kShortPage);
    auto* line = Body<LineRecord>(st.r);
    CRecordReader::ReadHead(b, line);
    // Replaces the style ReadHead took from the whole byte: 0x31 means style 3 and lineEtc 1. A
    // lineEtc of 2 is folded into 1.
    line->style = static_cast<short>(b[3] >> 4);
    line->lineEtc = static_cast<short>(b[3] & 15);
    if (line->lineEtc == 2)
        line->lineEtc = 1;
    line->x = ReadLeDouble(b + 8);
    line->y = ReadLeDouble(b + 16);
    if (m_option != 0 && line->lineEtc != 0)
        st.keep = false;
    // A line that would be the first in its list is dropped. The count is that of the current
    // list, so this holds anew inside each group, whatever stands before the group.
    if (st.type == kRecLine && st.listCount == 0)
        st.keep = false;
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodeCircleOrArc(Step& st)
{
    const BYTE* b = st.b;
    // Both kinds share the first 31 bytes; an arc adds two doubles for its angles, hence 47.
    if (!Start(st, st.type == kRecCircle ? 31 : 47))
        return Fail(kShortPage);
    entity* e = st.r.get();
    e->layer = LayerOf(b[1]);
    e->attr = S8(b[2]);
    e->style = static_cast<short>(b[3] >> 4);
    // The head is one byte shorter than the common one, with extra[3] packed into byte 3 and the
    // coordinates starting at 7, so ReadHead would misread it.
    e->extra[3] = static_cast<short>(b[3] & 15);
    e->extra[0] = S8(b[4]);
    e->extra[1] = S8(b[5]);
    e->extra[2] = S8(b[6]);
    if (st.type == kRecCircle) {
        auto* c = Body<CircleRecord>(st.r);
        c->x = ReadLeDouble(b + 7);
        c->y = ReadLeDouble(b + 15);
        c->radius = ReadLeDouble(b + 23);
        // Anything but 1 becomes 0, so later code sees just these two values.
        if (c->extra[1] != 1)
            c->extra[1] = 0;
    } else {
        auto* a = Body<ArcRecord>(st.r);
        a->x = ReadLeDouble(b + 7);
        a->y = ReadLeDouble(b + 15);
        a->radius = ReadLeDouble(b + 23);
        a->startAngle = ReadLeDouble(b + 31);
        a->sweepAngle = ReadLeDouble(b + 39);
        // Arcs of less than a whole degree are dropped, as they always were.
        long long degrees = 0;
        // A sweep of 0.01 radian is about 0.57 degrees, cuts to 0 and drops the arc; 0.02 is about
        // 1.15, cuts to 1 and stays. A sweep that is no usable number fails the page instead.
        if (!ArcSweepWholeDegrees(a->sweepAngle, degrees))
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_ARC_WHOSE_SWEEP_ANGLE_NOT_NUMBER_IN));
        if (degrees == 0)
            st.keep = false;
    }
    if (m_option != 0 && e->extra[3] != 0)
        st.keep = false;
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodePolyline(Step& st)
{
    const BYTE* b = st.b;
    if (!Start(st, 26))
        return Fail(kShortPage);
    auto* p = Body<PolylineRecord>(st.r);
    CRecordReader::ReadHead(b, p);
    p->x = ReadLeDouble(b + 8);
    p->y = ReadLeDouble(b + 16);
    const short n = ReadLe16(b + 24);
    // A negative count read as unsigned would ask for a huge array.
    if (n < 0)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_NEGATIVE_POINT_COUNT));
    // The points follow the fixed block at 16 bytes each, so 3 points add 48 bytes to the 26.
    if (!ReadPoints(m_stream, static_cast<unsigned long long>(n), p->points))
        return Fail(kShortPage);
    p->pointCount = n;
    // A paint record without points is dropped, while a polyline without points stays, with a null
    // array.
    if (st.type == kRecPaint && n == 0)
        st.keep = false;
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodePointOrValuePair(Step& st)
{
    const BYTE* b = st.b;
    if (!Start(st, 24))
        return Fail(kShortPage);
    CRecordReader::ReadHead(b, st.r.get());
    const double first = ReadLeDouble(b + 8);
    const double second = ReadLeDouble(b + 16);
    if (st.type == kRecPoint) {
        Body<PointRecord>(st.r)->x = first;
        Body<PointRecord>(st.r)->y = second;
    } else {
        auto* v = Body<ValuePairRecord>(st.r);
        v->values[0] = first;
        v->values[1] = second;
        // Written as a negated range test so that a NaN, for which each comparison is false, is
        // caught too. One bad value replaces both: 5 and -1 become 20 and 20.
        if (!(first >= 0 && first <= 9999999.0 && second >= 0 && second <= 9999999.0))
            v->values[0] = v->values[1] = 20.0;
        if (m_option != 0)
            st.keep = false;
    }
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodeText(Step& st)
{
    const BYTE* b = st.b;
    if (!Start(st, 50))
        return Fail(kShortPage);
    auto* t = Body<TextRecord>(st.r);
    const short height = ReadLe16(b + 26);
    const short n = ReadLe16(b + 48);
    // Height and length are tested on the raw bytes, before any text is read or allocated.
    if (height < 1 || height > 1200)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_TEXT_HEIGHT_OUTSIDE_1_1200));
    if (n < 0 || n > kMaxTextBytes)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_TEXT_LONGER_THAN_1000_BYTES));
    if (!ReadTextBody(m_stream, b, t))
        return Fail(kShortPage);
    // Styles 0 to 998 are taken as they are; 999 or -1 becomes 10, the default NewRecord gives a
    // text.
    if (t->style < 0 || t->style > 998)
        t->style = 10;
    // An empty text has no buffer, so the first character may be looked at only in the else
    // branch. A first character with code 1 sets extra[0].
    if (t->textLength == 0)
        st.keep = false;
    else if (t->text[0] == 1)
        t->extra[0] = 1;
    if (m_modes.markFilter && IsFormatMark(t->text, t->textLength))
        st.keep = false;
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodeCircularText(Step& st)
{
    const BYTE* b = st.b;
    // The layout is that of a text record up to offset 48, where five doubles come in, which moves
    // the byte count to 88 and the end of the block to 90.
    if (!Start(st, 90))
        return Fail(kShortPage);
    auto* t = Body<CircularTextRecord>(st.r);
    t->layer = LayerOf(b[1]);
    t->attr = S8(b[2]);
    t->textMode = S8(b[3]);
    t->textFrame = static_cast<short>(b[4] >> 4);
    t->extra[3] = static_cast<short>(b[4] & 15);
    t->extra[0] = S8(b[5]);
    t->extra[1] = S8(b[6]);
    // Taken unsigned, unlike the same byte of a text record: 0xC8 is 200 here and -56 there.
    t->extra[2] = b[7];
    t->style = ReadLe16(b + 8);
    t->x = ReadLeDouble(b + 10);
    t->y = ReadLeDouble(b + 18);
    t->height = ReadLe16(b + 26);
    t->angle = ReadLe16(b + 28);
    t->textSlant = ReadLe16(b + 30);
    t->textWidthRatio = ReadLeDouble(b + 32);
    t->textPitchRatio = ReadLeDouble(b + 40);
    for (int i = 0; i < 5; ++i)
        t->values[i] = ReadLeDouble(b + 48 + 8 * i);
    if (!ReadCountedText(m_stream, ReadLe16(b + 88), t->textLength, t->text))
        return Fail(kShortPage);
    if (t->textLength == 0)
        st.keep = false;
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodeDimension(Step& st)
{
    if (!Start(st, kDimensionFixed))
        return Fail(kShortPage);
    auto* d = Body<dimension2>(st.r);
    // The flag goes with the concrete type: only kRecDimension was made as a DimensionRecord,
    // which has room for the packed half-byte.
    ReadDimensionCore(st.b, d, st.type == kRecDimension);
    if (d->pointCount < 0)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_NEGATIVE_POINT_COUNT));
    if (!ReadPoints(m_stream, static_cast<unsigned long long>(d->pointCount), d->points))
        return Fail(kShortPage);
    // The two kinds have the same bytes up to the end of the points. A definition ends there,
    // while a complete dimension goes on with its gap, flags and text.
    if (st.type == kRecDimension2)
        return ConvertDefinition(st, *d);
    return DecodeDimensionText(st, *Body<DimensionRecord>(st.r));
}

// A definition is never kept as it is: it becomes one or more complete
// dimensions.
CRecordReader::Outcome CRecordReader::ConvertDefinition(Step& st, const dimension2& d)
{
    CDimensionBuilder builder;
    // Convert appends straight to the list, so the old tail is noted first: the new records begin
    // right after it, or at the head if the list was empty.
    entity* before = st.tail;
    const int made = builder.Convert(d, st.head, st.tail, st.listCount);
    if (made < 0)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_DIMENSION_WHOSE_POINTS_GIVE_NO_DIRECTION));
    // Outside kinds 5 and 6 the link back to the definition is made only for a single result; with
    // several, no one record stands for it.
    if (d.kind != 5 && d.kind != 6) {
        // One dimension is saved as the definition it came from.
        if (made == 1 && st.tail && st.tail->type == kRecDimension) {
            auto* dim = static_cast<DimensionRecord*>(st.tail);
            dim->fromDefinition = 1;
            dim->definitionExtra0 = d.extra[0];
            dim->definitionTextPosKept = 1;
            dim->definitionTextPos[0] = d.textPos[0];
            dim->definitionTextPos[1] = d.textPos[1];
        }
    } else if (made > 0) {
        // The links of a chain keep their place in it; the first keeps the
        // definition itself.
        entity* link = before ? before->next : st.head;
        // Numbers the new records from 0: a chain of three gets indexes 0, 1 and 2, each with a
        // chainLength of 3. The walk can run to the end of the list because nothing comes after
        // the records just appended.
        for (short i = 0; link && link != ListHeadMark(); link = link->next, ++i) {
            auto* dim = static_cast<DimensionRecord*>(link);
            dim->chainIndex = i;
            dim->chainLength = static_cast<short>(made);
        }
        auto* first = static_cast<DimensionRecord*>(before ? before->next : st.head);
        // A copy is needed because d belongs to the Step and is released, points included, when
        // this record is finished.
        first->chainDefinition = CopyDefinition(d);
    }
    // Drop applies to the definition only; the dimensions made from it are already in the list.
    return Outcome::Drop;
}

// What follows a complete dimension's points: its gap and end flags, then
// its text as a text record.
CRecordReader::Outcome CRecordReader::DecodeDimensionText(Step& st, DimensionRecord& dim)
{
    CPageStream& s = m_stream;
    BYTE tail10[10];
    BYTE text[50];
    // The text's 50 fixed bytes are read with their type byte, which ReadOne would otherwise have
    // taken, so base offsets hold in ReadTextBody.
    if (!s.Read(tail10, 10) || !s.Read(text, 50))
        return Fail(kShortPage);
    dim.textGap = ReadLeDouble(tail10);
    dim.endFlag1 = static_cast<signed char>(tail10[8]);
    dim.endFlag2 = static_cast<signed char>(tail10[9]);
    if (text[0] != kRecText)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_DIMENSION_WITHOUT_TEXT_RECORD));
    short height = ReadLe16(text + 26);
    const short n = ReadLe16(text + 48);
    // Unlike a text record, 0 is allowed here and is handled after the text is read; negative
    // heights and those over 1000 fail.
    if (height != 0 && (height < 1 || height > 1000))
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_DIMENSION_TEXT_HEIGHT_OUTSIDE_1_1000));
    if (n < 0 || n > kMaxTextBytes)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_DIMENSION_TEXT_LONGER_THAN_1000_BYTES));
    auto* t = static_cast<TextRecord*>(NewRecord(kRecText, m_modes.arena));
    // Attached before it is filled, so a failed read releases the text together with the
    // dimension.
    dim.text = t;
    if (!ReadTextBody(s, text, t))
        return Fail(kShortPage);
    // A height of 0 turns the text into a single space of height 30. The bytes announced by the
    // count have been read by then, which keeps the stream in place, and the buffer they produced
    // is freed first. Since the length is now 1, the dimension is not dropped below.
    if (height == 0) {
        t->height = 30;
        delete[] t->text;
        t->text = new wchar_t[2]{L' ', 0};
        t->textLength = 1;
    }
    // These bytes are not kept, but the next record starts after them.
    if (!s.Skip(32))
        return Fail(kShortPage);
    // The whole dimension goes when its text is empty, not just the text.
    if (t->textLength == 0)
        st.keep = false;
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodeSymbol(Step& st)
{
    CPageStream& s = m_stream;
    const BYTE* b = st.b;
    if (!Start(st, 41))
        return Fail(kShortPage);
    auto* sym = Body<SymbolRecord>(st.r);
    sym->layer = LayerOf(b[1]);
    sym->attr = S8(b[2]);
    sym->style = static_cast<short>(b[3] >> 4);
    sym->extra[2] = static_cast<short>(b[3] & 15);
    sym->extra[0] = S8(b[4]);
    sym->extra[1] = S8(b[5]);
    sym->extra[3] = ReadLe16(b + 6);
    sym->x = ReadLeDouble(b + 8);
    sym->y = ReadLeDouble(b + 16);
    sym->symbolValue = ReadLe16(b + 24);
    sym->symbolValue2 = ReadLe16(b + 26);
    sym->symbolKind = S8(b[28]);
    sym->symbolValue3 = ReadLeDouble(b + 29);
    const short n = ReadLe16(b + 37);
    const short m = ReadLe16(b + 39);
    // Both counts are tested together before either is turned into a size.
    if (n < 0 || m < 0)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_NEGATIVE_SYMBOL_NAME_OR_ENTRY_COUNT));
    std::vector<BYTE> bytes;
    if (!ReadBytes(s, bytes, static_cast<unsigned long long>(n)))
        return Fail(kShortPage);
    // Allocated with malloc to match the free in FreeRecord; the extra byte is for the terminator,
    // so even an empty name is a valid string.
    sym->name = static_cast<char*>(std::malloc(static_cast<std::size_t>(n) + 1));
    if (!sym->name)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_OUT_MEMORY));
    // With n = 0 the vector's data pointer may be null, which memcpy must not be given.
    if (n > 0)
        std::memcpy(sym->name, bytes.data(), static_cast<std::size_t>(n));
    sym->name[n] = 0;
    sym->nameLength = n;
    if (!ReadBytes(s, bytes, 4ULL * static_cast<unsigned long long>(m)))
        return Fail(kShortPage);
    if (m > 0) {
        sym->entries = new std::uint32_t[static_cast<std::size_t>(m)];
        for (int i = 0; i < m; ++i)
            sym->entries[i] = ReadLeU32(bytes.data() + 4 * i);
    }
    sym->entryCount = m;
    // Moves a value from the 16-bit field to extra[1], whose own byte could not hold more than
    // 127. With extra[0] = 8, extra[1] = -1 and extra[3] = 300, the result is extra[1] = 300 and
    // extra[3] = 0.
    if (sym->extra[0] > 7 && sym->extra[1] == -1 && sym->extra[3] != 0) {
        sym->extra[1] = sym->extra[3];
        sym->extra[3] = 0;
    }
    // Tested after the name and entries are read, so the stream already stands at the next record.
    if (sym->x < 0)
        st.keep = false;
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodeTable(Step& st)
{
    const BYTE* b = st.b;
    if (!Start(st, 394))
        return Fail(kShortPage);
    auto* t = Body<TableRecord>(st.r);
    CRecordReader::ReadHead(b, t);
    t->x = ReadLeDouble(b + 8);
    t->y = ReadLeDouble(b + 16);
    t->branchOffset = ReadLeDouble(b + 24);
    t->stepWidth = ReadLeDouble(b + 32);
    t->stepLength = ReadLeDouble(b + 40);
    t->stepKind = b[48];
    t->lineKind = b[49];
    t->sideFlag = b[50];
    t->leftLinkFlag = b[51];
    t->linkNumber = static_cast<signed char>(b[52]);
    t->loopLabel = b[53];
    ReadFixedText(b + 54, 256, t->stepName);
    t->value6 = ReadLeDouble(b + 310);
    // One element longer than the 11 and 45 bytes of their fields, which leaves room for a
    // terminator.
    wchar_t text2[12];
    wchar_t text3[46];
    ReadFixedText(b + 318, 11, text2);
    ReadFixedText(b + 329, 45, text3);
    t->text2 = text2;
    t->text3 = text3;
    // The ten row counts sit together at the end of the fixed block, 374 + 20 = 394, while the
    // rows follow it list by list. Counts and rows therefore have to be taken in the same order,
    // and a list with no rows keeps a null pointer.
    for (int i = 0; i < 10; ++i) {
        const short rows = ReadLe16(b + 374 + 2 * i);
        if (rows < 0)
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_NEGATIVE_ROW_COUNT));
        std::vector<BYTE> bytes;
        if (!ReadBytes(m_stream, bytes, static_cast<unsigned long long>(rows) * kTableRowSize))
            return Fail(kShortPage);
        t->signCounts[i] = rows;
        if (rows > 0) {
            t->signLists[i] = new BYTE[bytes.size()];
            std::memcpy(t->signLists[i], bytes.data(), bytes.size());
        }
    }
    // Without a lineKind the stored step width is ignored, except for stepKind 9.
    if (t->lineKind == 0 && t->stepKind != 9)
        t->stepWidth = 0;
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodeBlock(Step& st)
{
    const BYTE* b = st.b;
    if (!Start(st, 300))
        return Fail(kShortPage);
    auto* k = Body<BlockRecord>(st.r);
    CRecordReader::ReadHead(b, k);
    k->x = ReadLeDouble(b + 8);
    k->y = ReadLeDouble(b + 16);
    k->commentEndX = ReadLeDouble(b + 24);
    k->value4 = ReadLeDouble(b + 32);
    k->commentHeight = ReadLeDouble(b + 40);
    // Kept as raw bytes, undecoded. They end at offset 268; the 32 bytes after them are read with
    // the block but not stored.
    std::memcpy(k->block, b + 48, 220);
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodePointList(Step& st)
{
    const BYTE* b = st.b;
    if (!Start(st, 63))
        return Fail(kShortPage);
    auto* p = Body<PointListRecord>(st.r);
    CRecordReader::ReadHead(b, p);
    p->x = ReadLeDouble(b + 8);
    p->y = ReadLeDouble(b + 16);
    p->arrowKind = b[24];
    p->boxFlag = b[25];
    p->boxNumber = b[26];
    // This count is a full 32 bits and has no limit of its own; ReadPoints bounds it by the bytes
    // left. The bytes from 27 to 58 are not kept.
    const DWORD n = ReadLeU32(b + 59);
    if (!ReadPoints(m_stream, n, p->points))
        return Fail(kShortPage);
    p->pointCount = n;
    return Outcome::Keep;
}

// A two-byte count and as many bytes that nothing keeps.
bool CRecordReader::SkipCounted()
{
    BYTE count[2];
    // A negative count is refused before the cast, which would turn it into a huge skip.
    return m_stream.Read(count, 2) && ReadLe16(count) >= 0 &&
           m_stream.Skip(static_cast<std::size_t>(ReadLe16(count)));
}

CRecordReader::Outcome CRecordReader::DecodeAttributeSheet(Step& st)
{
    CPageStream& s = m_stream;
    const BYTE* b = st.b;
    if (!Start(st, 608))
        return Fail(kShortPage);
    auto* a = Body<AttributeSheetRecord>(st.r);
    CRecordReader::ReadHead(b, a);
    for (int i = 0; i < 4; ++i)
        a->values[i] = ReadLeDouble(b + 8 + 8 * i);
    a->number = ReadLeU32(b + 40);
    for (int i = 0; i < 12; ++i)
        ReadFixedText(b + 44 + 30 * i, 30, a->texts[i]);
    for (int i = 0; i < 3; ++i)
        a->values2[i] = ReadLeDouble(b + 404 + 8 * i);
    for (int i = 0; i < 6; ++i)
        ReadFixedText(b + 428 + 30 * i, 30, a->texts2[i]);
    // Six texts follow the fixed block, each led by its own count. They are stored in the record
    // as they are read, so a failure at the fourth still releases the first three.
    for (int i = 0; i < 6; ++i) {
        BYTE count[2];
        if (!s.Read(count, 2) || !ReadCountedText(s, ReadLe16(count), a->textLengths[i], a->counted[i]))
            return Fail(kShortPage);
    }
    // One more counted run closes the record and has to be passed to reach the next one.
    if (!SkipCounted())
        return Fail(kShortPage);
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodeCodePair(Step& st)
{
    const BYTE* b = st.b;
    if (!Start(st, 50))
        return Fail(kShortPage);
    auto* c = Body<CodePairRecord>(st.r);
    CRecordReader::ReadHead(b, c);
    for (int i = 0; i < 4; ++i)
        c->values[i] = ReadLeDouble(b + 8 + 8 * i);
    ReadFixedText(b + 40, 4, c->code1);
    ReadFixedText(b + 44, 4, c->code2);
    const short m = ReadLe16(b + 48);
    // The trailing bytes are stepped over, not kept. A negative count gives the same message as a
    // short page.
    if (m < 0 || !m_stream.Skip(static_cast<std::size_t>(m)))
        return Fail(kShortPage);
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodeLabelledValue(Step& st)
{
    const BYTE* b = st.b;
    if (!Start(st, 83))
        return Fail(kShortPage);
    auto* l = Body<LabelledValueRecord>(st.r);
    CRecordReader::ReadHead(b, l);
    ReadFixedText(b + 8, 9, l->label);
    ReadFixedText(b + 17, 30, l->text1);
    l->number = ReadLeU32(b + 47);
    ReadFixedText(b + 51, 30, l->text2);
    const short n = ReadLe16(b + 81);
    // Tested before the text is read; the limit is in bytes, so a text with double-byte characters
    // holds fewer than 256 of them.
    if (n < 0 || n > kMaxLabelTextBytes)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_LABELLED_TEXT_LONGER_THAN_256_BYTES));
    if (!ReadCountedText(m_stream, n, l->textLength, l->text))
        return Fail(kShortPage);
    if (!SkipCounted())
        return Fail(kShortPage);
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodeMemo(Step& st)
{
    const BYTE* b = st.b;
    // Left before the body is read, with just the type byte taken from the stream, so the caller
    // must not go on reading records from here. The form without strokes is read as usual.
    if (st.type == kRecMemo && m_modes.symbolRead)
        return Outcome::Stop;
    if (!ReadFixed(st, 1320))
        return Fail(kShortPage);
    // Both type codes become a kRecMemo in memory, the only memo type NewRecord knows. The form
    // without strokes simply keeps a strokeCount of 0.
    st.r.reset(NewRecord(kRecMemo, m_modes.arena));
    auto* m = Body<MemoRecord>(st.r);
    CRecordReader::ReadHead(b, m);
    for (int i = 0; i < 4; ++i)
        m->values[i] = ReadLeDouble(b + 8 + 8 * i);
    ReadFixedText(b + 40, 1280, m->text);
    if (st.type == kRecMemo)
        return DecodeMemoStrokes(*m);
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodeMemoStrokes(MemoRecord& m)
{
    CPageStream& s = m_stream;
    BYTE count[4];
    if (!s.Read(count, 4))
        return Fail(kShortPage);
    const DWORD k = ReadLeU32(count);
    // No writer makes more strokes; past them nothing in the page can be
    // found again, so the page is damaged.
    if (k > kMaxStrokes)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_MEMO_WITH_MORE_STROKES_THAN_MEMO_HOLDS));
    if (k > 0) {
        // The braces zero the array, and the count is set before any stroke is read. If the page
        // ends partway, FreeRecord walks all k strokes and finds null pointers in those not
        // reached.
        m.strokes = new MemoStroke[k]{};
        m.strokeCount = k;
    }
    for (DWORD i = 0; i < k; ++i) {
        BYTE head12[12];
        if (!s.Read(head12, 12))
            return Fail(kShortPage);
        MemoStroke& stroke = m.strokes[i];
        const DWORD c = ReadLeU32(head12);
        stroke.value1 = ReadLeU32(head12 + 4);
        stroke.value2 = ReadLeU32(head12 + 8);
        std::vector<BYTE> bytes;
        // A point is two 32-bit numbers. The product is formed in 64 bits: with c = 536870912 it
        // is 4294967296, which 32 bits would cut to 0 and so pass the size check.
        if (!ReadBytes(s, bytes, 8ULL * c))
            return Fail(kShortPage);
        if (c > 0) {
            stroke.values = new std::int32_t[2 * static_cast<std::size_t>(c)];
            for (std::size_t j = 0; j < 2 * static_cast<std::size_t>(c); ++j)
                stroke.values[j] = ReadLe32(bytes.data() + 4 * j);
        }
        stroke.pointCount = c;
    }
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodePlacedItemA(Step& st)
{
    const BYTE* b = st.b;
    if (!Start(st, 92))
        return Fail(kShortPage);
    auto* p = Body<PlacedItemARecord>(st.r);
    CRecordReader::ReadHead(b, p);
    // The doubles start at 12, not 8: the four bytes after the common head are not kept.
    for (int i = 0; i < 4; ++i)
        p->values[i] = ReadLeDouble(b + 12 + 8 * i);
    p->bytes[0] = b[44];
    p->bytes[1] = b[45];
    p->bytes[2] = b[46];
    p->bytes[3] = b[46];
    p->bytes2[0] = b[47];
    p->bytes2[1] = b[48];
    p->value5 = ReadLeDouble(b + 49);
    std::memcpy(p->bytes3, b + 57, 6);
    p->short1 = ReadLe16(b + 63);
    p->values2[0] = ReadLeDouble(b + 65);
    p->values2[1] = ReadLeDouble(b + 73);
    p->short2 = ReadLe16(b + 81);
    p->number = ReadLeU32(b + 83);
    p->byte1 = b[87];
    p->short3 = ReadLe16(b + 88);
    // The fixed block ends with the text's byte count at 90, and the text itself comes next in the
    // stream.
    return DecodePlacedItemText(b + 90, p->text, p->textLength, p->extra[2]);
}

CRecordReader::Outcome CRecordReader::DecodePlacedItemB(Step& st)
{
    const BYTE* b = st.b;
    if (!Start(st, 132))
        return Fail(kShortPage);
    auto* p = Body<PlacedItemBRecord>(st.r);
    CRecordReader::ReadHead(b, p);
    // Eight doubles instead of the four of the other placed item, which pushes the later fields
    // back and puts the text count at 130.
    for (int i = 0; i < 8; ++i)
        p->values[i] = ReadLeDouble(b + 12 + 8 * i);
    std::memcpy(p->bytes, b + 76, 5);
    p->values2[0] = ReadLeDouble(b + 81);
    p->values2[1] = ReadLeDouble(b + 89);
    std::memcpy(p->bytes3, b + 97, 6);
    p->short1 = ReadLe16(b + 103);
    p->values3[0] = ReadLeDouble(b + 105);
    p->values3[1] = ReadLeDouble(b + 113);
    p->short2 = ReadLe16(b + 121);
    p->number = ReadLeU32(b + 123);
    p->byte1 = b[127];
    p->short3 = ReadLe16(b + 128);
    return DecodePlacedItemText(b + 130, p->text, p->textLength, p->extra[2]);
}

// The counted text both placed items end with (its count at countAt), and
// their size code held to 5..50.
CRecordReader::Outcome CRecordReader::DecodePlacedItemText(const BYTE* countAt, wchar_t*& text, short& textLength,
                                                           short& sizeCode)
{
    int length = 0;
    if (!ReadCountedText(m_stream, ReadLe16(countAt), length, text))
        return Fail(kShortPage);
    // The cast loses nothing: the byte count is a signed 16-bit number, at most 32767, and no
    // character takes less than one byte.
    textLength = static_cast<short>(length);
    // Both ends are allowed: 5 and 50 stay, while 4 and 51 become 10.
    if (sizeCode < 5 || sizeCode > 50)
        sizeCode = 10;
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodeGroup(Step& st)
{
    const BYTE* b = st.b;
    if (!Start(st, 29))
        return Fail(kShortPage);
    auto* g = Body<GroupRecord>(st.r);
    CRecordReader::ReadHead(b, g);
    g->x = ReadLeDouble(b + 8);
    g->y = ReadLeDouble(b + 16);
    const DWORD n = ReadLeU32(b + 24);
    g->flags = b[28];
    if (n == 0) {
        // The flagged records that follow are read as ordinary records.
        g->flags = 0;
        st.keep = false;
        return Outcome::Keep;
    }
    // Tested before going down a level. The outermost group enters with a depth of 0 and the 64th
    // with 63; a 65th inside it fails, which bounds the recursion here and in FreeRecord. Empty
    // groups return earlier and do not count.
    if (m_depth >= kMaxGroupDepth)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_GROUPS_NESTED_TOO_DEEP));
    // The depth is raised around the whole of the member reading, since ReadRecords uses it to
    // leave spans and the byte count to the page's own level.
    ++m_depth;
    const bool ok = DecodeGroupMembers(*g, n);
    --m_depth;
    return ok ? Outcome::Keep : Outcome::Fail;
}

// The group's n members, then a record for each of its four flags set.
bool CRecordReader::DecodeGroupMembers(GroupRecord& g, DWORD n)
{
    DWORD members = 0;
    // Reads straight into the group's own list, so members linked before a failure are released
    // with the group.
    const int ok = ReadRecords(n, g.memberHead, g.memberTail, members);
    // The number really kept, which may differ from n when members were dropped or a definition
    // became several dimensions.
    g.memberCount = members;
    if (!ok)
        return false;
    // The records come in bit order, and only for bits that are set: flags of 5 means two records,
    // which go to slots 0 and 2.
    for (int bit = 0; bit < 4; ++bit) {
        if (!(g.flags & (1 << bit)))
            continue;
        entity* fhead = nullptr;
        entity* ftail = nullptr;
        DWORD fcount = 0;
        const int fok = ReadRecords(1, fhead, ftail, fcount);
        // The list is empty when the record was dropped by its decoder; the slot then stays null
        // although its flag is set.
        if (fhead) {
            // A divided dimension gives several records; the first stands.
            FreeRecordList(fhead->next);
            // The records after the first were just released, so the link to them has to go before
            // the record is kept.
            fhead->next = nullptr;
            // Stored before the result is tested, so that a record read ahead of a failure still
            // has an owner.
            g.flagRecords[bit] = fhead;
        }
        if (!fok)
            return false;
    }
    return true;
}

CRecordReader::Outcome CRecordReader::DecodeRaisedMark(Step& st)
{
    const BYTE* b = st.b;
    // 40 bytes of its own and the 50 fixed bytes of a text, which overlap nowhere but share the
    // numbering of one block.
    if (!Start(st, 90))
        return Fail(kShortPage);
    auto* m = Body<RaisedMarkRecord>(st.r);
    CRecordReader::ReadHead(b, m);
    for (int i = 0; i < 4; ++i)
        m->values[i] = ReadLeDouble(b + 8 + 8 * i);
    // This byte is base[0] for ReadTextBody, the place of the type byte, which that function
    // skips; it is kept here instead.
    m->byte1 = b[40];
    // Owned by the mark before it is filled, so a short page releases both.
    m->text = static_cast<TextRecord*>(NewRecord(kRecText, m_modes.arena));
    if (!ReadTextBody(m_stream, b + 40, m->text))
        return Fail(kShortPage);
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodeObjectFrame(Step& st)
{
    const BYTE* b = st.b;
    if (!Start(st, 289))
        return Fail(kShortPage);
    auto* f = Body<ObjectFrameRecord>(st.r);
    // This record has no common head: the numbers begin right after the type byte.
    for (int i = 0; i < 4; ++i)
        f->rect[i] = ReadLeDouble(b + 1 + 8 * i);
    ReadFixedText(b + 33, 256, f->text);
    // The stored record carries no layer byte, so a fixed layer is given.
    f->layer = 1;
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodeRectangle(Step& st)
{
    const BYTE* b = st.b;
    if (!Start(st, 40))
        return Fail(kShortPage);
    CRecordReader::ReadHead(b, st.r.get());
    for (int i = 0; i < 4; ++i)
        Body<RectangleRecord>(st.r)->values[i] = ReadLeDouble(b + 8 + 8 * i);
    return Outcome::Keep;
}

CRecordReader::Outcome CRecordReader::DecodeByteBlock(Step& st)
{
    const BYTE* b = st.b;
    if (!Start(st, 12))
        return Fail(kShortPage);
    auto* k = Body<ByteBlockRecord>(st.r);
    CRecordReader::ReadHead(b, k);
    const DWORD n = ReadLeU32(b + 8);
    std::vector<BYTE> bytes;
    // The 32-bit count is checked against the bytes left before anything is allocated. An empty
    // block is kept, with a null pointer and a byteCount of 0.
    if (!ReadBytes(m_stream, bytes, n))
        return Fail(kShortPage);
    if (n > 0) {
        k->bytes = new BYTE[n];
        std::memcpy(k->bytes, bytes.data(), n);
    }
    k->byteCount = n;
    return Outcome::Keep;
}
