/*
 * Reports the loss of focus to the grid, which then stores or drops the text.
 */
#include "uitools/GridEdit.h"

BEGIN_MESSAGE_MAP(CGridEdit, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CGridEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    if (m_bClosing)
        return;
    // Posted, not sent: the grid's handler deletes this edit, which must return from here first.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, kFinish, 0);
}
