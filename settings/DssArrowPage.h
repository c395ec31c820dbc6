#pragma once
// CDssArrowPage ("Leader Line"): the defaults of new leader lines, balloons
// and balloon comments, kept by Entcore as its current values, and the
// leader-line preset files (RPS).

#include "platform/win/ButtonST.h"
#include "platform/win/PropertyPage.h"

class CDssArrowPage : public CPropertyPage {
    DECLARE_DYNCREATE(CDssArrowPage)
public:
    static constexpr UINT IDD = 300;

    CDssArrowPage();
    ~CDssArrowPage() override;

    int m_bTaken = 0;
    UINT m_nArrowSize = 0;
    UINT m_nArrowTextSize = 0;
    int m_nArrowKind = -1;
    UINT m_nBaloonR = 0;
    UINT m_nBaloonTextSize = 0;
    int m_nFlowType = -1;
    UINT m_nFlowTextSize = 0;
    int m_bFlowFill = 0;

    CButtonST m_btnLoad;
    CButtonST m_btnSave;

    BOOL ReadPresetFile(const CString& path);
    // FALSE when the file could not be written (it is then left as it was).
    BOOL WritePresetFile(const CString& path);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

protected:
    // What was shown at the first showing: a field still equal to it was
    // not changed, and its owner keeps its own (possibly fractional) value.
    UINT m_shownSizes[5] = {};
    int m_shownKind = -1;
    int m_shownFlowType = -1;
    int m_shownFlowFill = 0;

    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnLoadPreset();
    afx_msg void OnSavePreset();
    DECLARE_MESSAGE_MAP()
};
