#pragma once
// CLayerItemComboBox: what the line-style, line-width and colour combos of
// new entities share: the optional "(*) Layer" item first, the window told
// of a choice, their item font, and the command their parent gets when the
// combo loses the focus.

#include "platform/gdi/Font.h"
#include "platform/win/ComboBox.h"

class CLayerItemComboBox : public CComboBox {
public:
    CLayerItemComboBox(BOOL withLayerItem, UINT killFocusCommand)
        : m_bWithLayerItem(withLayerItem), m_nKillFocusCommand(killFocusCommand)
    {
    }

    void SetNotifyWindow(CWnd* window) { m_pNotifyWnd = window; }

    BOOL m_bWithLayerItem = FALSE;

protected:
    // After the default handling of WM_KILLFOCUS, tells the parent.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CWnd* m_pNotifyWnd = nullptr;
    CFont m_font;

private:
    UINT m_nKillFocusCommand;
};
