#pragma once
// CTabCtrlEx: an owner-drawn tab control whose tabs can be disabled. A
// disabled tab is drawn embossed in grey and cannot be reached by a click,
// the arrow keys or a selection request. It can take over an existing tab
// control, a property sheet's tab strip among them.

#include "platform/core/DWordArray.h"
#include "platform/win/TabCtrl.h"

class CPropertySheet;

class CTabCtrlEx : public CTabCtrl {
    DECLARE_DYNAMIC(CTabCtrlEx)
public:
    CTabCtrlEx();

    BOOL SubclassTabControl(CWnd* pTabCtrl);
    BOOL SubclassSheetTabs(CPropertySheet* pSheet);

    // FALSE outside the tabs; for a disabled tab also its place in the
    // disabled list.
    BOOL IsTabEnabled(int nTab, int* pPos = nullptr) const;
    BOOL EnableTab(int nTab, BOOL bEnable = TRUE);
    // The first enabled tab from nStart on, going round; -1 when none.
    int NextEnabledTab(int nStart, BOOL bForward) const;
    // Selects a tab as the user would and tells the parent.
    void SetActiveTab(int nTab);
    // Asks a page of the parent sheet (-1: the active one) to let go.
    BOOL CanLeavePage(int nPage = -1);

protected:
    CDWordArray m_arrDisabled;
    NMHDR m_nmhdr{};

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    afx_msg BOOL OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    LRESULT RedirectSelection(int nTab);
};
