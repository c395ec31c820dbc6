/*
 * Connects a combo's own reflected notifications to the shared kvcombo functions, posting changes
 * as its command and passing the typed text to SetValueText when focus leaves.
 */
#include "controls/ValueComboBox.h"

#include "controls/ValueComboItems.h"

IMPLEMENT_DYNAMIC(CValueComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CValueComboBox, CComboBox)
ON_CONTROL_REFLECT_EX(CBN_EDITUPDATE, OnValueChanged)
ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnValueChanged)
ON_CONTROL_REFLECT_EX(CBN_KILLFOCUS, OnKillFocusReflect)
END_MESSAGE_MAP()

void CValueComboBox::DisableIme() { kvcombo::NoInputMethod(*this); }

BOOL CValueComboBox::HasFocus() const { return kvcombo::HoldsFocus(*this); }

void CValueComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = static_cast<UINT>(kvcombo::Scaled(15)); }

BOOL CValueComboBox::OnValueChanged()
{
    kvcombo::PostValueChange(m_nDialog, m_command);
    // FALSE lets the parent receive the notification too.
    return FALSE;
}

BOOL CValueComboBox::OnKillFocusReflect()
{
    CString text;
    GetWindowText(text);
    SetValueText(text);
    return FALSE;
}
