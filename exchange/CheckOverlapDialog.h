#pragma once
// CEditCommentDupDialog ("Check Overlap", template 511): lists the repeated
// keys a grid's duplicate check found, every run of equal keys whole, and
// jumps the grid to the row of a chosen line. The entry list stays the grid's.

#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

#include <utility>
#include <vector>

class CObList;

#define IDD_CHECK_OVERLAP 511

// The lines of the dialog from the grid's key-sorted CDupData list: each
// entry whose key equals a neighbour's, in list order (row, key).
std::vector<std::pair<int, CString>> KvOverlapLines(const CObList& entries);

class CEditCommentDupDialog : public CDialog {
public:
    static constexpr int IDC_LINES = 1349;
    static constexpr int IDC_JUMP = 1601;

    CEditCommentDupDialog(CWnd* grid, CObList* entries, BOOL pairMode);

    CListCtrlEx m_List;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnJump();
    afx_msg void OnListClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnListDoubleClick(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pGrid;
    CObList* m_pEntries;
    BOOL m_bPairMode;
};

// The grids' duplicate-list entry (installed in GridDialogs()).
void KvShowGridDuplicates(CWnd* grid, CObList* entries, BOOL pairMode);
