#pragma once
// The view and document of a batch run. The document holds the pages of the
// run's open drawing (read afresh each time one is shown; it opens no file
// of its own and writes no side file); the view is the drawing view with the
// run on top: its initial update posts the batch print command, whose
// handler prints the job and closes the program, and the page loop moves the
// view to each page it prints.

#include "document/LentraxDoc.h"
#include "view/LentraxView.h"

class CBatchRun;

enum : UINT {
    ID_BATCH_PRINT = 33162,
    ID_BATCH_INTERRUPT_COMMAND = 32985,
    ID_BATCH_CLOSE_CHILD_FRAME = 33013,
    // The drawing document's resources: its menu holds the Commands menu.
    IDR_KVPTR_DRAWING = 129,
};

class CBatchDoc : public CLentraxDoc {
    DECLARE_DYNCREATE(CBatchDoc)
public:
    // A drawing document (kind 1) at the run's first page; FALSE without a run
    // or a first page.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    void OnCloseDocument() override;
    // Page n read from the run's drawing into the loaded pages, a loaded copy
    // dropped first; FALSE when it cannot be read.
    BOOL ReadPageAfresh(int page);
    // Whether the run's drawing holds page n.
    BOOL IsPageExist(int page);

    static CBatchRun* s_pRun;  // the run whose drawing the document shows

private:
    std::vector<int> m_loaded;
    bool m_bReferences = false;  // the drawing's cross references are built
};

class CBatchView : public CLentraxView {
    DECLARE_DYNCREATE(CBatchView)
public:
    // The batch view only prints: no editing marks, symbols from the
    // copies they carry.
    CBatchView() { m_bOutputOnly = 1; }
    CBatchDoc* GetBatchDocument() const { return dynamic_cast<CBatchDoc*>(GetDocument()); }

    void OnInitialUpdate() override;
    // None of the drawing view's activation work (bars, project tree, the
    // frame's active page): the batch frame has none of them.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // No embedded item is ever reported as selected.
    BOOL IsSelected(const CObject*) const override { return FALSE; }
    // Escape interrupts the running command; no other key is translated.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDraw(CDC* pDC) override;
    // Makes page n current for printing, read afresh from the drawing, the
    // page shown now too, so every pass prints it as the drawing holds it.
    // A missing page is asked for (the page creation of the
    // run). The running command gets the new page. FALSE when the page
    // cannot be read or was not created.
    BOOL GoToPage(int n);

    int m_nFirstPage = 0;
    bool m_bCloseRequest = false;

protected:
    afx_msg void OnBatchPrint();
    afx_msg void OnInertCommand() {}

    DECLARE_MESSAGE_MAP()
};
