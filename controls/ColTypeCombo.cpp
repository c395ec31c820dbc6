/*
 * Posts the same command to the parent on a choice and on losing focus, so the parent must work
 * out which happened.
 */
#include "controls/ColTypeCombo.h"

#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CColTypeCombo, CComboBox)

BEGIN_MESSAGE_MAP(CColTypeCombo, CComboBox)
ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelChange)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CColTypeCombo::OnSelChange()
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, kCommand, 0);
    // FALSE lets the parent receive the notification too.
    return FALSE;
}

void CColTypeCombo::OnKillFocus(CWnd* pNewWnd)
{
    CComboBox::OnKillFocus(pNewWnd);
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, kCommand, 0);
}
