#pragma once
// CLayerItemComboBox: what the line-style, line-width and colour combos of
// new entities share: the optional "(*) Layer" item first, the window told
// of a choice (with the layer item, each selection change posts the change
// command to it), their item font, and the command their parent gets when
// the combo loses the focus.

#include "platform/gdi/Font.h"
#include "platform/win/ComboBox.h"

class CLayerItemComboBox : public CComboBox {
public:
    CLayerItemComboBox(BOOL withLayerItem, UINT changeCommand, UINT killFocusCommand)
        : m_bWithLayerItem(withLayerItem), m_nChangeCommand(changeCommand), m_nKillFocusCommand(killFocusCommand)
    {
    }

    void SetNotifyWindow(CWnd* window) { m_pNotifyWnd = window; }
    // The line combos' item height; the colour combo has its own.
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

    BOOL m_bWithLayerItem = FALSE;

protected:
    CWnd* m_pNotifyWnd = nullptr;
    CFont m_font;
    UINT m_nChangeCommand;

    afx_msg void OnSelchange();
    // After the default handling of WM_KILLFOCUS, tells the parent.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    UINT m_nKillFocusCommand;
};
