// Commands > Function > Option Area Setting: two clicks span the area, the
// dialog (here a recording stand-in) gives its values, and the area joins
// the page with its corners in click order.

#include "tools/tests/ToolTestKit.h"

#include "common/OptionMap.h"
#include "outside/entcore/Option.h"
#include "render/PaintState.h"
#include "tools/AnnotationTools.h"
#include "tools/PDParameter.h"

namespace {

// Runs a two-click area command through the tool fixture, with a recording function installed
// where the dialog would answer. One shared record carries data both ways: a test sets the answer
// and mode in it before clicking, and the recorder adds the call count and the highlight it saw.
// SetUp must clear that record before each test. The tests then compare the placed entity, the
// document's option map and the messages counted by the view.
struct EditorCall {
    int calls = 0;
    BOOL highlighted = FALSE;
    CDoubleRect shown;
    BOOL answer = TRUE;
    int mode = 0;
};

// The recorder is installed as a plain function pointer and has no object of its own, so its state
// lives in this static.
EditorCall& Calls()
{
    static EditorCall c;
    return c;
}

BOOL RecordingEditor(CLentraxDoc*, COption& area)
{
    EditorCall& c = Calls();
    ++c.calls;
    // The highlight has to be copied during the call, because it is already off again when the
    // second click returns.
    c.highlighted = TheDrawingToolState().highlight;
    c.shown = TheDrawingToolState().highlightRect;
    // A refusal leaves the area untouched but has already been counted, so cancelled calls show up
    // in the total.
    if (!c.answer)
        return FALSE;
    area.m_nMode = c.mode;
    area.m_bByCondition = c.mode;
    if (c.mode == 1) {
        area.m_strCondition = L"A&!B";
    } else {
        area.m_strName = L"OP1";
        area.m_strComment1 = L"Heater";
        area.m_strComment2 = L"Option";
        area.m_bOn = 0;
    }
    area.m_nPrintMode = 1;
    area.m_nNamePos = 2;
    area.m_nCommentPos = 1;
    area.m_nCommentFlag = 3;
    return TRUE;
}

class OptionAreaTool : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        RegisterAnnotationTools();
        Calls() = EditorCall();
        KvSetOptionAreaEditor(&RecordingEditor);
    }
    void TearDown() override
    {
        KvSetOptionAreaEditor(nullptr);
        TheDrawingToolState().highlight = FALSE;
        if (doc.m_pOptionMap != nullptr) {
            // FreeOptionMap runs while the map object still exists; the map is then deleted and
            // the pointer cleared before the base teardown sees the document.
            FreeOptionMap(doc.m_pOptionMap);
            delete doc.m_pOptionMap;
            doc.m_pOptionMap = nullptr;
        }
        ToolFixture::TearDown();
    }
    // Keeps the order of Added() and returns borrowed pointers, which the caller must not delete.
    std::vector<COption*> Areas() const
    {
        std::vector<COption*> out;
        for (CEntity* e : Added())
            if (auto* o = dynamic_cast<COption*>(e))
                out.push_back(o);
        return out;
    }
};

TEST_F(OptionAreaTool, AnAreaDrawnBackwardsKeepsItsCornersWhileTheMarkIsNormalised)
{
    TheAppSettingValues().dssAtt[4].enable = 1;
    TheAppSettingValues().dssAtt[4].layer = 12;
    TheAppSettingValues().dssAtt[4].colorByLayer = 0;
    TheAppSettingValues().dssAtt[4].color = 0x0000FF;
    Begin(11, 7);
    ASSERT_NE(dynamic_cast<CPDParameter*>(CPDFuncManager::GetCurrentTool()), nullptr);
    Click(300, 50);
    EXPECT_EQ(PointCount(), 1);
    EXPECT_EQ(view.Count(VM_BAND_CREATE, 15), 1);
    // Corners (300,50) and (100,200) normalise to a mark of (100,50)-(300,200), while the entity
    // keeps 300,50,100,200.
    Click(100, 200);
    EXPECT_EQ(PointCount(), 0);

    EXPECT_EQ(Calls().calls, 1);
    EXPECT_TRUE(Calls().highlighted);
    EXPECT_DOUBLE_EQ(Calls().shown.x1, 100);
    EXPECT_DOUBLE_EQ(Calls().shown.y1, 50);
    EXPECT_DOUBLE_EQ(Calls().shown.x2, 300);
    EXPECT_DOUBLE_EQ(Calls().shown.y2, 200);
    EXPECT_FALSE(TheDrawingToolState().highlight);

    const std::vector<COption*> areas = Areas();
    ASSERT_EQ(areas.size(), 1u);
    const COption* area = areas[0];
    EXPECT_DOUBLE_EQ(area->m_rcArea.x1, 300);
    EXPECT_DOUBLE_EQ(area->m_rcArea.y1, 50);
    EXPECT_DOUBLE_EQ(area->m_rcArea.x2, 100);
    EXPECT_DOUBLE_EQ(area->m_rcArea.y2, 200);
    EXPECT_EQ(area->m_nLayer, 12);
    EXPECT_EQ(area->m_Color, static_cast<COLORREF>(0x0000FF));
    EXPECT_EQ(area->m_strName, L"OP1");
    EXPECT_EQ(area->m_nNamePos, 2);

    // The option map takes the number with its comments and state.
    CString main, sub;
    // Starts at -1 so that the expected 0 proves the lookup wrote it.
    int value = -1;
    ASSERT_TRUE(GetOptionMapEntry(doc.m_pOptionMap, L"OP1", main, sub, &value));
    EXPECT_EQ(main, L"Heater");
    EXPECT_EQ(sub, L"Option");
    EXPECT_EQ(value, 0);
    EXPECT_EQ(view.Count(WM_COMMAND, 33765), 1);
    EXPECT_EQ(view.Count(WM_COMMAND, 33633), 1);
}

// A cancelled dialog places nothing; a condition area leaves the option map
// alone; Back drops a first corner.
TEST_F(OptionAreaTool, CancelPlacesNothingAndAConditionLeavesTheMapAlone)
{
    Begin(11, 7);
    Calls().answer = FALSE;
    Click(10, 10);
    Click(60, 60);
    EXPECT_TRUE(Areas().empty());
    EXPECT_EQ(view.Count(WM_COMMAND, 33633), 0);

    Calls().answer = TRUE;
    Calls().mode = 1;
    // No new Begin is needed: the command is still running after the refusal.
    Click(10, 10);
    Click(60, 60);
    ASSERT_EQ(Areas().size(), 1u);
    EXPECT_EQ(Areas()[0]->m_strCondition, L"A&!B");
    EXPECT_TRUE(doc.m_pOptionMap == nullptr || doc.m_pOptionMap->GetCount() == 0);

    Click(10, 10);
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(BackStep(), 0);
    // The two completed pairs made two calls; the lone first corner made none.
    EXPECT_EQ(Calls().calls, 2);
}

} // namespace
