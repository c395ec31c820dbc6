#pragma once
// CAngleComboBox: the text angle combo of the style bar and the text dialogs.

#include "controls/ValueComboBox.h"

class CAngleComboBox : public CValueComboBox {
    DECLARE_DYNAMIC(CAngleComboBox)
public:
    enum : UINT { kCommand = 32970 };

    CAngleComboBox() : CValueComboBox(kCommand) {}

    void Initialize();
    double GetAngle() const;
    void SetAngle(double value);
    int FindOrInsertAngle(const CString& text);
    void SetAngleText(const CString& text);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void SetValueText(const CString& text) override { SetAngleText(text); }
};
