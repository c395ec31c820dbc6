/*
 * Drives a print job page by page through the port: set the device mode, start a sheet, draw it,
 * end it, then ask for the next page and make it current. The first page must already be current
 * on entry, because its class and paper are read before any GoToPage. Uncollated copies repeat a
 * page in place, while collated ones rerun the whole list. Separate arithmetic gives the number of
 * cover sheets.
 */
#include "batchprint/BatchPageLoop.h"

short KvBatchOrientationOf(int paperCode) { return (paperCode == 0 || paperCode == 2) ? 1 : 2; }

short KvBatchPrinterPaperOf(int paperCode)
{
    switch (paperCode) {
    case 0:
    case 1:
        return 9;
    case 2:
    case 3:
        return 8;
    case 4:
        return 66;
    default:
        return 0;
    }
}

bool KvBatchPagePassesMask(int pageClass, int mask)
{
    if (pageClass < 0 || pageClass > 9)
        return true;
    // A mask of 5 has bits 0 and 2 set, so classes 0 and 2 print and class 1 is skipped.
    return (mask & (1 << pageClass)) != 0;
}

CString KvBatchDocumentName(const CString& title) { return title.GetLength() > 31 ? title.Left(31) : title; }

KvBatchLoopResult KvRunBatchPageLoop(CBatchLoopPort& port, const KvBatchLoopSettings& settings, int firstPage)
{
    KvBatchLoopResult result;
    const int copies = settings.copies < 1 ? 1 : settings.copies;
    if (settings.coverSheets)
        port.PrintCoverSheets(settings.collate ? 1 : copies);
    bool parity = false;
    int passes = 0;
    int page = firstPage;
    for (;;) {
        port.SetPrintingPage(page);
        // The simplex default of this page; a filtered page leaves it so.
        short duplex = 1;
        if (KvBatchPagePassesMask(port.CurrentPageClass(), settings.pageTypeMask)) {
            const int paper = port.CurrentPaperCode();
            const short paperSize = settings.truePaperSize ? KvBatchPrinterPaperOf(paper) : 0;
            // The port may have filled in duplex before the mode change failed, so it goes back to
            // simplex.
            if (!port.SetPageMode(KvBatchOrientationOf(paper), paperSize, duplex))
                duplex = 1;
            const int copiesHere = settings.collate ? 1 : copies;
            for (int copy = 0; copy < copiesHere; ++copy) {
                if (port.StartPage() < 0) {
                    result.error = true;
                    break;
                }
                port.PrintCurrentPage();
                if (port.EndPage() < 0) {
                    result.error = true;
                    break;
                }
                ++result.sheets;
                parity = !parity;
            }
        }
        page = port.NextPrintablePage();
        if (page == 0) {
            if (!settings.collate)
                break;
            // With 3 copies, passes becomes 1 and 2 at the first two list ends, which go round
            // again, then 3, which ends the job.
            if (++passes >= copies)
                break;
            // duplex is the last page's value; parity is true after an odd count of sheets, when
            // the blank page takes the empty back.
            if (duplex != 1 && parity) {
                // The next pass starts on a fresh sheet.
                if (port.StartPage() < 0 || port.EndPage() < 0)
                    result.error = true;
                else
                    ++result.sheets;
                parity = false;
            }
            port.RewindToFirstPage();
            page = firstPage;
            if (settings.coverSheets) {
                // The covers of the pass come before its first page is read
                // again; the page window is the current page's afterwards.
                port.PrintCoverSheets(1);
            }
        }
        if (!port.GoToPage(page)) {
            result.pageNotReached = true;
            result.pageNotRead = page;
            break;
        }
    }
    return result;
}

int KvCoverSheetCount(int entries, int firstRow, int rows1, int rows2)
{
    // A first row beyond the entries leaves nothing to place.
    const int toPlace = entries - firstRow > 0 ? entries - firstRow : 0;
    const int onFirst = rows1 - firstRow;
    if (rows2 <= 0) {
        // Also keeps the division below from having a zero divisor.
        if (onFirst <= 0)
            return 1;
        return (toPlace + onFirst - 1) / onFirst;
    }
    if (toPlace <= onFirst)
        return 1;
    // Rounds up: 48 entries with 18 on the first sheet leave 30, and at 25 rows a sheet 1 + 54 /
    // 25 gives 3.
    return 1 + (toPlace - onFirst + rows2 - 1) / rows2;
}
