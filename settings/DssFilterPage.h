#pragma once
// CDssFilterPage ("Filter"): which element kinds the select command may
// pick, and whether an area selection takes only what lies wholly inside.

#include "platform/win/PropertyPage.h"

class CDssFilterPage : public CPropertyPage {
    DECLARE_DYNCREATE(CDssFilterPage)
public:
    static constexpr UINT IDD = 315;
    // The nineteen kind boxes with a filter bit, then the Object box.
    static constexpr int kKindCount = 20;
    static constexpr int kObjectKind = 19;

    CDssFilterPage();
    ~CDssFilterPage() override;

    int m_bTaken = 0;
    int m_bOnlyAllSee = 0;
    int m_bKinds[kKindCount] = {};

    // The control of a kind box (0 for the Object box).
    static int KindControl(int kind);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void SetAllKinds(int state);
    afx_msg void OnAllOn();
    afx_msg void OnAllOff();
    DECLARE_MESSAGE_MAP()
};
