#pragma once
// CDssMesurementPage: the "Dimension" page of the drawing settings: the
// defaults of new dimensions. It reads its owners once, when first shown,
// and writes them on OK. With "Interlocking set value on scale" the nine
// lengths are shown divided by the scale factor of the active page; a
// length or a mark the user leaves alone goes back exactly as it was read,
// whatever rounding its display needed.

#include "controls/Label.h"
#include "platform/win/ButtonST.h"
#include "platform/win/PropertyPage.h"
#include "settings/DrawSetPreset.h"

#include <functional>

class CDssMesurementPage : public CPropertyPage {
    DECLARE_DYNCREATE(CDssMesurementPage)
public:
    static constexpr UINT IDD = 299;
    static constexpr UINT kHelpTopic = 33122;

    // The nine lengths, in the order of m_dLengths.
    enum Length { kHeight, kValueSize, kArrow, kBorder, kMimi, kAmount, kDist, kValueGap, kPitch, kLengthCount };

    CDssMesurementPage();
    ~CDssMesurementPage() override;

    int m_nMark = -1;
    int m_bByZero = 0;
    UINT m_nDecimalLen = 0;
    int m_bXpointsFlat = 0;
    int m_bCutline = 0;
    int m_bCutlineEximg = 0;
    int m_bAngleOuter = 0;
    int m_bRadiusNonArrow = 0;
    int m_bLinkScale = 0;
    CString m_strScale;
    double m_dLengths[kLengthCount] = {};
    BOOL m_bTaken = FALSE;
    CButtonST m_btnLoad;
    CButtonST m_btnSave;

    // Preset files are read and written by the sheet. Load asks it for
    // values (FALSE: nothing loaded, it has told the user); Save hands the
    // page's values over once they pass their checks.
    std::function<BOOL(DimPresetValues&)> m_loadPreset;
    std::function<void(const DimPresetValues&)> m_savePreset;
    // FALSE when a control value fails its check (the user has been told).
    BOOL GetPresetValues(DimPresetValues& values);
    void SetPresetValues(const DimPresetValues& values);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    void UpdateCutlineControls();
    void RescaleForScaleLink();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnCutlineClicked();
    afx_msg void OnScaleLinkClicked();
    afx_msg void OnLoadPreset();
    afx_msg void OnSavePreset();
    DECLARE_MESSAGE_MAP()

private:
    double Factor() const;
    void ShowFields();
    BOOL IsLengthUntouched(int i) const;
    double FullScaleLength(int i) const;
    int MarkValue() const;

    BOOL m_bVer40 = FALSE;
    double m_dFactor = 1.0;
    CLabel m_noteLink;
    CLabel m_noteCutline;
    CLabel m_noteOther;
    // The full-scale values the shown lengths stand for, the texts shown
    // for them, and the same for the mark; a length whose text is still the
    // one shown was not touched.
    double m_dExact[kLengthCount] = {};
    CString m_strShown[kLengthCount];
    int m_nMarkValue = 0;
    int m_nMarkShown = -1;
};
