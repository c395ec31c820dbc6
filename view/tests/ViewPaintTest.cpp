// A page painted in the real view: the grey surround and the paper, the
// entities in their own colours, hidden layers left out, grips of a
// selected entity, and the mouse input dropped after a paint.

#include "view/tests/ViewTestKit.h"

#include "outside/entcore/Circle.h"
#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "render/EntityRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// Two coloured lines (the second on hidden layer 5) and a selected circle.
CDataContainer* MakePaintPage()
{
    // COLORREF keeps red in its low byte, so 0x0000FF below is red, 0xFF0000 is blue and 0x008000
    // is green.
    auto* page = new CDataContainer;
    page->m_nPageNo = 1;
    page->m_PageInfo.m_strScale = L"1/1";
    page->m_PageInfo.paperKind = 0;
    page->m_pList = new CEntityList(10);
    // A line holds just its end point and starts where the pen was put before it. This pair runs
    // from (200, 2000) to (1800, 2000), so the test can look for red at (1000, 2000). The order of
    // the two AddTail calls therefore matters.
    page->m_pList->AddTail(new CMovePen(CDoublePoint(200, 2000)));
    auto* red = new CLine(CDoublePoint(1800, 2000));
    red->m_Color = 0x0000FF;
    red->m_nPen = 2;
    page->m_pList->AddTail(red);
    page->m_pList->AddTail(new CMovePen(CDoublePoint(200, 1000)));
    auto* hidden = new CLine(CDoublePoint(1800, 1000));
    hidden->m_Color = 0xFF0000;
    hidden->m_nPen = 2;
    // This number has to match the bit cleared in the display mask below, or the blue line would
    // be painted.
    hidden->m_nLayer = 5;
    page->m_pList->AddTail(hidden);
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(1000, 1500);
    circle->m_dRadius = 200.0;
    circle->m_Color = 0x008000;
    // The selection is what brings out the grip that the test reads around (1000, 1500).
    circle->m_nSelect = 1;
    page->m_pList->AddTail(circle);
    // Clears bit 5 alone (mask 0x20), so the other layers of this word keep their state.
    page->m_PageInfo.m_dwLayerDisp[0] &= ~(1u << 5);
    page->SaveLayerSets();
    return page;
}

// Searches the 5 by 5 pixels around p for an exact colour match. The slack absorbs the rounding
// from world to device coordinates, which can put a thin line a pixel beside the computed point.
bool PaintInkNear(CDC& dc, CPoint p, COLORREF color)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dc.GetPixel(p.x + dx, p.y + dy) == color)
                return true;
    return false;
}

// Writes the client area as a binary PPM: a text header, then three bytes per pixel, row by row
// from the top.
void WritePaintPicture(CWnd* view, const char* path)
{
    CRect client;
    view->GetClientRect(&client);
    CClientDC dc(view);
    // Binary mode matters, since text mode on Windows would turn each byte of value 10 into two
    // bytes and shift the picture.
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << client.Width() << " " << client.Height() << "\n255\n";
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            out.put(static_cast<char>(GetRValue(c))).put(static_cast<char>(GetGValue(c))).put(static_cast<char>(GetBValue(c)));
        }
}

} // namespace

TEST(ViewPaint, PagePaintsPaperEntitiesInTheirColoursHiddenLayersAndGrips)
{
    ViewHarness h;
    // A full copy, because the settings are shared by the whole process. The last line of the test
    // puts it back.
    const CProgramSettings saved = TheProgramSettings();
    TheProgramSettings().disp.monochrome = 0;
    CLentraxDoc* doc = h.NewDocument(1, L"Paint", {MakePaintPage()});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_pPage, nullptr);
    // Invalidate marks the client area and UpdateWindow paints it before returning, so the pixels
    // read below are already those of the new picture.
    view->Invalidate();
    view->UpdateWindow();
    CClientDC dc(view);

    const COLORREF paper = static_cast<COLORREF>(TheProgramSettings().color.background);
    // The device context works in client coordinates, so a world point has to go through the
    // device mapping and then the scroll offset.
    auto at = [&](double x, double y) { return view->ScrolledToClient(view->WorldToDevice(CDoublePoint(x, y))); };
    // Surround: some client pixel right of the paper is the grey window.
    CRect client;
    view->GetClientRect(&client);
    const CPoint paperRight = at(2100, 1500);
    // In a narrow window the surround may lie outside the client area, where there is no pixel to
    // read. The check is then left out.
    if (paperRight.x + 5 < client.right) {
        EXPECT_EQ(dc.GetPixel(paperRight.x + 5, paperRight.y), 0x707070u);
    }
    // An empty spot: the lines lie at y 2000 and 1000, and the circle reaches from y 1300 to 1700.
    EXPECT_EQ(dc.GetPixel(at(1500, 600)), paper);
    EXPECT_TRUE(PaintInkNear(dc, at(1000, 2000), 0x0000FF));   // its own colour
    // The point lies on the hidden line, which runs from x 200 to 1800 at y 1000. The next check
    // widens the search by two pixels, so a line shifted by rounding would be noticed too.
    EXPECT_EQ(dc.GetPixel(at(600, 1000)), paper);              // hidden layer
    EXPECT_FALSE(PaintInkNear(dc, at(600, 1000), 0xFF0000));
    // The selected circle: in the selection colour, a white grip at its
    // centre framed in red.
    const CPoint centre = at(1000, 1500);
    // Read along one row, the grip is white at the centre, red four pixels out on both sides, and
    // over by six pixels out, where the paper shows again.
    EXPECT_EQ(dc.GetPixel(centre), 0xFFFFFFu);
    EXPECT_EQ(dc.GetPixel(centre.x - 4, centre.y), 0x0000FFu);
    EXPECT_EQ(dc.GetPixel(centre.x + 4, centre.y), 0x0000FFu);
    EXPECT_EQ(dc.GetPixel(centre.x + 6, centre.y), paper);

    if (const char* picture = std::getenv("KV_PAINT_PICTURE"))
        WritePaintPicture(view, picture);
    TheProgramSettings() = saved;
}

TEST(ViewPaint, ClipBoxIsStoredOnlyDuringThePaint)
{
    ViewHarness h;
    CLentraxDoc* doc = h.NewDocument(1, L"Clip", {MakeTestPage(1)});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    view->Invalidate();
    view->UpdateWindow();
    // UpdateWindow has returned, so the paint is over and both its clip box and its painting flag
    // must be back at rest.
    EXPECT_FALSE(KvPaintClipBox().valid);
    EXPECT_EQ(view->m_bPainting, 0);
}

TEST(ViewPaint, AButtonReleasedDuringThePaintDisarmsTheButtons)
{
    ViewHarness h;
    CLentraxDoc* doc = h.NewDocument(1, L"Drain", {MakeTestPage(1)});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    struct Case {
        UINT queued;
        int armedAfter;
    };
    // A queued move leaves both buttons armed, while the release of either button disarms both.
    const Case cases[] = {{WM_MOUSEMOVE, 1}, {WM_LBUTTONUP, 0}, {WM_RBUTTONUP, 0}};
    for (const Case& c : cases) {
        // Armed anew for each case, since a release clears both flags and the next case would
        // otherwise start from 0.
        view->m_bLButtonArmed = view->m_bRButtonArmed = 1;
        // Posted rather than sent, because a sent message would go straight to the window
        // procedure and leave nothing in the queue to drain.
        view->PostMessage(c.queued, 0, MAKELPARAM(10, 10));
        view->DrainQueuedMouseInput();
        MSG msg;
        // Peeks without removing, to show that the drain itself took the message out of the queue.
        EXPECT_FALSE(::PeekMessage(&msg, view->GetSafeHwnd(), WM_MOUSEFIRST, 0x20E, PM_NOREMOVE)) << c.queued;
        EXPECT_EQ(view->m_bLButtonArmed, c.armedAfter) << c.queued;
        EXPECT_EQ(view->m_bRButtonArmed, c.armedAfter) << c.queued;
    }
}
