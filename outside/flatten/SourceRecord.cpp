#include "outside/flatten/SourceRecord.h"

#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordReader.h"
#include "fileformats/kvfile/RecordWriter.h"
#include "fileformats/rawfile/FileRW.h"
#include "fileformats/rawfile/PdnRecordReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <numbers>
#include <optional>
#include <utility>

namespace flatten {

namespace {

// Each field: where the record made now differs from the one given at
// reading, the edit wins; elsewhere the read value stays. Working on the
// decoded read record and swapping the edited fields in keeps every owned
// buffer with exactly one record.
class Merger {
public:
    // Inverted, the result is in the first record instead: a field it
    // still has as given takes the second one's value. A definition read
    // (type 12) and edited is written as the complete dimension it gives.
    bool m_bInto = false;

    template <class T>
    bool Takes(const T& kept, const T& made, const T& given) const
    {
        return m_bInto ? kept == given : !(made == given);
    }
    template <class T>
    void Field(T& kept, T& made, const T& given)
    {
        if (Takes(kept, made, given))
            std::swap(kept, made);
    }
    template <class T, std::size_t N>
    void Field(T (&kept)[N], T (&made)[N], const T (&given)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            Field(kept[i], made[i], given[i]);
    }
    // A fixed text is one value, not its units.
    template <std::size_t N>
    void Text(wchar_t (&kept)[N], wchar_t (&made)[N], const wchar_t (&given)[N])
    {
        if (m_bInto ? std::wmemcmp(kept, given, N) == 0 : std::wmemcmp(made, given, N) != 0)
            std::swap(kept, made);
    }
    // A counted array: count and buffer move together.
    template <class C, class T>
    void Array(C& keptCount, T*& kept, C& madeCount, T*& made, C givenCount, const T* given, std::size_t perCount)
    {
        auto same = [&](C count, const T* values) {
            return count == givenCount &&
                   (count <= 0 ||
                    (values && given &&
                     std::memcmp(values, given, sizeof(T) * perCount * static_cast<std::size_t>(count)) == 0));
        };
        if (m_bInto ? same(keptCount, kept) : !same(madeCount, made)) {
            std::swap(keptCount, madeCount);
            std::swap(kept, made);
        }
    }

    void Head(entity& kept, entity& made, const entity& given)
    {
        Field(kept.layer, made.layer, given.layer);
        Field(kept.style, made.style, given.style);
        Field(kept.attr, made.attr, given.attr);
        Field(kept.extra, made.extra, given.extra);
    }

    void TextBody(TextRecord& k, TextRecord& m, const TextRecord& g)
    {
        Head(k, m, g);
        Field(k.x, m.x, g.x);
        Field(k.y, m.y, g.y);
        Field(k.height, m.height, g.height);
        Field(k.angle, m.angle, g.angle);
        Field(k.textMode, m.textMode, g.textMode);
        Field(k.textFrame, m.textFrame, g.textFrame);
        Field(k.textSlant, m.textSlant, g.textSlant);
        Field(k.textWidthRatio, m.textWidthRatio, g.textWidthRatio);
        Field(k.textPitchRatio, m.textPitchRatio, g.textPitchRatio);
        Field(k.textBox, m.textBox, g.textBox);
        Array(k.textLength, k.text, m.textLength, m.text, g.textLength, g.text, 1);
        Text(k.textTag, m.textTag, g.textTag);
        Field(k.textTagValue, m.textTagValue, g.textTagValue);
    }

    // An owned text record (dimension value, raised-mark label).
    void OwnedText(TextRecord*& k, TextRecord*& m, const TextRecord* g)
    {
        if (k && m && g)
            TextBody(*k, *m, *g);
        else if (!(m == nullptr && g == nullptr))
            std::swap(k, m);
    }

    void Dimension(dimension2& k, dimension2& m, const dimension2& g)
    {
        Field(k.inchUnits, m.inchUnits, g.inchUnits);
        Field(k.keepZeroFraction, m.keepZeroFraction, g.keepZeroFraction);
        Field(k.textPos, m.textPos, g.textPos);
        Field(k.pickPoint, m.pickPoint, g.pickPoint);
        Field(k.placeMode, m.placeMode, g.placeMode);
        Field(k.extGap, m.extGap, g.extGap);
        Field(k.lineOffset, m.lineOffset, g.lineOffset);
        Field(k.extOver, m.extOver, g.extOver);
        Field(k.minInside, m.minInside, g.minInside);
        Field(k.textHeight, m.textHeight, g.textHeight);
        Field(k.decimals, m.decimals, g.decimals);
        Field(k.arrowLength, m.arrowLength, g.arrowLength);
        Field(k.kind, m.kind, g.kind);
        Field(k.kind2, m.kind2, g.kind2);
        Text(k.textA, m.textA, g.textA);
        Text(k.textB, m.textB, g.textB);
        Field(k.flagA2, m.flagA2, g.flagA2);
        Field(k.offsetByPick, m.offsetByPick, g.offsetByPick);
        Field(k.isometric, m.isometric, g.isometric);
        Field(k.isoFlip, m.isoFlip, g.isoFlip);
        Field(k.refPoint, m.refPoint, g.refPoint);
        Field(k.arcRadius, m.arcRadius, g.arcRadius);
        Field(k.arcStart, m.arcStart, g.arcStart);
        Field(k.arcSweep, m.arcSweep, g.arcSweep);
        Field(k.textSlant, m.textSlant, g.textSlant);
        Field(k.textWidthRatio, m.textWidthRatio, g.textWidthRatio);
        Field(k.textPitchRatio, m.textPitchRatio, g.textPitchRatio);
        Field(k.scale, m.scale, g.scale);
        Array(k.pointCount, k.points, m.pointCount, m.points, g.pointCount, g.points, 2);
    }

    static bool SameStrokes(const MemoRecord& a, const MemoRecord& b)
    {
        if (a.strokeCount != b.strokeCount)
            return false;
        for (DWORD i = 0; i < a.strokeCount; ++i) {
            const MemoStroke& x = a.strokes[i];
            const MemoStroke& y = b.strokes[i];
            if (x.pointCount != y.pointCount || x.value1 != y.value1 || x.value2 != y.value2 ||
                (x.pointCount > 0 &&
                 std::memcmp(x.values, y.values, sizeof(std::int32_t) * 2 * std::size_t(x.pointCount)) != 0))
                return false;
        }
        return true;
    }

    // False for a type whose fields are not merged here.
    bool Record(entity* kept, entity* made, const entity* given)
    {
        switch (made->type) {
        case kRecPenMove:
        case kRecLine: {
            auto& k = *static_cast<LineRecord*>(kept);
            auto& m = *static_cast<LineRecord*>(made);
            const auto& g = *static_cast<const LineRecord*>(given);
            Field(k.x, m.x, g.x);
            Field(k.y, m.y, g.y);
            Field(k.lineEtc, m.lineEtc, g.lineEtc);
            break;
        }
        case kRecCircle: {
            auto& k = *static_cast<CircleRecord*>(kept);
            auto& m = *static_cast<CircleRecord*>(made);
            const auto& g = *static_cast<const CircleRecord*>(given);
            Field(k.x, m.x, g.x);
            Field(k.y, m.y, g.y);
            Field(k.radius, m.radius, g.radius);
            Array(k.pointCount, k.points, m.pointCount, m.points, g.pointCount, g.points, 2);
            break;
        }
        case kRecArc: {
            auto& k = *static_cast<ArcRecord*>(kept);
            auto& m = *static_cast<ArcRecord*>(made);
            const auto& g = *static_cast<const ArcRecord*>(given);
            Field(k.x, m.x, g.x);
            Field(k.y, m.y, g.y);
            Field(k.radius, m.radius, g.radius);
            Field(k.startAngle, m.startAngle, g.startAngle);
            Field(k.sweepAngle, m.sweepAngle, g.sweepAngle);
            Array(k.pointCount, k.points, m.pointCount, m.points, g.pointCount, g.points, 2);
            break;
        }
        case kRecPolyline:
        case kRecPaint: {
            auto& k = *static_cast<PolylineRecord*>(kept);
            auto& m = *static_cast<PolylineRecord*>(made);
            const auto& g = *static_cast<const PolylineRecord*>(given);
            Field(k.x, m.x, g.x);
            Field(k.y, m.y, g.y);
            Array(k.pointCount, k.points, m.pointCount, m.points, g.pointCount, g.points, 2);
            break;
        }
        case kRecValuePair:
            Field(static_cast<ValuePairRecord*>(kept)->values, static_cast<ValuePairRecord*>(made)->values,
                  static_cast<const ValuePairRecord*>(given)->values);
            break;
        case kRecText:
            TextBody(*static_cast<TextRecord*>(kept), *static_cast<TextRecord*>(made),
                     *static_cast<const TextRecord*>(given));
            return true;  // the head is the text's
        case kRecCircularText: {
            auto& k = *static_cast<CircularTextRecord*>(kept);
            auto& m = *static_cast<CircularTextRecord*>(made);
            const auto& g = *static_cast<const CircularTextRecord*>(given);
            Field(k.x, m.x, g.x);
            Field(k.y, m.y, g.y);
            Field(k.height, m.height, g.height);
            Field(k.angle, m.angle, g.angle);
            Field(k.textMode, m.textMode, g.textMode);
            Field(k.textFrame, m.textFrame, g.textFrame);
            Field(k.textSlant, m.textSlant, g.textSlant);
            Field(k.textWidthRatio, m.textWidthRatio, g.textWidthRatio);
            Field(k.textPitchRatio, m.textPitchRatio, g.textPitchRatio);
            Array(k.textLength, k.text, m.textLength, m.text, g.textLength, g.text, 1);
            Field(k.values, m.values, g.values);
            Array(k.arrayCount, k.array, m.arrayCount, m.array, g.arrayCount, g.array, 2);
            break;
        }
        case kRecDimension2:
            Dimension(*static_cast<dimension2*>(kept), *static_cast<dimension2*>(made),
                      *static_cast<const dimension2*>(given));
            break;
        case kRecDimension: {
            auto& k = *static_cast<DimensionRecord*>(kept);
            auto& m = *static_cast<DimensionRecord*>(made);
            const auto& g = *static_cast<const DimensionRecord*>(given);
            Dimension(k, m, g);
            OwnedText(k.text, m.text, g.text);
            Field(k.textGap, m.textGap, g.textGap);
            Field(k.endFlag1, m.endFlag1, g.endFlag1);
            Field(k.endFlag2, m.endFlag2, g.endFlag2);
            Field(k.kindHigh, m.kindHigh, g.kindHigh);
            Field(k.fromDefinition, m.fromDefinition, g.fromDefinition);
            // The definition's own values are the read record's: no entity
            // holds them, so the record made now cannot tell them.
            // Memory only: a link's place in its chain is the entity's.
            k.chainIndex = m.chainIndex;
            k.chainLength = m.chainLength;
            break;
        }
        case kRecSymbol: {
            auto& k = *static_cast<SymbolRecord*>(kept);
            auto& m = *static_cast<SymbolRecord*>(made);
            const auto& g = *static_cast<const SymbolRecord*>(given);
            Field(k.x, m.x, g.x);
            Field(k.y, m.y, g.y);
            Field(k.symbolValue, m.symbolValue, g.symbolValue);
            Field(k.symbolValue2, m.symbolValue2, g.symbolValue2);
            Array(k.nameLength, k.name, m.nameLength, m.name, g.nameLength, g.name, 1);
            Field(k.area, m.area, g.area);
            Field(k.symbolKind, m.symbolKind, g.symbolKind);
            Field(k.symbolValue3, m.symbolValue3, g.symbolValue3);
            Array(k.entryCount, k.entries, m.entryCount, m.entries, g.entryCount, g.entries, 1);
            break;
        }
        case kRecPoint: {
            auto& k = *static_cast<PointRecord*>(kept);
            auto& m = *static_cast<PointRecord*>(made);
            const auto& g = *static_cast<const PointRecord*>(given);
            Field(k.x, m.x, g.x);
            Field(k.y, m.y, g.y);
            break;
        }
        case kRecMemo: {
            auto& k = *static_cast<MemoRecord*>(kept);
            auto& m = *static_cast<MemoRecord*>(made);
            const auto& g = *static_cast<const MemoRecord*>(given);
            Field(k.values, m.values, g.values);
            Text(k.text, m.text, g.text);
            if (!SameStrokes(m, g)) {
                std::swap(k.strokeCount, m.strokeCount);
                std::swap(k.strokes, m.strokes);
            }
            break;
        }
        case kRecPlacedItemA: {
            auto& k = *static_cast<PlacedItemARecord*>(kept);
            auto& m = *static_cast<PlacedItemARecord*>(made);
            const auto& g = *static_cast<const PlacedItemARecord*>(given);
            Field(k.values, m.values, g.values);
            Field(k.bytes, m.bytes, g.bytes);
            Field(k.bytes2, m.bytes2, g.bytes2);
            Field(k.value5, m.value5, g.value5);
            Field(k.bytes3, m.bytes3, g.bytes3);
            Field(k.short1, m.short1, g.short1);
            Field(k.values2, m.values2, g.values2);
            Field(k.short2, m.short2, g.short2);
            Field(k.number, m.number, g.number);
            Field(k.byte1, m.byte1, g.byte1);
            Field(k.short3, m.short3, g.short3);
            Array(k.textLength, k.text, m.textLength, m.text, g.textLength, g.text, 1);
            break;
        }
        case kRecPlacedItemB: {
            auto& k = *static_cast<PlacedItemBRecord*>(kept);
            auto& m = *static_cast<PlacedItemBRecord*>(made);
            const auto& g = *static_cast<const PlacedItemBRecord*>(given);
            Field(k.values, m.values, g.values);
            Field(k.bytes, m.bytes, g.bytes);
            Field(k.values2, m.values2, g.values2);
            Field(k.bytes3, m.bytes3, g.bytes3);
            Field(k.short1, m.short1, g.short1);
            Field(k.values3, m.values3, g.values3);
            Field(k.short2, m.short2, g.short2);
            Field(k.number, m.number, g.number);
            Field(k.byte1, m.byte1, g.byte1);
            Field(k.short3, m.short3, g.short3);
            Array(k.textLength, k.text, m.textLength, m.text, g.textLength, g.text, 1);
            break;
        }
        case kRecRaisedMark: {
            auto& k = *static_cast<RaisedMarkRecord*>(kept);
            auto& m = *static_cast<RaisedMarkRecord*>(made);
            const auto& g = *static_cast<const RaisedMarkRecord*>(given);
            Field(k.values, m.values, g.values);
            Field(k.byte1, m.byte1, g.byte1);
            OwnedText(k.text, m.text, g.text);
            break;
        }
        case kRecByteBlock: {
            auto& k = *static_cast<ByteBlockRecord*>(kept);
            auto& m = *static_cast<ByteBlockRecord*>(made);
            const auto& g = *static_cast<const ByteBlockRecord*>(given);
            Array(k.byteCount, k.bytes, m.byteCount, m.bytes, g.byteCount, g.bytes, 1);
            break;
        }
        default:
            return false;
        }
        Head(*kept, *made, *given);
        return true;
    }
};

struct Freed {
    std::vector<entity*> records;
    ~Freed()
    {
        for (entity* r : records)
            FreeRecord(r);
    }
};

// The page family's writer holds the installation's text face and layer
// colours, which every record it codes carries. Inside a coding scope they
// are read once, for the first record, and copied into each record's
// writer; outside one every writer reads them itself.
struct CodingScope {
    int depth = 0;
    std::optional<CFileRW> prepared;
};
thread_local CodingScope t_coding;

CFileRW PreparedPageWriter()
{
    if (t_coding.depth > 0 && t_coding.prepared)
        return *t_coding.prepared;
    CFileRW writer;
    writer.DefaultFontSet();
    writer.LayerColorSet();
    if (t_coding.depth > 0)
        t_coding.prepared = writer;
    return writer;
}

// A segment alone reads as nothing (it has no start): each record is coded
// alone, a segment as the pen move of the same body, made a segment again
// on decoding. The bytes are appended to out.
bool EncodeOne(const entity* record, BYTE family, std::vector<BYTE>& out)
{
    LineRecord alone{};
    if (record->type == kRecLine) {
        alone = *static_cast<const LineRecord*>(record);
        alone.type = kRecPenMove;
        alone.next = nullptr;
        alone.prev = nullptr;
        record = &alone;
    }
    if (family == kSourcePageFamily) {
        CFileRW writer = PreparedPageWriter();
        writer.ResetBuffer();
        int p = 0;
        if (record->type == kRecByteBlock || !writer.DataBufSet(const_cast<entity*>(record), p, 1) || p <= 0)
            return false;
        out.insert(out.end(), writer.Buffer().begin(), writer.Buffer().begin() + p);
        return true;
    }
    CRecordWriter writer(out);
    return writer.DataBufSet(record);
}

entity* DecodeOne(const BYTE* bytes, std::size_t length, BYTE family, bool segment)
{
    CPageStream stream;
    if (!stream.OpenBytes(bytes, length))
        return nullptr;
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD n = 0;
    bool ok = false;
    if (family == kSourcePageFamily) {
        CPdnRecordReader reader;
        ok = reader.ReadRecords(stream, 1, head, tail, n) != 0;
    } else {
        CRecordReader reader(stream, 0);
        ok = reader.ReadRecords(1, head, tail, n) != 0;
    }
    // A chain's definition reads as all its links: the first, which keeps
    // the definition, stands for it.
    if (ok && head && head->next && head->type == kRecDimension &&
        static_cast<const DimensionRecord*>(head)->chainDefinition) {
        FreeRecordList(head->next);
        head->next = nullptr;
    }
    if (!ok || !head || head->next || stream.Remaining() != 0) {
        FreeRecordList(head);
        return nullptr;
    }
    head->prev = nullptr;
    if (segment && head->type == kRecPenMove)
        head->type = kRecLine;
    return head;
}


bool SameTurn(double a, double b, double turn, double tolerance)
{
    const double d = std::remainder(a - b, turn);
    return std::isfinite(d) && std::fabs(d) <= tolerance;
}

// Drawing a page keeps some values in the form it draws them in: a
// negative radius made positive, an arc with a negative sweep taken from
// its other end, a symbol's angle brought into 0..360 and snapped, a
// connect line's horizontal flag set from its ends. Where the made value
// is only that form of the given one, the given one is put back into the
// made record: the entity was drawn, not edited, and keeps what was read.
void UndoDrawnForm(entity& made, const entity& given)
{
    switch (made.type) {
    case kRecCircle: {
        auto& m = static_cast<CircleRecord&>(made);
        const auto& g = static_cast<const CircleRecord&>(given);
        if (std::fabs(m.radius) == std::fabs(g.radius))
            m.radius = g.radius;
        break;
    }
    case kRecArc: {
        auto& m = static_cast<ArcRecord&>(made);
        const auto& g = static_cast<const ArcRecord&>(given);
        if (std::fabs(m.radius) == std::fabs(g.radius))
            m.radius = g.radius;
        if (g.sweepAngle < 0.0 && m.sweepAngle == -g.sweepAngle &&
            SameTurn(m.startAngle, g.startAngle + g.sweepAngle, 2.0 * std::numbers::pi, 1e-9)) {
            m.startAngle = g.startAngle;
            m.sweepAngle = g.sweepAngle;
        }
        break;
    }
    case kRecSymbol: {
        auto& m = static_cast<SymbolRecord&>(made);
        const auto& g = static_cast<const SymbolRecord&>(given);
        if (SameTurn(m.symbolValue3, g.symbolValue3, 360.0, 0.0011))
            m.symbolValue3 = g.symbolValue3;
        break;
    }
    case kRecPlacedItemA: {
        auto& m = static_cast<PlacedItemARecord&>(made);
        const auto& g = static_cast<const PlacedItemARecord&>(given);
        if (std::memcmp(m.values, g.values, sizeof m.values) == 0)
            m.bytes3[0] = g.bytes3[0];
        break;
    }
    default: break;
    }
}

// The stored head fields of from, into to.
void CopyHead(entity& to, const entity& from)
{
    to.layer = from.layer;
    to.style = from.style;
    to.attr = from.attr;
    std::copy(std::begin(from.extra), std::end(from.extra), std::begin(to.extra));
}

// made coded with the head fields of given (its value text's too), as if
// only the rest of it could differ.
KvSourceBytes EncodedWithHeadOf(entity& made, const entity& given, BYTE family)
{
    TextRecord* madeText = nullptr;
    const TextRecord* givenText = nullptr;
    if (made.type == kRecDimension && given.type == kRecDimension) {
        madeText = static_cast<DimensionRecord&>(made).text;
        givenText = static_cast<const DimensionRecord&>(given).text;
    }
    const bool texts = madeText && givenText;
    const entity headNow = made;
    const entity textHeadNow = texts ? static_cast<const entity&>(*madeText) : entity{};
    CopyHead(made, given);
    if (texts)
        CopyHead(*madeText, *givenText);
    KvSourceBytes bytes = EncodeRecords({&made}, family);
    CopyHead(made, headNow);
    if (texts)
        CopyHead(*madeText, textHeadNow);
    return bytes;
}

}  // namespace

CSourceCodingScope::CSourceCodingScope() { ++t_coding.depth; }

CSourceCodingScope::~CSourceCodingScope()
{
    if (--t_coding.depth == 0)
        t_coding.prepared.reset();
}

bool EncodeRecordsInto(std::span<const entity* const> records, BYTE family, std::vector<BYTE>& all)
{
    // Each record is coded in place, behind room for its type and length.
    all.clear();
    all.push_back(family);
    for (const entity* r : records) {
        const std::size_t head = all.size();
        all.resize(head + 5);
        if (!r || !EncodeOne(r, family, all) || all.size() == head + 5) {
            all.clear();
            return false;
        }
        all[head] = static_cast<BYTE>(r->type);
        const auto n = static_cast<std::uint32_t>(all.size() - head - 5);
        for (int i = 0; i < 4; ++i)
            all[head + 1 + static_cast<std::size_t>(i)] = static_cast<BYTE>(n >> (8 * i));
    }
    return true;
}

KvSourceBytes EncodeRecords(std::span<const entity* const> records, BYTE family)
{
    // Every entity read keeps its records this way: the bytes grow in a
    // buffer kept by the thread, and the result is one block of its size.
    thread_local std::vector<BYTE> all;
    if (!EncodeRecordsInto(records, family, all))
        return {};
    return KvSourceBytes(all.begin(), all.end());
}

entity* DecodeRecordBytes(std::span<const BYTE> bytes)
{
    if (bytes.empty())
        return nullptr;
    // A segment reads as the pen move of the same body, as it is coded.
    const bool segment = bytes[0] == kRecLine;
    if (!segment)
        return DecodeOne(bytes.data(), bytes.size(), kSourceFirstFamily, false);
    thread_local std::vector<BYTE> alone;
    alone.assign(bytes.begin(), bytes.end());
    alone[0] = kRecPenMove;
    return DecodeOne(alone.data(), alone.size(), kSourceFirstFamily, true);
}

std::vector<entity*> DecodeRecords(std::span<const BYTE> bytes)
{
    Freed made;
    if (bytes.empty())
        return {};
    const BYTE family = bytes[0];
    std::size_t at = 1;
    while (at < bytes.size()) {
        if (bytes.size() - at < 5)
            return {};
        const BYTE type = bytes[at];
        const std::uint32_t n = static_cast<std::uint32_t>(bytes[at + 1]) | (std::uint32_t(bytes[at + 2]) << 8) |
                                (std::uint32_t(bytes[at + 3]) << 16) | (std::uint32_t(bytes[at + 4]) << 24);
        at += 5;
        if (n == 0 || n > bytes.size() - at)
            return {};
        entity* r = DecodeOne(bytes.data() + at, n, family, type == kRecLine);
        if (!r)
            return {};
        made.records.push_back(r);
        at += n;
    }
    std::vector<entity*> out;
    out.swap(made.records);
    return out;
}

bool MergeWithSource(const KvSourceBytes& read, const KvSourceBytes& givenBytes, std::vector<entity*>& made)
{
    Freed given{DecodeRecords(givenBytes)};
    Freed kept{DecodeRecords(read)};
    const std::size_t k = kept.records.size();
    if (k == 0 || given.records.size() < k || made.size() < k)
        return false;
    // The entity's own records are the last ones it gives (a segment may
    // have a pen move before it).
    const std::size_t madeAt = made.size() - k;
    const std::size_t givenAt = given.records.size() - k;
    for (std::size_t i = 0; i < k; ++i) {
        const entity* m = made[madeAt + i];
        const entity* g = given.records[givenAt + i];
        const entity* r = kept.records[i];
        const bool definition = r->type == kRecDimension2 && m->type == kRecDimension && g->type == kRecDimension;
        if (m->type != g->type || (m->type != r->type && !definition))
            return false;
    }
    Merger merger;
    for (std::size_t i = 0; i < k; ++i) {
        entity*& m = made[madeAt + i];
        entity*& r = kept.records[i];
        const entity* g = given.records[givenAt + i];
        UndoDrawnForm(*m, *g);
        if (r->type == kRecDimension2 && m->type == kRecDimension) {
            // A definition: written again as read while the dimension it
            // gives is unchanged; edited, the dimension keeps what the
            // definition held that the edit did not change.
            // Compared in the coding the given record was kept in: what it
            // does not hold was not kept of the definition either.
            // The head alone (a group code the page's reader repaired, a
            // layer) is no edit of the dimension: the definition takes it.
            const KvSourceBytes now = EncodedWithHeadOf(*m, *g, givenBytes.front());
            const KvSourceBytes then = EncodeRecords({g}, givenBytes.front());
            if (!now.empty() && now == then) {
                merger.Head(*r, *m, *g);
                std::swap(m, r);
                continue;
            }
            merger.m_bInto = true;
            merger.Dimension(*static_cast<dimension2*>(m), *static_cast<dimension2*>(r),
                             *static_cast<const dimension2*>(g));
            merger.Head(*m, *r, *g);
            merger.m_bInto = false;
            continue;
        }
        if (!merger.Record(r, m, g))
            return false;
        std::swap(m, r);
    }
    // kept now holds what was replaced.
    return true;
}

}  // namespace flatten
