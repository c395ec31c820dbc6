#pragma once
// CCollectiveChangeSymbolNbDialog ("Batch Alteration for Symbol Number",
// template 555): a table of symbol-number pairs, before and after, for the
// present page or every page of a drawing. The pairs can be kept in a small
// comma-separated settings file (CSN).

#include "controls/GridCtrl.h"
#include "platform/win/ButtonST.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"

#include <map>
#include <utility>
#include <vector>

#define IDD_COLLECTIVE_CHANGE_SYMBOL_NB 555

using KvSymbolNumberPairs = std::vector<std::pair<CString, CString>>;

class CCollectiveChangeSymbolNbDialog : public CDialog {
public:
    static constexpr int IDC_RANGE = 1179;
    static constexpr int IDC_PAIR_GRID = 1676;
    static constexpr int IDC_LOAD = 1214;
    static constexpr int IDC_SAVE = 1215;
    static constexpr int IDC_HELP_BUTTON = 2001;
    // The row header's "Line menu" (popup 2 of menu 196).
    static constexpr UINT ID_INSERT_LINE = 33421;
    static constexpr UINT ID_DELETE_LINE = 33405;

    explicit CCollectiveChangeSymbolNbDialog(CWnd* pParent = nullptr);

    // The leading number of a text after leading blanks and an optional
    // sign; 0 when there is none.
    static int LeadingNumber(const CString& text);
    // The pairs as numbers, each in 1..9999; a later pair with the same
    // number before replaces an earlier one; a pair whose number before is
    // not written plainly ("012") is left out. FALSE at the first pair out of
    // range (map then holds the pairs before it) or for an empty table.
    static BOOL BuildPairMap(const KvSymbolNumberPairs& rows, std::map<int, int>& map);
    // The CSN file: one "before,after" line per pair (fields quoted when
    // they hold a comma or a quote). Reading takes only lines of exactly two
    // fields; FALSE when the file cannot be read or written.
    static BOOL ReadSettingsFile(const CString& path, KvSymbolNumberPairs& rows);
    static BOOL WriteSettingsFile(const CString& path, const KvSymbolNumberPairs& rows);

    // The grid's pair rows (the last, input row left out).
    KvSymbolNumberPairs GetPairs() const;
    // Replaces the pair rows and restores the input row.
    void SetPairs(const KvSymbolNumberPairs& rows);

    CGridCtrl m_Grid;
    CButtonST m_Load, m_Save;
    int m_nRange = 0;                 // 0 the present page, 1 every page
    std::map<int, int> m_PairMap;     // filled by OK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnGridEndEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLoad();
    afx_msg void OnSave();
    afx_msg void OnHelpButton();
    afx_msg LRESULT OnGridRowMenu(WPARAM wParam, LPARAM lParam);
    afx_msg void OnInsertLine();
    afx_msg void OnDeleteLine();
    afx_msg void OnCut();
    afx_msg void OnCopy();
    afx_msg void OnPaste();
    DECLARE_MESSAGE_MAP()

private:
    void PrepareRow(int row);
    void KeepInputRow();
    CString SettingsFolder() const;
    void RememberSettingsFolder(const CString& path);

    int m_nMenuRow = 1;               // the row of the last right-click on a row number
};
