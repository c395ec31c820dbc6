// What the program answers for the lower layers, as a user meets it: the
// command bars follow the kind of the active window, a reference window
// of one drawing closes when another drawing's window comes forward, the
// symbol list lets go of its library when the last drawing closes, and
// Escape in the drawing leaves full screen.
#include "app/MainFrame.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "symbols/SymbolBar.h"

#include <chrono>
#include <thread>

namespace {

constexpr UINT kSymbolCommandsBar = 33074;
constexpr UINT kFormatCommandsBar = 33155;
constexpr UINT kFullScreen = 33478;
constexpr UINT kSearchAndReference = 33745;

class RoadEndToEndHooks : public KvRoadProgramTest {
protected:
    bool BarShown(UINT id)
    {
        CControlBar* bar = Frame()->GetControlBar(id);
        return bar != nullptr && bar->IsWindowVisible() != FALSE;
    }
    // Pumps until the frame's timer has ticked a few times.
    static void LetTheTimerRun()
    {
        for (int i = 0; i < 4; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            CScriptedUser::Pump();
        }
    }
    CMDIChildWnd* ChildOf(CDocument* doc)
    {
        POSITION pos = doc != nullptr ? doc->GetFirstViewPosition() : nullptr;
        CView* view = pos != nullptr ? doc->GetNextView(pos) : nullptr;
        return view != nullptr ? dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()) : nullptr;
    }
};

// A symbol library brings the Symbol Commands bar, a format the Format
// Commands bar, a drawing neither; once the last window is closed the
// symbol list no longer shows the drawing's library.
TEST_P(RoadEndToEndHooks, TheCommandBarsAndTheSymbolListFollowTheWindows)
{
    KvScratchFolder dir;
    const KvRoadDrawingFiles files = KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "road.pdn", dir.File(""), dir.File(""));
    ASSERT_TRUE(StartProgram(files.drawing));
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_FALSE(BarShown(kSymbolCommandsBar));
    EXPECT_FALSE(BarShown(kFormatCommandsBar));
    CSymbolBar* list = KvSymbolBar();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetLibraryTitle().CompareNoCase(KvRoadPlaces::kLibraryName), 0);

    CDocument* library = program->OpenDocumentFile(files.library);
    CScriptedUser::Pump();
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(BarShown(kSymbolCommandsBar));
    EXPECT_FALSE(BarShown(kFormatCommandsBar));

    CDocument* format = program->OpenDocumentFile(files.format);
    CScriptedUser::Pump();
    ASSERT_NE(format, nullptr);
    EXPECT_FALSE(BarShown(kSymbolCommandsBar));
    EXPECT_TRUE(BarShown(kFormatCommandsBar));

    // Every window closed: the list forgets its library at the next ticks.
    for (CDocument* doc : {library, format})
        doc->OnCloseDocument();
    CScriptedUser::Pump();
    if (CDocument* drawing = ActiveView() != nullptr ? ActiveView()->GetDocument() : nullptr)
        drawing->OnCloseDocument();
    CScriptedUser::Pump();
    ASSERT_EQ(ActiveView(), nullptr);
    LetTheTimerRun();
    EXPECT_TRUE(list->GetLibraryName().IsEmpty());
}

// Tool > Search and reference equipment on drawing A; bringing drawing B's
// window forward closes A's window, and Escape in the drawing leaves the
// full screen that the Screen menu set.
TEST_P(RoadEndToEndHooks, AnotherDrawingClosesTheReferenceWindowAndEscapeLeavesFullScreen)
{
    KvScratchFolder dir;
    const CString first = KvMakeThreePageRoadDrawing(dir, "first.pdn");
    const CString second = KvMakeThreePageRoadDrawing(dir, "second.pdn");
    ASSERT_TRUE(StartProgram(first));
    CDocument* a = ActiveView()->GetDocument();
    CDocument* b = program->OpenDocumentFile(second);
    CScriptedUser::Pump();
    ASSERT_NE(b, nullptr);
    Frame()->MDIActivate(ChildOf(a));
    CScriptedUser::Pump();
    ASSERT_EQ(ActiveView()->GetDocument(), a);

    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kSearchAndReference));
    CScriptedUser::Pump();
    CWnd* list = nullptr;
    CWnd* search = nullptr;
    Frame()->GetReferencePopups(list, search);
    ASSERT_NE(search, nullptr);
    // Its own drawing's other window keeps it; the other drawing does not.
    Frame()->MDIActivate(ChildOf(b));
    CScriptedUser::Pump();
    ASSERT_EQ(ActiveView()->GetDocument(), b);
    Frame()->GetReferencePopups(list, search);
    EXPECT_EQ(search, nullptr);
    EXPECT_EQ(list, nullptr);

    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kFullScreen));
    CScriptedUser::Pump();
    ASSERT_TRUE(Frame()->IsFullScreen());
    KvUserKey(ActiveView()->GetSafeHwnd(), VK_ESCAPE);
    CScriptedUser::Pump();
    EXPECT_FALSE(Frame()->IsFullScreen());
}

KV_ROAD_IN_BOTH_LANGUAGES(RoadEndToEndHooks);

}  // namespace
