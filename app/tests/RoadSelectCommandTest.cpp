// The select command and the view-changing commands as the started program
// gives them to the user's hands: an area opened by a click on empty paper
// and closed by the next one takes what it touches when drawn left to right
// and only what lies inside when drawn right to left; the keys held at a
// click add, exclude or toggle; an ALT click looks for symbols only; the
// status line says what the command expects; the right-click menu on a grip
// offers the modes of that grip and the parts-list names of parts.ini;
// OnTheView > Zoom zooms about each click until a right click ends it, and
// Setting > Origin > Optional Position moves the origin at each click; the
// Delete key spares what lies on a locked layer; the attribute bar follows
// the picked texts and changes them all at once; a grip's Move takes an
// offset and a magnification typed in the status bar's value strip.

#include "commands/InputBase.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "common/PatternHead.h"
#include "commands/PDFuncManager.h"
#include "commands/PDSelect.h"
#include "commands/RubberBand.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "app/StyleBar.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/testing/DialogDriver.h"
#include "platform/afx/WinApp.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"
#include "settings/SelectionFilter.h"
#include "settings/DrawSetSheet.h"
#include "tools/PatternSave2Dialog.h"
#include "view/LentraxView.h"
#include "view/ViewFeedbackSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

namespace {

constexpr UINT kSelectRoadZoom = 32862;
constexpr UINT kSelectRoadOptionalOrigin = 33029;
constexpr UINT kSelectRoadSelectAll = 33378;
constexpr UINT kSelectRoadStringLimit = 33899;

class AppRoadSelectCommand : public KvRoadProgramTest {
protected:
    CLentraxView* view = nullptr;
    CDataContainer* page = nullptr;
    int dsEscBefore = 1;
    int onlyAllSeeBefore = 0;

    void SetUp() override
    {
        KvRoadProgramTest::SetUp();
        dsEscBefore = TheProgramSettings().config.dsEsc;
        onlyAllSeeBefore = TheProgramSettings().search.onlyallsee;
    }
    void TearDown() override
    {
        KvUserSetKeyDown(VK_MENU, FALSE);
        KvUserSetKeyDown(VK_SHIFT, FALSE);
        KvUserSetKeyDown(VK_CONTROL, FALSE);
        TheProgramSettings().config.dsEsc = dsEscBefore;
        TheProgramSettings().search.onlyallsee = onlyAllSeeBefore;
        StringOnlyFilterFlag() = 0;
        KvRoadProgramTest::TearDown();
    }
    bool Start(const char* name)
    {
        if (!StartProgram(KvMakeThreePageRoadDrawing(folder, name)))
            return false;
        view = ActiveView();
        page = view != nullptr ? view->GetDocument()->GetPageData(1) : nullptr;
        KvWaitUntilTheViewTakesClicks();
        return view != nullptr && page != nullptr;
    }
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    CLine* AddLine(CDoublePoint a, CDoublePoint b)
    {
        auto* start = new CMovePen(a);
        auto* line = new CLine(b);
        line->m_pStart = start;
        page->m_pList->AddTail(start);
        page->m_pList->AddTail(line);
        view->Invalidate();
        CScriptedUser::Pump();
        return line;
    }
    // One click of the user, who waits until the view takes it; SHIFT and
    // CTRL (MK_ flags) go with the mouse's events.
    void Click(CDoublePoint p, UINT button = MK_LBUTTON, UINT keys = 0)
    {
        KvWaitUntilTheViewTakesClicks();
        CScriptedMouse mouse(view);
        mouse.HoldKeys(keys);
        mouse.Move(Client(p));
        mouse.Click(Client(p), button);
        CScriptedUser::Pump();
    }
    void ClickHolding(CDoublePoint p, UINT key)
    {
        if (key == VK_SHIFT || key == VK_CONTROL) {
            Click(p, MK_LBUTTON, key == VK_SHIFT ? MK_SHIFT : MK_CONTROL);
            return;
        }
        KvUserSetKeyDown(key, TRUE);
        Click(p);
        KvUserSetKeyDown(key, FALSE);
    }
    void Press(UINT key)
    {
        KvUserKey(view->GetSafeHwnd(), key);
        CScriptedUser::Pump();
    }
    CString StatusLine() { return Frame()->StatusBar().GetPaneText(0); }
    // The prompt the command forms: "[ name ] step".
    static CString Prompt(UINT name, UINT step)
    {
        CString n, s;
        n.LoadString(name);
        s.LoadString(step);
        return L"[ " + n + L" ] " + s;
    }
    static CString Loaded(UINT id)
    {
        CString s;
        s.LoadString(id);
        return s;
    }
    static std::string Narrow(const CString& s) { return std::string(CStringA(s.GetString()).GetString()); }
    std::vector<CEntity*> Selected() const
    {
        std::vector<CEntity*> out;
        if (CObList* list = CPDFuncManager::GetSelectionList())
            for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
                out.push_back(static_cast<CEntity*>(list->GetNext(pos)));
        return out;
    }
    static CDoubleRect Shown(CLentraxView* v)
    {
        CDoubleRect r;
        v->GetVisibleWorldRect(r);
        r.NormalizeRect();
        return r;
    }

    KvScratchFolder folder;
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSelectCommand);

// Two clicks on empty paper span an area; its direction decides whether the
// entities it only touches come too. With a selection held, the area's
// prompt says how to add and exclude, and a right click (the right button
// set to step back) drops the area and keeps the selection.
TEST_P(AppRoadSelectCommand, AnAreaTakesWhatItTouchesLeftToRightAndOnlyWhatLiesInsideRightToLeft)
{
    ASSERT_TRUE(Start("area.pdn"));
    TheProgramSettings().search.onlyallsee = 0;
    CLine* inside = AddLine(CDoublePoint(1000, 1000), CDoublePoint(1200, 1000));
    CLine* across = AddLine(CDoublePoint(1200, 1060), CDoublePoint(1600, 1060));
    const CDoublePoint low(900, 900), high(1450, 1150);

    EXPECT_EQ(Narrow(StatusLine()), Narrow(Prompt(25343, 24024)));
    Click(low);
    EXPECT_NE(CPDFuncManager::HasInput(), 0);
    EXPECT_EQ(Selected().size(), 0u);
    EXPECT_EQ(Narrow(StatusLine()), Narrow(Prompt(25343, 24025)));
    Click(high);
    EXPECT_EQ(Selected(), (std::vector<CEntity*>{inside, across}));
    EXPECT_EQ(inside->m_nSelect, 1);
    EXPECT_EQ(across->m_nSelect, 1);
    // Two lines: the prompt of a selection of several.
    EXPECT_EQ(Narrow(StatusLine()), Narrow(Prompt(25343, 24657)));

    // ESC lets the selection go; the same area from right to left takes
    // only the line inside it.
    Press(VK_ESCAPE);
    EXPECT_EQ(CPDFuncManager::GetSelectionList(), nullptr);
    EXPECT_EQ(across->m_nSelect, 0);
    Click(high);
    Click(low);
    EXPECT_EQ(Selected(), std::vector<CEntity*>{inside});
    EXPECT_EQ(Narrow(StatusLine()), Narrow(Prompt(25343, 24678)));

    // An area opened while a selection is held asks for CTRL and SHIFT
    // clicks; a right click stepping back drops it and keeps the line.
    TheProgramSettings().config.dsEsc = 0;
    Click(CDoublePoint(1700, 1700));
    EXPECT_EQ(Narrow(StatusLine()), Narrow(Prompt(25343, 25651)));
    Click(CDoublePoint(1700, 1700), MK_RBUTTON);
    EXPECT_EQ(Selected(), std::vector<CEntity*>{inside});
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), -1);
    EXPECT_EQ(Narrow(StatusLine()), Narrow(Prompt(25343, 24678)));
    // The next click on paper opens a new area instead of closing an old one.
    Click(CDoublePoint(1700, 1700));
    Click(CDoublePoint(1750, 1750));
    EXPECT_EQ(Selected(), std::vector<CEntity*>{inside});
    EXPECT_EQ(CPDFuncManager::HasInput(), 1);

    // With complete-range selection on, the directions swap.
    Press(VK_ESCAPE);
    ASSERT_EQ(CPDFuncManager::GetSelectionList(), nullptr);
    TheProgramSettings().search.onlyallsee = 1;
    Click(low);
    Click(high);
    EXPECT_EQ(Selected(), std::vector<CEntity*>{inside});
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    ASSERT_EQ(CPDFuncManager::GetSelectionList(), nullptr);
    Click(high);
    Click(low);
    EXPECT_EQ(Selected(), (std::vector<CEntity*>{inside, across}));
}

// With a selection held, the keys at the click decide: CTRL adds and never
// drops, SHIFT drops and never adds, no key toggles. ALT looks only for
// symbols and says so when there is none, without opening an area.
TEST_P(AppRoadSelectCommand, KeysHeldAtAClickAddExcludeOrToggleAndAltLooksOnlyForSymbols)
{
    ASSERT_TRUE(Start("keys.pdn"));
    CLine* first = AddLine(CDoublePoint(1000, 1000), CDoublePoint(1400, 1000));
    CLine* second = AddLine(CDoublePoint(1000, 1300), CDoublePoint(1400, 1300));
    // Off the middles: the middle of a picked line is one of its grips.
    const CDoublePoint onFirst(1100, 1000), onSecond(1100, 1300);

    Click(onFirst);
    ASSERT_EQ(Selected(), std::vector<CEntity*>{first});
    ClickHolding(onFirst, VK_CONTROL);
    EXPECT_EQ(Selected(), std::vector<CEntity*>{first});
    ClickHolding(onSecond, VK_SHIFT);
    EXPECT_EQ(Selected(), std::vector<CEntity*>{first});
    EXPECT_EQ(second->m_nSelect, 0);
    ClickHolding(onSecond, VK_CONTROL);
    EXPECT_EQ(Selected(), (std::vector<CEntity*>{first, second}));
    ClickHolding(onFirst, VK_SHIFT);
    EXPECT_EQ(Selected(), std::vector<CEntity*>{second});
    EXPECT_EQ(first->m_nSelect, 0);
    // A plain click on the last selected line drops it and the list.
    Click(onSecond);
    EXPECT_EQ(CPDFuncManager::GetSelectionList(), nullptr);
    EXPECT_EQ(second->m_nSelect, 0);
    EXPECT_EQ(Narrow(StatusLine()), Narrow(Prompt(25343, 24024)));

    // ALT on a line or on paper: no symbol there.
    for (const CDoublePoint& at : {onFirst, CDoublePoint(1700, 1700)}) {
        TheTrackingState().stickyText.Empty();
        ClickHolding(at, VK_MENU);
        EXPECT_EQ(Narrow(TheTrackingState().stickyText), Narrow(Loaded(24499)));
        EXPECT_EQ(CPDFuncManager::HasInput(), 0) << "no area opens and nothing is picked";
        EXPECT_EQ(first->m_nSelect, 0);
    }
}

// The right-click menu on the centre of one selected circle offers the
// modes of that grip and the division points; on a text it carries the
// parts-list names that parts.ini gives, the others as they are.
TEST_P(AppRoadSelectCommand, TheMenuOnAGripOffersItsModesAndThePartsListNamesOfPartsIni)
{
    std::ofstream(home.Native("parts.ini")) << "[DATA_BASE_ITEM]\r\nNAME17=Colour code\r\n";
    ASSERT_TRUE(Start("menu.pdn"));
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(1200, 1200);
    circle->m_dRadius = 150;
    page->m_pList->AddTail(circle);
    auto* text = new CText;
    text->SetText(L"K1");
    text->SetPoint(CDoublePoint(600, 2000));
    text->m_dHeight = 40;
    page->m_pList->AddTail(text);
    view->Invalidate();
    CScriptedUser::Pump();

    CScriptedUser user;
    auto menuAt = [&](CDoublePoint pick, CDoublePoint grip) {
        Click(pick);
        EXPECT_EQ(Selected().size(), 1u);
        user.ClearPopupMenus();
        user.QueuePopupMenuChoice(0);
        Click(grip, MK_RBUTTON);
        EXPECT_EQ(user.PopupMenus().size(), 1u);
        std::vector<CScriptedUser::PopupMenuItem> items;
        if (!user.PopupMenus().empty())
            items = user.PopupMenus().back().items;
        return items;
    };
    auto ids = [](const std::vector<CScriptedUser::PopupMenuItem>& items) {
        std::vector<UINT> out;
        for (const auto& item : items)
            if (item.depth == 0)
                out.push_back(item.id);
        return out;
    };

    const auto circleMenu = menuAt(CDoublePoint(1350, 1200), CDoublePoint(1200, 1200));
    const std::vector<UINT> circleIds = ids(circleMenu);
    // Cut, Copy, Delete, a separator, then the modes of row 3 in their order.
    const std::vector<UINT> modes = {33033, 33034, 33269, 33270, 0, 33186};
    ASSERT_GE(circleIds.size(), 4u + modes.size());
    EXPECT_EQ(std::vector<UINT>(circleIds.begin() + 4, circleIds.begin() + 4 + modes.size()), modes);
    // The mode items carry their whole names, not empty text; Cut and Copy
    // carry their shortcut keys and no mnemonic.
    const bool english = RoadLanguage() == 1033;
    const std::vector<std::pair<UINT, const wchar_t*>> names = {
        {57635, english ? L"Cut\tCtrl+X" : L"切り取り\tCtrl+X"},
        {57634, english ? L"Copy\tCtrl+C" : L"コピー\tCtrl+C"},
        {33033, english ? L"&Move" : L"移動(&M)"},
        {33034, english ? L"Co&py" : L"複写(&P)"},
        {33269, english ? L"M&irror" : L"ミラー(&I)"},
        {33270, english ? L"Mirror Cop&y" : L"ミラー複写(&Y)"},
    };
    for (const auto& [id, name] : names) {
        const auto item = std::find_if(circleMenu.begin(), circleMenu.end(),
                                       [id = id](const auto& i) { return i.id == id; });
        ASSERT_NE(item, circleMenu.end()) << id;
        EXPECT_EQ(Narrow(item->text), Narrow(CString(name))) << id;
    }
    Press(VK_ESCAPE);

    const auto textMenu = menuAt(CDoublePoint(600, 2000), CDoublePoint(600, 2000));
    CString remark1, remark2, remark3;
    bool deleteAttribute = false;
    for (const auto& item : textMenu) {
        if (item.id == 33854)
            remark1 = item.text;
        if (item.id == 33855)
            remark2 = item.text;
        if (item.id == 33856)
            remark3 = item.text;
        deleteAttribute = deleteAttribute || item.id == 33862;
    }
    // The others keep the menu's own names.
    CMenu own;
    ASSERT_TRUE(own.LoadMenu(196));
    CString ownRemark1, ownRemark3;
    own.GetMenuString(33854, ownRemark1, MF_BYCOMMAND);
    own.GetMenuString(33856, ownRemark3, MF_BYCOMMAND);
    EXPECT_FALSE(ownRemark1.IsEmpty());
    EXPECT_EQ(Narrow(remark2), "Colour code");
    EXPECT_EQ(Narrow(remark1), Narrow(ownRemark1));
    EXPECT_EQ(Narrow(remark3), Narrow(ownRemark3));
    EXPECT_TRUE(deleteAttribute);
}

// OnTheView > Zoom: each click zooms in about its point, a SHIFT click
// zooms out, the command stays until a right click ends it and the select
// command's prompt is back. Setting > Origin > Optional Position moves the
// page's origin at every click.
TEST_P(AppRoadSelectCommand, ZoomAboutTheClickUntilARightClickAndTheOriginFollowsEachClick)
{
    ASSERT_TRUE(Start("zoom.pdn"));
    const HWND frame = Frame()->GetSafeHwnd();
    ASSERT_TRUE(KvScriptedMenuChoose(frame, kSelectRoadZoom));
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), 3);
    EXPECT_EQ(Narrow(StatusLine()), Narrow(Prompt(24069, 24430)));
    // The zoom holds input from its start: Select All Data stays grey.
    EXPECT_FALSE(KvScriptedMenuChoose(frame, kSelectRoadSelectAll));

    // Each click shows a part of the page smaller by the wheel's factor;
    // once that part is smaller than the paper, the clicked point stays
    // under the pointer.
    const CDoublePoint at(1200, 1500);
    const double factor = KvWheelZoomFactor(TheProgramSettings().mouse.wheelZoomRatio);
    ASSERT_GT(factor, 1.0);
    CDoubleRect in = Shown(view);
    CPoint clicked;
    for (int click = 0; click < 12 && in.x2 - in.x1 > 800; ++click) {
        const CDoubleRect before = in;
        clicked = Client(at);
        Click(at);
        in = Shown(view);
        ASSERT_NEAR(in.x2 - in.x1, (before.x2 - before.x1) / factor, (before.x2 - before.x1) * 0.02) << click;
    }
    ASSERT_LE(in.x2 - in.x1, 800);
    EXPECT_LE(std::abs(Client(at).x - clicked.x), 2);
    EXPECT_LE(std::abs(Client(at).y - clicked.y), 2);
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 3);

    Click(at, MK_LBUTTON, MK_SHIFT);
    const CDoubleRect out = Shown(view);
    EXPECT_GT(out.x2 - out.x1, (in.x2 - in.x1) * 1.05);
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 3);

    Click(at, MK_RBUTTON);
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), -1);
    EXPECT_EQ(Narrow(StatusLine()), Narrow(Prompt(25343, 24024)));

    // The origin command: each click is the new origin, and it stays.
    ASSERT_TRUE(KvScriptedMenuChoose(frame, kSelectRoadOptionalOrigin));
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), 4);
    EXPECT_EQ(Narrow(StatusLine()), Narrow(Prompt(24262, 24027)));
    page->SetModified(FALSE);
    // The click is snapped (to the grid, say), so the origin lies near it.
    const double near = std::max(view->m_dGridPitchX, view->m_dGridPitchY) + view->DeviceLengthToWorld(2, 0);
    for (const CDoublePoint& p : {CDoublePoint(1100, 1700), CDoublePoint(1500, 1900)}) {
        Click(p);
        EXPECT_EQ(view->m_nGridOriginMode, 2);
        EXPECT_NEAR(view->m_gridOrigin.x, p.x, near);
        EXPECT_NEAR(view->m_gridOrigin.y, p.y, near);
        EXPECT_TRUE(page->IsModified());
        EXPECT_EQ(CPDFuncManager::GetInterruptType(), 4);
    }
    Click(CDoublePoint(1500, 1900), MK_RBUTTON);
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), -1);
}

// The Delete key takes the picked entities off the page except those whose
// layer was locked meanwhile: they stay on the page and stay picked, and
// the select command keeps running with them.
TEST_P(AppRoadSelectCommand, DeleteKeepsTheEntitiesOfALockedLayerOnThePageAndPicked)
{
    ASSERT_TRUE(Start("delete.pdn"));
    CLine* free = AddLine(CDoublePoint(1000, 1000), CDoublePoint(1300, 1000));
    CLine* locked = AddLine(CDoublePoint(1000, 1200), CDoublePoint(1300, 1200));
    locked->m_nLayer = 5;
    locked->m_pStart->m_nLayer = 5;
    Click(CDoublePoint(900, 900));
    Click(CDoublePoint(1400, 1300));
    ASSERT_EQ(Selected(), (std::vector<CEntity*>{free, locked}));
    page->m_PageInfo.m_dwLayerLock[0] |= 1u << 5;

    Press(VK_DELETE);
    EXPECT_EQ(page->m_pList->Find(free), nullptr);
    EXPECT_NE(page->m_pList->Find(locked), nullptr);
    EXPECT_EQ(Selected(), std::vector<CEntity*>{locked});
    EXPECT_EQ(locked->m_nSelect, 1);
    EXPECT_NE(CPDFuncManager::HasSelection(), 0);

    // Once unlocked, the next Delete takes it too and the selection is gone.
    page->m_PageInfo.m_dwLayerLock[0] &= ~(1u << 5);
    Press(VK_DELETE);
    EXPECT_EQ(page->m_pList->Find(locked), nullptr);
    EXPECT_EQ(CPDFuncManager::GetSelectionList(), nullptr);
    EXPECT_EQ(Narrow(StatusLine()), Narrow(Prompt(25343, 24024)));
}

// The attribute bar follows the picked texts: one slanted text makes the
// slant current, a slanted and an upright one together leave it off. The
// Bold button then goes to both picked texts as one undo step, and they stay
// picked.
TEST_P(AppRoadSelectCommand, PickedTextsSetTheBarsSlantAndBoldGoesToAllOfThemAtOnce)
{
    ASSERT_TRUE(Start("texts.pdn"));
    auto addText = [&](const wchar_t* s, CDoublePoint at, double slant) {
        auto* text = new CText;
        text->SetText(s);
        text->SetPoint(at);
        text->m_dHeight = 50;
        text->m_dSlant = slant;
        page->m_pList->AddTail(text);
        return text;
    };
    addText(L"SLANT", CDoublePoint(800, 2000), 30.0);
    addText(L"UPRIGHT", CDoublePoint(800, 1600), 0.0);
    view->Invalidate();
    CScriptedUser::Pump();
    CEntity::SetCurrentTextSlant(0.0);
    CEntity::SetCurrentTextBold(FALSE);

    Click(CDoublePoint(800, 2000));
    ASSERT_EQ(Selected().size(), 1u);
    EXPECT_EQ(CEntity::GetCurrentTextSlant(), 30.0);
    ClickHolding(CDoublePoint(800, 1600), VK_CONTROL);
    ASSERT_EQ(Selected().size(), 2u);
    EXPECT_EQ(CEntity::GetCurrentTextSlant(), 0.0) << "mixed slants leave it off";

    auto textsOnPage = [&] {
        std::vector<CText*> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
            if (auto* t = dynamic_cast<CText*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
                out.push_back(t);
        return out;
    };
    Frame()->SendMessage(WM_COMMAND, 32979, 0);  // the Bold button
    CScriptedUser::Pump();
    ASSERT_EQ(textsOnPage().size(), 2u);
    for (CText* t : textsOnPage()) {
        SCOPED_TRACE(Narrow(CString(t->m_Text)));
        EXPECT_NE(t->m_bBold, 0);
        EXPECT_EQ(t->m_nSelect, 1);
        EXPECT_EQ(t->m_dSlant, CString(t->m_Text) == L"SLANT" ? 30.0 : 0.0) << "the slant is left alone";
    }
    EXPECT_EQ(Selected().size(), 2u);

    Press(VK_ESCAPE);
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    Press('Z');
    KvUserSetKeyDown(VK_CONTROL, FALSE);
    ASSERT_EQ(textsOnPage().size(), 2u);
    for (CText* t : textsOnPage())
        EXPECT_EQ(t->m_bBold, 0);
}

// A click on the end grip of a picked line enters Move: the prompt says so
// and the value strip of the status bar asks for the offset; an offset typed
// there moves the line, which stays picked and in Move. The middle button
// steps on to Copy, whose strip asks for a quantity too.
TEST_P(AppRoadSelectCommand, MoveAtAGripTakesTheOffsetTypedInTheStripAndTheMiddleButtonStepsToCopy)
{
    ASSERT_TRUE(Start("strip.pdn"));
    CInputBase& strip = Frame()->TextStatusBar().m_wndInput;
    CLine* line = AddLine(CDoublePoint(1000, 1000), CDoublePoint(1400, 1000));
    Click(CDoublePoint(1200, 1000));
    ASSERT_EQ(Selected(), std::vector<CEntity*>{line});
    EXPECT_FALSE(strip.IsWindowVisible()) << "no edit mode, no strip";
    Click(CDoublePoint(1400, 1000));
    ASSERT_NE(CPDFuncManager::IsDragging(), 0);
    ASSERT_EQ(CPDFuncManager::GetEditMode(), 0);
    EXPECT_EQ(Narrow(StatusLine()), Narrow(Prompt(24160, 25399)));
    ASSERT_TRUE(strip.IsWindowVisible()) << "Move asks for an offset in the strip";
    ASSERT_EQ(strip.m_nFieldCount, 2);
    CString offset;
    offset.LoadString(24081);
    EXPECT_EQ(Narrow(strip.m_specs[0].label), Narrow(offset + L" X:"));

    // 20 right and 30 up: the typed Y counts downwards. The page is at 1/1,
    // so a typed unit is ten drawing units.
    strip.m_wndFields[0].SetWindowText(L"20");
    KvRoadKeyInField(strip.m_wndFields[0], VK_TAB);
    strip.m_wndFields[1].SetWindowText(L"-30");
    KvRoadKeyInField(strip.m_wndFields[1], VK_RETURN);
    const std::vector<CEntity*> moved = Selected();
    ASSERT_EQ(moved.size(), 1u);
    auto* movedLine = dynamic_cast<CLine*>(moved.front());
    ASSERT_NE(movedLine, nullptr);
    EXPECT_EQ(page->m_pList->Find(line), nullptr);
    EXPECT_NEAR(movedLine->m_Point.x, 1600, 1e-6);
    EXPECT_NEAR(movedLine->m_Point.y, 1300, 1e-6);
    EXPECT_EQ(CPDFuncManager::GetEditMode(), 0) << "Move goes on";

    // Down in the strip makes the dragged line a tenth smaller each time,
    // and says so, down to 0.1; one more is refused.
    auto scale = [] { return CPDFuncManager::GetRubberBand() != nullptr ? CPDFuncManager::GetRubberBand()->m_dScale : -1; };
    ASSERT_EQ(scale(), 1.0);
    KvRoadKeyInField(strip.m_wndFields[0], VK_DOWN);
    EXPECT_NEAR(scale(), 0.9, 1e-9);
    CString said;
    said.Format(Loaded(25345), L"0.9");
    EXPECT_EQ(Narrow(TheTrackingState().stickyText), Narrow(said));
    for (int i = 0; i < 8; ++i)
        KvRoadKeyInField(strip.m_wndFields[0], VK_DOWN);
    EXPECT_NEAR(scale(), 0.1, 1e-9);
    KvRoadKeyInField(strip.m_wndFields[0], VK_DOWN);
    EXPECT_NEAR(scale(), 0.1, 1e-9);
    EXPECT_EQ(Narrow(TheTrackingState().stickyText), Narrow(Loaded(25346)));

    // SHIFT+Space: the strip edits the magnification, showing the present
    // one; a typed 2 becomes the drag's magnification.
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    KvRoadKeyInField(strip.m_wndFields[0], VK_SPACE);
    KvUserSetKeyDown(VK_SHIFT, FALSE);
    ASSERT_EQ(strip.m_nFieldCount, 1);
    EXPECT_EQ(strip.m_specs[0].label.Find(Loaded(24158)), 0);
    EXPECT_EQ(Narrow(strip.GetFieldText(0)), "0.1");
    strip.m_wndFields[0].SetWindowText(L"2");
    KvRoadKeyInField(strip.m_wndFields[0], VK_RETURN);
    EXPECT_NEAR(scale(), 2.0, 1e-9);
    EXPECT_EQ(CPDFuncManager::GetEditMode(), 0);

    // The middle button: the next mode of the row, Copy, with its quantity.
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    mouse.Click(Client(CDoublePoint(1700, 1700)), MK_MBUTTON);
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::GetEditMode(), 1);
    EXPECT_EQ(Narrow(StatusLine()), Narrow(Prompt(24161, 25400)));
    EXPECT_TRUE(strip.IsWindowVisible());
    EXPECT_EQ(strip.m_nFieldCount, 3);
    EXPECT_EQ(Narrow(strip.GetFieldText(2)), "1");

    // In Copy an ALT click only moves the base point and says so; the next
    // click copies by its offset from there, and the picked line stays.
    auto lines = [&] {
        int n = 0;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
            n += dynamic_cast<CLine*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))) != nullptr;
        return n;
    };
    const int before = lines();
    TheTrackingState().stickyText.Empty();
    ClickHolding(CDoublePoint(1000, 1800), VK_MENU);
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(Narrow(TheTrackingState().stickyText), Narrow(Loaded(25411)));
    EXPECT_EQ(CPDFuncManager::GetEditMode(), 1);
    Click(CDoublePoint(1100, 1800));
    EXPECT_EQ(lines(), before + 1);
    EXPECT_EQ(Selected(), moved);

    // ESC lets the line go and the strip with it.
    Press(VK_ESCAPE);
    EXPECT_EQ(CPDFuncManager::IsDragging(), 0);
    EXPECT_EQ(CPDFuncManager::GetSelectionList(), nullptr);
    EXPECT_FALSE(strip.IsWindowVisible());
}

// Picking a connect line brings up the connect-line bar and dropping it puts
// the bar away again; a bar the user had open before the pick stays open.
TEST_P(AppRoadSelectCommand, APickedConnectLineBringsUpItsBarUnlessTheUserHadItOpen)
{
    ASSERT_TRUE(Start("wire.pdn"));
    auto* wire = new CElecLine;
    wire->m_ptStart = CDoublePoint(1000, 1400);
    wire->m_ptEnd = CDoublePoint(1600, 1400);
    wire->m_bHorizontal = 1;
    wire->m_nLineKind = 1;
    wire->m_bConnectStart = wire->m_bConnectEnd = 1;
    page->m_pList->AddTail(wire);
    view->Invalidate();
    CScriptedUser::Pump();
    CMainFrame* frame = Frame();
    auto barShown = [&] {
        frame->RecalcLayout();
        CScriptedUser::Pump();
        return frame->SendMessage(FM_ISINTERSECTIONBARVISIBLE) != 0;
    };
    ASSERT_FALSE(barShown());

    wire->m_nShapeStart = 1;
    wire->m_nShapeEnd = 3;
    const CDoublePoint onWire(1150, 1400);
    Click(onWire);
    ASSERT_EQ(Selected(), std::vector<CEntity*>{wire});
    EXPECT_TRUE(barShown());

    // The bar's shape boxes show the picked line's shapes, and a shape
    // chosen there goes to the line, which stays picked.
    CToolBarControls& bar = frame->Bars()->m_controls;
    EXPECT_EQ(bar.m_wndCrossPointCombo1.GetCurSel(), 1);
    EXPECT_EQ(bar.m_wndCrossPointCombo2.GetCurSel(), 3);
    bar.m_wndCrossPointCombo1.SetCurSel(2);
    bar.m_wndCrossPointCombo1.GetParent()->SendMessage(
        WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(bar.m_wndCrossPointCombo1.GetSafeHwnd()), CBN_SELCHANGE),
        reinterpret_cast<LPARAM>(bar.m_wndCrossPointCombo1.GetSafeHwnd()));
    CScriptedUser::Pump();
    const std::vector<CEntity*> changed = Selected();
    ASSERT_EQ(changed.size(), 1u);
    auto* shaped = dynamic_cast<CElecLine*>(changed.front());
    ASSERT_NE(shaped, nullptr);
    EXPECT_NE(page->m_pList->Find(shaped), nullptr);
    EXPECT_EQ(page->m_pList->Find(wire), nullptr);
    EXPECT_EQ(shaped->m_nShapeStart, 2);
    EXPECT_EQ(shaped->m_nShapeEnd, 3);
    wire = shaped;
    Click(onWire);
    ASSERT_EQ(CPDFuncManager::GetSelectionList(), nullptr);
    EXPECT_FALSE(barShown());

    // Open before the pick: the pick and its end leave it open.
    frame->SendMessage(FM_SHOWINTERSECTIONBAR, 1);
    ASSERT_TRUE(barShown());
    Click(onWire);
    ASSERT_EQ(Selected(), std::vector<CEntity*>{wire});
    Press(VK_ESCAPE);
    ASSERT_EQ(CPDFuncManager::GetSelectionList(), nullptr);
    EXPECT_TRUE(barShown());
}

// Filter String Limit of the menu: while it is on, a click or an area picks
// texts only and the Filter page leaves the kinds alone; off again, lines
// are picked as before.
TEST_P(AppRoadSelectCommand, FilterStringLimitMakesClicksAndAreasPickOnlyTexts)
{
    ASSERT_TRUE(Start("strings.pdn"));
    CLine* line = AddLine(CDoublePoint(1000, 1000), CDoublePoint(1400, 1000));
    auto* text = new CText;
    text->SetText(L"T1");
    text->SetPoint(CDoublePoint(1100, 1100));
    text->m_dHeight = 40;
    page->m_pList->AddTail(text);
    view->Invalidate();
    CScriptedUser::Pump();
    const HWND frame = Frame()->GetSafeHwnd();
    ASSERT_TRUE(KvScriptedMenuChoose(frame, kSelectRoadStringLimit));
    CScriptedUser::Pump();

    // The line is no hit: the click opens an area, which the text's click closes.
    Click(CDoublePoint(1100, 1000));
    EXPECT_EQ(CPDFuncManager::GetSelectionList(), nullptr);
    EXPECT_NE(CPDFuncManager::HasInput(), 0);
    Press(VK_ESCAPE);
    Click(CDoublePoint(950, 950));
    Click(CDoublePoint(1450, 1200));
    EXPECT_EQ(Selected(), std::vector<CEntity*>{text});
    Press(VK_ESCAPE);

    // The Filter page of Parameter Setting follows the same switch: String
    // alone ticked, the kinds greyed, and OK keeps the stored filter.
    const int filterBefore = TheProgramSettings().search.filter;
    CDrawSetSheet::SetLastActivePage(0);
    CScriptedUser user;
    bool sheet = false;
    user.OnDialog(IDS_PARAMETER_SETTING, [&](CDialogDriver& d) {
        sheet = true;
        EXPECT_EQ(d.ActivePage(), 0);
        EXPECT_EQ(d.CheckState(1014), BST_CHECKED) << "String";
        for (int id : {1181, 1182, 1183, 1185, 1193}) {
            EXPECT_EQ(d.CheckState(id), BST_UNCHECKED) << id;
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        }
        for (int id : {1014, 1198, 1199})  // String, All on, All off
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        d.Click(IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_PARAMETER_SETTING, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(sheet);
    EXPECT_EQ(TheProgramSettings().search.filter, filterBefore);

    ASSERT_TRUE(KvScriptedMenuChoose(frame, kSelectRoadStringLimit));
    CScriptedUser::Pump();
    Click(CDoublePoint(1100, 1000));
    EXPECT_EQ(Selected(), std::vector<CEntity*>{line});
}

// Register As Pattern File from the menu opened on a grip: the pattern's
// base point is the grip itself, not the pixel the right click landed on.
TEST_P(AppRoadSelectCommand, APatternRegisteredFromTheGripMenuTakesTheGripAsItsBase)
{
    ASSERT_TRUE(Start("pattern.pdn"));
    const CString savedFolder = TheAppSettingValues().pathPattern;
    TheAppSettingValues().pathPattern = CString(folder.path.c_str());
    AddLine(CDoublePoint(1000, 1000), CDoublePoint(1400, 1000));
    AddLine(CDoublePoint(1000, 1200), CDoublePoint(1400, 1200));
    Click(CDoublePoint(900, 900));
    Click(CDoublePoint(1500, 1300));
    ASSERT_EQ(Selected().size(), 2u);

    CScriptedUser user;
    user.OnDialog(CPatternSave2Dialog::IDD, [&](CDialogDriver& d) {
        d.SetText(CPatternSave2Dialog::IDC_PATTERN_FILE_NAME, L"grip");
        d.Click(IDOK);
    });
    user.QueuePopupMenuChoice(33343);
    // Two pixels beside the end of the upper line: within the grip aperture.
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    const CPoint beside = Client(CDoublePoint(1400, 1200)) + CPoint(2, 2);
    mouse.Move(beside);
    mouse.Click(beside, MK_RBUTTON);
    CScriptedUser::Pump();
    TheAppSettingValues().pathPattern = savedFolder;
    ASSERT_EQ(user.DialogsRun(), std::vector<UINT>{CPatternSave2Dialog::IDD});

    CObList read;
    CDLL_Rawfile raw(&read);
    std::vector<BYTE> bytes(CDLL_Rawfile::kPatternHeadSize, 0);
    UINT count = 0;
    ASSERT_TRUE(raw.PatternRead(folder.File("grip.PFW"), bytes.data(), count));
    while (!read.IsEmpty())
        delete static_cast<CEntity*>(read.RemoveHead());
    PatternHead head;
    head.FromBytes(bytes.data());
    EXPECT_EQ(head.basePoint.x, 1400.0);
    EXPECT_EQ(head.basePoint.y, 1200.0);
}
