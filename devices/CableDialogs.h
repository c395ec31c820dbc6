#pragma once
// The dialogs of cables: the name and comment of one cable (613), and the
// measured list of the selected cables with its CSV export and its table
// for the paste tool (618). Also the FROM/TO display setting (678) of one
// selected destination entity.

#include "devices/Cables.h"
#include "platform/win/Dialog.h"
#include "uitools/ListCtrlEx.h"

class CCableDialog : public CDialog {
public:
    enum { IDD = 613, IDC_NAME = 1020, IDC_COMMENT = 1004 };
    explicit CCableDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    CString m_strName;
    CString m_strComment;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CCableLengthDialog : public CDialog {
public:
    enum { IDD = 618, IDC_LIST = 2172, IDC_UNIT = 2173, IDC_DECIMALS = 2174, IDC_EXPORT = 2176 };
    // The selection and the page's up/down marks stay the caller's.
    CCableLengthDialog(CDataContainer* page, CObList* selection, CObList* riseMarks, CWnd* parent = nullptr);

    CListCtrlEx m_List;
    int m_nDecimals = 2;
    int m_nUnit = 0;
    const KvCableList& Cables() const { return m_Cables; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnUnitOrDecimalsChanged();
    afx_msg void OnExport();
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    std::vector<KvCableRow> RowsInListOrder() const;

    CDataContainer* m_pPage;
    CObList* m_pSelection;
    CObList* m_pRiseMarks;
    KvCableList m_Cables;
};

class CFromToDispSetting : public CDialog {
public:
    enum { IDD = 678, IDC_MAXIMUM = 2329, IDC_ROWS = 2330 };
    explicit CFromToDispSetting(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    UINT m_nMaximum = 0;  // destinations shown at most
    UINT m_nRows = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
