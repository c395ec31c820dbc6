#pragma once
// CPagePropertySheet ("Page Property"): the page record of one drawing page
// on seven pages, Type, Info., Source Drawing, Paper, Environment, Date and
// Circuit. The sheet keeps a working copy of the record that the pages read
// when they become active and write when they are left; after OK the caller
// takes that copy. The Circuit tab is offered only for circuit pages (type
// below 7). The sheet reopens on the page last left open.

#include "controls/TabCtrlEx.h"
#include "document/PageInfoEdits.h"
#include "formats/PagePropertyPages.h"
#include "formats/PagePropertyPaper.h"
#include "platform/win/ResizableSheet.h"

#include <set>

class CPagePropertySheet : public CResizableSheet {
public:
    CPagePropertySheet(UINT captionId, const CPageInfo& info, ZbnHeaderED* header, CWnd* parent = nullptr,
                       UINT firstPage = 0);
    ~CPagePropertySheet() override;
    CPagePropertySheet(const CPagePropertySheet&) = delete;
    CPagePropertySheet& operator=(const CPagePropertySheet&) = delete;

    CPageInfo m_PageInfo;  // the working copy
    ZbnHeaderED* m_pHeader = nullptr;

    CPagePropertyType m_Type;
    CPagePropertyInfo m_Info;
    CPagePropertySd m_Sd;
    CPagePropertyPaper m_Paper;
    CPagePropertyConfig m_Config;
    CPagePropertyDate m_Date;
    CPagePropertyCircuit m_Circuit;

    // The page that was active when a sheet last closed (0 at start).
    static int GetRememberedPage();
    static void SetRememberedPage(int index);

    BOOL OnInitDialog() override;
    BOOL IsCircuitTabEnabled() const;

protected:
    // Few monitors: the owner-drawn strip greys the tab out; else the tab's
    // caption says so and a selection of it goes back.
    CTabCtrlEx m_tabEx;
    bool m_bTabEx = false;
    std::set<int> m_disabledTabs;
    int m_nPreviousPage = 0;

    void EnableCircuitTab(BOOL enable);
    void RestorePlacement();
    void SavePlacement();
    afx_msg LRESULT OnGetPageInfo(WPARAM, LPARAM);
    afx_msg LRESULT OnGetHeader(WPARAM, LPARAM);
    afx_msg LRESULT OnEnableCircuit(WPARAM, LPARAM);
    afx_msg LRESULT OnRestorePlacement(WPARAM, LPARAM);
    afx_msg void OnDestroy();
    afx_msg void OnHelp();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()
};

// The program's page property sheet for CMainFrame::EditPageProperties.
class CFormatsPageSheetLink : public CPagePropertySheetLink {
public:
    INT_PTR RunPageProperties(CWnd* parent, const CString& caption, CPageInfo& info, ZbnHeaderED* header,
                              CFile* file, int option) override;
};

// The link object the program installs (lives as long as the program).
CPagePropertySheetLink* KvFormatsPageSheetLink();
