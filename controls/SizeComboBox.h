#pragma once
// CSizeComboBox: the text size combo of the style bar and the text dialogs.
// Typed values join the list in numeric order; in the style bar each change
// is posted to the main window, in dialogs the owner sets m_nDialog.

#include "platform/gdi/Font.h"
#include "platform/win/ComboBox.h"

class CSizeComboBox : public CComboBox {
    DECLARE_DYNAMIC(CSizeComboBox)
public:
    enum : UINT { kCommand = 32969 };

    void Initialize();
    double GetSize() const;
    void SetSize(double value);
    int FindOrInsertSize(const CString& text);
    void SetSizeText(const CString& text);
    void DisableIme();
    BOOL HasFocus() const;

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

    CFont m_font;
    int m_nDialog = 0;

protected:
    afx_msg BOOL OnValueChanged();
    afx_msg BOOL OnKillFocusReflect();
    DECLARE_MESSAGE_MAP()
};
