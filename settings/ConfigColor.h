#pragma once
// CConfigColor: the "Color" page of the environment settings: the colours
// of the views' auxiliary and marking elements, each chosen from the colour
// table ("Others" carries a colour the table lacks).

#include "platform/win/PropertyPage.h"
#include "settings/ColorComboBox.h"

class CConfigColor : public CPropertyPage {
    DECLARE_DYNCREATE(CConfigColor)
public:
    static constexpr UINT IDD = 379;
    static constexpr int kBoxCount = 15;

    CConfigColor();
    ~CConfigColor() override;

    // In the order of the table of boxes (ConfigColor.cpp).
    CColorComboBox m_boxes[kBoxCount];
    int m_bNonPrinting = 0;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    // Loads the colour table into the box and selects the colour in it.
    void FillColorBox(CColorComboBox& box, COLORREF color);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnNonPrintingCheck();
    afx_msg void OnInitialValue();
    DECLARE_MESSAGE_MAP()

private:
};
