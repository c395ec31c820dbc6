/*
 * Turns shortcut keys into menu texts and offers a few menu, combo box and font helpers for
 * dialogs. A menu update asks the application shell for the command's key, strips the old shortcut
 * from the item's text and appends the new one. Key naming is the base of this: a key without a
 * name yields an empty text, which callers must handle. The helpers report a missing window or
 * menu through their result.
 */
#include "common/ShortcutText.h"

#include "common/AppShell.h"
#include "platform/core/CodePage.h"
#include "platform/gdi/Font.h"
#include "platform/win/CmdUI.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

#include <cwchar>

const wchar_t kShortcutSeparator[] = L"   \t";

CString KeyCodeText(UINT key)
{
    // For digits and capital letters the virtual key code equals the character code, so it can be
    // used directly.
    if ((key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A))
        return CString(static_cast<wchar_t>(key));
    static const struct {
        UINT code;
        const wchar_t* name;
    } kNames[] = {{0x6A, L"*"}, {0x6B, L"+"}, {0x6D, L"-"}, {0x6E, L"."}, {0x6F, L"/"}};
    for (const auto& k : kNames)
        if (k.code == key)
            return k.name;
    // 0x70 to 0x87 are 24 codes in a row: 0x70 gives F1 and 0x7B gives F12.
    if (key >= 0x70 && key <= 0x87) {
        CString name;
        name.Format(L"F%u", key - 0x70 + 1);
        return name;
    }
    return CString();
}

CString MakeShortcutMenuText(const CString& text, UINT key, int modifiers, const CString& separator, BOOL bracket)
{
    const CString keyText = KeyCodeText(key);
    if (keyText.IsEmpty())
        return CString();
    // Any other value adds no modifier text.
    const wchar_t* modifier = modifiers == 3 ? L"Shift+Ctrl+" : modifiers == 2 ? L"Ctrl+" : modifiers == 1 ? L"Shift+" : L"";
    CString result;
    // Both formats take the same four arguments in the same order, so they can be swapped. "Copy"
    // with key 0x43 and modifier 2 ends in "Ctrl+C", or in "(Ctrl+C)" with brackets.
    result.Format(bracket ? L"%s%s(%s%s)" : L"%s%s%s%s", static_cast<const wchar_t*>(text),
                  static_cast<const wchar_t*>(separator), modifier, static_cast<const wchar_t*>(keyText));
    return result;
}

int UpdateMenuShortcutText(CCmdUI* cmdUI)
{
    if (!cmdUI || !cmdUI->m_pMenu)
        return 0;
    // Only the item whose command the key runs shows it: a key shown on a
    // second item would promise that item's command and run another.
    KvShortcutKey key;
    if (!KvAppShell().FindShortcut(cmdUI->m_nID, key))
        return 0;
    CString text;
    if (cmdUI->m_pMenu->GetMenuString(cmdUI->m_nID, text, MF_BYCOMMAND) <= 0)
        return 0;
    // The item may carry a shortcut from an earlier update; without this cut each update would
    // append another.
    const int cut = text.Find(kShortcutSeparator);
    if (cut >= 0)
        text = text.Left(cut);
    // A key without a name has no text to show: the item keeps its own text
    // (an empty one would leave a blank item), without a former key's part.
    const CString shown = MakeShortcutMenuText(text, key.virtualKey, key.modifiers, kShortcutSeparator, FALSE);
    cmdUI->SetText(shown.IsEmpty() ? text : shown);
    return 1;
}

int FindMenuItemPosition(CMenu* menu, UINT id)
{
    if (!menu)
        return -1;
    const int count = static_cast<int>(menu->GetMenuItemCount());
    // Only this menu's own items are compared; submenus are not entered.
    for (int pos = 0; pos < count; ++pos)
        if (menu->GetMenuItemID(pos) == id)
            return pos;
    return -1;
}

int CreateComboOverControl(CComboBox& combo, CWnd* dialog, CWnd* placeholder)
{
    if (!dialog || !placeholder)
        return 0;
    CRect dialogRect;
    CRect placeRect;
    // Both rectangles are in screen coordinates, while the new child needs a position relative to
    // the dialog's client area.
    dialog->GetWindowRect(&dialogRect);
    placeholder->GetWindowRect(&placeRect);
    const int frame = GetSystemMetrics(SM_CYFIXEDFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // The difference of the window corners still includes border and caption, so these come off. A
    // placeholder at 130 in a dialog at 100 with a frame of 3 gives 130 - 100 - 9 = 21.
    const int left = placeRect.left - dialogRect.left - 3 * frame;
    const int top = placeRect.top - dialogRect.top - caption - 2 * frame;
    // For a drop-down list the height covers the opened list as well, hence far more than the
    // placeholder's own.
    const CRect rect(left, top, left + placeRect.Width(), top + 400);
    // With owner drawing the dialog has to paint the items; CBS_HASSTRINGS makes the control keep
    // their texts all the same.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                        CBS_HASSTRINGS;
    if (!combo.Create(style, rect, dialog, 0))
        return 0;
    const int base = KvAppShell().GetResourceLanguage() == 1 ? 21 : 16;
    // Index -1 addresses the closed selection field, not the list items. A base of 16 at a scale
    // of 1.5 gives 24.
    combo.SetItemHeight(-1, static_cast<UINT>(base * KvAppShell().GetScreenScale()));
    combo.SetCurSel(0);
    return 1;
}

int IsUiFontFace(CWnd* window)
{
    if (!window)
        return 0;
    CFont* font = window->GetFont();
    if (!font)
        return 0;
    LOGFONTW lf{};
    if (!font->GetLogFont(&lf))
        return 0;
    // The face name is stored in 16-bit units and is converted so that it can be compared with
    // wide literals. The match is exact, including case.
    const std::wstring faceName = Utf16ToWide(std::u16string_view(lf.lfFaceName));
    for (const wchar_t* face : {L"メイリオ", L"Yu Gothic UI", L"Meiryo UI"})
        if (faceName == face)
            return 1;
    return 0;
}
