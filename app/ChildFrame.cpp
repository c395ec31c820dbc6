/*
 * Runs the life of a drawing's child window: it builds the splitter with the first view, reports
 * activation to the main frame and asks about changes before closing. AskAboutPage is the gate for
 * both ways of closing. OnClose may then have linked documents closed as well, while
 * CloseAfterSaveQuestion closes this window alone.
 */
#include "app/ChildFrame.h"

#include "app/FrameLinks.h"
#include "app/FrameMessages.h"
#include "app/MainFrame.h"
#include "document/LentraxDoc.h"
#include "platform/afx/View.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT ID_CLOSE_PAGE = 33347;
}  // namespace

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_WM_CLOSE()
    ON_COMMAND(ID_CLOSE_PAGE, OnClosePage)
    ON_WM_CHILDACTIVATE()
    ON_WM_GETMINMAXINFO()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CChildFrame::CChildFrame() = default;
CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) { return CMDIChildWnd::PreCreateWindow(cs); }

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // Only the first pane is created here, from pContext; the others come when the user splits the
    // window. AFX_IDW_PANE_FIRST is the id by which an MFC frame finds its client window for
    // layout.
    return m_wndSplitter.Create(this, 2, 2, CSize(10, 10), pContext,
                                WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT,
                                AFX_IDW_PANE_FIRST);
}

// Left empty because the base version would write the framework's own title over those captions.
void CChildFrame::OnUpdateFrameTitle(BOOL) {}

BOOL CChildFrame::AskAboutPage()
{
    CView* view = GetActiveView();
    if (view == nullptr)
        return TRUE;
    CDocument* doc = view->GetDocument();
    // A view marked to skip saving is closed without the question, and so is a window with no view
    // or document.
    if (doc != nullptr && !KvFrameViewLink().IsSkipSave(view) &&
        !KvFrameDocumentLink().QuerySavePage(doc, CMainFrame::ViewPageNo(view)))
        return FALSE;
    return TRUE;
}

void CChildFrame::OnClose()
{
    if (!AskAboutPage())
        return;
    CView* view = GetActiveView();
    auto* doc = view != nullptr ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
    if (doc != nullptr) {
        const int page = CMainFrame::ViewPageNo(view);
        // A count of 1 means this is the page's last view. The test and the message must come
        // before the base OnClose, which destroys the window and its view.
        if (doc->CountPageViews(page) == 1 && view->SendMessage(VM_ISNEWESTFORMAT) != 0) {
            if (CWnd* main = AfxGetMainWnd()) {
                // The message carries a bare pointer to the text; this local copy keeps it valid
                // until SendMessage returns.
                const CString path = doc->GetPathName();
                main->SendMessage(FM_CLOSELINKEDDOCS, reinterpret_cast<WPARAM>(path.GetString()), page);
            }
        }
    }
    CMDIChildWnd::OnClose();
}

void CChildFrame::OnClosePage() { OnClose(); }

BOOL CChildFrame::CloseAfterSaveQuestion()
{
    if (!AskAboutPage())
        return FALSE;
    CMDIChildWnd::OnClose();
    return TRUE;
}

void CChildFrame::OnChildActivate()
{
    CMDIChildWnd::OnChildActivate();
    // Sent after the base call, so the activation is done when the main frame hears of it. The
    // handle test covers a main frame object that has no window.
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr)
        main->SendMessage(FM_CHILDACTIVATED, reinterpret_cast<WPARAM>(this));
}

void CChildFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    // Allows a window larger than the system's usual limit of about one screen: a 1920 pixel
    // screen gives a width of 3840.
    lpMMI->ptMaxTrackSize.x = ::GetSystemMetrics(SM_CXSCREEN) * 2;
    lpMMI->ptMaxTrackSize.y = 3000;
    CMDIChildWnd::OnGetMinMaxInfo(lpMMI);
}

// Goes straight to CWnd's handler, passing over those of the frame classes in between.
BOOL CChildFrame::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) { return CWnd::OnMouseWheel(nFlags, zDelta, pt); }
