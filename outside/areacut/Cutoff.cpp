/*
 * Cuts a linked list of drawing records along a box or a circle and builds new lists from the
 * pieces, leaving the input records as they were. CutoffRect normalises the shape and hands it to
 * a Cutter, which walks the records once in order. Lines, polylines and round curves become spans:
 * the shape proposes cut parameters, and SplitSpans sorts them and tests the middle of each piece.
 * Other records go whole to one side by their anchor points. The two OutLists hold the new records
 * until CutoffRect hands them to the caller or frees them.
 */
#include "outside/areacut/Cutoff.h"

#include "fileformats/kvfile/RecordList.h"
#include "geometry/Geometry.h"
#include "outside/areacut/OvalPoints.h"
#include "outside/areacut/RecordCopy.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace kvcutoff {

// Points on the outline count as inside; the tolerance absorbs the rounding
// of crossings computed from the other side.
constexpr double kOnOutline = 1e-7;

// The outline to cut along. The circle flag chooses between centre and radius on one hand and the
// four box limits on the other. The limits must be ordered, minimum below maximum, which
// CutoffRect sees to. A coordinate that is not a number fails the comparisons in Inside and so
// counts as outside.
struct Shape {
    bool circle = false;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    double centre[2] = {0, 0};
    double radius = 0;

    bool Inside(double x, double y) const
    {
        // Squares are compared to save the root. The tolerance is added to the radius before
        // squaring, so it stays a distance whatever the radius is.
        if (circle)
            return GeoSquaredDistanceXY(x, y, centre[0], centre[1]) <= (radius + kOnOutline) * (radius + kOnOutline);
        return x >= xmin - kOnOutline && x <= xmax + kOnOutline && y >= ymin - kOnOutline && y <= ymax + kOnOutline;
    }
    bool Inside(const double* p) const { return Inside(p[0], p[1]); }

    // Parameters in (0, 1) where the segment a-b meets the outline's lines
    // (a box's sides are taken as whole lines: pieces are classified by
    // their middles, so a cut that changes nothing is merged away).
    void SegmentCuts(const double* a, const double* b, std::vector<double>& cuts) const
    {
        // Cuts beyond the ends are pushed as well; SplitSpans drops them. For a box 0..10 and a
        // segment from (-5, 5) to (15, 5), the sides x = 0 and x = 10 give (0 + 5) / 20 = 0.25 and
        // (10 + 5) / 20 = 0.75, and the y sides give nothing because d[1] is 0.
        double d[2];
        GeoSub(b, a, d);
        if (circle) {
            double u[2];
            const double length = GeoNormalize(d, u);
            if (length <= 0.0)
                return;
            double out[4];
            double from[2] = {a[0], a[1]};
            double c[2] = {centre[0], centre[1]};
            const int n = GeoLineCircleCross(c, radius, from, u, out);
            // Crossings come back as points; their distance along the unit direction divided by
            // the length gives the 0..1 parameter PointAt expects.
            for (int i = 0; i < n; ++i)
                cuts.push_back(GeoAlong(a, u, out + 2 * i) / length);
            return;
        }
        // A segment parallel to a pair of sides skips that pair, which also avoids the division by
        // zero.
        for (double x : {xmin, xmax})
            if (d[0] != 0.0)
                cuts.push_back((x - a[0]) / d[0]);
        for (double y : {ymin, ymax})
            if (d[1] != 0.0)
                cuts.push_back((y - a[1]) / d[1]);
    }

    // Angles at which the circle (c, r) meets the outline.
    void CircleCuts(const double* c, double r, std::vector<double>& angles) const
    {
        if (circle) {
            double out[4];
            double c1[2] = {c[0], c[1]};
            double c2[2] = {centre[0], centre[1]};
            const int n = GeoCircleCircleCross(c1, r, c2, radius, out);
            for (int i = 0; i < n; ++i)
                angles.push_back(GeoAngleOfXY(out[2 * i] - c[0], out[2 * i + 1] - c[1]));
            return;
        }
        // On a line x = const the cosine of the angle is k, shared by acos(k) and its negative.
        // Centre 0, radius 10 and side x = 5 give k = 0.5 and the angles pi/3 and -pi/3; k outside
        // -1..1 means the circle does not reach the line. The division needs r above zero, so Cut
        // sends curves with a radius of 0 or less to Whole.
        for (double x : {xmin, xmax}) {
            const double k = (x - c[0]) / r;
            if (k >= -1.0 && k <= 1.0) {
                angles.push_back(std::acos(k));
                angles.push_back(-std::acos(k));
            }
        }
        // Here k is the sine, shared by asin(k) and pi - asin(k). The angles are left in no set
        // order or range: ArcSpans normalises them and SplitSpans sorts them.
        for (double y : {ymin, ymax}) {
            const double k = (y - c[1]) / r;
            if (k >= -1.0 && k <= 1.0) {
                angles.push_back(std::asin(k));
                angles.push_back(GEO_PI - std::asin(k));
            }
        }
    }
};

struct Span {
    // Parameters along the curve: 0..1 on a segment, radians from the start on an arc, where they
    // run below zero if the sweep is negative.
    double from;
    double to;
    bool inside;
};

// The stretch lo..hi split at the cuts that lie within it, each piece
// classified by its middle; neighbours of one class are joined.
template <class InsideAt>
std::vector<Span> SplitSpans(std::vector<double> cuts, double lo, double hi, double minStep, InsideAt insideAt)
{
    // Damaged values give cuts that are not numbers; they cut nothing.
    cuts.erase(std::remove_if(cuts.begin(), cuts.end(), [](double t) { return !std::isfinite(t); }), cuts.end());
    // The sort depends on the filter above: values that are not numbers would break the ordering
    // std::sort relies on.
    std::sort(cuts.begin(), cuts.end());
    std::vector<double> stops{lo};
    // A cut within minStep of the previous stop or of the end is skipped, so no slivers arise, and
    // the same test drops cuts outside lo..hi. Cuts -0.5, 0.25, 0.75 and 1.5 over 0..1 leave the
    // stops 0, 0.25, 0.75 and 1.
    for (double t : cuts) {
        if (t - stops.back() > minStep && hi - t > minStep)
            stops.push_back(t);
    }
    stops.push_back(hi);
    std::vector<Span> spans;
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        // The middle is tested because a stop on the outline counts as inside for both of its
        // neighbours. Joining makes the classes alternate, which CutCircle and CutPolyline build
        // on. As stops holds at least lo and hi, there is always at least one span, so callers may
        // use front() unchecked.
        const bool inside = insideAt(0.5 * (stops[i] + stops[i + 1]));
        if (!spans.empty() && spans.back().inside == inside)
            spans.back().to = stops[i + 1];
        else
            spans.push_back({stops[i], stops[i + 1], inside});
    }
    return spans;
}

// One list of records being built, with the run its last segment belongs to.
struct OutList {
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
    const entity* runSource = nullptr;  // input record the tail segment was cut from

    void Append(entity* record) { AppendToList(head, tail, count, record); }
    // No destructor calls this: whoever holds the list must either free it or pass the head on, as
    // CutoffRect does.
    void Free()
    {
        FreeRecordList(head);
        head = tail = nullptr;
        count = 0;
    }

    // A piece a-b of the input segment `source` that starts at `before`.
    // It continues the list's run when the tail is the piece before it.
    void AddPiece(const LineRecord& source, const entity* before, const LineRecord& startHead, const double* a,
                  const double* b)
    {
        // The exact comparison of coordinates works because PointAt returns segment ends
        // unchanged. After a removed middle part the tail ends at the entry cut and the new piece
        // starts at the exit cut, so the points differ and a new run begins.
        const auto* last = static_cast<const LineRecord*>(tail);
        const bool continues = tail && (tail->type == kRecPenMove || tail->type == kRecLine) &&
                               (runSource == before || runSource == &source) && last->x == a[0] && last->y == a[1];
        if (!continues) {
            // The start record may itself be a line, when a piece begins in the middle of a run,
            // so the copy's type is forced to a pen move.
            auto* move = static_cast<LineRecord*>(AreacutCopyRecord(&startHead));
            move->type = kRecPenMove;
            move->x = a[0];
            move->y = a[1];
            Append(move);
        }
        // A line record stores just its end point and takes its start from the record before it,
        // so moving the end is enough once the tail stands at a.
        auto* segment = static_cast<LineRecord*>(AreacutCopyRecord(&source));
        segment->x = b[0];
        segment->y = b[1];
        Append(segment);
        runSource = &source;
    }

    void AddCopy(const entity* source) { Append(AreacutCopyRecord(source)); }
};

// The ends are returned exactly rather than computed, since a + 1 * (b - a) can differ from b by
// rounding. AddPiece would then see a gap between joined segments and start a needless run.
void PointAt(const double* a, const double* b, double t, double* out)
{
    if (t <= 0.0) {
        out[0] = a[0];
        out[1] = a[1];
    } else if (t >= 1.0) {
        out[0] = b[0];
        out[1] = b[1];
    } else {
        out[0] = a[0] + t * (b[0] - a[0]);
        out[1] = a[1] + t * (b[1] - a[1]);
    }
}

std::vector<Span> SegmentSpans(const Shape& shape, const double* a, const double* b)
{
    std::vector<double> cuts;
    shape.SegmentCuts(a, b, cuts);
    // Turns the distance tolerance into a parameter step: a length of 100 gives 1e-9. For a
    // segment without length the step of 1 rules out every cut, leaving a single span.
    const double length = GeoDistance(a, b);
    const double minStep = length > 0.0 ? kOnOutline / length : 1.0;
    return SplitSpans(cuts, 0.0, 1.0, minStep, [&](double t) {
        double p[2];
        PointAt(a, b, t, p);
        return shape.Inside(p);
    });
}

double NormalAngle(double a)
{
    // fmod keeps the sign of its argument, so a negative remainder is lifted by one turn: -pi/2
    // becomes 3pi/2.
    a = std::fmod(a, GEO_TWO_PI);
    return a < 0.0 ? a + GEO_TWO_PI : a;
}

// Spans of an arc in its own parameter: 0 at its start, sweep at its end
// (sweep may be negative).
std::vector<Span> ArcSpans(const Shape& shape, const double* c, double r, double start, double sweep)
{
    std::vector<double> angles, cuts;
    shape.CircleCuts(c, r, angles);
    const double magnitude = std::fabs(sweep);
    // Each cut becomes the distance travelled from the start in the direction of the sweep, so
    // both directions are split over 0..magnitude. With start 1.0 and sweep -2.0, a cut at angle
    // 0.5 gives phi = 0.5. Cuts the arc does not reach have a phi of magnitude or more and are
    // left out.
    for (double angle : angles) {
        const double phi = sweep >= 0.0 ? NormalAngle(angle - start) : NormalAngle(start - angle);
        if (phi < magnitude)
            cuts.push_back(phi);
    }
    const double minStep = r > 0.0 ? kOnOutline / r : 1.0;
    const double sign = sweep >= 0.0 ? 1.0 : -1.0;
    std::vector<Span> spans = SplitSpans(cuts, 0.0, magnitude, minStep, [&](double phi) {
        const double angle = start + sign * phi;
        return shape.Inside(c[0] + r * std::cos(angle), c[1] + r * std::sin(angle));
    });
    // Restores the direction, so that start + from and to - from give the start and signed sweep
    // of a piece without a further case.
    for (Span& s : spans) {
        s.from *= sign;
        s.to *= sign;
    }
    return spans;
}

// The middle of a text's box, from its height, ratios, placement and angle.
void TextMiddle(const TextRecord& text, double* out)
{
    // A stored box is used only when it has some width or height; otherwise the size is estimated
    // from the characters below.
    if (text.textFrame == 1 && (text.textBox[0] != text.textBox[2] || text.textBox[1] != text.textBox[3])) {
        out[0] = 0.5 * (text.textBox[0] + text.textBox[2]);
        out[1] = 0.5 * (text.textBox[1] + text.textBox[3]);
        return;
    }
    // Counts the characters of the longest line and the number of lines. A carriage return is not
    // counted as a character, so both common line endings measure the same.
    int longest = 0, lines = 1, current = 0;
    for (int i = 0; text.text && i < text.textLength; ++i) {
        if (text.text[i] == L'\n') {
            ++lines;
            current = 0;
        } else if (text.text[i] != L'\r') {
            longest = std::max(longest, ++current);
        }
    }
    const double h = text.height;
    const double ratio = text.textWidthRatio > 0.0 ? text.textWidthRatio : 1.0;
    // Character widths plus the gaps between them: 4 characters of height 3 with width ratio 1 and
    // pitch ratio 0.5 give 12 + 3 * 3 * 0.5 = 16.5.
    double along = longest * h * ratio + std::max(longest - 1, 0) * h * std::max(text.textPitchRatio, 0.0);
    double across = lines * h;
    if (text.extra[1] != 0)
        std::swap(along, across);
    // textMode: 0 centre, 1 left, 2 right; extra[3]: 0 top, 1 middle, 2 bottom.
    const double mx = text.textMode == 1 ? along / 2 : text.textMode == 2 ? -along / 2 : 0.0;
    // The offsets lead from the insertion point to the middle, with y upwards: a text placed by
    // its top has its middle half the height below.
    const double my = text.extra[3] == 0 ? -across / 2 : text.extra[3] == 2 ? across / 2 : 0.0;
    // The text angle is in degrees, unlike the arc angles, which are in radians. For a text placed
    // by its top left, 10 long and 2 high at 90 degrees, mx = 5 and my = -1 turn into the offset
    // (1, 5).
    const double angle = text.angle * GEO_PI / 180.0;
    out[0] = text.x + mx * std::cos(angle) - my * std::sin(angle);
    out[1] = text.y + mx * std::sin(angle) + my * std::cos(angle);
}

// The points that decide where a whole record goes; false for records that
// have no place on the page and always stay.
bool AnchorPoints(const entity& record, std::vector<double>& points)
{
    auto add = [&](double x, double y) {
        points.push_back(x);
        points.push_back(y);
    };
    auto addPairs = [&](const double* v, int pairs) {
        for (int i = 0; i < pairs; ++i)
            add(v[2 * i], v[2 * i + 1]);
    };
    switch (record.type) {
    case kRecCircle: {
        const auto& c = static_cast<const CircleRecord&>(record);
        // A curve has no corners to test, so 65 points along it stand for it. Cut sends circles
        // and arcs here only when they carry an oval pair or have no positive radius.
        AreacutOvalPoints(c.x, c.y, c.radius, c.points, c.pointCount, 0.0, GEO_TWO_PI, 64, points);
        return true;
    }
    case kRecArc: {
        const auto& a = static_cast<const ArcRecord&>(record);
        AreacutOvalPoints(a.x, a.y, a.radius, a.points, a.pointCount, a.startAngle, a.sweepAngle, 64, points);
        return true;
    }
    case kRecPaint: {
        const auto& p = static_cast<const PolylineRecord&>(record);
        // Vertices are enough for straight sides: box and circle are both convex, so a side
        // between two inside points stays inside.
        add(p.x, p.y);
        if (p.points)
            addPairs(p.points, p.pointCount);
        return true;
    }
    case kRecValuePair: addPairs(static_cast<const ValuePairRecord&>(record).values, 1); return true;
    case kRecText: {
        double m[2];
        TextMiddle(static_cast<const TextRecord&>(record), m);
        add(m[0], m[1]);
        return true;
    }
    case kRecCircularText: {
        const auto& t = static_cast<const CircularTextRecord&>(record);
        add(t.x, t.y);
        return true;
    }
    case kRecDimension: {
        const auto& d = static_cast<const DimensionRecord&>(record);
        // A dimension without points of its own is judged by the position of its text.
        if (d.points && d.pointCount > 0)
            addPairs(d.points, d.pointCount);
        else
            add(d.textPos[0], d.textPos[1]);
        return true;
    }
    case kRecSymbol: add(static_cast<const SymbolRecord&>(record).x, static_cast<const SymbolRecord&>(record).y); return true;
    case kRecPoint: add(static_cast<const PointRecord&>(record).x, static_cast<const PointRecord&>(record).y); return true;
    case kRecMemo: addPairs(static_cast<const MemoRecord&>(record).values, 2); return true;
    case kRecPlacedItemA: addPairs(static_cast<const PlacedItemARecord&>(record).values, 2); return true;
    case kRecPlacedItemB: addPairs(static_cast<const PlacedItemBRecord&>(record).values, 4); return true;
    case kRecRaisedMark: addPairs(static_cast<const RaisedMarkRecord&>(record).values, 2); return true;
    case kRecRectangle: addPairs(static_cast<const RectangleRecord&>(record).values, 2); return true;
    // Whole takes false as outside, so these records are copied to the outside list. Pen moves,
    // lines and polylines also have no case above, because Cut handles them itself.
    default: return false;
    }
}

// Sorts the records into the outside and inside lists, keeping their input order within each. The
// shape is held by reference and must outlive the cutter. Cut appends to the lists, so a cutter
// serves for one run.
class Cutter {
public:
    Cutter(const Shape& shape, bool keepInside) : m_shape(shape), m_keepInside(keepInside) {}

    OutList outside;
    OutList inside;
    // Set once a record or piece falls inside, even when the inside part is not kept; CutoffRect
    // reads it to tell whether anything changed.
    bool touched = false;
    // Layer of the first record that had an inside part, for the frame records; 0 until then.
    short frameLayer = 0;

    // False when the records cannot be cut as they are (a segment with
    // nothing to start from).
    bool Cut(entity* records, UINT count)
    {
        const entity* before = nullptr;
        UINT n = 0;
        // The walk ends at null, at the list head mark or after count records, whichever comes
        // first.
        for (entity* r = records; r && r != ListHeadMark() && n < count; r = r->next, ++n) {
            switch (r->type) {
            // A pen move is not copied by itself. It serves as the start of the next line, and
            // AddPiece writes a new one where a piece needs it.
            case kRecPenMove: break;
            case kRecLine:
                // The start of a line is the end point of the record before it, so there must be
                // one that has such a point. The lists may already hold records at this return;
                // CutoffRect frees them.
                if (!before || (before->type != kRecPenMove && before->type != kRecLine))
                    return false;
                CutSegment(*static_cast<const LineRecord*>(r), *static_cast<const LineRecord*>(before));
                break;
            case kRecCircle: {
                const auto& c = *static_cast<const CircleRecord*>(r);
                // The cut formulas hold for round curves with a positive radius, so ovals and
                // curves without a radius are placed whole. The same goes for arcs below.
                if (c.pointCount > 0 || c.radius <= 0.0)
                    Whole(*r);
                else
                    CutCircle(c);
                break;
            }
            case kRecArc: {
                const auto& a = *static_cast<const ArcRecord*>(r);
                if (a.pointCount > 0 || a.radius <= 0.0)
                    Whole(*r);
                else
                    CutArc(a);
                break;
            }
            case kRecPolyline: CutPolyline(*static_cast<const PolylineRecord*>(r)); break;
            default: Whole(*r); break;
            }
            before = r;
        }
        return true;
    }

private:
    const Shape& m_shape;
    bool m_keepInside;

    void Touch(const entity& source)
    {
        if (!touched)
            frameLayer = static_cast<short>(source.layer);
        touched = true;
    }

    OutList* Target(bool isInside, const entity& source)
    {
        if (!isInside)
            return &outside;
        // Null tells the caller to drop the piece. Touch comes first, so a dropped piece still
        // counts as a change.
        Touch(source);
        return m_keepInside ? &inside : nullptr;
    }

    void Whole(const entity& record)
    {
        std::vector<double> points;
        // All points must be inside; one outside point keeps the whole record outside. The test
        // for an empty list matters because a record without points would otherwise pass the loop
        // as inside.
        bool isInside = AnchorPoints(record, points) && !points.empty();
        for (std::size_t i = 0; isInside && i < points.size(); i += 2)
            isInside = m_shape.Inside(points[i], points[i + 1]);
        if (OutList* list = Target(isInside, record))
            list->AddCopy(&record);
    }

    void CutSegment(const LineRecord& segment, const LineRecord& start)
    {
        const double a[2] = {start.x, start.y};
        const double b[2] = {segment.x, segment.y};
        // An assist line (a construction pair longer than any page) has no
        // ends to cut at: it stays whole.
        if (start.type == kRecPenMove && start.lineEtc != 0 && segment.lineEtc != 0 && GeoDistance(a, b) > 39990.0) {
            // This bypasses Target, so an assist line is never counted as touched, even where it
            // crosses the shape.
            outside.AddPiece(segment, &start, start, a, b);
            return;
        }
        for (const Span& s : SegmentSpans(m_shape, a, b)) {
            OutList* list = Target(s.inside, segment);
            if (!list)
                continue;
            double p[2], q[2];
            PointAt(a, b, s.from, p);
            PointAt(a, b, s.to, q);
            // A piece from the run's own start keeps the start's members.
            const LineRecord& head = s.from == 0.0 ? start : segment;
            // Later pieces take the members of their pen move from the segment itself. AddPiece
            // uses this head only when it has to open a new run.
            list->AddPiece(segment, &start, head, p, q);
        }
    }

    ArcRecord* MakeArc(const entity& source, double cx, double cy, double r, double start, double sweep)
    {
        // The common members come from the source, so a piece keeps its attributes. Type and links
        // are set after that assignment, so that nothing it brought along for them remains.
        auto* arc = static_cast<ArcRecord*>(NewRecord(kRecArc));
        static_cast<simple&>(*arc) = static_cast<const simple&>(source);
        arc->type = kRecArc;
        arc->next = arc->prev = nullptr;
        if (source.type == kRecCircle)
            arc->extra[0] = arc->extra[1] = arc->extra[2] = 0;  // dot and paint are a whole circle's
        arc->x = cx;
        arc->y = cy;
        arc->radius = r;
        arc->startAngle = start;
        arc->sweepAngle = sweep;
        return arc;
    }

    void CutCircle(const CircleRecord& circle)
    {
        const double c[2] = {circle.x, circle.y};
        std::vector<double> angles;
        m_shape.CircleCuts(c, circle.radius, angles);
        // Walk once round from the first cut, so the pieces meet there.
        const double start = angles.empty() ? 0.0 : *std::min_element(angles.begin(), angles.end());
        std::vector<Span> spans = ArcSpans(m_shape, c, circle.radius, start, GEO_TWO_PI);
        // The walk's start can be a crossing with the extension of a box side, where the class
        // does not change. The first and last spans are then one piece: 0..1 and 2..6.283 become
        // 2..7.283, a sweep of 5.283. As classes alternate, at least two spans remain.
        if (spans.size() > 1 && spans.front().inside == spans.back().inside) {
            spans.back().to += spans.front().to;
            spans.erase(spans.begin());
        }
        // An undivided circle is copied as a circle instead of being turned into a full arc.
        if (spans.size() == 1) {
            Keep(circle, spans.front().inside);
            return;
        }
        for (const Span& s : spans) {
            if (OutList* list = Target(s.inside, circle))
                list->Append(MakeArc(circle, c[0], c[1], circle.radius, start + s.from, s.to - s.from));
        }
    }

    void CutArc(const ArcRecord& arc)
    {
        const double c[2] = {arc.x, arc.y};
        // At most one turn either way, because ArcSpans finds each crossing once, within the first
        // turn.
        const double sweep = std::clamp(arc.sweepAngle, -GEO_TWO_PI, GEO_TWO_PI);
        const std::vector<Span> spans = ArcSpans(m_shape, c, arc.radius, arc.startAngle, sweep);
        if (spans.size() == 1) {
            Keep(arc, spans.front().inside);
            return;
        }
        for (const Span& s : spans) {
            if (OutList* list = Target(s.inside, arc))
                list->Append(MakeArc(arc, c[0], c[1], arc.radius, arc.startAngle + s.from, s.to - s.from));
        }
    }

    struct Chain {
        bool inside;
        std::vector<double> points;
    };

    void CutPolyline(const PolylineRecord& line)
    {
        // Gathers all vertices in one array: x and y of the record are the first, and its points
        // hold the rest.
        std::vector<double> v{line.x, line.y};
        for (int i = 0; line.points && i < line.pointCount; ++i) {
            v.push_back(line.points[2 * i]);
            v.push_back(line.points[2 * i + 1]);
        }
        const std::size_t n = v.size() / 2;
        if (n < 2) {
            Keep(line, m_shape.Inside(line.x, line.y));
            return;
        }
        std::vector<Chain> chains;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const double* a = &v[2 * i];
            const double* b = &v[2 * i + 2];
            for (const Span& s : SegmentSpans(m_shape, a, b)) {
                double p[2], q[2];
                PointAt(a, b, s.from, p);
                PointAt(a, b, s.to, q);
                // A new chain opens only when the class changes, so pieces of neighbouring
                // segments flow together. For a box 0..10, the line (-5, 5), (5, 5), (15, 5) gives
                // an outside chain to (0, 5), an inside chain (0, 5), (5, 5), (10, 5) and an
                // outside chain from (10, 5).
                if (chains.empty() || chains.back().inside != s.inside)
                    chains.push_back({s.inside, {p[0], p[1]}});
                chains.back().points.push_back(q[0]);
                chains.back().points.push_back(q[1]);
            }
        }
        const bool closed = n > 2 && v[0] == v[2 * n - 2] && v[1] == v[2 * n - 1];
        if (closed && chains.size() > 1 && chains.front().inside == chains.back().inside) {
            Chain& last = chains.back();
            // The last chain ends at the point where the first one starts, so that point is
            // skipped to avoid a double vertex.
            last.points.insert(last.points.end(), chains.front().points.begin() + 2, chains.front().points.end());
            chains.erase(chains.begin());
        }
        if (chains.size() == 1) {
            Keep(line, chains.front().inside);
            return;
        }
        for (const Chain& chain : chains) {
            OutList* list = Target(chain.inside, line);
            if (!list)
                continue;
            // The first point goes into x and y of the record, so the count covers the others: the
            // inside chain of three points above gets a count of 2.
            const std::size_t count = chain.points.size() / 2 - 1;
            if (count < 1 || count > 0x7FFF)
                continue;
            // The array is held by the smart pointer until the record exists; if NewRecord throws,
            // the points are freed. Only then does the record take ownership.
            std::unique_ptr<double[]> points(new double[2 * count]);
            std::copy(chain.points.begin() + 2, chain.points.end(), points.get());
            auto* piece = static_cast<PolylineRecord*>(NewRecord(kRecPolyline));
            static_cast<simple&>(*piece) = static_cast<const simple&>(line);
            piece->type = kRecPolyline;
            piece->x = chain.points[0];
            piece->y = chain.points[1];
            piece->points = points.release();
            piece->pointCount = static_cast<short>(count);
            list->Append(piece);
        }
    }

    // A record no cut divides, wholly on one side.
    void Keep(const entity& record, bool isInside)
    {
        if (OutList* list = Target(isInside, record))
            list->AddCopy(&record);
    }
};

// Appends the outline as one circle, or as a pen move and four lines whose last corner repeats the
// first. Each record is appended as soon as it is filled, so Free can reach it if a later one
// cannot be allocated.
void AddFrame(OutList& list, const Shape& shape, short layer)
{
    if (shape.circle) {
        auto* circle = static_cast<CircleRecord*>(NewRecord(kRecCircle));
        circle->layer = static_cast<unsigned>(layer);
        circle->x = shape.centre[0];
        circle->y = shape.centre[1];
        circle->radius = shape.radius;
        list.Append(circle);
        return;
    }
    const double corners[5][2] = {{shape.xmin, shape.ymax},
                                  {shape.xmax, shape.ymax},
                                  {shape.xmax, shape.ymin},
                                  {shape.xmin, shape.ymin},
                                  {shape.xmin, shape.ymax}};
    for (int i = 0; i < 5; ++i) {
        auto* line = static_cast<LineRecord*>(NewRecord(i == 0 ? kRecPenMove : kRecLine));
        line->layer = static_cast<unsigned>(layer);
        line->x = corners[i][0];
        line->y = corners[i][1];
        list.Append(line);
    }
    list.runSource = nullptr;
}

}  // namespace kvcutoff

CCutoff::CCutoff() = default;

// Every list the object names belongs to the caller.
CCutoff::~CCutoff() = default;

entity* CCutoff::CutoffRect(const CDoubleRect& rect, entity* records, UINT count, int method, int copy, int frame1,
                            int frame2)
{
    using namespace kvcutoff;
    // Results are reset before any return, so a call that yields null leaves no pointer or count
    // from an earlier one. Earlier lists are not freed here, as they are the caller's.
    m_nCount = 0;
    m_pInput = records;
    m_nInputCount = count;
    m_pCopy = nullptr;
    m_nCopyCount = 0;
    if (!records || count == 0)
        return nullptr;

    Shape shape;
    shape.xmin = std::min(rect.x1, rect.x2);
    shape.xmax = std::max(rect.x1, rect.x2);
    shape.ymin = std::min(rect.y1, rect.y2);
    shape.ymax = std::max(rect.y1, rect.y2);
    if (method == 1) {
        shape.circle = true;
        shape.centre[0] = 0.5 * (rect.x1 + rect.x2);
        shape.centre[1] = 0.5 * (rect.y1 + rect.y2);
        // Half the diagonal, so the circle passes through the corners: a box of 6 by 8 gives a
        // radius of 5. The negated comparison below also refuses a radius that is not a number.
        shape.radius = 0.5 * std::hypot(rect.x2 - rect.x1, rect.y2 - rect.y1);
        if (!(shape.radius > 0.0))
            return nullptr;
    } else if (!(shape.xmax > shape.xmin) || !(shape.ymax > shape.ymin)) {
        return nullptr;
    }

    // Declared outside the try block so that the handler can still reach and free both lists.
    Cutter cutter(shape, copy != 0);
    try {
        // The count is tested before any frame is added; a frame would otherwise make an empty
        // outside list look as if something had stayed.
        if (!cutter.Cut(records, count) || !cutter.touched || cutter.outside.count == 0) {
            cutter.outside.Free();
            cutter.inside.Free();
            return nullptr;
        }
        const short layer = cutter.frameLayer > 0 ? cutter.frameLayer : 1;
        if (frame1)
            AddFrame(cutter.outside, shape, layer);
        if (frame2 && copy)
            AddFrame(cutter.inside, shape, layer);
    } catch (const std::bad_alloc&) {
        cutter.outside.Free();
        cutter.inside.Free();
        return nullptr;
    }
    // From here on the caller owns both lists; the cutter goes out of scope without freeing them.
    m_nCount = cutter.outside.count;
    m_pCopy = cutter.inside.head;
    m_nCopyCount = cutter.inside.count;
    return cutter.outside.head;
}
