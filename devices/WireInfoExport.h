#pragma once
// Wire information text export (Edit > Export > Convert Cable Info. into
// CSV, command 33621): every wire end of the drawing as a grid row with the
// fixed cable data of the WIREINFO settings, editable, written as a UTF-16
// tab-separated text file. CExpCsvWireInfoDialog (577) holds the grid,
// CExpCsvWiSetDialog (578) the fixed data.

#include "controls/GridContextMenu.h"
#include "controls/GridCtrl.h"
#include "platform/core/String.h"
#include "platform/win/Dialog.h"
#include "uitools/ListCtrlEx.h"

#include <array>
#include <vector>

class CFile;
class CLentraxDoc;
class CWireNumber;
struct ZbnHeaderED;

// The five fixed texts in their column order (circuit class, cable type,
// cable diameter, cable colour, parts number) with their use flags, and
// whether wires without a number are listed too.
struct KvWireInfoSettings {
    static constexpr int kFixedCount = 5;
    std::array<CString, kFixedCount> texts;
    std::array<int, kFixedCount> flags{};
    int withoutNumber = 0;

    // The WIREINFO keys of each fixed text, in column order.
    static const wchar_t* Key(int index);
    static KvWireInfoSettings Load();
    void Save() const;
};

// Columns 1 to 8 of one row.
using KvWireInfoRow = std::array<CString, 8>;

// One row per listed connection of the traced wires, in their order: wires
// with connections and a number (or any, with withoutNumber); connections
// with a device name and an attribute code. A fixed text whose flag is off
// is empty. separator (0: none) is cut once from device-attribute names.
std::vector<KvWireInfoRow> KvBuildWireInfoRows(const CWireNumber& wires, const KvWireInfoSettings& settings,
                                               wchar_t separator);
// The byte-order mark and one CR LF line per row, the eight cells joined by
// tabs. A tab or line break inside a cell becomes a space, so that every
// row stays one line of eight fields.
std::string KvWireInfoText(const std::vector<KvWireInfoRow>& rows);

class CExpCsvWireInfoDialog : public CDialog {
public:
    enum : UINT {
        IDD = 577,
        IDC_GRID = 1676,
        IDC_OUTPUT = 2048,
        IDC_RELOAD = 2047,
        IDC_SETTING = 1654,
        IDC_HELP_BUTTON = 1388,
        IDR_GRID_MENU = 474,
        ID_CUT = 33446,
        ID_UNDO = 33447,
        ID_REDO = 33448,
        ID_COPY = 33449,
        ID_PASTE = 33450,
        ID_DELETE = 33451,
        ID_INSERT_LINE = 33452,
        ID_DELETE_LINE = 33453,
        ID_SORT_ASCENDING = 33410,
        ID_SORT_DESCENDING = 33411,
        CMD_REBUILD = 1124,
    };
    CExpCsvWireInfoDialog(ZbnHeaderED* header, CFile* file, CWnd* parent = nullptr);

    CGridCtrl& Grid() { return m_grid; }
    // The data rows between the header and the entry row, in grid order.
    std::vector<KvWireInfoRow> DataRows() const;
    // The rows rebuilt from the drawing (command 1124).
    void RebuildWireInfoRows();
    void EnsureEmptyLastRow();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnOutput();
    afx_msg void OnReload();
    afx_msg void OnSetting();
    afx_msg void OnHelpButton();
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnGridEndEdit(NMHDR* header, LRESULT* result);
    // The right presses of the grid's row numbers, column headings and cells.
    afx_msg LRESULT OnGridMenuPress(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FormatWireInfoRow(int row);
    static const KvGridMenu kGridMenu;
    void RunMenuCommand(UINT id);

    ZbnHeaderED* m_pHeader;
    CFile* m_pFile;
    CGridCtrl m_grid;
    BOOL m_bShown = FALSE;
    int m_nContextRow = 1;
    int m_nContextCol = 1;
};

class CExpCsvWiSetDialog : public CDialog {
public:
    enum : UINT { IDD = 578, IDC_LIST = 2050, IDC_WITHOUT_NUMBER = 2051 };
    explicit CExpCsvWiSetDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    CListCtrlEx& List() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CListCtrlEx m_list;
};

// The command: the dialog on the drawing; a drawing document only.
BOOL KvCanExportWireInfo(const CLentraxDoc* doc);
INT_PTR KvOnExportWireInfo(CLentraxDoc& doc);
