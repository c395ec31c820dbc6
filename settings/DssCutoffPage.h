#pragma once
// CDssCutoffPage ("Clipping"): the options of the clipping command.

#include "platform/win/PropertyPage.h"

class CDssCutoffPage : public CPropertyPage {
    DECLARE_DYNCREATE(CDssCutoffPage)
public:
    static constexpr UINT IDD = 422;

    CDssCutoffPage();
    ~CDssCutoffPage() override;

    int m_nMethod = -1;  // 0 box, 1 circle
    int m_bCopy = 0;
    int m_bPaste = 0;
    int m_bRestore = 0;
    int m_bFrame2 = 0;  // frame on the paste data
    int m_bFrame1 = 0;  // frame at the clipped place

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    // The options that only mean something with a copy follow the copy box.
    void UpdateCopyOptions();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnCopyClicked();
    DECLARE_MESSAGE_MAP()
};
