/*
 * Tests how a text is fitted into its frame and where its anchor goes. LayoutAreaText is given
 * texts that fit, that must be squeezed into one row, that must be wrapped at a smaller width
 * ratio, and that cannot fit. FramedText sets the anchor to (-1, -1), a point outside the frame,
 * so an untouched anchor is easy to recognise. StripMarkPrefix and PlaceFrameTextAnchor are tested
 * on their own.
 */
#include "common/FrameTextLayout.h"

#include "outside/entcore/Text.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <gtest/gtest.h>

namespace {

// A framed text of height 10, width ratio 1 and no pitch: each half-width
// character is 5 wide.
CText FramedText(const wchar_t* s, double width, double height, WORD posiH = 0, WORD posiV = 1)
{
    // The frame's lower corner is (100, 200), so expected anchors are that corner plus a part of
    // the width and height.
    CText t;
    t.SetText(s);
    t.m_nAreaKind = 1;
    t.m_rcArea = CDoubleRect(100, 200, 100 + width, 200 + height);
    t.m_dHeight = 10;
    t.m_dWratio = 1.0;
    t.m_dPitch = 0.0;
    t.m_nPosiH = posiH;
    t.m_nPosiV = posiV;
    t.m_ptOrigin = CDoublePoint(-1, -1);
    return t;
}

TEST(FrameTextLayout, StripMarkPrefixComparesWholeCodes)
{
    // A mark goes only when a whole code in the right case is followed by a blank; the blank goes
    // with it. "!MNMotor" has no blank and "!mn x" the wrong case, so both stay as they are.
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"!MN Motor", L"Motor"},
        {L"!R8 ", L""},
        {L"!MNMotor", L"!MNMotor"},
        {L"ABC text", L"ABC text"},
        {L"N!N x", L"N!N x"},   // spans two codes of the list: no code
        {L"J!N x", L"J!N x"},
        {L"!mn x", L"!mn x"},
        {L"!M", L"!M"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripMarkPrefix(c.in), CString(c.out)) << CStringA(CString(c.in)).GetString();
}

TEST(FrameTextLayout, FittingTextOnlyMovesTheAnchor)
{
    // Horizontally 0 is the centre, 1 the low x edge and 2 the high one; vertically 0 is the high
    // y edge, 1 the centre and 2 the low edge. In the frame 100..200 by 200..230, {0, 1} gives
    // (150, 215). Unknown values such as 7 leave the anchor alone.
    const struct {
        WORD h, v;
        double x, y;
    } cases[] = {
        {0, 1, 150, 215}, {1, 0, 100, 230}, {2, 2, 200, 200}, {7, 7, -1, -1},
    };
    for (const auto& c : cases) {
        CText t = FramedText(L"!R1 AB\r\nCD", 100, 30, c.h, c.v);
        LayoutAreaText(t);
        EXPECT_EQ(CString(t.m_Text), CString(L"!R1 ABCD"));  // line breaks go, the mark stays
        EXPECT_DOUBLE_EQ(t.m_dWratio, 1.0);
        EXPECT_DOUBLE_EQ(t.m_ptOrigin.x, c.x);
        EXPECT_DOUBLE_EQ(t.m_ptOrigin.y, c.y);
    }
}

TEST(FrameTextLayout, LowFrameSqueezesIntoOneRow)
{
    // A height of 15 has no room for two rows of height 10, so all eight characters share one row.
    // Each gets 20 / 8 = 2.5 of the width, half its normal 5, so the ratio becomes 0.5 and the
    // pitch is dropped.
    CText t = FramedText(L"ABCDEFGH", 20, 15);
    t.m_dPitch = 0.2;
    LayoutAreaText(t);
    EXPECT_DOUBLE_EQ(t.m_dPitch, 0.0);
    EXPECT_DOUBLE_EQ(t.m_dWratio, (20.0 / 8) / 5.0);
    EXPECT_EQ(CString(t.m_Text), CString(L"ABCDEFGH"));
    EXPECT_DOUBLE_EQ(t.m_ptOrigin.y, 200 + 7.5);
}

TEST(FrameTextLayout, RatioStepsDownUntilTheRowsFit)
{
    // Two characters a row at ratio 1 make 4 rows; the frame holds 3.
    CText t = FramedText(L"ABCDEFGH", 10, 30);
    LayoutAreaText(t);
    // At 0.66 a character is 3.3 wide and three take 9.9 of the 10 available; at 0.67 they would
    // need 10.05. Three in a row make three rows, which fill the height of 30.
    EXPECT_NEAR(t.m_dWratio, 0.66, 1e-9);
    EXPECT_EQ(CString(t.m_Text), CString(L"ABC\r\nDEF\r\nGH"));
    EXPECT_DOUBLE_EQ(t.m_ptOrigin.x, 105);
    // The anchor belongs to the first row: from the centre at 215 it moves half a text height, 5,
    // for each of the two further rows.
    EXPECT_DOUBLE_EQ(t.m_ptOrigin.y, 200 + 15 + 5 * 2);
}

TEST(FrameTextLayout, HopelessTextKeepsTextAndAnchor)
{
    // No usable ratio makes a character fit a width of 0.001, so the layout must give up without
    // leaving a half-changed text.
    CText t = FramedText(L"!MN ABCDEFGH", 0.001, 30);
    LayoutAreaText(t);
    EXPECT_EQ(CString(t.m_Text), CString(L"!MN ABCDEFGH"));
    EXPECT_DOUBLE_EQ(t.m_dWratio, 1.0);
    EXPECT_DOUBLE_EQ(t.m_ptOrigin.x, -1);
    EXPECT_DOUBLE_EQ(t.m_ptOrigin.y, -1);
}

TEST(FrameTextLayout, UnframedAndEmptyTextsAreLeftAlone)
{
    CText plain = FramedText(L"ABCDEFGH", 10, 30);
    plain.m_nAreaKind = 0;
    LayoutAreaText(plain);
    CText empty = FramedText(L"", 10, 30);
    LayoutAreaText(empty);
    EXPECT_EQ(CString(plain.m_Text), CString(L"ABCDEFGH"));
    EXPECT_DOUBLE_EQ(plain.m_ptOrigin.x, -1);
    EXPECT_DOUBLE_EQ(empty.m_ptOrigin.x, -1);
}

TEST(FrameTextLayout, DrawingAnchorTurnsAboutTheOrigin)
{
    CText t = FramedText(L"x", 100, 40, 0, 1);
    // The anchor is taken from the given origin and the frame's size, not from the frame's own
    // corner: half of 100 by 40 is (50, 20), giving (60, 40). Turned by 90 degrees the offset
    // becomes (-20, 50), giving (-10, 70).
    PlaceFrameTextAnchor(t, CDoublePoint(10, 20), 0);
    EXPECT_NEAR(t.m_ptOrigin.x, 60, 1e-9);
    EXPECT_NEAR(t.m_ptOrigin.y, 40, 1e-9);
    PlaceFrameTextAnchor(t, CDoublePoint(10, 20), 90);
    // The program's own degree factor is not quite pi / 180.
    EXPECT_NEAR(t.m_ptOrigin.x, -10, 1e-5);
    EXPECT_NEAR(t.m_ptOrigin.y, 70, 1e-5);
    t.m_nPosiH = 2;
    t.m_nPosiV = 0;
    PlaceFrameTextAnchor(t, CDoublePoint(0, 0), 0);
    EXPECT_NEAR(t.m_ptOrigin.x, 100, 1e-9);
    EXPECT_NEAR(t.m_ptOrigin.y, 40, 1e-9);
    t.m_bVertical = 1;  // other modes keep the origin
    PlaceFrameTextAnchor(t, CDoublePoint(3, 4), 0);
    EXPECT_NEAR(t.m_ptOrigin.x, 3, 1e-9);
    EXPECT_NEAR(t.m_ptOrigin.y, 4, 1e-9);
}

}  // namespace
