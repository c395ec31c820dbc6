#pragma once
// CTextSearchReplaceDialog ("Search / Replace Character", template 510): the
// grids' search and replace over one column. The dialog keeps the strings,
// the options and the search position; the grid finds, selects, replaces
// and records the undo, driven by its messages.

#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"

#define IDD_TEXT_SEARCH_REPLACE 510

// The option word: 0x01 case, 0x02 width, 0x04 whole cell.
UINT KvGridSearchOptions(int matchCase, int width, int wholeCell);

class CTextSearchReplaceDialog : public CDialog {
public:
    static constexpr int IDC_SEARCH = 1600;
    static constexpr int IDC_REPLACEMENT = 1601;
    static constexpr int IDC_CASE = 1828;
    static constexpr int IDC_WIDTH = 1829;
    static constexpr int IDC_WHOLE = 1830;
    static constexpr int IDC_FIND_NEXT = 1034;
    static constexpr int IDC_REPLACE = 1035;
    static constexpr int IDC_REPLACE_ALL = 1036;

    explicit CTextSearchReplaceDialog(CWnd* grid);

    CString m_strSearch;
    CString m_strReplacement;
    int m_bCase = 0;
    int m_bWidth = 0;
    int m_bWhole = 0;
    int m_nColumn = 0;
    int m_nRow = 1;
    int m_nLastRow = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnFindNext();
    afx_msg void OnReplace();
    afx_msg void OnReplaceAll();
    DECLARE_MESSAGE_MAP()

private:
    BOOL Prepare(bool replacing);
    CWnd* m_pGrid;
};

// The grids' find/replace entry (installed in GridDialogs()).
void KvRunGridFindReplace(CWnd* grid, int column, int currentRow, int lastRow);
