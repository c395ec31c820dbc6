#pragma once
// CPropertySheet: pages behind a row of tabs, with OK, Cancel, Apply and
// Help buttons. Pages are created when first shown; OK and Apply ask the
// active page to let go, then apply the created pages in tab order and stop
// at the first that refuses.

#include "platform/win/PropertyPage.h"
#include "platform/win/TabCtrl.h"
#include "platform/win/Wnd.h"

#include <vector>

class CPropertySheet;
class CDialogTemplate;
// The sheet's callback: PSCB_PRECREATE with the sheet's template (a
// CDialogTemplate*) before the window is made, PSCB_INITIALIZED after.
using PFNPROPSHEETCALLBACK = int (*)(HWND, UINT, LPARAM);

struct PROPSHEETHEADER {
    DWORD dwSize = sizeof(PROPSHEETHEADER);
    DWORD dwFlags = 0;
    HWND hwndParent = nullptr;
    CString strCaption;
    UINT nStartPage = 0;
    PFNPROPSHEETCALLBACK pfnCallback = nullptr;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    PROPSHEETHEADER m_psh;
    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDCaption = 0;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    // The tab strip (a tab control numbered AFX_IDC_TAB_CONTROL); null
    // while the sheet has no window.
    CTabCtrl* GetTabControl() const;

    virtual INT_PTR DoModal();
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
    // Loads the pages' templates; an override may change them (fonts) after
    // calling the base.
    virtual void BuildPropPageArray();
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // OK, Apply and Cancel as the buttons do them; FALSE when the sheet stays.
    BOOL PressButton(int nButton);
    void EndDialog(int nEndID);

protected:
    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    bool m_modal = false;
    CRect m_pageRect;
    HWND m_tabs = nullptr;  // the tab control

    BOOL Build(HWND parent, bool modal, DWORD style, DWORD exStyle);
    BOOL ActivatePage(int index, bool checkLeave);
    BOOL ApplyPages();
    afx_msg LRESULT OnSetCurSel(WPARAM, LPARAM);
    afx_msg void OnTabChanging(NMHDR*, LRESULT* pResult);
    afx_msg void OnTabChange(NMHDR*, LRESULT* pResult);
    afx_msg void OnOK();
    afx_msg void OnCancel();
    afx_msg void OnApplyNow();
    DECLARE_MESSAGE_MAP()
};
