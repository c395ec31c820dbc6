// The platform exists once per process: the application, the window map and
// the run-time classes seen from a shared library are the executable's.
#include <gtest/gtest.h>

#include "platform/afx/WinApp.h"
#include "platform/afx/tests/lib/AfxTestLib.h"
#include "platform/win/WinApi.h"

namespace {

class CHostWnd : public CWnd {
public:
    BOOL Make() { return CreateEx(0, L"AfxWnd", L"host", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr); }
};

}  // namespace

TEST(SharedLibrary, SeesTheExecutablesApplicationWindowsAndClasses)
{
    CWinApp app(L"SharedLibraryTest");
    EXPECT_EQ(KvTestLibApp(), &app);
    EXPECT_EQ(KvTestLibApp(), AfxGetApp());

    CHostWnd host;
    ASSERT_TRUE(host.Make());
    const HWND child = KvTestLibCreateWindow(host.GetSafeHwnd(), 77);
    ASSERT_NE(child, nullptr);
    // The executable finds the library's object through the one handle map ...
    CWnd* seen = CWnd::FromHandlePermanent(child);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen, KvTestLibWindowObject(child));
    EXPECT_EQ(host.GetDlgItem(77), seen);
    // ... and its class through the one run-time class registry.
    CObject* made = CRuntimeClass::CreateObject(L"CLibPanel");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(seen->IsKindOf(made->GetRuntimeClass()));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
    delete made;
    host.DestroyWindow();
}
