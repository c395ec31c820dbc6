// Drawings opened and closed in the started program: each open document
// holds one application lock for as long as it lives.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/WinApp.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

namespace {

class AppRoadDocumentLife : public KvRoadProgramTest {};

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadDocumentLife);

TEST_P(AppRoadDocumentLife, EachOpenDrawingHoldsOneLock)
{
    KvScratchFolder dir;
    const CString first = KvMakeThreePageRoadDrawing(dir, "first.pdn");
    const CString second = KvMakeThreePageRoadDrawing(dir, "second.pdn");
    const LONG before = KvOleLockCount();

    CLentraxView* view = StartOnDrawing(first);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(KvOleLockCount(), before + 1) << "the open drawing holds one lock";
    auto* doc = dynamic_cast<CLentraxDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsAutomationEnabled());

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
