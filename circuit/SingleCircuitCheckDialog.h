#pragma once
// CCircuitCheckDialog ("Circuit Check", template 354): the simpler circuit
// check. The user picks one check, presses Execute and reads the findings
// as device name and location; a double click shows one. No command of the
// program opens it; whoever does binds it to a drawing, and it goes blank
// when that drawing closes.

#include "circuit/CircuitCheck.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

#include <memory>
#include <vector>

class CLentraxDoc;
class CPageInfo;

class CCircuitCheckDialog : public CDialog {
public:
    enum { IDD = 354 };
    enum { IDC_CHECK_LIST = 1347, IDC_EXECUTE = 1348, IDC_RESULT_LIST = 1349, IDC_HELP_BUTTON = 1388 };
    static constexpr UINT kClosedCommand = 33197;
    static constexpr UINT kHelpContext = 98732;
    // The drop-down's entries, in check order.
    static constexpr UINT IDS_FIRST_CHECK = 62470;

    // doc: the drawing checked (not owned); host: the wire numbering, null
    // for the drawing's own.
    explicit CCircuitCheckDialog(CLentraxDoc* doc, CWnd* parent = nullptr, CCircuitCheckHost* host = nullptr);
    ~CCircuitCheckDialog() override;

    BOOL Create(CWnd* parent);
    BOOL HasFocusWithin() const;
    // Shows the place of a row; nothing for a row out of range.
    void JumpToRow(int row);
    // The Location text of a row, as the circuit check window makes it.
    static CString MakeLocationText(int page, const CPageInfo* info, const CDoublePoint& position);

    CListCtrlEx m_List;
    int m_nCheck = 0;
    CLentraxDoc* m_pDoc = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnExecute();
    afx_msg void OnDblclkResultList(NMHDR* nm, LRESULT* result);
    afx_msg void OnHelpButton();
    afx_msg void OnClose();
    afx_msg LRESULT OnDocumentClosing(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CCircuitCheckHost* m_pHost = nullptr;
    std::vector<std::unique_ptr<CircuitCheckRow>> m_Rows;   // the rows' data
};
