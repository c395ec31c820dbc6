#pragma once
// CDrawSetSheet ("Parameter Setting"): the defaults that new drawing
// elements and some editing commands take, one group per page. The pages
// copy their values in when first shown and back out on OK; pages never
// shown change nothing.

#include "controls/CBPropertySheet.h"
#include "settings/DssArrowPage.h"
#include "settings/DssAttPage.h"
#include "settings/DssCutoffPage.h"
#include "settings/DssFilterPage.h"
#include "settings/DssMesurementPage.h"
#include "settings/DssTextPage.h"

constexpr UINT IDS_PARAMETER_SETTING = 24348;
// The frame commands that open the sheet.
constexpr UINT ID_CHARACTER_SETTING = 33150;
constexpr UINT ID_DIMENSION_SETTING = 33122;
constexpr UINT ID_LEADER_LINE_SETTING = 32900;
constexpr UINT ID_PARAMETER_SETTING = 33143;

class CDrawSetSheet : public CCBPropertySheet {
    DECLARE_DYNAMIC(CDrawSetSheet)
public:
    explicit CDrawSetSheet(UINT nIDCaption = IDS_PARAMETER_SETTING, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CDrawSetSheet() override;

    CDssFilterPage m_pageFilter;
    CDssTextPage m_pageText;
    CDssMesurementPage m_pageMesurement;
    CDssArrowPage m_pageArrow;
    CDssCutoffPage m_pageCutoff;
    CDssAttPage m_pageAtt;

    // The page that was active when a sheet window was last destroyed (0 at
    // start); lives as long as the process.
    static int GetLastActivePage();
    static void SetLastActivePage(int index);
    // Whether a sheet window exists (the main frame asks while it runs).
    static BOOL IsOpen();

    // The help topic of the page at this index (0 when there is none).
    UINT HelpTopicOfPage(int index) const;
    // The page a frame command opens: its own page, or the last active page.
    int PageOfCommand(UINT command) const;

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnDestroy();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};

// The command that restarts a running character command of this kind after
// the Ver4.0 text form was switched; 0 for kinds that need nothing.
UINT CharacterRestartCommand(int kind);

// The frame's run of the sheet for one of its four commands: opens the
// command's page, and answers the command that restarts the running
// character command (type 4, of this kind) when the sheet switched the
// Ver4.0 text form; 0 when nothing is to be restarted.
struct DrawSetSheetResult {
    INT_PTR result = IDCANCEL;
    UINT restartCommand = 0;
};
DrawSetSheetResult ShowDrawSetSheet(UINT command, int currentCommandType, int currentCommandKind,
                                    CWnd* parent = nullptr);
