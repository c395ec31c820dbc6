/*
 * Keeps Win32 menus as plain records in a process-wide table and shows them with Qt menus built
 * from those records. Calls that edit items touch the records alone: SetMenu and DrawMenuBar
 * rebuild a window's bar, while a popup is filled each time it opens, after WM_INITMENUPOPUP let
 * its owner update it. A choice becomes a WM_COMMAND to the owner or, with TPM_RETURNCMD, the
 * result of TrackPopupMenu. CMenu objects are thin wrappers around the same handles. Accelerator
 * tables live in a registry of their own behind a mutex and turn key messages into WM_COMMAND as
 * well.
 */
#include <QAction>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QWidget>

#include "platform/core/CodePage.h"
#include "platform/core/LastError.h"
#include "platform/win/Accel.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/rc/RcScript.h"
#include "platform/gdi/ResourceImage.h"
#include "platform/win/CaptionFrame.h"
#include "platform/win/MdiChildFrame.h"
#include "platform/win/Menu.h"
#include "platform/win/ScriptedUserHook.h"
#include "platform/win/WinImpl.h"
#include "platform/win/Wnd.h"
#include "resources/ids/platform.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct MenuItemData {
    UINT flags = 0;        // MF_ state and type bits, without MF_BYPOSITION
    // Stays 0 for separators and popups. TrackPopupMenu reads a choice of 0 as nothing chosen, so
    // a command that is to be picked there needs another number.
    UINT id = 0;
    HMENU popup = nullptr; // owned: destroyed with the menu
    std::wstring text;
};

// One menu behind a handle. The permanent wrapper belongs to whoever attached it and is only
// pointed to; the temporary one is made by CMenu::FromHandle and goes with this record. Destroy
// clears the handle in both.
struct MenuData {
    bool isPopup = false;
    std::vector<MenuItemData> items;
    CMenu* permanent = nullptr;
    std::unique_ptr<CMenu> temporary;
};

struct MenuTable {
    std::map<HMENU, std::unique_ptr<MenuData>> menus;
    // The last handle value given out. NewMenu adds 4 first, so the first menu is 0x10004. Values
    // are not handed out again, so a handle kept after its menu was destroyed finds nothing
    // instead of a newer menu.
    std::uintptr_t next = 0x10000;
    std::map<HWND, HMENU> systemMenus;
    // The window's widget is the parent of its bar and deletes it; the QPointer then reads null,
    // and BuildBar makes a new one.
    std::map<HWND, QPointer<QMenuBar>> bars;
    std::map<HWND, HWND> zoomedChild;  // frame: its maximised MDI child
    // Pictures by command id, shared by the popups of all windows; KvAddMenuImages fills it and
    // Populate reads it.
    std::map<UINT, QImage> images;
};

MenuTable& Table()
{
    static MenuTable* table = new MenuTable;  // lives until exit, for late destroys
    return *table;
}

// Null for a handle that is unknown or already destroyed, which is how the calls below check their
// arguments. The record sits behind a unique_ptr, so the pointer stays good while other menus are
// added, until Destroy takes this one.
MenuData* MenuDataOf(HMENU h)
{
    auto& m = Table().menus;
    const auto it = m.find(h);
    return it == m.end() ? nullptr : it->second.get();
}

HMENU NewMenu(bool popup)
{
    MenuTable& t = Table();
    t.next += 4;
    const HMENU h = reinterpret_cast<HMENU>(t.next);
    auto d = std::make_unique<MenuData>();
    d->isPopup = popup;
    t.menus[h] = std::move(d);
    return h;
}

// The item an id or position names: by command, the submenus are searched too.
struct Found {
    MenuData* menu = nullptr;
    HMENU handle = nullptr;
    size_t index = 0;
};

// By position only this menu is looked at. By command the search goes depth first through the
// submenus, and the result names the menu that really holds the item, so callers edit or erase it
// there. An empty result has a null menu.
Found FindItem(HMENU h, UINT item, UINT flags, int depth = 0)
{
    MenuData* d = MenuDataOf(h);
    // The depth limit ends the search in a menu that was put, directly or not, into itself.
    if (d == nullptr || depth > 32)
        return {};
    if ((flags & MF_BYPOSITION) != 0)
        return item < d->items.size() ? Found{d, h, item} : Found{};
    for (size_t i = 0; i < d->items.size(); ++i) {
        const MenuItemData& it = d->items[i];
        if (it.popup != nullptr) {
            // What lies inside a popup is tried before the popup's own handle. Handles begin above
            // 0xFFFF, so a 16-bit command id cannot be taken for one.
            if (Found f = FindItem(it.popup, item, flags, depth + 1); f.menu != nullptr)
                return f;
            // A popup may be named by its own handle, as Windows allows.
            if (reinterpret_cast<UINT_PTR>(it.popup) == item)
                return {d, h, i};
        } else if ((it.flags & MF_SEPARATOR) == 0 && it.id == item) {
            return {d, h, i};
        }
    }
    return {};
}

// Fills an item from the flags and id or popup of an append, insert or modify.
bool MakeItem(UINT flags, UINT_PTR idOrPopup, LPCWSTR text, MenuItemData& out)
{
    // The bits removed say how a call finds or treats an item and are no state of it. Left in,
    // they would come back from GetMenuState.
    out.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    out.popup = nullptr;
    out.id = 0;
    if ((flags & MF_POPUP) != 0) {
        out.popup = reinterpret_cast<HMENU>(idOrPopup);
        // A popup that is not a live menu fails the whole call, and the caller's menu stays as it
        // was.
        if (MenuDataOf(out.popup) == nullptr)
            return false;
        // A menu made by CreateMenu becomes a popup once it hangs below another one.
        MenuDataOf(out.popup)->isPopup = true;
    } else if ((flags & MF_SEPARATOR) == 0) {
        out.id = static_cast<UINT>(idOrPopup);
    }
    // For bitmap and owner-drawn items the text argument is not a string, so it must not be read
    // as one; such items keep an empty text.
    out.text = (flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) == 0 && text != nullptr ? text : L"";
    return true;
}

// Destroys a menu with all submenus below it, to the depth limit. A handle that is not in the
// table is passed over, so a popup that is already gone does no harm.
void Destroy(HMENU h, int depth = 0)
{
    auto& m = Table().menus;
    const auto it = m.find(h);
    if (it == m.end() || depth > 32)
        return;
    // The record leaves the table before its submenus are walked. A submenu that leads back to
    // this menu then finds no entry and the recursion ends. The local pointer keeps the items
    // alive for the loop.
    std::unique_ptr<MenuData> d = std::move(it->second);
    m.erase(it);
    for (const MenuItemData& item : d->items)
        if (item.popup != nullptr)
            Destroy(item.popup, depth + 1);
    // Without this, the destructor of the attached CMenu would still hold the handle of a menu
    // that is gone.
    if (d->permanent != nullptr)
        d->permanent->m_hMenu = nullptr;
    if (d->temporary != nullptr)
        d->temporary->m_hMenu = nullptr;
}

// Adds the items of a resource menu through AppendMenu, so they follow the same rules as items a
// program adds itself. MF_STRING is 0, and the state bits are simply or-ed onto it.
void FillFromResource(HMENU h, const std::vector<kvrc::MenuItem>& items)
{
    for (const auto& item : items) {
        UINT flags = MF_STRING;
        if (item.separator)
            flags = MF_SEPARATOR;
        if (item.checked)
            flags |= MF_CHECKED;
        if (item.grayed)
            flags |= MF_GRAYED;
        if (item.inactive)
            flags |= MF_DISABLED;
        if (item.menuBreak)
            flags |= MF_MENUBREAK;
        if (item.menuBarBreak)
            flags |= MF_MENUBARBREAK;
        if (item.help)
            flags |= MF_HELP;
        if (item.defaultItem)
            flags |= MF_DEFAULT;
        const std::wstring text = Utf8ToWide(item.text);
        if (item.popup && !item.separator) {
            const HMENU sub = NewMenu(true);
            // The submenu is filled before it is appended; from the append on it belongs to the
            // menu above it.
            FillFromResource(sub, item.items);
            AppendMenu(h, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
        } else {
            AppendMenu(h, flags, item.id, text.c_str());
        }
    }
}

// Whether a person could pick the item: no popup, no separator, neither grey nor disabled.
// ScriptedChoice holds scripted answers to it.
bool Chooseable(const MenuItemData& item)
{
    return item.popup == nullptr && (item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0;
}

// Asks the owner to update a popup before its items are read. The low word of lParam is the
// popup's position in its parent, the high word is 1 for a system menu. TPM_NONOTIFY suppresses
// it.
void SendInitPopup(HWND owner, HMENU popup, UINT pos, bool system, UINT flags)
{
    if (owner != nullptr && IsWindow(owner) && (flags & TPM_NONOTIFY) == 0)
        SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(pos, system ? 1 : 0));
}

// ---- the toolkit's side

QString MenuText(const std::wstring& text)
{
    // "\a" right-aligns the rest; the toolkit does that for a tab.
    std::wstring t = text;
    std::replace(t.begin(), t.end(), L'\b', L'\t');
    return kvwin::ToQ(t);
}

void Populate(QMenu* qmenu, HMENU h, HWND owner, UINT* chosen);

// The owner hears which item is highlighted (WM_MENUSELECT: command or
// position, flags, the menu), so its status bar can show the item's prompt.
void SendMenuSelect(HWND owner, UINT item, UINT flags, HMENU menu)
{
    if (owner != nullptr && IsWindow(owner))
        SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(item, flags), reinterpret_cast<LPARAM>(menu));
}

// The toolkit announces no hover over a disabled item; the pointer's moves
// over the menu tell of those, whose prompts the status bar shows as well.
class GreyItemWatch : public QObject {
public:
    // The menu is the watch's parent and deletes it, so the raw pointer to the menu does not
    // outlive it.
    GreyItemWatch(QMenu* menu, HWND owner) : QObject(menu), m_menu(menu), m_owner(owner) { menu->installEventFilter(this); }
    // Always answers false, so the menu still handles each move itself.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseMove)
            return false;
        QAction* a = m_menu->actionAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        // Only a change of item is reported, not each move within it. Separators carry no
        // kvSelectItem and stay silent; enabled items report through their hovered signal instead.
        if (a != m_last && a != nullptr && !a->isEnabled() && a->property("kvSelectItem").isValid())
            SendMenuSelect(m_owner, a->property("kvSelectItem").toUInt(), a->property("kvSelectFlags").toUInt(),
                           reinterpret_cast<HMENU>(a->property("kvSelectMenu").value<qulonglong>()));
        // Enabled items and empty places are remembered too, so coming back to a grey item reports
        // it again.
        m_last = a;
        return false;
    }

private:
    QMenu* m_menu;
    HWND m_owner;
    QAction* m_last = nullptr;
};

// Gives one item both ways to report itself: the hovered signal while it is enabled, and the
// properties that GreyItemWatch reads while it is not. The menu handle travels as a number,
// because a property holds a QVariant.
void SelectOnHover(QAction* a, HWND owner, UINT item, UINT flags, HMENU menu)
{
    QObject::connect(a, &QAction::hovered, a, [owner, item, flags, menu] { SendMenuSelect(owner, item, flags, menu); });
    a->setProperty("kvSelectItem", item);
    a->setProperty("kvSelectFlags", flags);
    a->setProperty("kvSelectMenu", QVariant::fromValue(static_cast<qulonglong>(reinterpret_cast<std::uintptr_t>(menu))));
}

void WatchGreyItems(QMenu* qmenu, HWND owner)
{
    // Populate runs at each opening of the same QMenu. The property keeps it from installing a
    // second watch, which would send WM_MENUSELECT twice.
    if (!qmenu->property("kvGreyWatch").isValid()) {
        qmenu->setProperty("kvGreyWatch", true);
        new GreyItemWatch(qmenu, owner);
    }
}

// A menu that closes says so with 0xFFFF flags and no menu.
void SelectNoneOnHide(QMenu* qmenu, HWND owner)
{
    QObject::connect(qmenu, &QMenu::aboutToHide, qmenu, [owner] { SendMenuSelect(owner, 0, 0xFFFF, nullptr); });
}

// The state sent with WM_MENUSELECT: a checked grey command gives MF_HILITE, MF_CHECKED and
// MF_GRAYED, and a popup adds MF_POPUP, which tells the owner to read the item number as a
// position.
UINT HighlightFlags(const MenuItemData& item)
{
    return MF_HILITE | (item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) | (item.popup != nullptr ? MF_POPUP : 0);
}

// A popup's items are read when it opens, after its owner updated them.
void AddPopup(QMenu* parent, const MenuItemData& item, UINT pos, HWND owner, UINT* chosen, bool system)
{
    // The submenu starts empty. The handle, not the record, is captured for later, so a popup
    // destroyed before it opens is looked up again and shows as empty.
    QMenu* sub = parent->addMenu(MenuText(item.text));
    sub->setEnabled((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
    const HMENU popup = item.popup;
    SelectOnHover(sub->menuAction(), owner, pos, HighlightFlags(item), item.popup);
    QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, popup, pos, owner, chosen, system] {
        // The order matters: the owner changes the records while it handles the message, and
        // Populate then copies the changed state.
        SendInitPopup(owner, popup, pos, system, 0);
        Populate(sub, popup, owner, chosen);
    });
}

// Rebuilds the Qt menu from the records of h. A non-null chosen receives the picked command, for
// TrackPopupMenu; a null one makes the pick a posted WM_COMMAND, for the menu bar. The same
// pointer is passed down to the submenus.
void Populate(QMenu* qmenu, HMENU h, HWND owner, UINT* chosen)
{
    // clear() drops the actions, but the QMenu objects of submenus are children and would pile up
    // with each opening. They are collected here, before new ones are added, so the loop below
    // cannot catch a new one.
    qmenu->clear();
    WatchGreyItems(qmenu, owner);
    // The submenus of the last opening go with their actions.
    for (QMenu* old : qmenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    MenuData* d = MenuDataOf(h);
    if (d == nullptr)
        return;
    const std::vector<MenuItemData> items = d->items;  // handlers may edit the menu
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItemData& item = items[i];
        if ((item.flags & MF_SEPARATOR) != 0) {
            qmenu->addSeparator();
            continue;
        }
        if (item.popup != nullptr) {
            AddPopup(qmenu, item, static_cast<UINT>(i), owner, chosen, false);
            continue;
        }
        QAction* a = qmenu->addAction(MenuText(item.text));
        a->setEnabled((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
        // Only checked items are made checkable. The tick mirrors the record; a click does not
        // change the record, that is left to the owner through CheckMenuItem.
        if ((item.flags & MF_CHECKED) != 0) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        const auto image = Table().images.find(item.id);
        if (image != Table().images.end())
            a->setIcon(QIcon(QPixmap::fromImage(image->second)));
        const UINT id = item.id;
        // A command reports its id and the menu it is in, where a popup reports its position.
        SelectOnHover(a, owner, id, HighlightFlags(item), h);
        // The handler captures plain values and not the item, since the copied vector is gone by
        // the time of the click. chosen must outlive the menu: TrackPopupMenu keeps it on its
        // stack while exec runs.
        QObject::connect(a, &QAction::triggered, a, [id, owner, chosen] {
            if (chosen != nullptr)
                *chosen = id;
            else if (IsWindow(owner))
                PostMessage(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        });
    }
}

// A button of a maximised child on the menu bar.
QToolButton* ChildButton(QWidget* parent, int hit, HWND child)
{
    auto* b = new QToolButton(parent);
    // With a menu height of 20 the glyph is 16 pixels and the button 18; the glyph does not go
    // below 10, however low the bar.
    const int size = std::max(GetSystemMetrics(SM_CYMENU) - 4, 10);
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    {
        // The painter lives in its own block because it has to finish before the pixmap is used
        // for the icon.
        QPainter p(&pm);
        kvwin::DrawCaptionGlyph(p, QRect(0, 0, size, size), hit, true);
    }
    b->setIcon(QIcon(pm));
    b->setIconSize(QSize(size, size));
    b->setAutoRaise(hit == HTSYSMENU);
    b->setFixedSize(size + 2, size + 2);
    b->setFocusPolicy(Qt::NoFocus);
    b->setProperty("kvHit", hit);
    // The child may have been destroyed since the button was made, so its handle is tested at the
    // click.
    QObject::connect(b, &QToolButton::clicked, b, [b, hit, child] {
        if (!IsWindow(child))
            return;
        if (hit == HTSYSMENU) {
            const QPoint below = b->mapToGlobal(QPoint(0, b->height()));
            kvwin::ShowSystemMenu(child, below.x(), below.y());
            return;
        }
        // The middle button, HTMAXBUTTON, restores, as the child is already maximised. The command
        // is posted, so the child acts on it after this click handler has returned and not while
        // the button is still in use.
        const UINT cmd = hit == HTCLOSE ? SC_CLOSE : hit == HTMINBUTTON ? SC_MINIMIZE : SC_RESTORE;
        PostMessage(child, WM_SYSCOMMAND, cmd, 0);
    });
    return b;
}

// The system-menu box at the left of the bar and the minimise, restore and
// close buttons at its right, while a child frame is maximised.
void ApplyChildButtons(HWND window, QMenuBar* bar)
{
    MenuTable& t = Table();
    HWND child = nullptr;
    // A recorded child that is no longer a window counts as none, which takes its buttons off the
    // bar.
    if (auto it = t.zoomedChild.find(window); it != t.zoomedChild.end())
        child = IsWindow(it->second) ? it->second : nullptr;
    QWidget* left = bar->cornerWidget(Qt::TopLeftCorner);
    QWidget* right = bar->cornerWidget(Qt::TopRightCorner);
    const QVariant key = QVariant::fromValue(static_cast<qulonglong>(reinterpret_cast<std::uintptr_t>(child)));
    // The buttons already belong to this child and stay. BuildBar comes here on each rebuild, and
    // without this test they would be replaced each time.
    if (left != nullptr && child != nullptr && left->property("kvChild") == key)
        return;
    for (QWidget* old : {left, right})
        if (old != nullptr) {
            // deleteLater waits for the event loop; hiding makes the old buttons disappear at
            // once.
            old->hide();
            old->deleteLater();
        }
    bar->setCornerWidget(nullptr, Qt::TopLeftCorner);
    bar->setCornerWidget(nullptr, Qt::TopRightCorner);
    if (child == nullptr)
        return;
    QToolButton* sys = ChildButton(bar, HTSYSMENU, child);
    // Only the left button carries the child's handle; the test above reads it from there for both
    // corners.
    sys->setProperty("kvChild", key);
    auto* box = new QWidget(bar);
    auto* lay = new QHBoxLayout(box);
    lay->setContentsMargins(0, 0, 2, 0);
    lay->setSpacing(0);
    lay->addWidget(ChildButton(box, HTMINBUTTON, child));
    lay->addWidget(ChildButton(box, HTMAXBUTTON, child));
    lay->addSpacing(2);
    lay->addWidget(ChildButton(box, HTCLOSE, child));
    bar->setCornerWidget(sys, Qt::TopLeftCorner);
    bar->setCornerWidget(box, Qt::TopRightCorner);
    // A widget added to a parent that is already visible stays hidden until it is shown
    // explicitly.
    sys->show();
    box->show();
}

// Makes the window's QMenuBar match the records of its menu: creates it on first use, removes it
// when the window has no live menu, and otherwise refills it. Only the top level is copied here,
// so a change to it needs DrawMenuBar to be seen, while popups read their items on opening.
void BuildBar(HWND window)
{
    kvwin::WndData* d = kvwin::Data(window);
    if (d == nullptr || d->widget == nullptr)
        return;
    MenuTable& t = Table();
    QPointer<QMenuBar>& bar = t.bars[window];
    // A handle whose menu was destroyed counts as no menu. The reference into the map is dead
    // after the erase, hence the return straight after it.
    if (d->menu == nullptr || MenuDataOf(d->menu) == nullptr) {
        if (bar != nullptr)
            bar->deleteLater();
        t.bars.erase(window);
        return;
    }
    if (bar == nullptr) {
        bar = new QMenuBar(d->widget);
        // Keeps the bar inside the window, where MenuBarHeight reserves its room, on desktops that
        // would show it elsewhere.
        bar->setNativeMenuBar(false);
        // The bar has the system's fixed height; Japanese faces are taller
        // than the toolkit's padding leaves room for.
        bar->setStyleSheet(QStringLiteral(
            "QMenuBar { padding: 0px; background: palette(window); }"
            "QMenuBar::item { padding: 1px 6px; background: palette(window); }"
            "QMenuBar::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
        bar->setAutoFillBackground(true);
        QFont font = bar->font();
        font.setPixelSize(12);
        bar->setFont(font);
    }
    bar->clear();
    // As in Populate, the submenus of the last build are children that clear() leaves behind.
    for (QMenu* old : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    const HMENU menu = d->menu;
    const std::vector<MenuItemData> items = MenuDataOf(menu)->items;
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItemData& item = items[i];
        if (item.popup != nullptr) {
            QMenu* sub = bar->addMenu(MenuText(item.text));
            sub->setEnabled((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
            const HMENU popup = item.popup;
            const UINT pos = static_cast<UINT>(i);
            SelectOnHover(sub->menuAction(), window, pos, HighlightFlags(item), menu);
            SelectNoneOnHide(sub, window);
            // Each bar popup is refilled on opening with a null chosen, so its commands are posted
            // to the window.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, popup, pos, window] {
                SendInitPopup(window, popup, pos, false, 0);
                Populate(sub, popup, window, nullptr);
            });
        } else if ((item.flags & MF_SEPARATOR) == 0) {
            // A command may sit directly on the bar and is posted without opening anything;
            // separators on the bar are left out.
            QAction* a = bar->addAction(MenuText(item.text));
            a->setEnabled((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
            const UINT id = item.id;
            QObject::connect(a, &QAction::triggered, a, [id, window] {
                if (IsWindow(window))
                    PostMessage(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
            });
        }
    }
    // The corner buttons come after the items but do not depend on them: a child maximised while
    // the window had no bar gets its buttons here.
    ApplyChildButtons(window, bar);
    bar->setGeometry(0, 0, d->widget->width(), kvwin::MenuBarHeight(d));
    bar->raise();
    bar->show();
}

std::wstring PlatformText(UINT id, const wchar_t* fallback)
{
    std::wstring text;
    return KvPlatformString(id, text) ? text : std::wstring(fallback);
}

}  // namespace

namespace kvwin {

// The height the bar takes from the window, or 0 where none is shown. A child window gets none
// whatever its menu field holds, and a destroyed menu does not count either.
int MenuBarHeight(const WndData* d)
{
    if (d == nullptr || (d->style & WS_CHILD) != 0 || d->menu == nullptr || ::MenuDataOf(d->menu) == nullptr)
        return 0;
    return GetSystemMetrics(SM_CYMENU);
}

// Records the maximised child of a frame, or forgets it for null. The record is kept even without
// a bar, and BuildBar applies it when one is made.
void SetMenuBarChildButtons(HWND frame, HWND child)
{
    MenuTable& t = Table();
    if (child != nullptr)
        t.zoomedChild[frame] = child;
    else
        t.zoomedChild.erase(frame);
    const auto it = t.bars.find(frame);
    if (it != t.bars.end() && it->second != nullptr)
        ApplyChildButtons(frame, it->second);
}

// Only the width follows the window; the items are not rebuilt.
void MenuBarResized(WndData* d)
{
    const auto it = Table().bars.find(d->handle);
    if (it != Table().bars.end() && it->second != nullptr && d->widget != nullptr)
        it->second->setGeometry(0, 0, d->widget->width(), MenuBarHeight(d));
}

}  // namespace kvwin

// ---- the Windows calls

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu)
{
    if (MenuDataOf(menu) == nullptr)
        return FALSE;
    // Submenus go too, so a popup that is to survive must be taken out with RemoveMenu first.
    Destroy(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return MenuDataOf(menu) != nullptr ? TRUE : FALSE; }

HMENU LoadMenu(HINSTANCE module, LPCWSTR name)
{
    // A numbered resource carries its id in the pointer value itself. A real string, or null, is
    // refused before anything reads it.
    if (name == nullptr || !IS_INTRESOURCE(name)) {
        SetLastError(1814);  // ERROR_RESOURCE_NAME_NOT_FOUND: menus are numbered here
        return nullptr;
    }
    kvrc::Menu resource;
    const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    if (!KvFindMenuResource(module, id, resource, KvResourceLanguage())) {
        SetLastError(1814);
        return nullptr;
    }
    const HMENU h = NewMenu(false);
    FillFromResource(h, resource.items);
    return h;
}

// Null for a position out of range and for an item without a submenu. The popup still belongs to
// the menu, so the caller must not destroy it while it hangs there.
HMENU GetSubMenu(HMENU menu, int pos)
{
    MenuData* d = MenuDataOf(menu);
    if (d == nullptr || pos < 0 || static_cast<size_t>(pos) >= d->items.size())
        return nullptr;
    return d->items[static_cast<size_t>(pos)].popup;
}

int GetMenuItemCount(HMENU menu)
{
    MenuData* d = MenuDataOf(menu);
    return d != nullptr ? static_cast<int>(d->items.size()) : -1;
}

// A popup has no command and gives -1, like a bad position; a separator gives 0.
UINT GetMenuItemID(HMENU menu, int pos)
{
    MenuData* d = MenuDataOf(menu);
    if (d == nullptr || pos < 0 || static_cast<size_t>(pos) >= d->items.size())
        return static_cast<UINT>(-1);
    const MenuItemData& item = d->items[static_cast<size_t>(pos)];
    return item.popup != nullptr ? static_cast<UINT>(-1) : item.id;
}

// The state bits of a command, or for a popup its low byte with the item count above it. The value
// -1 says that no such item exists.
UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    const Found f = FindItem(menu, item, flags);
    if (f.menu == nullptr)
        return static_cast<UINT>(-1);
    const MenuItemData& it = f.menu->items[f.index];
    UINT state = it.flags & 0xFFFF;
    if (it.popup != nullptr) {
        const int count = GetMenuItemCount(it.popup);
        // A plain popup with three items gives 0x0310: the count 3 in the high byte and MF_POPUP,
        // 0x10, in the low one.
        state = (state & 0xFF) | MF_POPUP | (static_cast<UINT>(std::max(count, 0)) << 8);
    }
    return state;
}

// Copies as much text as fits, ended by a zero, and returns the length without that zero. With
// room for 4 characters, "&File" comes out as "&Fi" and the result is 3.
int GetMenuString(HMENU menu, UINT item, LPWSTR buffer, int capacity, UINT flags)
{
    const Found f = FindItem(menu, item, flags);
    if (f.menu == nullptr) {
        if (buffer != nullptr && capacity > 0)
            buffer[0] = L'\0';
        return 0;
    }
    const std::wstring& text = f.menu->items[f.index].text;
    // Without a buffer the full length is returned, which CMenu::GetMenuString uses to size its
    // own.
    if (buffer == nullptr || capacity <= 0)
        return static_cast<int>(text.size());
    const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = L'\0';
    return static_cast<int>(n);
}

// On success a popup belongs to this menu and is destroyed with it. On failure nothing is taken
// over, and the popup stays with the caller.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text)
{
    MenuData* d = MenuDataOf(menu);
    MenuItemData item;
    if (d == nullptr || !MakeItem(flags, idOrPopup, text, item))
        return FALSE;
    d->items.push_back(std::move(item));
    return TRUE;
}

// The new item goes before the one named. By command that may be inside a submenu, and the item is
// then inserted in that submenu; a command that is not found fails and does not append.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text)
{
    MenuItemData item;
    if (MenuDataOf(menu) == nullptr || !MakeItem(flags, idOrPopup, text, item))
        return FALSE;
    if ((flags & MF_BYPOSITION) != 0) {
        MenuData* d = MenuDataOf(menu);
        // A position past the end (-1 too) appends, as Windows does.
        const size_t at = std::min(static_cast<size_t>(position), d->items.size());
        d->items.insert(d->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
        return TRUE;
    }
    const Found f = FindItem(menu, position, MF_BYCOMMAND);
    if (f.menu == nullptr)
        return FALSE;
    f.menu->items.insert(f.menu->items.begin() + static_cast<std::ptrdiff_t>(f.index), std::move(item));
    return TRUE;
}

// Replaces the whole item, state included: a tick or grey state is lost unless the new flags carry
// it. The item is looked up before the new one is built, and a failure of either leaves the menu
// unchanged.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text)
{
    const Found f = FindItem(menu, position, flags);
    MenuItemData item;
    if (f.menu == nullptr || !MakeItem(flags, idOrPopup, text, item))
        return FALSE;
    MenuItemData& old = f.menu->items[f.index];
    // The popup an item held goes when the item no longer holds it.
    if (old.popup != nullptr && old.popup != item.popup)
        Destroy(old.popup);
    old = std::move(item);
    return TRUE;
}

// Takes the item out but leaves its popup alive. The popup then belongs to the caller, who
// attaches it elsewhere or destroys it; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    const Found f = FindItem(menu, position, flags);
    if (f.menu == nullptr)
        return FALSE;
    f.menu->items.erase(f.menu->items.begin() + static_cast<std::ptrdiff_t>(f.index));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    const Found f = FindItem(menu, position, flags);
    if (f.menu == nullptr)
        return FALSE;
    // The handle is read before the erase, since the item is gone afterwards. The popup is
    // destroyed once no item points to it any more.
    const HMENU popup = f.menu->items[f.index].popup;
    f.menu->items.erase(f.menu->items.begin() + static_cast<std::ptrdiff_t>(f.index));
    if (popup != nullptr)
        Destroy(popup);
    return TRUE;
}

// One argument does two jobs: its MF_BYPOSITION bit says how to find the item, its MF_CHECKED bit
// is the new state. The result is the state before, 0 or MF_CHECKED.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check)
{
    const Found f = FindItem(menu, item, check);
    if (f.menu == nullptr)
        return static_cast<DWORD>(-1);
    UINT& flags = f.menu->items[f.index].flags;
    const DWORD previous = flags & MF_CHECKED;
    flags = (flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

// MF_GRAYED and MF_DISABLED are replaced together, so MF_ENABLED, which is 0, clears both. The
// result is the old pair of bits, where 0 means it was enabled, and -1 that there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    const Found f = FindItem(menu, item, enable);
    if (f.menu == nullptr)
        return -1;
    UINT& flags = f.menu->items[f.index].flags;
    const BOOL previous = static_cast<BOOL>(flags & (MF_GRAYED | MF_DISABLED));
    flags = (flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

// Ticks one item of a range and unticks the others. With 10 to 12 and check 11, items 10 and 12
// lose the tick and 11 gets it. Numbers without an item are skipped, and the result is TRUE only
// if the item to tick was found.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    bool found = false;
    // The second condition stops the loop when last is the highest UINT: the increment wraps to 0,
    // which is below a first that is not 0.
    for (UINT i = first; i <= last && i >= first; ++i) {
        const Found f = FindItem(menu, i, flags);
        if (f.menu == nullptr)
            continue;
        UINT& state = f.menu->items[f.index].flags;
        state = i == check ? (state | MF_CHECKED) : (state & ~MF_CHECKED);
        found = found || i == check;
    }
    return found ? TRUE : FALSE;
}

// A child window has no menu here, whatever its menu field holds.
HMENU GetMenu(HWND window)
{
    kvwin::WndData* d = kvwin::Data(window);
    if (d == nullptr || (d->style & WS_CHILD) != 0)
        return nullptr;
    return d->menu;
}

// Null takes the menu away. The menu that was set before is not destroyed and stays with the
// caller.
BOOL SetMenu(HWND window, HMENU menu)
{
    kvwin::WndData* d = kvwin::Data(window);
    if (d == nullptr || (d->style & WS_CHILD) != 0 || (menu != nullptr && MenuDataOf(menu) == nullptr))
        return FALSE;
    // The height is read before the menu field changes, because it is worked out from that field.
    // Replacing one menu by another leaves it equal, and no WM_SIZE is sent.
    const int before = kvwin::MenuBarHeight(d);
    d->menu = menu;
    BuildBar(window);
    const int after = kvwin::MenuBarHeight(d);
    if (before != after) {
        // The window keeps its size; the client area gives the bar its room.
        kvwin::SyncWidgetGeometry(d);
        const QMargins m = kvwin::NcInsets(d);
        // The message carries the client size: a window of 400 by 300 with insets of 4 left, right
        // and below and 42 above reports 392 by 254.
        SendMessage(window, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(d->rect->width() - m.left() - m.right(), d->rect->height() - m.top() - m.bottom()));
    }
    return TRUE;
}

// Needed after the top level of a set menu was edited, because those calls change only the records
// and not the bar on the screen.
BOOL DrawMenuBar(HWND window)
{
    kvwin::WndData* d = kvwin::Data(window);
    if (d == nullptr || (d->style & WS_CHILD) != 0)
        return FALSE;
    BuildBar(window);
    return TRUE;
}

// The menu is built at the first request and kept, so what a program adds to it is there the next
// time. With revert it is destroyed and null returned; the next plain call builds the standard one
// again. The table keeps the menu, and callers only borrow it.
HMENU GetSystemMenu(HWND window, BOOL revert)
{
    if (!IsWindow(window))
        return nullptr;
    MenuTable& t = Table();
    // Menus of windows that are gone go first.
    for (auto it = t.systemMenus.begin(); it != t.systemMenus.end();) {
        if (!IsWindow(it->first)) {
            DestroyMenu(it->second);
            it = t.systemMenus.erase(it);
        } else {
            ++it;
        }
    }
    const auto found = t.systemMenus.find(window);
    if (revert) {
        if (found != t.systemMenus.end()) {
            DestroyMenu(found->second);
            t.systemMenus.erase(found);
        }
        return nullptr;
    }
    if (found != t.systemMenus.end())
        return found->second;
    const HMENU menu = NewMenu(true);
    AppendMenu(menu, MF_STRING, SC_RESTORE, PlatformText(IDS_KV_SC_RESTORE, L"&Restore").c_str());
    AppendMenu(menu, MF_STRING, SC_MOVE, PlatformText(IDS_KV_SC_MOVE, L"&Move").c_str());
    AppendMenu(menu, MF_STRING, SC_SIZE, PlatformText(IDS_KV_SC_SIZE, L"&Size").c_str());
    AppendMenu(menu, MF_STRING, SC_MINIMIZE, PlatformText(IDS_KV_SC_MINIMIZE, L"Mi&nimize").c_str());
    AppendMenu(menu, MF_STRING, SC_MAXIMIZE, PlatformText(IDS_KV_SC_MAXIMIZE, L"Ma&ximize").c_str());
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    // Decided once, when the menu is built; the text after the tab is the key shown at the right.
    if (kvwin::IsMdiChildFrame(kvwin::Data(window))) {
        // A child frame closes with Ctrl+F4 and hands over to the next one.
        AppendMenu(menu, MF_STRING, SC_CLOSE, PlatformText(IDS_KV_SC_CLOSE_CHILD, L"&Close\tCtrl+F4").c_str());
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING, SC_NEXTWINDOW, PlatformText(IDS_KV_SC_NEXTWINDOW, L"Nex&t\tCtrl+F6").c_str());
    } else {
        AppendMenu(menu, MF_STRING, SC_CLOSE, PlatformText(IDS_KV_SC_CLOSE, L"&Close\tAlt+F4").c_str());
    }
    t.systemMenus[window] = menu;
    return menu;
}

namespace {

// The scripted user's choice, made the way a person makes it: each popup on
// the way is opened (and updated by its owner) first; a grey or missing
// item cannot be chosen.
UINT ScriptedChoice(const KvPopupMenuAnswer& answer, HMENU menu, HWND owner, UINT flags)
{
    // Command 0 stands for dismissing the menu, without a message.
    if (!answer.byPosition && answer.command == 0)
        return 0;
    HMENU current = menu;
    if (answer.byPosition) {
        // Each step but the last must be an open popup. The path 2, 0 opens the popup at position
        // 2 and picks the first item in it; an empty path, or one that ends on a popup, picks
        // nothing.
        for (size_t step = 0; step < answer.path.size(); ++step) {
            MenuData* d = MenuDataOf(current);
            const int pos = answer.path[step];
            if (d == nullptr || pos < 0 || static_cast<size_t>(pos) >= d->items.size())
                break;
            // A copy, because the owner may edit the menu while it handles the message sent below.
            const MenuItemData item = d->items[static_cast<size_t>(pos)];
            if (item.popup != nullptr && step + 1 < answer.path.size()) {
                if ((item.flags & (MF_GRAYED | MF_DISABLED)) != 0)
                    break;
                SendInitPopup(owner, item.popup, static_cast<UINT>(pos), false, flags);
                current = item.popup;
                continue;
            }
            if (step + 1 == answer.path.size() && Chooseable(item))
                return item.id;
            break;
        }
        std::cerr << "popup menu: the scripted position cannot be chosen; the menu was dismissed\n";
        return 0;
    }
    // By command: open the popups that lead to it.
    for (int depth = 0; depth < 32; ++depth) {
        MenuData* d = MenuDataOf(current);
        if (d == nullptr)
            break;
        bool descended = false;
        for (size_t i = 0; i < d->items.size() && !descended; ++i) {
            const MenuItemData item = d->items[i];
            if (item.popup == nullptr) {
                if ((item.flags & MF_SEPARATOR) == 0 && item.id == answer.command) {
                    if (Chooseable(item))
                        return item.id;
                    std::cerr << "popup menu: command " << answer.command
                              << " is grey or disabled; the menu was dismissed\n";
                    return 0;
                }
                continue;
            }
            // Looks ahead, so that only popups that lead to the command are opened. A grey one on
            // the way ends the search, as a person could not open it either.
            if (FindItem(item.popup, answer.command, MF_BYCOMMAND).menu != nullptr) {
                if ((item.flags & (MF_GRAYED | MF_DISABLED)) != 0)
                    break;
                SendInitPopup(owner, item.popup, static_cast<UINT>(i), false, flags);
                current = item.popup;
                descended = true;
            }
        }
        if (!descended)
            break;
    }
    std::cerr << "popup menu: command " << answer.command << " is not in the menu; the menu was dismissed\n";
    return 0;
}

}  // namespace

// The owner hears of the menu loop's start, then updates the popup, and only then is a choice
// made: by the scripted answer if there is one, by a person through the toolkit, or not at all
// when unattended. The end of the loop is announced before the command is posted.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (MenuDataOf(menu) == nullptr || !IsWindow(owner))
        return FALSE;
    SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendInitPopup(owner, menu, 0, false, flags);
    UINT chosen = 0;
    KvPopupMenuAnswer answer;
    CScriptedUserHook* hook = CScriptedUserHook::Current();
    // The hook sees the menu after the owner updated it and before its answer is asked for.
    if (hook != nullptr)
        hook->PopupMenuShown(menu, owner);
    if (hook != nullptr && hook->NextPopupMenuAnswer(answer)) {
        // The messages and the hook above run other code, which may have destroyed the menu in
        // between.
        if (MenuDataOf(menu) != nullptr)
            chosen = ScriptedChoice(answer, menu, owner, flags);
    } else if (!KvIsUnattended()) {
        kvwin::EnsureApp();
        QMenu qmenu;
        Populate(&qmenu, menu, owner, &chosen);
        SelectNoneOnHide(&qmenu, owner);
        // exec returns when the menu has closed; a pick in it or in a submenu has by then been
        // written to chosen.
        qmenu.exec(QPoint(x, y));
    } else {
        std::cerr << "popup menu needs a user and nobody is there to answer: dismissed\n";
    }
    if (IsWindow(owner))
        SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    if (chosen == 0)
        return 0;
    // With TPM_RETURNCMD the result is the command itself and nothing is posted, so the caller
    // acts on it alone.
    if ((flags & TPM_RETURNCMD) != 0)
        return static_cast<BOOL>(chosen);
    if (IsWindow(owner))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}

// ---- menu images

BOOL KvAddMenuImages(UINT toolBarId, HINSTANCE module)
{
    kvrc::ToolBar bar;
    if (!KvFindToolBarResource(module, toolBarId, bar) || bar.buttonWidth <= 0 || bar.buttonHeight <= 0)
        return FALSE;
    const std::string_view bytes = KvFindResourceImage(module, KvImageKind::Bitmap, toolBarId);
    if (bytes.empty())
        return FALSE;
    kvwin::EnsureApp();
    QImage strip;
    if (!strip.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
        return FALSE;
    int cell = 0;
    for (const std::uint32_t command : bar.buttons) {
        // A button with command 0 takes no picture from the strip. For buttons 10, 0, 11 of width
        // 16, command 11 gets cell 1, which starts at x 16.
        if (command == 0)
            continue;
        const QRect r(cell * bar.buttonWidth, 0, bar.buttonWidth, bar.buttonHeight);
        ++cell;
        // QRect::right() is the last column inside, so a cell that ends exactly at the strip's
        // edge still passes.
        if (r.right() >= strip.width() || r.bottom() >= strip.height())
            break;  // a strip shorter than the bar: the rest have no picture
        Table().images[command] = strip.copy(r);
    }
    return TRUE;
}

BOOL KvHasMenuImage(UINT command) { return Table().images.count(command) != 0 ? TRUE : FALSE; }

void KvClearMenuImages() { Table().images.clear(); }

// ---- CMenu

struct KvMenuAccess {
    // Marks a wrapper that does not own its menu, so that its destructor leaves the handle alone.
    static void SetTemporary(CMenu& m) { m.m_temporary = true; }
};

// An ordinary CMenu owns its menu and destroys it here; Detach first if the menu is to live on.
// The back pointer is cleared beforehand, so Destroy does not reach into this object.
CMenu::~CMenu()
{
    if (m_temporary)
        return;
    if (m_hMenu != nullptr) {
        if (MenuData* d = MenuDataOf(m_hMenu); d != nullptr && d->permanent == this)
            d->permanent = nullptr;
        ::DestroyMenu(m_hMenu);
    }
}

// An attached wrapper is preferred. Otherwise one temporary is made and used again for later
// calls; the pointer is good until the menu is destroyed and must not be deleted by the caller.
CMenu* CMenu::FromHandle(HMENU hMenu)
{
    MenuData* d = MenuDataOf(hMenu);
    if (d == nullptr)
        return nullptr;
    if (d->permanent != nullptr)
        return d->permanent;
    if (d->temporary == nullptr) {
        d->temporary = std::make_unique<CMenu>();
        d->temporary->m_hMenu = hMenu;
        KvMenuAccess::SetTemporary(*d->temporary);
    }
    return d->temporary.get();
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
    MenuData* d = MenuDataOf(hMenu);
    return d != nullptr ? d->permanent : nullptr;
}

// Refuses an unknown handle and an object that already holds one. From here on the menu goes when
// this object goes.
BOOL CMenu::Attach(HMENU hMenu)
{
    MenuData* d = MenuDataOf(hMenu);
    if (d == nullptr || m_hMenu != nullptr)
        return FALSE;
    m_hMenu = hMenu;
    d->permanent = this;
    return TRUE;
}

// Gives the handle and the duty to destroy it back to the caller.
HMENU CMenu::Detach()
{
    const HMENU h = m_hMenu;
    if (MenuData* d = MenuDataOf(h); d != nullptr && d->permanent == this)
        d->permanent = nullptr;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT nIDResource) { return Attach(::LoadMenu(nullptr, MAKEINTRESOURCE(nIDResource))); }
BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) { return Attach(::LoadMenu(nullptr, lpszResourceName)); }

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
        return FALSE;
    // Detaching first leaves this object empty whatever the call returns, so it can take another
    // menu.
    return ::DestroyMenu(Detach());
}

CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
// For an unknown menu the -1 becomes the highest UINT.
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The first call measures and the second copies, with one more place for the ending zero. If
    // the item does not exist, n is 0 and the string becomes empty.
    const int n = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    std::vector<wchar_t> buffer(static_cast<size_t>(n) + 1);
    ::GetMenuString(m_hMenu, nIDItem, buffer.data(), n + 1, nFlags);
    rString = buffer.data();
    return n;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, lpRect);
}

// ---- the window's menu

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu != nullptr ? pMenu->GetSafeHmenu() : nullptr); }

void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

// ---- accelerator tables

namespace {

struct AccelTableData {
    std::vector<ACCEL> keys;
};

// Tables live until destroyed; a handle is the table's address, checked
// against the set before use.
struct AccelRegistry {
    std::mutex mutex;
    std::map<HACCEL, std::unique_ptr<AccelTableData>> tables;
};

AccelRegistry& Accels()
{
    // Never destroyed: templates of the global application object destroy
    // their tables after every function's static is gone.
    static auto* r = new AccelRegistry;
    return *r;
}

// The address is taken before the table moves into the map; moving the unique_ptr does not move
// the table, so the handle stays right.
HACCEL RegisterAccelTable(std::vector<ACCEL> keys)
{
    auto table = std::make_unique<AccelTableData>();
    table->keys = std::move(keys);
    const auto h = reinterpret_cast<HACCEL>(table.get());
    AccelRegistry& r = Accels();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.tables[h] = std::move(table);
    return h;
}

// Returns a copy made under the lock, so the caller can go through the keys without holding it,
// even if the table is destroyed meanwhile. An unknown handle gives no keys.
std::vector<ACCEL> AccelKeysOf(HACCEL h)
{
    AccelRegistry& r = Accels();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto it = r.tables.find(h);
    return it != r.tables.end() ? it->second->keys : std::vector<ACCEL>();
}

bool AccelKeyHeld(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

HACCEL LoadAccelerators(HINSTANCE module, LPCWSTR name)
{
    if (!IS_INTRESOURCE(name))
        return nullptr;  // tables are found by number only
    kvrc::AcceleratorTable table;
    if (!KvFindAcceleratorResource(module, static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)), table))
        return nullptr;
    std::vector<ACCEL> keys;
    for (const auto& k : table.keys)
        keys.push_back(ACCEL{static_cast<BYTE>(k.flags), static_cast<WORD>(k.key), static_cast<WORD>(k.cmd)});
    return RegisterAccelTable(std::move(keys));
}

HACCEL CreateAcceleratorTable(const ACCEL* keys, int count)
{
    if (keys == nullptr || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return RegisterAccelTable(std::vector<ACCEL>(keys, keys + count));
}

// Without an output array the number of keys is returned. Otherwise at most capacity keys are
// copied, and a negative capacity copies none and returns 0.
int CopyAcceleratorTable(HACCEL h, ACCEL* out, int capacity)
{
    const std::vector<ACCEL> keys = AccelKeysOf(h);
    if (out == nullptr)
        return static_cast<int>(keys.size());
    const int n = std::min(capacity, static_cast<int>(keys.size()));
    for (int i = 0; i < n; ++i)
        out[i] = keys[static_cast<std::size_t>(i)];
    return std::max(n, 0);
}

BOOL DestroyAcceleratorTable(HACCEL h)
{
    AccelRegistry& r = Accels();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.tables.erase(h) != 0 ? TRUE : FALSE;
}

// Finds the command of the first entry that fits the message, or 0, without sending anything;
// TranslateAccelerator does the sending.
UINT KvAcceleratorCommand(HACCEL h, const MSG* msg)
{
    if (msg == nullptr)
        return 0;
    const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    const bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyDown && !character)
        return 0;
    const std::vector<ACCEL> keys = AccelKeysOf(h);
    if (keys.empty())
        return 0;
    // Alt shows in the message itself (context bit) as well as in the key state.
    const bool alt = AccelKeyHeld(VK_MENU) || ((msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSCHAR) &&
                                      (msg->lParam & (1L << 29)) != 0);
    const bool shift = AccelKeyHeld(VK_SHIFT);
    const bool control = AccelKeyHeld(VK_CONTROL);
    for (const ACCEL& a : keys) {
        if ((a.fVirt & FVIRTKEY) != 0) {
            if (!keyDown || a.key != static_cast<WORD>(msg->wParam))
                continue;
            // Modifiers must match exactly, so an entry for Ctrl+S does not answer to
            // Ctrl+Shift+S.
            if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != control ||
                ((a.fVirt & FALT) != 0) != alt)
                continue;
            return a.cmd;
        }
        // A character entry answers to WM_CHAR and WM_SYSCHAR only. Just Alt is compared, as Shift
        // and Ctrl have already shaped the character.
        if (!character || a.key != static_cast<WORD>(msg->wParam) || ((a.fVirt & FALT) != 0) != alt)
            continue;
        return a.cmd;
    }
    return 0;
}

int TranslateAccelerator(HWND hWnd, HACCEL h, const MSG* msg)
{
    if (!IsWindow(hWnd))
        return 0;
    const UINT cmd = KvAcceleratorCommand(h, msg);
    if (cmd == 0)
        return 0;
    // The 1 in the high word marks an accelerator, where menu choices carry 0. The command is sent
    // and so handled before the return; the 1 returned tells the loop that the key is used up.
    SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
    return 1;
}
