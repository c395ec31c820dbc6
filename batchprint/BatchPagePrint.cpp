// The job's pages on the printer: each listed page that exists, fitted to
// the printer's page at the job's magnification, one sheet a page. The PDF
// pseudo-printer without a file of its own writes "PDF\<drawing>.pdf" in the
// program folder.
#include "batchprint/BatchRun.h"

#include "common/PageGrid.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/WofP.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/core/files/Path.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/PrintDialog.h"
#include "render/EntityRenderer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The names follow the offsets as UTF-16, counted in 16-bit units.
CString DevName(const DEVNAMES* names, SIZE_T size, WORD offset)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(names);
    std::u16string text;
    for (SIZE_T at = static_cast<SIZE_T>(offset) * 2; at >= sizeof(DEVNAMES) && at + 1 < size; at += 2) {
        const char16_t unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return CString(Utf16ToWide(text).c_str());
}

void FreeList(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

}  // namespace

CString CBatchRun::PdfOutputPath() const
{
    CString name = m_ini.fileName;
    if (name.IsEmpty())
        name = PathFindFileName(m_tokens.drawingPath.GetString());
    const int dot = name.ReverseFind(L'.');
    if (dot > 0)
        name = name.Left(dot);
    const CString folder = KvPathCombine(m_strProgramFolder, L"PDF");
    CreateDirectory(folder.GetString(), nullptr);
    return KvPathCombine(folder, name + L".pdf");
}

BOOL CBatchRun::PrintPages()
{
    if (m_bClosed || m_nFirstPage == 0)
        return FALSE;
    CWinApp* app = AfxGetApp();
    PRINTDLG held{};
    if (app == nullptr || !app->GetPrinterDeviceDefaults(&held) || held.hDevNames == nullptr) {
        LogRunFailure(kNoPrinterContext, IDS_LOG_NO_PRINTER_CONTEXT);
        return FALSE;
    }
    CString driver, device, output;
    if (const auto* names = static_cast<const DEVNAMES*>(GlobalLock(held.hDevNames))) {
        const SIZE_T size = GlobalSize(held.hDevNames);
        driver = DevName(names, size, names->wDriverOffset);
        device = DevName(names, size, names->wDeviceOffset);
        output = DevName(names, size, names->wOutputOffset);
        GlobalUnlock(held.hDevNames);
    }
    // A copy of the settings: the orientation follows each page.
    std::vector<BYTE> mode;
    if (held.hDevMode != nullptr) {
        if (const auto* dm = static_cast<const BYTE*>(GlobalLock(held.hDevMode))) {
            mode.assign(dm, dm + GlobalSize(held.hDevMode));
            GlobalUnlock(held.hDevMode);
        }
    }
    if (mode.size() < sizeof(DEVMODEW))
        mode.assign(sizeof(DEVMODEW), 0);
    auto* dm = reinterpret_cast<DEVMODEW*>(mode.data());
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmCopies = static_cast<short>(m_ini.copies);
    dm->dmCollate = m_ini.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    dm->dmFields |= DM_COPIES | DM_COLLATE | DM_ORIENTATION;
    if (device.CompareNoCase(L"PDF") == 0 && output.Right(4).CompareNoCase(L".pdf") != 0)
        output = PdfOutputPath();

    CDLL_Rawfile header;
    if (!header.ZumenHeaderRead(m_drawing)) {
        LogRunFailure(kGoToPageFailed, IDS_LOG_GO_TO_PAGE_FAILED);
        return FALSE;
    }
    std::vector<int> pages;
    m_pageList.ResetCursor();
    for (int page = m_pageList.NextSelectedPage(); page != 0; page = m_pageList.NextSelectedPage())
        if (header.IsPageExist(m_drawing, static_cast<short>(page)))
            pages.push_back(page);
    if (m_tokens.singlePage)
        pages.assign(1, 1);
    if (pages.empty())
        return FALSE;

    // The first page's paper decides the orientation the job starts with.
    auto paperOf = [&](int page, int size[2]) {
        CPageInfo info;
        const int kind = header.GetPageInfo(m_drawing, static_cast<short>(page), info) ? info.paperKind : 1;
        GetPaperSize(kind, size);
    };
    int paper[2] = {2970, 2100};
    paperOf(pages.front(), paper);
    dm->dmOrientation = paper[0] > paper[1] ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    HDC hdc = CreateDC(driver.GetString(), device.GetString(), output.IsEmpty() ? nullptr : output.GetString(), dm);
    if (hdc == nullptr) {
        LogRunFailure(kNoPrinterContext, IDS_LOG_NO_PRINTER_CONTEXT);
        return FALSE;
    }
    CDC dc;
    dc.Attach(hdc);
    CString title = m_ini.fileName.IsEmpty() ? CString(PathFindFileName(m_tokens.drawingPath.GetString()))
                                             : m_ini.fileName;
    DOCINFOW di{};
    di.cbSize = sizeof di;
    di.lpszDocName = title.GetString();
    if (dc.StartDoc(&di) < 0) {
        dc.Detach();
        DeleteDC(hdc);
        LogRunFailure(kStartDocFailed, IDS_LOG_START_DOC_FAILED);
        return FALSE;
    }
    BOOL ok = TRUE;
    for (int page : pages) {
        CObList list;
        CDLL_Rawfile reader(&list);
        ZbnHeaderED copy;
        UINT count = 0;
        CPageInfo info;
        if (!reader.OpenedZbnDataRead(m_drawing, &copy, static_cast<short>(page), count, &info)) {
            FreeList(list);
            LogRunFailure(kGoToPageFailed, IDS_LOG_GO_TO_PAGE_FAILED);
            continue;
        }
        GetPaperSize(info.paperKind, paper);
        const short orientation = paper[0] > paper[1] ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        if (orientation != dm->dmOrientation) {
            dm->dmOrientation = orientation;
            dc.ResetDC(dm);
        }
        if (dc.StartPage() < 0) {
            FreeList(list);
            ok = FALSE;
            break;
        }
        const int width = dc.GetDeviceCaps(HORZRES);
        const int height = dc.GetDeviceCaps(VERTRES);
        // The paper fitted to the sheet, then the job's magnification and the
        // offsets of its paper's direction (0.1 mm).
        const double fit = std::min(width / static_cast<double>(paper[0]), height / static_cast<double>(paper[1])) *
                           (m_tokens.printScale > 0.0 ? m_tokens.printScale : 1.0);
        const CPoint shift = orientation == DMORIENT_LANDSCAPE ? m_tokens.horizontalOffset : m_tokens.verticalOffset;
        WofP wofp;
        wofp.cx = wofp.vx = static_cast<DWORD>(width);
        wofp.cy = wofp.vy = static_cast<DWORD>(height);
        // A selection print's area offset brings the selection's centre to
        // the paper's centre, about which the magnification works.
        wofp.left = (paper[0] - width / fit) / 2.0 - shift.x - m_tokens.areaOffset.x;
        wofp.right = wofp.left + width / fit;
        wofp.bottom = (paper[1] - height / fit) / 2.0 - shift.y - m_tokens.areaOffset.y;
        wofp.top = wofp.bottom + height / fit;
        {
            CEntityRenderer renderer(nullptr, &info, &wofp, paper[0], paper[1]);
            renderer.m_bPrinting = 1;
            renderer.m_bMonochrome = m_tokens.monochrome ? 1 : 0;
            // The page's format (title block) under the page, as the
            // drawing shows it.
            if (!info.m_strFormatName.IsEmpty()) {
                KvCacheEntry format = m_loader.FindCachedFormat(info.m_strFormatName);
                if (!format && m_loader.LoadFormat(info.m_strFormatName))
                    format = m_loader.FindCachedFormat(info.m_strFormatName);
                if (format) {
                    renderer.DrawReferenceArea(&dc, &format->m_RefArea, 0);
                    if (format->m_pList != nullptr && !format->m_pList->IsEmpty()) {
                        renderer.m_bFormat = 1;
                        renderer.DrawEntityList(&dc, format->m_pList, -1);
                        renderer.m_bFormat = 0;
                    }
                }
            }
            renderer.DrawEntityList(&dc, &list, -1);
        }
        FreeList(list);
        if (dc.EndPage() < 0) {
            ok = FALSE;
            break;
        }
    }
    if (ok)
        ok = dc.EndDoc() > 0;
    else
        dc.AbortDoc();
    dc.Detach();
    DeleteDC(hdc);
    if (!ok)
        LogRunFailure(kGoToPageFailed, IDS_LOG_GO_TO_PAGE_FAILED);
    return ok;
}
