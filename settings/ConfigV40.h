#pragma once
// CConfigV40: the "For Ver4.0" page of the environment settings: fonts,
// date display, zero suppression, mark addresses and device-name
// separators of the older form data.

#include "platform/win/ComboBox.h"
#include "platform/win/PropertyPage.h"

// Sent to the main window when the device-name separator switch changes
// (wParam: the new value); every drawing rebuilds its cross references.
constexpr UINT WM_CUT_DEVSEP_CHANGED = 33581;

class CConfigV40 : public CPropertyPage {
    DECLARE_DYNCREATE(CConfigV40)
public:
    static constexpr UINT IDD = 512;

    CConfigV40();
    ~CConfigV40() override;

    CComboBox m_comboStandardFont;
    CComboBox m_comboInfoFont;
    int m_nDateForm = 0;
    int m_nZeroTp = 0;
    int m_nZeroZp = 0;
    int m_nZeroEtc = 0;
    int m_bFromToEnglish = 0;
    int m_bCutDevsep = 0;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Fills the box with the installed faces (item data: character set).
    static void FillFontBox(CComboBox& box);
};
