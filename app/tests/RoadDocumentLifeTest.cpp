// Drawings opened and closed in the started program: each open document
// holds one application lock for as long as it lives, and a comment leader
// of the drawing is underlined as wide as its widest line shows.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/FaceName.h"
#include "outside/entcore/Text.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/WinApp.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class AppRoadDocumentLife : public KvRoadProgramTest {};

// A comment leader whose text stands left-aligned on its end point, its
// longer line second; the text is laid out by whole lines.
CArrow* UnderlinedLeader(CDoublePoint head, CDoublePoint end, const wchar_t* text, double height)
{
    auto* arrow = new CArrow;
    arrow->m_ptStart = head;
    arrow->m_nCount = 1;
    arrow->m_pPoints = new CDoublePoint[1]{end};
    arrow->m_dArrowSize = 40.0;
    arrow->m_nArrowKind = 1;
    arrow->m_nCommentKind = 1;
    arrow->m_Text.m_Text = CStringEx(text);
    arrow->m_Text.m_ptOrigin = end;
    arrow->m_Text.m_dHeight = height;
    arrow->m_Text.m_nPosiH = 1;
    arrow->m_Text.m_nPosiV = 2;
    arrow->m_Text.m_nLayoutMode = 1;
    // A proportional face, whose narrow letters take less than half a
    // height each.
    arrow->m_Text.m_FontName = CFaceName(L"MS UI Gothic");
    return arrow;
}

// The rightmost ink column of the view between the device columns left and
// right, in the rows of [top, bottom] apart from those of [skipTop,
// skipBottom]; -1 when there is none.
int RightmostInk(CLentraxView* view, int left, int right, int top, int bottom, int skipTop, int skipBottom)
{
    view->Invalidate();
    view->UpdateWindow();
    CClientDC dc(view);
    const COLORREF background = KvAppShell().GetBackgroundColor();
    CRect client;
    view->GetClientRect(&client);
    int found = -1;
    for (int y = std::max(top, 0); y <= std::min(bottom, static_cast<int>(client.bottom) - 1); ++y) {
        if (y >= skipTop && y <= skipBottom)
            continue;
        for (int x = std::max(left, 0); x <= std::min(right, static_cast<int>(client.right) - 1); ++x)
            if (dc.GetPixel(x, y) != background)
                found = std::max(found, x);
    }
    return found;
}

// The end of the unbroken run of ink along device row y that starts at x.
int RunEnd(CLentraxView* view, int x, int y)
{
    view->Invalidate();
    view->UpdateWindow();
    CClientDC dc(view);
    const COLORREF background = KvAppShell().GetBackgroundColor();
    auto inkNear = [&](int at) {
        for (int dy = -1; dy <= 1; ++dy)
            if (dc.GetPixel(at, y + dy) != background)
                return true;
        return false;
    };
    int end = x;
    while (inkNear(end + 1))
        ++end;
    return end;
}

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadDocumentLife);

TEST_P(AppRoadDocumentLife, EachOpenDrawingHoldsOneLockAndALeaderIsUnderlinedAsWideAsItsTextShows)
{
    KvScratchFolder dir;
    const CString first = KvMakeThreePageRoadDrawing(dir, "first.pdn");
    const CString second = KvMakeThreePageRoadDrawing(dir, "second.pdn");
    const CDoublePoint end(600, 1400);
    // Narrow letters: an estimate by character count would make the line
    // about twice as long as the letters show.
    KvRoadAddToPage(first, 1, {UnderlinedLeader(CDoublePoint(300, 1100), end, L"iiii\r\niiiiiiiiiiiiiiiiiiii", 80.0)});
    const LONG before = KvOleLockCount();

    CLentraxView* view = StartOnDrawing(first);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(KvOleLockCount(), before + 1) << "the open drawing holds one lock";
    auto* doc = dynamic_cast<CLentraxDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsAutomationEnabled());

    // The underline runs right from the leader's end as far as the longer
    // line's letters reach.
    const CPoint p = view->ScrolledToClient(view->WorldToDevice(end));
    const int underlineEnd = RunEnd(view, p.x, p.y);
    const int textHeight = std::abs(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(end.x, end.y + 80))).y - p.y);
    ASSERT_GT(textHeight, 4) << "the text is large enough to measure";
    // The letters, above and below the underline's own rows, short of the
    // page border.
    const int border = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1800, end.y))).x;
    const int letters = RightmostInk(view, p.x, border, p.y - 3 * textHeight, p.y + 3 * textHeight, p.y - 2, p.y + 2);
    ASSERT_GT(letters, p.x + textHeight) << "the text is shown right of the leader's end";
    EXPECT_GT(underlineEnd, p.x + textHeight);
    // Measured by its letters the line is a few pixels off at most; by a
    // count of characters it ran well past them.
    EXPECT_LE(std::abs(underlineEnd - letters), 4)
        << "underline to " << underlineEnd << ", letters to " << letters;
    KvRoadScreenshot(view, "road-document-underline.ppm");

    // A second drawing through File > Open takes a lock of its own; closing
    // each gives its lock back.
    CScriptedUser user;
    user.QueueFileDialogAnswer(second);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_OPEN));
    for (DWORD start = GetTickCount(); KvOleLockCount() != before + 2 && GetTickCount() - start < 5000;)
        CScriptedUser::Pump();
    EXPECT_EQ(KvOleLockCount(), before + 2);
    for (LONG open = 2; open > 0; --open) {
        ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_CLOSE));
        for (DWORD start = GetTickCount(); KvOleLockCount() != before + open - 1 && GetTickCount() - start < 5000;)
            CScriptedUser::Pump();
        EXPECT_EQ(KvOleLockCount(), before + open - 1) << open << " drawings were open";
    }
    EXPECT_EQ(ActiveView(), nullptr);
    StopProgram();
    EXPECT_EQ(KvOleLockCount(), before);
}
