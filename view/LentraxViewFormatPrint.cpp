// File > Print Format File: the format of the view's page on one sheet,
// through the format printing library, on the printer kept for format
// printing in PRINTER.DAT of the program folder.

#include "view/LentraxView.h"

#include "common/AppShell.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "platform/afx/PrintInfo.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/core/files/Path.h"
#include "platform/gdi/DC.h"
#include "platform/win/WinApi.h"
#include "resources/ids/formatprint.h"
#include "view/PrinterSettings.h"
#include "view/ViewCommandDialogs.h"
#include "view/ViewCommandGroups.h"

namespace {

// The platform class when none is known; the program's answer of the
// command dialogs takes the class it detected at start-up instead.
constexpr int kFormatPrintOsPlatform = -1;

void FormatPrintEnableMain(BOOL enable)
{
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && ::IsWindow(main->GetSafeHwnd()))
        main->EnableWindow(enable);
}

} // namespace

int KvFormatPrintOrientation(int paperCode) { return paperCode == 0 || paperCode == 2 ? 1 : 2; }

CString KvFormatPrintJobName(const CString& title) { return title.GetLength() > 31 ? title.Left(31) : title; }

void CLentraxView::OnPrintFormat()
{
    CPrinterSettings printer;
    const int orientation = KvFormatPrintOrientation(m_pPage != nullptr ? m_pPage->m_PageInfo.paperKind : 0);
    CLentraxDoc* doc = GetDocument();
    KvFormatOutFields fields;
    fields.fileName = doc != nullptr ? doc->GetPathName() : CString();
    fields.orientation = orientation;
    if (!ViewCommandDialogs().RunFormatOutDialog(*this, fields))
        return;
    // The print window is the paper times (2 - scale) wide: other scales
    // would print nothing, so no sheet is spent on them.
    if (!(fields.scale > 0.0 && fields.scale < 2.0)) {
        AfxMessageBox(IDS_FORMATPRINT_SCALE, MB_ICONEXCLAMATION);
        return;
    }

    BeginWaitCursor();
    KvLoadPrinterOrDefault(printer, KvAppShell().GetProgramFolder());
    // Ours, not the application's blocks, take the job's orientation.
    printer.SelectIntoApplication();

    CPrintInfo info;
    info.m_bDirect = TRUE;
    if (OnPreparePrinting(&info) && info.m_pPD->m_pd.hDC != nullptr) {
        CDC dc;
        dc.Attach(info.m_pPD->m_pd.hDC);
        OnBeginPrinting(&dc, &info);
        const CString jobName = KvFormatPrintJobName(doc != nullptr ? doc->GetTitle() : CString());
        DOCINFO di{};
        di.cbSize = sizeof di;
        di.lpszDocName = jobName.GetString();
        di.lpszOutput = nullptr;
        if (ViewCommandDialogs().StartPrintJob(dc, di) <= 0) {
            FormatPrintEnableMain(TRUE);
            OnEndPrinting(&dc, &info);
            dc.Detach();
            AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        } else {
            FormatPrintEnableMain(FALSE);
            const HGLOBAL devModeBlock = info.m_pPD->m_pd.hDevMode;
            if (auto* dm = devModeBlock != nullptr ? static_cast<DEVMODE*>(::GlobalLock(devModeBlock)) : nullptr) {
                dm->dmOrientation = static_cast<short>(orientation);
                dm->dmFields |= DM_ORIENTATION;
                dc.ResetDC(dm);
                ::GlobalUnlock(devModeBlock);
            }
            OnPrepareDC(&dc, &info);
            dc.StartPage();
            const BOOL printed = ViewCommandDialogs().PrintFormatData(
                &dc, m_pPage, fields.scale, fields.offsetHX, fields.offsetHY, fields.offsetVX, fields.offsetVY,
                kFormatPrintOsPlatform);
            dc.EndPage();
            dc.EndDoc();
            FormatPrintEnableMain(TRUE);
            OnEndPrinting(&dc, &info);
            dc.Detach();
            // An empty sheet alone would not tell the user why.
            if (!printed) {
                CString pattern;
                pattern.LoadString(IDS_FORMATPRINT_UNREADABLE);
                CString message;
                message.Format(pattern,
                               m_pPage != nullptr ? m_pPage->m_strPath.GetString() : L"");
                AfxMessageBox(message, MB_ICONEXCLAMATION);
            }
        }
    }
    EndWaitCursor();
}
