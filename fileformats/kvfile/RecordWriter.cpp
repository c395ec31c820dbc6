/*
 * Turns lists of records into a page's byte stream, appending each record to m_out with its type
 * byte first and its fields in a fixed order. The two list loops choose what is stored and hand
 * records to DataBufSet, which switches on the type, builds the bytes from the small Put methods
 * and calls itself for the members of a group. Dimensions have a path of their own: one that a
 * stored definition would reproduce unchanged goes out as that short definition, and a whole chain
 * of them goes out as a single record. A failure travels up as false with the first message kept
 * in m_error, and the bytes appended before it stay in m_out, so the output is of use only after
 * success.
 */
#include "fileformats/kvfile/RecordWriter.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DimensionBuilder.h"
#include "fileformats/kvfile/RecordLimits.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordNumbers.h"
#include "platform/core/CodePage.h"
#include "platform/core/LibraryText.h"
#include "resources/ids/kvfile.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Layers run from 1 to 256 but have one byte in the stream, so 256 is stored as 0 and 255 as
// itself. Other values keep only their low eight bits, so a layer outside the range has to be
// repaired before it comes here.
BYTE LayerByte(unsigned layer)
{
    return layer == 256 ? 0 : static_cast<BYTE>(layer);
}

// Two small values share a byte, high in the upper four bits and low in the lower four: 2 and 5
// give 2 * 16 + 5 = 37. Bits above the fourth are lost from either value, so 18 as high is stored
// as 2.
BYTE Packed(int high, int low)
{
    return static_cast<BYTE>((high * 16 + (low & 15)) & 255);
}

// A counted text is its length, null characters and all: what was read is
// written back whole.
int TextLength(const wchar_t* text, int length)
{
    // A missing text counts as empty whatever length its record carries, so no caller follows a
    // null pointer.
    if (!text || length <= 0)
        return 0;
    return length;
}

// Whether the code page gives each character from 1 to 127 as its own byte:
// then such a text is written without a conversion buffer.
bool AsciiIsItself()
{
    // The test runs once, on the first call, and the answer is kept for the rest of the run, so
    // the conversion is not repeated for each text.
    static const bool itself = [] {
        std::wstring all;
        for (wchar_t c = 1; c < 0x80; ++c)
            all.push_back(c);
        bool unconvertible = false;
        const std::string bytes = WideToCp932(all, &unconvertible);
        // The sizes must agree before the loop below may compare byte i with character i.
        if (unconvertible || bytes.size() != all.size())
            return false;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (static_cast<unsigned char>(bytes[i]) != static_cast<unsigned>(all[i]))
                return false;
        return true;
    }();
    return itself;
}

// A null character passes this test too and goes out as a zero byte, in keeping with TextLength,
// which counts such characters.
bool IsAscii(const wchar_t* text, int n)
{
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned>(text[i]) >= 0x80)
            return false;
    return true;
}

}  // namespace

// The first message wins: when a nested call has already failed, a later and more general reason
// does not replace it. The result is always false, so a caller can fail and return in one
// statement.
bool CRecordWriter::Fail(const wchar_t* why)
{
    if (m_error.IsEmpty())
        m_error = why;
    return false;
}

// The flag has to be set before Fail is called, because Fail fills m_error and the test for a
// first failure would then no longer hold.
bool CRecordWriter::FailUnconvertible()
{
    // Only the first failure is reported, so only it sets the kind.
    if (m_error.IsEmpty())
        m_unconvertible = true;
    return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_TEXT_WITH_CHARACTER_CODE_PAGE_932_CANNOT));
}

// Exactly two bytes are added whatever the value, so a count that must fit has to be checked by
// the caller, as PutCounted does with maxBytes.
void CRecordWriter::Put16(int value)
{
    BYTE b[2];
    WriteLe16(b, value);
    PutBytes(b, 2);
}

void CRecordWriter::Put32(std::uint32_t value)
{
    BYTE b[4];
    WriteLe32(b, value);
    PutBytes(b, 4);
}

void CRecordWriter::PutDouble(double value)
{
    BYTE b[8];
    WriteLeDouble(b, value);
    PutBytes(b, 8);
}

// With n equal to 0 nothing is added and bytes may be null; the empty lists of tables and symbols
// rely on this.
void CRecordWriter::PutBytes(const void* bytes, std::size_t n)
{
    const auto* p = static_cast<const BYTE*>(bytes);
    m_out.insert(m_out.end(), p, p + n);
}

// Writes seven bytes which, after the type byte, form the head that CRecordReader::ReadHead takes
// from positions 1 to 7. Style is passed separately and gets a single byte here, while text
// records store theirs in 16 bits and so do not use this method.
void CRecordWriter::PutPrefix(const entity* r, short style)
{
    Put8(LayerByte(r->layer));
    Put8(r->attr);
    Put8(style);
    for (int i = 0; i < 4; ++i)
        Put8(r->extra[i]);
}

// The field is first laid down as width zero bytes and then written over, so a short text leaves
// zeros behind it. The place is remembered as an offset, not as a pointer, because growing m_out
// may move its storage. Capacity is the size of the source in characters, width the size of the
// field in bytes.
bool CRecordWriter::PutFixed(const wchar_t* text, std::size_t capacity, int width)
{
    const std::size_t at = m_out.size();
    PutZeros(static_cast<std::size_t>(width));
    if (!WriteFixedText(m_out.data() + at, width, text, capacity))
        return FailUnconvertible();
    return true;
}

// Stores a 16-bit byte count and then the text in code page 932. The limit applies to the
// converted bytes, not to the characters: 20000 characters of two bytes each make 40000 bytes and
// are refused under a limit of 32767. Both failures come before the count is written.
bool CRecordWriter::PutCounted(const wchar_t* text, int length, int maxBytes)
{
    const int n = TextLength(text, length);
    // Every text of every entity read is written once to be kept with it.
    if (n > 0 && n <= maxBytes && IsAscii(text, n) && AsciiIsItself()) {
        // Each character is one byte on this path, so the number of characters is also the byte
        // count. A longer ASCII text falls through to the general path, which refuses it.
        Put16(n);
        for (int i = 0; i < n; ++i)
            Put8(static_cast<int>(text[i]));
        return true;
    }
    bool unconvertible = false;
    const std::string bytes = n > 0 ? WideToCp932(std::wstring_view(text, static_cast<std::size_t>(n)), &unconvertible)
                                    : std::string();
    if (unconvertible)
        return FailUnconvertible();
    // The size is brought to a signed type first, so that it is not compared as unsigned with the
    // int limit.
    if (static_cast<long long>(bytes.size()) > maxBytes)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_TEXT_TOO_LONG_FOR_RECORD));
    Put16(static_cast<int>(bytes.size()));
    PutBytes(bytes.data(), bytes.size());
    return true;
}

// Writes two doubles for each point, so 3 points take 48 bytes. The count itself is not written
// here, because the record kinds store it in different widths and places.
bool CRecordWriter::PutPoints(const double* points, std::size_t count)
{
    if (count > 0 && !points)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_POINT_COUNT_WITHOUT_POINTS));
    for (std::size_t i = 0; i < 2 * count; ++i)
        PutDouble(points[i]);
    return true;
}

// Writes a text without its type byte, since a raised mark holds one with no type byte of its own.
// The caller gives the height range for its kind: 1 to 1200 for a text on its own, 0 to 1000
// inside a dimension. The height is tested before the first byte goes out.
bool CRecordWriter::PutTextBody(const TextRecord* t, int minHeight, int maxHeight)
{
    if (t->height < minHeight || t->height > maxHeight)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_TEXT_HEIGHT_OUTSIDE_READER_ACCEPTS));
    Put8(LayerByte(t->layer));
    Put8(t->attr);
    Put8(t->textMode);
    // The fourth extra value shares the frame's byte and keeps only its low four bits, which is
    // why just three extra bytes follow.
    Put8(Packed(t->textFrame, t->extra[3]));
    Put8(t->extra[0]);
    Put8(t->extra[1]);
    Put8(t->extra[2]);
    Put16(t->style);
    PutDouble(t->x);
    PutDouble(t->y);
    Put16(t->height);
    Put16(t->angle);
    Put16(t->textSlant);
    PutDouble(t->textWidthRatio);
    PutDouble(t->textPitchRatio);
    return PutCounted(t->text, t->textLength, kMaxTextBytes);
}

namespace {

// Whether a dimension read from a definition still is what that definition
// gives: then storing the definition loses nothing (its text is made again
// on reading), and the file keeps the type it was read with.
bool WrittenAsDefinition(const DimensionRecord& dim)
{
    // Without a kept text there is nothing to compare the rebuilt one with, so such a dimension is
    // stored in its full form.
    if (!dim.fromDefinition || !dim.text || !CDimensionBuilder::IsConvertible(dim))
        return false;
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
    CDimensionBuilder builder;
    // As the reader makes a dimension of a definition that is no chain.
    builder.DimensionDataCopy(dim, -1, -1, head, tail, count);
    bool same = false;
    // The count is tested first, so head is followed only when a record was made. Anything other
    // than exactly one dimension means the definition does not give this record back.
    if (count == 1 && head->type == kRecDimension) {
        // The text is what shows an edit: its length, place, height, angle and characters must all
        // equal what the definition produces. A text that was moved, for example, forces the full
        // form, because reading the definition would put it back.
        const TextRecord* made = static_cast<const DimensionRecord*>(head)->text;
        const TextRecord* kept = dim.text;
        same = made && made->textLength == kept->textLength && made->x == kept->x && made->y == kept->y &&
               made->height == kept->height && made->angle == kept->angle &&
               (made->textLength <= 0 ||
                std::wmemcmp(made->text, kept->text, static_cast<std::size_t>(made->textLength)) == 0);
    }
    // The rebuilt record is released only after the comparison, as made points into it.
    FreeRecordList(head);
    return same;
}

// Whether the two records are written as the same bytes.
bool SameBytes(const entity& a, const entity& b)
{
    // Each record gets a writer and buffer of its own, so the page being written and its error and
    // memo count stay untouched. Comparing the stored form ignores differences that would not
    // reach the file. If either record cannot be written, the two count as different.
    std::vector<BYTE> x;
    std::vector<BYTE> y;
    CRecordWriter first(x);
    CRecordWriter second(y);
    return first.DataBufSet(&a) && second.DataBufSet(&b) && x == y;
}

// The definition a chain that starts at r is stored as: the one it was read
// from, with the group code its links carry now (the page's reader may have
// cleared a stray one).
dimension2 ChainDefinitionNow(const DimensionRecord& first)
{
    dimension2 definition = *first.chainDefinition;  // shares the points
    definition.attr = first.attr;
    return definition;
}

// The last link of a chain that starts at r, was read from one definition
// (kinds 5 and 6) and is still, link for link, what that definition gives;
// null otherwise. Only then does storing the definition again lose nothing.
const entity* UnchangedChainEnd(const entity* r)
{
    // Rebuilds the chain from its definition and walks it beside the real list. For a chain of
    // three, the records from r on must carry the indexes 0, 1 and 2 and the length 3; if the
    // middle one was deleted, index 2 turns up where 1 is expected and the links are then stored
    // one by one.
    if (r->type != kRecDimension)
        return nullptr;
    const auto& first = *static_cast<const DimensionRecord*>(r);
    // Only the first link may start a stored definition. Beginning at a later one would bring back
    // links that are no longer there or were already written.
    if (!first.chainDefinition || first.chainIndex != 0 || first.chainLength <= 0)
        return nullptr;
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
    CDimensionBuilder builder;
    const int made = builder.Convert(ChainDefinitionNow(first), head, tail, count);
    const entity* last = nullptr;
    if (made == first.chainLength) {
        const entity* at = r;
        short index = 0;
        bool same = true;
        for (const entity* link = head; same && link; link = link->next, ++index) {
            // The real list may end before the rebuilt one does, either in null or at the head
            // mark, so both are tested before the type is read.
            same = at && at != ListHeadMark() && at->type == kRecDimension;
            if (same) {
                const auto& dim = *static_cast<const DimensionRecord*>(at);
                same = dim.chainIndex == index && dim.chainLength == made && SameBytes(*link, *at);
            }
            // Moves on only after a match, so last stays on a link that has been compared.
            if (same) {
                last = at;
                at = at->next;
            }
        }
        // A partial match is worth nothing, because the definition would restore the whole chain.
        if (!same)
            last = nullptr;
    }
    FreeRecordList(head);
    return last;
}

}  // namespace

// Gives two answers. False means nothing was written and the caller must store r itself; true
// means the chain was dealt with, and m_chainOk then tells whether its bytes could be written. On
// true, r has moved to the last link, so the caller's own step to r->next lands on the record
// after the chain.
bool CRecordWriter::PutUnchangedChain(const entity*& r)
{
    const entity* end = UnchangedChainEnd(r);
    if (!end)
        return false;
    Put8(kRecDimension2);
    // Taken while r still points to the first link, whose definition and group code are the ones
    // to store; moving r comes last for that reason.
    const dimension2 definition = ChainDefinitionNow(*static_cast<const DimensionRecord*>(r));
    m_chainOk = PutDimension(&definition, false);
    r = end;
    return true;
}

// Writes both forms of a dimension, after a type byte the caller has already put. The short form
// ends with the points; complete adds the gap, the end flags and a nested text.
bool CRecordWriter::PutDimension(const dimension2* d, bool complete)
{
    if (d->pointCount < 0 || (d->pointCount > 0 && !d->points))
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_DIMENSION_WITH_BAD_POINT_COUNT));
    // With complete false, d may be a plain dimension2, so dim may be read only where complete is
    // true.
    const auto* dim = static_cast<const DimensionRecord*>(d);
    Put8(LayerByte(d->layer));
    // In the full form attr shares its byte with kindHigh and keeps four bits: kindHigh 1 and attr
    // 5 give 21. The short form leaves the whole byte to attr.
    Put8(complete ? Packed(dim->kindHigh, d->attr) : static_cast<BYTE>(d->attr));
    Put8(d->style);
    Put8(d->extra[0]);
    Put8(Packed(d->inchUnits, d->keepZeroFraction));
    Put16(d->extra[2]);
    PutDouble(d->textPos[0]);
    PutDouble(d->textPos[1]);
    PutDouble(d->pickPoint[0]);
    PutDouble(d->pickPoint[1]);
    Put8(d->placeMode);
    PutDouble(d->extGap);
    PutDouble(d->lineOffset);
    PutDouble(d->extOver);
    PutDouble(d->minInside);
    Put16(d->textHeight);
    Put16(d->decimals);
    PutDouble(d->arrowLength);
    Put8(d->kind);
    Put8(d->kind2);
    // Code page 932 needs at most two bytes for a character, so the ten characters of textA always
    // fit in 20 bytes.
    if (!PutFixed(d->textA, 10, 20))
        return false;
    Put8(d->flagA2);
    Put8(d->offsetByPick);
    Put8(d->isometric);
    Put8(d->isoFlip);
    PutDouble(d->refPoint[0]);
    PutDouble(d->refPoint[1]);
    PutDouble(d->arcRadius);
    PutDouble(d->arcStart);
    PutDouble(d->arcSweep);
    Put16(d->textSlant);
    PutDouble(d->textWidthRatio);
    PutDouble(d->textPitchRatio);
    PutDouble(d->scale);
    Put16(d->pointCount);
    if (!PutPoints(d->points, static_cast<std::size_t>(d->pointCount)))
        return false;
    if (!complete)
        return true;
    PutDouble(dim->textGap);
    Put8(dim->endFlag1);
    Put8(dim->endFlag2);
    // The nested text carries its own type byte, unlike the one in a raised mark.
    Put8(kRecText);
    if (dim->text) {
        if (!PutTextBody(dim->text, 0, 1000))
            return false;
    } else {
        // A dimension whose text could not be made: a text of height 0,
        // which reads back as one space.
        TextRecord none{};
        none.layer = d->layer;
        none.style = 10;
        if (!PutTextBody(&none, 0, 0))
            return false;
    }
    PutZeros(32);
    return true;
}

// Changes the records themselves, so the document in memory agrees with what is stored. Layer 256
// is left alone because LayerByte has a code for it. For a symbol, extra[3] is cleared when
// extra[1] is too large for its byte, since DataBufSet then uses that 16-bit field for extra[1].
void CRecordWriter::RepairForWriting(entity* head)
{
    for (entity* r = head; r; r = r->next) {
        if ((r->type == kRecPenMove || r->type == kRecLine) && (r->layer == 0 || r->layer > 256))
            r->layer = 1;
        else if (r->type == kRecSymbol && r->extra[0] > 7 && r->extra[1] > 127)
            r->extra[3] = 0;
    }
}

// Writes exactly one record, with everything nested in it. Dimension chains are not joined here:
// the list loop and the group case try PutUnchangedChain first. SameBytes depends on that, as it
// calls this method for single links while a chain is being tested.
bool CRecordWriter::DataBufSet(const entity* r)
{
    if (!r)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_MISSING_RECORD));
    // A value the reader would refuse (not a number, out of its range) is
    // refused here, so no page is written that cannot be read back.
    const wchar_t* unreadable = nullptr;
    if (!RecordNumbersReadable(*r, &unreadable))
        return Fail(unreadable);
    switch (r->type) {
    case kRecPenMove:
    case kRecLine: {
        const auto* line = static_cast<const LineRecord*>(r);
        // Repaired on the bytes as well, for a record RepairForWriting did
        // not see.
        const unsigned layer = (r->layer == 0 || r->layer > 256) ? 1u : r->layer;
        Put8(r->type);
        Put8(LayerByte(layer));
        Put8(r->attr);
        // The low half of this byte belongs to lineEtc, so all four extra values follow as bytes
        // of their own.
        Put8(Packed(r->style, line->lineEtc));
        for (int i = 0; i < 4; ++i)
            Put8(r->extra[i]);
        PutDouble(line->x);
        PutDouble(line->y);
        return true;
    }
    case kRecCircle:
    case kRecArc: {
        Put8(r->type);
        Put8(LayerByte(r->layer));
        Put8(r->attr);
        // Here extra[3] takes the low half of the style byte, so only three extra bytes follow,
        // against four for a line.
        Put8(Packed(r->style, r->extra[3]));
        Put8(r->extra[0]);
        Put8(r->extra[1]);
        Put8(r->extra[2]);
        if (r->type == kRecCircle) {
            const auto* c = static_cast<const CircleRecord*>(r);
            PutDouble(c->x);
            PutDouble(c->y);
            PutDouble(c->radius);
        } else {
            const auto* a = static_cast<const ArcRecord*>(r);
            PutDouble(a->x);
            PutDouble(a->y);
            PutDouble(a->radius);
            PutDouble(a->startAngle);
            PutDouble(a->sweepAngle);
        }
        return true;
    }
    case kRecPolyline:
    case kRecPaint: {
        const auto* p = static_cast<const PolylineRecord*>(r);
        // Tested before the cast to an unsigned size, which would turn a negative count into a
        // huge one.
        if (p->pointCount < 0)
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_NEGATIVE_POINT_COUNT));
        Put8(r->type);
        PutPrefix(r, r->style);
        PutDouble(p->x);
        PutDouble(p->y);
        Put16(p->pointCount);
        return PutPoints(p->points, static_cast<std::size_t>(p->pointCount));
    }
    case kRecValuePair:
    case kRecPoint: {
        Put8(r->type);
        PutPrefix(r, r->style);
        if (r->type == kRecPoint) {
            PutDouble(static_cast<const PointRecord*>(r)->x);
            PutDouble(static_cast<const PointRecord*>(r)->y);
        } else {
            PutDouble(static_cast<const ValuePairRecord*>(r)->values[0]);
            PutDouble(static_cast<const ValuePairRecord*>(r)->values[1]);
        }
        return true;
    }
    case kRecText:
        Put8(kRecText);
        return PutTextBody(static_cast<const TextRecord*>(r), 1, 1200);
    // The fields up to the pitch ratio follow the same order as in PutTextBody, but the values of
    // the circle text stand between them and the counted text, so that method cannot be shared.
    case kRecCircularText: {
        const auto* t = static_cast<const CircularTextRecord*>(r);
        Put8(kRecCircularText);
        Put8(LayerByte(t->layer));
        Put8(t->attr);
        Put8(t->textMode);
        Put8(Packed(t->textFrame, t->extra[3]));
        Put8(t->extra[0]);
        Put8(t->extra[1]);
        Put8(t->extra[2]);
        Put16(t->style);
        PutDouble(t->x);
        PutDouble(t->y);
        Put16(t->height);
        Put16(t->angle);
        Put16(t->textSlant);
        PutDouble(t->textWidthRatio);
        PutDouble(t->textPitchRatio);
        for (double v : t->values)
            PutDouble(v);
        return PutCounted(t->text, t->textLength, 32767);
    }
    case kRecDimension2:
        Put8(r->type);
        return PutDimension(static_cast<const dimension2*>(r), false);
    case kRecDimension:
        if (WrittenAsDefinition(*static_cast<const DimensionRecord*>(r))) {
            dimension2 definition = *static_cast<const dimension2*>(r);  // shares the points
            definition.type = kRecDimension2;
            const auto* dim = static_cast<const DimensionRecord*>(r);
            // Puts back the definition's own values, which the record holds apart from its current
            // ones. The text position is replaced only if one was kept; otherwise the dimension's
            // present position is stored.
            definition.extra[0] = dim->definitionExtra0;
            if (dim->definitionTextPosKept) {
                definition.textPos[0] = dim->definitionTextPos[0];
                definition.textPos[1] = dim->definitionTextPos[1];
            }
            Put8(kRecDimension2);
            return PutDimension(&definition, false);
        }
        Put8(r->type);
        return PutDimension(static_cast<const dimension2*>(r), true);
    case kRecSymbol: {
        const auto* s = static_cast<const SymbolRecord*>(r);
        // The length is stored in 16 bits, hence the upper limit. It counts bytes, and the name is
        // written as it is held, without conversion.
        if (s->nameLength < 0 || s->nameLength > 32767 || (s->nameLength > 0 && !s->name))
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_NAME_BAD_LENGTH));
        if (s->entryCount < 0 || (s->entryCount > 0 && !s->entries))
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_SYMBOL_ENTRIES_BAD_COUNT));
        short extra1 = s->extra[1];
        short extra3 = s->extra[3];
        // With extra[0] at 8 and extra[1] at 200, the byte becomes 255, which is -1 as a signed
        // byte, and the 16-bit field holds 200. With extra[1] at 100 both values are stored where
        // they are.
        if (s->extra[0] > 7 && s->extra[1] > 127) {
            // The byte cannot hold it: it is marked -1 and the value moves
            // into the 16-bit field, as the reader expects.
            extra3 = s->extra[1];
            extra1 = -1;
        }
        Put8(kRecSymbol);
        Put8(LayerByte(s->layer));
        Put8(s->attr);
        Put8(Packed(s->style, s->extra[2]));
        Put8(s->extra[0]);
        Put8(extra1);
        Put16(extra3);
        PutDouble(s->x);
        PutDouble(s->y);
        Put16(s->symbolValue);
        Put16(s->symbolValue2);
        Put8(s->symbolKind);
        PutDouble(s->symbolValue3);
        // Both counts come before the name and the entries they describe, so their order must not
        // be mixed with the data.
        Put16(s->nameLength);
        Put16(s->entryCount);
        PutBytes(s->name, static_cast<std::size_t>(s->nameLength));
        for (int i = 0; i < s->entryCount; ++i)
            Put32(s->entries[i]);
        return true;
    }
    case kRecTable: {
        const auto* t = static_cast<const TableRecord*>(r);
        Put8(kRecTable);
        PutPrefix(r, r->style);
        for (double v : {t->x, t->y, t->branchOffset, t->stepWidth, t->stepLength})
            PutDouble(v);
        for (int v : {t->stepKind, t->lineKind, t->sideFlag, t->leftLinkFlag})
            Put8(v);
        Put8(t->linkNumber);
        Put8(t->loopLabel);
        if (!PutFixed(t->stepName, 257, 256))
            return false;
        PutDouble(t->value6);
        // The lengths get one added so that the capacity includes the closing null character of
        // the string.
        if (!PutFixed(t->text2.GetString(), static_cast<std::size_t>(t->text2.GetLength()) + 1, 11)
            || !PutFixed(t->text3.GetString(), static_cast<std::size_t>(t->text3.GetLength()) + 1, 45))
            return false;
        // All ten counts are checked and written before any rows. With counts of 2, 0 and 1 at the
        // start, two rows of the first list are followed directly by one row of the third, and the
        // second list may be null.
        for (int i = 0; i < 10; ++i) {
            if (t->signCounts[i] < 0 || (t->signCounts[i] > 0 && !t->signLists[i]))
                return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_TABLE_WITH_BAD_ROW_COUNT));
            Put16(t->signCounts[i]);
        }
        for (int i = 0; i < 10; ++i)
            PutBytes(t->signLists[i], static_cast<std::size_t>(t->signCounts[i]) * kTableRowSize);
        return true;
    }
    case kRecBlock: {
        const auto* k = static_cast<const BlockRecord*>(r);
        Put8(kRecBlock);
        PutPrefix(r, r->style);
        for (double v : {k->x, k->y, k->commentEndX, k->value4, k->commentHeight})
            PutDouble(v);
        PutBytes(k->block, 220);
        PutZeros(32);
        return true;
    }
    case kRecPointList: {
        const auto* p = static_cast<const PointListRecord*>(r);
        Put8(kRecPointList);
        PutPrefix(r, r->style);
        PutDouble(p->x);
        PutDouble(p->y);
        Put8(p->arrowKind);
        Put8(p->boxFlag);
        Put8(p->boxNumber);
        PutZeros(32);
        // This count takes 32 bits, where a polyline and a dimension store theirs in 16.
        Put32(p->pointCount);
        return PutPoints(p->points, p->pointCount);
    }
    case kRecAttributeSheet: {
        const auto* a = static_cast<const AttributeSheetRecord*>(r);
        Put8(kRecAttributeSheet);
        PutPrefix(r, r->style);
        for (double v : a->values)
            PutDouble(v);
        Put32(a->number);
        for (const auto& text : a->texts) {
            if (!PutFixed(text, 31, 30))
                return false;
        }
        for (double v : a->values2)
            PutDouble(v);
        for (const auto& text : a->texts2) {
            if (!PutFixed(text, 31, 30))
                return false;
        }
        for (int i = 0; i < 6; ++i) {
            if (!PutCounted(a->counted[i], a->textLengths[i], 32767))
                return false;
        }
        Put16(0);
        return true;
    }
    case kRecCodePair: {
        const auto* c = static_cast<const CodePairRecord*>(r);
        Put8(kRecCodePair);
        PutPrefix(r, r->style);
        for (double v : c->values)
            PutDouble(v);
        if (!PutFixed(c->code1, 5, 4) || !PutFixed(c->code2, 5, 4))
            return false;
        Put16(0);
        return true;
    }
    case kRecLabelledValue: {
        const auto* l = static_cast<const LabelledValueRecord*>(r);
        Put8(kRecLabelledValue);
        PutPrefix(r, r->style);
        if (!PutFixed(l->label, 10, 9) || !PutFixed(l->text1, 31, 30))
            return false;
        Put32(l->number);
        if (!PutFixed(l->text2, 31, 30) || !PutCounted(l->text, l->textLength, kMaxLabelTextBytes))
            return false;
        Put16(0);
        return true;
    }
    case kRecMemoNoStrokes:
    case kRecMemo: {
        const auto* m = static_cast<const MemoRecord*>(r);
        // The kind without strokes stores no stroke count at all, even if its record holds
        // strokes.
        const DWORD strokes = r->type == kRecMemo ? m->strokeCount : 0;
        if (strokes > kMaxStrokes)
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_MEMO_WITH_MORE_THAN_1280_STROKES));
        if (strokes > 0 && !m->strokes)
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_MEMO_STROKE_COUNT_WITHOUT_STROKES));
        Put8(r->type);
        PutPrefix(r, r->style);
        for (double v : m->values)
            PutDouble(v);
        if (!PutFixed(m->text, 1281, 1280))
            return false;
        if (r->type == kRecMemo) {
            Put32(strokes);
            for (DWORD i = 0; i < strokes; ++i) {
                const MemoStroke& stroke = m->strokes[i];
                if (stroke.pointCount > 0 && !stroke.values)
                    return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_MEMO_STROKE_WITHOUT_POINTS));
                Put32(stroke.pointCount);
                Put32(stroke.value1);
                Put32(stroke.value2);
                // Each point has two values of 32 bits, so 5 points take 40 bytes. The count is
                // widened before it is doubled, which keeps a large one from wrapping where size_t
                // has 64 bits.
                for (std::size_t j = 0; j < 2 * static_cast<std::size_t>(stroke.pointCount); ++j)
                    Put32(static_cast<std::uint32_t>(stroke.values[j]));
            }
        }
        // Reached only when the memo is written whole; memos inside groups are counted as well,
        // since they pass through the same case.
        ++m_memoCount;
        return true;
    }
    case kRecPlacedItemA: {
        const auto* p = static_cast<const PlacedItemARecord*>(r);
        Put8(kRecPlacedItemA);
        PutPrefix(r, r->style);
        BYTE lead[32];
        for (int i = 0; i < 4; ++i)
            WriteLeDouble(lead + 8 * i, p->values[i]);
        // Bytes 0, 2, 4 and 6 of the first value stand ahead of the values and are then repeated
        // within them. Taking both from lead keeps the two copies in agreement.
        Put8(lead[0]);
        Put8(lead[2]);
        Put8(lead[4]);
        Put8(lead[6]);
        PutBytes(lead, 32);
        PutBytes(p->bytes, 3);
        PutBytes(p->bytes2, 2);
        PutDouble(p->value5);
        PutBytes(p->bytes3, 6);
        Put16(p->short1);
        PutDouble(p->values2[0]);
        PutDouble(p->values2[1]);
        Put16(p->short2);
        Put32(p->number);
        Put8(p->byte1);
        Put16(p->short3);
        return PutCounted(p->text, p->textLength, 32767);
    }
    case kRecPlacedItemB: {
        const auto* p = static_cast<const PlacedItemBRecord*>(r);
        Put8(kRecPlacedItemB);
        PutPrefix(r, r->style);
        BYTE lead[64];
        for (int i = 0; i < 8; ++i)
            WriteLeDouble(lead + 8 * i, p->values[i]);
        // The same four leading bytes as for the other placed item, here followed by eight values
        // instead of four.
        Put8(lead[0]);
        Put8(lead[2]);
        Put8(lead[4]);
        Put8(lead[6]);
        PutBytes(lead, 64);
        PutBytes(p->bytes, 5);
        PutDouble(p->values2[0]);
        PutDouble(p->values2[1]);
        PutBytes(p->bytes3, 6);
        Put16(p->short1);
        PutDouble(p->values3[0]);
        PutDouble(p->values3[1]);
        Put16(p->short2);
        Put32(p->number);
        Put8(p->byte1);
        Put16(p->short3);
        return PutCounted(p->text, p->textLength, 32767);
    }
    case kRecGroup: {
        const auto* g = static_cast<const GroupRecord*>(r);
        // The depth counts the groups open around this one, so groups may be nested at most
        // kMaxGroupDepth deep, and the recursion is bounded by it.
        if (m_depth >= kMaxGroupDepth)
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_GROUPS_NESTED_TOO_DEEP));
        // The count precedes the members in the stream, so the list is walked twice. Both walks
        // must use the same chain test: two lines and an unchanged chain of four links count as 3,
        // and the second walk must then write exactly 3 records.
        DWORD members = 0;
        // A member chain stored as its definition is one record.
        for (const entity* m = g->memberHead; m && m != ListHeadMark(); m = m->next) {
            if (const entity* end = UnchangedChainEnd(m))
                m = end;
            ++members;
        }
        // A bit is stored only if its record exists. With flags 5 and no record for bit 2, 1 is
        // written. The flagged records follow the members and are not part of their count.
        BYTE flags = 0;
        for (int bit = 0; bit < 4; ++bit) {
            if ((g->flags & (1 << bit)) && g->flagRecords[bit])
                flags = static_cast<BYTE>(flags | (1 << bit));
        }
        Put8(kRecGroup);
        PutPrefix(r, r->style);
        PutDouble(g->x);
        PutDouble(g->y);
        Put32(members);
        Put8(flags);
        ++m_depth;
        bool ok = true;
        // A chain moves m to its last link, and the loop's step then continues behind it. Failures
        // are gathered in ok instead of returning at once, so the depth below is restored on every
        // way out of the loops.
        for (const entity* m = g->memberHead; ok && m && m != ListHeadMark(); m = m->next)
            ok = PutUnchangedChain(m) ? m_chainOk : DataBufSet(m);
        for (int bit = 0; ok && bit < 4; ++bit) {
            if (flags & (1 << bit))
                ok = DataBufSet(g->flagRecords[bit]);
        }
        --m_depth;
        return ok;
    }
    case kRecRaisedMark: {
        const auto* m = static_cast<const RaisedMarkRecord*>(r);
        if (!m->text)
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_RAISED_MARK_WITHOUT_TEXT));
        Put8(kRecRaisedMark);
        PutPrefix(r, r->style);
        for (double v : m->values)
            PutDouble(v);
        Put8(m->byte1);
        // The range covers all 16-bit heights, so a raised mark's text is not held to the limits
        // of an ordinary one.
        return PutTextBody(m->text, -32768, 32767);
    }
    case kRecObjectFrame: {
        const auto* f = static_cast<const ObjectFrameRecord*>(r);
        // This kind has no layer, attr or style bytes: the rectangle's values follow the type byte
        // directly.
        Put8(kRecObjectFrame);
        for (double v : f->rect)
            PutDouble(v);
        return PutFixed(f->text, 256, 256);
    }
    case kRecRectangle: {
        Put8(kRecRectangle);
        PutPrefix(r, r->style);
        for (double v : static_cast<const RectangleRecord*>(r)->values)
            PutDouble(v);
        return true;
    }
    case kRecByteBlock: {
        const auto* k = static_cast<const ByteBlockRecord*>(r);
        if (k->byteCount > 0 && !k->bytes)
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_BYTE_BLOCK_WITHOUT_BYTES));
        Put8(kRecByteBlock);
        PutPrefix(r, r->style);
        Put32(k->byteCount);
        PutBytes(k->bytes, k->byteCount);
        return true;
    }
    default: {
        // Nothing has been written for the record at this point, and the message names its type
        // number.
        return Fail(KvLibraryFormat(L"KVFILE", IDS_KVFILE_RECORD_NOT_WRITABLE, static_cast<int>(r->type)));
    }
    }
}

// Uses TextLength as the writer does, so a text with a length but a null pointer counts as empty
// here too and is left out.
bool CRecordWriter::IsSkipped(const entity* r)
{
    if (r->type == kRecText) {
        const auto* t = static_cast<const TextRecord*>(r);
        return TextLength(t->text, t->textLength) == 0;
    }
    if (r->type == kRecCircularText) {
        const auto* t = static_cast<const CircularTextRecord*>(r);
        return TextLength(t->text, t->textLength) == 0;
    }
    if (r->type == kRecGroup) {
        // A group without members is left out: the reader drops a group of
        // count 0 and would then read its flagged records as ordinary ones.
        const auto* g = static_cast<const GroupRecord*>(r);
        return !g->memberHead || g->memberHead == ListHeadMark();
    }
    return false;
}

// The count is of records stored, not of list entries: a skipped record adds nothing and an
// unchanged chain of four links adds 1. After a failure it holds the records completed before the
// failing one.
bool CRecordWriter::DataWriteLoop(const entity* head, DWORD& written)
{
    written = 0;
    for (const entity* r = head; r && r != ListHeadMark(); r = r->next) {
        if (IsSkipped(r))
            continue;
        // The two outcomes must be told apart: a chain that was handled reports through m_chainOk,
        // while any other record is still to be written by DataBufSet.
        if (PutUnchangedChain(r) ? !m_chainOk : !DataBufSet(r))
            return false;
        ++written;
    }
    return true;
}

// Stores the flagged entries of a selection. A null array is an empty selection and succeeds with
// a count of 0.
bool CRecordWriter::SearchDataWriteLoop(const search* array, int count, DWORD& written)
{
    written = 0;
    for (int i = 0; array && i < count; ++i) {
        const entity* r = array[i].record;
        if (!array[i].flag || !r)
            continue;
        if (r->type == kRecLine) {
            // A line record holds only its end point; its start is the point of the record before
            // it. The first record of a list has no such predecessor, so prev is not used for it,
            // and a line without a usable start is left out without failing.
            const entity* before = IsListHead(r) ? nullptr : r->prev;
            if (!before || (before->type != kRecPenMove && before->type != kRecLine))
                continue;
            // The start point goes as a pen move, made on a copy.
            LineRecord start = *static_cast<const LineRecord*>(before);
            // The type is changed on the copy alone, so a preceding line stays a line in the
            // document.
            start.type = kRecPenMove;
            if (!DataBufSet(&start) || !DataBufSet(r))
                return false;
            // Every selected line carries its own start, even when the line before it is selected
            // too, so three connected lines are stored as 6 records.
            written += 2;
            continue;
        }
        if (IsSkipped(r))
            continue;
        // Links of a dimension chain are stored singly here, since a selection may hold only some
        // of them and the definition would restore them all.
        if (!DataBufSet(r))
            return false;
        ++written;
    }
    return true;
}
