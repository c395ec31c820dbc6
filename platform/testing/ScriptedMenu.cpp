#include "platform/testing/ScriptedMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"

namespace {

QMenuBar* BarOf(HWND window)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const QVariant v = w->property("kvHwnd");
        if (v.isValid() && reinterpret_cast<HWND>(v.value<qulonglong>()) == window)
            return w->findChild<QMenuBar*>();
    }
    return nullptr;
}

}  // namespace

BOOL KvScriptedMenuHighlight(HWND window, int popup, int item)
{
    QMenuBar* bar = BarOf(window);
    if (bar == nullptr || popup < 0 || popup >= bar->actions().size())
        return FALSE;
    QMenu* menu = bar->actions().at(popup)->menu();
    if (menu == nullptr)
        return FALSE;
    if (!menu->isVisible())
        menu->popup(bar->mapToGlobal(QPoint(0, bar->height())));
    const QList<QAction*> items = menu->actions();
    if (item < 0 || item >= items.size())
        return FALSE;
    menu->setActiveAction(items.at(item));
    QCoreApplication::processEvents();
    return TRUE;
}

BOOL KvScriptedMenuChoose(HWND window, UINT command)
{
    QMenuBar* bar = BarOf(window);
    const HMENU menu = ::GetMenu(window);
    if (bar == nullptr || menu == nullptr)
        return FALSE;
    // The bar shows the menu's popups and items in order, without its separators.
    int shown = -1;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        const HMENU popup = ::GetSubMenu(menu, i);
        if (popup == nullptr && ::GetMenuItemID(menu, i) == 0)
            continue;
        ++shown;
        if (popup == nullptr)
            continue;
        int at = -1;
        for (int k = 0; k < ::GetMenuItemCount(popup) && at < 0; ++k)
            if (::GetMenuItemID(popup, k) == command)
                at = k;
        if (at < 0 || shown >= bar->actions().size())
            continue;
        QMenu* qmenu = bar->actions().at(shown)->menu();
        if (qmenu == nullptr)
            return FALSE;
        qmenu->popup(bar->mapToGlobal(QPoint(0, bar->height())));
        QCoreApplication::processEvents();
        const QList<QAction*> items = qmenu->actions();
        QAction* item = at < items.size() ? items.at(at) : nullptr;
        const bool chosen = item != nullptr && item->isEnabled();
        if (chosen)
            qmenu->setActiveAction(item);
        qmenu->hide();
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
    QMenuBar* bar = BarOf(window);
    if (bar == nullptr || popup < 0 || popup >= bar->actions().size() || path == nullptr)
        return FALSE;
    QMenu* menu = bar->actions().at(popup)->menu();
    if (menu == nullptr)
        return FALSE;
    if (!menu->isVisible())
        menu->popup(bar->mapToGlobal(QPoint(0, bar->height())));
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
