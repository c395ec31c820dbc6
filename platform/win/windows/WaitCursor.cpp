/*
 * Counts nested wait cursors: the first Begin sets the override cursor, the matching last End
 * removes it, an extra End does nothing, and RestoreAll sets the cursor again if it was lost
 * meanwhile.
 */
#include <QApplication>
#include <QCursor>

#include "platform/win/WaitCursor.h"
#include "platform/win/WinImpl.h"

namespace {
int g_depth = 0;
}

void CWaitCursor::Begin()
{
    kvwin::EnsureApp();
    if (g_depth++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CWaitCursor::End()
{
    if (g_depth == 0)
        return;
    if (--g_depth == 0)
        QApplication::restoreOverrideCursor();
}

void CWaitCursor::RestoreAll()
{
    if (g_depth > 0 && QApplication::overrideCursor() == nullptr)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

int CWaitCursor::Depth() { return g_depth; }
