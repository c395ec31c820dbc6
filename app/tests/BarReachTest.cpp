// Every button, key and context-menu item within the user's reach, in both
// languages: each button of every tool bar the frame has (shown or not), each
// key of the accelerator tables and each command a shortcut key may be put
// on has its prompt and a handler on the command route (buttons their tips); with a drawing open no button is grey but those
// that wait for a selection, a clipboard or a second window; the context
// menus the view and the select command show are answered item by item.
// The few commands that do nothing here are on one short list.
#include "app/MainFrame.h"
#include "app/ShortcutDialog.h"
#include "app/ShortcutTable.h"
#include "files/ProjectBar.h"
#include "app/tests/RoadSupport.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "view/LentraxView.h"
#include "platform/afx/ToolBar.h"
#include "platform/core/CodePage.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Accel.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Commands offered that do nothing here, each for a stated reason:
// DXF/DWG exchange belongs to another program (the drawing document's
// batch-alteration commands say so).
const std::set<UINT> kAnswerNothing = {33157, 33233, 33348};
// The drawing-command group buttons of the command and circuit bars carry a
// tip and no prompt.
const std::set<UINT> kTipOnly = {32799, 32829, 32800, 32815, 32816, 32885, 33084, 33115, 33351, 33128, 32817, 33055};

CString Full(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}
CString Prompt(UINT id)
{
    const CString s = Full(id);
    const int nl = s.Find(L'\n');
    return nl >= 0 ? s.Left(nl) : s;
}
CString Tip(UINT id)
{
    const CString s = Full(id);
    const int nl = s.Find(L'\n');
    return nl >= 0 ? s.Mid(nl + 1) : CString();
}
std::string Text(const CString& s) { return WideToUtf8(s.GetString()); }

class AppBarReach : public KvRoadProgramTest {
protected:
    bool Answered(UINT id) const
    {
        AFX_CMDHANDLERINFO info{};
        return Frame()->OnCmdMsg(id, CN_COMMAND, nullptr, &info) != FALSE;
    }
    // -1: no update handler said anything; else the enabled state it set.
    int Enabled(UINT id) const
    {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(Frame(), FALSE);
        return ui.m_nEnabled;
    }
    int Checked(UINT id) const
    {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(Frame(), FALSE);
        return ui.m_nChecked;
    }
    // Each button, on a bar, enabled (1) or grey (0) as expected.
    void ExpectButtons(const char* state, std::initializer_list<std::pair<UINT, int>> rows) const
    {
        const auto buttons = Buttons();
        for (const auto& [id, enabled] : rows) {
            SCOPED_TRACE(testing::Message() << state << ", button " << id);
            EXPECT_EQ(buttons.count(id), 1u) << "on no bar";
            EXPECT_EQ(Enabled(id) != 0, enabled != 0);
        }
    }
    std::map<UINT, std::vector<std::string>> Buttons() const
    {
        std::map<UINT, std::vector<std::string>> buttons;
        for (POSITION pos = Frame()->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
            auto* bar = dynamic_cast<CToolBar*>(static_cast<CControlBar*>(Frame()->m_listControlBars.GetNext(pos)));
            if (bar == nullptr)
                continue;
            CString title;
            bar->GetWindowText(title);
            for (int i = 0; i < bar->GetCount(); ++i) {
                const UINT id = bar->GetItemID(i);
                if (id != 0 && (bar->GetButtonStyle(i) & TBBS_SEPARATOR) == 0)
                    buttons[id].push_back(Text(title));
            }
        }
        return buttons;
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppBarReach);

TEST_P(AppBarReach, EveryToolBarButtonIsAnsweredWithItsPromptAndTip)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "bars.pdn")));
    ASSERT_NE(ActiveView(), nullptr);
    program->OnIdle(0);
    CScriptedUser::Pump();
    const auto buttons = Buttons();
    EXPECT_GT(buttons.size(), 60u);
    std::set<UINT> grey;
    for (const auto& [id, bars] : buttons) {
        SCOPED_TRACE(testing::Message() << "button " << id << " of " << bars.front());
        EXPECT_EQ(Prompt(id).IsEmpty(), kTipOnly.count(id) != 0);
        EXPECT_FALSE(Tip(id).IsEmpty());
        if (kAnswerNothing.count(id) != 0)
            continue;
        EXPECT_TRUE(Answered(id)) << "no handler";
        if (Enabled(id) == 0)
            grey.insert(id);
    }
    // Grey on page 1 of an unchanged drawing with one window, no selection,
    // nothing on the clipboard and no command waiting: undo and redo, the
    // edits of a selection, paste, synchronised scroll, Decide, and the page
    // bar's first and previous page.
    const std::set<UINT> expectedGrey = {57643, 57644, 57635, 57634, 57637, 33005, 32909, 33100, 33101};
    for (UINT id : grey)
        EXPECT_EQ(expectedGrey.count(id), 1u) << id << " is grey";
}

TEST_P(AppBarReach, EveryKeyOfBothTablesIsAnswered)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "keys.pdn")));
    ASSERT_NE(ActiveView(), nullptr);
    int keys = 0;
    for (UINT table : {751u, 752u}) {
        HACCEL accel = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(table));
        ASSERT_NE(accel, nullptr) << table;
        const int count = ::CopyAcceleratorTable(accel, nullptr, 0);
        EXPECT_GT(count, 0) << table;
        std::vector<ACCEL> entries(static_cast<size_t>(count));
        ::CopyAcceleratorTable(accel, entries.data(), count);
        for (const ACCEL& a : entries) {
            SCOPED_TRACE(testing::Message() << "table " << table << " key " << a.key << " command " << a.cmd);
            EXPECT_FALSE(Prompt(a.cmd).IsEmpty());
            EXPECT_TRUE(Answered(a.cmd));
            ++keys;
        }
        ::DestroyAcceleratorTable(accel);
    }
    EXPECT_GE(keys, 9);

    // The shortcut keys: the nine defaults, and every command the Shortcut
    // Setting dialog lets the user put a key on.
    CShortcutTable defaults;
    defaults.AddDefaults();
    for (size_t i = 0; i < defaults.Count(); ++i) {
        SCOPED_TRACE(testing::Message() << "shortcut key " << defaults.At(i).m_wKey);
        EXPECT_TRUE(Answered(static_cast<UINT>(defaults.At(i).m_nCommand)));
    }
    int count = 0;
    const KvShortcutListEntry* entries = KvShortcutListEntries(count);
    EXPECT_GT(count, 50);
    for (int i = 0; i < count; ++i) {
        if (entries[i].command == 0)
            continue;  // a group heading
        SCOPED_TRACE(testing::Message() << "bindable command " << entries[i].command);
        EXPECT_FALSE(Prompt(static_cast<UINT>(entries[i].command)).IsEmpty());
        EXPECT_TRUE(Answered(static_cast<UINT>(entries[i].command)));
    }
}

// The context menus the program shows, each item answered on the route the
// menu's owner starts: the view's empty-view menu (627) and the select
// command's menus (196) reach the view; the project tree's menus and the
// symbol bar's menu reach the frame.
TEST_P(AppBarReach, EveryContextMenuItemIsAnswered)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "menus.pdn")));
    ASSERT_NE(ActiveView(), nullptr);
    std::vector<std::pair<std::string, UINT>> items;
    std::function<void(HMENU, const std::string&)> walk = [&](HMENU menu, const std::string& where) {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            if (HMENU sub = ::GetSubMenu(menu, i)) {
                walk(sub, where + "/" + std::to_string(i));
                continue;
            }
            const UINT id = ::GetMenuItemID(menu, i);
            // 33032 only marks where the select command puts its edit modes.
            if (id != 0 && id != static_cast<UINT>(-1) && id != 33032)
                items.emplace_back(where, id);
        }
    };
    // Of 196, the select command's two popups (SoloSelect, DualSelect); its
    // grid popup is walked with the grids (GridMenuReachTest.cpp).
    for (UINT resource : {627u, 196u}) {
        HMENU menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(resource));
        ASSERT_NE(menu, nullptr) << resource;
        if (resource == 196) {
            walk(::GetSubMenu(menu, 0), "196/0");
            walk(::GetSubMenu(menu, 1), "196/1");
        } else {
            walk(menu, std::to_string(resource));
        }
        ::DestroyMenu(menu);
    }
    // The project tree: the empty-area menu and one per kind of item.
    for (UINT id : {32777u, 32778u, 33496u})
        items.emplace_back("project tree", id);
    for (int kind = kItemRoot; kind <= kItemFolder; ++kind) {
        CProjectBar::MenuEntry entries[2];
        const int n = CProjectBar::GetContextMenuEntries(kind, TRUE, 1, entries);
        for (int i = 0; i < n; ++i)
            items.emplace_back("project tree item " + std::to_string(kind), entries[i].command);
    }
    // The symbol bar's own menu.
    for (UINT id : {32775u, 32776u})
        items.emplace_back("symbol bar", id);
    EXPECT_GT(items.size(), 20u);
    for (const auto& [where, id] : items) {
        SCOPED_TRACE(testing::Message() << where << " " << id);
        EXPECT_TRUE(Answered(id)) << "no handler";
    }
}

// The buttons whose commands state when they are enabled, in the states
// the rules speak of: the page bar by the page shown, undo and redo by the
// page's history, the selection's edits, colours and layers against a
// selection, Select All by the page's records.
TEST_P(AppBarReach, ButtonsAreEnabledAsTheirRulesSay)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "rules.pdn")));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetDocument()->m_ZbnHeader.pageCount, 3);
    ExpectButtons("page 1", {{33100, 0}, {33101, 0}, {33103, 1}, {33104, 1}, {57643, 0}, {57644, 0},
                             {57634, 0}, {57635, 0}, {32926, 1}, {32921, 1}, {33180, 1}, {57603, 1}});
    ASSERT_EQ(view->GoToPage(2), 1);
    CScriptedUser::Pump();
    ExpectButtons("page 2 of 3", {{33100, 1}, {33101, 1}, {33103, 1}, {33104, 1}});
    ASSERT_EQ(view->GoToPage(3), 1);
    CScriptedUser::Pump();
    ExpectButtons("page 3 of 3", {{33100, 1}, {33101, 1}, {33103, 0}, {33104, 0}});

    // Every page holds a border and a line: Select All has records to take.
    ASSERT_NE(view->m_pPage, nullptr);
    ASSERT_GT(view->m_pPage->m_nRecordCount, 0);
    ExpectButtons("page 3 as it is", {{33378, 1}});
    view->SendMessage(WM_COMMAND, 33378, 0);  // Select All Data
    CScriptedUser::Pump();
    ExpectButtons("all selected", {{57634, 1}, {57635, 1}, {57643, 0}, {32926, 0}, {32921, 0}});
    view->SendMessage(WM_COMMAND, 32918, 0);  // Delete
    CScriptedUser::Pump();
    ExpectButtons("after a delete", {{57643, 1}, {57644, 0}, {57634, 0}, {32926, 1}});
    view->SendMessage(WM_COMMAND, 57643, 0);  // Undo
    CScriptedUser::Pump();
    ExpectButtons("after its undo", {{57644, 1}});
}

// An old-format drawing takes no bold or underline: both buttons grey and
// unchecked; a drawing of the new format has them.
TEST_P(AppBarReach, BoldAndUnderlineFollowTheDrawingsFormat)
{
    KvScratchFolder dir;
    const std::string old = dir.Native("old.zmn");
    std::filesystem::copy_file(std::string(KV_SOURCE_DIR) + "/outside/streamer/tests/data/road-z3.zmn", old);
    std::filesystem::permissions(old, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    ASSERT_TRUE(StartProgram(dir.File("old.zmn")));
    ASSERT_NE(ActiveView(), nullptr);
    ExpectButtons("old format", {{32979, 0}, {32981, 0}});
    EXPECT_EQ(Checked(32979), 0);
    EXPECT_EQ(Checked(32981), 0);
    StopProgram();
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "new.pdn")));
    ASSERT_NE(ActiveView(), nullptr);
    ExpectButtons("new format", {{32979, 1}, {32981, 1}, {32957, 1}});
}

}  // namespace
