/*
 * The base of document views: it ties a window's life to a document's view list and a frame's
 * active view. OnCreate joins the document given in the create context, OnDestroy gives up the
 * frame's active place, and PostNcDestroy deletes the object, whose destructor leaves the
 * document. Screen painting runs OnPrepareDC and then OnDraw, and OnPrint uses the same OnDraw for
 * paper. Mouse presses pass through OnMouseActivate before their normal handling.
 */
#include "platform/afx/View.h"

#include "platform/afx/CreateContext.h"
#include "platform/afx/Document.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/MDIFrameWnd.h"
#include "platform/afx/PrintInfo.h"
#include "platform/win/PaintDC.h"
#include "platform/win/ReplaceDlgItem.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView()
{
    // Without this the document would keep a pointer to a deleted view.
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = L"AfxFrameOrView";
    // Keeps the view from painting over sibling windows that overlap it.
    cs.style |= WS_CLIPSIBLINGS;
    return CWnd::PreCreateWindow(cs);
}

BOOL CView::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    return KvReplaceDlgItem(*this, nID, pParent,
                            WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_BORDER | WS_TABSTOP | WS_GROUP | WS_HSCROLL |
                                WS_VSCROLL,
                            nullptr);
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // The cast is unchecked, so the creation parameter must be null or a CCreateContext. With no
    // context or no document the view is still created, just unattached.
    auto* context = lpcs != nullptr ? static_cast<CCreateContext*>(lpcs->lpCreateParams) : nullptr;
    if (context != nullptr && context->m_pCurrentDoc != nullptr)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // PostNcDestroy deletes the view soon after, so the frame must drop its pointer first.
    if (CFrameWnd* frame = GetParentFrame(); frame != nullptr && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

// Objects must come from new unless a derived class overrides this.
void CView::PostNcDestroy()
{
    // Views belong to their window: they go when it goes.
    delete this;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // No CPrintInfo is passed here, which lets an override tell the screen from the printer.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

// A view that does not tell its page count prints one page.
void CView::OnPrepareDC(CDC*, CPrintInfo* info)
{
    // With a maximum page of 0xFFFF, page 1 prints and page 2 clears the flag; with a known
    // maximum the flag stays set and the print range ends the job.
    if (info != nullptr)
        info->m_bContinuePrinting = info->GetMaxPage() != 0xFFFF || info->m_nCurPage == 1;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnUpdate(CView* sender, LPARAM, CObject*)
{
    // The sender is taken to show its own change already. A null sender, as OnInitialUpdate
    // passes, repaints every view.
    if (sender != this)
        Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    // Focus already on the view or on one of its children stays put, so a child control does not
    // lose it.
    if (bActivate && pActivateView == this && ::GetFocus() != m_hWnd && !::IsChild(m_hWnd, ::GetFocus()))
        SetFocus();
}

int CView::OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message)
{
    const int result = CWnd::OnMouseActivate(desktop, hitTest, message);
    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr)
        return result;
    // A click into another child frame's view makes that frame the active one.
    if (auto* child = dynamic_cast<CMDIChildWnd*>(frame))
        if (CMDIFrameWnd* main = child->GetMDIFrame(); main != nullptr && main->MDIGetActive() != child)
            child->MDIActivate();
    // Comes after the child frame has been activated, and is skipped when the view is already the
    // active one.
    if (frame->GetActiveView() != this)
        frame->SetActiveView(this);
    return result;
}

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
        CWnd* top = GetTopLevelParent();
        SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top != nullptr ? top->GetSafeHwnd() : nullptr),
                    MAKELPARAM(HTCLIENT, message));
        if (!::IsWindow(m_hWnd))
            return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
