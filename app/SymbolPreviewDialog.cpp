/*
 * Shows one library symbol at a time in a modeless window and remembers the window's place in the
 * profile. ShowSymbol takes the symbol from the cache or loads it, then hands shared ownership to
 * the view made in OnInitDialog. Sizing the window refits the view. Closing frees the view, saves
 * the place, destroys the window and lastly tells the main frame, so a closed object ignores
 * further ShowSymbol calls.
 */
#include "app/SymbolPreviewDialog.h"

#include "app/LentraxApp.h"
#include "document/DataContainer.h"
#include "fileformats/kvfile/LibraryBlocks.h"
#include "fileformats/kvfile/SymHeader.h"
#include "platform/afx/WinApp.h"
#include "symbols/SymbolCache.h"
#include "view/PagePreview.h"

#include <utility>

namespace {

constexpr const wchar_t* kSymbolPreviewSection = L"SymPreviewWnd";
// Default for the Left entry, meaning that no place was saved.
constexpr int kNoPlacement = -10000;
constexpr UINT kFramePreviewClosed = 33364;
constexpr int kA3Landscape = 3;

}  // namespace

BEGIN_MESSAGE_MAP(CSymbolPreviewDialog, CDialog)
ON_WM_SIZE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CSymbolPreviewDialog::CSymbolPreviewDialog(CWnd* parent) : CDialog(IDD, parent) {}

CSymbolPreviewDialog::~CSymbolPreviewDialog()
{
    // OnClose sets the pointer to null after its own delete, so this frees the view only if the
    // window was never closed that way.
    delete m_pView;
}

BOOL CSymbolPreviewDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pView = new CPagePreview;
    // If the frame control cannot be taken over, the dialog still opens but without a view; the
    // other methods test m_pView for that reason.
    if (!m_pView->SubclassDlgItem(IDC_FRAME, this)) {
        delete m_pView;
        m_pView = nullptr;
    }
    return TRUE;
}

void CSymbolPreviewDialog::Fit()
{
    if (m_pView == nullptr || m_pView->m_pPage == nullptr)
        return;
    m_pView->FitAndCentre(kA3Landscape);
    m_pView->Invalidate(TRUE);
}

void CSymbolPreviewDialog::ShowSymbol(const CString& title, int number, BOOL place)
{
    // Closed, the window waits for the frame to delete it.
    if (GetSafeHwnd() == nullptr)
        return;
    // The title is compared without regard to case. Both values are stored before the lookup, so a
    // symbol that could not be found is not looked up again until another one is chosen.
    if (title.CompareNoCase(m_strTitle) == 0 && number == m_nNumber)
        return;
    m_strTitle = title;
    m_nNumber = number;
    CLentraxApp* app = CLentraxApp::Get();
    if (app == nullptr || number <= 0)
        return;
    KvCacheEntry symbol = app->SymbolCache().FindCachedSymbol(title, number);
    if (symbol == nullptr)
        symbol = app->SymbolCache().LoadSymbol(title, number, 0, 1, 0);
    if (symbol == nullptr)
        return;
    CString caption;
    caption.Format(L"%s No.%d %s", static_cast<const wchar_t*>(title), number,
                   static_cast<const wchar_t*>(CString(symbol->m_SymHeader.symbolText)));
    // The caption is built from the symbol first, because the move below empties this pointer.
    SetWindowText(caption);
    // The preview document's page is the cached symbol itself, kept alive
    // by the view while shown even when the cache lets it go.
    if (m_pView != nullptr)
        m_pView->ShowSharedPage(std::move(symbol), kA3Landscape);
    if (!place)
        return;
    CWinApp* winApp = AfxGetApp();
    const int left = winApp != nullptr
                         ? static_cast<int>(winApp->GetProfileInt(kSymbolPreviewSection, L"Left", kNoPlacement))
                         : kNoPlacement;
    // A missing application object also ends here, so winApp is known to be valid in the reads
    // that follow.
    if (left == kNoPlacement) {
        CenterWindow();
        return;
    }
    const int top = static_cast<int>(winApp->GetProfileInt(kSymbolPreviewSection, L"Top", 100));
    const int right = static_cast<int>(winApp->GetProfileInt(kSymbolPreviewSection, L"Right", 300));
    const int bottom = static_cast<int>(winApp->GetProfileInt(kSymbolPreviewSection, L"Bottom", 300));
    // The profile holds edges, not sizes: Left 100 and Right 500 give a width of 400.
    SetWindowPos(nullptr, left, top, right - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSymbolPreviewDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Size messages can arrive before the view exists or a symbol was chosen, and a minimized
    // window reports 0 by 0; there is nothing to fit then.
    if (m_pView == nullptr || m_pView->GetSafeHwnd() == nullptr || cx == 0 || cy == 0 || m_nNumber == 0)
        return;
    // A client area of 406 by 306 gives a view of 400 by 300. SWP_NOMOVE makes the two zero
    // coordinates irrelevant.
    m_pView->SetWindowPos(nullptr, 0, 0, cx - 6, cy - 6, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Fit();
}

void CSymbolPreviewDialog::OnCancel()
{
    // The base class would call EndDialog, which only hides a modeless dialog. Posting WM_CLOSE
    // sends Escape through the same clean-up as the close box.
    PostMessage(WM_CLOSE, 0, 0);
}

void CSymbolPreviewDialog::OnClose()
{
    delete m_pView;
    m_pView = nullptr;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(&placement))
        if (CWinApp* app = AfxGetApp()) {
            // The normal position is the restored one, so closing a minimized window still saves a
            // usable rectangle.
            const RECT& r = placement.rcNormalPosition;
            app->WriteProfileInt(kSymbolPreviewSection, L"Left", r.left);
            app->WriteProfileInt(kSymbolPreviewSection, L"Top", r.top);
            app->WriteProfileInt(kSymbolPreviewSection, L"Right", r.right);
            app->WriteProfileInt(kSymbolPreviewSection, L"Bottom", r.bottom);
        }
    // Fetched before the window goes. The command is posted after DestroyWindow, so the frame
    // handles it once this handler has returned.
    CWnd* frame = AfxGetMainWnd();
    DestroyWindow();
    if (frame != nullptr)
        frame->PostMessage(WM_COMMAND, MAKEWPARAM(kFramePreviewClosed, 0), 0);
}
