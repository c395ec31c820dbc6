#pragma once
// CConfigConditionViewer: the "Condition" page of the environment
// settings: start-up, window and navigation switches, and the text input
// combos' auto-completion.

#include "platform/win/PropertyPage.h"

class CConfigConditionViewer : public CPropertyPage {
    DECLARE_DYNCREATE(CConfigConditionViewer)
public:
    static constexpr UINT IDD = 626;

    CConfigConditionViewer();
    ~CConfigConditionViewer() override;

    int m_bRestoreCondition = 0;
    int m_bPrecreate = 0;
    int m_bReplaceContents = 0;
    int m_bWheelZoom = 0;
    int m_bNonDevelopment = 0;
    int m_bJumpExpand = 0;
    // Auto-completion in the text input combos.
    int m_bAutoComplete = 0;
    // The second format of indexed title pages (a format file path).
    CString m_strCoverFormat2;
    int m_bLoaded = 0;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChooseCoverFormat2();
    DECLARE_MESSAGE_MAP()

private:
    void ShowCoverFormat2();
};
