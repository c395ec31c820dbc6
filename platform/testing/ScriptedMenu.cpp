#include "platform/testing/ScriptedMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "platform/win/WinApi.h"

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

void KvScriptedMenuClose(HWND window)
{
    if (QMenuBar* bar = BarOf(window))
        for (QAction* a : bar->actions())
            if (a->menu() != nullptr && a->menu()->isVisible())
                a->menu()->hide();
    QCoreApplication::processEvents();
}
