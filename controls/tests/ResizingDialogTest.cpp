// The resizable dialog base and the anchor resizer of the page properties:
// where the controls go when the window is resized.
#include <gtest/gtest.h>

#include <map>

#include "controls/ChangeBgDialog.h"
#include "controls/DlgItemResizer.h"
#include "controls/OriginalFileDialog.h"
#include "controls/ResizingDialog.h"
#include "controls/tests/GridHost.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/win/WinApi.h"

namespace {

// Resizes real windows and compares the controls' client rectangles with those recorded before.
// Two ways of laying out are covered: a dialog whose controls are registered with a horizontal and
// a vertical mode, and a separate resizer that takes anchor flags and is called explicitly after
// the page changes size. Both are expected to work from the original layout, so any series of
// sizes that returns to the start must restore the rectangles exactly. The size grip, background
// erasing, a dialog with one background brush and a file dialog's caption are checked as well.
constexpr int kList = 1001, kOk = 1002, kEdit = 1003, kStay = 1004, kSide = 1005;

// Builds the dialog in memory, so no resource is needed. Positions and sizes are dialog units and
// become pixels through the font, which is why the tests measure the created controls instead of
// using these numbers.
CDialogTemplate MakeTemplate()
{
    CDialogTemplate t;
    t.m_style = WS_POPUP | WS_CAPTION | WS_THICKFRAME;
    t.m_cx = 200;
    t.m_cy = 150;
    t.m_fontFace = L"Calibri";
    t.m_fontSize = 9;
    auto add = [&](const wchar_t* cls, int id, int x, int y, int cx, int cy) {
        KvDialogItem item;
        item.className = cls;
        item.id = id;
        item.style = WS_CHILD | WS_VISIBLE;
        item.x = x;
        item.y = y;
        item.cx = cx;
        item.cy = cy;
        t.m_items.push_back(item);
    };
    add(L"ListBox", kList, 7, 7, 120, 100);
    add(L"Button", kOk, 140, 7, 50, 14);
    add(L"Edit", kEdit, 7, 120, 120, 12);
    add(L"Static", kStay, 140, 40, 50, 10);
    add(L"Static", kSide, 140, 60, 50, 10);
    return t;
}

// Registers five controls with five different mode pairs, horizontal mode first and vertical
// second, so that a mix-up of the two axes shows in at least one rectangle.
class CTestResizingDialog : public CResizingDialog {
public:
    BOOL OnInitDialog() override
    {
        // The base handler has to run first: the grip is expected as record 0 and the list as
        // record 1.
        CResizingDialog::OnInitDialog();
        SetControlInfo(kList, kStretch, kStretch, TRUE);
        SetControlInfo(kOk, kMove, kFixed, TRUE);
        SetControlInfo(kEdit, kStretch, kMove, TRUE);
        SetControlInfo(kStay, kFixed, kFixed, TRUE);
        SetControlInfo(kSide, kMove, kStretch, TRUE);
        return TRUE;
    }
};

// GetWindowRect gives screen coordinates; converting them to the dialog's client area makes
// rectangles comparable even if the window itself moved.
CRect ClientRectOf(CWnd& dlg, int id)
{
    CRect r;
    dlg.GetDlgItem(id)->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    return r;
}

class ResizingDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.CreateIndirect(MakeTemplate(), nullptr));
        // The template has no WS_VISIBLE, so the dialog must be shown here; IsWindowVisible on a
        // child is false while its parent is hidden.
        m_dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override { m_dlg.DestroyWindow(); }
    // Frame and caption keep their thickness, so growing the outer window by dx and dy grows the
    // client area by the same amounts. SWP_NOMOVE makes the two zero coordinates irrelevant.
    void SizeBy(int dx, int dy)
    {
        CRect w;
        m_dlg.GetWindowRect(&w);
        m_dlg.SetWindowPos(nullptr, 0, 0, w.Width() + dx, w.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
    }
    CTestResizingDialog m_dlg;
};

TEST_F(ResizingDialogTest, ModesMoveOrStretchEachControlWithTheWindow)
{
    const int ids[] = {kList, kOk, kEdit, kStay, kSide, CResizingDialog::kGripId};
    // Rectangles taken before the first resize are the reference for both halves of the test.
    std::map<int, CRect> before;
    for (int id : ids)
        before[id] = ClientRectOf(m_dlg, id);

    SizeBy(40, 30);
    struct Case {
        int id;
        CRect expected;
    };
    const CRect& l = before[kList];
    const CRect& o = before[kOk];
    const CRect& e = before[kEdit];
    const CRect& s = before[kSide];
    const CRect& g = before[CResizingDialog::kGripId];
    // A moved control has both edges of an axis shifted, a stretched one only the far edge. The
    // button thus gets 40 on left and right and keeps its width, while the list gets 40 on the
    // right and 30 at the bottom.
    const Case cases[] = {
        {kList, CRect(l.left, l.top, l.right + 40, l.bottom + 30)},
        {kOk, CRect(o.left + 40, o.top, o.right + 40, o.bottom)},
        {kEdit, CRect(e.left, e.top + 30, e.right + 40, e.bottom + 30)},
        {kStay, before[kStay]},
        {kSide, CRect(s.left + 40, s.top, s.right + 40, s.bottom + 30)},
        {CResizingDialog::kGripId, CRect(g.left + 40, g.top + 30, g.right + 40, g.bottom + 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClientRectOf(m_dlg, c.id), c.expected) << "control " << c.id;

    // Growing in steps and shrinking back returns every control exactly.
    SizeBy(17, 0);
    SizeBy(0, 23);
    // The widths add up to 40 + 17 - 57 = 0 and the heights to 30 + 23 - 53 = 0. Positions
    // adjusted from the previous size could drift by rounding; here not one pixel of difference is
    // allowed.
    SizeBy(-57, -53);
    for (int id : ids)
        EXPECT_EQ(ClientRectOf(m_dlg, id), before[id]) << "control " << id;
}

TEST_F(ResizingDialogTest, GripSitsInTheCornerAndMinimumIsTheInitialSize)
{
    CRect client, grip;
    m_dlg.GetClientRect(&client);
    grip = ClientRectOf(m_dlg, CResizingDialog::kGripId);
    // The right and bottom of a rectangle lie just outside it, so equal corners mean that the grip
    // touches the client edge without a gap.
    EXPECT_EQ(grip.BottomRight(), client.BottomRight());
    EXPECT_TRUE(m_dlg.GetSizeGrip().IsWindowVisible());

    CRect w;
    m_dlg.GetWindowRect(&w);
    // The minimum is the outer window size, frame included, as WM_GETMINMAXINFO expects it.
    EXPECT_EQ(m_dlg.GetMinSize(), CSize(w.Width(), w.Height()));
    SizeBy(100, 100);
    // The structure starts zeroed, so the track size has to be filled in while the message is
    // handled. The window is 100 larger each way by now, yet the limit must still be the initial
    // size.
    MINMAXINFO mmi{};
    m_dlg.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(mmi.ptMinTrackSize.x, w.Width());
    EXPECT_EQ(mmi.ptMinTrackSize.y, w.Height());

    // Hiding the grip keeps its record: the count below still includes it beside the five
    // controls.
    m_dlg.HideSizeGrip();
    EXPECT_FALSE(m_dlg.GetSizeGrip().IsWindowVisible());
    EXPECT_TRUE(m_dlg.IsWindowVisible());
    // Six records: the grip first, then the dialog's own in order.
    ASSERT_EQ(m_dlg.GetControlInfos().size(), 6u);
    EXPECT_EQ(m_dlg.GetControlInfos()[0].nID, CResizingDialog::kGripId);
    EXPECT_EQ(m_dlg.GetControlInfos()[1].nID, kList);
}

TEST_F(ResizingDialogTest, ErasingLeavesRegisteredControlsAndAVisibleGripAlone)
{
    CRect client;
    m_dlg.GetClientRect(&client);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap canvas;
    // A new memory DC holds a one-by-one monochrome bitmap, so a 32-bit bitmap of the client size
    // is needed before colours can be drawn and read back.
    ASSERT_TRUE(canvas.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
    CBitmap* old = mem.SelectObject(&canvas);
    // The canvas is filled with this colour before erasing, so a pixel that still has it was left
    // alone by the handler.
    const COLORREF kMarker = RGB(255, 0, 0);
    const auto erase = [&]() {
        // Erasing may leave a clip region behind in the DC. It is removed before the fill so that
        // the marker covers everything, and again afterwards because GetPixel gives CLR_INVALID
        // outside the clip region.
        mem.SelectClipRgn(nullptr);
        mem.FillSolidRect(&client, kMarker);
        EXPECT_EQ(m_dlg.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), 0), 0);
        mem.SelectClipRgn(nullptr);  // read every pixel back
    };
    const CRect list = ClientRectOf(m_dlg, kList);
    const CRect grip = ClientRectOf(m_dlg, CResizingDialog::kGripId);
    erase();
    EXPECT_EQ(mem.GetPixel(list.CenterPoint()), kMarker);
    EXPECT_EQ(mem.GetPixel(grip.CenterPoint()), kMarker);
    // This point near the bottom-left corner lies under no control, so it must be painted.
    // CLR_INVALID is ruled out separately, since it also differs from the marker and would let a
    // failed read pass.
    const COLORREF open = mem.GetPixel(client.left + 1, client.bottom - 2);
    EXPECT_NE(open, kMarker);
    EXPECT_NE(open, CLR_INVALID);
    m_dlg.HideSizeGrip();
    erase();
    EXPECT_EQ(mem.GetPixel(list.CenterPoint()), kMarker);
    // A hidden grip no longer covers its corner, so the dialog must paint there or old pixels
    // would remain. The list is still registered and stays untouched.
    EXPECT_NE(mem.GetPixel(grip.CenterPoint()), kMarker);
    // The bitmap is destroyed before the DC because it was declared later, and GDI does not delete
    // a bitmap that is still selected.
    mem.SelectObject(old);
}

TEST(ResizingDialogBeforeInit, MinMaxIsLeftToTheDefault)
{
    CResizingDialog dlg;
    // Not created: the handler must not clamp anything.
    EXPECT_EQ(dlg.GetMinSize(), CSize(0, 0));
    // Both are filled during creation: the created dialog above has its window size as minimum and
    // six records.
    EXPECT_TRUE(dlg.GetControlInfos().empty());
}

// A page with its controls placed directly on it, resized by anchors.
class DlgItemResizerTest : public ::testing::Test {
protected:
    // Child i is placed in pixels directly, 30 wide and 20 high, with the id 100 + i; child 3, for
    // example, covers (100, 50) to (130, 70). The client size is recorded first, to be compared
    // later with the resizer's reference size.
    void SetUp() override
    {
        ASSERT_TRUE(m_page.CreateTop(400, 300));
        m_page.GetClientRect(&m_client0);
        for (int i = 0; i < 6; ++i) {
            const CRect r(10 + 30 * i, 20 + 10 * i, 40 + 30 * i, 40 + 10 * i);
            HWND h = ::CreateWindowEx(0, L"Static", L"", WS_CHILD | WS_VISIBLE, r.left, r.top, r.Width(), r.Height(),
                                      m_page.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)),
                                      AfxGetInstanceHandle(), nullptr);
            ASSERT_NE(h, nullptr);
            m_rects[i] = r;
        }
    }
    void TearDown() override { m_page.DestroyWindow(); }
    CWnd* Item(int i) { return m_page.GetDlgItem(100 + i); }
    CRect RectOf(int i)
    {
        CRect r;
        Item(i)->GetWindowRect(&r);
        m_page.ScreenToClient(&r);
        return r;
    }
    void GrowClientBy(int dx, int dy)
    {
        CRect w;
        m_page.GetWindowRect(&w);
        m_page.SetWindowPos(nullptr, 0, 0, w.Width() + dx, w.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
    }
    CGridHost m_page;
    CRect m_client0;
    CRect m_rects[6];
    CDlgItemResizer m_resizer;
};

TEST_F(DlgItemResizerTest, AnchorFlagsPlaceEachControl)
{
    m_resizer.Add(Item(5), 0);  // nothing registered, reference size untouched
    EXPECT_EQ(m_resizer.GetCount(), 0);
    EXPECT_EQ(m_resizer.GetReferenceSize(), CSize(0, 0));
    m_resizer.Resize(&m_page);  // before any registration: a no-op
    EXPECT_EQ(RectOf(0), m_rects[0]);

    // The bits follow from the rectangles expected below: 0x01 holds the left edge, 0x02 the
    // right, 0x04 the top and 0x08 the bottom. Two opposite bits stretch the control. With neither
    // vertical bit, as in 0x03, the control keeps its place from the top.
    const UINT flags[] = {0x03, 0x0B, 0x0F, 0x0A, 0x09};
    for (int i = 0; i < 5; ++i)
        m_resizer.Add(Item(i), flags[i]);
    EXPECT_EQ(m_resizer.GetCount(), 5);
    // Registering controls also records the page's client size, from which later changes are
    // measured.
    EXPECT_EQ(m_resizer.GetReferenceSize(), CSize(m_client0.Width(), m_client0.Height()));

    GrowClientBy(50, 20);
    m_resizer.Resize(&m_page);
    const CRect* r = m_rects;
    // Worked for child 3 with 0x0A: (100, 50, 130, 70) grows by 50 and 20 into (150, 70, 180, 90),
    // its size unchanged.
    const CRect expected[] = {
        CRect(r[0].left, r[0].top, r[0].right + 50, r[0].bottom),                 // stretch across
        CRect(r[1].left, r[1].top + 20, r[1].right + 50, r[1].bottom + 20),       // across, follow bottom
        CRect(r[2].left, r[2].top, r[2].right + 50, r[2].bottom + 20),            // both ways
        CRect(r[3].left + 50, r[3].top + 20, r[3].right + 50, r[3].bottom + 20),  // bottom-right corner
        CRect(r[4].left, r[4].top + 20, r[4].right, r[4].bottom + 20),            // left, follow bottom
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RectOf(i), expected[i]) << "flags " << flags[i];
    // Child 5 was offered with no flags, so the resizer must not touch it.
    EXPECT_EQ(RectOf(5), m_rects[5]);

    // Back to the reference size: everything where it started, whatever the sizes between.
    GrowClientBy(-80, 35);
    // The changes add up to 50 - 80 + 30 = 0 across and 20 + 35 - 55 = 0 down. In between, the
    // page is narrower than the reference but taller.
    m_resizer.Resize(&m_page);
    GrowClientBy(30, -55);
    m_resizer.Resize(&m_page);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RectOf(i), m_rects[i]) << "flags " << flags[i];
}

TEST_F(DlgItemResizerTest, NothingMovesWhileMinimised)
{
    m_resizer.Add(Item(3), 0x0A);
    m_page.ShowWindow(SW_SHOW);
    m_page.ShowWindow(SW_MINIMIZE);
    // The case depends on the WS_MINIMIZE style bit, so it is set by hand if minimising did not
    // leave it on the window.
    if ((m_page.GetStyle() & WS_MINIMIZE) == 0)
        m_page.ModifyStyle(0, WS_MINIMIZE);
    GrowClientBy(50, 50);
    // A minimised window has a client size unrelated to its layout. Anchoring control 3 to the
    // right and bottom of it would throw the control out of place.
    m_resizer.Resize(&m_page);
    EXPECT_EQ(RectOf(3), m_rects[3]);
}

TEST(ChangeBgDialogTest, OneBrushForTheDialogAndEveryControlOnceAColourIsSet)
{
    CDialogTemplate t = MakeTemplate();
    t.m_style = WS_POPUP;
    CChangeBgDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    const UINT kinds[] = {WM_CTLCOLORDLG, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN, WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX};
    // No colour: the dialog paints like any other.
    for (UINT kind : kinds)
        EXPECT_EQ(dlg.SendMessage(kind, 0, reinterpret_cast<LPARAM>(dlg.m_hWnd)), 0) << kind;
    dlg.SetBkColor(RGB(255, 255, 255));
    EXPECT_TRUE(dlg.HasCustomBackground());
    // The result of a WM_CTLCOLOR message is a brush handle, and zero means that none was
    // supplied. Sharing one handle gives the controls the same background as the dialog.
    const LRESULT brush = dlg.SendMessage(WM_CTLCOLORDLG, 0, reinterpret_cast<LPARAM>(dlg.m_hWnd));
    EXPECT_NE(brush, 0);
    for (UINT kind : kinds)
        EXPECT_EQ(dlg.SendMessage(kind, 0, reinterpret_cast<LPARAM>(dlg.GetDlgItem(kList)->m_hWnd)), brush) << kind;
    dlg.DestroyWindow();
}

TEST(OriginalFileDialogTest, StartsWithAnEmptyCaption)
{
    // Constructing the object does not open the dialog. The filter is a description and a pattern
    // separated by bars, closed by a double bar.
    COriginalFileDialog dlg(TRUE, L"kvd", nullptr, OFN_HIDEREADONLY, L"Drawings (*.kvd)|*.kvd||");
    EXPECT_TRUE(dlg.m_strCaption.IsEmpty());
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CFileDialog)));
}

}  // namespace
