#pragma once
// CView: a window that shows a document. Commands reach the view first, then
// its document. A view normally lives in a frame made by a template; it can
// also be fastened onto a dialog's control with SubclassDlgItem and given its
// document by the caller (m_pDocument), with no frame at all.

#include "platform/win/Wnd.h"

class CDocument;
class CFrameWnd;
struct CPrintInfo;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnInitialUpdate();
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT, CFrameWnd*) {}
    // The document changed; the default repaints the whole view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual BOOL IsSelected(const CObject*) const { return FALSE; }

    // Printing protocol; the printer itself is chosen elsewhere.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC*, CPrintInfo*) {}
    virtual void OnEndPrinting(CDC*, CPrintInfo*) {}
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    // The print loop (ID_FILE_PRINT asks for the printer, ID_FILE_PRINT_DIRECT
    // takes the application's). DoPrint is FALSE when the job did not finish.
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintDirect();
    BOOL DoPrint(CPrintInfo* pInfo);
    // ID_FILE_PRINT_PREVIEW: the pages as the application's printer prints
    // them, in a window of their own (CPreviewWnd).
    afx_msg void OnFilePrintPreview();

    // Takes the place of a dialog's control (a static frame, usually): a
    // window of the view's own class with the control's number, place,
    // style and z-order replaces it, so the view paints through WM_PAINT
    // like any view.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;
    // A button press first activates the view (WM_MOUSEACTIVATE), as the
    // window system does for a click into an inactive window.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    CDocument* m_pDocument = nullptr;
    friend class CDocument;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()
};
