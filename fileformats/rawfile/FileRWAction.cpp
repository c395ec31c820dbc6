// Action charts: each step record is drawn as line runs, circles, filled
// polygons and texts, since the second family stores no chart records.
#include "fileformats/rawfile/FileRW.h"

#include "fileformats/rawfile/Utf16Fields.h"
#include "geometry/GeoIntersect.h"

#include <cmath>

namespace {

// The step name up to its terminator, however long.
std::wstring StepNameText(const action* a)
{
    // The bound is tested before the character, so a name that fills its field without a
    // terminator ends at the array's end instead of running into the next member.
    std::size_t n = 0;
    while (n < std::size(a->stepName) && a->stepName[n] != 0)
        ++n;
    return std::wstring(a->stepName, n);
}

// "^" marks of the text, passing over double-byte pairs.
int CountBreaks(const std::wstring& text)
{
    int k = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "^" that is the second half of a pair is part of a character and must not count.
        // WithLineBreaks walks the text the same way; if the two ever differ, the name is raised
        // by the wrong number of lines.
        if (IsLeadLike(static_cast<char16_t>(text[i])))
            ++i;
        else if (text[i] == L'^')
            ++k;
    }
    return k;
}

// Turns each "^" that CountBreaks would count into a carriage return and line feed, so "A^B" grows
// from three units to four. The extra eight units reserved cover eight such marks before the
// string has to grow again.
std::wstring WithLineBreaks(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsLeadLike(static_cast<char16_t>(text[i]))) {
            out += text[i];
            // A lead unit at the very end has no partner; it is copied alone and nothing past the
            // text is read.
            if (i + 1 < text.size())
                out += text[++i];
        } else if (text[i] == L'^') {
            out += L"\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// Entry point for one step: the symbol and its lines first, then the name, then the signs.
// Anything that is not a table record is left undrawn, and that type test is what makes the cast
// to action valid.
void CFileRW::ActionDraw(entity* record, int& p)
{
    if (!record || record->type != kRecTable)
        return;
    auto* a = static_cast<action*>(record);
    // Must come before any drawing, because every record built below starts as a copy of
    // m_ChartHead. Skipped, the parts would carry the head of the step drawn before.
    SetChartHead(record);
    switch (a->stepKind) {
    case 0: ActionDraw_CONTSTART(a, p); break;
    case 1: ActionDraw_AUTOSTART(a, p); break;
    case 2: ActionDraw_MANUSTART(a, p); break;
    case 3: ActionDraw_SUBSTART(a, p); break;
    case 4: ActionDraw_REFSTART(a, p); break;
    case 5: ActionDraw_POPULAR(a, p); break;
    case 6: ActionDraw_BRUNCHBASE(a, p); break;
    case 7: ActionDraw_BRUNCHMID(a, p); break;
    case 8: ActionDraw_BRUNCH(a, p); break;
    case 9: ActionDraw_WAIT(a, p); break;
    case 10: ActionDraw_LOOPSTART(a, p); break;
    case 11: ActionDraw_LOOPEND(a, p); break;
    case 12: ActionDraw_END(a, p); break;
    // An unknown kind gets no symbol, but its name and signs are still drawn.
    default: break;
    }
    const std::wstring name = StepNameText(a);
    if (!name.empty()) {
        const int k = CountBreaks(name);
        // The anchor sits at half the step width and rises by one text height plus 1 for each line
        // break, so a name with two breaks starts 2 * (NameTextHeight + 1) higher than a single
        // line.
        const double pos[2] = {a->x + a->stepWidth * 0.5, a->y + NameTextOffset + k * (NameTextHeight + 1.0)};
        DrawStrings(name.c_str(), pos, NameTextHeight, 0, p);
    }
    ActionAllSignDraw(a, p);
}

void CFileRW::SetChartHead(const entity* record)
{
    // The links are cleared after the copy, since the drawn parts are new records and must not
    // point into the list that holds the step.
    m_ChartHead = *record;
    m_ChartHead.next = m_ChartHead.prev = nullptr;
    // Layer 0 and layers above 256 fall back to layer 1; 256 itself is kept.
    if (m_ChartHead.layer == 0 || m_ChartHead.layer > 256)
        m_ChartHead.layer = 1;
}

// Runs from the lower edge of the symbol to StepGap beyond the step's length. Down is towards
// smaller y throughout this chart code.
void CFileRW::DownLine(const action* a, int& p)
{
    const double from[2] = {a->x, a->y - StepRadius};
    const double to[2] = {a->x, a->y - a->stepLength - StepGap};
    DrawLine(from, to, 0, p);
}

// A slanted stroke from SideLineLength below the symbol to SideLineLength right of it, drawn just
// for steps with sideFlag set. Callers need no test of their own.
void CFileRW::SideLine(const action* a, int& p)
{
    if (!a->sideFlag)
        return;
    const double from[2] = {a->x, a->y - StepRadius - SideLineLength};
    const double to[2] = {a->x + StepRadius + SideLineLength, a->y};
    DrawLine(from, to, 0, p);
}

void CFileRW::ConditionMarkDraw(action* a, int& p)
{
    SideLine(a, p);
}

void CFileRW::DrawSquare(const action* a, int& p)
{
    const double R = StepRadius;
    // Corners go round the square from the upper left, as x and y pairs. With the centre at 0,0
    // and R = 5 they are -5,5, 5,5, 5,-5 and -5,-5, so the square encloses the circle other steps
    // draw.
    const double square[8] = {a->x - R, a->y + R, a->x + R, a->y + R, a->x + R, a->y - R, a->x - R, a->y - R};
    DrawFillPolygon(square, 4, p);
}

void CFileRW::ActionDraw_CONTSTART(action* a, int& p)
{
    const double P[2] = {a->x, a->y};
    DrawCircle(P, StepRadius, 0, p);
    // The floating-point factors keep the division exact: a radius of 5 gives an inner circle of
    // 3.33.
    DrawCircle(P, 2.0 * StepRadius / 3.0, 0, p);
    DownLine(a, p);
    ActionLineDraw(a, p);
    SideLine(a, p);
}

void CFileRW::ActionDraw_AUTOSTART(action* a, int& p)
{
    const double P[2] = {a->x, a->y};
    DrawCircle(P, StepRadius, 0, p);
    // The inner circle is the filled one here (fill 1), at a third of the radius; the outer one
    // stays open.
    DrawCircle(P, StepRadius / 3.0, 1, p);
    DownLine(a, p);
    ActionLineDraw(a, p);
    SideLine(a, p);
}

void CFileRW::ActionDraw_MANUSTART(action* a, int& p)
{
    const double P[2] = {a->x, a->y};
    const double R = StepRadius;
    // The angle is 45 degrees in radians, so c and s are both about 0.707 and the ends of the
    // cross lie on the circle. With R = 10 they are 7.07 away from the centre on each axis.
    const double c = std::cos(0.78539814), s = std::sin(0.78539814);
    DrawCircle(P, R, 0, p);
    const double a1[2] = {a->x + R * c, a->y + R * s}, b1[2] = {a->x - R * c, a->y - R * s};
    DrawLine(a1, b1, 0, p);
    const double a2[2] = {a->x - R * c, a->y + R * s}, b2[2] = {a->x + R * c, a->y - R * s};
    DrawLine(a2, b2, 0, p);
    DownLine(a, p);
    ActionLineDraw(a, p);
    SideLine(a, p);
}

void CFileRW::ActionDraw_SUBSTART(action* a, int& p)
{
    const double P[2] = {a->x, a->y};
    const double R = StepRadius;
    // At 30 degrees c is about 0.866 and s is 0.5, which puts the two lower corners on the circle
    // and makes the triangle equilateral.
    const double c = std::cos(0.52359876), s = std::sin(0.52359876);
    DrawCircle(P, R, 0, p);
    const double top[2] = {a->x, a->y + R};
    const double left[2] = {a->x - R * c, a->y - R * s};
    const double right[2] = {a->x + R * c, a->y - R * s};
    DrawLine(top, left, 0, p);
    // The pen already stands at the left corner, so these two calls add the base and the right
    // side and close the triangle without another pen move.
    SetLineData(right, 0, p);
    SetLineData(top, 0, p);
    DownLine(a, p);
    ActionLineDraw(a, p);
    SideLine(a, p);
}

void CFileRW::ActionDraw_REFSTART(action* a, int& p)
{
    const double P[2] = {a->x, a->y};
    DrawCircle(P, StepRadius, 1, p);
    DownLine(a, p);
    ActionLineDraw(a, p);
    SideLine(a, p);
}

void CFileRW::ActionDraw_POPULAR(action* a, int& p)
{
    const double P[2] = {a->x, a->y};
    DrawCircle(P, StepRadius, 0, p);
    DownLine(a, p);
    ActionLineDraw(a, p);
    SideLine(a, p);
}

void CFileRW::ActionDraw_BRUNCHBASE(action* a, int& p)
{
    // This kind draws its own slant, whatever sideFlag says, and ends its horizontal stub at x + R
    // + S. ActionLineDraw starts its line for kind 6 at that same x, so the two must change
    // together.
    const double x = a->x, y = a->y, R = StepRadius, S = SideLineLength;
    const double P[2] = {x, y};
    DrawCircle(P, R, 0, p);
    const double right[2] = {x + R, y}, far[2] = {x + R + S, y};
    DrawLine(right, far, 0, p);
    // The vertical is drawn in two pieces, up to the symbol and down to the end, both starting
    // where the slant meets it.
    const double below[2] = {x, y - R - S};
    DrawLine(below, far, 0, p);
    const double bottom[2] = {x, y - R};
    DrawLine(below, bottom, 0, p);
    const double end[2] = {x, y - a->stepLength - StepGap};
    DrawLine(below, end, 0, p);
    ActionLineDraw(a, p);
}

void CFileRW::ActionDraw_BRUNCHMID(action* a, int& p)
{
    const double P[2] = {a->x, a->y};
    DrawCircle(P, StepRadius, 0, p);
    DownLine(a, p);
    ActionLineDraw(a, p);
}

void CFileRW::ActionDraw_BRUNCH(action* a, int& p)
{
    // No circle here: the vertical passes through from the top of the symbol's space to the end,
    // and the slant cuts off the corner at distance B on both axes.
    const double x = a->x, y = a->y, B = BranchOffset;
    const double top[2] = {x, y + StepRadius}, end[2] = {x, y - a->stepLength - StepGap};
    DrawLine(top, end, 0, p);
    const double d1[2] = {x, y - B}, d2[2] = {x + B, y};
    DrawLine(d1, d2, 0, p);
    ActionLineDraw(a, p);
}

void CFileRW::ActionDraw_WAIT(action* a, int& p)
{
    const double x = a->x, y = a->y, R = StepRadius, W = a->stepWidth;
    // The left edge follows W - R taken whole; the other corners use W.
    const double left = x + W - 2 * R - std::trunc(W - R);
    const double tip[2] = {x + W - R, y};
    const double pts[4][2] = {{x + W - 2 * R, y + R}, {left, y + R}, {left, y - R}, {x + W - 2 * R, y - R}};
    DrawLine(tip, pts[0], 0, p);
    for (int i = 1; i < 4; ++i)
        SetLineData(pts[i], 0, p);
    SetLineData(tip, 0, p);
    const double textPos[2] = {x, y - R + 3};
    DrawStrings(L"WAIT", textPos, WaitTextHeight, 1, p);
    DownLine(a, p);
    // For this kind ActionLineDraw finds no starting point on the right, so at most the left link
    // mark is drawn.
    ActionLineDraw(a, p);
}

void CFileRW::ActionDraw_LOOPSTART(action* a, int& p)
{
    const double x = a->x, y = a->y, R = StepRadius;
    const double tip[2] = {x + 2 * R, y};
    // The fifth point repeats the tip and closes the outline, a box with a pointed right side.
    const double pts[5][2] = {{x + R, y + R}, {x - R, y + R}, {x - R, y - R}, {x + R, y - R}, {x + 2 * R, y}};
    DrawLine(tip, pts[0], 0, p);
    for (int i = 1; i < 5; ++i)
        SetLineData(pts[i], 0, p);
    const double fill[6] = {x + 2 * R, y, x + R, y + R, x + R, y - R};
    DrawFillPolygon(fill, 3, p);
    // Letters count from 0 here, so label 2 gives "C". The loop end counts from 1 and treats 0 as
    // no letter.
    const wchar_t label[2] = {static_cast<wchar_t>(65 + a->loopLabel), 0};
    const double textPos[2] = {x, y - R + 3};
    DrawStrings(label, textPos, SignTextHeight, 0, p);
    DownLine(a, p);
    ActionLineDraw(a, p);
}

void CFileRW::ActionDraw_LOOPEND(action* a, int& p)
{
    const double x = a->x, y = a->y, R = StepRadius;
    // The flag begins at x + R, the right edge of the filled square, so both share that edge. No
    // ActionLineDraw follows, so a loop end has neither connection lines nor link marks.
    const double tip[2] = {x + 4 * R, y};
    const double pts[5][2] = {{x + 3 * R, y + R}, {x + R, y + R}, {x + R, y - R}, {x + 3 * R, y - R}, {x + 4 * R, y}};
    DrawLine(tip, pts[0], 0, p);
    for (int i = 1; i < 5; ++i)
        SetLineData(pts[i], 0, p);
    DrawSquare(a, p);
    if (a->loopLabel != 0) {
        const wchar_t label[2] = {static_cast<wchar_t>(64 + a->loopLabel), 0};
        const double textPos[2] = {x + 2 * R, y - R + 3};
        DrawStrings(label, textPos, SignTextHeight, 0, p);
    }
    DownLine(a, p);
}

void CFileRW::ActionDraw_END(action* a, int& p)
{
    DrawSquare(a, p);
    DownLine(a, p);
}

void CFileRW::DrawLinkNumber(const action* a, double x, double y, int& p)
{
    // A negative number means there is none to show; 0 is a real number and is drawn.
    if (a->linkNumber < 0)
        return;
    CString number;
    number.Format(L"%d", static_cast<int>(a->linkNumber));
    const double pos[2] = {x, y};
    DrawStrings(number, pos, SignTextHeight, 1, p);
}

// Draws what leaves the step sideways. The step kind decides where the line starts, lineKind what
// is drawn: 1 and 2 an arrow, 3 a double arrow, 4 a link mark. The left link mark is independent
// of both.
void CFileRW::ActionLineDraw(action* a, int& p)
{
    const int kind = a->stepKind;
    const int line = a->lineKind;
    const double x = a->x, y = a->y, R = StepRadius, S = SideLineLength, B = BranchOffset;
    // Cleared for kinds with nothing to start from, and for kind 7 when its lineKind is 4;
    // lineKinds 1, 2 and 4 then draw nothing. lineKind 3 tests the step kind instead.
    bool hasStart = true;
    double sx = 0.0;
    if (kind >= 0 && kind <= 5)
        sx = x + R;
    else if (kind == 6)
        sx = x + R + S;
    else if (kind == 7)
        sx = x + R, hasStart = line != 4;
    else if (kind == 8)
        sx = line == 4 ? x + B : x;
    else if (kind == 10)
        sx = x + 2 * R;
    else
        hasStart = false;

    if (hasStart && (line == 1 || line == 2)) {
        // Only the shaft, and the branch of kind 7, take style 2; the arrowhead is drawn with
        // style 0 in both cases.
        const int style = line == 1 ? 0 : 2;
        const double s[2] = {sx, y}, e[2] = {x + a->stepWidth - R, y};
        DrawLine(s, e, style, p);
        const double h1[2] = {e[0] - ArrowLength, y + ArrowHalfWidth};
        const double h2[2] = {e[0] - ArrowLength, y - ArrowHalfWidth};
        DrawLine(h1, e, 0, p);
        SetLineData(h2, 0, p);
        if (kind == 7) {
            // Kind 7 also sends a vertical down from the arrow at branchOffset, with a slant of
            // size B in the corner between them.
            const double bx = x + a->branchOffset;
            const double b1[2] = {bx, y}, b2[2] = {bx, y - a->stepLength + R};
            DrawLine(b1, b2, style, p);
            const double b3[2] = {bx + B, y}, b4[2] = {bx, y - B};
            DrawLine(b3, b4, style, p);
        }
    } else if (line == 3 && kind >= 0 && kind <= 5) {
        // The two lines of the double arrow lie h above and h below the axis, so they are
        // ArrowHalfWidth apart.
        const double h = ArrowHalfWidth * 0.5;
        const double e[2] = {x + a->stepWidth - R, y};
        // The direction of the upper barb, taken through the arrow's point. Its crossing with the
        // upper line is where that line has to stop: with a barb 10 long and 5 high and h = 2,
        // that is 4 before the point.
        const double dir[2] = {static_cast<double>(DoubleArrowLength), -static_cast<double>(DoubleArrowHalfWidth)};
        const double level[2] = {x, y + h}, across[2] = {1.0, 0.0};
        double c[2] = {e[0], y + h};
        GeoLineCross(e, dir, level, across, c);
        // The x at which a line at height h meets the circle. With R = 5 and h = 3 it is x + 4. An
        // h greater than R would make acos return NaN.
        const double onCircle = x + R * std::sin(std::acos(h / R));
        const double u1[2] = {onCircle, y + h};
        DrawLine(c, u1, 0, p);
        // The figure is symmetrical about the axis, so the lower line reuses both x values of the
        // upper one.
        const double l0[2] = {c[0], y - h}, l1[2] = {onCircle, y - h};
        DrawLine(l0, l1, 0, p);
        const double h1[2] = {e[0] - DoubleArrowLength, y + DoubleArrowHalfWidth};
        const double h2[2] = {e[0] - DoubleArrowLength, y - DoubleArrowHalfWidth};
        DrawLine(h1, e, 0, p);
        SetLineData(h2, 0, p);
    } else if (line == 4 && hasStart) {
        const double s[2] = {sx, y}, e[2] = {sx + LinkLineLength, y};
        DrawLine(s, e, 0, p);
        // DrawContMark takes the point of the mark, not its base. Adding the body and tip lengths
        // puts the base exactly at the end of the line.
        const double tip[2] = {sx + LinkLineLength + LinkMarkSize + LinkMarkTip, y};
        DrawContMark(tip, p);
        DrawLinkNumber(a, sx + LinkLineLength + 3, y - LinkMarkSize * 0.5 + 3, p);
    }

    if (a->leftLinkFlag) {
        // On this side the mark lies beyond the line and its point touches the line's far end, so
        // it points towards the step. The number is therefore placed from the mark's left edge, 3
        // units in.
        const double s[2] = {x - R, y}, e[2] = {x - R - LinkLineLength, y};
        DrawLine(s, e, 0, p);
        DrawContMark(e, p);
        DrawLinkNumber(a, x - R - LinkLineLength - LinkMarkSize - LinkMarkTip + 3, y - LinkMarkSize * 0.5 + 3, p);
    }
}


// Starts a new run: a pen move to a, then one segment to b. Further SetLineData calls continue
// from b.
void CFileRW::DrawLine(const double* a, const double* b, int style, int& p)
{
    LineRecord move{};
    // The shared head is copied in first and the type set after it; the other way round, the
    // step's own type would overwrite it.
    static_cast<simple&>(move) = m_ChartHead;
    move.type = kRecPenMove;
    move.style = static_cast<short>(style);
    move.attr = 0;
    for (auto& e : move.extra)
        e = 0;
    move.x = a[0];
    move.y = a[1];
    DataBufSet(&move, p, 1);
    m_LastPoint[0] = a[0];
    m_LastPoint[1] = a[1];
    SetLineData(b, style, p);
}

// Adds one segment from wherever the pen stands, so a DrawLine or another SetLineData must come
// directly before it in the run. The record holds the end point alone.
void CFileRW::SetLineData(const double* b, int style, int& p)
{
    LineRecord segment{};
    static_cast<simple&>(segment) = m_ChartHead;
    segment.type = kRecLine;
    segment.style = static_cast<short>(style);
    segment.attr = 0;
    for (auto& e : segment.extra)
        e = 0;
    segment.x = b[0];
    segment.y = b[1];
    DataBufSet(&segment, p, 1);
    m_LastPoint[0] = b[0];
    m_LastPoint[1] = b[1];
}

void CFileRW::DrawCircle(const double* centre, double radius, int fill, int& p)
{
    CircleRecord circle{};
    static_cast<simple&>(circle) = m_ChartHead;
    circle.type = kRecCircle;
    circle.style = 0;
    circle.attr = 0;
    for (auto& e : circle.extra)
        e = 0;
    // The fill flag travels in extra[2] and has to be set after the loop that clears the extras.
    circle.extra[2] = static_cast<short>(fill);
    circle.x = centre[0];
    circle.y = centre[1];
    circle.radius = radius;
    DataBufSet(&circle, p, 1);
}

// The count is in points, so the array must hold twice as many doubles. The first point is also
// stored as the record's own position.
void CFileRW::DrawFillPolygon(const double* points, int count, int& p)
{
    PolylineRecord paint{};
    static_cast<simple&>(paint) = m_ChartHead;
    paint.type = kRecPaint;
    for (auto& e : paint.extra)
        e = 0;
    paint.x = points[0];
    paint.y = points[1];
    paint.pointCount = static_cast<short>(count);
    // The record only borrows the points while it is encoded.
    paint.points = const_cast<double*>(points);
    DataBufSet(&paint, p, 1);
}

void CFileRW::DrawStrings(const wchar_t* text, const double* pos, int height, int alignment, int& p)
{
    // The record points into this string, so it must live until DataBufSet has run. A null text
    // becomes an empty one.
    std::wstring changed = WithLineBreaks(text ? std::wstring(text) : std::wstring());
    TextRecord t{};
    static_cast<simple&>(t) = m_ChartHead;
    t.type = kRecText;
    t.style = 1;
    for (auto& e : t.extra)
        e = 0;
    t.x = pos[0];
    t.y = pos[1];
    t.height = static_cast<short>(height);
    t.textMode = static_cast<short>(alignment);
    t.textWidthRatio = 1.0;
    // The length is taken after the breaks are widened: "A^B" is stored as 4.
    t.textLength = static_cast<int>(changed.size());
    t.text = changed.data();
    DataBufSet(&t, p, 1);
}

void CFileRW::DrawBeak(const double* tip, int bodyLength, int height, int tipLength, int& p)
{
    const double half = height / 2.0;
    // Corners run from the upper base of the tip round to the lower one. For a tip at 100,50 with
    // body 20, height 10 and tip length 5 they are 95,55, 75,55, 75,45 and 95,45.
    const double pts[4][2] = {{tip[0] - tipLength, tip[1] + half},
                              {tip[0] - tipLength - bodyLength, tip[1] + half},
                              {tip[0] - tipLength - bodyLength, tip[1] - half},
                              {tip[0] - tipLength, tip[1] - half}};
    DrawLine(tip, pts[0], 0, p);
    for (int i = 1; i < 4; ++i)
        SetLineData(pts[i], 0, p);
    SetLineData(tip, 0, p);
}

void CFileRW::DrawContMark(const double* tip, int& p)
{
    DrawBeak(tip, LinkMarkSize, LinkMarkSize, LinkMarkTip, p);
}

void CFileRW::DrawRightArrow(const double* tip, int length, int halfWidth, int& p)
{
    const double a[2] = {tip[0] - length, tip[1] + halfWidth};
    const double b[2] = {tip[0] - length, tip[1] - halfWidth};
    DrawLine(a, tip, 0, p);
    SetLineData(b, 0, p);
}
