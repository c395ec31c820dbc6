#pragma once
// CConnectorSpecDlg ("Connector Specification Registration", template 532):
// the registered connector specifications in a grid, one row each; OK
// replaces the caller's list, which the caller then writes.

#include "controls/GridCtrl2.h"
#include "controls/GridEditDialog.h"
#include "devices/connectors/ConnectorGridKeys.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"

#include <array>
#include <vector>

class CConnectorSpecDlg : public CGridEditDialog {
public:
    enum { IDD = 532 };
    static constexpr int IDC_GRID = 1930;
    static constexpr int IDC_HELP_BUTTON = 1388;
    // name, pins, manufacturer, notation, skip characters, ground
    using Row = std::array<CString, 6>;

    // specs: CConnector_Spec2*, the caller's, replaced on OK.
    CConnectorSpecDlg(CObList* specs, CWnd* parent = nullptr);

    // The refusal of OK for these rows: 0 when they are fine, else the
    // message (25114 or 25115) and the row.
    static UINT CheckRows(const std::vector<Row>& rows, int* badRow);
    // The specifications of the rows, the first of each name; the list is
    // emptied first.
    static void BuildSpecs(const std::vector<Row>& rows, CObList& specs);
    std::vector<Row> GetRows() const;

    CGridCtrl2 m_Grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHelpButton();
    // A paste may fill the new-entry row: another one follows.
    afx_msg void OnPaste();
    afx_msg void OnInsertLine();
    afx_msg void OnDeleteLine();
    afx_msg void OnSortAscending();
    afx_msg void OnSortDescending();
    afx_msg void OnCheckOverlap();
    // The right presses of the grid's row numbers, column headings and cells.
    afx_msg LRESULT OnGridMenuPress(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CGridCtrlBase& EditedGrid() override { return m_Grid; }
    BOOL TakeGridKey(const MSG* msg) override { return HandleConnectorGridKey(m_Grid, m_bEditing, msg); }
    void OnGridEdited() override { KeepNewEntryRow(); }

private:
    void KeepNewEntryRow();
    CObList* m_pSpecs;
    int m_nClickedRow = 1;
    int m_nClickedColumn = 1;
};
