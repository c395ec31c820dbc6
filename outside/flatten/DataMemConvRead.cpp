// Records to entities.
#include "outside/flatten/DataMemConv.h"

#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordWriter.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/IPoint.h"
#include "outside/entcore/KeptRecord.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/OleObject.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/GroupShell.h"
#include "outside/flatten/PageBlockMap.h"
#include "outside/flatten/RecordEntity.h"
#include "outside/flatten/RecordFields.h"
#include "outside/flatten/SourceRecord.h"
#include "fileformats/kvfile/RecordNumbers.h"
#include "platform/core/CodePage.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <new>
#include <vector>

using namespace flatten;

namespace {

// A pen move and one segment longer than this, both marked as
// construction, are an assist line (see the writing side).
constexpr double kAssistMinLength = 39990.0;

// Matches the record pair that one assist line is stored as. Length is measured between the pen
// point and the segment's end: (0, 0) to (30000, 30000) is about 42426 and matches, while (0, 0)
// to (20000, 20000) is about 28284 and stays an ordinary line.
bool IsAssistPair(const entity* r)
{
    // The types are checked before the casts below, because only pen moves and segments are read
    // as LineRecord.
    if (r->type != kRecPenMove || !r->next || r->next->type != kRecLine)
        return false;
    const auto* pen = static_cast<const LineRecord*>(r);
    const auto* seg = static_cast<const LineRecord*>(r->next);
    if (pen->lineEtc == 0 || seg->lineEtc == 0)
        return false;
    // The pair must be the whole run. If a longer run were taken as an assist line, its third
    // segment would have no start entity and ConvertRecords would drop it.
    if (seg->next && seg->next->type == kRecLine)
        return false;
    return std::hypot(seg->x - pen->x, seg->y - pen->y) > kAssistMinLength;
}

// Gives n points, or an empty vector when n is zero or negative or the array is null, so callers
// can pass a record's count and pointer on unchecked.
std::vector<CDoublePoint> Points(const double* values, int n)
{
    std::vector<CDoublePoint> out(n > 0 && values ? static_cast<std::size_t>(n) : 0);
    if (!out.empty())
        PointsFromArray(values, n, out.data());
    return out;
}

// Ovals keep their second radius and angle as the first two numbers of the point array; since
// count is in points, one point is enough. Without it the shape is a plain circle: radius 50 gives
// radius2 50 and angle 0, while points starting 30, 0.5 give radius2 30 and angle 0.5.
void GetOval(const double* points, short count, double radius, double& radius2, double& angle)
{
    if (count >= 1 && points) {
        radius2 = points[0];
        angle = points[1];
    } else {
        radius2 = radius;
        angle = 0.0;
    }
}

// Builds the entity for both dimension record kinds: the shared dimension2 part first, then the
// extra members of the full kind. The caller owns the result; text may be null.
CMeasurement* MakeMeasurement(const dimension2& r, const TextRecord* text)
{
    auto m = std::make_unique<CMeasurement>();
    GetHead(r, *m, true);
    m->m_nKind = r.kind;
    m->m_nMark = r.kind2;
    m->m_bDecimalCut = r.keepZeroFraction ? 1 : 0;
    m->m_ptPos = CDoublePoint(r.textPos[0], r.textPos[1]);
    m->m_ptMid = CDoublePoint(r.pickPoint[0], r.pickPoint[1]);
    // Only placeMode 1 counts as free; every other mode gives 0.
    m->m_bFree = r.placeMode == 1 ? 1 : 0;
    m->m_dDist = r.extGap;
    m->m_dHeight = r.lineOffset;
    m->m_dAmount = r.extOver;
    m->m_dChgVal = r.minInside;
    // A negative count becomes 0, as the cast to WORD would otherwise turn -1 into 65535.
    m->m_nKeta = static_cast<WORD>(r.decimals >= 0 ? r.decimals : 0);
    m->m_dArrow = r.arrowLength;
    m->m_strUpper = FixedText(r.textA, 10);
    m->m_strLower = FixedText(r.textB, 10);
    m->m_bNoCenterMark = r.flagA2 ? 1 : 0;
    m->m_nRadiusMode = r.offsetByPick;
    m->m_bIsometric = r.isometric;
    m->m_nIsoDirection = r.isoFlip;
    m->m_ptCenter = CDoublePoint(r.refPoint[0], r.refPoint[1]);
    m->m_dRadius = r.arcRadius;
    m->m_dStartAngle = r.arcStart;
    m->m_dSweepAngle = r.arcSweep;
    m->m_dScale = r.scale;
    const auto points = Points(r.points, r.pointCount);
    m->SetPoints(points.data(), static_cast<int>(points.size()));
    if (text) {
        GetHead(*text, m->m_Text, false);
        GetText(*text, m->m_Text);
    } else {
        // With no text record, the height is the one text value that has to be set here; slant,
        // width ratio and pitch follow below in both cases.
        m->m_Text.m_dHeight = r.textHeight;
    }
    // These come after GetText on purpose: the dimension's own slant, width ratio and pitch
    // replace whatever the text record put there.
    m->m_Text.m_dSlant = r.textSlant;
    m->m_Text.m_dWratio = r.textWidthRatio;
    m->m_Text.m_dPitch = r.textPitchRatio;
    // Only the full kind has the members read below, so the cast must stay behind this test. A
    // dimension2 record leaves them at the entity's defaults.
    if (r.type == kRecDimension) {
        const auto& full = static_cast<const DimensionRecord&>(r);
        m->m_dMimi = full.textGap;
        // Per-end terminator kinds as stored: 0, 1 or the kind's own (-1).
        m->m_bOuterArrow1 = full.endFlag1;
        m->m_bOuterArrow2 = full.endFlag2;
        m->m_bFromDefinition = full.fromDefinition ? 1 : 0;
        m->m_nChainIndex = full.chainIndex;
        m->m_nChainLength = full.chainLength;
    }
    return m.release();
}

// The entity of one record; null for a record no entity holds.
CEntity* MakeEntity(const entity* rec)
{
    // The type alone decides which struct the record is read as, so each case must cast to the
    // struct that belongs to its type. The caller owns the entity returned.
    switch (rec->type) {
    case kRecPenMove: {
        const auto& r = *static_cast<const LineRecord*>(rec);
        auto* e = new CMovePen(CDoublePoint(r.x, r.y));
        GetHead(r, *e, true);
        e->m_nAux = r.lineEtc ? 1 : 0;
        e->m_nDivide = static_cast<WORD>(r.extra[0]);
        return e;
    }
    // A segment record holds just its end point. The link to its start is not known here;
    // ConvertRecords sets it once the entity is made.
    case kRecLine: {
        const auto& r = *static_cast<const LineRecord*>(rec);
        auto* e = new CLine(CDoublePoint(r.x, r.y));
        GetHead(r, *e, true);
        e->m_nAux = r.lineEtc ? 1 : 0;
        e->m_nDivide = static_cast<WORD>(r.extra[0]);
        return e;
    }
    case kRecCircle: {
        const auto& r = *static_cast<const CircleRecord*>(rec);
        auto* e = new CCircle;
        GetHead(r, *e, true);
        e->m_ptCenter = CDoublePoint(r.x, r.y);
        e->m_dRadius = r.radius;
        GetOval(r.points, r.pointCount, r.radius, e->m_dRadius2, e->m_dAngle);
        e->m_bConnectDot = r.extra[0] ? 1 : 0;
        // Paint needs exactly 1, unlike the connect dot above, where any nonzero value counts.
        e->m_bPaint = r.extra[1] == 1 ? 1 : 0;
        // The low byte alone is the style: a stored 259 gives 3.
        e->m_nPaintStyle = r.extra[2] & 0xFF;
        e->m_nAux = r.extra[3] ? 1 : 0;
        return e;
    }
    case kRecArc: {
        const auto& r = *static_cast<const ArcRecord*>(rec);
        auto* e = new CArc;
        GetHead(r, *e, true);
        e->m_ptCenter = CDoublePoint(r.x, r.y);
        e->m_dRadius = r.radius;
        GetOval(r.points, r.pointCount, r.radius, e->m_dRadius2, e->m_dAngle);
        e->m_dStartAngle = r.startAngle;
        e->m_dSweepAngle = r.sweepAngle;
        e->m_nAux = r.extra[3] ? 1 : 0;
        return e;
    }
    case kRecPolyline: {
        const auto& r = *static_cast<const PolylineRecord*>(rec);
        auto* e = new CPlLine;
        GetHead(r, *e, true);
        const auto points = Points(r.points, r.pointCount);
        // The record's own x and y go in apart from the point array, so a polyline with an empty
        // array is still made.
        e->SetPoints(CDoublePoint(r.x, r.y), points.data(), static_cast<int>(points.size()));
        e->m_nState = r.extra[0];
        return e;
    }
    case kRecValuePair: {
        const auto& r = *static_cast<const ValuePairRecord*>(rec);
        auto* e = new CIPoint(CDoublePoint(r.values[0], r.values[1]));
        GetHead(r, *e, false);
        // A negative value becomes 0 instead of wrapping to a huge DWORD.
        e->m_nFlag = static_cast<DWORD>(r.extra[0] >= 0 ? r.extra[0] : 0);
        return e;
    }
    case kRecPaint: {
        const auto& r = *static_cast<const PolylineRecord*>(rec);
        // An area without points makes no entity. The caller then passes over the record and ends
        // the current line run.
        if (r.pointCount <= 0 || !r.points)
            return nullptr;
        auto* e = new CPaint;
        GetHead(r, *e, true);
        const auto points = Points(r.points, r.pointCount);
        e->SetPolygon(points.data(), static_cast<int>(points.size()));
        e->m_bOpaque = r.extra[0] ? 1 : 0;
        e->m_bOutline = r.extra[1] ? 1 : 0;
        e->m_nHatch = static_cast<WORD>(r.extra[2] >= 0 ? r.extra[2] : 0);
        return e;
    }
    case kRecText: {
        const auto& r = *static_cast<const TextRecord*>(rec);
        auto* e = new CText;
        GetHead(r, *e, false);
        GetText(r, *e);
        return e;
    }
    case kRecCircularText: {
        const auto& r = *static_cast<const CircularTextRecord*>(rec);
        auto* e = new CCircumStr;
        GetHead(r, *e, false);
        e->m_ptCenter = CDoublePoint(r.x, r.y);
        e->m_dHeight = r.height;
        e->m_dSlant = r.textSlant;
        e->m_dWratio = r.textWidthRatio;
        e->m_dIntervalRatio = r.textPitchRatio;
        e->m_Text = CountedText(r.text, r.textLength);
        e->m_dRadius = r.values[0];
        e->m_dStartAngle = r.values[1];
        e->m_dSweepAngle = r.values[2];
        e->m_dLfInterval = r.values[3];
        e->m_bBold = r.extra[1] ? 1 : 0;
        e->m_bInner = r.extra[2] ? 1 : 0;
        return e;
    }
    case kRecDimension2: return MakeMeasurement(*static_cast<const dimension2*>(rec), nullptr);
    case kRecDimension: {
        const auto& r = *static_cast<const DimensionRecord*>(rec);
        return MakeMeasurement(r, r.text);
    }
    case kRecSymbol: {
        const auto& r = *static_cast<const SymbolRecord*>(rec);
        auto* e = new CSymbol;
        GetHead(r, *e, true);
        e->m_ptOrigin = CDoublePoint(r.x, r.y);
        e->m_nSymNo = static_cast<WORD>(r.symbolValue);
        e->m_nValue = static_cast<WORD>(r.symbolValue2);
        e->m_dAngle = r.symbolValue3;
        // The scale is stored in thousandths: 1500 becomes 1.5.
        e->m_dScale = r.extra[3] / 1000.0;
        // The name is code page 932 text with a stored length, so it is cut by that length and not
        // by a terminator before it is converted to wide characters.
        if (r.name && r.nameLength > 0)
            e->m_strLibName = CString(Cp932ToWide(std::string_view(r.name, static_cast<std::size_t>(r.nameLength))).c_str());
        return e;
    }
    case kRecPoint: {
        const auto& r = *static_cast<const PointRecord*>(rec);
        auto* e = new CContPoint;
        GetHead(r, *e, false);
        e->m_Point = CDoublePoint(r.x, r.y);
        return e;
    }
    case kRecMemo: {
        const auto& r = *static_cast<const MemoRecord*>(rec);
        auto* e = new CMarking;
        GetHead(r, *e, false);
        e->m_ptTopLeft = CDoublePoint(r.values[0], r.values[1]);
        e->m_ptBottomRight = CDoublePoint(r.values[2], r.values[3]);
        std::wmemcpy(e->m_szText, r.text, CMarking::TEXT_LENGTH);
        // The copy above takes the full TEXT_LENGTH characters, terminated or not, so the end is
        // set here for a text that fills the field.
        e->m_szText[CMarking::TEXT_LENGTH] = L'\0';
        // At most 1280 strokes are taken, and none when the stroke array is null.
        const DWORD k = r.strokes ? std::min<DWORD>(r.strokeCount, 1280) : 0;
        for (DWORD i = 0; i < k; ++i) {
            const MemoStroke& src = r.strokes[i];
            CMarking::Stroke stroke;
            stroke.value1 = src.value1;
            stroke.value2 = src.value2;
            // A stroke without a point array is still added with its two values, so the number and
            // order of strokes hold.
            if (src.values)
                for (DWORD j = 0; j < src.pointCount; ++j)
                    stroke.points.emplace_back(src.values[2 * j], src.values[2 * j + 1]);
            e->m_Strokes.push_back(std::move(stroke));
        }
        return e;
    }
    case kRecPlacedItemA: {
        const auto& r = *static_cast<const PlacedItemARecord*>(rec);
        auto* e = new CElecLine;
        GetHead(r, *e, true);
        e->m_ptStart = CDoublePoint(r.values[0], r.values[1]);
        e->m_ptEnd = CDoublePoint(r.values[2], r.values[3]);
        e->m_nPhaseStart = r.bytes[0];
        e->m_nPhaseEnd = r.bytes[1];
        e->m_nShapeStart = r.bytes[2];
        // The byte arrays do not split where the members do: the start shape is the last one read
        // from bytes, and the end shape opens bytes2.
        e->m_nShapeEnd = r.bytes2[0];
        e->m_nLineKind = r.bytes2[1];
        e->m_nMarkSize = static_cast<WORD>(r.extra[2]);
        e->m_nPatternEnd = PlacedItemWholeNumber(r.value5);
        e->m_bHorizontal = r.bytes3[0];
        e->m_bReverse = r.bytes3[1];
        e->m_bConnectStart = r.bytes3[2];
        e->m_bConnectEnd = r.bytes3[3];
        e->m_nStateStart = r.bytes3[4];
        e->m_nStateEnd = r.bytes3[5];
        e->m_nPitchX = static_cast<WORD>(r.short1);
        e->m_nCrossStateStart = PlacedItemWholeNumber(r.values2[0]);
        e->m_nCrossStateEnd = PlacedItemWholeNumber(r.values2[1]);
        e->m_nPitchY = static_cast<WORD>(r.short2);
        e->m_nPatternStart = r.number;
        e->m_nPatternGroup = r.byte1;
        e->m_nPitchT = static_cast<WORD>(r.short3);
        return e;
    }
    case kRecPlacedItemB: {
        const auto& r = *static_cast<const PlacedItemBRecord*>(rec);
        auto* e = new COR;
        GetHead(r, *e, true);
        // Eight numbers give four points as x, y pairs: point 2 takes values[4] and values[5].
        for (int i = 0; i < 4; ++i)
            e->m_Points[i] = CDoublePoint(r.values[2 * i], r.values[2 * i + 1]);
        e->m_nCount = r.bytes[0];
        e->m_nDir = r.bytes[1];
        e->m_nPhase = r.bytes[2];
        e->m_nShapeStart = r.bytes[3];
        e->m_nShapeEnd = r.bytes[4];
        e->m_nMarkSize = static_cast<WORD>(r.extra[2]);
        e->m_nCrossStateStart = PlacedItemWholeNumber(r.values2[0]);
        e->m_nCrossStateEnd = PlacedItemWholeNumber(r.values2[1]);
        e->m_bConnectStart = r.bytes3[0];
        e->m_bConnectEnd = r.bytes3[1];
        e->m_nEndCount = r.bytes3[2];
        e->m_nPatternGroup = r.bytes3[3];
        e->m_nPickSegment = r.bytes3[4];
        e->m_nPickSide = r.bytes3[5];
        e->m_nPitchX = static_cast<WORD>(r.short1);
        // The four patterns lie in three places: the first two in values3, the third in number and
        // the fourth as decimal digits in the record's text.
        e->m_nPattern[0] = PlacedItemWholeNumber(r.values3[0]);
        e->m_nPattern[1] = PlacedItemWholeNumber(r.values3[1]);
        e->m_nPitchY = static_cast<WORD>(r.short2);
        e->m_nPattern[2] = r.number;
        e->m_nPitchT = static_cast<WORD>(r.short3);
        // Zero stands when there is no text. Otherwise the leading digits are read, so "12" gives
        // 12 and a text without digits gives 0.
        e->m_nPattern[3] = 0;
        if (r.text && r.textLength > 0)
            e->m_nPattern[3] = static_cast<DWORD>(std::wcstoul(CountedText(r.text, r.textLength).GetString(), nullptr, 10));
        return e;
    }
    case kRecRaisedMark: {
        const auto& r = *static_cast<const RaisedMarkRecord*>(rec);
        auto* e = new CTachiage;
        GetHead(r, *e, true);
        e->m_rcBox = CDoubleRect(r.values[0], r.values[1], r.values[2], r.values[3]);
        e->m_nMarkKind = r.byte1;
        // The label's place, text and position codes all come from the attached text record;
        // without one the entity keeps its defaults for them.
        if (r.text) {
            e->m_ptLabel = CDoublePoint(r.text->x, r.text->y);
            e->m_strLabel = CountedText(r.text->text, r.text->textLength);
            e->m_nLabelPosH = r.text->textMode;
            e->m_nLabelPosV = r.text->extra[3];
            e->m_nValue2 = static_cast<DWORD>(r.text->textTagValue);
        }
        return e;
    }
    case kRecByteBlock: {
        const auto& r = *static_cast<const ByteBlockRecord*>(rec);
        auto* e = new COleObject;
        GetHead(r, *e, false);
        // An empty block still makes an entity, only without data.
        if (r.bytes && r.byteCount > 0)
            e->SetData(r.bytes, r.byteCount);
        return e;
    }
    case kRecTable:
    case kRecBlock:
    case kRecPointList:
    case kRecAttributeSheet:
    case kRecCodePair:
    case kRecLabelledValue:
    case kRecGroup:
    case kRecObjectFrame:
    case kRecRectangle: {
        // No kind holds these: the page keeps them as they are encoded, so a
        // save gives them back unchanged.
        auto e = std::make_unique<CKeptRecord>();
        GetHead(*rec, *e, false);
        e->m_nRecordType = rec->type;
        // A record the page-file writer refuses could not be saved anyway;
        // it is passed over as before rather than failing the whole page.
        CRecordWriter writer(e->m_Bytes);
        // The writer fills the entity's own byte buffer, so a refusal must discard the entity as
        // well, which the unique_ptr does on return.
        if (!writer.DataBufSet(rec))
            return nullptr;
        return e.release();
    }
    // A type not listed above gives null, and ConvertRecords goes on with the next record.
    default:
        return nullptr;
    }
}

// Group numbers for the groups of one call: one more than the largest
// number already in the list, looked up at the first group.
class GroupNumbers {
public:
    explicit GroupNumbers(const CObList& list) : m_list(list) {}
    // Shows the number without using it up, so a group that fails to split leaves it for the next
    // one. The list is scanned on the first call only: with 3 and 7 present it gives 8, and 9 once
    // Take has been called.
    DWORD Next()
    {
        if (!m_looked) {
            m_looked = true;
            DWORD largest = 0;
            for (POSITION pos = m_list.GetHeadPosition(); pos;) {
                // Null or foreign objects in the list are skipped by the cast.
                const auto* e = dynamic_cast<const CEntity*>(m_list.GetNext(pos));
                if (e && e->m_nGroupNo > largest)
                    largest = e->m_nGroupNo;
            }
            m_next = largest + 1;
        }
        return m_next;
    }
    // Call it after Next, when a group has been split for good; the first Next sets the counter
    // and would overwrite an earlier step.
    void Take() { ++m_next; }

private:
    const CObList& m_list;
    DWORD m_next = 1;
    bool m_looked = false;
};

// Declared ahead because the two functions call each other: SplitGroup converts members through
// ConvertRecords, passing null for groups so that no further splitting happens.
bool ConvertRecords(CObList& list, const entity* records, UINT count, GroupNumbers* groups, int family,
                    const std::shared_ptr<const CSourceRecordStore>& store);

// True when the shell and members, written again, give the group record
// it was read from, byte for byte.
bool GivesBackTheGroup(const GroupRecord& group, CEntity* shell, const std::vector<CEntity*>& members)
{
    std::vector<BYTE> before;
    CRecordWriter original(before);
    if (!original.DataBufSet(&group))
        return false;
    // A temporary list that only refers to the entities; they also stay in the page's list, which
    // keeps them.
    CObList view;
    view.AddTail(shell);
    for (CEntity* m : members)
        view.AddTail(m);
    CDataMemConv conv;
    UINT n = 0;
    // Runs the writing side as a save would, without page blocks and with flag 0, so members that
    // have no record of their own are left out and show up as a difference in the bytes.
    entity* head = conv.DataStructConvert(&view, nullptr, nullptr, nullptr, n, 0, L"", 0);
    std::vector<BYTE> after;
    DWORD written = 0;
    CRecordWriter again(after);
    const bool ok = head && again.DataWriteLoop(head, written);
    // The records were needed only for their bytes and are released whether or not the writing
    // succeeded.
    conv.FreeStructMemory(head, n);
    return ok && after == before;
}

// A group becomes a shell (its own part) followed by its members as
// ordinary entities, coded 1 first, 2 inner, 3 last, with a new group
// number. false leaves the list as it was: nested groups, groups of fewer
// than two entities (a list cannot hold a one-member group) and groups
// whose members would not give back the same record stay whole.
bool SplitGroup(CObList& list, const GroupRecord& group, GroupNumbers& numbers, int family,
                const std::shared_ptr<const CSourceRecordStore>& store)
{
    // This count also limits the member conversion below. A nested group is found here, before
    // anything has been added to the list.
    UINT records = 0;
    for (const entity* m = group.memberHead; m && m != ListHeadMark(); m = m->next) {
        if (m->type == kRecGroup)
            return false;
        ++records;
    }
    auto made = std::make_unique<CKeptRecord>();
    // The shell is encoded while it is still outside the list, so a refusal here needs no undoing.
    if (records == 0 || !EncodeGroupShell(group, made->m_Bytes))
        return false;
    GetHead(group, *made, false);
    // The group's own code rides in its bytes; the members carry the codes.
    made->m_nGroup = 0;
    made->m_nRecordType = kRecGroup;
    made->m_nGroupNo = numbers.Next();
    // The list holds the shell from the next line on; this pointer marks where the group begins if
    // it has to be taken out again.
    CKeptRecord* shell = made.get();
    list.AddTail(made.release());
    const POSITION shellPos = list.GetTailPosition();
    bool split = ConvertRecords(list, group.memberHead, records, nullptr, family, store);
    std::vector<CEntity*> members;
    // The members are whatever now follows the shell. There can be fewer than there were records:
    // a long construction pen move and its segment become one assist line, and records no entity
    // holds are dropped.
    POSITION pos = shellPos;
    list.GetNext(pos);
    while (pos)
        members.push_back(static_cast<CEntity*>(list.GetNext(pos)));
    // Entities are counted, not records, so a group made of just one assist line pair is not
    // split.
    split = split && members.size() >= 2;
    if (split) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Four members get 1, 2, 2, 3 and two members get 1, 3.
            members[i]->m_nGroup = static_cast<WORD>(i == 0 ? 1 : i + 1 == members.size() ? 3 : 2);
            members[i]->m_nGroupNo = shell->m_nGroupNo;
        }
        // The check comes after the codes and numbers are set, so that it writes the entities in
        // the state they will keep.
        split = GivesBackTheGroup(group, shell, members);
    }
    if (!split) {
        // Removes and deletes from the tail back to and including the shell. This works because
        // everything behind the shell was added by this call. The group number was not taken, and
        // the caller then keeps the group whole as a kept record.
        for (;;) {
            auto* e = static_cast<CEntity*>(list.RemoveTail());
            delete e;
            if (e == shell)
                break;
        }
        return false;
    }
    numbers.Take();
    return true;
}

// Entities for up to count records from records on, appended to the list.
// With numbers, groups are split into their members.
bool ConvertRecords(CObList& list, const entity* records, UINT count, GroupNumbers* groups, int family,
                    const std::shared_ptr<const CSourceRecordStore>& store)
{
    // The entity the next segment starts from, with its place in the list.
    CEntity* runEnd = nullptr;
    // Both stay null outside a run. A segment met then is dropped, and so are those directly after
    // it, until a pen move starts a new run.
    POSITION runPos = nullptr;
    UINT done = 0;
    // done counts records used, not entities made; the loop also ends at a null link or at the
    // list head mark.
    for (const entity* r = records; r && r != ListHeadMark() && done < count; r = r->next, ++done) {
        // Tested first, since the pen move would otherwise become an ordinary run with one
        // segment.
        if (IsAssistPair(r)) {
            const auto* pen = static_cast<const LineRecord*>(r);
            const auto* seg = static_cast<const LineRecord*>(r->next);
            auto* a = new CAssistLine;
            GetHead(*pen, *a, true);
            // The line is kept as its midpoint and its direction in the range from 0 up to 2 pi.
            // From (0, 0) to (0, -40000) the point is (0, -20000), and atan2 gives -pi/2, which
            // becomes 3 pi/2.
            a->m_Point = CDoublePoint((pen->x + seg->x) / 2.0, (pen->y + seg->y) / 2.0);
            a->m_dAngle = std::atan2(seg->y - pen->y, seg->x - pen->x);
            if (a->m_dAngle < 0.0)
                a->m_dAngle += 2.0 * M_PI;
            // The entity stands for two records, so both are kept as its source.
            CDataMemConv::KeepSource(*a, r, 2, family, store);
            list.AddTail(a);
            runEnd = nullptr;
            runPos = nullptr;
            // Steps onto the segment, and the loop header then steps past it; done goes up by two
            // in all for the pair.
            r = r->next;
            ++done;
            continue;
        }
        // Members are converted with groups null and skip this. A group that cannot be split goes
        // on to MakeEntity below and is kept whole.
        if (groups && r->type == kRecGroup &&
            SplitGroup(list, *static_cast<const GroupRecord*>(r), *groups, family, store)) {
            runEnd = nullptr;
            runPos = nullptr;
            continue;
        }
        // A segment needs the pen move or segment before it.
        if (r->type == kRecLine && !runEnd)
            continue;
        // Held here until the list takes it, so an exception while its source is being kept does
        // not leak it.
        std::unique_ptr<CEntity> e(MakeEntity(r));
        if (!e) {
            // A record that gives no entity still breaks the run, so a segment directly after it
            // is dropped and not joined to the line before.
            runEnd = nullptr;
            runPos = nullptr;
            continue;
        }
        if (r->type == kRecLine) {
            auto* line = static_cast<CLine*>(e.get());
            // Each segment refers to the entity it starts from: in pen, A, B the start of A is the
            // pen move and the start of B is A. Pointer and list position must name the same
            // entity.
            line->m_pStart = runEnd;
            line->m_posStart = runPos;
        }
        // A kept record already holds its own encoded bytes and needs no second copy.
        if (e->m_nType != ENTITY_KEPTRECORD)
            CDataMemConv::KeepSource(*e, r, 1, family, store);
        CEntity* raw = e.release();
        POSITION pos = list.AddTail(raw);
        // Pen moves and segments can be continued by the next segment; any other kind ends the
        // run.
        if (r->type == kRecPenMove || r->type == kRecLine) {
            runEnd = raw;
            runPos = pos;
        } else {
            runEnd = nullptr;
            runPos = nullptr;
        }
    }
    return true;
}

}  // namespace

// Makes an entity from a single record outside a page. No source record is kept with it, and a
// segment gets no link to its start. The caller owns the result, which is null for types no entity
// holds.
CEntity* flatten::MakeEntityOfRecord(const entity* record)
{
    return MakeEntity(record);
}

int CDataMemConv::DataConv(CObList* list, CPageInfo* page, DataInfo* info, DataApl* apl, entity* records, UINT count)
{
    if (!list)
        return 0;
    // The page is filled only when all three are given, and before the records are read, so it
    // stays filled even if the conversion then fails.
    if (page && info && apl)
        CPageBlockMap::FromBlocks(*info, *apl, *page);
    // Every entity keeps its records: the settings they are coded with are
    // read once for the page.
    const flatten::CSourceCodingScope coding;
    try {
        // One counter serves the whole call, so each group that is split gets its own number.
        GroupNumbers numbers(*list);
        const std::shared_ptr<const CSourceRecordStore> none;
        // The store is used with the first family alone; for others an empty pointer is passed and
        // the records are coded at once. The named empty pointer lets the reference bind to either
        // one without a copy.
        const auto& store = m_nSourceFamily == flatten::kSourceFirstFamily ? m_pSourceStore : none;
        // A null record list counts as success with nothing added.
        return ConvertRecords(*list, records, count, &numbers, m_nSourceFamily, store) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
