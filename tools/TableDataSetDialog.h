#pragma once
// CTableDataSetDialog: "Create Table" (template 734). The user writes the
// table into a grid: title, character sizes, item names, text origins and
// cells. It opens with the last table of the profile, keeps it there after
// Create and after Cancel, saves and loads TBL files, imports CSV text and
// picks up a table drawn on the page when the selection holds one.

#include "controls/GridCtrl2.h"
#include "controls/ResizingDialog.h"
#include "tools/TableData.h"

#include <vector>

// The grid with its default row height in reach.
class CTableGrid : public CGridCtrl2 {
public:
    int DefaultRowHeight() const { return m_nDefCellHeight; }
};

class CTableDataSetDialog : public CResizingDialog {
public:
    enum { IDD = 734 };
    enum {
        IDC_TITLE_ON = 2438,
        IDC_TITLE = 1387,
        IDC_TITLE_SIZE_LABEL = 2440,
        IDC_TITLE_SIZE = 2439,
        IDC_DATA_SIZE = 2445,
        IDC_ITEM_NAMES = 2450,
        IDC_DRAW_FONT = 2462,
        IDC_GRID = 1676,
        IDC_ROW_PLUS = 2441,
        IDC_ROW_MINUS = 2442,
        IDC_COL_PLUS = 2443,
        IDC_COL_MINUS = 2444,
        IDC_IMPORT = 1656,
        IDC_SAVE = 1215,
        IDC_LOAD = 2453,
        IDC_FIT = 2448,
        IDC_INITIALIZE = 2269,
        IDC_HELP_BUTTON = 1388,
    };
    static constexpr UINT kGridContextMenu = 0x04C8;

    explicit CTableDataSetDialog(CWnd* pParent = nullptr);
    ~CTableDataSetDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The table into the file, or into the profile when file is null.
    BOOL SaveTableData(const wchar_t* file);
    // The table from the file, or from the profile when file is null; the
    // grid is rebuilt.
    void LoadTableData(const wchar_t* file);
    // A CSV file into the table after the import question (template 735).
    void ImportFile(const CString& path);

    // The table as the grid and the controls hold it now.
    KvTableDataSet m_data;
    CTableGrid m_grid;
    // Results after Create: per grid column its widest text's data row and
    // width ratio, per grid row its tallest text's column and height ratio.
    std::vector<int> m_widestRow;
    std::vector<double> m_columnRatio;
    std::vector<int> m_tallestColumn;
    std::vector<double> m_rowRatio;
    // The grid was filled from a table of the selection.
    BOOL m_bFromSelection = FALSE;
    CString m_importFolder;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTitleOn();
    afx_msg void OnItemNames();
    afx_msg void OnDrawFont();
    afx_msg void OnRowPlus();
    afx_msg void OnRowMinus();
    afx_msg void OnColumnPlus();
    afx_msg void OnColumnMinus();
    afx_msg void OnImport();
    afx_msg void OnSave();
    afx_msg void OnLoad();
    afx_msg void OnFit();
    afx_msg void OnInitialize();
    afx_msg void OnHelpButton();
    afx_msg void OnInsertLine();
    afx_msg void OnDeleteLine();
    afx_msg void OnGridCopy();
    afx_msg LRESULT OnGridContextMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGridListChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGridUndone(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGridNeedColumns(WPARAM wParam, LPARAM lParam);
    afx_msg void OnGridEndEdit(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The table file to save to or load from, asked in the data folder,
    // which then remembers the chosen file's folder; false when cancelled.
    bool AskTablePath(BOOL open, CString& path);
    // A table file that could not be taken: the message names it.
    void WarnTablePath(UINT id, const CString& path);
    void GridFromData();
    void DataFromGrid();
    void ApplyColumnFormat(int col);
    void ApplyFormats();
    void ShowControls();
    void ReadControls();
    void AddColumn();
    void FitGrid();
    void ComputeResults();
    BOOL PickUpSelectedTable();
    int m_nClickedRow = -1;
    BOOL m_bFirstLoad = TRUE;
};
