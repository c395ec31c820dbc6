#pragma once
// CDssTextPage: the "Character" page of the drawing settings: font, size,
// angle, origin and the other defaults of new texts. The font, size, angle
// and origin live in the style-bar combos of the page; on OK each that
// changed is applied and the main frame is told, so the style bar follows.

#include "controls/AngleComboBox.h"
#include "controls/FontComboBox.h"
#include "controls/SizeComboBox.h"
#include "controls/TextOrgComboBox.h"
#include "platform/win/ButtonST.h"
#include "platform/win/PropertyPage.h"
#include "settings/DrawSetPreset.h"

#include <functional>

// Commands posted to the main frame after a current value changed.
constexpr UINT ID_TEXT_FONT_CHANGED = 33146;
constexpr UINT ID_TEXT_SIZE_CHANGED = 33147;
constexpr UINT ID_TEXT_ANGLE_CHANGED = 33148;
constexpr UINT ID_TEXT_ORIGIN_CHANGED = 33149;

class CDssTextPage : public CPropertyPage {
    DECLARE_DYNCREATE(CDssTextPage)
public:
    static constexpr UINT IDD = 318;
    static constexpr UINT kHelpTopic = 33150;

    CDssTextPage();
    ~CDssTextPage() override;

    BOOL m_bTaken = FALSE;
    CButtonST m_btnUnderline;
    CButtonST m_btnItalic;
    CButtonST m_btnBold;
    double m_dWratio = 0;
    double m_dPratio = 0;
    double m_dPitch = 0;
    int m_bProportional = 0;
    int m_bVlfLeft = 0;
    int m_bHistory = 0;
    int m_nLfMethod = -1;
    int m_bDialogInput = 0;
    int m_bCircumAngle = 0;

    CFontComboBox m_cbFont;
    CSizeComboBox m_cbSize;
    CAngleComboBox m_cbAngle;
    CTextOrgComboBox m_cbOrigin;
    CButtonST m_btnLoad;
    CButtonST m_btnSave;

    // The size and angle that the boxes' texts stand for: the size's
    // absolute value, 1 for an empty text or 0; the angle's absolute value

    // Preset files are read and written by the sheet: see CDssMesurementPage.
    std::function<BOOL(TextPresetValues&)> m_loadPreset;
    std::function<void(const TextPresetValues&)> m_savePreset;
    BOOL GetPresetValues(TextPresetValues& values);
    void SetPresetValues(const TextPresetValues& values);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnItalic();
    afx_msg void OnBold();
    afx_msg void OnUnderline();
    afx_msg void OnCircumAngleClicked();
    afx_msg void OnDeleteHistories();
    afx_msg void OnLoadPreset();
    afx_msg void OnSavePreset();
    DECLARE_MESSAGE_MAP()

private:
    void SelectFontFace(const CString& face);
    void RememberShownTexts();

    // The size and angle texts as shown; unchanged texts are not applied,
    // so a value the list shows rounded is kept.
    CString m_strSizeShown;
    CString m_strAngleShown;
};
