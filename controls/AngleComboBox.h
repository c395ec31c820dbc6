#pragma once
// CAngleComboBox: the text angle combo of the style bar and the text dialogs.
// Typed values join the list in numeric order; in the style bar each change
// is posted to the main window, in dialogs the owner sets m_nDialog.

#include "platform/gdi/Font.h"
#include "platform/win/ComboBox.h"

class CAngleComboBox : public CComboBox {
    DECLARE_DYNAMIC(CAngleComboBox)
public:
    enum : UINT { kCommand = 32970 };

    void Initialize();
    double GetAngle() const;
    void SetAngle(double value);
    int FindOrInsertAngle(const CString& text);
    void SetAngleText(const CString& text);
    void DisableIme();
    BOOL HasFocus() const;

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CFont m_font;
    int m_nDialog = 0;

protected:
    afx_msg BOOL OnValueChanged();
    afx_msg BOOL OnKillFocusReflect();
    DECLARE_MESSAGE_MAP()
};
