#pragma once
// CListPrint: a list of rows printed as text pages: the title and the page
// number at the top of each page, the column headings under a rule, then
// the rows. Columns are given in half-width character cells; a text longer
// than its column is cut at the column's edge. README.md gives the layout.

#include "platform/core/String.h"
#include "platform/gdi/GdiTypes.h"

#include <vector>

class CDC;

class CListPrint {
public:
    struct Column {
        CString heading;
        int cells;   // width in half-width characters
        int align;   // 1 left, 2 right
    };

    // Layout, in millimetres and points.
    static constexpr double kMarginMM = 15.0;
    static constexpr double kTextPoints = 9.0;
    static constexpr double kLineFactor = 1.5;   // line pitch / character height

    CListPrint(const CString& title, std::vector<Column> columns);

    void AddRow(std::vector<CString> cells) { m_rows.push_back(std::move(cells)); }
    size_t RowCount() const { return m_rows.size(); }

    // Asks for the printer (the PDF pseudo-printer asks for its file) and
    // prints. The number of pages printed; 0 when the user cancelled; -1
    // when the printer could not be opened or the print failed (said).
    int Print(const CString& documentName);
    // Prints on a printer device context of the caller, from StartDoc to
    // EndDoc. The number of pages, -1 on failure.
    int PrintOn(CDC& dc, const CString& documentName);
    // Rows a page holds on a device of that height and resolution.
    static int RowsPerPage(int deviceHeight, int dpi);

    // The text cut to at most cells half-width cells (other than ASCII and
    // half-width kana a character takes two).
    static CString CutToCells(const CString& text, int cells);

private:
    CString m_strTitle;
    std::vector<Column> m_columns;
    std::vector<std::vector<CString>> m_rows;
};
