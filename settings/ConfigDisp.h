#pragma once
// CConfigDisp: the "View" page of the environment settings: circuit grid
// shape, option-area text size and comments, display details.

#include "platform/win/PropertyPage.h"

struct CProgramSettings;

class CConfigDisp : public CPropertyPage {
    DECLARE_DYNCREATE(CConfigDisp)
public:
    static constexpr UINT IDD = 567;

    CConfigDisp();
    ~CConfigDisp() override;

    int m_nGrid = 0;
    int m_nStrSize = 0;
    int m_nComment = 0;
    int m_bAddDebname = 0;
    int m_bDcnndiz = 0;
    int m_bSkipCsp = 0;
    int m_bDrawingMinimum = 0;
    int m_bDispGridNewPage = 0;
    int m_bShowMinuscule = 0;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    // Whether the views must be redrawn after the sheet: a setting of this
    // page that shows at once differs between the two records.
    static BOOL DisplayChanged(const CProgramSettings& before, const CProgramSettings& after);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
