#pragma once
// CConnectorDetailDlg ("Detailed Setting of Connector List", template 531):
// the CONNECTORLIST settings of the connector list, its table and its CSV:
// text size, five switches, and each table column's heading and width.

#include "controls/GridCtrl.h"
#include "controls/GridEditDialog.h"
#include "devices/connectors/ConnectorGridKeys.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"

class CConnectorDetailDlg : public CGridEditDialog {
public:
    enum { IDD = 531 };
    static constexpr int IDC_SIZE = 1910;
    static constexpr int IDC_GRID = 1924;
    static constexpr int IDC_MINIMIZE = 1925;
    static constexpr int IDC_COMMENT_HOLD = 1926;
    static constexpr int IDC_WIRENO_OUT = 1927;
    static constexpr int IDC_COMMENT_OUT = 1928;
    static constexpr int IDC_PAGE_OUT = 1929;
    static constexpr int IDC_HELP_BUTTON = 1388;

    explicit CConnectorDetailDlg(CWnd* parent = nullptr);

    CGridCtrl m_Grid;
    int m_nSize = 40;
    int m_nSwitches[5] = {1, 1, 1, 1, 1};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

    CGridCtrlBase& EditedGrid() override { return m_Grid; }
    BOOL TakeGridKey(const MSG* msg) override { return HandleConnectorGridKey(m_Grid, m_bEditing, msg); }
};
