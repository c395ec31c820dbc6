// Every top menu of the started program as the user opens it, with no
// drawing and with one open: the popup shows its items in the run's
// language, each with a text and a mnemonic of its own, greyed only where
// nothing can be done, and no key is shown on two items. With KV_SCREENSHOTS=<folder> each open popup and the
// main window are kept there as pictures to look at. The English menu
// command puts the whole menu in English in either language.
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "platform/afx/AfxRes.h"
#include "platform/core/CodePage.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "view/MapWindow.h"

#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

class RoadEndToEndMenus : public KvRoadProgramTest {
protected:
    KvScratchFolder pictures;
    // The letter after '&' (lower case), or 0.
    static wchar_t Mnemonic(const std::wstring& text)
    {
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != L'&')
                continue;
            if (text[i + 1] == L'&') {
                ++i;
                continue;
            }
            return static_cast<wchar_t>(std::towlower(text[i + 1]));
        }
        return 0;
    }
    static std::wstring Text(HMENU menu, int position)
    {
        wchar_t text[256] = {};
        ::GetMenuString(menu, position, text, 255, MF_BYPOSITION);
        return text;
    }
    // The key an item's text shows behind its tab, or empty.
    static std::wstring Shortcut(const std::wstring& text)
    {
        const size_t tab = text.find(L'\t');
        if (tab == std::wstring::npos)
            return {};
        const size_t from = text.find_first_not_of(L' ', tab + 1);
        return from == std::wstring::npos ? std::wstring() : text.substr(from);
    }
    // Every key a popup and its submenus show, each submenu opened as the
    // user opens it (its owner updates the items first); a key shown twice
    // fails, since it runs one command only.
    void CollectShortcuts(HWND owner, HMENU popup, std::map<std::wstring, std::wstring>& shown)
    {
        for (int k = 0; k < ::GetMenuItemCount(popup); ++k) {
            if (const HMENU sub = ::GetSubMenu(popup, k); sub != nullptr) {
                ::SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(k, FALSE));
                CollectShortcuts(owner, sub, shown);
                continue;
            }
            const std::wstring text = Text(popup, k);
            const std::wstring key = Shortcut(text);
            if (key.empty())
                continue;
            const auto [at, fresh] = shown.emplace(key, text);
            EXPECT_TRUE(fresh) << CString(text.c_str()).GetString() << " shows the key of "
                               << CString(at->second.c_str()).GetString();
        }
    }
    static bool HasWide(const std::wstring& text)
    {
        for (wchar_t c : text)
            if (c > 0x7f)
                return true;
        return false;
    }

    // Opens each top popup of the main window's bar (its owner greys and
    // enables the items as it does for the user) and checks what it shows;
    // answers the greyed commands by popup title.
    std::map<std::wstring, std::set<UINT>> OpenEveryTopMenu(const char* stage)
    {
        std::map<std::wstring, std::set<UINT>> greyed;
        CMainFrame* frame = Frame();
        EXPECT_NE(frame, nullptr);
        if (frame == nullptr)
            return greyed;
        const HWND window = frame->GetSafeHwnd();
        const HMENU bar = ::GetMenu(window);
        EXPECT_NE(bar, nullptr);
        if (bar == nullptr)
            return greyed;
        const char* kept = std::getenv("KV_SCREENSHOTS");
        const std::string prefix = (kept != nullptr ? std::string(kept) : pictures.path) + "/korvaneg-" +
                                   (GetParam() == 2 ? "en-" : "ja-") + stage;
        EXPECT_TRUE(KvScriptedWindowPicture(window, (prefix + "-window.png").c_str()));
        std::set<wchar_t> barMnemonics;
        std::map<std::wstring, std::wstring> shortcuts;
        const int count = ::GetMenuItemCount(bar);
        EXPECT_GE(count, 5) << stage;
        for (int i = 0; i < count; ++i) {
            const std::wstring title = Text(bar, i);
            SCOPED_TRACE(testing::Message() << stage << " top menu " << i << " "
                                            << CString(title.c_str()).GetString());
            const HMENU popup = ::GetSubMenu(bar, i);
            EXPECT_NE(popup, nullptr);
            if (popup == nullptr)
                continue;
            // The run's language: the Japanese bar names its menus in
            // Japanese (PLC keeps its Latin name), the English one has
            // nothing else.
            if (GetParam() == 2 || i == 0) {
                EXPECT_EQ(HasWide(title), GetParam() == 1);
            }
            const wchar_t key = Mnemonic(title);
            EXPECT_NE(key, 0);
            EXPECT_TRUE(barMnemonics.insert(key).second) << "the bar's mnemonic is taken twice";
            const std::string shot = prefix + "-" + std::to_string(i) + ".png";
            EXPECT_TRUE(KvScriptedMenuPicture(window, i, shot.c_str()));
            CScriptedUser::Pump();
            std::map<wchar_t, std::wstring> itemMnemonics;
            const int items = ::GetMenuItemCount(popup);
            EXPECT_GT(items, 0);
            for (int k = 0; k < items; ++k) {
                const UINT id = ::GetMenuItemID(popup, k);
                if (id == 0)
                    continue;  // a separator
                const std::wstring text = Text(popup, k);
                EXPECT_FALSE(text.empty()) << "item " << k;
                if (GetParam() == 2) {
                    EXPECT_FALSE(HasWide(text)) << CString(text.c_str()).GetString();
                }
                if (const wchar_t m = Mnemonic(text); m != 0) {
                    const auto [at, fresh] = itemMnemonics.emplace(m, text);
                    EXPECT_TRUE(fresh) << CString(text.c_str()).GetString() << " shares its mnemonic with "
                                       << CString(at->second.c_str()).GetString();
                }
                if (id != static_cast<UINT>(-1) && (::GetMenuState(popup, k, MF_BYPOSITION) & MF_GRAYED) != 0)
                    greyed[title].insert(id);
            }
            CollectShortcuts(window, popup, shortcuts);
        }
        return greyed;
    }
    static bool Greyed(const std::map<std::wstring, std::set<UINT>>& greyed, UINT id)
    {
        for (const auto& [title, ids] : greyed)
            if (ids.count(id) != 0)
                return true;
        return false;
    }
};

TEST_P(RoadEndToEndMenus, EveryTopMenuOpensWithItsItemsInTheLanguageOfTheRun)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "menus.pdn");
    ASSERT_TRUE(StartProgram());
    ASSERT_EQ(KvResourceLanguage(), RoadLanguage());

    // No drawing open: the frame's own menu. New, Open and Exit are there to
    // use; Save has nothing to save.
    const auto empty = OpenEveryTopMenu("nodrawing");
    for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_APP_EXIT}) {
        EXPECT_TRUE(KvMenuHoldsCommand(::GetMenu(Frame()->GetSafeHwnd()), id)) << id;
        EXPECT_FALSE(Greyed(empty, id)) << id;
    }
    // The map has no page to show.
    if (KvMenuHoldsCommand(::GetMenu(Frame()->GetSafeHwnd()), ID_TOOL_MAP_WINDOW)) {
        EXPECT_TRUE(Greyed(empty, ID_TOOL_MAP_WINDOW));
    }

    // A drawing open and unchanged: its menu, with Save and Close at hand
    // and nothing to undo yet.
    program->OpenDocumentFile(path);
    CScriptedUser::Pump();
    ASSERT_NE(ActiveView(), nullptr);
    const auto drawing = OpenEveryTopMenu("drawing");
    for (UINT id : {ID_FILE_OPEN, ID_FILE_CLOSE, ID_APP_EXIT}) {
        EXPECT_TRUE(KvMenuHoldsCommand(::GetMenu(Frame()->GetSafeHwnd()), id)) << id;
        EXPECT_FALSE(Greyed(drawing, id)) << id;
    }
    EXPECT_FALSE(Greyed(drawing, ID_TOOL_MAP_WINDOW));
    EXPECT_TRUE(Greyed(drawing, ID_EDIT_UNDO));
    EXPECT_TRUE(Greyed(drawing, ID_EDIT_REDO));
    // The drawing commands under the names their commands carry.
    const bool english = RoadLanguage() == 1033;
    const std::pair<UINT, std::wstring> names[] = {
        {33338, english ? L"Curved Lettering (Outer)" : L"円周文字（外側）"},
        {33339, english ? L"Curved Lettering (Inner)" : L"円周文字（内側）"},
        {33232, english ? L"Alter Character String Size" : L"文字サイズの変更"},
        {33228, english ? L"Horizontal Dimension (Mult. Points)" : L"水平多点寸法"},
        {33230, english ? L"Vertical Dimension (Mult. Points)" : L"垂直多点寸法"},
        {33643, english ? L"Measure Sum Length of Lines" : L"線長"},
    };
    for (const auto& [id, name] : names) {
        wchar_t text[256] = {};
        ::GetMenuString(::GetMenu(Frame()->GetSafeHwnd()), id, text, 255, MF_BYCOMMAND);
        EXPECT_EQ(std::wstring(text), name) << id;
    }
    // What stays grey on an unchanged drawing without a format, clipboard
    // or selection: the edits of a selection or an object, the format's
    // commands, the outside search program, the project tree's drawing
    // commands, the soft-circuit history (no PLC type), synchronized scroll
    // (one window) and the PLC-type commands.
    const std::set<UINT> expected = {33152, 33330, 33516, 57643, 57644, 57635, 57634, 57637, 33329, 33291, 32918,
                                     33243, 33244, 33245, 33333, 33005, 33154, 33158, 33159, 33490, 33493,
                                     33548, 33651, 33652};
    for (const auto& [title, ids] : drawing)
        for (UINT id : ids)
            EXPECT_EQ(expected.count(id), 1u) << id << " is grey";
}

// The English menu command (33790) with the language library installed puts
// the English menu on the main window in either interface language: every
// item of every popup, down to the last submenu, reads in English.
TEST_P(RoadEndToEndMenus, TheEnglishMenuCommandPutsEveryItemInEnglish)
{
    std::filesystem::create_directories(home.Native("LangageDlls"));
    std::ofstream(home.Native("LangageDlls/Korvane_english.dll")) << "library";
    ASSERT_TRUE(StartProgram());
    Frame()->SendMessage(WM_COMMAND, 33790, 0);
    CScriptedUser::Pump();
    const HMENU bar = ::GetMenu(Frame()->GetSafeHwnd());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Text(bar, 0), L"&File");
    std::vector<std::wstring> notEnglish;
    int items = 0;
    std::function<void(HMENU)> walk = [&](HMENU menu) {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            const std::wstring text = Text(menu, i);
            ++items;
            for (wchar_t c : text)
                if (c > 0x7E) {
                    notEnglish.push_back(text);
                    break;
                }
            if (HMENU sub = ::GetSubMenu(menu, i))
                walk(sub);
        }
    };
    walk(bar);
    EXPECT_GT(items, 300);
    EXPECT_TRUE(notEnglish.empty()) << notEnglish.size() << " items, the first "
                                    << CStringA(notEnglish.empty() ? L"" : notEnglish[0].c_str()).GetString();
}

KV_ROAD_IN_BOTH_LANGUAGES(RoadEndToEndMenus);

}  // namespace
