/*
 * Drives the toolkit menus that belong to a window handle, and reads menus, windows and drop-down
 * items back as PNG files or pixels. Opening a popup returns at once, so events are processed
 * after showing or hiding one and before taking a picture, which lets handlers and repaints run.
 * Choosing a command first searches the platform's menu for the positions leading to it, then
 * walks the toolkit's menus along those positions.
 */
#include "platform/testing/ScriptedMenu.h"

#include <QAction>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <vector>

#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"

namespace {

QMenuBar* BarOf(HWND window)
{
    // Only top-level widgets are compared, so the handle of a child window finds no bar.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const QVariant v = w->property("kvHwnd");
        if (v.isValid() && reinterpret_cast<HWND>(v.value<qulonglong>()) == window)
            return w->findChild<QMenuBar*>();
    }
    return nullptr;
}

// The menu-bar popup at that place, shown under the bar as a click on its
// title shows it; null when the window has no such popup.
QMenu* OpenBarPopup(HWND window, int popup)
{
    QMenuBar* bar = BarOf(window);
    if (bar == nullptr || popup < 0 || popup >= bar->actions().size())
        return nullptr;
    QMenu* menu = bar->actions().at(popup)->menu();
    // A popup that is already open is left as it is, so highlighting several items in turn does
    // not reopen it.
    if (menu != nullptr && !menu->isVisible())
        menu->popup(bar->mapToGlobal(QPoint(0, bar->height())));
    return menu;
}

}  // namespace

BOOL KvScriptedMenuHighlight(HWND window, int popup, int item)
{
    QMenu* menu = OpenBarPopup(window, popup);
    if (menu == nullptr)
        return FALSE;
    const QList<QAction*> items = menu->actions();
    if (item < 0 || item >= items.size())
        return FALSE;
    menu->setActiveAction(items.at(item));
    QCoreApplication::processEvents();
    return TRUE;
}

// The positions that lead from popup to the item of command: its own items
// first, then those of its nested popups in order.
static bool PathTo(HMENU popup, UINT command, std::vector<int>& path)
{
    // Two passes put direct items ahead of nested ones: a command present both at position 5 here
    // and inside a submenu at position 1 gives {5}, not {1, ...}. Popups are skipped in the first
    // pass because they have no command of their own to compare.
    const int count = ::GetMenuItemCount(popup);
    for (int k = 0; k < count; ++k)
        if (::GetSubMenu(popup, k) == nullptr && ::GetMenuItemID(popup, k) == command) {
            path.push_back(k);
            return true;
        }
    for (int k = 0; k < count; ++k)
        if (const HMENU sub = ::GetSubMenu(popup, k)) {
            // The position is added before the descent and taken back when the branch fails, so
            // path is unchanged after a false return. A command at position 2 of the submenu at
            // position 3 gives {3, 2}.
            path.push_back(k);
            if (PathTo(sub, command, path))
                return true;
            path.pop_back();
        }
    return false;
}

BOOL KvScriptedMenuChoose(HWND window, UINT command)
{
    QMenuBar* bar = BarOf(window);
    const HMENU menu = ::GetMenu(window);
    if (bar == nullptr || menu == nullptr)
        return FALSE;
    // The bar shows the menu's popups and items in order, without its separators.
    int shown = -1;
    // The counter shown follows the bar's actions while i follows the platform menu. With a popup,
    // a separator and a popup at i = 0, 1, 2, the last one is action 1. A plain item on the bar
    // also advances the counter, though it is never searched.
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        const HMENU popup = ::GetSubMenu(menu, i);
        if (popup == nullptr && ::GetMenuItemID(menu, i) == 0)
            continue;
        ++shown;
        if (popup == nullptr)
            continue;
        std::vector<int> path;
        if (!PathTo(popup, command, path) || shown >= bar->actions().size())
            continue;
        QMenu* qmenu = bar->actions().at(shown)->menu();
        if (qmenu == nullptr)
            return FALSE;
        // Each popup on the way opens, so its owner greys or enables its items.
        std::vector<QMenu*> opened;
        QPoint at = bar->mapToGlobal(QPoint(0, bar->height()));
        QAction* item = nullptr;
        // The path was counted in the platform menu with separators included, so each toolkit menu
        // must hold its actions at the same positions. The walk ends with item still null if a
        // position is out of range or an action on the way has no submenu.
        for (size_t level = 0; level < path.size() && qmenu != nullptr; ++level) {
            qmenu->popup(at);
            opened.push_back(qmenu);
            QCoreApplication::processEvents();
            const QList<QAction*> items = qmenu->actions();
            QAction* a = path[level] < items.size() ? items.at(path[level]) : nullptr;
            if (level + 1 == path.size()) {
                item = a;
                break;
            }
            // The next popup opens at the right edge of this one, at the same height.
            at += QPoint(qmenu->width(), 0);
            qmenu = a != nullptr ? a->menu() : nullptr;
        }
        // Read only after the popups have opened and events have run, so the state set by the
        // owner's update handlers is what counts.
        const bool chosen = item != nullptr && item->isEnabled();
        if (chosen)
            opened.back()->setActiveAction(item);
        // Innermost popup first, so that no submenu outlives its parent on screen. All are hidden
        // before the trigger, so the command does not start under an open menu, and they are
        // hidden as well when the item is grey.
        for (auto m = opened.rbegin(); m != opened.rend(); ++m)
            (*m)->hide();
        if (chosen)
            item->trigger();
        QCoreApplication::processEvents();
        return chosen ? TRUE : FALSE;
    }
    return FALSE;
}

void KvScriptedMenuClose(HWND window)
{
    if (QMenuBar* bar = BarOf(window))
        for (QAction* a : bar->actions())
            if (a->menu() != nullptr && a->menu()->isVisible())
                a->menu()->hide();
    QCoreApplication::processEvents();
}

BOOL KvScriptedMenuPicture(HWND window, int popup, const char* path)
{
    // The path is checked before the popup opens, so a null path leaves no menu on screen.
    QMenu* menu = path != nullptr ? OpenBarPopup(window, popup) : nullptr;
    if (menu == nullptr)
        return FALSE;
    // The owner's handlers may change items as the popup opens; they must run before the grab for
    // the picture to show the result.
    QCoreApplication::processEvents();
    const bool saved = menu->grab().save(QString::fromUtf8(path), "PNG");
    menu->hide();
    QCoreApplication::processEvents();
    return saved ? TRUE : FALSE;
}

BOOL KvScriptedWindowPicture(HWND window, const char* path)
{
    kvwin::WndData* d = kvwin::Data(window);
    if (d == nullptr || d->widget == nullptr || path == nullptr)
        return FALSE;
    QCoreApplication::processEvents();
    return d->widget->grab().save(QString::fromUtf8(path), "PNG") ? TRUE : FALSE;
}

BOOL KvScriptedWindowPixels(HWND window, std::vector<COLORREF>& pixels, int& width, int& height)
{
    // The outputs are reset before any check, so a failed call leaves no pixels and a size of 0 by
    // 0.
    pixels.clear();
    width = height = 0;
    kvwin::WndData* d = kvwin::Data(window);
    if (d == nullptr || d->widget == nullptr)
        return FALSE;
    QCoreApplication::processEvents();
    QWidget* w = d->widget;
    // For a scroll area only the viewport is grabbed, which leaves out its frame and scroll bars.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        w = area->viewport();
    // Width and height come from the image, not the widget, as a scaled display yields more pixels
    // than the widget's logical size. The pixel at x, y ends up at index y * width + x.
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    width = image.width();
    height = image.height();
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb c = image.pixel(x, y);
            pixels.push_back(RGB(qRed(c), qGreen(c), qBlue(c)));
        }
    return TRUE;
}

BOOL KvScriptedComboItemPixels(HWND combo, int index, std::vector<COLORREF>& pixels, int& width, int& height)
{
    pixels.clear();
    width = height = 0;
    kvwin::WndData* d = IsWindow(combo) ? kvwin::Data(combo) : nullptr;
    auto* c = d != nullptr ? qobject_cast<QComboBox*>(d->widget.data()) : nullptr;
    QAbstractItemView* view = c != nullptr ? c->view() : nullptr;
    if (view == nullptr || !view->isVisible() || index < 0 || index >= c->count())
        return FALSE;
    QCoreApplication::processEvents();
    // The index uses the combo's own column and root, since its model may have several columns or
    // show only a branch.
    const QModelIndex at = c->model()->index(index, c->modelColumn(), c->rootModelIndex());
    // An item scrolled out of sight has its rectangle outside the viewport, so it is brought into
    // view before the rectangle is read.
    view->scrollTo(at);
    const QRect item = view->visualRect(at);
    if (!item.isValid())
        return FALSE;
    const QImage image = view->viewport()->grab(item).toImage().convertToFormat(QImage::Format_RGB32);
    width = image.width();
    height = image.height();
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb p = image.pixel(x, y);
            pixels.push_back(RGB(qRed(p), qGreen(p), qBlue(p)));
        }
    return TRUE;
}
