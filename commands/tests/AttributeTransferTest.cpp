// Attribute extraction and injection: the current attributes and the bar
// from a clicked element, and a clicked element replaced by a copy that
// carries the current attributes.

#include "commands/tests/SelectTestKit.h"

#include "commands/AttributeTransfer.h"
#include "common/LoadText.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

namespace transfertest {

// Sets up each test with layer 3 on the frame: blue colour, line type 2, pen width 4. The tests
// compare elements against these values to tell which attributes follow the layer.
class AttributeTransfer : public SelectFixture {
protected:
    void SetUp() override
    {
        // The current attributes are static in CEntity and outlive a test. They are saved before
        // the base set-up and restored after the base tear-down, so that changes made in between
        // do not reach the next test.
        savedCurrent = CEntity::SaveCurrentState();
        SelectFixture::SetUp();
        view.m_takesRemovals = true;
        frame.AddLayer(3, RGB(0, 128, 255), 2, 4);
    }
    void TearDown() override
    {
        SelectFixture::TearDown();
        CEntity::RestoreCurrentState(savedCurrent);
    }
    // Type 13 starts extraction and 14 injection.
    void Start(int type) { CPDFuncManager::StartInterruptTool(&view, page, type); }
    std::vector<CEntity*> Page() const
    {
        // A snapshot in list order; it does not follow later changes to the page, so the tests
        // call it again after a click.
        std::vector<CEntity*> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            out.push_back(page->m_pList->GetNext(pos));
        }
        return out;
    }

    CEntityCurrentState savedCurrent;
};

// All three by-layer flags are set on the line, but only its colour and line type match layer 3.
// The flag alone is therefore not enough: the value must also equal the layer's.
TEST_F(AttributeTransfer, ExtractionFollowsTheLayerOnlyWhereTheElementDoes)
{
    CLine* line = AddSegment(CDoublePoint(0, 0), CDoublePoint(100, 0), 3);
    line->m_Color = RGB(0, 128, 255);
    line->m_bColorByLayer = TRUE;
    line->m_nLst = 2;
    line->m_bLstByLayer = TRUE;
    line->m_nPen = 7;   // not the layer's width
    line->m_bPenByLayer = TRUE;
    Start(13);
    EXPECT_EQ(frame.LastPrompt(), L"[ Attribute Extraction ] Specify an element with attributes to extract.");
    Click(50, 0);
    ASSERT_NE(frame.Last(FM_SET_LAYER_INDEX), nullptr);
    EXPECT_EQ(frame.Last(FM_SET_LAYER_INDEX)->wParam, 3u);
    EXPECT_EQ(CEntity::GetCurrentLayer(), 3);
    // For an attribute that follows the layer the frame gets 0; lParam 1 marks the by-layer
    // colour, since 0 is also a colour value.
    EXPECT_EQ(frame.Last(FM_SET_COLOR)->wParam, 0u);
    EXPECT_EQ(frame.Last(FM_SET_COLOR)->lParam, 1);
    EXPECT_TRUE(CEntity::GetCurrentColorByLayer());
    EXPECT_EQ(CEntity::GetCurrentColor(), RGB(0, 128, 255));
    EXPECT_EQ(frame.Last(32946)->wParam, 0u);
    EXPECT_TRUE(CEntity::GetCurrentLstByLayer());
    // Line type and pen are sent as value plus one, leaving 0 free for by-layer: pen 7 goes as 8.
    EXPECT_EQ(frame.Last(32947)->wParam, 8u);   // the pen itself
    EXPECT_FALSE(CEntity::GetCurrentPenByLayer());
    EXPECT_EQ(CEntity::GetCurrentPen(), 7);
    EXPECT_EQ(view.Count(VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(line)), 1);
    EXPECT_EQ(view.Count(VM_WARNING_TEXT, 24442), 1);

    // The colour changed away from the layer's: the colour itself.
    line->m_Color = RGB(1, 2, 3);
    Click(50, 0);
    EXPECT_EQ(frame.Last(FM_SET_COLOR)->wParam, static_cast<WPARAM>(RGB(1, 2, 3)));
    EXPECT_EQ(frame.Last(FM_SET_COLOR)->lParam, 0);
    EXPECT_FALSE(CEntity::GetCurrentColorByLayer());
    EXPECT_EQ(CEntity::GetCurrentColor(), RGB(1, 2, 3));

    // A layer the frame has no record of: nothing follows the layer.
    line->m_nLayer = 9;
    // The colour goes back to layer 3's blue with its by-layer flag still set, so only the missing
    // layer record can explain the result.
    line->m_Color = RGB(0, 128, 255);
    Click(50, 0);
    EXPECT_EQ(frame.Last(FM_SET_COLOR)->lParam, 0);
    // Line type 2 plus one: it now goes as itself, where the same value was sent as 0 on layer 3.
    EXPECT_EQ(frame.Last(32946)->wParam, 3u);
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 13);
}

TEST_F(AttributeTransfer, NothingFoundChangesNothing)
{
    // Both tools must treat a miss alike: a warning, no change to the current colour and nothing
    // added.
    for (int type : {13, 14}) {
        Start(type);
        const COLORREF before = CEntity::GetCurrentColor();
        // Cleared after the start, so that the counts below cover this click alone.
        view.m_sent.clear();
        Click(500, 500);
        EXPECT_EQ(view.Count(VM_WARNING_TEXT, 24331), 1) << type;
        EXPECT_EQ(CEntity::GetCurrentColor(), before);
        EXPECT_EQ(view.CountMessage(VM_ADD_ENTITIES), 0);
        // With no input to take back, Back ends the tool, which leaves the next round a fresh
        // start.
        CPDFuncManager::Back();
        EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
    }
}

// The shared base holds the name each command is built with.
TEST(AttributeTransferNames, EachCommandKeepsItsOwnName)
{
    CString extract, inject;
    CAbsorbedAttribute().GetName(extract);
    CInjectAttribute().GetName(inject);
    // Without this check, two missing texts would compare equal below and pass.
    EXPECT_FALSE(extract.IsEmpty());
    EXPECT_EQ(extract, KvLoadText(24436));
    EXPECT_EQ(inject, KvLoadText(24580));
    EXPECT_NE(extract, inject);
}

// A text feeds two stores: the program settings take font name, character set and lemethod, while
// the current attributes of CEntity take the font name and the remaining values.
TEST_F(AttributeTransfer, ExtractionFromATextSetsTheFontSettingsAndEveryTextValue)
{
    auto* t = Add(new CText);
    t->SetText(L"ABC");
    // The origin is where the click lands, so the pick finds the text.
    t->m_ptOrigin = CDoublePoint(0, 0);
    t->m_FontName = L"MS Mincho";
    t->m_nCharSet = 128;
    t->m_dHeight = 35;
    t->m_dAngle = 90;
    t->m_nPosiH = 1;
    t->m_nPosiV = 2;
    t->m_dSlant = 15;
    t->m_bBold = 1;
    t->m_bUnderLine = 1;
    t->m_dWratio = 0.8;
    t->m_dPitch = 0.2;
    t->m_dLineSpace = 4;
    t->m_nLeMethod = 3;
    t->m_nLayer = 3;
    Start(13);
    Click(0, 0);
    ASSERT_EQ(view.Count(VM_WARNING_TEXT, 24442), 1);
    const CProgramSettings& s = TheProgramSettings();
    EXPECT_EQ(std::wstring(s.font.name), L"MS Mincho");
    EXPECT_EQ(s.font.charset, 128);
    EXPECT_EQ(s.font.lemethod, 3);
    EXPECT_EQ(std::wstring(CEntity::GetCurrentTextFontName()), L"MS Mincho");
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextSize(), 35);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextAngle(), 90);
    EXPECT_EQ(CEntity::GetCurrentTextPosiH(), 1);
    EXPECT_EQ(CEntity::GetCurrentTextPosiV(), 2);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextSlant(), 1.0);   // a switch
    EXPECT_TRUE(CEntity::GetCurrentTextBold());
    EXPECT_TRUE(CEntity::GetCurrentTextUnderLine());
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextWratio(), 0.8);
    // The names cross here: the text's m_dPitch of 0.2 becomes the current Pratio, and its
    // m_dLineSpace of 4 becomes the current Pitch.
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextPratio(), 0.2);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextPitch(), 4);
    ASSERT_NE(frame.Last(FM_SET_FONT), nullptr);
    EXPECT_EQ(frame.Last(FM_SET_FONT)->lParam, 1);
    ASSERT_NE(frame.Last(FM_SET_SIZE), nullptr);
    ASSERT_NE(frame.Last(FM_SET_ANGLE), nullptr);
    ASSERT_NE(frame.Last(FM_SET_ORIGIN_INDEX), nullptr);
}

TEST_F(AttributeTransfer, ExtractionTakesTheKindValuesOfDimensionsLeadersAndBalloons)
{
    auto* m = Add(new CMeasurement);
    m->m_nKind = 0;
    // The count must agree with the length of the array allocated below.
    m->m_nPointCount = 2;
    m->m_pPoints = new CDoublePoint[2];
    m->m_pPoints[0] = CDoublePoint(0, 0);
    m->m_pPoints[1] = CDoublePoint(100, 0);
    m->m_ptPos = CDoublePoint(50, 0);
    m->m_Text.m_dHeight = 25;
    m->m_dArrow = 6;
    m->m_nKeta = 3;
    m->m_Text.m_FontName = L"Meiryo";
    Start(13);
    Click(50, 0);
    ASSERT_EQ(view.Count(VM_WARNING_TEXT, 24442), 1);
    // A dimension's text height goes to the MM text size, a value of its own beside the plain text
    // size.
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentMMTextSize(), 25);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentMMArrow(), 6);
    EXPECT_EQ(CEntity::GetCurrentMMKeta(), 3);
    // The font of the dimension's inner text reaches the same program settings as that of a plain
    // text.
    EXPECT_EQ(std::wstring(TheProgramSettings().font.name), L"Meiryo");
    CPDFuncManager::EndInterruptTool();
}

// A segment is two entities, a pen move to the start and the line to the end, so replacing the
// line also means copying the entity before it.
TEST_F(AttributeTransfer, InjectionReplacesALineAndItsPenInOneUndoStep)
{
    CLine* line = AddSegment(CDoublePoint(0, 0), CDoublePoint(100, 0), 0);
    CEntity* pen = Page()[0];
    // Differs from the current pen 6 set below, so the copied pen move shows whether it was
    // wrongly given the current attributes.
    pen->m_nPen = 2;
    CEntity::SetCurrentLayer(3);
    CEntity::SetCurrentColor(RGB(9, 9, 9));
    CEntity::SetCurrentColorByLayer(FALSE);
    CEntity::SetCurrentLst(5);
    CEntity::SetCurrentPen(6);
    Start(14);
    EXPECT_EQ(frame.LastPrompt(), L"[ Attribute Injection ] Specify an element to inject attributes into.");
    // Injection reports interrupt type 13 as well, although it was started as 14.
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 13);
    view.m_sent.clear();
    Click(50, 0);
    // Removed without commit, then both copies added as one step.
    std::vector<KvSentMessage> changes;
    // Keeps just the messages that change the page, in order. Counting VM_ADD_ENTITY too makes the
    // size check fail if the copies were added one at a time.
    for (const KvSentMessage& m : view.m_sent) {
        if (m.message == VM_REMOVE_ENTITY || m.message == VM_ADD_ENTITIES || m.message == VM_ADD_ENTITY) {
            changes.push_back(m);
        }
    }
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].message, VM_REMOVE_ENTITY);
    EXPECT_EQ(changes[0].wParam, reinterpret_cast<WPARAM>(line));
    EXPECT_EQ(changes[0].lParam, 0);
    EXPECT_EQ(changes[1].message, VM_ADD_ENTITIES);
    const std::vector<CEntity*> now = Page();
    // The old pen move stays, the old line is gone, and the two copies follow: 2 - 1 + 2 = 3.
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[0], pen);
    EXPECT_EQ(now[1]->m_nType, ENTITY_MOVEPEN);
    EXPECT_EQ(now[1]->GetFirstPoint(), CDoublePoint(0, 0));
    EXPECT_EQ(now[1]->m_nPen, 2);   // the pen keeps its attributes
    ASSERT_EQ(now[2]->m_nType, ENTITY_LINE);
    EXPECT_EQ(now[2]->GetFirstPoint(), CDoublePoint(100, 0));
    EXPECT_EQ(now[2]->m_nLayer, 3);
    EXPECT_EQ(now[2]->m_Color, RGB(9, 9, 9));
    EXPECT_EQ(now[2]->m_nLst, 5);
    EXPECT_EQ(now[2]->m_nPen, 6);
    EXPECT_EQ(view.Count(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(now[2])), 1);
    EXPECT_EQ(view.Count(VM_WARNING_TEXT, 24582), 1);
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 1);
}

TEST_F(AttributeTransfer, InjectionIntoAChainedLineCopiesTheEntityBeforeIt)
{
    // pen, first line, second line: the entity before the second line is a
    // line, and its copy goes to the page as it is.
    AddSegment(CDoublePoint(0, 0), CDoublePoint(100, 0), 0);
    // A line stores its end point and starts where the entity before it ended, so this one runs
    // from (100, 0) to (100, 100) and the click at (100, 50) falls on it.
    auto* second = Add(new CLine(CDoublePoint(100, 100)));
    Start(14);
    Click(100, 50);
    const std::vector<CEntity*> now = Page();
    // Pen move, first line, copy of the first line, copy of the second: 3 - 1 + 2 = 4. The copied
    // first line ends at (100, 0), which gives the new second line its start.
    ASSERT_EQ(now.size(), 4u);
    EXPECT_EQ(now[2]->m_nType, ENTITY_LINE);
    EXPECT_EQ(now[2]->GetFirstPoint(), CDoublePoint(100, 0));
    EXPECT_EQ(now[3]->GetFirstPoint(), second->GetFirstPoint());
}

TEST_F(AttributeTransfer, InjectionRefusesGroupedElements)
{
    struct Case {
        int cable;
        UINT message;
    };
    // Both cases are grouped; the cable flag only selects which warning is shown.
    for (const Case& c : {Case{1, 25270u}, Case{0, 24522u}}) {
        // Empties the page so that the refused line of the previous round cannot be picked again.
        // Taking an entity off the list does not free it, hence the delete.
        while (!page->m_pList->IsEmpty()) {
            delete page->m_pList->RemoveHead();
        }
        CLine* line = AddSegment(CDoublePoint(0, 0), CDoublePoint(100, 0), 0);
        line->m_nGroup = 2;
        line->m_bCable = c.cable;
        Start(14);
        view.m_sent.clear();
        Click(50, 0);
        EXPECT_EQ(view.Count(VM_WARNING_TEXT, c.message), 1) << c.cable;
        EXPECT_EQ(view.CountMessage(VM_REMOVE_ENTITY), 0);
        // The pen move and the line are both still there.
        EXPECT_EQ(Page().size(), 2u);
        // Ends the tool before the next round deletes the entities it was used on.
        CPDFuncManager::EndInterruptTool();
    }
    while (!page->m_pList->IsEmpty()) {
        delete page->m_pList->RemoveHead();
    }
}

TEST_F(AttributeTransfer, InjectionIntoATextGivesEveryTextValue)
{
    auto* t = Add(new CText);
    t->SetText(L"ABC");
    // Starts at 0, so the 1.0 expected below can come only from the injection.
    t->m_dSlant = 0;
    CEntity::SetCurrentTextFont(L"MS Gothic", 128);
    CEntity::SetCurrentTextSize(50);
    CEntity::SetCurrentTextSlant(12.0);
    CEntity::SetCurrentTextPosiH(2);
    // This value is taken from the program settings, the others from the current attributes of
    // CEntity.
    TheProgramSettings().font.lemethod = 2;
    Start(14);
    Click(0, 0);
    const std::vector<CEntity*> now = Page();
    // One entity out and one in: a text stands alone, so no preceding entity is copied as with a
    // line.
    ASSERT_EQ(now.size(), 1u);
    ASSERT_NE(now[0], t);
    ASSERT_EQ(now[0]->m_nType, ENTITY_TEXT);
    auto* d = static_cast<CText*>(now[0]);
    EXPECT_EQ(d->m_FontName.str(), L"MS Gothic");
    EXPECT_DOUBLE_EQ(d->m_dHeight, 50);
    // The current slant of 12 arrives as 1.0, because a text's slant is used as a switch, as in
    // extraction.
    EXPECT_DOUBLE_EQ(d->m_dSlant, 1.0);
    EXPECT_EQ(d->m_nPosiH, 2);
    EXPECT_EQ(d->m_nLeMethod, 2);
    // The wording comes from the clicked text; injection replaces attributes and leaves the
    // content.
    EXPECT_EQ(std::wstring(CString(d->m_Text)), L"ABC");
}

} // namespace transfertest
