#pragma once
// CValueComboBox: the base of the text size and angle combos of the style
// bar and the text dialogs. Typed values join the list in numeric order; in
// the style bar each change is posted to the main window as the combo's
// command, in dialogs the owner sets m_nDialog. Losing the focus makes the
// typed text one of the list's values.

#include "platform/gdi/Font.h"
#include "platform/win/ComboBox.h"

class CValueComboBox : public CComboBox {
    DECLARE_DYNAMIC(CValueComboBox)
public:
    void DisableIme();
    BOOL HasFocus() const;

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    CFont m_font;
    int m_nDialog = 0;

protected:
    explicit CValueComboBox(UINT command) : m_command(command) {}
    virtual void SetValueText(const CString& text) = 0;

    afx_msg BOOL OnValueChanged();
    afx_msg BOOL OnKillFocusReflect();
    DECLARE_MESSAGE_MAP()

private:
    UINT m_command;
};
