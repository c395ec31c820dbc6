// The sign lists around the steps of an action chart, and the cycle chart
// beside it: comments with their double-headed arrows and stepped lines.
#include "fileformats/rawfile/FileRW.h"

#include "platform/core/CodePage.h"
#include "platform/core/LibraryText.h"
#include "resources/ids/rawfile.h"

#include <algorithm>
#include <cmath>

namespace {

// Size of the three tables and upper bound for the mark and colour bytes in CheckChartRecord.
// Raising it without adding entries would leave null pointers in the tables that pass that test.
constexpr int kSignMarks = 6;
// Indexed by an entry's first byte. The prefix forms stand before the text of lists 0 to 3, the
// suffix forms after the text of lists 4 to 9, with arrow and bracket swapped so that the arrow
// stays next to the text.
const wchar_t* const kPrefixMark[kSignMarks] = {L"[+]", L"[-]", L"[+]\u2191", L"[+]\u2193", L"[-]\u2191", L"[-]\u2193"};
const wchar_t* const kSuffixMark[kSignMarks] = {L"[+]", L"[-]", L"\u2191[+]", L"\u2193[+]", L"\u2191[-]", L"\u2193[-]"};
// Indexed by an entry's second byte, and used for lists 3, 6 and 9 only.
const wchar_t* const kColourMark[kSignMarks] = {L"{R}", L"{G}", L"{B}", L"{Y}", L"{O}", L"{W}"};

// A zero-terminated UTF-16 field of a sign entry.
std::wstring EntryText(const BYTE* entry, int from, int to)
{
    std::u16string units;
    // Reads low byte first, so 41 00 in hexadecimal is the letter A. The bound keeps both bytes of
    // a unit inside the field, so a field without a terminator ends at its last unit.
    for (int at = from; at + 1 < to; at += 2) {
        const char16_t u = static_cast<char16_t>(entry[at] | (entry[at + 1] << 8));
        if (u == 0)
            break;
        units += u;
    }
    return Utf16ToWide(units);
}

// Bytes 0 and 1 of an entry are the mark and the colour. This field follows them with room for 33
// units.
std::wstring FirstText(const BYTE* entry) { return EntryText(entry, 2, 68); }
// Room for 76 units, from byte 68 up to byte 220. CycleCommentDraw reads a comment out of its
// block through the same layout.
std::wstring SecondText(const BYTE* entry) { return EntryText(entry, 68, 220); }

}  // namespace

// Must pass before a chart is drawn, as DataBufSet makes sure; the drawing then uses marks,
// colours and list pointers unchecked. Record types other than the two tested here pass without a
// test.
int CFileRW::CheckChartRecord(const entity* record)
{
    if (record->type == kRecTable) {
        const auto* a = static_cast<const action*>(record);
        for (int list = 0; list < 10; ++list) {
            if (a->signCounts[list] < 0 || (a->signCounts[list] > 0 && !a->signLists[list]))
                return Refuse(record, KvLibraryText(L"Rawfile", IDS_RAWFILE_SIGN_LIST_STEP_DAMAGED));
            for (int j = 0; j < a->signCounts[list]; ++j) {
                // The entries of a list lie back to back, kTableRowSize bytes apart.
                const BYTE* entry = a->signLists[list] + j * kTableRowSize;
                // The mark and colour index the tables; a larger one would
                // read past their end.
                if (entry[0] >= kSignMarks || entry[1] >= kSignMarks)
                    return Refuse(record, KvLibraryText(L"Rawfile", IDS_RAWFILE_SIGN_STEP_HAS_UNKNOWN_MARK_OR_COLOUR));
            }
        }
    } else if (record->type == kRecPointList) {
        const auto* l = static_cast<const PointListRecord*>(record);
        // A cycle line without points passes, and CycleLineDraw then draws nothing.
        if (l->pointCount > 0 && !l->points)
            return Refuse(record, KvLibraryText(L"Rawfile", IDS_RAWFILE_POINTS_CYCLE_LINE_ARE_MISSING));
    }
    return 1;
}

// Places up to ten lists of signs around a step whose top left corner is (x, y), with rows going
// down as y falls. Lists 0 to 6 lie within the step's width, lists 7 to 9 to the left of it. It
// relies on CheckChartRecord having accepted the record.
void CFileRW::ActionAllSignDraw(action* a, int& p)
{
    const double x = a->x, y = a->y, W = a->stepWidth;
    const double T = SignTextHeight;
    // Distance from one row to the next: the text height and a gap of 2.
    const double k = T + 2;
    const short* c = a->signCounts;
    // Depth of the top block. Without signs it still takes 10, so the blocks below do not move
    // right up to the edge.
    const double E = c[0] == 0 ? 10.0 : c[0] * k;
    const double low = T + E;  // the top of the third block, less its rows
    // Lists 1 and 4 stand side by side, so the longer one decides where the next block begins.
    // With 3 and 1 signs, lists 2 and 5 both start at E + 5k, one blank row below the last sign at
    // E + 3k.
    const double mid14 = std::max(c[4], c[1]);
    const double mid25 = std::max(c[5], c[2]);

    auto drawList = [&](int list) {
        for (int j = 0; j < c[list]; ++j) {
            const BYTE* entry = a->signLists[list] + j * kTableRowSize;
            const int mark = entry[0], colour = entry[1];
            double pos[2] = {x, y};
            int align = 0;
            std::wstring text;
            switch (list) {
            case 0:
                pos[0] = x + W * 0.5, pos[1] = y - k * (j + 1), align = 0;
                text = kPrefixMark[mark] + FirstText(entry);
                break;
            case 1:
                pos[0] = x + 10, pos[1] = y - (E + k * (j + 1)), align = 1;
                text = kPrefixMark[mark] + FirstText(entry);
                break;
            case 2:
                pos[0] = x + 10, pos[1] = y - (E + k * (mid14 + j + 2)), align = 1;
                text = kPrefixMark[mark] + FirstText(entry);
                break;
            case 3:
                // low contains T, and with the final 2 that makes one more k. With mid14 at 3 and
                // mid25 at 2 the first row is at E + 8k, again one blank row below the last sign
                // at E + 6k.
                pos[0] = x + 10, pos[1] = y - (low + k * (mid25 + j + mid14 + 2) + 2), align = 1;
                text = std::wstring(kPrefixMark[mark]) + kColourMark[colour] + SecondText(entry);
                break;
            case 4:
                pos[0] = x + W - 10, pos[1] = y - (E + k * (j + 1)), align = 2;
                text = FirstText(entry) + kSuffixMark[mark];
                break;
            case 5:
                pos[0] = x + W - 10, pos[1] = y - (E + k * (mid14 + j + 2)), align = 2;
                text = FirstText(entry) + kSuffixMark[mark];
                break;
            case 6:
                pos[0] = x + W - 10, pos[1] = y - (low + k * (mid25 + j + mid14 + 2) + 2), align = 2;
                text = SecondText(entry) + kColourMark[colour] + kSuffixMark[mark];
                break;
            case 7:
                pos[0] = x - 10, pos[1] = y - (k * (j + 1) + 10), align = 2;
                text = FirstText(entry) + kSuffixMark[mark];
                break;
            case 8:
                // One row is left blank between the left-hand lists. With 2 signs in list 7, its
                // last row is at 2k + 10 and this list starts at 4k + 10.
                pos[0] = x - 10, pos[1] = y - (k * (c[7] + j + 2) + 10), align = 2;
                text = FirstText(entry) + kSuffixMark[mark];
                break;
            default:
                pos[0] = x - 10, pos[1] = y - (k * (c[7] + c[8] + j + 3) + 10), align = 2;
                text = SecondText(entry) + kColourMark[colour] + kSuffixMark[mark];
                break;
            }
            DrawStrings(text.c_str(), pos, SignTextHeight, align, p);
        }
    };
    // The left-hand lists belong to sub-chart starts only.
    if (a->stepKind == 3)
        for (int list : {7, 8, 9})
            drawList(list);
    for (int list = 0; list <= 6; ++list)
        drawList(list);
}

void CFileRW::CycleCommentDraw(entity* record, int& p)
{
    // Any other record is passed over without an error, since this method has no result to return.
    if (!record || record->type != kRecBlock)
        return;
    const auto* b = static_cast<const BlockRecord*>(record);
    // The drawing calls below are given no style, attribute or layer of the record, so its head
    // has to be set before the first of them.
    SetChartHead(record);
    const double x = b->x, y = b->y, x2 = b->commentEndX;
    const double Y = y + b->commentHeight;
    const double t1[2] = {x, y + CommentTickLow}, t2[2] = {x, Y + CommentTickHigh};
    DrawLine(t1, t2, 0, p);
    // With the ends less than 1 apart the second upright would fall on the first, so it is left
    // out.
    if (std::fabs(x - x2) >= 1.0) {
        const double u1[2] = {x2, y + CommentTickLow}, u2[2] = {x2, Y + CommentTickHigh};
        DrawLine(u1, u2, 0, p);
    }
    const double left[2] = {x, Y}, right[2] = {x2, Y};
    DrawLine(left, right, 0, p);
    // Each head is one stroke of two parts: DrawLine runs to the tip, and SetLineData, which gets
    // only an end point, goes on from there. Nothing may be drawn between the two calls. With x
    // left of x2 both heads point outwards.
    const double l1[2] = {x + DoubleArrowLength, Y + DoubleArrowHalfWidth};
    const double l2[2] = {x + DoubleArrowLength, Y - DoubleArrowHalfWidth};
    DrawLine(l1, left, 0, p);
    SetLineData(l2, 0, p);
    const double r1[2] = {x2 - DoubleArrowLength, Y + DoubleArrowHalfWidth};
    const double r2[2] = {x2 - DoubleArrowLength, Y - DoubleArrowHalfWidth};
    DrawLine(r1, right, 0, p);
    SetLineData(r2, 0, p);
    const std::wstring comment = SecondText(b->block);
    if (!comment.empty()) {
        int m = 0;
        for (std::size_t i = 0; i < comment.size(); ++i) {
            const unsigned lowByte = static_cast<unsigned>(comment[i]) & 0xFF;
            if ((lowByte >= 0x80 && lowByte <= 0x9F) || (lowByte >= 0xE0 && lowByte <= 0xFE))
                ++i;
            else if (comment[i] == L'^')
                ++m;
        }
        // Centred between the two ends. Each counted caret lifts the text by one more row of
        // NameTextHeight + 1.
        const double pos[2] = {(x2 - x) * 0.5 + x, Y + NameTextOffset + m * (NameTextHeight + 1.0)};
        DrawStrings(comment.c_str(), pos, NameTextHeight, 0, p);
    }
}

// Draws a line of alternating upright and level runs from one step to another, then an arrow on
// its first usable run, then a numbered box at one end. The order of the points matters, as each
// gives only one coordinate to the line.
void CFileRW::CycleLineDraw(entity* record, int& p)
{
    if (!record || record->type != kRecPointList)
        return;
    const auto* l = static_cast<const PointListRecord*>(record);
    if (l->pointCount == 0 || !l->points)
        return;
    SetChartHead(record);
    const double x = l->x, y = l->y, R = StepRadius;
    const double* pts = l->points;
    const DWORD n = l->pointCount;
    const int style = record->style;

    // Starts on the edge of the step, R away from its centre, on the side facing the first point.
    // If R were 5, a line from (0, 0) over y = 40 to x = 100 would run from (0, 5) to (0, 40) and
    // end at (95, 40).
    double cur[2] = {x, y < pts[1] ? y + R : y - R};
    for (DWORD i = 0; i < n; ++i) {
        double next[2];
        // Even points give the new y and odd ones the new x; the other coordinate is carried over
        // from the last run, so the runs stay at right angles.
        if (i % 2 == 0) {
            next[0] = cur[0], next[1] = pts[2 * i + 1];
            // The last run stops R short of its point, at the edge of the target step and not at
            // its centre.
            if (i == n - 1)
                next[1] += next[1] > cur[1] ? -R : R;
        } else {
            next[0] = pts[2 * i], next[1] = cur[1];
            if (i == n - 1)
                next[0] += next[0] > cur[0] ? -R : R;
        }
        DrawLine(cur, next, style, p);
        cur[0] = next[0];
        cur[1] = next[1];
    }

    const int kind = l->arrowKind;
    const double AL = ArrowLength, AH = ArrowHalfWidth;
    if (kind >= 1 && kind <= 3) {
        // A single upright run carries the arrow at its middle, halfway between the two centres. A
        // run shorter than 1 gets none.
        if (n == 1) {
            if (std::fabs(y - pts[1]) >= 1.0) {
                const double g = (pts[1] - y) * 0.5 + y;
                const double m[2] = {x, g}, b1[2] = {x - AH, g}, b2[2] = {x + AH, g};
                DrawLine(b1, b2, 0, p);
                for (double dir : {1.0, -1.0}) {
                    // Kind 1 draws both heads. Kind 2 keeps the one with its barbs above the bar,
                    // pointing down, and kind 3 the one pointing up.
                    if ((dir > 0 && kind == 3) || (dir < 0 && kind == 2))
                        continue;
                    const double e1[2] = {x - AH, g + dir * AL}, e2[2] = {x + AH, g + dir * AL};
                    DrawLine(m, e1, 0, p);
                    DrawLine(m, e2, 0, p);
                }
            }
        } else if (std::fabs(pts[0] - pts[2]) >= 1.0) {
            // With two or more points the arrow sits in the middle of the first level run. This
            // takes the x of the first point, which the runs above do not read, so it must be
            // filled in as well.
            const double g = (pts[2] - pts[0]) * 0.5 + pts[0];
            const double py = pts[1];
            const double b1[2] = {g, py - AH}, b2[2] = {g, py + AH};
            DrawLine(b1, b2, 0, p);
            const bool below = py < y;
            const bool rightward = pts[2] > pts[0];
            bool leftHead = true, rightHead = true;
            if (kind != 1) {
                // Kinds 2 and 3 draw one head, chosen by the run's direction.
                const bool right = (below == rightward) == (kind == 2);
                rightHead = right;
                leftHead = !right;
            }
            const double m[2] = {g, py};
            if (leftHead) {
                const double e1[2] = {g + AL, py + AH}, e2[2] = {g + AL, py - AH};
                DrawLine(m, e1, 0, p);
                DrawLine(m, e2, 0, p);
            }
            if (rightHead) {
                const double e1[2] = {g - AL, py + AH}, e2[2] = {g - AL, py - AH};
                DrawLine(m, e1, 0, p);
                DrawLine(m, e2, 0, p);
            }
        }
    }

    const int boxFlag = l->boxFlag;
    if (boxFlag != 0) {
        // Flag 1 puts the box round the starting step, other non-zero flags round the last point.
        // That point exists, because an empty list has already returned.
        const double cx = boxFlag == 1 ? x : pts[2 * (n - 1)];
        const double cy = boxFlag == 1 ? y : pts[2 * (n - 1) + 1];
        const double c[4][2] = {{cx - R, cy - R}, {cx + R, cy - R}, {cx + R, cy + R}, {cx - R, cy + R}};
        // The corners are listed in order round the square; the remainder joins the fourth side
        // back to the first corner.
        for (int i = 0; i < 4; ++i)
            DrawLine(c[i], c[(i + 1) % 4], 0, p);
        CString number;
        number.Format(L"%d", static_cast<int>(l->boxNumber));
        // The number stands 3 above the lower edge of the box, at its middle.
        const double pos[2] = {cx, cy - R + 3};
        DrawStrings(number, pos, SignTextHeight, 0, p);
    }
}
