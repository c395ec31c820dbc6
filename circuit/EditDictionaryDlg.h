#pragma once
// CEditDictionary ("Edit Main/Sub Comment Dictionary", template 458): the
// whole comment dictionary in a grid, one main/sub pair a row, with import
// from CSV/TXT files and a switch to another dictionary file. OK replaces
// the list it was given; the caller saves it.

#include "controls/GridContextMenu.h"
#include "controls/GridCtrl.h"
#include "controls/GridEditDialog.h"
#include "platform/core/ObList.h"
#include "platform/core/StringList.h"
#include "platform/win/Dialog.h"
#include "uitools/StaticPathDisp.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct ZbnHeaderED;

// The pairs of import lines: the first `skip` lines left out; of the first
// ten fields, type 1 is the main and type 2 the sub text (a later field of
// a type wins); both trimmed; lines without a main text or with one already
// known are dropped, and each taken main joins the known ones. onLine, when
// given, is told of every line as it is read (skipped ones too).
std::vector<std::pair<CString, CString>> DictionaryImportPairs(const CStringList& lines, bool tabForm, int skip,
                                                               const int types[10], std::set<std::wstring>& known,
                                                               const std::function<void()>& onLine = {});

// The two comment-column fonts of a drawing header with its comment-font
// switch on (faces and character sets of *GC and *GS over the grid's font).
BOOL KvCommentColumnFonts(const ZbnHeaderED* header, const LOGFONT& base, LOGFONT& main, LOGFONT& sub);

class CEditDictionary : public CGridEditDialog {
public:
    enum : UINT {
        IDD = 458,
        IDC_GRID = 1676,
        IDC_PATH = 1142,
        IDC_PROGRESS = 1834,
        IDC_HELP_BUTTON = 1388,
        IDC_CHANGE_FILE = 1832,
        IDC_IMPORT = 1656,
        IDR_GRID_MENU = 474
    };
    enum : UINT {
        ID_CUT = 33446,
        ID_COPY = 33449,
        ID_PASTE = 33450,
        ID_DELETE = 33451,
        ID_UNDO = 33447,
        ID_REDO = 33448,
        ID_INSERT_LINE = 33452,
        ID_DELETE_LINE = 33453,
        ID_SORT_ASCENDING = 33410,
        ID_SORT_DESCENDING = 33411
    };

    explicit CEditDictionary(CObList& list, CWnd* parent = nullptr);

    void FillFromDictionary();
    void EnsureNewEntryRow();
    void FormatRow(int row);
    // The main texts of the data rows, in row order.
    void CollectMainTexts(CStringList& mains) const;
    // Imports the file's pairs; the number of rows added.
    int ImportText(const CString& path, int skip, const int types[10], BOOL add);
    // Switches to another dictionary file (the Change File button after its
    // file dialog): FALSE when nothing changed, -1 when the file is refused
    // as not a dictionary.
    int ChangeFile(const CString& path);

    CGridCtrl m_grid;
    CStaticPathDisp m_path{DT_VCENTER | DT_NOPREFIX, TRUE};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnHelpButton();
    afx_msg void OnChangeFile();
    afx_msg void OnImport();
    // The right presses of the grid's row numbers, column headings and cells.
    afx_msg LRESULT OnGridMenuPress(WPARAM wParam, LPARAM lParam);
    afx_msg void OnInsertLine();
    afx_msg void OnDeleteLine();
    afx_msg void OnSortAscending();
    afx_msg void OnSortDescending();
    DECLARE_MESSAGE_MAP()

    CGridCtrlBase& EditedGrid() override { return m_grid; }
    // An edited new-entry row makes way for the next one.
    void OnGridEdited() override { EnsureNewEntryRow(); }

private:
    void SetPairCells(int row, const CString& main, const CString& sub);
    static const KvGridMenu kGridMenu;

    CObList& m_list;
    BOOL m_bCommentFonts = FALSE;
    LOGFONT m_lfMain{};
    LOGFONT m_lfSub{};
    int m_nContextRow = 0;
    int m_nContextCol = 1;
};
