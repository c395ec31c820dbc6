// Page previews: a drawing view in preview mode with a private document
// whose fixed page is the page shown.

#include "view/PagePreview.h"
#include "view/TemplatePreviewHost.h"

#include "files/FramePageServices.h"

#include "common/PageGrid.h"
#include "document/DataContainer.h"
#include "document/DocumentCaches.h"
#include "document/LentraxDoc.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"
#include "uitools/DoublePoint.h"
#include "view/ViewHost.h"

namespace {

constexpr int kPreviewSetUpOffsetY = -30;
constexpr int kProfileMissing = -10000;
const wchar_t* const kPreviewSection = L"PreviewWnd";

// Makes a private document of kind 1 whose fixed page is an empty container. The same container
// comes back through page, so that the preview can hold it as its own page and free it in
// ReleasePage.
CLentraxDoc* NewPreviewDocument(CDataContainer*& page)
{
    auto* doc = new CLentraxDoc;
    doc->m_nDocKind = 1;
    doc->m_bFixedPage = 1;
    page = new CDataContainer;
    page->m_pList = new CEntityList(10);
    doc->m_pFixedPage = page;
    return doc;
}

// The format of a page from the format cache, read into it when missing.
CDataContainer* CachedFormat(const CString& path)
{
    if (path.IsEmpty())
        return nullptr;
    CDocumentCaches& caches = DocumentCaches();
    CDataContainer* format = caches.FindCachedFormat(path);
    // LoadFormat only tells whether it worked, hence the second lookup. The result stays the
    // cache's property.
    if (format == nullptr && caches.LoadFormat(path))
        format = caches.FindCachedFormat(path);
    return format;
}

// The path travels as a raw pointer into the caller's string, so the message has to be sent and
// answered before this returns.
CDataContainer* ReadPageFromFrame(UINT message, const CString& path, int page)
{
    return reinterpret_cast<CDataContainer*>(
        KvSendToViewFrame(message, reinterpret_cast<WPARAM>(path.GetString()), static_cast<LPARAM>(page)));
}

} // namespace

// Half the spare room, negated: a client 400 wide and a paper 300 wide give 100 / -2 = -50, and
// subtracting that moves the paper 50 pixels right. An odd difference of 5 gives -2. A paper
// larger than the client gives a positive offset.
CPoint KvPreviewCentringOffset(int clientW, int clientH, int paperW, int paperH)
{
    // Integer division truncating toward zero, as the renderer expects.
    return CPoint((clientW - paperW) / -2, (clientH - paperH) / -2);
}

// ---- CPagePreview ----

CPagePreview::CPagePreview() = default;

// m_pDocument points at the private document, so it is nulled along with it before the window is
// destroyed and the base destructor runs. m_pFormat is only dropped, since the cache owns it.
CPagePreview::~CPagePreview()
{
    ReleasePage();
    m_pPage = nullptr;
    m_pFormat = nullptr;
    delete m_pPreviewDoc;
    m_pPreviewDoc = nullptr;
    m_pDocument = nullptr;
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

// The set-up waits until the window is attached because it reads the client size. After a failure
// m_pPreviewDoc stays null.
BOOL CPagePreview::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CLentraxView::SubclassDlgItem(nID, pParent))
        return FALSE;
    SetUpPreview();
    return TRUE;
}

// Starts with an empty page of its own and m_bPreviewContent 0, until a real page or format is
// shown. m_pPage must be set before ResetScrollSizes, which hands it to SetPageWindow. The offset
// set last holds until FitAndCentre computes one.
void CPagePreview::SetUpPreview()
{
    CDataContainer* page = nullptr;
    m_pPreviewDoc = NewPreviewDocument(page);
    m_bPreview = 1;
    m_bPreviewContent = 0;
    m_pDocument = m_pPreviewDoc;
    m_pPage = page;
    m_bPageFromCache = 0;
    ResetScrollSizes();
    m_ptPreviewOffset = CPoint(0, kPreviewSetUpOffsetY);
}

// Deletes the page only when m_bPageFromCache is 0. A format stays with its cache, and a shared
// page goes when its last share does. The document's m_pFixedPage is not touched here, so a caller
// that goes on showing something must set it to the new page.
void CPagePreview::ReleasePage()
{
    if (m_pPage != nullptr && !m_bPageFromCache) {
        m_pPage->DeleteEntities();
        delete m_pPage;
    }
    m_pPage = nullptr;
    m_pSharedPage.reset();
}

void CPagePreview::ResetScrollSizes()
{
    CRect client;
    GetClientRect(&client);
    // A scroll size equal to the client leaves nothing to scroll.
    SetScrollSizes(MM_TEXT, CSize(client.Width(), client.Height()));
    SetPageWindow(m_pPage);
}

// The paper window is set first, so that the paper's lengths are turned into pixels at the fitted
// scale before the offset is taken from them.
void CPagePreview::FitAndCentre(int paperKind)
{
    SetPaperWindow(paperKind);
    int size[2] = {0, 0};
    GetPaperSize(paperKind, size);
    CRect client;
    GetClientRect(&client);
    m_ptPreviewOffset = KvPreviewCentringOffset(client.Width(), client.Height(), WorldLengthToDevice(size[0]),
                                                WorldLengthToDevice(size[1]));
}

// The page must not be null, nor the one already held, which ReleasePage would delete before it is
// shown. Repainting is left to the caller.
void CPagePreview::TakePage(CDataContainer* page)
{
    ReleasePage();
    ShowHeldPage(page, 0, page->m_PageInfo.paperKind);
}

void CPagePreview::ShowSharedPage(std::shared_ptr<CDataContainer> page, int paperKind)
{
    if (page == nullptr)
        return;
    // The share taken by value keeps the page alive even when it is the one
    // released here.
    ReleasePage();
    m_pSharedPage = std::move(page);
    // Passing 1 for fromCache keeps ReleasePage from deleting the page; m_pSharedPage alone
    // decides its lifetime.
    ShowHeldPage(m_pSharedPage.get(), 1, paperKind);
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

// Expects the old page to be released already. The preview and its document must point at the same
// page, so both are set here together.
void CPagePreview::ShowHeldPage(CDataContainer* page, int fromCache, int paperKind)
{
    m_pPage = page;
    if (m_pPreviewDoc != nullptr)
        m_pPreviewDoc->m_pFixedPage = page;
    m_bPageFromCache = fromCache;
    m_pFormat = CachedFormat(page->m_PageInfo.m_strFormatName);
    FitAndCentre(paperKind);
    m_bPreviewContent = 1;
}

void CPagePreview::SetDrawing(const CString& path, int page)
{
    if (path.CompareNoCase(m_strPath) == 0 && page == m_nPreviewPage)
        return;
    // Stored before the read, because LoadPage takes its request from these two members; OnSize of
    // the map window relies on them as well.
    m_strPath = path;
    m_nPreviewPage = page;
    LoadPage();
}

// When the read fails the old page stays held, and is freed later as usual; only m_bPreviewContent
// hides it.
void CPagePreview::LoadPage()
{
    CDataContainer* page = ReadPageFromFrame(FM_READ_PREVIEW_PAGE, m_strPath, m_nPreviewPage);
    if (page != nullptr)
        TakePage(page);
    else
        m_bPreviewContent = 0;  // blank, never the old page
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

void CPagePreview::SetFormat(const CString& path)
{
    if (path.CompareNoCase(m_strPath) == 0)
        return;
    m_strPath = path;
    CDataContainer* format = CachedFormat(path);
    if (format == nullptr)
        return;
    // Released only after the format was found, so a failed lookup leaves the held page in place.
    ReleasePage();
    m_pPage = format;
    if (m_pPreviewDoc != nullptr)
        m_pPreviewDoc->m_pFixedPage = format;
    // Marks the page as the cache's, so that ReleasePage will not delete it.
    m_bPageFromCache = 1;
    FitAndCentre(format->m_PageInfo.paperKind);
    m_pFormat = nullptr;  // the page is the format itself
    m_bPreviewContent = 1;
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

void CPagePreview::SetDocumentKind(int kind)
{
    if (m_pPreviewDoc != nullptr)
        m_pPreviewDoc->m_nDocKind = kind;
}

// Reads the cursor instead of taking a message point, because the callers' points are relative to
// the owner's client area, not to this window.
void CPagePreview::CentreActiveViewOnPointer()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    CentreActiveViewOn(CPoint(cursor.x - window.left, cursor.y - window.top));
}

void CPagePreview::CentreActiveViewOn(CPoint windowPixel)
{
    // Drawing subtracts the offset, so it is added back here: with an offset of -50, window pixel
    // 60 is paper pixel 10.
    CDoublePoint world = DeviceToWorld(windowPixel + m_ptPreviewOffset);
    // world is a local variable, so the message must be sent, not posted.
    KvSendToViewFrame(FM_CENTRE_ACTIVE_VIEW, reinterpret_cast<WPARAM>(&world), 0);
}

LRESULT CPagePreview::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        if (CWnd* owner = GetParent()) {
            // The casts to short keep coordinates left of or above the client negative: a low word
            // of 0xFFFB is -5, not 65531. The point then goes through screen coordinates into the
            // owner's client area, where its handlers expect it.
            POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ClientToScreen(&p);
            owner->ScreenToClient(&p);
            return owner->SendMessage(message, wParam, MAKELPARAM(p.x, p.y));
        }
        break;
    default:
        break;
    }
    return CLentraxView::WindowProc(message, wParam, lParam);
}

// ---- CPagePreviewDlg ----

BEGIN_MESSAGE_MAP(CPagePreviewDlg, CDialog)
    ON_WM_SIZE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CPagePreviewDlg::CPagePreviewDlg(CWnd* pParent) : CDialog(IDD_PAGE_PREVIEW, pParent) {}

CPagePreviewDlg::~CPagePreviewDlg() { DeleteView(); }

// Clearing the pointer lets OnClose and the destructor both call this, and tells OnSize and
// SetPage that there is no view.
void CPagePreviewDlg::DeleteView()
{
    delete m_pView;
    m_pView = nullptr;
}

BOOL CPagePreviewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pView = new CPagePreview;
    if (!m_pView->SubclassDlgItem(IDC_PREVIEW_FRAME, this))
        DeleteView();
    CWinApp* app = AfxGetApp();
    const int left = app != nullptr ? static_cast<int>(app->GetProfileInt(kPreviewSection, L"Left", kProfileMissing))
                                    : kProfileMissing;
    // Left alone decides whether a position was saved; having no application object gives the same
    // value, so app is not null in the other branch. The saved values are edges, not sizes: Left
    // 50 with the default Right of 300 makes a window 250 wide.
    if (left == kProfileMissing) {
        CenterWindow();
    } else {
        const int top = static_cast<int>(app->GetProfileInt(kPreviewSection, L"Top", 100));
        const int right = static_cast<int>(app->GetProfileInt(kPreviewSection, L"Right", 300));
        const int bottom = static_cast<int>(app->GetProfileInt(kPreviewSection, L"Bottom", 300));
        SetWindowPos(nullptr, left, top, right - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

void CPagePreviewDlg::SetPage(const CString& path, int page)
{
    if (path.CompareNoCase(m_strPath) == 0 && page == m_nPage)
        return;
    m_strPath = path;
    m_nPage = page;
    CDataContainer* read = ReadPageFromFrame(FM_READ_PREVIEW_DLG_PAGE, path, page);
    if (read == nullptr)
        return;
    // The page read is a copy owned by this call, so with no view to take it over it is freed
    // here.
    if (m_pView == nullptr) {
        read->DeleteEntities();
        delete read;
        return;
    }
    m_pView->TakePage(read);
    m_pView->Invalidate(TRUE);
}

void CPagePreviewDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A minimised window reports a size of 0 by 0, which would make the sizes below negative.
    if (m_pView == nullptr || m_pView->GetSafeHwnd() == nullptr || cx == 0 || cy == 0)
        return;
    m_pView->SetWindowPos(nullptr, 0, 0, cx - 6, cy - 6, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The empty page from the set-up is not null but has no content, so it gets only its page
    // window and no paper fit.
    if (m_pView->m_bPreviewContent && m_pView->m_pPage != nullptr)
        m_pView->FitAndCentre(m_pView->m_pPage->m_PageInfo.paperKind);
    else
        m_pView->SetPageWindow(m_pView->m_pPage);
    m_pView->Invalidate(TRUE);
}

// Posting WM_CLOSE sends Escape through OnClose too, so the position is saved and the frame is
// told.
void CPagePreviewDlg::OnCancel()
{
    PostMessage(WM_CLOSE, 0, 0);
}

void CPagePreviewDlg::OnClose()
{
    DeleteView();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // Has to be read before DestroyWindow. rcNormalPosition is the restored rectangle even while
    // the window is minimised or maximised.
    if (GetWindowPlacement(&placement)) {
        if (CWinApp* app = AfxGetApp()) {
            const RECT& r = placement.rcNormalPosition;
            app->WriteProfileInt(kPreviewSection, L"Left", r.left);
            app->WriteProfileInt(kPreviewSection, L"Top", r.top);
            app->WriteProfileInt(kPreviewSection, L"Right", r.right);
            app->WriteProfileInt(kPreviewSection, L"Bottom", r.bottom);
        }
    }
    DestroyWindow();
    // Posted, so that the frame deletes this dialog only after the handler has returned.
    KvPostViewFrameCommand(ID_FRAME_PAGE_PREVIEW_CLOSED);
}

// ---- the page dialogs' previews ----

CViewPagePreviewAdapter::~CViewPagePreviewAdapter() { delete m_pPreview; }

void CViewPagePreviewAdapter::SetDrawing(const CString& path, int page) { m_pPreview->SetDrawing(path, page); }

// On success the adapter owns the preview and deletes it; a frame control that cannot be
// subclassed gives a null pointer.
std::unique_ptr<IPagePreview> CViewPageDialogLink::CreatePagePreview(CWnd* dialog, UINT frameId)
{
    auto* preview = new CPagePreview;
    if (!preview->SubclassDlgItem(frameId, dialog)) {
        delete preview;
        return nullptr;
    }
    return std::make_unique<CViewPagePreviewAdapter>(preview);
}

CString CViewPageDialogLink::GetFormatTitle(const CString& formatFile)
{
    return CFramePageServices::GetFormatTitle(formatFile);
}

// Only addresses are handed over, so both objects are static and last until the program ends; a
// second call installs the same ones again.
void KvInstallViewPageDialogLink()
{
    static CViewPageDialogLink link;
    SetPageDialogLink(&link);
    // The create-page method dialog's template preview as well.
    static CViewTemplatePreviewHost templates;
    SetTemplatePreviewHost(&templates);
}
