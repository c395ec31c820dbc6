/*
 * Checks how shortcut keys become text and how that text reaches menu items, plus a combo box laid
 * over a placeholder control. KeyCodeText names a key, MakeShortcutMenuText joins it to a label,
 * and UpdateMenuShortcutText looks up the user's key through the app shell and rewrites the item.
 * ShortcutShell stands in for the user's settings while the menu test runs.
 */
#include "common/AppShell.h"
#include "common/ShortcutText.h"

#include "platform/win/CmdUI.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortcutText, KeyNames)
{
    // Codes are virtual keys, not characters: 0x61 is a numeric keypad key, not a small a, and has
    // no name here. Function keys run from 0x70 to 0x87, so 0x87 - 0x70 + 1 = 24 gives F24 and
    // 0x88 gives nothing.
    const struct {
        UINT key;
        const wchar_t* name;
    } cases[] = {{0x30, L"0"}, {0x5A, L"Z"}, {0x61, L""}, {0x70, L"F1"}, {0x87, L"F24"},
                 {0x6C, L""},  {0x6A, L"*"}, {0x6F, L"/"}, {0x88, L""},  {0x41, L"A"}};
    for (const auto& c : cases)
        EXPECT_STREQ(KeyCodeText(c.key), c.name) << c.key;
    EXPECT_STREQ(MakeShortcutMenuText(L"Redraw", 0x74, 0, kShortcutSeparator, FALSE), L"Redraw   \tF5");
    EXPECT_STREQ(MakeShortcutMenuText(L"Copy", 'C', 2, kShortcutSeparator, FALSE), L"Copy   \tCtrl+C");
    // Modifier 2 is Ctrl, and 3 adds Shift in front. The last argument puts the shortcut in
    // brackets.
    EXPECT_STREQ(MakeShortcutMenuText(L"Find", 'F', 3, L" ", TRUE), L"Find (Shift+Ctrl+F)");
    // A key without a name empties the whole text, label included.
    EXPECT_STREQ(MakeShortcutMenuText(L"X", 0x61, 2, kShortcutSeparator, FALSE), L"");
}

// The user's shortcuts: Ctrl+F for "Search Character" (33384) only, which
// "Search and Replace Character" (33734) does not show.
class ShortcutShell : public CAppShell {
public:
    bool FindShortcut(UINT id, KvShortcutKey& key) const override
    {
        if (id != 33384 && id != 500)
            return false;
        key.virtualKey = id == 500 ? 0x74 : 'F';
        key.modifiers = id == 500 ? 0 : 2;
        return true;
    }
};

TEST(ShortcutText, MenuItemsShowTheUsersShortcutOnce)
{
    ShortcutShell shell;
    KvSetAppShell(&shell);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 500, L"Redraw   \tF9");
    menu.AppendMenu(MF_STRING, 33734, L"Replace");
    menu.AppendMenu(MF_STRING, 600, L"Other");

    const struct {
        UINT id;
        int position;
        int rewritten;
        const wchar_t* text;
    } cases[] = {{500, 0, 1, L"Redraw   \tF5"}, {33734, 1, 0, L""}, {600, 2, 0, L""}};
    // Item 500 already shows F9, which has to be replaced by F5 and not followed by it. The other
    // two ids have no shortcut in the shell, so nothing is rewritten.
    for (const auto& c : cases) {
        CCmdUI ui;
        ui.m_nID = c.id;
        ui.m_nIndex = static_cast<UINT>(c.position);
        ui.m_pMenu = &menu;
        EXPECT_EQ(UpdateMenuShortcutText(&ui), c.rewritten) << c.id;
        if (c.rewritten) {
            EXPECT_STREQ(ui.m_strText, c.text);
        }
        EXPECT_EQ(FindMenuItemPosition(&menu, c.id), c.position);
    }
    CCmdUI noMenu;
    noMenu.m_nID = 500;
    EXPECT_EQ(UpdateMenuShortcutText(&noMenu), 0);
    EXPECT_EQ(FindMenuItemPosition(&menu, 999), -1);
    CMenu empty;
    empty.CreatePopupMenu();
    EXPECT_EQ(FindMenuItemPosition(&empty, 500), -1);
    KvSetAppShell(nullptr);
}

TEST(ShortcutText, ComboOverAPlaceholder)
{
    CWnd dialog;
    ASSERT_TRUE(dialog.CreateEx(0, L"#32770", L"d", WS_POPUP | WS_CAPTION, CRect(100, 100, 500, 400), nullptr, 0));
    CWnd placeholder;
    ASSERT_TRUE(placeholder.Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(20, 30, 220, 50), &dialog, 1001));
    CComboBox combo;
    ASSERT_EQ(CreateComboOverControl(combo, &dialog, &placeholder), 1);
    CRect rect;
    combo.GetWindowRect(&rect);
    // The width comes from the placeholder: 220 - 20 = 200.
    EXPECT_EQ(rect.Width(), 200);
    // Index -1 asks for the height of the selection field, not of a list row. It depends on the
    // resource language.
    EXPECT_EQ(combo.GetItemHeight(-1), KvAppShell().GetResourceLanguage() == 1 ? 21 : 16);
    EXPECT_EQ(IsUiFontFace(&combo), 0);
    EXPECT_EQ(CreateComboOverControl(combo, nullptr, &placeholder), 0);
    combo.DestroyWindow();
    dialog.DestroyWindow();
}

}  // namespace
