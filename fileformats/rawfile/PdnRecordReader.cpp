// The records of a "#PDN" page, decoded layout by layout.
#include "fileformats/rawfile/PdnRecordReader.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/rawfile/Utf16Fields.h"
#include "platform/core/CheckedNumber.h"
#include "platform/core/CodePage.h"
#include "platform/core/LibraryText.h"
#include "resources/ids/rawfile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// DecodeText repeats the writer's turns and compares the results bit for bit, so different digits
// here would change the positions it recovers.
constexpr double kRadiansPerDegree = 0.017453292;
// Codes a page stores that no memory record carries.
constexpr int kStoredLongLine = 14;
constexpr int kStoredPlacedItemA = 100;  // written from 104
constexpr int kStoredPlacedItemB = 101;  // written from 105
// Half the length of the line that stands for a long line: the pair is just
// longer than the 39990 above which the writer makes a long line of it.
constexpr double kLongLineHalf = 20000.0;

// Lets a decoder return early or throw with a half-filled record, which is then freed through
// FreeRecord along with its holder.
struct RecordDeleter {
    void operator()(entity* record) const { FreeRecord(record); }
};
using Owned = std::unique_ptr<entity, RecordDeleter>;

// The bytes of one record, pulled from the stream only as far as the
// record's layout says they are needed.
struct RecordBytes {
    // One object serves one stored record. Offsets count from the record's type byte, and Need has
    // to cover an offset before an accessor reads it, as the accessors do not check. Growing b can
    // move it, so pointers into it do not outlast a Need.
    explicit RecordBytes(CPageStream& s) : stream(s) {}

    CPageStream& stream;
    std::vector<BYTE> b;
    // Stays -1 when the page ends before the record begins; ReadRecords chooses its message by
    // that.
    int type = -1;  // the stored type code, once read
    CString why;
    // Mutable because Narrowed sees the record as const. Decoding goes on after it is set, and
    // DecodeRecord refuses the record at the end.
    mutable bool badNumber = false;  // a number did not fit its member

    // Returns false in every case, so that a decoder can set the reason and leave in one
    // statement.
    bool Fail(const wchar_t* text)
    {
        why = text;
        return false;
    }
    // Makes the first total bytes of the record available.
    bool Need(std::uint64_t total)
    {
        // Totals count from the record's start, not from the last call: with 10 bytes held,
        // Need(32) reads 22 more and Need(8) reads none.
        if (total <= b.size())
            return true;
        // The length is compared with what the page still holds before b grows, so a damaged count
        // cannot ask for a huge buffer.
        const std::uint64_t more = total - b.size();
        if (more > stream.Remaining())
            return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_RUNS_PAST_END_PAGE));
        const std::size_t had = b.size();
        b.resize(static_cast<std::size_t>(total));
        if (!stream.Read(b.data() + had, static_cast<std::size_t>(more)))
            return Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_PAGE_CANNOT_BE_READ));
        return true;
    }
    bool Sums(std::size_t at) const
    {
        // The check byte is the sum of the bytes before it, modulo 256. Bytes 200 and 100 add up
        // to 300, so 44 must follow.
        unsigned sum = 0;
        for (std::size_t i = 0; i < at; ++i)
            sum += b[i];
        return static_cast<BYTE>(sum) == b[at];
    }
    // The check byte at at, after every byte before it (Need(at + 1) first).
    bool CheckAt(std::size_t at) { return Sums(at) || Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_CHECK_BYTE_DOES_NOT_MATCH)); }
    BYTE operator[](std::size_t at) const { return b[at]; }
    signed char S8(std::size_t at) const { return static_cast<signed char>(b[at]); }
    unsigned U16(std::size_t at) const { return ReadLeU16(b.data() + at); }
    short I16(std::size_t at) const { return ReadLe16(b.data() + at); }
    std::uint32_t U32(std::size_t at) const { return ReadLeU32(b.data() + at); }
    double D(std::size_t at) const { return ReadLeDouble(b.data() + at); }
    // The count is in points, two doubles each, so dst needs room for 2 * count values and the
    // source covers 16 * count bytes.
    void Points(std::size_t at, double* dst, std::size_t count) const
    {
        for (std::size_t i = 0; i < 2 * count; ++i)
            dst[i] = D(at + 8 * i);
    }
    std::u16string Units(std::size_t at, std::size_t count) const
    {
        std::u16string units(count, u'\0');
        for (std::size_t i = 0; i < count; ++i)
            units[i] = static_cast<char16_t>(U16(at + 2 * i));
        return units;
    }
};

// The cast is unchecked, so T must be the class that NewRecord creates for this type code. The
// holder owns the record, and the reference is good as long as the record lives.
template <class T>
T& Make(Owned& holder, WORD type)
{
    holder.reset(NewRecord(type));
    return static_cast<T&>(*holder);
}

// Numbers the writer widened to doubles, back into their members; a value
// that is no number or lies outside the member (only a damaged page has
// one) marks the record as damaged.
template <class T>
T Narrowed(const RecordBytes& in, double v)
{
    T out = 0;
    if (!KvTruncate(v, out))
        in.badNumber = true;
    return out;
}

// A counted text of n UTF-16 units as a new[] buffer; null for none.
wchar_t* CountedText(const std::u16string& units, std::size_t& length)
{
    // The length reported is that of the converted text, without the terminator, and may differ
    // from the number of stored units. An empty text gives null and length 0. The caller takes
    // over the array.
    const std::wstring text = Utf16ToWide(units);
    length = text.size();
    if (text.empty())
        return nullptr;
    auto* out = new wchar_t[text.size() + 1];
    std::wmemcpy(out, text.c_str(), text.size() + 1);
    return out;
}

// Layers are stored from 0 and kept from 1, so a stored 255 becomes layer 256. A nonzero at reads
// the head of a text embedded in a dimension.
void TakeHead(entity& r, const RecordBytes& in, std::size_t at = 0)
{
    r.style = in.S8(at + 1);
    r.attr = in.S8(at + 2);
    r.layer = in[at + 3] + 1u;
}

// Bytes 4 and 5 hold the fixed values 1 and 0 in a common head. DecodeFrameOrBlock also uses this
// to tell a byte block from a frame.
bool HeadHolds(const RecordBytes& in, std::size_t at = 0)
{
    return in[at + 4] == 1 && in[at + 5] == 0;
}

bool CheckHead(RecordBytes& in)
{
    return in.Need(10) && (HeadHolds(in) || in.Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_HEAD_DAMAGED)));
}

// Turns point about centre in place; with y upwards, (10, 0) about the origin by 90 degrees comes
// to about (0, 10). Both differences are taken before point is overwritten. An angle of 0 returns
// at once and so adds no rounding.
void TurnPoint(double* point, const double* centre, double degrees)
{
    if (degrees == 0.0)
        return;
    const double a = degrees * kRadiansPerDegree;
    const double dx = point[0] - centre[0];
    const double dy = point[1] - centre[1];
    point[0] = centre[0] + dx * std::cos(a) - dy * std::sin(a);
    point[1] = centre[1] + dx * std::sin(a) + dy * std::cos(a);
}

// How far a framed text is moved along its baseline when written, -1 not.
double FrameShift(const TextRecord& t)
{
    // For height 100, code 2 shifts by 3. Codes 0 and 3 shift by 6 at a width ratio of 1 or more,
    // and by 20 at a ratio of 0.8. The callers take a negative result as no shift.
    if (t.extra[3] == 2)
        return t.height * 0.03;
    if (t.extra[3] == 0 || t.extra[3] == 3)
        return t.textWidthRatio >= 1.0 ? t.height * 0.06 : (1.0 - t.textWidthRatio) * t.height;
    return -1.0;
}

// The position a framed text is written at, as the writer moves it.
void MoveAsWritten(const TextRecord& t, double* pos)
{
    // First up by the text height in mode 1, then back along the baseline, both turned by the
    // text's angle. DecodeText undoes the two steps in the opposite order. At angle 0, height 100
    // and ratio 1, (50, 50) goes to (50, 150) and then to (44, 150).
    if (t.textMode == 1) {
        double top[2] = {pos[0], pos[1] + t.height};
        TurnPoint(top, pos, t.angle);
        pos[0] = top[0];
        pos[1] = top[1];
    }
    const double d = FrameShift(t);
    if (d >= 0.0) {
        double moved[2] = {pos[0] - d, pos[1]};
        TurnPoint(moved, pos, t.angle);
        pos[0] = moved[0];
        pos[1] = moved[1];
    }
}

// Alignment code 2 stands for extra[3] 0 and 3 alike; 0 comes back.
short AlignmentOfCode(BYTE code)
{
    // The other codes are one below their value: 0 gives 1, 1 gives 2 and 3 gives 4.
    return code == 2 ? 0 : static_cast<short>(code + 1);
}

// The first extra[2] of each fill code.
short FillOfCode(BYTE code)
{
    // Codes that are not listed, 0 among them, come back as 0 and do not refuse the record.
    switch (code) {
    case 6: return 1;
    case 3: return 2;
    case 5: return 3;
    case 4: return 4;
    case 2: return 5;
    case 1: return 6;
    default: return 0;
    }
}

// Code 0 gives mode 0, codes 5 and 6 give modes 2 and 3, and whatever else is stored counts as
// mode 1.
short PlaceModeOfCode(BYTE code)
{
    switch (code) {
    case 0: return 0;
    case 5: return 2;
    case 6: return 3;
    default: return 1;
    }
}

// The type-10 layout at at (the record's own or a dimension's), n text units.
void DecodeText(const RecordBytes& in, std::size_t at, TextRecord& t)
{
    // Offsets are relative to at, and the caller must have made the counted text available.
    // Height, angle, width ratio, mode and alignment are set before the position is moved back,
    // because FrameShift and the turns depend on them.
    t.type = kRecText;
    TakeHead(t, in, at);
    // Replaces the style that TakeHead took from the signed byte in the head; the double at 68 can
    // carry the full range of the member.
    t.style = Narrowed<short>(in, in.D(at + 68));
    t.x = in.D(at + 49);
    t.y = in.D(at + 57);
    t.textFrame = in[at + 65];
    t.textMode = in.S8(at + 66);
    t.extra[3] = AlignmentOfCode(in[at + 67]);
    t.height = Narrowed<short>(in, in.D(at + 76));
    t.angle = Narrowed<int>(in, in.D(at + 84));
    t.textSlant = Narrowed<int>(in, in.D(at + 92));
    t.textWidthRatio = in.D(at + 100);
    const double pitch = in.D(at + 108);
    const std::u16string units = in.Units(at + 121, in.U16(at + 119));
    std::size_t length = 0;
    t.text = CountedText(units, length);
    t.textLength = static_cast<int>(length);

    // A half-width text without frame stores its pitch scaled by 0.5 / width.
    t.textPitchRatio = pitch;
    if (t.textFrame == 0 && !units.empty() && std::isfinite(pitch) && t.textWidthRatio != 0.0) {
        // One lead-like unit is enough to make the text count as full width, and the pitch then
        // stays as stored. For half-width text at width 0.8, a stored 0.75 gives 0.75 * 0.8 / 0.5
        // = 1.2.
        bool halfWidth = true;
        for (char16_t u : units)
            if (IsLeadLike(u))
                halfWidth = false;
        const double ratio = pitch * t.textWidthRatio / 0.5;
        if (halfWidth && ratio > 0.0)
            t.textPitchRatio = ratio;
    }

    // A framed text was written moved; move it back, the last step first.
    if (t.textFrame != 0) {
        // Kept unchanged as the target: the recovered position has to give exactly these two
        // values when MoveAsWritten is applied to it.
        const double stored[2] = {t.x, t.y};
        double pos[2] = {t.x, t.y};
        // The baseline shift was applied last, so it is undone first. At angle 0, height 100 and
        // ratio 1, a stored (44, 150) returns to (50, 150), and mode 1 then brings it down to (50,
        // 50).
        const double d = FrameShift(t);
        if (d >= 0.0) {
            double back[2] = {pos[0] + d, pos[1]};
            TurnPoint(back, pos, t.angle);
            pos[0] = back[0];
            pos[1] = back[1];
        }
        if (t.textMode == 1) {
            double foot[2] = {pos[0], pos[1] - t.height};
            TurnPoint(foot, pos, t.angle);
            pos[0] = foot[0];
            pos[1] = foot[1];
        }
        // The turns round, so the undo can land a unit off the value that
        // writes these bytes; step onto it.
        for (int round = 0; round < 8; ++round) {
            // Each round moves the candidate forward again and compares it with the stored
            // position. The limit of eight also ends the loop when no double gives an exact match
            // or a coordinate is not a number.
            double again[2] = {pos[0], pos[1]};
            MoveAsWritten(t, again);
            if (again[0] == stored[0] && again[1] == stored[1])
                break;
            for (int k = 0; k < 2; ++k) {
                if (again[k] == stored[k])
                    continue;
                // The remaining error is added to the coordinate. If it is too small to change the
                // double, nextafter moves one representable step in the direction of the error.
                const double corrected = pos[k] + (stored[k] - again[k]);
                pos[k] = corrected != pos[k] ? corrected : std::nextafter(pos[k], again[k] < stored[k] ? HUGE_VAL : -HUGE_VAL);
            }
        }
        t.x = pos[0];
        t.y = pos[1];
    }
}

bool PointCountFits(RecordBytes& in, unsigned n)
{
    // The count is stored unsigned but kept in a short: 32767 passes, while 40000 would turn
    // negative and is refused. The placed items use the same bound for their text length.
    if (n <= static_cast<unsigned>(std::numeric_limits<short>::max()))
        return true;
    in.why = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_COUNT_TOO_LARGE, n);
    return false;
}

// Returns a new array of x, y pairs for the record to keep, or null for no points. The bytes must
// have been fetched by Need.
double* NewPoints(const RecordBytes& in, std::size_t at, unsigned n)
{
    if (n == 0)
        return nullptr;
    auto* points = new double[2 * static_cast<std::size_t>(n)];
    in.Points(at, points, n);
    return points;
}

// Serves pen moves and lines, whose layouts are the same. The record reaches out once it is
// complete, so a refused one adds nothing.
bool DecodeLine(RecordBytes& in, std::vector<Owned>& out)
{
    if (!CheckHead(in) || !in.Need(32) || !in.CheckAt(31))
        return false;
    Owned holder;
    auto& r = Make<LineRecord>(holder, static_cast<WORD>(in.type));
    TakeHead(r, in);
    // Byte 10 is taken for lines alone; a pen move keeps the value NewRecord gave it.
    if (in.type == kRecLine)
        r.extra[0] = in.S8(10);
    r.x = in.D(14);
    r.y = in.D(22);
    r.lineEtc = in[30];
    out.push_back(std::move(holder));
    return true;
}

// One stored record gives a pen move to one end and a line to the other, in that order, as the
// line starts where the pen stands.
bool DecodeLongLine(RecordBytes& in, std::vector<Owned>& out)
{
    if (!CheckHead(in) || !in.Need(39) || !in.CheckAt(38))
        return false;
    const double mid[2] = {in.D(14), in.D(22)};
    const double angle = in.D(30);
    // The stored angle goes straight into cos and sin and so is in radians, unlike the degrees of
    // TurnPoint. A middle of (100, 50) at angle 0 gives ends at (-19900, 50) and (20100, 50).
    const double dx = kLongLineHalf * std::cos(angle), dy = kLongLineHalf * std::sin(angle);
    for (WORD type : {kRecPenMove, kRecLine}) {
        Owned holder;
        auto& r = Make<LineRecord>(holder, type);
        TakeHead(r, in);
        const double sign = type == kRecPenMove ? -1.0 : 1.0;
        r.x = mid[0] + sign * dx;
        r.y = mid[1] + sign * dy;
        r.lineEtc = 1;
        out.push_back(std::move(holder));
    }
    return true;
}

// The 16 bytes from 38 to 53 count in the check sum but are not carried into the record; DecodeArc
// passes over the same stretch.
bool DecodeCircle(RecordBytes& in, std::vector<Owned>& out)
{
    if (!CheckHead(in) || !in.Need(57) || !in.CheckAt(56))
        return false;
    Owned holder;
    auto& r = Make<CircleRecord>(holder, kRecCircle);
    TakeHead(r, in);
    r.x = in.D(14);
    r.y = in.D(22);
    r.radius = in.D(30);
    r.extra[2] = in.S8(54);
    r.extra[3] = in.S8(55);
    out.push_back(std::move(holder));
    return true;
}

bool DecodeArc(RecordBytes& in, std::vector<Owned>& out)
{
    if (!CheckHead(in) || !in.Need(72) || !in.CheckAt(71))
        return false;
    Owned holder;
    auto& r = Make<ArcRecord>(holder, kRecArc);
    TakeHead(r, in);
    r.x = in.D(14);
    r.y = in.D(22);
    r.radius = in.D(30);
    r.startAngle = in.D(54);
    r.sweepAngle = in.D(62);
    r.extra[3] = in.S8(70);
    out.push_back(std::move(holder));
    return true;
}

// Polyline (points at 32) and paint (fill code and extra[3] first, points at 36).
bool DecodePointRun(RecordBytes& in, std::vector<Owned>& out)
{
    // Paint has four more bytes ahead of the count, which moves count and points by 4. A polyline
    // of 3 points has them at 32 to 79 and its check byte at 80.
    const std::size_t countAt = in.type == kRecPaint ? 34 : 30;
    if (!CheckHead(in) || !in.Need(countAt + 2))
        return false;
    // The fixed part is fetched first, because the record's length is not known before its count.
    // The 64-bit product then gives the length to ask for.
    const unsigned n = in.U16(countAt);
    const std::size_t pointsAt = countAt + 2;
    if (!PointCountFits(in, n) || !in.Need(pointsAt + 16ull * n + 1) || !in.CheckAt(pointsAt + 16ull * n))
        return false;
    Owned holder;
    auto& r = Make<PolylineRecord>(holder, static_cast<WORD>(in.type));
    TakeHead(r, in);
    r.x = in.D(14);
    r.y = in.D(22);
    if (in.type == kRecPaint) {
        r.extra[2] = FillOfCode(in[30]);
        r.extra[3] = in.S8(31);
    }
    r.pointCount = static_cast<short>(n);
    r.points = NewPoints(in, pointsAt, n);
    out.push_back(std::move(holder));
    return true;
}

// Shares the 31-byte layout of a point but also keeps byte 10 and stores its two doubles as
// values.
bool DecodeValuePair(RecordBytes& in, std::vector<Owned>& out)
{
    if (!CheckHead(in) || !in.Need(31) || !in.CheckAt(30))
        return false;
    Owned holder;
    auto& r = Make<ValuePairRecord>(holder, kRecValuePair);
    TakeHead(r, in);
    r.extra[0] = in.S8(10);
    r.values[0] = in.D(14);
    r.values[1] = in.D(22);
    out.push_back(std::move(holder));
    return true;
}

bool DecodeTextRecord(RecordBytes& in, std::vector<Owned>& out)
{
    if (!CheckHead(in) || !in.Need(121))
        return false;
    // The check byte lies 31 bytes behind the end of the text, not directly after it: 5 units end
    // before 131 and the check byte is at 162. The bytes between are summed but not decoded.
    const std::size_t n = in.U16(119);
    if (!in.Need(153 + 2 * n) || !in.CheckAt(152 + 2 * n))
        return false;
    Owned holder;
    DecodeText(in, 0, Make<TextRecord>(holder, kRecText));
    out.push_back(std::move(holder));
    return true;
}

bool DecodeCircularText(RecordBytes& in, std::vector<Owned>& out)
{
    if (!CheckHead(in) || !in.Need(108))
        return false;
    // The count is at 106 and the units begin at 108, again with 31 bytes between text and check
    // byte: 4 units put it at 147.
    const std::size_t n = in.U16(106);
    if (!in.Need(140 + 2 * n) || !in.CheckAt(139 + 2 * n))
        return false;
    Owned holder;
    auto& r = Make<CircularTextRecord>(holder, kRecCircularText);
    // The style from this head is replaced below by the double at 34. Position and pitch are taken
    // as stored, without the moves and scaling that DecodeText undoes.
    TakeHead(r, in);
    r.x = in.D(14);
    r.y = in.D(22);
    r.textFrame = in[30];
    r.textMode = in.S8(31);
    r.extra[3] = AlignmentOfCode(in[32]);
    r.extra[2] = in[33];
    r.style = Narrowed<short>(in, in.D(34));
    r.height = Narrowed<short>(in, in.D(42));
    r.angle = Narrowed<int>(in, in.D(50));
    r.textSlant = Narrowed<int>(in, in.D(58));
    r.textWidthRatio = in.D(66);
    r.textPitchRatio = in.D(74);
    r.values[2] = in.D(82);
    r.values[3] = in.D(90);
    r.values[4] = in.D(98);
    std::size_t length = 0;
    r.text = CountedText(in.Units(108, n), length);
    r.textLength = static_cast<int>(length);
    out.push_back(std::move(holder));
    return true;
}

// Relies on DecodeDimension for the checked head and the first 171 bytes, which just include the
// count at 169. With 2 points the check byte is at 171 + 32 = 203.
bool DecodeDimensionWithoutText(RecordBytes& in, std::vector<Owned>& out)
{
    const unsigned n = in.U16(169);
    if (!PointCountFits(in, n) || !in.Need(172 + 16ull * n) || !in.CheckAt(171 + 16ull * n))
        return false;
    Owned holder;
    auto& d = Make<dimension2>(holder, kRecDimension2);
    TakeHead(d, in);
    d.inchUnits = in[14];
    d.keepZeroFraction = in[15];
    d.extra[2] = in.I16(16);
    in.Points(18, d.textPos, 1);
    in.Points(34, d.pickPoint, 1);
    d.placeMode = PlaceModeOfCode(in[50]);
    d.extGap = in.D(51);
    d.lineOffset = in.D(59);
    d.extOver = in.D(67);
    d.minInside = in.D(75);
    d.textHeight = in.I16(83);
    d.decimals = in.I16(85);
    d.arrowLength = in.D(87);
    d.kind = in[95];
    d.kind2 = in[96];
    ReadUtf16Field(in.b.data() + 97, 20, d.textA);
    d.flagA2 = in[117];
    d.offsetByPick = in[118];
    d.isometric = in[119];
    d.isoFlip = in[120];
    in.Points(121, d.refPoint, 1);
    d.arcRadius = in.D(137);
    d.arcStart = in.D(145);
    d.arcSweep = in.D(153);
    d.scale = in.D(161);
    d.pointCount = static_cast<short>(n);
    d.points = NewPoints(in, 171, n);
    out.push_back(std::move(holder));
    return true;
}

bool DecodeDimensionWithText(RecordBytes& in, std::vector<Owned>& out)
{
    if (!in.Need(182))
        return false;
    const unsigned n = in.U16(180);
    // Ten bytes follow the points, a double and two flags, and then comes a whole text layout.
    // With 2 points it begins at 192 + 32 = 224.
    const std::uint64_t textAt = 192 + 16ull * n;
    if (!PointCountFits(in, n) || !in.Need(textAt + 121))
        return false;
    if (in[textAt] != kRecText || !HeadHolds(in, textAt))
        return in.Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_DIMENSION_TEXT_DAMAGED));
    // A text of its own would have its check byte at end. Here that place holds the bits of
    // extra[0], followed by 32 zero bytes and the check byte of the whole dimension. With 2 points
    // and 3 units, end is 382 and the check byte is at 415.
    const std::uint64_t m = in.U16(textAt + 119);
    const std::uint64_t end = textAt + 152 + 2 * m;
    if (!in.Need(end + 34))
        return false;
    // The zeros confirm that the layout was chosen rightly, so other content there refuses the
    // record before anything is built from it.
    for (std::uint64_t i = end + 1; i < end + 33; ++i)
        if (in[i] != 0)
            return in.Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_HOLDS_NEITHER_DIMENSION_LAYOUT));
    if (!in.CheckAt(end + 33))
        return false;
    Owned holder;
    auto& d = Make<DimensionRecord>(holder, kRecDimension);
    TakeHead(d, in);
    in.Points(14, d.textPos, 1);
    in.Points(30, d.pickPoint, 1);
    d.placeMode = PlaceModeOfCode(in[46]);
    d.extGap = in.D(47);
    d.lineOffset = in.D(55);
    d.extOver = in.D(63);
    d.minInside = in.D(71);
    d.decimals = in.I16(79);
    d.arrowLength = in.D(81);
    d.inchUnits = in[89];
    d.keepZeroFraction = in[90];
    d.extra[2] = Narrowed<short>(in, in.D(91));
    // Kinds above 6 were lowered by 2; 5 and 6 are taken as the chains.
    d.kind = in[99] > 6 ? static_cast<BYTE>(in[99] + 2) : in[99];
    ReadUtf16Field(in.b.data() + 100, 20, d.textA);
    d.offsetByPick = in[128];
    d.isometric = in[129];
    d.isoFlip = in[130];
    d.kindHigh = in[131];
    in.Points(132, d.refPoint, 1);
    d.arcRadius = in.D(148);
    d.arcStart = in.D(156);
    d.arcSweep = in.D(164);
    d.scale = in.D(172);
    d.pointCount = static_cast<short>(n);
    d.points = NewPoints(in, 182, n);
    d.textGap = in.D(182 + 16ull * n);
    d.endFlag1 = in.S8(190 + 16ull * n);
    d.endFlag2 = in.S8(191 + 16ull * n);
    // Only the bits above the lowest four of extra[0] are stored.
    d.extra[0] = static_cast<short>(in.S8(end) * 16);
    // The text hangs on the dimension before it is decoded, so it has an owner should DecodeText
    // throw.
    d.text = static_cast<TextRecord*>(NewRecord(kRecText));
    DecodeText(in, textAt, *d.text);
    out.push_back(std::move(holder));
    return true;
}

bool DecodeDimension(RecordBytes& in, std::vector<Owned>& out)
{
    if (!CheckHead(in) || !in.Need(171))
        return false;
    // Both layouts share one type code and are told apart by the double at 120, which must equal
    // 0.4 exactly. In the layout without text, these bytes are a flag and the start of refPoint.
    // The choice also decides the record type that is created.
    if (in.D(120) == 0.4)
        return DecodeDimensionWithText(in, out);
    return DecodeDimensionWithoutText(in, out);
}

bool DecodeSymbol(RecordBytes& in, std::vector<Owned>& out)
{
    if (!CheckHead(in) || !in.Need(65))
        return false;
    const std::size_t n = in.U16(61);
    const unsigned m = in.U16(63);
    // The name bytes come first, then 16 bytes for each entry: a name of 4 bytes and 2 entries put
    // the check byte at 65 + 4 + 32 = 101.
    const std::size_t checkAt = 65 + n + 16 * static_cast<std::size_t>(m);
    if (!PointCountFits(in, m) || !in.Need(checkAt + 1) || !in.CheckAt(checkAt))
        return false;
    Owned holder;
    auto& s = Make<SymbolRecord>(holder, kRecSymbol);
    TakeHead(s, in);
    s.x = in.D(14);
    s.y = in.D(22);
    s.symbolValue = in.I16(30);
    s.symbolValue2 = Narrowed<int>(in, in.D(32));
    s.symbolValue3 = in.D(40);
    s.extra[2] = in.S8(48);
    s.extra[0] = in.I16(49);
    s.extra[1] = in.I16(51);
    s.extra[3] = Narrowed<short>(in, in.D(53));
    if (n > 0) {
        // The name comes from malloc while the entries come from new[], so each has to be released
        // in its own way. The stored name has no terminator; one is added here and not counted in
        // nameLength.
        s.name = static_cast<char*>(std::malloc(n + 1));
        if (!s.name)
            return in.Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_THERE_NO_MEMORY_FOR_NAME));
        std::memcpy(s.name, in.b.data() + 65, n);
        s.name[n] = 0;
        s.nameLength = static_cast<int>(n);
    }
    if (m > 0) {
        s.entries = new std::uint32_t[m];
        s.entryCount = static_cast<short>(m);
        for (unsigned i = 0; i < m; ++i) {
            const std::size_t at = 65 + n + 16 * static_cast<std::size_t>(i);
            // An entry's halves are stored as two signed 16-bit numbers in doubles. Passing
            // through uint16_t keeps a negative low half from filling the upper bits: low -2 and
            // high 1 give 65534 + 65536 = 131070.
            const auto low = static_cast<std::uint16_t>(Narrowed<std::int16_t>(in, in.D(at)));
            const auto high = static_cast<std::uint16_t>(Narrowed<std::int16_t>(in, in.D(at + 8)));
            s.entries[i] = low | (static_cast<std::uint32_t>(high) << 16);
        }
    }
    out.push_back(std::move(holder));
    return true;
}

// Bytes 10 to 13 are summed but not taken over, unlike in DecodeValuePair, which reads byte 10.
bool DecodePoint(RecordBytes& in, std::vector<Owned>& out)
{
    if (!CheckHead(in) || !in.Need(31) || !in.CheckAt(30))
        return false;
    Owned holder;
    auto& r = Make<PointRecord>(holder, kRecPoint);
    TakeHead(r, in);
    r.x = in.D(14);
    r.y = in.D(22);
    out.push_back(std::move(holder));
    return true;
}

// Goes over the strokes twice: first to prove from their counts that they lie within the page,
// then to build them from the bytes already held.
bool DecodeMemo(RecordBytes& in, std::vector<Owned>& out)
{
    if (!CheckHead(in) || !in.Need(1330))
        return false;
    const std::uint32_t k = in.U32(1326);
    if (k > 1280) {
        in.why = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_STROKES_ABOVE_1280, static_cast<unsigned>(k));
        return false;
    }
    // Every stroke's length is known from the stream before anything is made.
    std::vector<std::uint32_t> counts(k);
    std::uint64_t at = 1330;
    for (std::uint32_t i = 0; i < k; ++i) {
        if (!in.Need(at + 12))
            return false;
        // A stroke is a count and two values, 12 bytes, followed by 8 bytes per point, so 3 points
        // take 36 bytes. The 64-bit product cannot overflow for a 32-bit count, and Need refuses a
        // length beyond the page.
        counts[i] = in.U32(at);
        at += 12 + 8ull * counts[i];
        if (!in.Need(at))
            return false;
    }
    if (!in.Need(at + 1) || !in.CheckAt(at))
        return false;
    Owned holder;
    auto& r = Make<MemoRecord>(holder, kRecMemo);
    TakeHead(r, in);
    for (int i = 0; i < 4; ++i)
        r.values[i] = in.D(14 + 8 * i);
    ReadUtf16Field(in.b.data() + 46, 1280, r.text);
    if (k > 0) {
        // The braces clear the whole array, so strokes not yet reached hold no stray pointers if a
        // later allocation throws.
        r.strokes = new MemoStroke[k]{};
        r.strokeCount = k;
    }
    // Starts again at the first stroke and must advance exactly as the first pass did; the inner
    // loop moves at by 4 for each coordinate.
    at = 1330;
    for (std::uint32_t i = 0; i < k; ++i) {
        MemoStroke& s = r.strokes[i];
        s.pointCount = counts[i];
        s.value1 = in.U32(at + 4);
        s.value2 = in.U32(at + 8);
        at += 12;
        if (s.pointCount > 0) {
            s.values = new std::int32_t[2 * static_cast<std::size_t>(s.pointCount)];
            for (std::size_t v = 0; v < 2 * static_cast<std::size_t>(s.pointCount); ++v, at += 4)
                s.values[v] = static_cast<std::int32_t>(in.U32(at));
        }
    }
    out.push_back(std::move(holder));
    return true;
}

// The counted text of a placed item, whose length is an i16; the caller has
// bounded n to what an i16 holds.
template <class T>
void TakeShortText(const RecordBytes& in, std::size_t at, std::size_t n, T& r)
{
    // The caller's bound applies to the stored units, and the converted length is then narrowed to
    // the member's short.
    std::size_t length = 0;
    r.text = CountedText(in.Units(at, n), length);
    r.textLength = static_cast<short>(length);
}

bool DecodePlacedItemA(RecordBytes& in, std::vector<Owned>& out)
{
    if (!CheckHead(in) || !in.Need(96))
        return false;
    // The text follows the count directly and the check byte follows the text: 10 units at 96 put
    // it at 116.
    const unsigned n = in.U16(94);
    if (!PointCountFits(in, n) || !in.Need(97 + 2ull * n) || !in.CheckAt(96 + 2ull * n))
        return false;
    Owned holder;
    auto& a = Make<PlacedItemARecord>(holder, kRecPlacedItemA);
    TakeHead(a, in);
    for (int i = 0; i < 4; ++i)
        a.values[i] = in.D(14 + 8 * i);
    for (int i = 0; i < 3; ++i)
        a.bytes[i] = in[46 + i];
    // The page holds three of these four bytes; the last one repeats the third.
    a.bytes[3] = a.bytes[2];
    a.bytes2[0] = in[49];
    a.bytes2[1] = in[50];
    a.extra[2] = in.I16(51);
    a.value5 = in.D(53);
    for (int i = 0; i < 6; ++i)
        a.bytes3[i] = in[61 + i];
    a.short1 = in.I16(67);
    a.values2[0] = in.D(69);
    a.values2[1] = in.D(77);
    a.short2 = in.I16(85);
    a.number = in.U32(87);
    a.byte1 = in[91];
    a.short3 = in.I16(92);
    TakeShortText(in, 96, n, a);
    out.push_back(std::move(holder));
    return true;
}

bool DecodePlacedItemB(RecordBytes& in, std::vector<Owned>& out)
{
    if (!CheckHead(in) || !in.Need(136))
        return false;
    // Built like item A with a longer fixed part: the count is at 134, so 10 units put the check
    // byte at 156.
    const unsigned n = in.U16(134);
    if (!PointCountFits(in, n) || !in.Need(137 + 2ull * n) || !in.CheckAt(136 + 2ull * n))
        return false;
    Owned holder;
    auto& b = Make<PlacedItemBRecord>(holder, kRecPlacedItemB);
    TakeHead(b, in);
    for (int i = 0; i < 8; ++i)
        b.values[i] = in.D(14 + 8 * i);
    for (int i = 0; i < 5; ++i)
        b.bytes[i] = in[78 + i];
    b.extra[2] = in.I16(83);
    b.values2[0] = in.D(85);
    b.values2[1] = in.D(93);
    for (int i = 0; i < 6; ++i)
        b.bytes3[i] = in[101 + i];
    b.short1 = in.I16(107);
    b.values3[0] = in.D(109);
    b.values3[1] = in.D(117);
    b.short2 = in.I16(125);
    b.number = in.U32(127);
    b.byte1 = in[131];
    b.short3 = in.I16(132);
    TakeShortText(in, 136, n, b);
    out.push_back(std::move(holder));
    return true;
}

// A type byte, four doubles, 256 bytes of text and the check byte: 1 + 32 + 256 + 1 = 290.
constexpr std::size_t kFrameSize = 290;

void MakeFrame(const RecordBytes& in, std::vector<Owned>& out)
{
    Owned holder;
    auto& o = Make<ObjectFrameRecord>(holder, kRecObjectFrame);
    // A frame has no common head, since its rectangle starts right after the type byte. No layer
    // is stored, so 1 is set.
    o.layer = 1;
    for (int i = 0; i < 4; ++i)
        o.rect[i] = in.D(1 + 8 * i);
    ReadUtf16Field(in.b.data() + 33, 256, o.text);
    out.push_back(std::move(holder));
}

// Copies n bytes from 18 on, so the caller must have fetched and summed the whole block. An empty
// block gets no array.
void MakeByteBlock(const RecordBytes& in, std::uint32_t n, std::vector<Owned>& out)
{
    Owned holder;
    auto& r = Make<ByteBlockRecord>(holder, kRecByteBlock);
    TakeHead(r, in);
    r.byteCount = n;
    if (n > 0) {
        r.bytes = new BYTE[n];
        std::memcpy(r.bytes, in.b.data() + 18, n);
    }
    out.push_back(std::move(holder));
}

// Stored 200: an object frame or a byte block (the rule is in the header).
bool DecodeFrameOrBlock(RecordBytes& in, std::vector<Owned>& out)
{
    if (!in.Need(18))
        return false;
    // The block is tried first, as a head with these fixed bytes and four zeros after it suggests
    // one. A frame whose coordinates happen to look like that is still recognised further down.
    bool blockHead = HeadHolds(in);
    for (std::size_t i = 10; i < 14; ++i)
        blockHead = blockHead && in[i] == 0;
    // 18 bytes of fixed part and one check byte surround the content, so 5 bytes make a length of
    // 24. The 64-bit sum cannot wrap, and 18 bytes are held so far, so the subtraction below stays
    // positive.
    const std::uint64_t length = 19ull + in.U32(14);
    if (blockHead && length - in.b.size() <= in.stream.Remaining()) {
        if (!in.Need(length))
            return false;
        // Sums is used instead of CheckAt because a mismatch is not final here: the bytes may
        // still be a frame.
        if (in.Sums(length - 1)) {
            MakeByteBlock(in, in.U32(14), out);
            return true;
        }
        // Bytes taken from the stream cannot be given back, so a frame is tried only if the block
        // was shorter than one. At 290 the check byte would be the one that has just failed. Need
        // then fetches just the rest of the frame.
        if (length >= kFrameSize || kFrameSize - in.b.size() > in.stream.Remaining())
            return in.Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_CHECK_BYTE_DOES_NOT_MATCH));
    }
    if (!in.Need(kFrameSize) || !in.CheckAt(kFrameSize - 1))
        return false;
    MakeFrame(in, out);
    return true;
}

// Decodes the record at the stream's position into out (a long line gives
// two records); false with in.why set when it cannot.
bool DecodeStored(RecordBytes& in, std::vector<Owned>& out);

bool DecodeRecord(RecordBytes& in, std::vector<Owned>& out)
{
    if (!DecodeStored(in, out))
        return false;
    // Looked at after the whole layout, as Narrowed cannot stop a decoder. Records already put
    // into out are then dropped by ReadRecords.
    if (in.badNumber)
        return in.Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_HOLDS_NUMBER_DOES_NOT_FIT_FIELD));
    return true;
}

bool DecodeStored(RecordBytes& in, std::vector<Owned>& out)
{
    // Replaces the general reason set by Need with one for a page that has no further record; type
    // is still -1 at this point.
    if (!in.Need(1))
        return in.Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_PAGE_ENDS_BEFORE));
    in.type = in[0];
    switch (in.type) {
    case kRecPenMove:
    case kRecLine: return DecodeLine(in, out);
    case kRecCircle: return DecodeCircle(in, out);
    case kRecArc: return DecodeArc(in, out);
    case kRecPolyline:
    case kRecPaint: return DecodePointRun(in, out);
    case kRecValuePair: return DecodeValuePair(in, out);
    case kRecText: return DecodeTextRecord(in, out);
    case kRecCircularText: return DecodeCircularText(in, out);
    case kRecDimension2: return DecodeDimension(in, out);
    case kStoredLongLine: return DecodeLongLine(in, out);
    case kRecSymbol: return DecodeSymbol(in, out);
    case kRecPoint: return DecodePoint(in, out);
    case kRecMemo: return DecodeMemo(in, out);
    case kStoredPlacedItemA: return DecodePlacedItemA(in, out);
    case kStoredPlacedItemB: return DecodePlacedItemB(in, out);
    case kRecObjectFrame: return DecodeFrameOrBlock(in, out);
    // The length of an unknown record cannot be told, so it cannot be skipped and reading has to
    // stop.
    default: return in.Fail(KvLibraryText(L"Rawfile", IDS_RAWFILE_NO_RECORD_STORED_UNDER_TYPE_CODE));
    }
}

}  // namespace

// Reads count stored records into a list that the caller owns on success. On failure the records
// made so far are freed, and head, tail and read keep the null and zero values set at the start.
// read can exceed count: 3 stored records with one long line among them give 4.
int CPdnRecordReader::ReadRecords(CPageStream& stream, unsigned count, entity*& head, entity*& tail, DWORD& read)
{
    head = nullptr;
    tail = nullptr;
    read = 0;
    m_LastError.Empty();
    entity* first = nullptr;
    entity* last = nullptr;
    DWORD made = 0;
    for (unsigned i = 0; i < count; ++i) {
        // A fresh buffer for each record makes its offsets start at 0. The stream itself stands
        // right behind the previous record, because the decoders fetch no more than the record's
        // length.
        RecordBytes bytes(stream);
        std::vector<Owned> records;
        if (!DecodeRecord(bytes, records)) {
            FreeRecordList(first);
            if (bytes.type < 0)
                m_LastError = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_RECORD_OF, i + 1, count, bytes.why.GetString());
            else
                m_LastError = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_RECORD_OF_TYPE, i + 1, count, bytes.type,
                                              bytes.why.GetString());
            return 0;
        }
        // release passes the record from its holder to the list, which FreeRecordList clears if a
        // later record fails.
        for (Owned& r : records)
            AppendToList(first, last, made, r.release());
    }
    head = first;
    tail = last;
    read = made;
    return 1;
}
