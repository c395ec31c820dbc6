#pragma once
// CEditCommentCoilDlg: one tab of the Edit Comment window, a grid of the
// PLC comment rows of one kind (general relays, special relays, functions)
// with a status line below. It fills its grid from the drawing's side file,
// the document's special-relay list or the drawing's cross references,
// writes it back when it goes, and imports and exports the relay files.

#include "circuit/CommentTable.h"
#include "controls/GridContextMenu.h"
#include "controls/GridCtrl.h"
#include "controls/ResizingDialog.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"

class CLentraxDoc;

class CEditCommentCoilDlg : public CResizingDialog {
public:
    enum : UINT { IDD = 387, IDC_GRID = 1676, IDC_STATUS = 1180 };

    // The page works on the document's lists and its drawing's side files.
    CEditCommentCoilDlg(CommentTableKind kind, CLentraxDoc& doc, CWnd* parent = nullptr);
    ~CEditCommentCoilDlg() override;

    CommentTableKind Kind() const { return m_kind; }
    CString SideFilePath() const;
    // The data rows of the grid (the new-entry row left out).
    CommentRows GetRows() const;
    // Replaces the data rows, then the new-entry row.
    void SetRows(const CommentRows& rows);
    int DataRowCount() const;
    CString GetStatusText() const { return m_strStatus; }

    void ReadFromDrawing(BOOL keep);
    // FALSE (the user told, the old file kept) when the file cannot be written.
    BOOL SaveCommentTableFile();
    BOOL SaveFunctionTableFile();
    BOOL IsModified() const { return m_grid.GetModified(); }
    void EnsureNewEntryRow();
    void FormatRow(int row);
    void UpdateStatusLine(const CString& message = CString());

    // The relay files (commands 33417, 33418, 33468, 33469 of the window).
    // FALSE when nothing changed or nothing was written.
    BOOL ImportSpecialRelays(const CString& path);
    BOOL ExportSpecialRelays(const CString& path);
    BOOL ImportGeneralRelayCsv(const CString& path);
    BOOL ExportGeneralRelayCsv(const CString& path);
    // The window's commands 33417 (import special relays), 33418 (export),
    // 33468 and 33469 (the same for the general-relay CSV): the file dialog
    // in the remembered folder, then the operation above. FALSE when
    // cancelled, refused on this page or failed.
    BOOL RunRelayFileCommand(UINT command);
    enum : UINT {
        ID_IMPORT_SPECIAL_RELAY = 33417,
        ID_EXPORT_SPECIAL_RELAY = 33418,
        ID_IMPORT_GENERAL_RELAY = 33468,
        ID_EXPORT_GENERAL_RELAY = 33469
    };
    // ---- table editing (context menus of menu 454 and the window's menu) ----
    enum : UINT {
        IDR_TABLE_MENU = 454,
        ID_INSERT_LINE = 33421,
        ID_DELETE_LINE = 33405,
        ID_SORT_ASCENDING = 33410,
        ID_SORT_DESCENDING = 33411,
        ID_SEARCH_REPLACE = 33507,
        ID_CHECK_OVERLAP = 33510
    };
    // Sub comments from the dictionary for every row with a main comment;
    // the number of rows set.
    int SetSubCommentsFromDictionary();
    void SwapMainAndSubComment();
    void SwapAddressAndFunctionCode();
    // The pairs the dictionary does not hold yet join it (saved, the frame
    // told); the number added.
    int AddCommentSetsToDictionary();
    // Generated addresses into column 1 of the selected whole rows; the
    // parts are left as they stand after the last one. FALSE when the
    // selection is not made of whole rows.
    BOOL AssignAddresses(CString& front, int frontMode, CString& centre, int centreMode, CString& rear,
                         int rearMode, const CString& delimiter1, const CString& delimiter2, int lineFeedMode);
    void InsertLines();
    BOOL DeleteLines();

    // The page's list from the grid / the grid from the list.
    void StoreSpecialRelays(CObList& list) const;
    void FillFromSpecialRelays(const CObList& list);

    CGridCtrl m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    afx_msg void OnImportSpecialRelay() { RunRelayFileCommand(ID_IMPORT_SPECIAL_RELAY); }
    afx_msg void OnExportSpecialRelay() { RunRelayFileCommand(ID_EXPORT_SPECIAL_RELAY); }
    afx_msg void OnImportGeneralRelay() { RunRelayFileCommand(ID_IMPORT_GENERAL_RELAY); }
    afx_msg void OnExportGeneralRelay() { RunRelayFileCommand(ID_EXPORT_GENERAL_RELAY); }
    afx_msg void OnGridBeginEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGridEndEdit(NMHDR* pNMHDR, LRESULT* pResult);
    // The right presses of the grid's row numbers, column headings and cells.
    afx_msg LRESULT OnGridMenuPress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGridLeftPress(WPARAM wParam, LPARAM lParam);
    void OnGridCommand(UINT id);
    afx_msg void OnGridCut() { OnGridCommand(57635); }
    afx_msg void OnGridCopy() { OnGridCommand(57634); }
    afx_msg void OnGridPaste() { OnGridCommand(57637); }
    afx_msg void OnGridDelete() { OnGridCommand(32918); }
    afx_msg void OnUndo();
    afx_msg void OnRedo();
    afx_msg void OnInsertLine() { InsertLines(); }
    afx_msg void OnDeleteLine() { DeleteLines(); }
    afx_msg void OnSortAscending();
    afx_msg void OnSortDescending();
    afx_msg void OnSearchReplace();
    afx_msg void OnCheckOverlap();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

private:
    void SetRowCells(int row, const CommentRow& cells);
    // The drawing's own comment fonts (main and sub), when its header has
    // them switched on: the two comment columns take them.
    void LoadCommentFonts();
    static const KvGridMenu kTableMenu;

    CommentTableKind m_kind;
    CLentraxDoc& m_doc;
    CString m_strStatus;
    BOOL m_bEditing = FALSE;
    BOOL m_bCommentFonts = FALSE;
    LOGFONT m_lfMain{};
    LOGFONT m_lfSub{};
    int m_nContextRow = 1;
    int m_nContextCol = 1;
};
