// The record encoder of the second family's pages.
#include "fileformats/rawfile/FileRW.h"

#include "fileformats/kvfile/RecordNumbers.h"
#include "fileformats/rawfile/Utf16Fields.h"
#include "platform/core/CodePage.h"
#include "platform/core/LibraryText.h"
#include "resources/ids/rawfile.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Pi over 180 cut off after nine decimals, so a turn of 90 degrees is 1.57079628 radians and its
// cosine is about 0.00000005, not 0. A more exact constant would change the last digits of stored
// text positions.
constexpr double kDegree = 0.017453292;

// The whole counted text, null characters and all: what was read is written
// back as it was.
std::wstring CountedText(const wchar_t* text, int length)
{
    // A null pointer and a zero or negative length all come back as an empty string, which is the
    // result DataListSet tests for when it leaves out texts.
    if (!text || length <= 0)
        return {};
    return std::wstring(text, static_cast<std::size_t>(length));
}

// Stops at the first null character or at the end of the array, whichever comes first, so an array
// filled to its last element needs no terminator.
template <std::size_t N>
std::wstring FixedText(const wchar_t (&text)[N])
{
    std::size_t n = 0;
    while (n < N && text[n] != 0)
        ++n;
    return std::wstring(text, n);
}

// Layers 1 to 256 pass unchanged. Both 0 and anything above 256 become 1, so 256 stays 256 while
// 300 is stored as 1.
unsigned RepairedLayer(unsigned layer)
{
    return (layer == 0 || layer > 256) ? 1 : layer;
}

// Rotates the point in place about the centre, from the x axis towards the y axis for positive
// degrees. With centre (0, 0), the point (0, 10) turned by 90 degrees lands on (-10, 0), apart
// from rounding.
void Turn(double* point, const double* centre, double degrees)
{
    // An exact zero leaves the coordinates bit for bit as they were; subtracting and adding the
    // centre could already round them.
    if (degrees == 0.0)
        return;
    const double a = degrees * kDegree;
    // Both differences are taken before the point is overwritten, because each new coordinate
    // needs both old ones.
    const double dx = point[0] - centre[0];
    const double dy = point[1] - centre[1];
    point[0] = centre[0] + dx * std::cos(a) - dy * std::sin(a);
    point[1] = centre[1] + dx * std::sin(a) + dy * std::cos(a);
}

// 0 and 3 share the code 2, and other values drop by one: 1 gives 0, 2 gives 1 and 4 gives 3. The
// mapping cannot be undone from the code alone, since 0 and 3 look alike afterwards.
int AlignmentCode(short extra3)
{
    return (extra3 == 0 || extra3 == 3) ? 2 : extra3 - 1;
}

// Modes 2 and 3 jump to 5 and 6, and an unknown mode is stored like mode 1 instead of failing the
// record.
int PlacementCode(short placeMode)
{
    switch (placeMode) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 5;
    case 3: return 6;
    default: return 1;
    }
}

// Several values fold into one code, such as 1, 9 and 10 into 6. A value without a case becomes 0,
// so a paint record is not refused for its fill.
int FillCode(short extra2)
{
    switch (extra2) {
    case 1: case 9: case 10: return 6;
    case 2: case 7: case 8: return 3;
    case 3: return 5;
    case 4: return 4;
    case 5: return 2;
    case 6: return 1;
    default: return 0;
    }
}

}  // namespace

// The type-10 layout without its check byte, from the record's values; the
// record itself is not moved.
void CFileRW::EncodeText(const TextRecord& t, unsigned layer, int& p)
{
    const std::u16string text = WideToUtf16(CountedText(t.text, t.textLength));
    double pos[2] = {t.x, t.y};
    if (t.textFrame != 0) {
        // Mode 1 moves the anchor up by one text height in the text's own direction: the shift is
        // made unrotated and then turned about the old anchor. For height 10 at 90 degrees, (0, 0)
        // first becomes (0, 10) and then (-10, 0).
        if (t.textMode == 1) {
            double top[2] = {pos[0], pos[1] + t.height};
            Turn(top, pos, t.angle);
            pos[0] = top[0];
            pos[1] = top[1];
        }
        // A negative d means no sideways shift, which is what alignments other than 0, 2 and 3
        // keep. For height 10, alignment 2 gives 0.3; alignments 0 and 3 give 0.6 at width ratio
        // 1.0 but 2.0 at ratio 0.8.
        double d = -1.0;
        if (t.extra[3] == 2)
            d = t.height * 0.03;
        else if (t.extra[3] == 0 || t.extra[3] == 3)
            d = t.textWidthRatio >= 1.0 ? t.height * 0.06 : (1.0 - t.textWidthRatio) * t.height;
        if (d >= 0.0) {
            // The shift runs backwards along the baseline. It is turned about the anchor as the
            // mode 1 step left it, so the two steps add up and their order matters.
            double moved[2] = {pos[0] - d, pos[1]};
            Turn(moved, pos, t.angle);
            pos[0] = moved[0];
            pos[1] = moved[1];
        }
    }
    double pitch = t.textPitchRatio;
    if (t.textPitchRatio > 0.0 && t.textFrame == 0 && !text.empty()) {
        // One lead-like unit anywhere keeps the pitch as it is. Otherwise the pitch is halved and
        // divided by the width ratio: 0.4 at ratio 0.8 is stored as 0.25. Framed and empty texts
        // skip this.
        bool halfWidth = true;
        for (char16_t u : text)
            if (IsLeadLike(u))
                halfWidth = false;
        if (halfWidth)
            pitch = t.textPitchRatio * 0.5 / t.textWidthRatio;
    }
    // The head gets style 0 because the text's own style is written further down as a double.
    PutHead(p, kRecText, 0, t.attr, layer);
    PutZeros(p, 4 + 3);
    for (int i = 0; i < 4; ++i)
        PutDouble(p, 0.0);
    PutDouble(p, pos[0]);
    PutDouble(p, pos[1]);
    PutByte(p, t.textFrame);
    PutByte(p, t.textMode);
    PutByte(p, AlignmentCode(t.extra[3]));
    // Style 0 is stored as 10.0; other styles go out as their own value.
    PutDouble(p, t.style == 0 ? 10.0 : static_cast<double>(t.style));
    PutDouble(p, t.height);
    PutDouble(p, t.angle);
    PutDouble(p, t.textSlant);
    PutDouble(p, t.textWidthRatio);
    PutDouble(p, pitch);
    PutZeros(p, 3);
    // The count is in UTF-16 units and has 16 bits. This method cannot report a failure, so
    // callers must refuse texts above 0xFFFF units before they call it, as both the text and the
    // dimension case do.
    PutU16(p, static_cast<int>(text.size()));
    PutUtf16(p, text);
    // Face name and character set come from the writer's own members, not from the record, so the
    // texts encoded with the same settings share them.
    PutFixedUtf16(p, m_FaceName.str(), 30);
    PutByte(p, m_CharSet);
}

// Writes one complete record of type 14 in place of a pen move and its line, keeping only a point
// and a direction in radians. It adds its own check and count, so the caller must not add them
// again, and two source records raise the count by one.
void CFileRW::LongLineDataSet(const simple& head, double x, double y, double angle, int& p)
{
    const int start = p;
    PutHead(p, 14, head.style, head.attr, RepairedLayer(head.layer));
    PutZeros(p, 4);
    PutDouble(p, x);
    PutDouble(p, y);
    PutDouble(p, angle);
    PutCheck(start, p);
    ++m_WrittenCount;
}

// Encodes one record at p and returns 1, or 0 with the reason in m_LastError when its own tests
// fail; a null record gives 0 and leaves the message alone. Tests on a record's counts and
// pointers come before its head is put, so a damaged record adds no bytes. With check equal to 1
// the record is closed and counted; other values leave its bytes bare.
int CFileRW::DataBufSet(entity* record, int& p, int check)
{
    if (!record)
        return 0;
    const entity& r = *record;
    switch (r.type) {
    case kRecTable:
    case kRecBlock:
    case kRecPointList:
        // A chart is drawn as a run of separate lines and texts, which cannot stand as the body of
        // one enclosing record.
        if (check != 1)
            return Refuse(record, KvLibraryText(L"Rawfile", IDS_RAWFILE_CHART_CANNOT_BE_WRITTEN_INSIDE_ANOTHER_RECORD));
        // This has to come before the drawing, because the draw methods return nothing and index
        // the sign tables without a test of their own.
        if (!CheckChartRecord(record))
            return 0;
        if (r.type == kRecTable)
            ActionDraw(record, p);
        else if (r.type == kRecBlock)
            CycleCommentDraw(record, p);
        else
            CycleLineDraw(record, p);
        // Leaves before the shared PutCheck at the end, which closes one single record from its
        // start.
        return 1;
    case kRecAttributeSheet:
    case kRecCodePair:
    case kRecLabelledValue:
    case kRecMemoNoStrokes:
    case kRecGroup:
    case kRecRaisedMark:
    case kRecRectangle:
        // Refused, not passed over: a page written without them would be
        // reported saved while its groups, memos and sheets were lost.
        return Refuse(record, KvLibraryText(L"Rawfile", IDS_RAWFILE_FILE_FAMILY_HAS_NO_PLACE_FOR));
    default:
        break;
    }
    // Runs before the first byte is put, and supplies the text for the refusal. Chart records have
    // already returned above and do not pass through this test.
    const wchar_t* unreadable = nullptr;
    if (!RecordNumbersReadable(r, &unreadable))
        return Refuse(record, unreadable);
    // The Put calls move p along, so the beginning is kept here for the check at the end.
    const int start = p;
    const unsigned layer = RepairedLayer(r.layer);
    // The head with the type code the record is stored under.
    auto head = [&](int type, int style) {
        PutHead(p, type, style, r.attr, layer);
    };
    switch (r.type) {
    case kRecPenMove:
    case kRecLine: {
        const auto& l = static_cast<const LineRecord&>(r);
        head(r.type, r.style);
        // Both branches fill four bytes, so a pen move and a line have the same length; only the
        // line uses the first byte.
        if (r.type == kRecLine) {
            PutByte(p, r.extra[0]);
            PutZeros(p, 3);
        } else {
            PutZeros(p, 4);
        }
        PutDouble(p, l.x);
        PutDouble(p, l.y);
        PutByte(p, l.lineEtc);
        break;
    }
    case kRecCircle: {
        const auto& c = static_cast<const CircleRecord&>(r);
        head(r.type, r.style);
        PutZeros(p, 4);
        PutDouble(p, c.x);
        PutDouble(p, c.y);
        // The radius is stored in two fields, followed by a zero. The arc starts with the same
        // five doubles and then adds its angles.
        PutDouble(p, c.radius);
        PutDouble(p, c.radius);
        PutDouble(p, 0.0);
        PutByte(p, r.extra[2]);
        PutByte(p, r.extra[3]);
        break;
    }
    case kRecArc: {
        const auto& a = static_cast<const ArcRecord&>(r);
        head(r.type, r.style);
        PutZeros(p, 4);
        PutDouble(p, a.x);
        PutDouble(p, a.y);
        PutDouble(p, a.radius);
        PutDouble(p, a.radius);
        PutDouble(p, 0.0);
        PutDouble(p, a.startAngle);
        PutDouble(p, a.sweepAngle);
        PutByte(p, r.extra[3]);
        break;
    }
    case kRecPolyline:
    case kRecPaint: {
        const auto& l = static_cast<const PolylineRecord&>(r);
        // No points with a null pointer is a valid, empty outline. A negative count, or a count
        // without an array, is refused.
        if (l.pointCount < 0 || (l.pointCount > 0 && !l.points)) {
            m_LastError = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_DAMAGED_POINTS, static_cast<int>(r.type));
            return 0;
        }
        head(r.type, r.style);
        PutZeros(p, 4);
        PutDouble(p, l.x);
        PutDouble(p, l.y);
        // Paint has four more bytes than a polyline between the position and the point count.
        if (r.type == kRecPaint) {
            PutByte(p, FillCode(r.extra[2]));
            PutByte(p, r.extra[3]);
            PutZeros(p, 2);
        }
        PutU16(p, l.pointCount);
        PutPoints(p, l.points, l.pointCount);
        break;
    }
    case kRecValuePair: {
        const auto& v = static_cast<const ValuePairRecord&>(r);
        head(r.type, r.style);
        PutByte(p, r.extra[0]);
        PutZeros(p, 3);
        PutDouble(p, v.values[0]);
        PutDouble(p, v.values[1]);
        break;
    }
    case kRecText: {
        const auto& t = static_cast<const TextRecord&>(r);
        // Tested here because EncodeText has no way to fail. The length is measured after
        // conversion to UTF-16, since that is the number the 16-bit field holds.
        if (Utf16Length(CountedText(t.text, t.textLength)) > 0xFFFF)
            return Refuse(record, KvLibraryText(L"Rawfile", IDS_RAWFILE_TEXT_TOO_LONG));
        EncodeText(t, layer, p);
        break;
    }
    case kRecCircularText: {
        const auto& t = static_cast<const CircularTextRecord&>(r);
        const std::u16string text = WideToUtf16(CountedText(t.text, t.textLength));
        if (text.size() > 0xFFFF)
            return Refuse(record, KvLibraryText(L"Rawfile", IDS_RAWFILE_TEXT_TOO_LONG));
        // Style 0 in the head, as for plain text, but the style below goes out without the change
        // from 0 to 10. Position and pitch are stored unadjusted too.
        head(r.type, 0);
        PutZeros(p, 4);
        PutDouble(p, t.x);
        PutDouble(p, t.y);
        PutByte(p, t.textFrame);
        PutByte(p, t.textMode);
        PutByte(p, AlignmentCode(r.extra[3]));
        PutByte(p, r.extra[2]);
        PutDouble(p, r.style);
        PutDouble(p, t.height);
        PutDouble(p, t.angle);
        PutDouble(p, t.textSlant);
        PutDouble(p, t.textWidthRatio);
        PutDouble(p, t.textPitchRatio);
        PutDouble(p, t.values[2]);
        PutDouble(p, t.values[3]);
        PutDouble(p, t.values[4]);
        PutU16(p, static_cast<int>(text.size()));
        PutUtf16(p, text);
        PutFixedUtf16(p, m_FaceName.str(), 30);
        PutByte(p, m_CharSet);
        break;
    }
    case kRecDimension2: {
        const auto& d = static_cast<const dimension2&>(r);
        // The same rule as for polylines: an empty list may have a null pointer, a filled one may
        // not.
        if (d.pointCount < 0 || (d.pointCount > 0 && !d.points)) {
            m_LastError = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_DAMAGED_POINTS, 12);
            return 0;
        }
        head(kRecDimension2, r.style);
        PutZeros(p, 4);
        PutByte(p, d.inchUnits);
        PutByte(p, d.keepZeroFraction);
        PutU16(p, r.extra[2]);
        PutPoints(p, d.textPos, 1);
        PutPoints(p, d.pickPoint, 1);
        PutByte(p, PlacementCode(d.placeMode));
        PutDouble(p, d.extGap);
        PutDouble(p, d.lineOffset);
        PutDouble(p, d.extOver);
        PutDouble(p, d.minInside);
        PutU16(p, d.textHeight);
        PutU16(p, d.decimals);
        PutDouble(p, d.arrowLength);
        PutByte(p, d.kind);
        PutByte(p, d.kind2);
        PutFixedUtf16(p, FixedText(d.textA), 20);
        PutByte(p, d.flagA2);
        PutByte(p, d.offsetByPick);
        PutByte(p, d.isometric);
        PutByte(p, d.isoFlip);
        PutPoints(p, d.refPoint, 1);
        PutDouble(p, d.arcRadius);
        PutDouble(p, d.arcStart);
        PutDouble(p, d.arcSweep);
        PutDouble(p, d.scale);
        PutU16(p, d.pointCount);
        PutPoints(p, d.points, d.pointCount);
        break;
    }
    case kRecDimension: {
        const auto& d = static_cast<const DimensionRecord&>(r);
        if (d.pointCount < 0 || (d.pointCount > 0 && !d.points)) {
            m_LastError = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_DAMAGED_POINTS, 13);
            return 0;
        }
        // The value text is encoded in the middle of the body by EncodeText, which cannot fail, so
        // its length is tested before the head is put.
        if (d.text && Utf16Length(CountedText(d.text->text, d.text->textLength)) > 0xFFFF)
            return Refuse(record, KvLibraryText(L"Rawfile", IDS_RAWFILE_VALUE_TEXT_TOO_LONG));
        // Stored under the code of the dimension without text.
        head(kRecDimension2, r.style);
        PutZeros(p, 4);
        PutPoints(p, d.textPos, 1);
        PutPoints(p, d.pickPoint, 1);
        PutByte(p, PlacementCode(d.placeMode));
        PutDouble(p, d.extGap);
        PutDouble(p, d.lineOffset);
        PutDouble(p, d.extOver);
        PutDouble(p, d.minInside);
        PutU16(p, d.decimals);
        PutDouble(p, d.arrowLength);
        PutByte(p, d.inchUnits);
        PutByte(p, d.keepZeroFraction);
        PutDouble(p, r.extra[2]);
        // Kinds above 6 move down by two, so 7 is stored as 5 and 8 as 6, the same bytes as kinds
        // 5 and 6 themselves. kindHigh is written separately further down.
        PutByte(p, d.kind > 6 ? d.kind - 2 : d.kind);
        PutFixedUtf16(p, FixedText(d.textA), 20);
        PutDouble(p, 0.4);
        PutByte(p, d.offsetByPick);
        PutByte(p, d.isometric);
        PutByte(p, d.isoFlip);
        PutByte(p, d.kindHigh);
        PutPoints(p, d.refPoint, 1);
        PutDouble(p, d.arcRadius);
        PutDouble(p, d.arcStart);
        PutDouble(p, d.arcSweep);
        PutDouble(p, d.scale);
        PutU16(p, d.pointCount);
        PutPoints(p, d.points, d.pointCount);
        PutDouble(p, d.textGap);
        PutByte(p, d.endFlag1);
        PutByte(p, d.endFlag2);
        // The layout has a text body in the middle whether or not the dimension has a text. It
        // gets no check of its own; the dimension's check is put after the whole record.
        if (d.text) {
            EncodeText(*d.text, RepairedLayer(d.text->layer), p);
        } else {
            // A zeroed record keeps the layout whole: the position stays at 0, the style becomes
            // 10.0 and the character count is 0. It takes the layer of the dimension.
            TextRecord empty{};
            empty.type = kRecText;
            EncodeText(empty, layer, p);
        }
        // The low four bits are dropped, so 0x35 is stored as 3.
        PutByte(p, r.extra[0] >> 4);
        PutZeros(p, 32);
        break;
    }
    case kRecSymbol: {
        const auto& s = static_cast<const SymbolRecord&>(r);
        // The name length must fit its 16-bit field, and name and entries may be null only when
        // their counts are 0.
        if (s.nameLength < 0 || s.nameLength > 0xFFFF || (s.nameLength > 0 && !s.name) || s.entryCount < 0 ||
            (s.entryCount > 0 && !s.entries)) {
            m_LastError = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_DAMAGED_ENTRIES, 20);
            return 0;
        }
        head(r.type, r.style);
        PutZeros(p, 4);
        PutDouble(p, s.x);
        PutDouble(p, s.y);
        PutU16(p, s.symbolValue);
        PutDouble(p, s.symbolValue2);
        PutDouble(p, s.symbolValue3);
        PutByte(p, r.extra[2]);
        PutU16(p, r.extra[0]);
        PutU16(p, r.extra[1]);
        PutDouble(p, r.extra[3]);
        PutU16(p, s.nameLength);
        PutU16(p, s.entryCount);
        // The name goes out as one byte per character, unlike the UTF-16 texts of the other
        // records, so nameLength is also its size in bytes.
        for (int i = 0; i < s.nameLength; ++i)
            PutByte(p, static_cast<BYTE>(s.name[i]));
        // Each entry packs two signed 16-bit numbers, the low half first. 0xFFFE0003 is written as
        // 3.0 and -2.0; without the casts to a signed type the second would come out as 65534.
        for (int i = 0; i < s.entryCount; ++i) {
            PutDouble(p, static_cast<std::int16_t>(s.entries[i] & 0xFFFF));
            PutDouble(p, static_cast<std::int16_t>(s.entries[i] >> 16));
        }
        break;
    }
    case kRecPoint: {
        const auto& pt = static_cast<const PointRecord&>(r);
        head(r.type, r.style);
        PutZeros(p, 4);
        PutDouble(p, pt.x);
        PutDouble(p, pt.y);
        break;
    }
    case kRecMemo: {
        const auto& m = static_cast<const MemoRecord&>(r);
        if (m.strokeCount > 1280 || (m.strokeCount > 0 && !m.strokes)) {
            m_LastError = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_DAMAGED_STROKES, 61);
            return 0;
        }
        // A separate pass over the strokes before the head, so that a bad last stroke does not
        // leave half a memo behind.
        for (DWORD i = 0; i < m.strokeCount; ++i)
            if (m.strokes[i].pointCount > 0 && !m.strokes[i].values) {
                m_LastError = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_DAMAGED_STROKES, 61);
                return 0;
            }
        head(r.type, r.style);
        PutZeros(p, 4);
        for (double v : m.values)
            PutDouble(p, v);
        PutFixedUtf16(p, FixedText(m.text), 1280);
        PutU32(p, m.strokeCount);
        for (DWORD i = 0; i < m.strokeCount; ++i) {
            const MemoStroke& s = m.strokes[i];
            PutU32(p, s.pointCount);
            PutU32(p, s.value1);
            PutU32(p, s.value2);
            // pointCount counts pairs, so a stroke of 3 points has 6 values to write.
            for (DWORD k = 0; k < 2 * s.pointCount; ++k)
                PutU32(p, static_cast<std::uint32_t>(s.values[k]));
        }
        break;
    }
    case kRecPlacedItemA: {
        const auto& a = static_cast<const PlacedItemARecord&>(r);
        const std::u16string text = WideToUtf16(CountedText(a.text, a.textLength));
        if (text.size() > 0xFFFF)
            return Refuse(record, KvLibraryText(L"Rawfile", IDS_RAWFILE_TEXT_TOO_LONG));
        // Stored under the code 100, not under the record's own type; the second placed item below
        // uses 101 in the same way.
        head(100, r.style);
        PutZeros(p, 4);
        for (double v : a.values)
            PutDouble(p, v);
        for (int i = 0; i < 3; ++i)
            PutByte(p, a.bytes[i]);
        for (BYTE b : a.bytes2)
            PutByte(p, b);
        PutU16(p, r.extra[2]);
        PutDouble(p, a.value5);
        for (BYTE b : a.bytes3)
            PutByte(p, b);
        PutU16(p, a.short1);
        PutDouble(p, a.values2[0]);
        PutDouble(p, a.values2[1]);
        PutU16(p, a.short2);
        PutU32(p, a.number);
        PutByte(p, a.byte1);
        PutU16(p, a.short3);
        PutU16(p, static_cast<int>(text.size()));
        PutUtf16(p, text);
        break;
    }
    case kRecPlacedItemB: {
        const auto& b = static_cast<const PlacedItemBRecord&>(r);
        const std::u16string text = WideToUtf16(CountedText(b.text, b.textLength));
        if (text.size() > 0xFFFF)
            return Refuse(record, KvLibraryText(L"Rawfile", IDS_RAWFILE_TEXT_TOO_LONG));
        head(101, r.style);
        PutZeros(p, 4);
        for (double v : b.values)
            PutDouble(p, v);
        for (BYTE v : b.bytes)
            PutByte(p, v);
        PutU16(p, r.extra[2]);
        PutDouble(p, b.values2[0]);
        PutDouble(p, b.values2[1]);
        for (BYTE v : b.bytes3)
            PutByte(p, v);
        PutU16(p, b.short1);
        PutDouble(p, b.values3[0]);
        PutDouble(p, b.values3[1]);
        PutU16(p, b.short2);
        PutU32(p, b.number);
        PutByte(p, b.byte1);
        PutU16(p, b.short3);
        PutU16(p, static_cast<int>(text.size()));
        PutUtf16(p, text);
        break;
    }
    case kRecObjectFrame: {
        const auto& o = static_cast<const ObjectFrameRecord&>(r);
        // No head: the type byte alone.
        PutByte(p, kRecObjectFrame);
        for (double v : o.rect)
            PutDouble(p, v);
        PutFixedUtf16(p, FixedText(o.text), 256);
        break;
    }
    default:
        // Byte blocks have no case in this switch; DataListSet hands them to ByteBlockDataSet
        // instead.
        m_LastError = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_UNKNOWN_KIND, static_cast<int>(r.type));
        return 0;
    }
    // A record without this step is not counted, so m_WrittenCount follows the closed records
    // only.
    if (check == 1) {
        PutCheck(start, p);
        ++m_WrittenCount;
    }
    return 1;
}

// Encodes a linked list in order and stops with 0 at the first record that fails. p is not set
// back then, so the buffer holds only the records before the failure and must not be taken for a
// full page.
int CFileRW::DataListSet(entity* head, int& p, bool longLines)
{
    for (entity* r = head; r; r = r->next) {
        if (longLines && r->type == kRecPenMove && r->next && r->next->type == kRecLine) {
            const auto& move = static_cast<const LineRecord&>(*r);
            const auto& segment = static_cast<const LineRecord&>(*r->next);
            const double dx = segment.x - move.x, dy = segment.y - move.y;
            // Only a pen move directly followed by a line is considered. From (0, 0) to (30000,
            // 40000) the length is 50000, so the pair becomes one record at (15000, 20000) with an
            // angle of about 0.927.
            if (segment.lineEtc != 0 && std::hypot(dx, dy) > 39990.0) {
                double angle = std::atan2(dy, dx);
                // atan2 gives negative angles for downward lines. Adding a full turn brings them
                // to the range from 0 to two pi: straight down goes from -1.571 to 4.712.
                if (angle < 0.0)
                    angle += 2.0 * std::numbers::pi;
                LongLineDataSet(segment, (move.x + segment.x) * 0.5, (move.y + segment.y) * 0.5, angle, p);
                // Steps over the line as well; the loop then moves on to the record after it.
                // Without this the line would be written a second time.
                r = r->next;
                continue;
            }
        }
        if (r->type == kRecText) {
            const auto& t = static_cast<const TextRecord&>(*r);
            // An empty text is left out without an error and is not counted. The test has to come
            // before DataBufSet, which would encode it.
            if (CountedText(t.text, t.textLength).empty())
                continue;
        }
        if (r->type == kRecCircularText) {
            const auto& t = static_cast<const CircularTextRecord&>(*r);
            if (CountedText(t.text, t.textLength).empty())
                continue;
        }
        if (r->type == kRecByteBlock) {
            if (!ByteBlockDataSet(r, p))
                return 0;
            continue;
        }
        if (!DataBufSet(r, p, 1))
            return 0;
    }
    return 1;
}

int CFileRW::ByteBlockDataSet(const entity* record, int& p)
{
    const auto& b = static_cast<const ByteBlockRecord&>(*record);
    // The limit keeps the count within an int for the casts below. Zero bytes with a null pointer
    // is valid.
    if ((b.byteCount > 0 && !b.bytes) || b.byteCount > 0x40000000u) {
        m_LastError = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_DAMAGED_BYTE_COUNT, 202);
        return 0;
    }
    // Stored under the code of the object frame, with a head.
    const int start = p;
    PutHead(p, kRecObjectFrame, record->style, record->attr, RepairedLayer(record->layer));
    PutZeros(p, 4);
    PutU32(p, b.byteCount);
    if (b.byteCount > 0) {
        // Reserve makes room at p but p is moved by hand afterwards. The copy is skipped for an
        // empty block, whose pointer may be null.
        std::memcpy(Reserve(p, static_cast<int>(b.byteCount)), b.bytes, b.byteCount);
        p += static_cast<int>(b.byteCount);
    }
    PutCheck(start, p);
    ++m_WrittenCount;
    return 1;
}
