// The application with the drawing view: drawings open in CLentraxView,
// and the application answers what the views ask of it while it runs.
#include "app/tests/AppTestSupport.h"
#include "platform/core/ResourceTable.h"
#include "view/LentraxView.h"
#include "view/ViewHost.h"

#include <cstdlib>
#include <string>

namespace {

class AppDrawingView : public KvAppRunTest {};

}  // namespace

TEST_F(AppDrawingView, DrawingsOpenInTheDrawingViewAndTheApplicationAnswersIt)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeTestDrawing(dir, "plan.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    // The line needs a copy of its own because the joined CString is a temporary that ends with
    // this statement. The quotes keep the path one token even if the scratch folder's path holds a
    // blank.
    app.m_lpCmdLine = wcsdup(CString(L"\"") + drawing + L"\"");
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(app.GetOpenDocumentCount(), 1);
    EXPECT_NE(dynamic_cast<CLentraxView*>(app.GetActiveView()), nullptr);

    CViewHost& host = ViewHost();
    RECT placement{};
    int show = 0;
    EXPECT_FALSE(host.GetNextViewPlacement(placement, show));
    // The host reads the application's members at each call: the same question that was refused
    // above is answered once the rectangle is filled in.
    app.m_rcNextWindow = RECT{10, 20, 300, 400};
    app.m_nNextShowCommand = SW_SHOWMAXIMIZED;
    ASSERT_TRUE(host.GetNextViewPlacement(placement, show));
    EXPECT_EQ(placement.right, 300);
    EXPECT_EQ(show, SW_SHOWMAXIMIZED);
    app.m_rcNextWindow = RECT{0, 0, 0, 0};

    app.m_jumpRect = CDoubleRect(1, 2, 30, 40);
    EXPECT_EQ(host.GetPendingWindowRect().x2, 30.0);
    // Clearing goes the other way, through the host into the application's own member.
    host.ClearPendingWindowRect();
    EXPECT_TRUE(app.m_jumpRect.IsRectEmpty());

    app.SetJumpTarget(CDoublePoint(5, 6), 2);
    CDoublePoint point;
    // The number is the return value and the point comes back through the argument; after the
    // clearing below, number 0 stands for no target.
    EXPECT_EQ(host.GetJumpTarget(point), 2);
    EXPECT_EQ(point.y, 6.0);
    host.ClearJumpTarget();
    EXPECT_EQ(app.m_nJumpNumber, 0);
    EXPECT_EQ(host.GetWindowsVersionClass(), app.m_nWindowsClass);

    app.CloseAllDocuments(TRUE);
    if (app.m_pMainWnd != nullptr)
        app.m_pMainWnd->DestroyWindow();
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
    // Gone with the application: the default answers nothing pending.
    app.m_rcNextWindow = RECT{10, 20, 300, 400};
    // The rectangle is filled in again first, so the refusal can only come from the host having
    // changed, not from an empty rectangle. ViewHost() is asked afresh, since the earlier
    // reference belongs to the running application.
    EXPECT_FALSE(ViewHost().GetNextViewPlacement(placement, show));
}
