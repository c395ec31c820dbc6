#pragma once
// The symbol bar's dialogs: its settings (156), the heads editor (448), the
// range-list editor (450, also in register mode for one number) and the
// symbol property dialog (283). The row rules of the two editors are plain
// functions so that they hold without the windows.

#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/win/Button.h"
#include "platform/win/ButtonST.h"
#include "platform/win/Dialog.h"
#include "uitools/ListCtrlEx.h"

#include <functional>
#include <vector>

// One row of a list editor: column 0 and column 1.
struct KvListRow {
    CString name;
    CString value;
};

// Trailing rows with both columns empty go; TRUE when a row from the last
// kept one upward lacks a column (heads: or its number is 0).
BOOL TrimRowsAndFindIncomplete(std::vector<KvListRow>& rows, BOOL heads);
// The range lists of the complete rows, in row order; FALSE with the index
// of the first row whose range text is invalid (areas untouched then).
BOOL BuildAreaLists(const std::vector<KvListRow>& rows, CObList& areas, int* badRow);
// The heads of the rows with a name and a number above 0.
void BuildHeads(const std::vector<KvListRow>& rows, CObList& heads);
// Reads a layout file at a path into the lists (emptied first); 0 when it
// cannot be opened.
int ImportSymbolLayout(const CString& path, CObList& heads, CObList& areas);

// The heads and range-list editors: a two-column list with add, delete and
// move buttons.
class CSymListEditDialog : public CDialog {
public:
    enum {
        IDC_LIST = 1640,
        IDC_ADD = 1641,
        IDC_DELETE = 1642,
        IDC_DOWN = 1643,
        IDC_UP = 1644,
        IDC_NOTE = 1445,
        CMD_UPDATE_BUTTONS = 33400,
        CMD_END_EDIT = 33402,
    };
    CSymListEditDialog(UINT idd, CWnd* parent) : CDialog(idd, parent) {}

    // The rows as the list shows them.
    std::vector<KvListRow> Rows() const;
    CListCtrlEx& List() { return m_List; }
    void UpdateButtons();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void InitList(UINT col1Text, int width0, int width1, int limit0, int limit1, BOOL digits1);
    void AddRow(const CString& name, const CString& value);
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnMove(int delta);
    afx_msg void OnDown() { OnMove(1); }
    afx_msg void OnUp() { OnMove(-1); }
    virtual void OnEndEdit() {}
    // A click or a key in the list: the buttons follow once the list has
    // moved its selection.
    afx_msg void OnListClick(NMHDR*, LRESULT* result);
    afx_msg void OnListKey(NMHDR*, LRESULT* result);
    // OK's first step: trailing rows with both columns empty go; the rows
    // left as the list shows them.
    std::vector<KvListRow> DropTrailingEmptyRows();
    DECLARE_MESSAGE_MAP()

protected:
    CListCtrlEx m_List;
    CButtonST m_Buttons[4];
};

class CSymSetHeadDialog : public CSymListEditDialog {
public:
    enum { IDD = 448 };
    explicit CSymSetHeadDialog(CWnd* parent = nullptr) : CSymListEditDialog(IDD, parent) {}
    CObList* m_pHeads = nullptr;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CSymSetAreaDialog : public CSymListEditDialog {
public:
    enum { IDD = 450 };
    explicit CSymSetAreaDialog(CWnd* parent = nullptr) : CSymListEditDialog(IDD, parent) {}
    CObList* m_pAreas = nullptr;
    BOOL m_bRegister = FALSE;
    int m_nRegisterNumber = 0;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Register mode: the number into that row's ranges.
    void RegisterIntoRow(int row);

protected:
    void OnEndEdit() override;
    afx_msg void OnListDblClk(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};

class CSymbarSetDialog : public CDialog {
public:
    enum { IDD = 156 };
    enum {
        IDC_TOP = 1010,
        IDC_SHOW_BLANK = 1014,
        IDC_SKIP_BLANK = 1012,
        IDC_SIZE = 1013,
        IDC_DISP_NUMBER = 1634,
        IDC_DISP_NAME = 1635,
        IDC_DISP_HEAD = 1636,
        IDC_DISP_AREA = 1637,
        IDC_DISP_INIT = 1645,
        IDC_FILTER = 1647,
        IDC_DISP_SWITCH = 1652,
        IDC_HEADS = 1638,
        IDC_AREAS = 1639,
        IDC_IMPORT = 1642,
        IDC_HELP_BUTTON = 1388,
    };
    explicit CSymbarSetDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    int m_nTopNumber = 1;
    BOOL m_bBlankSkip = TRUE;
    CString m_strCellSize;
    BOOL m_bDispNumber = TRUE, m_bDispName = TRUE, m_bDispHead = TRUE, m_bDispArea = TRUE, m_bDispInit = TRUE,
         m_bDispFilterSwitch = TRUE;
    int m_nFilterType = 1;
    CObList* m_pHeads = nullptr;
    CObList* m_pAreas = nullptr;
    BOOL m_bHeadsChanged = FALSE;
    BOOL m_bAreasChanged = FALSE;
    // The import emptied the lists (whether or not it then read a file).
    BOOL m_bListsEmptied = FALSE;
    // The import's file choice; the default asks with the file dialog.
    std::function<BOOL(CString& path)> m_ChooseImportFile;

    BOOL OnInitDialog() override;
    void UpdateEnabling();
    void Import();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnFilterChange();
    afx_msg void OnShowBlank();
    afx_msg void OnSkipBlank();
    afx_msg void OnHeads();
    afx_msg void OnAreas();
    afx_msg void OnImport() { Import(); }
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()
};

// The symbol property dialog: number, name and type of a symbol page.
class CSymbolPropertyDialog : public CDialog {
public:
    enum { IDD = 283 };
    enum { IDC_NUMBER = 1139, IDC_NAME = 1140, IDC_TYPE = 1141 };
    explicit CSymbolPropertyDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    int m_nNumber = 1;
    CString m_strName;
    int m_nType = -1;
    CString m_strLibraryPath;
    BOOL m_bStore = FALSE;
    // TRUE when the number is open in the library's document.
    std::function<BOOL(const CString& path, int number)> m_IsNumberOpen;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nOpeningNumber = 0;
};
