/*
 * Fits framed texts into their area and finds their anchors. LayoutAreaText sets the mark code
 * aside, estimates the width of the body and, when the frame is too narrow, squeezes it into one
 * row or breaks it into several, narrowing the characters if needed; then it writes back ratio,
 * pitch, anchor and text. PlaceFrameTextAnchor changes only the anchor, for a frame placed and
 * turned elsewhere.
 */
#include "common/FrameTextLayout.h"

#include "common/TrailingNumber.h"
#include "outside/entcore/Text.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"
#include "uitools/StringEx.h"

#include <cmath>
#include <cwchar>

namespace {
// The length of the mark code and its blank at the front, else 0. Each
// code is compared whole: a match across two neighbouring codes of the
// list ("N!N") is no code, or the layout would cut the first four
// characters off an ordinary text that happens to begin so.
int MarkPrefixLength(const CString& text)
{
    if (text.GetLength() < 4 || text[3] != L' ')
        return 0;
    return GetTextMarkCode(text.Left(3), nullptr) ? 4 : 0;
}

bool FitsRows(int rows, int maxRows)
{
    return rows >= 1 && rows <= maxRows;
}
}

CString StripMarkPrefix(const CString& text)
{
    const int n = MarkPrefixLength(text);
    return n ? text.Mid(n) : text;
}

void LayoutAreaText(CText& text)
{
    if (text.m_nAreaKind != 1 || CString(text.m_Text).IsEmpty())
        return;
    const CString original = text.m_Text;
    const int markLength = MarkPrefixLength(original);
    const CString mark = original.Left(markLength);
    CStringEx body(original.Mid(markLength));
    body.RemoveLfCode();

    const double h = text.m_dHeight;
    double r = text.m_dWratio;
    double p = text.m_dPitch;
    int half = 0;
    int full = 0;
    body.GetRealLength(&half, &full);
    // Half characters count h/2 and full ones h, scaled by the ratio: h 10, r 1, p 0 with 4 half
    // and 3 full needs 20 + 30 = 50.
    const double need = half * (h * 0.5 * r) + full * (h * r) + (h * r) * p;
    const CDoubleRect& frame = text.m_rcArea;
    const double W = frame.Width();
    const double H = frame.Height();

    int rows = 1;
    if (W < need && h > 0.0) {
        const int m = static_cast<int>(H / h);
        if (m < 2) {
            const int bytes = body.MBGetLength();
            p = 0.0;
            // One row only: the ratio is set so that each counted unit gets an equal share of W.
            // With W 40, 10 units and h 10 it is 4 / 5 = 0.8.
            if (bytes > 0)
                r = (W / bytes) / (h / 2.0);
        } else {
            rows = body.CalcNeedRows(h, r, p, text.m_dLineSpace, W);
            if (!FitsRows(rows, m)) {
                bool found = false;
                for (int step = 1;; ++step) {
                    // Counting down from the unchanged r in steps of 0.01 makes the first fit the
                    // widest one tried.
                    const double ratio = r - 0.01 * step;
                    if (ratio <= 1e-9)
                        break;
                    const int n = body.CalcNeedRows(h, ratio, p, text.m_dLineSpace, W);
                    if (FitsRows(n, m)) {
                        r = ratio;
                        rows = n;
                        found = true;
                        break;
                    }
                }
                if (!found)
                    return;  // nothing fits: text and anchor stay as they were
            }
            // Must get the same ratio and pitch as the accepted CalcNeedRows call, as rows also
            // sets the anchor below.
            body.SetLfMarkByWidth(h, r, p, text.m_dLineSpace, W);
        }
        text.m_dWratio = r;
        text.m_dPitch = p;
    }

    switch (text.m_nPosiH) {
    case 0: text.m_ptOrigin.x = frame.x1 + W / 2.0; break;
    case 1: text.m_ptOrigin.x = frame.x1; break;
    case 2: text.m_ptOrigin.x = frame.x2; break;
    default: break;
    }
    switch (text.m_nPosiV) {
    case 0: text.m_ptOrigin.y = frame.y2; break;
    // Each row beyond the first moves the anchor by h/2: 3 rows of height 4 shift it by 4.
    case 1: text.m_ptOrigin.y = frame.y1 + H / 2.0 + (rows > 1 ? (h / 2.0) * (rows - 1) : 0.0); break;
    case 2: text.m_ptOrigin.y = frame.y1 + (rows > 1 ? (rows - 1) * h : 0.0); break;
    default: break;
    }
    text.m_Text = mark + CString(body);
}

void PlaceFrameTextAnchor(CText& text, const CDoublePoint& origin, double angle)
{
    const double W = text.m_rcArea.Width();
    const double H = text.m_rcArea.Height();
    CDoublePoint a = origin;
    if (text.m_bVertical == 0) {
        if (text.m_nPosiH == 0)
            a.x += W / 2.0;
        else if (text.m_nPosiH == 2)
            a.x += W;
        if (text.m_nPosiV == 0)
            a.y += H;
        else if (text.m_nPosiV == 1)
            a.y += H / 2.0;
    }
    // Degrees to radians; the offset from origin is then rotated, so (10, 0) at 90 degrees becomes
    // about (0, 10).
    const double rad = angle * 0.017453292;
    const double dx = a.x - origin.x;
    const double dy = a.y - origin.y;
    text.m_ptOrigin.x = origin.x + dx * std::cos(rad) - dy * std::sin(rad);
    text.m_ptOrigin.y = origin.y + dx * std::sin(rad) + dy * std::cos(rad);
}
