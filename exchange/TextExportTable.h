#pragma once
// The selection's texts arranged as a table by their positions and written
// as a tab-separated UTF-16 file: CTextWriteCsvDialog (template 549), opened
// by the view's DualSelect > Export Text Strings (command 33559).

#include "controls/GridCtrl.h"
#include "controls/ResizingDialog.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/win/MsgMap.h"

#include <vector>

#define IDD_TEXT_WRITE_CSV 549

// One selected text: its string and its position.
struct KvTableText {
    CString text;
    double x = 0;
    double y = 0;
};

// The table the texts make. Grid rows 0..rowCount-1: row 0 the headers,
// rows 1..labelled the numbered data rows, the last row a spare one; after
// the spare row was taken it is numbered and a last row "*" follows.
struct KvTextTable {
    int columns = 0;                          // data columns 1..columns
    int rowCount = 0;                         // grid rows, 0 for an empty table
    int labelled = 0;                         // rows numbered 1..labelled
    bool grown = false;                       // the spare row was taken; the last row shows "*"
    std::vector<std::vector<CString>> cells;  // [grid row][grid column], row 0 and column 0 empty
    int counted = 0;                          // texts in the selection
    int placed = 0;                           // texts that found a cell
};

// Tolerance in drawing units of the rounding choice 0..3.
int KvTableTolerance(int rounding);
// The header of grid column c (from 1): A..Z, then AA, AB ...
CString KvTableColumnHeader(int column);
// The cell text of a text entity's string: CR LF pairs and a leading text
// mark removed.
CString KvTableCellText(const CString& text);
// The texts of an entity list (CText only), cell text and position.
std::vector<KvTableText> KvTableTextsOf(const CObList* list);
// Rows by Y (top first) and columns by X within the tolerance; a text whose
// cell is taken moves down to the next free row of its column.
KvTextTable KvTabulateTexts(const std::vector<KvTableText>& texts, int tolerance);
// The file's text (without its mark): every row from 1 with a non-empty
// cell, the cells of columns 1..last joined by tabs, CR LF after each.
CString KvTableFileText(const std::vector<std::vector<CString>>& cells);

class CTextWriteCsvDialog : public CResizingDialog {
public:
    static constexpr int IDC_GRID = 1676;
    static constexpr int IDC_OUTPUT = 1979;
    static constexpr int IDC_ROUNDING = 1980;
    static constexpr int IDC_TABULATE = 1981;
    static constexpr int IDC_ROUNDING_LABEL = 1982;
    static constexpr int IDC_FIT = 2358;
    static constexpr int IDC_HELP_BUTTON = 1388;
    static constexpr UINT ID_WARNING = 33802;

    // selection: the running command's selection list (null for none).
    explicit CTextWriteCsvDialog(const CObList* selection, CWnd* parent = nullptr);

    void Tabulate();
    void Output();
    // The grid's cells (the fixed row and column empty).
    std::vector<std::vector<CString>> GridCells() const;

    CGridCtrl m_Grid;
    int m_nRounding = 0;
    int m_nFitColumns = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnTabulate();
    afx_msg void OnOutput();
    afx_msg void OnHelpButton();
    afx_msg void OnWarning();
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    const CObList* m_pSelection;
    int m_bWarned = 0;
    int m_bWarningPending = 0;
};
