#include "controls/LayerItemComboBox.h"

#include "controls/LineComboItem.h"

LRESULT CLayerItemComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
    NotifyLineComboKillFocus(*this, message, m_nKillFocusCommand);
    return result;
}
