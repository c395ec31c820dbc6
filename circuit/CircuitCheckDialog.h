#pragma once
// CCircuitCheckDialog2 ("Circuit Check", template 630): the modeless window
// in which the user ticks the checks, starts the circuit check of its
// drawing, reads the findings in a four-column list, jumps to one with a
// double click and exports them as CSV. The main frame owns it (command
// 33196 opens it, 33197 deletes it); it goes with its drawing.

#include "circuit/CircuitCheck.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

#include <vector>

#define IDD_CIRCUIT_CHECK 630

class CLentraxDoc;
class CMapStringToOb;
class CRefManager;
class CReference;
class CPageInfo;

class CCircuitCheckDialog2 : public CDialog {
public:
    enum {
        IDC_RESULT_LIST = 1349,
        IDC_ALL_ON = 1198,
        IDC_ALL_OFF = 1199,
        IDC_EXPORT = 2176,
        IDC_HELP_BUTTON = 1388,
        IDC_DUP_WIRENB = 2233,
    };
    static constexpr UINT kClosedCommand = 33197;
    static constexpr UINT kHelpContext = 0x10000 + 33196;

    // doc: the drawing the window checks (not owned); host: the wire
    // numbering and progress of a run, null for the window's own.
    explicit CCircuitCheckDialog2(CLentraxDoc* doc, CCircuitCheckHost* host = nullptr);
    ~CCircuitCheckDialog2() override;

    BOOL Create(CWnd* owner);
    BOOL HasFocusWithin() const;
    // The control of an option, in option order.
    static int OptionControl(int option);

    // Writes the listed rows, in the order shown, to the file; FALSE (and
    // the file untouched) when it cannot be written.
    BOOL ExportTo(const CString& path);
    // Jumps to the row's place; nothing for a row out of range.
    void JumpToRow(int row);
    void ClearResultStore();

    // The run over the window's drawing with its options (no messages shown).
    void RunCheck(CCircuitCheckHost& host, CircuitCheckResult& result);
    // File one entry of the walk into a working map (key -> CMapTable), or
    // do nothing when the entry is not one of theirs.
    void CollectDuplicateDevice(const CRefManager* record, const CReference* entry, CMapStringToOb* map);
    void CollectBlankDevice(const CRefManager* record, const CReference* entry, CMapStringToOb* map);
    void CollectDuplicateAddress(const CRefManager* record, const CReference* entry, CMapStringToOb* map);
    // "page-row", "page-reference" or the page alone; the page is the sheet
    // name when there is one, else "%04d". info may be null (page alone).
    static CString MakeLocationText(int page, const CPageInfo* info, const CDoublePoint& position);

    CListCtrlEx m_List;
    CircuitCheckOptions m_Options;
    CLentraxDoc* m_pDoc = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void UpdateWireOptions();
    afx_msg void OnDupWireNbClicked();
    afx_msg void OnAllOn();
    afx_msg void OnAllOff();
    afx_msg void OnDblclkResultList(NMHDR* nm, LRESULT* result);
    afx_msg void OnClose();
    afx_msg void OnExport();
    afx_msg void OnHelpButton();
    afx_msg LRESULT OnDocumentClosing(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void SetAllChecks(int on);
    void AddResultRow(const CircuitCheckRow& row);

    CCircuitCheckHost* m_pHost = nullptr;
    BOOL m_bTimerCounter = FALSE;          // timers and counters share one address range
    BOOL m_bCpuClassAddressing = FALSE;    // addresses carry a CPU prefix
    std::vector<std::unique_ptr<CircuitCheckRow>> m_Rows;   // the rows' data
};
