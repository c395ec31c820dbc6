// The select command's context menu: menu 196 trimmed to the selection,
// the grip's edit modes at the insert position, division and join items,
// the connected patterns and the parts-list names of parts.ini.

#include "commands/PDSelect.h"

#include <cmath>

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "commands/SelectContextMenu.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"
#include "settings/AppSettingValues.h"

namespace selectpick {
CPoint WorldToClient(const WofP* w, const CDoublePoint& p);
}

namespace selectmenu {

// While null, OnContextMenu shows the popup with TrackPopupMenu; otherwise this function is called
// in its place.
SelectMenuShower g_selectMenuShower = nullptr;

// Looks at one menu level only. An item that opens a submenu has no command id of its own, so such
// an item is reached through the position of a neighbour.
int MenuPositionOfCommand(HMENU menu, UINT command)
{
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        if (GetMenuItemID(menu, i) == command) {
            return i;
        }
    }
    return -1;
}

// Removes the item of command and the count items after it (by position).
void RemoveMenuRun(HMENU menu, UINT command, int after)
{
    // Deleting at the same position again takes the next item, because the rest move up. With the
    // command at 5 and after 2, the items once at 5, 6 and 7 go. A missing command removes
    // nothing, and the run stops at the menu's end.
    const int pos = MenuPositionOfCommand(menu, command);
    if (pos < 0) {
        return;
    }
    for (int i = 0; i <= after && pos < GetMenuItemCount(menu); ++i) {
        DeleteMenu(menu, static_cast<UINT>(pos), MF_BYPOSITION);
    }
}

CString MenuText(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

// Entries 0 and 1 are compared with entries 2 and 3, four pairs in all, by their first points.
// None of the four may be null.
bool SharesAnEnd(CEntity* const join[4])
{
    const CDoublePoint ends1[2] = {join[1]->GetFirstPoint(), join[0]->GetFirstPoint()};
    const CDoublePoint ends2[2] = {join[3]->GetFirstPoint(), join[2]->GetFirstPoint()};
    for (const CDoublePoint& a : ends1) {
        for (const CDoublePoint& b : ends2) {
            if (std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10) {
                return true;
            }
        }
    }
    return false;
}

}   // namespace selectmenu

using namespace selectmenu;

void KvSetSelectMenuShower(SelectMenuShower shower) { g_selectMenuShower = shower; }

SelectMenuClosedMarker& TheSelectMenuClosedMarker()
{
    static SelectMenuClosedMarker marker;
    return marker;
}

// The unsigned subtraction stays right when the tick count wraps: a tick of 0xFFFFFFF0 and a now
// of 0x10 give 32, which is below 200 milliseconds.
bool IsClickAfterSelectMenu(DWORD now)
{
    const SelectMenuClosedMarker& m = TheSelectMenuClosedMarker();
    return m.closed != 0 && now - m.tick < 200;
}

void CPDFuncManager::FillPartsListMenu(HMENU popup)
{
    if (popup == nullptr) {
        return;
    }
    const CString ini = KvProgramFolderPath(L"parts.ini");
    // Each key number is also the menu position: NAME18 replaces the item at 18 with command
    // 33856. Deleting and inserting at the same place keeps the other positions valid, and an
    // empty name leaves the menu's own item.
    for (int pos = 16; pos <= 23; ++pos) {
        CString key;
        key.Format(L"NAME%d", pos);
        const CString name = KvGetPrivateProfileString(L"DATA_BASE_ITEM", key, L"", ini);
        if (name.IsEmpty()) {
            continue;
        }
        const UINT command = 33854 + static_cast<UINT>(pos - 16);
        DeleteMenu(popup, static_cast<UINT>(pos), MF_BYPOSITION);
        InsertMenu(popup, static_cast<UINT>(pos), MF_BYPOSITION | MF_STRING, command, name);
    }
}

// Returns 1 once a menu was shown and 0 during a drag, without a grip or without the menu. It
// stores the grip entity and base point that ConnectSelection and ChangeConnectPattern work on
// later.
int CPDSelect::OnContextMenu(UINT /*flags*/, int x, int y, CDoublePoint* point)
{
    if (m_bEditDragging) {
        return 0;
    }
    int code = 0;
    CDoublePoint at;
    // The grip is looked for where the view's world point lies, as a left
    // click looks for it: the view's scrolled pixels are not the search's.
    const CPoint client = point != nullptr ? selectpick::WorldToClient(GetSearchContext(), *point) : CPoint(x, y);
    CEntity* grip = FindGrip(client, nullptr, code, at);
    if (grip == nullptr) {
        return 0;
    }
    m_pGripEntity = grip;
    m_nGripCode = code;
    m_ptBase = at;
    TheSelectSharedState().pasteReference = at;
    TheSelectSharedState().patternBase = at;
    // The popup needs screen coordinates, so the cursor's position is used; x and y remain only if
    // GetCursorPos fails.
    POINT cursor{x, y};
    GetCursorPos(&cursor);

    HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(kSelectMenuId));
    if (menu == nullptr) {
        return 0;   // no menu shown: the view handles the click
    }
    const int count = GetSelectionCount();
    HMENU popup = GetSubMenu(menu, count == 1 ? 0 : 1);
    const SelectionSummary& s = m_summary;
    if (count == 1) {
        if (grip->m_nType == ENTITY_TEXT) {
            CPDFuncManager::FillPartsListMenu(GetSubMenu(popup, 23));
        } else {
            // The second call takes the item that moved up into 23. Both go by position, so they
            // must run before the removals below shift the items.
            DeleteMenu(popup, 23, MF_BYPOSITION);
            DeleteMenu(popup, 23, MF_BYPOSITION);
        }
        if (grip->m_nType != ENTITY_TACHIAGE) {
            RemoveMenuRun(popup, 33669, 1);
        }
        if (!s.partsLayout) {
            RemoveMenuRun(popup, 33594, 1);
        }
        if (grip->m_nType != ENTITY_SYMBOL) {
            RemoveMenuRun(popup, 32998, 7);
        } else if (!static_cast<CSymbol*>(grip)->HaveAttribute(L"*IS")) {
            RemoveMenuRun(popup, 33785, 0);
        }
        RemoveMenuRun(popup, 33712, 1);
        const bool circuit = grip->m_nType == ENTITY_ELECLINE || grip->m_nType == ENTITY_OR;
        if (!circuit || code != 1) {
            RemoveMenuRun(popup, 33221, 2);
        } else {
            const int group = grip->m_nType == ENTITY_ELECLINE ? static_cast<CElecLine*>(grip)->m_nPatternGroup
                                                               : static_cast<COR*>(grip)->m_nPatternGroup;
            // The pattern submenu is the item right after command 33221, and is found that way.
            const int at33221 = MenuPositionOfCommand(popup, 33221);
            HMENU patterns = at33221 >= 0 ? GetSubMenu(popup, at33221 + 1) : nullptr;
            // Only groups 2 and 3 get their list rebuilt; for others the submenu stays as loaded.
            if (patterns != nullptr && group > 1 && group < 4) {
                while (GetMenuItemCount(patterns) > 0) {
                    DeleteMenu(patterns, 0, MF_BYPOSITION);
                }
                for (int i = 0; i < 10; ++i) {
                    // A 0 ends the list, so 5, 7, 0, 9 gives two items. The command id carries the
                    // table index, not the number shown.
                    const int number = TheAppSettingValues().pattern[group][i];
                    if (number == 0) {
                        break;
                    }
                    CString text;
                    text.Format(L"%d", number);
                    AppendMenu(patterns, MF_STRING, 33425 + static_cast<UINT>(i), text);
                }
            }
        }
    } else {
        if (!s.partsLayout) {
            RemoveMenuRun(popup, 33594, 1);
        }
        if (SendToView(VM_DOCUMENT_TYPE) != 1) {
            RemoveMenuRun(popup, 33662, 4);
        }
        if (s.auxiliaryLine) {
            RemoveMenuRun(popup, 32986, 2);
        }
        if (!s.text) {
            RemoveMenuRun(popup, 33538, 3);
        } else if (s.plainText) {
            CPDFuncManager::FillPartsListMenu(GetSubMenu(popup, 18));
        } else {
            const int pos = MenuPositionOfCommand(popup, 33559);
            if (pos >= 0) {
                DeleteMenu(popup, static_cast<UINT>(pos + 1), MF_BYPOSITION);
            }
        }
        if (!s.symbol || s.groupedSymbol) {
            RemoveMenuRun(popup, 32998, 6);
        }
        if (!s.auxiliaryData) {
            RemoveMenuRun(popup, 33694, 0);
        }
        RemoveMenuRun(popup, 33712, 1);
    }

    m_nRow = GetGripContext(code);
    int pos = MenuPositionOfCommand(popup, kSelectMenuInsertPosition);
    if (pos >= 0) {
        // The placeholder is removed and pos then moves on with each insertion, which keeps the
        // items in order: from position 4, three items land at 4, 5 and 6.
        DeleteMenu(popup, static_cast<UINT>(pos), MF_BYPOSITION);
        for (int i = 0; i < OfferRowLength(m_nRow); ++i) {
            const int mode = OfferModeAt(m_nRow, i);
            if (mode < 0 || mode >= kSelectEditModeCount) {
                continue;
            }
            // Modes 2 and 3 are dropped under noRotate, 4 and 5 under noMirror. Mode 19 needs a
            // single entity or a selection in one direction.
            if ((s.noRotate && (mode == 2 || mode == 3)) || (s.noMirror && (mode == 4 || mode == 5)) ||
                (mode == 19 && count != 1 && !s.OneDirection())) {
                continue;
            }
            const EditModeCommand& c = EditModeCommandTable[mode];
            InsertMenu(popup, static_cast<UINT>(pos++), MF_BYPOSITION | MF_STRING, c.command, MenuText(c.stringId));
        }
        auto insert = [&](UINT command, UINT text) {
            InsertMenu(popup, static_cast<UINT>(pos++), MF_BYPOSITION | MF_STRING, command, MenuText(text));
        };
        const int kind = grip->m_nType;
        if (count == 1 && (kind == ENTITY_LINE || kind == ENTITY_CIRCLE || kind == ENTITY_ARC) && !grip->IsOval()) {
            InsertMenu(popup, static_cast<UINT>(pos++), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
            insert(kSelectMenuDivision, 24421);
        } else if (GetJoinableLines()) {
            // One entity with a group number is enough to withhold the corner and connect items.
            bool grouped = false;
            for (int i = 0; i < count; ++i) {
                CEntity* e = GetSelectedAt(i);
                grouped = grouped || (e != nullptr && e->m_nGroup != 0);
            }
            if (!grouped) {
                InsertMenu(popup, static_cast<UINT>(pos++), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
                insert(kSelectMenuCornerArc, 24423);
                insert(kSelectMenuCornerCut, 24424);
                // Lines that already meet at an end are not offered the connecting command.
                if (!SharesAnEnd(m_pJoin)) {
                    insert(kSelectMenuConnectLines, 24422);
                }
            }
        }
    }

    CWnd* frame = KvCommandMainWindow();
    HWND owner = frame != nullptr ? frame->GetSafeHwnd() : nullptr;
    if (g_selectMenuShower != nullptr) {
        g_selectMenuShower(popup, cursor.x, cursor.y, owner);
    } else {
        TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, owner, nullptr);
    }
    // Marked after the menu call, so the 200 milliseconds of IsClickAfterSelectMenu count from its
    // return.
    TheSelectMenuClosedMarker().closed = 1;
    TheSelectMenuClosedMarker().tick = GetTickCount();
    // Destroying the loaded menu also destroys its submenus, so popup needs no call of its own.
    DestroyMenu(menu);
    return 1;
}
