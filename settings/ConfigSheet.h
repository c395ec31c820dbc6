#pragma once
// CConfigSheet ("Environment Configuration"): colours, folders, start-up
// and window behaviour, display and Ver4.0 compatibility, one page each.
// The pages change the settings in memory; the main frame saves them after
// OK. OK first checks every page that can refuse, so a refusal leaves every
// setting as it was.

#include "controls/CBPropertySheet.h"
#include "settings/ConfigColor.h"
#include "settings/ConfigConditionViewer.h"
#include "settings/ConfigDisp.h"
#include "settings/ConfigPath.h"
#include "settings/ConfigV40.h"

// The menu command that opens the sheet, and the caption the frame gives it.
constexpr UINT ID_ENVIRONMENT_SETTINGS = 33169;
constexpr UINT IDS_ENVIRONMENT_CONFIGURATION = 24409;

class CConfigSheet : public CCBPropertySheet {
    DECLARE_DYNAMIC(CConfigSheet)
public:
    explicit CConfigSheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CConfigSheet() override;

    CConfigColor m_pageColor;
    CConfigPath m_pagePath;
    CConfigConditionViewer m_pageCondition;
    CConfigDisp m_pageDisp;
    CConfigV40 m_pageV40;

    BOOL OnInitDialog() override;
    // The help context of the page shown at this tab.
    static DWORD HelpContextOfPage(int index);

protected:
    afx_msg void OnHelp();
    afx_msg void OnOK();
    DECLARE_MESSAGE_MAP()
};
