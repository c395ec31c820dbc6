// The attribute bar and the select command: the bar filled from the
// selection, and the changes applied to it as copies that replace it.

#include "commands/tests/SelectTestKit.h"

#include "outside/entcore/CircumStr.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"
#include "settings/AppSettingValues.h"

#include <gtest/gtest.h>

namespace {

// Checks attribute edits through CPDFuncManager: a test puts entities on the page, SelectAll
// selects them and fills the bar, and the messages kept in frame show what the bar was given. A
// successful apply replaces the selected entities with changed copies, so results are read from
// the page list or the selection again and not through the old pointers. Tests that loop over
// cases must cancel the command before they empty the page. The connect and pattern tests use this
// probe instead, with a selection list of its own, because those edits depend on the gripped
// entity and the base point.
class CAttrProbe : public CPDSelect {
public:
    // Writes the two inherited members directly, so no mouse click is needed to hold a grip. It
    // does not add e to the selection; a test does that separately with AddSelectionList.
    void SetGrip(CEntity* e, CDoublePoint base)
    {
        m_pGripEntity = e;
        m_ptBase = base;
    }
};

// Fixture whose two layers differ in colour, line style and pen, so a value on a copy shows which
// layer it was taken from.
class SelectAttributes : public SelectFixture {
protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        // After the index come the colour, the line style and the pen. Tests rely on these
        // numbers: style 2 counts as following layer 0, and a pen that follows goes from 3 to 5
        // when its line moves to layer 1.
        frame.AddLayer(0, RGB(10, 20, 30), 2, 3);
        frame.AddLayer(1, RGB(200, 0, 0), 4, 5);
    }
    // Every line of the page that is selected now, in page order.
    std::vector<CLine*> SelectedLines() const
    {
        std::vector<CLine*> out;
        // GetNext returns the entity at pos and moves pos on, so the loop ends after the last
        // entity and skips an empty list.
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
            // The type is tested before the cast because the page also holds entities that are not
            // lines, such as the start points.
            if (e->m_nType == ENTITY_LINE && e->m_nSelect != 0) {
                out.push_back(static_cast<CLine*>(e));
            }
        }
        return out;
    }
    // Appends e to the page and returns it with its own type, so the caller can fill in the fields
    // afterwards. They must be set before SelectAllOnPage, which reads them for the bar. The page
    // list holds the entity from here on, and ClearPage deletes it.
    template <class T>
    T* Placed(T* e)
    {
        page->m_pList->AddTail(e);
        return e;
    }
    // Deletes what the page holds (the command holds no selection).
    void ClearPage()
    {
        // RemoveHead unlinks the entity before it is deleted, so the list never holds a pointer to
        // a freed one.
        while (!page->m_pList->IsEmpty()) {
            delete static_cast<CEntity*>(page->m_pList->RemoveHead());
        }
    }
    // Selecting also fills the bar, so frame can be read straight after this call. The return type
    // has to be void, because ASSERT_EQ leaves the function it stands in with a plain return.
    void SelectAllOnPage()
    {
        ASSERT_EQ(CPDFuncManager::SelectAll(), 1);
    }
};

TEST_F(SelectAttributes, MixedColoursShowNoneAndAChosenColourGoesToAll)
{
    CLine* a = AddSegment({0, -10}, {40, -10});
    CLine* b = AddSegment({0, -60}, {40, -60});
    a->m_Color = RGB(1, 1, 1);
    b->m_Color = RGB(2, 2, 2);
    for (CLine* l : {a, b}) {
        l->m_nLst = 2;
        l->m_bLstByLayer = TRUE;   // equals layer 0's style: follows it
        // Differs from layer 0's pen 3 and is the same on both lines, so the bar can show one pen
        // although the colours are mixed.
        l->m_nPen = 7;
    }
    SelectAllOnPage();
    const KvSentMessage* colour = frame.Last(FM_SET_COLOR);
    ASSERT_NE(colour, nullptr);
    // wParam is unsigned, so it is cast to a signed type before it is compared with -1, the value
    // sent for a mixed colour.
    EXPECT_EQ(static_cast<LPARAM>(colour->wParam), -1);
    EXPECT_EQ(colour->lParam, 1);
    ASSERT_NE(frame.Last(32946), nullptr);
    EXPECT_EQ(frame.Last(32946)->wParam, 0u);          // follows the layer
    EXPECT_EQ(frame.Last(FM_SET_PEN_INDEX)->wParam, 8u);   // pen + 1
    EXPECT_EQ(frame.Last(FM_SET_LAYER_INDEX)->wParam, 0u);
    EXPECT_EQ(frame.CountOf(FM_SET_FONT), 0);            // no text selected

    // Drops the messages of the selection, so the count below covers the apply alone.
    view.m_sent.clear();
    // The fifth argument is the colour and the last one the layer; -1 leaves an attribute as it
    // is. That is why style 2 and pen 7 must survive on the copies.
    EXPECT_EQ(CPDFuncManager::ApplyEntityAttributes(-1, -1, -1, -1, RGB(9, 9, 9), 0, -1), 1);
    // One delete for two lines: the selection is replaced as a whole, not line by line.
    EXPECT_EQ(view.Count(VM_DELETE_SELECTION, 1), 1);
    const std::vector<CLine*> lines = SelectedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(view.m_removed.size(), 2u);   // the lines; their start points stay
    for (CLine* l : lines) {
        EXPECT_EQ(l->m_Color, RGB(9, 9, 9));
        EXPECT_EQ(l->m_nLst, 2);
        EXPECT_EQ(l->m_nPen, 7);
        // The start points were not replaced along with the lines, so each copy has to be tied to
        // one.
        EXPECT_NE(l->m_pStart, nullptr);
    }
    EXPECT_EQ(Selected(), 2);
}

// A value moves with the layer only if its flag is set and it also equals the old layer's value.
// In the third row the flag is set, but (5, 5, 5) is not layer 0's (10, 20, 30), so the colour
// stays. Layer 9 is unknown: the call still answers 1, and the line stays on layer 0.
TEST_F(SelectAttributes, LayerChangeCarriesValuesThatFollowTheLayer)
{
    // One row: the line's colour and its flag, the layer asked for, and the colour and layer
    // expected on the copy.
    struct Case {
        const char* what;
        COLORREF colour;
        BOOL byLayer;
        int layer;
        COLORREF wantColour;
        int wantLayer;
    };
    const Case cases[] = {
        {"follows its layer", RGB(10, 20, 30), TRUE, 1, RGB(200, 0, 0), 1},
        {"its own colour", RGB(5, 5, 5), FALSE, 1, RGB(5, 5, 5), 1},
        {"flag set, value its own", RGB(5, 5, 5), TRUE, 1, RGB(5, 5, 5), 1},
        {"layer the frame does not know", RGB(10, 20, 30), TRUE, 9, RGB(10, 20, 30), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The command must let go of its selection before ClearPage deletes the entities in it.
        CPDFuncManager::Cancel();
        ClearPage();
        view.m_removed.clear();
        CLine* l = AddSegment({0, -10}, {40, -10});
        l->m_Color = c.colour;
        l->m_bColorByLayer = c.byLayer;
        // Equals layer 0's pen and is flagged, so the pen follows the layer in the rows where the
        // colour does not. This shows that each attribute is judged by itself.
        l->m_nPen = 3;
        l->m_bPenByLayer = TRUE;
        SelectAllOnPage();
        EXPECT_EQ(CPDFuncManager::ApplyEntityAttributes(-1, -1, -1, -1, -1, -1, c.layer), 1);
        const std::vector<CLine*> lines = SelectedLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->m_Color, c.wantColour);
        EXPECT_EQ(lines[0]->m_nLayer, c.wantLayer);
        EXPECT_EQ(lines[0]->m_nPen, c.wantLayer == 1 ? 5 : 3);   // the pen followed too
    }
}

TEST_F(SelectAttributes, NothingAppliedWhenAllIsLockedOrWhileSyncing)
{
    // The third argument is the layer. The line is locked only after it has been selected, so it
    // is in the selection and locked at the same time.
    CLine* a = AddSegment({0, -10}, {40, -10}, 6);
    SelectAllOnPage();
    LockLayer(6);
    view.m_sent.clear();
    // A selection with nothing left to change answers 0, unlike the calls during a sync further
    // down, which answer 1.
    EXPECT_EQ(CPDFuncManager::ApplyEntityAttributes(-1, -1, -1, -1, RGB(9, 9, 9), 0, -1), 0);
    EXPECT_EQ(view.CountMessage(VM_DELETE_SELECTION), 0);
    // The same pointer is still on the page, so no copy took its place.
    EXPECT_NE(page->m_pList->Find(a), nullptr);
    EXPECT_NE(a->m_Color, RGB(9, 9, 9));

    // The bar's notifications while it is being filled come back as apply
    // calls: they answer 1 and change nothing.
    page->m_PageInfo.m_dwLayerLock[0] = 0;
    // Layer 6 is unlocked by now, so an unchanged line can no longer be put down to the lock.
    std::vector<int> answers;
    // The hook runs while SyncAttributeBar is still sending, so these calls arrive in the middle
    // of the fill. Each of the four apply functions has to notice that by itself.
    frame.m_onMessage = [&](UINT message) {
        if (message == FM_SET_COLOR) {
            answers.push_back(CPDFuncManager::ApplyEntityAttributes(-1, -1, -1, -1, RGB(9, 9, 9), 0, -1));
            answers.push_back(CPDFuncManager::ApplyTextFont(L"X", 0));
            answers.push_back(CPDFuncManager::ApplyTextAttributes(1, 5.0, 0, 0, 0, 0, 0, 0));
            answers.push_back(
                CPDFuncManager::ApplyTextChange(1, L"X", 0, 5.0, 1.0, 0.0, 0.0, 0, 0));
        }
    };
    view.m_sent.clear();
    CPDFuncManager::SyncAttributeBar();
    // The hook refers to the local answers, so it is taken off before that vector goes out of
    // scope.
    frame.m_onMessage = nullptr;
    // Four answers and not eight also show that FM_SET_COLOR went out once during the fill.
    EXPECT_EQ(answers, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(view.CountMessage(VM_DELETE_SELECTION), 0);
    EXPECT_NE(a->m_Color, RGB(9, 9, 9));
}

TEST_F(SelectAttributes, EveryEntityOfTheSelectionCountsAndARiserTakesTheColour)
{
    // An entity stays in the selection with its mark cleared (the view's
    // Delete leaves locked ones so): it still makes the colour mixed.
    CLine* a = AddSegment({0, -10}, {40, -10});
    CLine* b = AddSegment({0, -60}, {40, -60});
    a->m_Color = RGB(1, 1, 1);
    b->m_Color = RGB(2, 2, 2);
    SelectAllOnPage();
    // Clears the mark but leaves b in the command's list, so list and mark disagree as they do
    // after such a Delete.
    b->m_nSelect = 0;
    // SelectAll has already sent a mixed colour once; without this the old message could satisfy
    // the check below.
    frame.m_sent.clear();
    CPDFuncManager::SyncAttributeBar();
    ASSERT_NE(frame.Last(FM_SET_COLOR), nullptr);
    EXPECT_EQ(static_cast<LPARAM>(frame.Last(FM_SET_COLOR)->wParam), -1);

    // A riser's label is drawn in the riser's colour: the colour reaches both.
    CPDFuncManager::Cancel();
    ClearPage();
    auto* riser = Placed(new CTachiage);
    riser->m_rcBox = CDoubleRect(0, 0, 40, -40);
    riser->m_strLabel = L"120";
    riser->m_Color = RGB(1, 1, 1);
    SelectAllOnPage();
    EXPECT_EQ(CPDFuncManager::ApplyEntityAttributes(-1, -1, -1, -1, RGB(9, 9, 9), 0, -1), 1);
    // Counted so that the loop cannot pass by finding no riser at all.
    int risers = 0;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
        if (e->m_nType == ENTITY_TACHIAGE) {
            ++risers;
            EXPECT_EQ(e->m_Color, RGB(9, 9, 9));
            EXPECT_EQ(static_cast<CTachiage*>(e)->m_strLabel, CString(L"120"));
        }
    }
    EXPECT_EQ(risers, 1);
}

TEST_F(SelectAttributes, TextValuesSlantAndTheSavedComboPosition)
{
    // One row: the second text's slant, the position at which the frame reports an inserted size
    // entry, the slant expected, and how far the saved position moves.
    struct Case {
        double slant2;
        LRESULT insertedAt;
        double wantSlant;
        int sizeShift;
    };
    // The first text slants by 30. Beside 20 the result is 30, but beside an upright text it is 0.
    // An entry inserted at 2 lies before position 28 and pushes it to 29; one at 99 lies behind
    // it, and -1 stands for no insertion, so both leave 28.
    const Case cases[] = {{20.0, -1, 30.0, 0}, {0.0, 2, 0.0, 1}, {0.0, 99, 0.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "inserted at " << c.insertedAt);
        CPDFuncManager::Cancel();
        ClearPage();
        auto* t1 = Placed(new CText);
        t1->m_ptOrigin = CDoublePoint(10, -10);
        t1->m_Text = L"AB";
        t1->m_dHeight = 3.5;
        t1->m_dSlant = 30.0;
        auto* t2 = Placed(new CText);
        t2->m_ptOrigin = CDoublePoint(10, -60);
        t2->m_Text = L"CD";
        // The same height as the first text, so the size is not mixed; only slant and angle
        // differ.
        t2->m_dHeight = 3.5;
        t2->m_dSlant = c.slant2;
        t2->m_dAngle = 90.0;
        frame.m_insertedAt = c.insertedAt;
        frame.m_sent.clear();
        SelectAllOnPage();
        const int saved = CPDFunc::GetSavedComboIndex(0);
        // SelectAll saved the attributes before it filled the bar.
        EXPECT_EQ(saved, 28 + c.sizeShift);
        EXPECT_EQ(CEntity::GetCurrentTextSlant(), c.wantSlant);
        ASSERT_NE(frame.Last(FM_SET_SIZE), nullptr);
        EXPECT_EQ(frame.Last(FM_SET_SIZE)->lParam, 1);
        EXPECT_EQ(static_cast<LPARAM>(frame.Last(FM_SET_ANGLE)->wParam), -1);   // angles differ
        EXPECT_EQ(frame.CountOf(32946), 0);   // texts have no line type
    }
    frame.m_insertedAt = -1;
}

// A text on an arc gives the bar its size and slant but no bold: beside a
// bold text the bar stays bold, and alone it leaves bold off.
TEST_F(SelectAttributes, ATextOnAnArcGivesTheBarNoBold)
{
    struct Case {
        bool withText;
        int wantBold;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.withText ? "with a bold text" : "alone");
        CPDFuncManager::Cancel();
        ClearPage();
        if (c.withText) {
            auto* text = Placed(new CText);
            text->m_ptOrigin = CDoublePoint(10, -10);
            text->m_Text = L"AB";
            text->m_dHeight = 3.5;
            text->m_bBold = 1;
        }
        auto* arc = Placed(new CCircumStr);
        arc->SetPoint(CDoublePoint(60, -60));
        arc->m_dRadius = 20;
        arc->SetText(L"ARC");
        arc->m_dHeight = 3.5;
        arc->m_bBold = 0;
        arc->m_dSlant = 30.0;
        // A value neither row expects, so a bold setting that the selection failed to update would
        // show up.
        CEntity::SetCurrentTextBold(5);
        SelectAllOnPage();
        EXPECT_EQ(CEntity::GetCurrentTextBold(), c.wantBold);
        // The plain text has no slant, and one upright text is enough to give 0; alone, the arc
        // text passes on its 30.
        EXPECT_EQ(CEntity::GetCurrentTextSlant(), c.withText ? 0.0 : 30.0);
    }
}

TEST_F(SelectAttributes, TextAttributeBitsReachTheirEntities)
{
    auto* text = Placed(new CText);
    text->m_ptOrigin = CDoublePoint(10, -10);
    text->m_Text = L"AB";
    auto* dim = Placed(new CMeasurement);
    dim->m_nKind = 1;
    dim->m_ptMid = CDoublePoint(50, -50);
    dim->m_ptPos = CDoublePoint(50, -50);
    auto* balloon = Placed(new CFlow);
    balloon->m_rcFrame = CDoubleRect(100, -100, 120, -90);
    SelectAllOnPage();
    // The first argument is a mask that says which of the values after it count. Bit 1 lets the
    // height 7.0 through, and 0x20 and 0x40 let the last two through; the zeros between them are
    // ignored.
    ASSERT_EQ(CPDFuncManager::ApplyTextAttributes(1 | 0x20 | 0x40, 7.0, 0, 0, 0, 0, 1, 1), 1);
    int seen = 0;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
        // A text is its own record, while a dimension and a balloon carry one as a member. Other
        // entities give null and are skipped.
        CText* record = e->m_nType == ENTITY_TEXT          ? static_cast<CText*>(e)
                        : e->m_nType == ENTITY_MEASUREMENT ? &static_cast<CMeasurement*>(e)->m_Text
                        : e->m_nType == ENTITY_FLOW        ? &static_cast<CFlow*>(e)->m_Text
                                                           : nullptr;
        if (record == nullptr) {
            continue;
        }
        ++seen;
        EXPECT_EQ(record->m_dHeight, 7.0) << e->m_nType;
        EXPECT_EQ(record->m_bBold, 1) << e->m_nType;
        // Underline reaches texts and balloons only.
        EXPECT_EQ(record->m_bUnderLine, e->m_nType == ENTITY_MEASUREMENT ? 0 : 1) << e->m_nType;
        EXPECT_EQ(e->m_nSelect, 1);
    }
    // All three must turn up, or the checks in the loop would have passed without covering them.
    EXPECT_EQ(seen, 3);
}

TEST_F(SelectAttributes, AngleTurnsAFramedTextsFrameAboutItsInsertionPoint)
{
    auto* t = Placed(new CText);
    t->m_nAreaKind = 1;
    t->m_rcArea = CDoubleRect(0, 0, 10, 4);
    t->m_ptOrigin = CDoublePoint(5, 2);
    t->m_Text = L"AB";
    SelectAllOnPage();
    // Mask 2 applies the angle alone, so the height of 0 passed here is not used.
    ASSERT_EQ(CPDFuncManager::ApplyTextAttributes(2, 0, 90.0, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(select->GetSelectionCount(), 1);
    auto* turned = static_cast<CText*>(select->GetSelectedAt(0));
    EXPECT_DOUBLE_EQ(turned->m_dAngle, 90.0);
    // The frame stays an upright 10 by 4 rectangle and only its place changes. Its top-left corner
    // lies (-5, 2) from the insertion point, which a quarter turn makes (-2, -5). From there the
    // frame covers x 3 to 13 and y -7 to -3.
    const CDoubleRect& r = turned->m_rcArea;
    EXPECT_NEAR(std::fabs(r.x2 - r.x1), 10.0, 1e-9);   // same size
    EXPECT_NEAR(std::fabs(r.y2 - r.y1), 4.0, 1e-9);
    // Top-left (0, 4) turned a right angle about (5, 2) is (3, -3).
    EXPECT_NEAR(std::min(r.x1, r.x2), 3.0, 1e-6);
    EXPECT_NEAR(std::max(r.y1, r.y2), -3.0, 1e-6);
}

TEST_F(SelectAttributes, EndPointStateAndShapes)
{
    auto* line = Placed(new CElecLine);
    line->m_ptStart = CDoublePoint(0, -10);
    line->m_ptEnd = CDoublePoint(40, -10);
    // Set to something other than the values passed below, so that it shows whether -1 really
    // leaves the shape alone.
    line->m_nShapeEnd = 4;
    SelectAllOnPage();
    EXPECT_EQ(select->CanSetEndPointState(), 1);
    EXPECT_EQ(select->SelectionBlocksCrossCopy(), 1);
    // The arguments are the start state, the end state, the start shape and the end shape.
    ASSERT_EQ(CPDFuncManager::SetEndPointState(2, 3, 1, -1), 1);
    ASSERT_EQ(select->GetSelectionCount(), 1);
    auto* copy = static_cast<CElecLine*>(select->GetSelectedAt(0));
    EXPECT_EQ(copy->m_nStateStart, 2);
    EXPECT_EQ(copy->m_nStateEnd, 3);
    EXPECT_EQ(copy->m_nShapeStart, 1);
    EXPECT_EQ(copy->m_nShapeEnd, 4);   // -1 left it
}

TEST_F(SelectAttributes, ConnectInvertsTheFlagOfTheGrippedEnd)
{
    struct Case {
        const char* what;
        bool isOr;
        CDoublePoint base;
        DWORD wantStart, wantEnd;
    };
    // The flags start out at 0, so inverting gives 1 at the gripped end and leaves 0 at the other.
    // For the OR, a base at its third point counts as the end because it is not the first point.
    const Case cases[] = {
        {"connect line at its start", false, {0, -10}, 1, 0},
        {"connect line at its end", false, {40, -10}, 0, 1},
        {"OR away from its first point", true, {40, -40}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearPage();
        CEntity* e = nullptr;
        if (c.isOr) {
            auto* o = new COR;
            o->m_nCount = 3;
            o->m_Points[0] = CDoublePoint(0, -10);
            o->m_Points[1] = CDoublePoint(40, -10);
            o->m_Points[2] = CDoublePoint(40, -40);
            e = Placed(o);
        } else {
            auto* l = new CElecLine;
            l->m_ptStart = CDoublePoint(0, -10);
            l->m_ptEnd = CDoublePoint(40, -10);
            e = Placed(l);
        }
        CAttrProbe probe;
        probe.SetView(&view);
        probe.SetDataContainer(page);
        e->m_nSelect = 1;
        // The 10 is the block size by which the list allocates, not a number of entries; the list
        // starts empty.
        auto* list = new CObList(10);
        list->AddTail(e);
        // The probe takes the list over, so the test does not delete it.
        probe.AddSelectionList(list);
        probe.SetGrip(e, c.base);
        view.m_sent.clear();
        probe.ConnectSelection();
        EXPECT_EQ(view.Count(VM_DELETE_SELECTION, 1), 1);
        EXPECT_EQ(probe.GetSelectionList(), nullptr);
        ASSERT_EQ(page->m_pList->GetCount(), 1);
        CEntity* placed = static_cast<CEntity*>(page->m_pList->GetHead());
        // Only the addresses are compared. The copy has taken e's place, so e must not be read
        // after ConnectSelection.
        ASSERT_NE(placed, e);
        const DWORD start = c.isOr ? static_cast<COR*>(placed)->m_bConnectStart
                                   : static_cast<CElecLine*>(placed)->m_bConnectStart;
        const DWORD end = c.isOr ? static_cast<COR*>(placed)->m_bConnectEnd
                                 : static_cast<CElecLine*>(placed)->m_bConnectEnd;
        EXPECT_EQ(start, c.wantStart);
        EXPECT_EQ(end, c.wantEnd);
    }
}

TEST_F(SelectAttributes, PatternChangeTakesTheGroupsEntry)
{
    auto* l = Placed(new CElecLine);
    l->m_ptStart = CDoublePoint(0, -10);
    l->m_ptEnd = CDoublePoint(40, -10);
    l->m_nPatternGroup = 2;
    CAttrProbe probe;
    probe.SetView(&view);
    probe.SetDataContainer(page);
    l->m_nSelect = 1;
    auto* list = new CObList(10);
    list->AddTail(l);
    probe.AddSelectionList(list);
    // The base lies on the line's end, so the end pattern is the one to change. Group 2 picks the
    // table row and the argument 1 the column.
    probe.SetGrip(l, CDoublePoint(40, -10));
    probe.ChangeConnectPattern(1);
    ASSERT_EQ(page->m_pList->GetCount(), 1);
    auto* placed = static_cast<CElecLine*>(page->m_pList->GetHead());
    EXPECT_EQ(placed->m_nPatternEnd, static_cast<DWORD>(TheAppSettingValues().pattern[2][1]));
    // The start is not at the base point and keeps its value.
    EXPECT_EQ(placed->m_nPatternStart, 1u);

    // An OR vertex that is not at the base point: nothing, and no cancel.
    ClearPage();
    auto* o = Placed(new COR);
    o->m_nCount = 3;
    o->m_Points[0] = CDoublePoint(0, 0);
    o->m_Points[1] = CDoublePoint(10, 0);
    o->m_Points[2] = CDoublePoint(10, 10);
    CAttrProbe orProbe;
    orProbe.SetView(&view);
    orProbe.SetDataContainer(page);
    o->m_nSelect = 1;
    auto* orList = new CObList(10);
    orList->AddTail(o);
    orProbe.AddSelectionList(orList);
    orProbe.SetGrip(o, CDoublePoint(5, 5));
    orProbe.ChangeConnectPattern(0);
    // The selection is still there and the page still holds the same object, so the grip can be
    // set again for a second try.
    EXPECT_EQ(orProbe.GetSelectionCount(), 1);
    EXPECT_EQ(page->m_pList->GetHead(), o);
    // This base is the vertex with index 1, so entry 1 of m_nPattern changes. It takes column 3 of
    // row 0, as no group was set on the OR.
    orProbe.SetGrip(o, CDoublePoint(10, 0));
    orProbe.ChangeConnectPattern(3);
    ASSERT_EQ(page->m_pList->GetCount(), 1);
    EXPECT_EQ(static_cast<COR*>(page->m_pList->GetHead())->m_nPattern[1],
              static_cast<DWORD>(TheAppSettingValues().pattern[0][3]));
}

} // namespace
