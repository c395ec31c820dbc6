#pragma once
// CConnectorListDialog ("Create Connector List", template 479): the
// modeless window in which the user works through the connectors of a
// drawing, one at a time with its pins in a grid: specifications, re-read,
// CSV, the table. The list is saved beside the drawing when the window goes,
// and the window goes when its drawing closes.

#include "controls/GridCtrl.h"
#include "controls/GridEditDialog.h"
#include "devices/connectors/ConnectorGridKeys.h"
#include "devices/connectors/ConnectorRecords.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/ListBox.h"
#include "platform/win/MsgMap.h"

#include <array>
#include <vector>

class CDocument;
class CLentraxDoc;

class CConnectorListDialog : public CGridEditDialog {
public:
    enum { IDD = 479 };
    static constexpr int IDC_SAVE_FILE = 1875;
    static constexpr int IDC_COMMENT = 1876;
    static constexpr int IDC_SPEC = 1877;
    static constexpr int IDC_REGISTER_SPEC = 1878;
    static constexpr int IDC_CONNECTOR = 1879;
    static constexpr int IDC_PINS = 1880;
    static constexpr int IDC_REREAD = 1883;
    static constexpr int IDC_DETAILS = 1884;
    static constexpr int IDC_ARRANGE = 1885;
    static constexpr int IDC_CSV = 1886;
    static constexpr int IDC_HELP_BUTTON = 1887;
    static constexpr int IDC_CONNECTOR_LIST = 1900;
    static constexpr int IDC_PIN_GRID = 1901;
    static constexpr int IDC_SKIP = 2045;
    static constexpr UINT kClosedCommand = 33465;

    // One grid row: mark, wire number, comment, reference.
    using Row = std::array<CString, 4>;

    explicit CConnectorListDialog(CLentraxDoc* doc);
    ~CConnectorListDialog() override;
    using CDialog::Create;
    BOOL Create(CWnd* parent);

    // ---- the logic of the grid, on plain rows ----
    // The rows a connector shows: no row for a pin on a skipped letter, filler
    // rows up to the pin count.
    static std::vector<Row> ConnectorRows(const CConnector& connector);
    // Writes rows back: one pin per row, the pin count the number of rows.
    static void CommitRows(CConnector& connector, const std::vector<Row>& rows);
    static int LastUsedPinRow(const std::vector<Row>& rows, int ground);
    static void RelayoutPins(CConnector& connector, int ground);
    // Applies a registered connector type; 0, or the refusal 25093/25094 (the
    // connector is then as it was).
    static UINT ApplySpecification(CConnector& connector, const CConnector_Spec2& spec);

    // TRUE when the focus is the dialog or one of its children.
    BOOL IsFocusWithin() const;
    CConnector* GetCurrentConnector();
    void ShowConnector(CConnector* connector);
    void CommitGrid();

    CListBox m_ConnectorList;
    CComboBox m_SpecCombo;
    CGridCtrl m_Grid;
    CString m_strComment;
    CString m_strSaveFile;
    CObList m_Connectors;    // CConnector*, owned
    CObList m_Specs;         // CConnector_Spec2*, owned
    CObList m_Previous;      // CConnector*, owned, during a re-read
    CObList m_SymbolPins;    // CZmnConnect*, owned
    CString m_strDrawingPath;
    CString m_strListPath;
    CString m_strSpecPath;
    int m_nShown = 0;
    int m_nChosenSpec = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    afx_msg void OnRegisterSpec();
    afx_msg void OnArrange();
    afx_msg void OnDetails();
    afx_msg void OnCsv();
    afx_msg void OnReread();
    afx_msg void OnHelpButton();
    afx_msg void OnConnectorChanged();
    afx_msg void OnSpecChanged();
    afx_msg void OnSortAscending();
    afx_msg void OnSortDescending();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDocumentClosing(WPARAM wParam, LPARAM lParam);
    // The right presses of the grid's row numbers, column headings and cells.
    afx_msg LRESULT OnGridMenuPress(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CGridCtrlBase& EditedGrid() override { return m_Grid; }
    BOOL TakeGridKey(const MSG* msg) override { return HandleConnectorGridKey(m_Grid, m_bEditing, msg); }

private:
    void ReadSettings();
    void FillConnectorList();
    void FillSpecCombo(const CString& name);
    void SelectSpecByName(const CString& name);
    std::vector<Row> GridRows() const;
    void EnableConnectorButtons(BOOL enable);
    void SaveAndFree();

    CLentraxDoc* m_pDoc;
    CConnector* m_pShownConnector = nullptr;
    BOOL m_bSaved = FALSE;
    BOOL m_bCommitted = FALSE;
    int m_nSortColumn = 1;
    int m_nSwitches[5] = {1, 1, 1, 1, 1};
};
