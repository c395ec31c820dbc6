/*
 * Builds a ruled table as lists of text and line entities, page by page. The constructor fixes the
 * column edges and the rows per page; Row starts a page when none is open or the current one is
 * full. The rules are drawn only when a page is closed, because their extent depends on the rows
 * it received. Finish must therefore be called last; pages not taken through it are freed with the
 * table.
 */
#include "outside/sheetkit/SheetTable.h"

#include "outside/linetag/ListPage.h"

#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"

#include <algorithm>
#include <utility>

void CSheetTable::FreeEntities(CEntityList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos;)
        delete list.GetNext(pos);
    list.RemoveAll();
}

CSheetTable::CSheetTable(const CString& title, std::vector<Column> columns, const CPageInfo* paper)
    : m_strTitle(title), m_columns(std::move(columns))
{
    KvListPaperSize(paper, m_width, m_height);
    double x = kMargin;
    m_edges.push_back(x);
    for (size_t i = 0; i + 1 < m_columns.size(); ++i) {
        x += m_columns[i].width;
        m_edges.push_back(x);
    }
    // On paper narrower than the columns need, the table runs past the margin.
    m_edges.push_back(std::max(m_width - kMargin, x + kMinLastWidth));
    // On a sheet 2100 high the table's top is at 1750. 1550 / 70 gives 22 lines, one of them the
    // header, so 21 rows fit.
    m_top = m_height - kMargin - kTitleSpace;
    const int rows = static_cast<int>((m_top - kMargin) / kRowHeight) - 1;
    m_rowsPerPage = rows < 1 ? 1 : rows;
}

CSheetTable::~CSheetTable()
{
    for (auto& p : m_pages)
        FreeEntities(*p);
}

void CSheetTable::Row(const std::vector<CString>& cells)
{
    if (!m_page || m_row >= m_rowsPerPage)
        NewPage();
    // The + 1 steps over the header: with the top at 1750, row 0 is centred on 1645.
    const double middle = m_top - kRowHeight * (m_row + 1) - kRowHeight / 2;
    for (size_t i = 0; i < cells.size() && i < m_columns.size(); ++i) {
        const int align = m_columns[i].align;
        const double x = align == 1 ? m_edges[i] + kTextInset
                         : align == 2 ? m_edges[i + 1] - kTextInset
                                      : (m_edges[i] + m_edges[i + 1]) / 2;
        AddText(cells[i], x, middle, static_cast<WORD>(align));
    }
    ++m_row;
}

std::vector<std::unique_ptr<CEntityList>> CSheetTable::Finish()
{
    CloseTable();
    std::vector<std::unique_ptr<CEntityList>> pages = std::move(m_pages);
    // The destructor must find nothing here, as the caller now owns the entities.
    m_pages.clear();
    return pages;
}

void CSheetTable::NewPage()
{
    // Must come before m_row is reset, since the old page's rules are counted from it.
    CloseTable();
    m_pages.push_back(std::make_unique<CEntityList>());
    m_page = m_pages.back().get();
    m_row = 0;
    if (CText* title = AddText(m_strTitle, kMargin, m_height - kMargin - kTitleHeight, 1)) {
        title->m_dHeight = kTitleHeight;
        title->m_nPosiV = 2;
    }
    const double header = m_top - kRowHeight / 2;
    for (size_t i = 0; i < m_columns.size(); ++i)
        AddText(m_columns[i].heading, (m_edges[i] + m_edges[i + 1]) / 2, header, 0);
}

void CSheetTable::CloseTable()
{
    if (!m_page)
        return;
    const double bottom = m_top - kRowHeight * (m_row + 1);
    // One rule more than there are lines: 3 rows and the header take 5.
    for (int r = 0; r <= m_row + 1; ++r)
        AddLine(m_edges.front(), m_top - kRowHeight * r, m_edges.back(), m_top - kRowHeight * r);
    for (double x : m_edges)
        AddLine(x, m_top, x, bottom);
    m_page = nullptr;
}

CText* CSheetTable::AddText(const CString& text, double x, double y, WORD horizontal)
{
    return KvAddListText(*m_page, text, x, y, kTextHeight, horizontal);
}

void CSheetTable::AddLine(double x1, double y1, double x2, double y2)
{
    KvAddListLine(*m_page, CDoublePoint(x1, y1), CDoublePoint(x2, y2));
}
