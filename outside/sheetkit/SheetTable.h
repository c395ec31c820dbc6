#pragma once
// CSheetTable: a table laid out as drawing pages (entity lists) on the
// paper of a page record: the title at the top of each page, a header row
// and the rows below it, with rules around every row and between the
// columns. Units 0.1 mm, y up, the sheet from (0, 0).

#include "outside/entcore/Entity.h"
#include "platform/core/String.h"

#include <memory>
#include <vector>

class CPageInfo;
class CText;

class CSheetTable {
public:
    struct Column {
        CString heading;
        double width;   // 0.1 mm; the last column takes what is left
        int align;      // 0 centre, 1 left, 2 right
    };

    // Layout in 0.1 mm.
    static constexpr double kMargin = 200.0;
    static constexpr double kTitleHeight = 70.0;
    static constexpr double kTitleSpace = 150.0;
    static constexpr double kRowHeight = 70.0;
    static constexpr double kTextHeight = 35.0;
    static constexpr double kTextInset = 15.0;
    static constexpr double kMinLastWidth = 400.0;

    CSheetTable(const CString& title, std::vector<Column> columns, const CPageInfo* paper);
    ~CSheetTable();
    CSheetTable(const CSheetTable&) = delete;
    CSheetTable& operator=(const CSheetTable&) = delete;

    // One row; a new page when the page is full.
    void Row(const std::vector<CString>& cells);
    // Closes the last page and hands the pages over (the caller owns them).
    std::vector<std::unique_ptr<CEntityList>> Finish();

    int RowsPerPage() const { return m_rowsPerPage; }
    // Deletes the entities of a list and empties it.
    static void FreeEntities(CEntityList& list);

private:
    void NewPage();
    void CloseTable();
    CText* AddText(const CString& text, double x, double y, WORD horizontal);
    void AddLine(double x1, double y1, double x2, double y2);

    CString m_strTitle;
    std::vector<Column> m_columns;
    std::vector<double> m_edges;
    std::vector<std::unique_ptr<CEntityList>> m_pages;
    CEntityList* m_page = nullptr;
    double m_width = 0.0;
    double m_height = 0.0;
    double m_top = 0.0;
    int m_rowsPerPage = 1;
    int m_row = 0;
};
