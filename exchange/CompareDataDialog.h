#pragma once
// CCompareDataDialog ("Change History for Soft Circuit", template 537 with
// its menu 538): the originals of a drawing's soft-circuit pages set,
// cancelled and re-examined through the frame's services, whether coil
// addresses take part in the comparison, the view and print settings of the
// comparison (CCompareDataSetDialog, template 552) and the list of changed
// pages in "SourceCompare.txt".

#include "document/PageList.h"
#include "platform/core/String.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/Menu.h"
#include "platform/win/MsgMap.h"
#include "settings/ColorComboBox.h"
#include "settings/ProgramSettings.h"
#include "view/PagePreview.h"

#include <cstdint>
#include <functional>
#include <vector>

#define IDD_COMPARE_DATA 537
#define IDR_COMPARE_DATA_MENU 538
#define IDD_COMPARE_DATA_SET 552

class CLentraxDoc;

// The dialog's menu commands.
enum : UINT {
    ID_HISTORY_OUTPUT = 33568,
    ID_HISTORY_SET_SELECTED = 33550,
    ID_HISTORY_SET_UNSET = 33551,
    ID_HISTORY_SET_ALL = 33549,
    ID_HISTORY_COIL_ADDRESS = 33786,
    ID_HISTORY_REEXAMINE = 33794,
    ID_HISTORY_CANCEL_SELECTED = 33555,
    ID_HISTORY_CANCEL_ALL = 33554,
    ID_HISTORY_VIEW_SETTING = 33565,
};
// The document command that opens the dialog for the active drawing.
constexpr UINT ID_SOFT_CIRCUIT_HISTORY = 33548;

// A row of the page list as the commands see it.
struct KvHistoryPage {
    int page = 0;
    int kind = 0;
    std::int64_t originalTime = 0;
    BOOL differs = FALSE;
    BOOL selected = FALSE;
};

// The pages a set or cancel command works on, in row order: all rows, the
// selected ones, or (Only pages that have not been set) the soft-circuit
// pages without an original.
std::vector<int> KvHistoryPagesToDo(const std::vector<KvHistoryPage>& rows, UINT command);
// Whether the view settings changed so that the drawings are to be redrawn;
// the print switch alone asks for none.
BOOL KvCompareSettingsNeedRedraw(const CProgramSettings::Circuitcomp& before,
                                 const CProgramSettings::Circuitcomp& after);
// Writes "SourceCompare.txt" (UTF-16 with FF FE): the header before the
// first changed page, then the lines writeLines puts for each changed
// page. Written beside and renamed over the target. The number of changed
// pages; -1 when the file could not be written.
int KvWriteSourceCompare(const CString& path, const CString& drawingPath, const CString& drawingName,
                         const CString& date, const std::vector<KvHistoryPage>& rows,
                         const std::function<void(int page, class CStdioFile& file)>& writeLines);

class CCompareDataSetDialog : public CDialog {
public:
    static constexpr int IDC_DISP = 2400;
    static constexpr int IDC_PRINT = 2401;
    static constexpr int IDC_FRAME_COLOR = 2402;
    static constexpr int IDC_FRAME_WIDTH = 2403;
    static constexpr int IDC_SOURCE_DISP = 2404;
    static constexpr int IDC_SOURCE_COLOR = 2405;
    static constexpr int IDC_OFFSET_X = 2406;
    static constexpr int IDC_OFFSET_Y = 2407;

    explicit CCompareDataSetDialog(CWnd* pParent = nullptr);

    CProgramSettings::Circuitcomp m_Values;
    CColorComboBox m_FrameColor;
    CColorComboBox m_SourceColor;
    // Set after OK when the drawings were asked to redraw.
    BOOL m_bRedrawn = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int m_nWidthIndex = 1;
};

class CCompareDataDialog : public CDialog {
public:
    static constexpr int IDC_PAGE_LIST = 2396;
    static constexpr int IDC_PREVIEW = 2397;
    static constexpr int IDC_RECOMPARE = 2398;

    CCompareDataDialog(const CString& path, CLentraxDoc* doc, CWnd* pParent = nullptr);
    ~CCompareDataDialog() override;

    // The rows of the page list with their records and selection.
    std::vector<KvHistoryPage> Rows() const;
    // Whether the menu item is enabled now.
    BOOL IsCommandEnabled(UINT id) const;
    // Where the changed pages are written (the program folder's file).
    static CString SourceComparePath();

    CPageList m_PageList;
    CPagePreview m_Preview;
    CMenu m_Menu;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnListClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnListKey(NMHDR* nm, LRESULT* result);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void RunOriginals(UINT command);
    void ToggleCoilAddress();
    void Reexamine();
    void ViewSetting();
    void OutputChangedPages();
    void ShowPreview();
    void UpdateMenu();
    void RefreshRowOf(int page);

    CString m_strPath;
    CLentraxDoc* m_pDoc;
};

// Document command 33548: the dialog for the drawing; the enable rule.
void KvOnSoftCircuitHistory(CLentraxDoc& doc);
BOOL KvCanSoftCircuitHistory(const CLentraxDoc* doc, BOOL closing);
