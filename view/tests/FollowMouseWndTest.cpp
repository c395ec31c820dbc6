// The axis window's picture: its text at (2, 1) inside a one-pixel black
// frame, and nothing else drawn.
#include "view/tests/ViewTestKit.h"

#include "platform/gdi/Gdi.h"
#include "platform/win/ClientDC.h"
#include "view/FollowMouseWnd.h"

#include <gtest/gtest.h>

namespace {

struct AxisPicture {
    int frameBlack = 0;   // black pixels on the frame's line
    int frameOther = 0;   // other pixels there
    int insideBlack = 0;  // black pixels inside the frame
};

AxisPicture PictureOf(CFollowMouseWnd& axis)
{
    axis.Invalidate();
    axis.UpdateWindow();
    CClientDC dc(&axis);
    CRect client;
    axis.GetClientRect(&client);
    AxisPicture p;
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) {
            const bool black = dc.GetPixel(x, y) == RGB(0, 0, 0);
            const bool edge = x == 0 || y == 0 || x == client.Width() - 1 || y == client.Height() - 1;
            if (edge)
                (black ? p.frameBlack : p.frameOther)++;
            else if (black)
                ++p.insideBlack;
        }
    return p;
}

} // namespace

TEST(FollowMouseWnd, PaintsItsTextInsideAOnePixelBlackFrame)
{
    ViewHarness h;
    CFollowMouseWnd axis;
    ASSERT_TRUE(axis.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 34), h.frame, 0xFFFF));
    const int edge = 2 * (80 + 24) - 4;

    // Without a text only the frame is drawn.
    AxisPicture empty = PictureOf(axis);
    EXPECT_EQ(empty.frameBlack, edge);
    EXPECT_EQ(empty.frameOther, 0);
    EXPECT_EQ(empty.insideBlack, 0);

    // A text is drawn inside it, from (2, 1), in the context's colours.
    axis.SetWindowText(L"X 120");
    AxisPicture text = PictureOf(axis);
    EXPECT_EQ(text.frameBlack, edge);
    EXPECT_GT(text.insideBlack, 0);
    CClientDC dc(&axis);
    EXPECT_NE(dc.GetPixel(1, 12), RGB(0, 0, 0));  // left of the text's start
}
