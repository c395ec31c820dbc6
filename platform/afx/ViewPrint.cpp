// The view's print loop: the printer is the application's (direct) or the
// one chosen in the print dialog; pages run through OnPrepareDC and OnPrint.
#include "platform/afx/Document.h"
#include "platform/afx/PreviewWnd.h"
#include "platform/afx/PrintInfo.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinApi.h"

// Fills in the printer for a job and leaves its device context in the print dialog data. Direct
// and preview jobs use the application's printer without asking; others show the dialog, which
// opens with that printer chosen. FALSE means the user cancelled or no printer could be opened,
// and DoPrint then stops before anything starts.
BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    if (info == nullptr)
        return FALSE;
    CWinApp* app = AfxGetApp();
    PRINTDLG& pd = info->m_pPD->m_pd;
    if (info->m_bDirect || info->m_bPreview) {
        PRINTDLG held{};
        if (app == nullptr || !app->GetPrinterDeviceDefaults(&held)) {
            AfxMessageBox(AFX_IDP_NO_PRINTER);
            return FALSE;
        }
        pd.hDevMode = held.hDevMode;
        pd.hDevNames = held.hDevNames;
        if (info->m_pPD->CreatePrinterDC() == nullptr) {
            AfxMessageBox(AFX_IDP_NO_PRINTER);
            return FALSE;
        }
        return TRUE;
    }
    if (app != nullptr) {
        PRINTDLG held{};
        if (app->GetPrinterDeviceDefaults(&held)) {
            pd.hDevMode = held.hDevMode;
            pd.hDevNames = held.hDevNames;
        }
    }
    // Makes the dialog return a device context, which the test after it relies on.
    pd.Flags |= PD_RETURNDC;
    if (info->m_pPD->DoModal() != IDOK)
        return FALSE;
    if (pd.hDC == nullptr) {
        // The choice was made but its printer or file cannot be opened.
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return FALSE;
    }
    // The dialog freed the application's blocks when it replaced them.
    if (app != nullptr && (pd.hDevNames != app->m_hDevNames || pd.hDevMode != app->m_hDevMode))
        app->SelectPrinter(pd.hDevNames, pd.hDevMode, FALSE);
    return TRUE;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    DoPrint(&info);
}

void CView::OnFilePrintDirect()
{
    CPrintInfo info;
    info.m_bDirect = TRUE;
    DoPrint(&info);
}

void CView::OnFilePrintPreview() { CPreviewWnd::Open(this); }

// Runs a whole job. FALSE covers a cancelled dialog as well as a failed one.
BOOL CView::DoPrint(CPrintInfo* info)
{
    if (info == nullptr || !OnPreparePrinting(info) || info->m_pPD->m_pd.hDC == nullptr)
        return FALSE;
    CDC dc;
    dc.Attach(info->m_pPD->m_pd.hDC);
    CString title = m_pDocument != nullptr ? m_pDocument->GetTitle() : CString();
    // Print queues show a short name.
    if (title.GetLength() > 31)
        title = title.Left(31);
    DOCINFO di{};
    di.cbSize = sizeof di;
    di.lpszDocName = title.GetString();

    CWnd* main = AfxGetMainWnd();
    // The main window is disabled so that its input cannot change the document during the job. One
    // that was already disabled is left so at the end.
    const bool disable = main != nullptr && ::IsWindow(main->GetSafeHwnd()) && main->IsWindowEnabled();
    if (disable)
        main->EnableWindow(FALSE);
    OnBeginPrinting(&dc, info);
    BOOL ok = TRUE;
    if (dc.StartDoc(&di) < 0) {
        ok = FALSE;
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
    } else {
        const UINT from = info->GetFromPage();
        const UINT to = info->GetToPage();
        for (info->m_nCurPage = from; info->m_nCurPage <= to && info->m_bContinuePrinting; ++info->m_nCurPage) {
            // Runs before StartPage so that a view can end the job here: a view with no page count
            // clears the flag on page 2, and no blank second page comes out.
            OnPrepareDC(&dc, info);
            if (!info->m_bContinuePrinting)
                break;
            if (dc.StartPage() < 0) {
                ok = FALSE;
                break;
            }
            // The drawing area is reset for each page and converted to logical units, because
            // OnPrepareDC may have changed the mapping.
            info->m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
            dc.DPtoLP(&info->m_rectDraw);
            OnPrint(&dc, info);
            if (dc.EndPage() < 0) {
                ok = FALSE;
                break;
            }
            if (info->m_nCurPage == 0xFFFF)
                break;
        }
        // A job that failed on a page is aborted, not ended, so it is not finished as if complete.
        if (ok)
            ok = dc.EndDoc() > 0;
        else
            dc.AbortDoc();
        if (!ok)
            AfxMessageBox(AFX_IDP_FAILED_TO_PRINT);
    }
    // Pairs with OnBeginPrinting, and runs even when the job never started.
    OnEndPrinting(&dc, info);
    if (disable)
        main->EnableWindow(TRUE);
    // Lets go of the handle so that the destructor of dc does not delete it; the print dialog data
    // still holds it.
    dc.Detach();
    return ok;
}
