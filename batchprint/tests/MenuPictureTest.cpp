// KVPTR's one top menu, Commands, as the drawing's window shows it in each
// language: every group and tool is there with its text, and with the
// program's drawing commands bound only what a drawing cannot use is grey. With KV_SCREENSHOTS=<folder>
// the open popup and the window are kept there as pictures to look at.
#include "batchprint/BatchDrawingCommands.h"
#include "batchprint/BatchView.h"
#include "batchprint/tests/BatchTestSupport.h"
#include "batchprint/tests/KvptrFrameFixture.h"

#include "commands/PDFuncManager.h"
#include "document/LentraxDoc.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

struct MenuPictureFixture : ::testing::TestWithParam<LANGID>, protected KvptrFrameFixture {
    MenuPictureFixture() : KvptrFrameFixture(L"KvBatchMenuTest") {}
    void SetUp() override { StartFrame(IDR_KVPTR_DRAWING, GetParam(), true); }
    void TearDown() override { StopFrame(); }
};

std::wstring Text(HMENU menu, int position)
{
    wchar_t text[256] = {};
    ::GetMenuString(menu, position, text, 255, MF_BYPOSITION);
    return text;
}

bool HasWide(const std::wstring& text)
{
    for (wchar_t c : text)
        if (c > 0x7f)
            return true;
    return false;
}

// Each item of the popup and its nested popups has a text; the greyed ones
// are collected.
void CheckItems(HMENU popup, CView* view, bool japanese, int& tools, std::set<UINT>& greyed)
{
    for (int k = 0; k < ::GetMenuItemCount(popup); ++k) {
        const std::wstring text = Text(popup, k);
        if (const HMENU sub = ::GetSubMenu(popup, k)) {
            SCOPED_TRACE(testing::Message() << CString(text.c_str()).GetString());
            EXPECT_EQ(HasWide(text), japanese);
            CheckItems(sub, view, japanese, tools, greyed);
            continue;
        }
        const UINT id = ::GetMenuItemID(popup, k);
        if (id == 0)
            continue;
        EXPECT_FALSE(text.empty()) << id;
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(view, TRUE);
        if (ui.m_nEnabled == 0)
            greyed.insert(id);
        ++tools;
    }
}

TEST_P(MenuPictureFixture, TheCommandsMenuShowsEveryToolInTheLanguageOfTheRun)
{
    const CString path = batch_test::MakeDrawing(folder, "Plant.PDN", {false});
    CView* view = Open(path);
    ASSERT_NE(view, nullptr);

    const HWND window = frame->GetSafeHwnd();
    const HMENU bar = ::GetMenu(window);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(::GetMenuItemCount(bar), 1);
    const std::wstring title = Text(bar, 0);
    const bool japanese = GetParam() == 1041;
    EXPECT_EQ(HasWide(title), japanese);
    EXPECT_NE(title.find(L"&C"), std::wstring::npos);

    const char* kept = std::getenv("KV_SCREENSHOTS");
    const std::string prefix = (kept != nullptr ? std::string(kept) : folder.path) + "/kvptr-" + (japanese ? "ja" : "en");
    EXPECT_TRUE(KvScriptedMenuPicture(window, 0, (prefix + "-0.png").c_str()));
    EXPECT_TRUE(KvScriptedWindowPicture(window, (prefix + "-window.png").c_str()));

    int tools = 0;
    std::set<UINT> greyed;
    CheckItems(::GetSubMenu(bar, 0), view, japanese, tools, greyed);
    EXPECT_GE(tools, 52);
    // Only what a drawing cannot use here stays grey: the reference areas of
    // formats and the main program's circuit settings.
    EXPECT_EQ(greyed, (std::set<UINT>{33124, 33158, 33159}));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, MenuPictureFixture, ::testing::Values(LANGID{1041}, LANGID{1033}),
                         KvptrLanguageName);

}  // namespace
