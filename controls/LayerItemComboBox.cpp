/*
 * Connects the combo's measuring, selection and focus messages to the shared line-combo functions,
 * passing along its own commands and notify window.
 */
#include "controls/LayerItemComboBox.h"

#include "controls/LineComboItem.h"

BEGIN_MESSAGE_MAP(CLayerItemComboBox, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelchange)
END_MESSAGE_MAP()

void CLayerItemComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    mis->itemHeight = LineComboItemHeight();
}

void CLayerItemComboBox::OnSelchange()
{
    PostLineComboChange(m_bWithLayerItem, m_pNotifyWnd, m_nChangeCommand);
}

LRESULT CLayerItemComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The default result is taken before the parent is told and returned unchanged, whatever the
    // parent's handler does.
    const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
    NotifyLineComboKillFocus(*this, message, m_nKillFocusCommand);
    return result;
}
