/*
 * Waits, on timers, for a QMessageBox to become the active modal window, notes its buttons and
 * icon, then answers it. Ask before the box opens, because the box's own event loop runs the
 * timers. Only the address of the result struct is kept, so it must outlive the search.
 */
#include "platform/testing/ScriptedAttendance.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

namespace {

bool HasVisiblePixels(const QPixmap& pm)
{
    const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0)
                return true;
    return false;
}

CString FromQ(const QString& s)
{
    const std::wstring w = s.toStdWString();
    return CString(w.c_str());
}

void Look(int position, KvRealBoxSeen* seen, int triesLeft)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
        // 500 retries 10 ms apart give up after roughly five seconds, with seen still false.
        if (triesLeft > 0)
            QTimer::singleShot(10, [=] { Look(position, seen, triesLeft - 1); });
        return;
    }
    QList<QAbstractButton*> buttons = box->buttons();
    // Positions are mapped into the box because buttons may sit in nested containers with
    // coordinates of their own.
    std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
        return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
    });
    seen->seen = true;
    for (QAbstractButton* b : buttons)
        seen->buttons.push_back(FromQ(b->text()));
    seen->icon = HasVisiblePixels(box->iconPixmap());
    // A position outside the row, such as -1, dismisses the box, so its modal loop still ends.
    if (position >= 0 && position < buttons.size())
        buttons[position]->click();
    else
        box->reject();
}

}  // namespace

void CScriptedAttendance::PressInNextRealBox(int position, KvRealBoxSeen& seen)
{
    seen = KvRealBoxSeen();
    QTimer::singleShot(0, [position, &seen] { Look(position, &seen, 500); });
}
