#pragma once
// CComplexSearchDialog ("Complex search", template 671): search conditions of
// four kinds (symbol number, comment, device name, PLC address) run at once
// over every page of the active drawing, the hits grouped by condition. A
// hit is jumped to, the pages with hits printed, the hits written to CSV.
// Modeless and owned by the main frame (KvOpenComplexSearch).

#include "controls/ResizingDialog.h"
#include "files/DrawingScans.h"
#include "platform/win/Edit.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

#include <vector>

#define IDD_COMPLEX_SEARCH 671

// The frame's messages and commands the dialog uses.
constexpr UINT KV_FRAME_COMPLEX_SEARCH = 33777;      // wParam: std::vector<CComplexSearch>*; the hit count
constexpr UINT KV_FRAME_PRINT_PAGES = 33779;         // wParam: WORD pages, ascending, 0-terminated
constexpr UINT ID_COMPLEX_SEARCH = 33775;            // the menu command
constexpr UINT ID_COMPLEX_SEARCH_CLOSED = 33776;     // posted after Close

// One row of the result list: the group's first row carries its number,
// kind and condition; the others leave them empty.
struct KvComplexResultRow {
    CString number, kind, condition;
    const CTextSearch* hit = nullptr;
};

// The kind's name for the "Kind" columns.
CString KvComplexKindName(int kind);
// A condition of the kind and text already in the list (text without case).
BOOL KvIsDuplicateCondition(const std::vector<std::pair<int, CString>>& list, int kind, const CString& text);
// The result rows of the searched conditions, in condition order; the
// conditions without hits give none and take no number. lastOfGroup gets
// the index of each group's last row.
std::vector<KvComplexResultRow> KvBuildComplexResultRows(const std::vector<CComplexSearch>& conditions,
                                                         std::vector<int>* lastOfGroup = nullptr);
// The pages of the rows, ascending and each once, 0-terminated.
std::vector<WORD> KvComplexResultPages(const std::vector<KvComplexResultRow>& rows);
// The CSV text of the rows: "kind,condition,page,row,col" per row, "---"
// for a hit outside the grid; each row takes its group's kind and condition.
CString KvComplexResultCsv(const std::vector<KvComplexResultRow>& rows);

class CComplexSearchDialog : public CResizingDialog {
public:
    static constexpr int IDC_CONDITION_LIST = 2380;
    static constexpr int IDC_RESULT_LIST = 2381;
    static constexpr int IDC_SYMBOL_EDIT = 2382;
    static constexpr int IDC_COMMENT_EDIT = 2383;
    static constexpr int IDC_DEVICE_EDIT = 2384;
    static constexpr int IDC_ADDRESS_EDIT = 2385;
    static constexpr int IDC_ADD_SYMBOL = 2386;
    static constexpr int IDC_ADD_COMMENT = 2387;
    static constexpr int IDC_ADD_DEVICE = 2388;
    static constexpr int IDC_ADD_ADDRESS = 2389;
    static constexpr int IDC_CLEAR = 2390;
    static constexpr int IDC_DELETE = 2391;
    static constexpr int IDC_START = 2392;
    static constexpr int IDC_PRINTOUT = 2393;
    static constexpr int IDC_CSV = 2394;
    static constexpr int IDC_HELP_BUTTON = 1388;

    explicit CComplexSearchDialog(CWnd* pParent = nullptr);
    ~CComplexSearchDialog() override;

    // 1 when the keyboard focus is on the dialog or one of its controls.
    int IsFocusWithin() const;

    // The conditions of the list as (kind, text), in row order.
    std::vector<std::pair<int, CString>> GetConditions() const;
    // Jumps to the hit of the result row (message 33778 to the active view).
    void GoToResult(int row);
    // Writes the result rows to the file; FALSE when it was not written.
    BOOL WriteCsv(const CString& path) const;

    CListCtrlEx m_ConditionList;
    CListCtrlEx m_ResultList;
    // The result list's rows that end a condition's group.
    CArray<int, int> m_GroupEnds;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnAddCondition(UINT id);
    afx_msg void OnEditFocus(UINT id);
    afx_msg void OnClear();
    afx_msg void OnDelete();
    afx_msg void OnStart();
    afx_msg void OnPrintout();
    afx_msg void OnCsv();
    afx_msg void OnHelpButton();
    afx_msg void OnConditionClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnResultDoubleClick(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void AddCondition(int kind, int editId);
    void RenumberConditions();
    void FreeResults();
    void UpdateButtons();
    void SaveSettings();

    std::vector<CComplexSearch> m_Searched;  // the last search: the result rows point into it
    std::vector<KvComplexResultRow> m_Rows;
};

// The frame's side: the one dialog, made anew on each open request.
void KvOpenComplexSearch(CWnd* frame);
// Command 33776: the closed dialog deleted.
void KvDeleteComplexSearch();
// The open dialog, or nullptr.
CComplexSearchDialog* KvComplexSearchDialog();
