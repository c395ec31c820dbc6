#pragma once
// CPartsListDlg ("Parts List", template 404): the classes of the parts
// catalogue and the parts of the current class; OK (or a double click on a
// part) gives the chosen part's model, rating and manufacturer.

#include "devices/pins/PartsCatalogue.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

class CPartsListDlg : public CDialog {
public:
    enum { IDD = 404 };
    static constexpr int IDC_CLASSES = 1485;
    static constexpr int IDC_PARTS = 1482;
    static constexpr int IDC_CLASS_NAME = 1484;

    explicit CPartsListDlg(CWnd* parent = nullptr);
    ~CPartsListDlg() override;

    // A double click on the class row: its parts become the list.
    void ChooseClass(int row);
    // A part row chosen as the user would, then OK.
    void ChoosePart(int row);

    CString m_strSpec;
    CString m_strRating;
    CString m_strMaker;
    CListCtrlEx m_Classes;
    CListCtrlEx m_Parts;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnClassDoubleClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnPartDoubleClick(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void LoadParts();
    void FillParts();

    CObList m_IndexList;   // CIndexTable, owned
    CObList m_PartsList;   // CPartsTable, owned
};
