#pragma once
// CComparisonDialog: what the two drawing comparisons (by device code, and
// of free drawing pages) share: the result list and the findings behind it,
// the log switch, folder and file, the side-by-side, minimize and
// synchronized-scroll switches, the layout of those controls and the
// window's place kept in the profile. Each template numbers the controls
// its own way; the dialog names them in Controls.

#include "controls/ResizingDialog.h"
#include "files/DrawingScans.h"
#include "platform/core/ObList.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

#include <memory>
#include <vector>

class CComparisonDialog : public CResizingDialog {
public:
    struct Controls {
        int resultList;
        int show;
        int deleteButton;
        int sideBySide;
        int logSwitch;
        int logLabel;
        int logFolder;
        int chooseLogFolder;
        int logFile;
        int minimize;
        int syncScroll;
    };

    CComparisonDialog(UINT templateId, const Controls& controls, CWnd* parent);
    ~CComparisonDialog() override;

    int IsFocusWithin() const;
    // Shows the result of the row; a result without both pages says so.
    void ShowResult(int row);

    CListCtrlEx m_ResultList;
    CString m_strLogFolder;
    CString m_strLogFile;
    int m_bLog = 0;
    int m_bSideBySide = 1;
    int m_bMinimize = 0;
    int m_bSyncScroll = 1;
    std::vector<BYTE> m_RowIsComparison;
    CObList m_Results;  // the findings, owned
    int m_nLastShown = -1;

protected:
    struct ShowRecords {
        CTextSearch standard;
        CTextSearch comparison;
    };

    // The log file for the chosen folder.
    virtual CString LogFileName() const = 0;
    // The program's synchronized-scroll switch.
    virtual void SetProgramSyncScroll(BOOL on) = 0;
    // Whether a finding (the row's item data) names a page on both sides.
    virtual bool IsComparable(DWORD_PTR finding) const = 0;
    // Shows the two sides of a finding next to each other.
    virtual void ShowPair(const ShowRecords& show) = 0;

    // The shared controls' data exchange, and their part of the layout and
    // of the first state (delete and side-by-side hidden).
    void ExchangeSharedControls(CDataExchange* pDX);
    void LayOutSharedControls();
    // The log folder: the program folder when none is kept, without
    // separators at its end.
    static CString DefaultLogFolder();
    static void TrimFolder(CString& folder);
    // The page list's custom draw: the comparison drawing's rows in the
    // chosen colour.
    void DrawPageRows(NMHDR* nm, LRESULT* result, int color) const;
    void EnableLogControls();
    void DeleteResults();
    static void FreeItems(CObList& items);

    afx_msg void OnShow();
    afx_msg void OnChooseLogFolder();
    afx_msg void OnLogSwitch();
    afx_msg void OnSyncScroll();
    afx_msg void OnResultClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnResultDoubleClick(NMHDR* nm, LRESULT* result);

    const Controls m_ids;
    std::vector<std::unique_ptr<ShowRecords>> m_Shows;  // one per result row
};
