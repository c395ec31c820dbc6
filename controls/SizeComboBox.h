#pragma once
// CSizeComboBox: the text size combo of the style bar and the text dialogs.

#include "controls/ValueComboBox.h"

class CSizeComboBox : public CValueComboBox {
    DECLARE_DYNAMIC(CSizeComboBox)
public:
    enum : UINT { kCommand = 32969 };

    CSizeComboBox() : CValueComboBox(kCommand) {}

    void Initialize();
    double GetSize() const;
    void SetSize(double value);
    int FindOrInsertSize(const CString& text);
    void SetSizeText(const CString& text);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

protected:
    void SetValueText(const CString& text) override { SetSizeText(text); }
};
