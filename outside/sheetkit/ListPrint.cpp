/*
 * Prints rows of text as pages measured in device pixels. Print picks the printer, creates the
 * device context and frees it; PrintOn runs the job from StartDoc to EndDoc on that context or on
 * one from a caller. RowsPerPage uses the same margin, character height and pitch as PrintOn, so a
 * change to the vertical layout has to be made in both. The page total is worked out before the
 * first page starts, so the rows must have been added by then.
 */
#include "outside/sheetkit/ListPrint.h"

#include "outside/sheetkit/SheetkitSupport.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"
#include "platform/win/FileDialog.h"
#include "platform/win/PrintDialog.h"
#include "resources/ids/sheetkit.h"

#include <algorithm>
#include <cmath>

namespace {

// Codes below 0x100 and the half-width kana take one cell, the rest two.
int ListCellsOf(wchar_t c) { return (c < 0x100 || (c >= 0xFF61 && c <= 0xFF9F)) ? 1 : 2; }

// The 15 mm margin at 600 dpi is 354.33, so 354 pixels.
int ListPixels(double mm, int dpi) { return static_cast<int>(std::lround(mm / 25.4 * dpi)); }

// 9 points at 600 dpi give 75 pixels; the lower bound keeps a very coarse device from giving 0.
int ListCharHeight(int dpi) { return std::max(1, static_cast<int>(std::lround(CListPrint::kTextPoints * dpi / 72.0))); }

}  // namespace

CListPrint::CListPrint(const CString& title, std::vector<Column> columns)
    : m_strTitle(title), m_columns(std::move(columns))
{
}

// Stops at the first line break or before the character that would go over the width. Two Latin
// letters and a kanji need 4 cells, so with cells = 3 only the letters come back.
CString CListPrint::CutToCells(const CString& text, int cells)
{
    int used = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n')
            return text.Left(i);
        used += ListCellsOf(c);
        if (used > cells)
            return text.Left(i);
    }
    return text;
}

// At 600 dpi the pitch is 112 (75 * 1.5, cut down). A device height of 6800 leaves 6092 between
// the margins, which is 54 lines and 51 rows. The result is at least 1, since PrintOn divides by
// it.
int CListPrint::RowsPerPage(int deviceHeight, int dpi)
{
    const int charHeight = ListCharHeight(dpi);
    const int pitch = std::max(1, static_cast<int>(charHeight * kLineFactor));
    const int usable = deviceHeight - 2 * ListPixels(kMarginMM, dpi);
    // Title, a gap, the headings.
    const int rows = usable / pitch - 3;
    return rows < 1 ? 1 : rows;
}

int CListPrint::PrintOn(CDC& dc, const CString& documentName)
{
    const int dpi = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
    const int width = dc.GetDeviceCaps(HORZRES);
    const int height = dc.GetDeviceCaps(VERTRES);
    const int margin = ListPixels(kMarginMM, dpi);
    const int charHeight = ListCharHeight(dpi);
    const int pitch = std::max(1, static_cast<int>(charHeight * kLineFactor));
    // A half-width character of this fixed-pitch font is half as wide as it is high.
    const int cell = std::max(1, charHeight / 2);
    const int perPage = RowsPerPage(height, dpi);
    // Rounded up: 52 rows at 51 a page make 2 pages. Without rows one page still comes out, with
    // the title and headings.
    const int pages = std::max<int>(1, static_cast<int>((m_rows.size() + perPage - 1) / perPage));

    CFont font, titleFont;
    font.CreateFont(-charHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, L"MS Gothic");
    titleFont.CreateFont(-charHeight * 3 / 2, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, L"MS Gothic");
    CPen pen(PS_SOLID, std::max(1, dpi / 150), RGB(0, 0, 0));

    // Column edges; the last column runs to the right margin at most.
    std::vector<int> edges{margin};
    // The two extra cells are padding, one on each side: texts start or end one cell inside their
    // column's edges.
    for (const Column& c : m_columns)
        edges.push_back(edges.back() + (c.cells + 2) * cell);
    const int right = std::min(edges.back(), width - margin);

    if (dc.StartDoc(documentName.GetString()) <= 0)
        return -1;
    size_t row = 0;
    for (int page = 1; page <= pages; ++page) {
        if (dc.StartPage() <= 0) {
            dc.AbortDoc();
            return -1;
        }
        CFont* oldFont = dc.SelectObject(&titleFont);
        CPen* oldPen = dc.SelectObject(&pen);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        int y = margin;
        dc.TextOut(margin, y, m_strTitle);
        dc.SelectObject(&font);
        dc.SetTextAlign(TA_RIGHT | TA_TOP);
        dc.TextOut(width - margin, y, SheetkitFormat(IDS_SHEETKIT_PRINT_PAGE, page, pages));
        y += pitch * 2;
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const Column& col = m_columns[c];
            const CString heading = CutToCells(col.heading, col.cells);
            dc.SetTextAlign((col.align == 2 ? TA_RIGHT : TA_LEFT) | TA_TOP);
            dc.TextOut(col.align == 2 ? edges[c + 1] - cell : edges[c] + cell, y, heading);
        }
        y += pitch;
        // Halfway down the gap between the headings and the first row.
        dc.MoveTo(margin, y - (pitch - charHeight) / 2);
        dc.LineTo(right, y - (pitch - charHeight) / 2);
        // row runs on from page to page, while n starts again on each.
        for (int n = 0; n < perPage && row < m_rows.size(); ++n, ++row) {
            const std::vector<CString>& cells = m_rows[row];
            for (size_t c = 0; c < m_columns.size() && c < cells.size(); ++c) {
                const Column& col = m_columns[c];
                const CString text = CutToCells(cells[c], col.cells);
                if (text.IsEmpty())
                    continue;
                dc.SetTextAlign((col.align == 2 ? TA_RIGHT : TA_LEFT) | TA_TOP);
                dc.TextOut(col.align == 2 ? edges[c + 1] - cell : edges[c] + cell, y, text);
            }
            y += pitch;
        }
        // The fonts and the pen are locals, so they must be out of the context before they are
        // destroyed, also when EndPage fails.
        dc.SelectObject(oldFont);
        dc.SelectObject(oldPen);
        if (dc.EndPage() <= 0) {
            dc.AbortDoc();
            return -1;
        }
    }
    if (dc.EndDoc() <= 0)
        return -1;
    return pages;
}

namespace {

// The printer blocks of a print dialog are its caller's to free.
struct ListPrintBlocks {
    CPrintDialog& dialog;
    ~ListPrintBlocks()
    {
        if (dialog.m_pd.hDevMode)
            GlobalFree(dialog.m_pd.hDevMode);
        if (dialog.m_pd.hDevNames)
            GlobalFree(dialog.m_pd.hDevNames);
        dialog.m_pd.hDevMode = dialog.m_pd.hDevNames = nullptr;
    }
};

}  // namespace

int CListPrint::Print(const CString& documentName)
{
    CPrintDialog dialog(FALSE);
    // Declared after dialog, so it is destroyed first: the blocks last through CreateDCW, and each
    // return below frees them.
    ListPrintBlocks blocks{dialog};
    if (dialog.DoModal() != IDOK)
        return 0;
    const CString device = dialog.GetDeviceName();
    CString output = dialog.GetPortName();
    if (device.CompareNoCase(L"PDF") == 0 && output.IsEmpty()) {
        // The PDF pseudo-printer writes a file: ask where.
        const CString filter = SheetkitText(IDS_SHEETKIT_PDF_FILTER);
        CFileDialog save(FALSE, L"pdf", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.GetString());
        if (save.DoModal() != IDOK)
            return 0;
        output = save.GetPathName();
    }
    HDC hdc = CreateDCW(dialog.GetDriverName(), device, output.IsEmpty() ? nullptr : output.GetString(),
                        dialog.GetDevMode());
    if (hdc == nullptr) {
        SheetkitWarn(IDS_SHEETKIT_PRINT_FAILED);
        return -1;
    }
    CDC dc;
    dc.Attach(hdc);
    const int pages = PrintOn(dc, documentName);
    // Detach gives the handle back, leaving DeleteDC as the one call that frees it.
    dc.Detach();
    DeleteDC(hdc);
    if (pages < 0)
        SheetkitWarn(IDS_SHEETKIT_PRINT_FAILED);
    return pages;
}
