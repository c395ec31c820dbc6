#pragma once
// CDssAttPage: the "Attributes" page of the drawing settings: the layer,
// colour, line style and width that five drawing functions give the
// elements they make. The page edits a copy of the application's five
// records and hands the copy back on OK; Cancel leaves them as they were.

#include "controls/ComboBoxLayer.h"
#include "controls/StyleComboBox.h"
#include "controls/WidthComboBox.h"
#include "platform/win/PropertyPage.h"
#include "settings/ColorComboBox.h"
#include "settings/DssAttribute.h"
#include "uitools/CheckListBoxEx.h"

class CLayerTable;

class CDssAttPage : public CPropertyPage {
    DECLARE_DYNCREATE(CDssAttPage)
public:
    static constexpr UINT IDD = 423;
    static constexpr UINT kHelpTopic = 33356;
    static constexpr int kFunctionCount = 5;
    // The function without line style and width.
    static constexpr int kCharacterFunction = 3;

    CDssAttPage();
    ~CDssAttPage() override;

    DssAttribute m_att[kFunctionCount];

    CCheckListBoxEx m_lbFunction;
    CComboBoxLayer m_cbLayer;
    CColorComboBox m_cbColor;
    CStyleComboBox m_cbStyle;
    CWidthComboBox m_cbWidth;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    void EnableAttributeControls(int function);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeFunction();
    afx_msg void OnCheckChangeFunction();
    afx_msg void OnColorChanged();
    afx_msg void OnStyleChanged();
    afx_msg void OnWidthChanged();
    afx_msg void OnLayerChanged();
    DECLARE_MESSAGE_MAP()

private:
    // The selected function, or -1.
    int SelectedFunction() const;
    // The record of a layer in the main frame's list; null when there is none.
    static CLayerTable* LayerTableAt(int layer);
    void ShowLayerItems(const CLayerTable* layer);
};
