// Controls following a dialog's size, and an edit's own face name.
#include "platform/gdi/Font.h"
#include "platform/win/Edit.h"
#include "platform/win/Static.h"
#include "uitools/ControlPos.h"
#include "uitools/CustomEdit.h"
#include "uitools/FaceName.h"
#include "uitools/tests/UiHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Places one control, id 10, at (350, 200) with size 30 x 20 in a 400 x 300 panel, resizes the
// panel and compares where CControlPos puts the control. The order matters: SetParent comes first,
// then AddControl, and MoveControls after each resize, because nothing moves until it is called.
// The last test is separate and checks which font attributes a CCustomEdit keeps when its face is
// changed.
struct Dialog {
    CUiHost host;
    CWnd panel;  // stands for the dialog: its client is its whole size
    CStatic control;
    Dialog()
    {
        EXPECT_TRUE(host.CreateHost(800, 600));
        EXPECT_TRUE(panel.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1));
        EXPECT_TRUE(control.Create(L"x", WS_CHILD | WS_VISIBLE, CRect(350, 200, 380, 220), &panel, 10));
    }
    // Windows are destroyed from the innermost outwards, so each one still exists when its own
    // DestroyWindow runs.
    ~Dialog()
    {
        control.DestroyWindow();
        panel.DestroyWindow();
        host.DestroyWindow();
    }
    void Size(int w, int h) { panel.MoveWindow(0, 0, w, h); }
    // GetWindowRect gives screen coordinates; converting them to the panel's client area makes
    // them comparable with the rectangle used at creation.
    CRect ControlRect()
    {
        CRect r;
        control.GetWindowRect(&r);
        panel.ScreenToClient(&r);
        return r;
    }
};

TEST(ControlPos, MovesWithTheWidthAndNeverLeftOfTheStartUnlessAllowed)
{
    struct Case {
        BOOL negative;
        std::vector<int> lefts;  // after 500, 450, 300
    };
    // The left edge is 350 plus the change from width 400: 500 gives 450 and 450 gives 400. At 300
    // the sum is 250, which is used only when negative moves are allowed; otherwise the control
    // stops at its starting 350.
    const Case cases[] = {
        {FALSE, {450, 400, 350}},
        {TRUE, {450, 400, 250}},
    };
    for (const Case& c : cases) {
        Dialog d;
        CControlPos pos;
        pos.SetParent(&d.panel);
        pos.SetNegativeMoves(c.negative);
        ASSERT_TRUE(pos.AddControl(10u, CControlPos::CP_MOVE_HORIZONTAL));
        std::vector<int> lefts;
        for (int w : {500, 450, 300}) {
            d.Size(w, 300);
            pos.MoveControls();
            lefts.push_back(d.ControlRect().left);
            // A control that only moves keeps its width, also when the panel shrinks.
            EXPECT_EQ(d.ControlRect().Width(), 30);
        }
        EXPECT_EQ(lefts, c.lefts) << "negative " << c.negative;
    }
}

TEST(ControlPos, CombinedFlagsMoveAndStretchTogether)
{
    Dialog d;
    CControlPos pos;
    pos.SetParent(&d.panel);
    ASSERT_TRUE(pos.AddControl(&d.control, CControlPos::CP_MOVE_VERTICAL | CControlPos::CP_RESIZE_VERTICAL |
                                               CControlPos::CP_RESIZE_HORIZONTAL));
    d.Size(420, 340);
    pos.MoveControls();
    // The panel grew by 20 x 40. The top moves from 200 to 240, the height grows from 20 to 60 and
    // the width from 30 to 50, so the bottom shifts by 80 in all, to 300, while the left edge
    // stays.
    EXPECT_EQ(d.ControlRect(), CRect(350, 240, 400, 300));

    // Unregistered, it stays.
    EXPECT_TRUE(pos.RemoveControl(10u));
    // The control was added by pointer and removed by id, so both forms reach the same entry; the
    // second removal finds nothing.
    EXPECT_FALSE(pos.RemoveControl(&d.control));
    d.Size(500, 400);
    pos.MoveControls();
    EXPECT_EQ(d.ControlRect(), CRect(350, 240, 400, 300));
}

TEST(ControlPos, WithoutAParentNothingIsRegisteredOrMoved)
{
    Dialog d;
    CControlPos pos;
    EXPECT_FALSE(pos.AddControl(10u, CControlPos::CP_MOVE_HORIZONTAL));
    EXPECT_FALSE(pos.AddControl(&d.control, CControlPos::CP_MOVE_HORIZONTAL));
    EXPECT_FALSE(pos.RemoveControl(10u));
    pos.MoveControls();
    EXPECT_EQ(d.ControlRect(), CRect(350, 200, 380, 220));

    pos.SetParent(&d.panel);
    // With a parent set, an id that no child has and a null control are still refused.
    EXPECT_FALSE(pos.AddControl(99u, CControlPos::CP_MOVE_HORIZONTAL));
    EXPECT_FALSE(pos.AddControl(nullptr, CControlPos::CP_MOVE_HORIZONTAL));
}

TEST(CustomEdit, TakesAnotherFaceAndCharsetAndKeepsTheRest)
{
    CUiHost host;
    ASSERT_TRUE(host.CreateHost());
    CCustomEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 100, 20), &host, 5));
    // No WM_SETFONT has been sent yet, so this is the answer of an edit without a font of its own.
    const auto before = reinterpret_cast<HFONT>(edit.SendMessage(WM_GETFONT));
    edit.SetEditFont(L"MS Mincho", 128);
    EXPECT_EQ(reinterpret_cast<HFONT>(edit.SendMessage(WM_GETFONT)), before) << "no font of its own: nothing changes";

    CFont dialogFont;
    LOGFONTW lf{};
    // Height and weight are set to values that can be recognised afterwards, to show that they are
    // carried over into the new font.
    lf.lfHeight = -15;
    lf.lfWeight = 700;
    SetLogFontFace(lf, L"MS Gothic");
    ASSERT_TRUE(dialogFont.CreateFontIndirect(&lf));
    edit.SetFont(&dialogFont);
    edit.SetEditFont(L"MS Mincho", 128);
    CFont* now = CFont::FromHandle(reinterpret_cast<HFONT>(edit.SendMessage(WM_GETFONT)));
    ASSERT_NE(now, nullptr);
    LOGFONTW got{};
    ASSERT_NE(now->GetLogFont(&got), 0);
    EXPECT_EQ(std::u16string(got.lfFaceName), u"MS Mincho");
    EXPECT_EQ(got.lfCharSet, 128);
    EXPECT_EQ(got.lfHeight, -15);
    EXPECT_EQ(got.lfWeight, 700);
    // The edit is destroyed while dialogFont still exists, since the font object is released only
    // at the end of the test.
    edit.DestroyWindow();
    host.DestroyWindow();
}

}  // namespace
