#pragma once
// CCircuitChgOffset ("Batch Alteration for Circuit Offset", template 514):
// a new circuit offset for the circuit pages picked in a page list with a
// preview; the pages' data move with the grid, without undo.

#include "document/PageList.h"
#include "platform/core/String.h"
#include "platform/win/Dialog.h"

#include <memory>
#include <vector>

class CLentraxDoc;
class IPagePreview;

// The profile's offsets (CIRCUITCHG OFFSETX and OFFSETY, 200 each).
void KvReadCircuitOffsetProfile(int& x, int& y);
// The packed second argument of view message 33513: X low, Y high.
LPARAM KvPackCircuitOffset(int x, int y);

// The document's side of message 33513: every listed page (ended by 0)
// takes the offset; 1 when all were written, 0 when the run stopped.
int KvChangeCircuitOffset(CLentraxDoc& doc, const WORD* pages, int x, int y);

class CCircuitChgOffset : public CDialog {
public:
    enum {
        IDD = 514,
        IDC_PAGE_LIST = 1427,
        IDC_PREVIEW_FRAME = 1064,
        IDC_OFFSET_X = 1086,
        IDC_OFFSET_Y = 1008,
        IDC_SPIN_X = 1838,
        IDC_SPIN_Y = 1839,
        IDC_SELECT_ALL = 1431,
        IDC_EXECUTE = 1607,
    };

    // view: the view that takes message 33513 and is the parent.
    CCircuitChgOffset(CLentraxDoc& doc, CWnd* view);
    ~CCircuitChgOffset() override;

    int m_nOffsetX = 200;
    int m_nOffsetY = 200;
    CPageList m_PageList;

    // The page numbers of the selected rows in list order, ended by 0.
    std::vector<WORD> SelectedPages() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    afx_msg void OnListClick(NMHDR* notify, LRESULT* result);
    afx_msg void OnListKeyDown(NMHDR* notify, LRESULT* result);
    afx_msg void OnPreviewCommand();
    afx_msg void OnSelectAll();
    afx_msg void OnExecute();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateExecute();
    void ShowPreview();

    CLentraxDoc& m_doc;
    CWnd* m_pView;
    std::unique_ptr<IPagePreview> m_pPreview;
};

// Edit > Circuit Batch Alteration > Batch Alteration for Circuit Offset
// (command 33512) over the drawing and its active view.
void KvOnBatchCircuitOffset(CLentraxDoc& doc, CWnd* view);
