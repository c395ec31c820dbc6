// Frame messages whose work lives in the document subsystems, through the
// started program: a page record written into the file behind the open
// document's back comes into its page cache on 0x83E0. The drawing window's
// splitter bars cannot be dragged.
#include "app/ChildFrame.h"
#include "app/FrameMessages.h"
#include "app/MainFrame.h"
#include "app/MainFrameServices.h"
#include "commands/PDFuncManager.h"
#include "common/NumberText.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "document/MemPageInfo.h"
#include "files/FrameFileCommon.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Line.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "view/ViewClipboard.h"

namespace {

class AppRoadFrameMessages : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;
};

CString CachedPageName(CLentraxDoc& doc, int page)
{
    POSITION pos = doc.m_PageTable.FindIndex(page - 1);
    return pos != nullptr ? static_cast<CMemPageInfo*>(doc.m_PageTable.GetAt(pos))->m_PageInfo.m_strPageName
                          : CString();
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadFrameMessages);

TEST_P(AppRoadFrameMessages, PageInformationReloadReadsTheRecordsAgain)
{
    const CString path = dir.File("reload.PDW");
    KvWriteTestDrawing(path, {{KvPageRecord(L"First"), {}}, {KvPageRecord(L"Second"), {}}});
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    auto* doc = dynamic_cast<CLentraxDoc*>(ActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);

    // Written through the document's own file, as a batch change would.
    {
        CDrawingWriteScope scope(*doc);
        ASSERT_TRUE(scope.IsOpen());
        CDLL_Rawfile raw;
        CPageInfo info;
        ASSERT_TRUE(raw.GetPageInfo(doc->m_File, 2, info));
        info.m_strPageName = L"Renamed";
        ASSERT_TRUE(raw.WritePageInfo(doc->m_File, 2, info));
    }

    // A path that is not open changes nothing.
    const CString other = dir.File("other.PDW");
    Frame()->SendMessage(FM_RELOADPAGEINFO, reinterpret_cast<WPARAM>(other.GetString()), 0);
    EXPECT_NE(CachedPageName(*doc, 2), CString(L"Renamed"));

    Frame()->SendMessage(FM_RELOADPAGEINFO, reinterpret_cast<WPARAM>(path.GetString()), 1);
    EXPECT_EQ(CachedPageName(*doc, 2), CString(L"Renamed"));
    EXPECT_EQ(CachedPageName(*doc, 1), CString(L"First"));
}

TEST_P(AppRoadFrameMessages, PastingAtAPointTakesTheActivePagesScaleFirst)
{
    const CString path = dir.File("scaled.PDW");
    CPageInfo half = KvPageRecord(L"Half");
    half.m_strScale = L"1/2";
    KvWriteTestDrawing(path, {{half, {}}});
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    // Something else set the program's scale since the page was shown.
    CEntity::SetCurrentScale(1.0);
    KvSetAppScale(10.0, L"1/1");

    CObList entities;
    CLine line(CDoublePoint(400, 400));
    entities.AddTail(&line);
    const CDoublePoint at(400, 400);
    Frame()->SendMessage(FM_PASTEENTITIESATPOINT, reinterpret_cast<WPARAM>(&entities), reinterpret_cast<LPARAM>(&at));
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentScale(), ParseScaleValue(L"1/2"));
    EXPECT_EQ(KvAppScaleText(), CString(L"1/2"));
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 5);
    ASSERT_EQ(TheViewClipboard().list.GetCount(), 1);
    EXPECT_NE(TheViewClipboard().list.GetHead(), &line);
    CPDFuncManager::EndInterruptTool();
    KvEmptyViewClipboard();
}

// A drawing window split in two columns keeps its columns where the pointer
// drags the bar between them: the pointer finds nothing there.
TEST_P(AppRoadFrameMessages, TheDrawingWindowsSplitterBarCannotBeDragged)
{
    const CString path = dir.File("split.PDW");
    KvWriteTestDrawing(path, {{KvPageRecord(L"First"), {}}});
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    auto* child = dynamic_cast<CChildFrame*>(ActiveView()->GetParentFrame());
    ASSERT_NE(child, nullptr);
    CSplitterWnd& splitter = child->m_wndSplitter;
    CRect area;
    splitter.GetClientRect(&area);
    ASSERT_GT(area.Width(), 300);
    ASSERT_TRUE(splitter.SplitColumn(area.Width() / 2));
    CScriptedUser::Pump();
    int before = 0, minimum = 0;
    splitter.GetColumnInfo(0, before, minimum);
    ASSERT_GT(before, 100);

    EXPECT_EQ(splitter.SendMessage(WM_NCHITTEST, 0, 0), HTNOWHERE);
    CScriptedMouse mouse(&splitter);
    const CPoint onBar(before + 1, area.Height() / 2);
    mouse.Drag(onBar, CPoint(before - 80, area.Height() / 2));
    CScriptedUser::Pump();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    int after = 0;
    splitter.GetColumnInfo(0, after, minimum);
    EXPECT_EQ(after, before);
    EXPECT_EQ(splitter.GetColumnCount(), 2);
}
