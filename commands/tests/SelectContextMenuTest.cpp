// The select command's context menu: what a grip's menu holds after the
// trimming, the edit modes at the insert position, the division and join
// items, the connected patterns and the parts-list names of parts.ini.

#include "commands/tests/SelectModesKit.h"

#include "commands/SelectContextMenu.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/win/Menu.h"
#include "settings/AppSettingValues.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks which items the select command puts into its context menu, without showing a popup.
// RecordMenu is installed as the shower, copies ids and texts while the command calls it, and
// returns 0, so no command is chosen. The tests then read the copies from g_shown, which SetUp
// empties each time. The parts-list test fills a loaded menu directly instead, and the marker test
// needs no menu at all.
struct ShownItem {
    UINT id;
    std::wstring text;
};
// Global because the shower is a plain function and has no way to reach the fixture.
std::vector<ShownItem> g_shown;
// Tells a menu that was never shown from one that was shown empty.
int g_shownCount = 0;

std::vector<ShownItem> MenuItems(HMENU menu)
{
    std::vector<ShownItem> out;
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        wchar_t text[128] = {};
        // Read by position, because separators have no id by which they could be looked up. Text
        // beyond 127 characters would be cut.
        GetMenuString(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        // A separator comes out with id 0, which is why the expected lists contain zeros; an item
        // that opens a submenu gives -1 as its id.
        out.push_back({GetMenuItemID(menu, i), text});
    }
    return out;
}

int RecordMenu(HMENU popup, int, int, HWND)
{
    ++g_shownCount;
    // Keeps copies rather than the handle, so the results do not depend on the menu outliving this
    // call.
    g_shown = MenuItems(popup);
    return 0;
}

class SelectContextMenu : public SelectModes {
protected:
    void SetUp() override
    {
        SelectModes::SetUp();
        g_shown.clear();
        g_shownCount = 0;
        KvSetSelectMenuShower(&RecordMenu);
    }
    void TearDown() override
    {
        // The hook is global, so it is taken out here to keep later tests from recording through
        // it.
        KvSetSelectMenuShower(nullptr);
        SelectModes::TearDown();
    }
    // Right click at a world point (the test view maps world y downwards 1:1).
    int RightClick(CDoublePoint world)
    {
        // The sign of y is turned, so the world point (40, -10) becomes a click at (40, 10).
        return probe.OnContextMenu(0, static_cast<int>(world.x), static_cast<int>(-world.y), nullptr);
    }
    std::vector<UINT> Ids() const
    {
        std::vector<UINT> out;
        for (const ShownItem& i : g_shown) {
            out.push_back(i.id);
        }
        return out;
    }
    bool Has(UINT id) const
    {
        for (const ShownItem& i : g_shown) {
            if (i.id == id) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(SelectContextMenu, NoGripOrARunningModeLeavesTheClickToTheView)
{
    CLine* a = AddSegment({0, -10}, {40, -10});
    probe.Select({a});
    // The click is 20 below the line and hits no grip.
    EXPECT_EQ(RightClick({20, -30}), 0);
    EXPECT_EQ(g_shownCount, 0);
    // Starts a mode at the line's end, so the next click lands on a grip and is still left to the
    // view.
    probe.Grip(a, 1, {40, -10}, 0);
    EXPECT_EQ(RightClick({40, -10}), 0);
    EXPECT_EQ(g_shownCount, 0);
}

TEST_F(SelectContextMenu, OneCircleAtItsCentreOffersItsModesThenDivision)
{
    auto* c = Add(new CCircle);
    c->m_ptCenter = CDoublePoint(40, -40);
    c->m_dRadius = c->m_dRadius2 = 20;
    probe.Select({c});
    // Taken before the click, as a lower bound for the tick stored when the menu closes.
    const DWORD before = GetTickCount();
    ASSERT_EQ(RightClick({40, -40}), 1);
    ASSERT_EQ(g_shownCount, 1);
    const std::vector<UINT> want = {57635, 57634, 32918, 0, 33033, 33034, 33269, 33270, 0, 33186,
                                    0,     33645, 0,     32920};
    EXPECT_EQ(Ids(), want);
    // Index 9 is item 33186, the division entry.
    EXPECT_EQ(g_shown[9].text, Res(24421));
    EXPECT_EQ(probe.GetRow(), 3);
    EXPECT_EQ(TheSelectMenuClosedMarker().closed, 1);
    EXPECT_GE(TheSelectMenuClosedMarker().tick, before);
    // The grip's point, not the raw click position, is in world coordinates and becomes the
    // reference for pasting.
    EXPECT_EQ(TheSelectSharedState().pasteReference, CDoublePoint(40, -40));
}

TEST_F(SelectContextMenu, TurnAndMirrorModesAreLeftOutWhenTheSelectionRefusesThem)
{
    // Refusing rotation removes 33035 and 33036, refusing mirroring removes 33269 and 33270, and
    // the order of the rest stays.
    struct Case {
        int noRotate, noMirror;
        std::vector<UINT> modes;
    } cases[] = {
        {0, 0, {33033, 33034, 33035, 33036, 33269, 33270, 33037, 33038}},
        {1, 0, {33033, 33034, 33269, 33270, 33037, 33038}},
        {0, 1, {33033, 33034, 33035, 33036, 33037, 33038}},
        {1, 1, {33033, 33034, 33037, 33038}},
    };
    for (const Case& k : cases) {
        // The probe drops its selection first, so it does not hold the line that ClearPage
        // deletes.
        probe.Select({});
        ClearPage();
        CLine* a = AddSegment({0, -10}, {40, -10});
        probe.Select({a});
        // Starts from the real summary and changes two flags, so everything else still fits the
        // selected line.
        SelectionSummary s = probe.Summary();
        s.noRotate = k.noRotate;
        s.noMirror = k.noMirror;
        probe.SetSummaryFlags(s);
        ASSERT_EQ(RightClick({40, -10}), 1);
        // Cut, Copy, Delete, separator, then the modes of the end grip.
        std::vector<UINT> ids = Ids();
        // Guards the iterator range below, which would run past the end of a shorter menu.
        ASSERT_GE(ids.size(), 4 + k.modes.size());
        EXPECT_EQ(std::vector<UINT>(ids.begin() + 4, ids.begin() + 4 + static_cast<long>(k.modes.size())), k.modes)
            << k.noRotate << k.noMirror;
        EXPECT_EQ(ids[4 + k.modes.size()], 0u);
        EXPECT_EQ(ids[5 + k.modes.size()], 33186u);   // one line: Insert Division Points
    }
}

TEST_F(SelectContextMenu, JoinItemsLeaveOutConnectWhenTheLinesShareAnEnd)
{
    struct Case {
        CDoublePoint s2, e2;
        // In the first row b starts at (40, -10), where a ends, so there is no gap to connect; in
        // the second row they have no end in common.
        bool connect;
    } cases[] = {{{40, -10}, {40, -50}, false}, {{60, -20}, {60, -50}, true}};
    for (const Case& k : cases) {
        probe.Select({});
        ClearPage();
        CLine* a = AddSegment({0, -10}, {40, -10});
        CLine* b = AddSegment(k.s2, k.e2);
        probe.Select({a, b});
        ASSERT_EQ(RightClick({0, -10}), 1);
        EXPECT_TRUE(Has(33187));
        EXPECT_TRUE(Has(33188));
        EXPECT_EQ(Has(33189), k.connect);
        EXPECT_FALSE(Has(33186));
        EXPECT_FALSE(Has(33712));
    }
}

TEST_F(SelectContextMenu, ConnectedPatternsComeFromTheTableUpToTheFirstZero)
{
    // The table is shared by the whole program, so a copy is kept to put back.
    AppSettingValues saved = TheAppSettingValues();
    // The zero ends the list, so the nines behind it must not show up.
    int row[10] = {5, 7, 0, 9, 9, 9, 9, 9, 9, 9};
    std::copy(row, row + 10, TheAppSettingValues().pattern[3]);
    auto* line = Add(new CElecLine);
    line->m_ptStart = CDoublePoint(0, -10);
    line->m_ptEnd = CDoublePoint(40, -10);
    line->m_nPatternGroup = 3;
    probe.Select({line});
    // The popup as shown holds only commands; read the pattern popup
    // through a shower that looks into it.
    static std::vector<ShownItem> patterns;
    // Static, because a lambda that captures nothing can still use it and be passed as a plain
    // function.
    patterns.clear();
    KvSetSelectMenuShower([](HMENU popup, int, int, HWND) {
        const int n = GetMenuItemCount(popup);
        for (int i = 0; i < n; ++i) {
            if (GetMenuItemID(popup, i) == 33221) {
                // The pattern popup is the item right after 33221, and GetSubMenu looks it up by
                // position.
                patterns = MenuItems(GetSubMenu(popup, i + 1));
            }
        }
        return 0;
    });
    ASSERT_EQ(RightClick({0, -10}), 1);
    // Put back before the checks, since a failed ASSERT would leave the test at once.
    TheAppSettingValues() = saved;
    ASSERT_EQ(patterns.size(), 2u);
    // Ids count up from 33425 by column, while the text is the table value itself.
    EXPECT_EQ(patterns[0].id, 33425u);
    EXPECT_EQ(patterns[0].text, L"5");
    EXPECT_EQ(patterns[1].id, 33426u);
    EXPECT_EQ(patterns[1].text, L"7");
}

TEST_F(SelectContextMenu, PartsIniRenamesOnlyTheRemarksItNames)
{
    KvScratchFolder folder;
    // The stream is a temporary, so the file is closed and complete at the end of this statement.
    std::ofstream(folder.Native("parts.ini")) << "[DATA_BASE_ITEM]\nNAME17=Panel\n";
    const char* old = std::getenv("KORVANE_HOME");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    const std::string kept = old != nullptr ? old : "";
    setenv("KORVANE_HOME", folder.path.c_str(), 1);
    HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(kSelectMenuId));
    ASSERT_NE(menu, nullptr);
    HMENU parts = GetSubMenu(GetSubMenu(menu, 1), 18);
    ASSERT_NE(parts, nullptr);
    CPDFuncManager::FillPartsListMenu(parts);
    // A null menu has to be accepted and must not disturb the one just filled.
    CPDFuncManager::FillPartsListMenu(nullptr);
    const auto items = MenuItems(parts);
    if (old != nullptr) {
        setenv("KORVANE_HOME", kept.c_str(), 1);
    } else {
        unsetenv("KORVANE_HOME");
    }
    ASSERT_EQ(items.size(), 26u);
    EXPECT_EQ(items[16].text, L"Remark1");
    EXPECT_EQ(items[17].id, 33855u);
    // NAME17 matches the item at index 17, so only the second remark is renamed and its neighbours
    // keep their names.
    EXPECT_EQ(items[17].text, L"Panel");
    EXPECT_EQ(items[18].text, L"Remark3");
    EXPECT_EQ(items[23].text, L"Remark8");
    DestroyMenu(menu);
}

TEST(SelectMenuMarker, ClicksWithin200msAreIgnored)
{
    // The menu closed at tick 1000: 1199 is 199 ms later and still ignored, while 1200 is exactly
    // 200 ms later and counts as a click.
    TheSelectMenuClosedMarker() = {1, 1000};
    EXPECT_TRUE(IsClickAfterSelectMenu(1000));
    EXPECT_TRUE(IsClickAfterSelectMenu(1199));
    EXPECT_FALSE(IsClickAfterSelectMenu(1200));
    // With the marker cleared even a very low tick is not ignored, and no state is left for later
    // tests.
    TheSelectMenuClosedMarker() = {};
    EXPECT_FALSE(IsClickAfterSelectMenu(5));
}

}   // namespace
