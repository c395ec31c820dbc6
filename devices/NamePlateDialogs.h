#pragma once
// "Create Name Plate List" (485) with its two tab pages, Circuit (539) and
// Drafting (540), and the detail settings (541). Arrange leaves the table in
// the program's clipboard for the paste tool; Output writes the Unicode text.

#include "controls/ChangeBgDialog.h"
#include "controls/GridCtrl.h"
#include "devices/NamePlateList.h"
#include "platform/win/TabCtrl.h"

#include <memory>

class CLentraxDoc;
class CDataContainer;

class CNameCardCircuitDlg : public CChangeBgDialog {
public:
    enum { IDD = 539, IDC_MAIN = 1953, IDC_SUB = 1954, IDC_PAGE_TYPE = 1971, IDC_MODEL = 1972, IDC_GRID = 1957 };
    explicit CNameCardCircuitDlg(CWnd* parent = nullptr) : CChangeBgDialog(IDD, parent) {}
    int m_nComment = 0;
    int m_nPageType = 0;
    CString m_strModel;
    std::vector<CString> m_Prefixes;  // shown at opening
    CGridCtrl m_Grid;
    BOOL OnInitDialog() override;
    // The non-empty prefixes in row order without repeats.
    std::vector<CString> GridPrefixes() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnGridEndEdit(NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};

class CNameCardFreeDrawDlg : public CChangeBgDialog {
public:
    enum { IDD = 540, IDC_THIS_PAGE = 1955, IDC_ALL_PAGES = 1956 };
    explicit CNameCardFreeDrawDlg(CWnd* parent = nullptr) : CChangeBgDialog(IDD, parent) {}
    int m_nAllPages = 0;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
};

class CNameCardDetailDlg : public CDialog {
public:
    enum { IDD = 541, IDC_CUT_LF = 1965, IDC_SIZE = 1966, IDC_PITCH = 1973, IDC_DECIMAL = 1967, IDC_GRID = 1964 };
    explicit CNameCardDetailDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
    KvNamePlateSettings m_Settings;
    CGridCtrl m_Grid;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

class CNamecardListDialog : public CDialog {
public:
    enum { IDD = 485, IDC_TAB = 1944, IDC_OUTPUT = 1969, IDC_DETAILS = 1970, IDC_HELP_BUTTON = 1959 };
    CNamecardListDialog(CLentraxDoc* doc, CDataContainer* activePage, CWnd* parent = nullptr);

    CTabCtrl m_Tab;
    CNameCardCircuitDlg m_Circuit;
    CNameCardFreeDrawDlg m_Drafting;
    KvNamePlateSettings m_Settings;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnTabChange(NMHDR*, LRESULT* result);
    afx_msg void OnOutput();
    afx_msg void OnDetails();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    void ShowTab(int tab);
    // Reads both pages and stores the choices; false when nothing may run.
    bool StoreChoices();
    std::vector<KvNameCard> Collect();

    CLentraxDoc* m_pDoc;
    CDataContainer* m_pPage;
};
