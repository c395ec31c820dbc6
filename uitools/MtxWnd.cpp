// The cell matrix window: construction, cells, pools and rows. Painting is
// in MtxWndPaint.cpp, keys, mouse, scrolling and the editor in MtxWndInput.cpp.
#include "uitools/MtxWnd.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"
#include "uitools/Cell.h"
#include "uitools/PageEdit.h"
#include "uitools/ScrollData.h"

#include <algorithm>
#include <cwchar>

// Keeps the cells of a grid window in one row-major vector of owned CCell objects, with pools of
// brushes and fonts that the cells refer to by index. Construct and Init build the cells before
// any window exists; OnCreate then measures the font, sets the sizes and fills the pools, so
// colour and font changes have no effect before it. Cell access by row and column goes through
// GetCell, which yields null outside the matrix. The setters change stored state without
// repainting. RenumRow changes the number of rows and must keep the cells, the per-row vectors and
// the scroll data in step.
IMPLEMENT_DYNAMIC(CMtxWnd, CWnd)

BEGIN_MESSAGE_MAP(CMtxWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
// The face of the default font; other systems fall back to the system font.
const wchar_t kDefaultFace[] = L"ＭＳ Ｐゴシック";
}  // namespace

CMtxWnd::CMtxWnd() { Construct(10, 10, 0); }

CMtxWnd::CMtxWnd(int rows, int cols, int param) { Construct(rows, cols, param); }

void CMtxWnd::Construct(int rows, int cols, int param)
{
    // A matrix always has its header row and column.
    m_nRows = std::max(rows, 1);
    m_nCols = std::max(cols, 1);
    m_nParam = param;
    m_nEnterMove = 1;
    // Needs the row and column counts set above. Called from a constructor, this runs CMtxWnd's
    // own Init even when a subclass overrides it.
    Init();
    std::fill(m_pRowSel.begin(), m_pRowSel.end(), 0);
    std::fill(m_pColSel.begin(), m_pColSel.end(), 0);
    std::fill(m_pRowFlags.begin(), m_pRowFlags.end(), 0);
}

// Can be run again: the editor object is kept, while the cells are replaced and sizes, selection
// and settings go back to their defaults.
void CMtxWnd::Init()
{
    if (m_pEdit == nullptr)
        m_pEdit = new CPageEdit;
    m_crBack = GetSysColor(COLOR_BTNFACE);
    m_nCells = m_nRows * m_nCols;
    // On the first run the cell size is still 0; OnCreate assigns both vectors again once the font
    // has been measured.
    m_pRowHeights.assign(static_cast<size_t>(m_nRows), m_nCellHeight);
    m_pColWidths.assign(static_cast<size_t>(m_nCols), m_nCellWidth);
    for (CCell* c : m_ppCells)
        delete c;
    m_ppCells.assign(static_cast<size_t>(m_nCells), nullptr);
    for (CCell*& c : m_ppCells)
        c = new CCell;
    m_bResizing = 0;
    m_bGrid = 1;
    m_bReadOnly = 0;
    m_bRowSelect = 0;
    m_bWrapRight = 1;
    m_bEdited = 0;
    m_nCurRow = m_nCurCol = 1;
    m_nRowEx = m_nColEx = 1;
    m_nSavedRow = m_nSavedCol = 1;
    m_nSizeCol = -1;
    m_nSizeX = -1;
    // Loaded from the system with a null instance, these cursors are shared and need no release.
    m_hSizeCursor = LoadCursor(nullptr, IDC_SIZEWE);
    m_hArrowCursor = LoadCursor(nullptr, IDC_ARROW);
    m_rcActive.SetRectEmpty();
    m_pRowSel.assign(static_cast<size_t>(m_nRows), 0);
    m_pColSel.assign(static_cast<size_t>(m_nCols), 0);
    m_pRowFlags.assign(static_cast<size_t>(m_nRows), 0);
    // Added rows look like the first ones unless the owner says otherwise.
    m_pColAlign.assign(static_cast<size_t>(m_nCols), 2);
    // Column 0 holds the row headers and gets the same alignment value that OnCreate gives header
    // cells. At least one column exists, so the index is valid.
    m_pColAlign[0] = 6;
    // A negative interval switches off the special header RenumRow writes for the last row.
    m_nMarkInterval = -1;
}

// Copes with a matrix whose window was never created: the fonts, pen and scroll data are then
// null, and deleting null does nothing.
CMtxWnd::~CMtxWnd()
{
    delete m_pScroll;
    delete m_pDefaultFont;
    delete m_pBoldFont;
    if (m_pEdit != nullptr && m_pEdit->m_hWnd != nullptr)
        m_pEdit->DestroyWindow();
    delete m_pEdit;
    ClearPools();
    delete m_pGridPen;
    for (CCell* c : m_ppCells)
        delete c;
}

// The arrays hold plain pointers, so the objects are deleted before their array. Resetting the
// members to null makes a repeated call harmless and lets the accessors see that no pool exists.
// Cells keep their indices, so a pool filled afterwards must use the same order.
void CMtxWnd::ClearPools()
{
    if (m_pBrushes != nullptr) {
        for (INT_PTR i = 0; i < m_pBrushes->GetSize(); ++i)
            delete m_pBrushes->GetAt(i);
        delete m_pBrushes;
        m_pBrushes = nullptr;
    }
    if (m_pFonts != nullptr) {
        for (INT_PTR i = 0; i < m_pFonts->GetSize(); ++i)
            delete m_pFonts->GetAt(i);
        delete m_pFonts;
        m_pFonts = nullptr;
    }
}

BOOL CMtxWnd::PreCreateWindow(CREATESTRUCT& cs) { return CWnd::PreCreateWindow(cs); }

// Returns a negative height, which Windows takes as character height without internal leading. 10
// points at 96 dpi give 10 * 96 / 72 = 13.3, rounded to -13. Without a device context 96 dpi is
// assumed.
int CMtxWnd::HeightInPixels(int points)
{
    int dpi = 96;
    if (CDC* dc = GetDC()) {
        dpi = dc->GetDeviceCaps(LOGPIXELSY);
        ReleaseDC(dc);
    }
    return -MulDiv(points, dpi, 72);
}

int CMtxWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The editor is a child and needs this window's handle, so it can't be created in Init. It
    // starts with no size.
    m_pEdit->Create(WS_CHILD | WS_BORDER | ES_WANTRETURN, CRect(0, 0, 0, 0), this, 201);

    LOGFONTW lf{};
    lf.lfHeight = HeightInPixels(10);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    SetLogFontFaceName(lf, kDefaultFace);
    m_pDefaultFont = new CFont;
    if (!m_pDefaultFont->CreateFontIndirect(&lf)) {
        GetObject(GetStockObject(SYSTEM_FONT), sizeof(LOGFONTW), &lf);
        m_pDefaultFont->CreateFontIndirect(&lf);
    }
    // Reads back the description of whichever font was created, so the bold and the pooled font
    // match it even after the fallback.
    m_pDefaultFont->GetLogFont(&lf);
    LOGFONTW bold = lf;
    bold.lfWeight = FW_BOLD;
    m_pBoldFont = new CFont;
    m_pBoldFont->CreateFontIndirect(&bold);

    {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(m_pDefaultFont);
        TEXTMETRICW tm{};
        dc.GetTextMetrics(&tm);
        // The previous font goes back before the device context ends, so m_pDefaultFont is not
        // left selected in it.
        dc.SelectObject(old);
        // With a widest character of 16 and a text height of 13, a cell becomes 48 wide and 13 * 3
        // / 2 = 19 high.
        m_nCellWidth = 3 * tm.tmMaxCharWidth;
        m_nCellHeight = tm.tmHeight * 3 / 2;
    }

    m_pScroll = new CScrollData;
    m_pScroll->m_nHMax = m_nCols;
    m_pScroll->m_nVMax = m_nRows - 2;
    m_pScroll->m_nCellWidth = m_nCellWidth;
    m_pScroll->m_nCellHeight = m_nCellHeight;
    m_pRowHeights.assign(static_cast<size_t>(m_nRows), m_nCellHeight);
    m_pColWidths.assign(static_cast<size_t>(m_nCols), m_nCellWidth);
    m_nTotalWidth = m_nCellWidth * m_nCols;
    m_nTotalHeight = m_nCellHeight * m_nRows;

    ClearPools();
    m_pBrushes = new CArray<CBrush*, CBrush*>;
    // The order matters: the cell loop below refers to index 0 for headers and index 1 for the
    // body.
    m_pBrushes->Add(new CBrush(GetSysColor(COLOR_BTNFACE)));
    m_pBrushes->Add(new CBrush(GetSysColor(COLOR_WINDOW)));
    m_pFonts = new CArray<CFont*, CFont*>;
    // A separate object from m_pDefaultFont, because ClearPools deletes the pool's fonts and the
    // destructor deletes the default one.
    auto* pooled = new CFont;
    pooled->CreateFontIndirect(&lf);
    m_pFonts->Add(pooled);

    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c) {
            CCell* cell = m_ppCells[static_cast<size_t>(r * m_nCols + c)];
            if (r == 0 || c == 0) {
                cell->m_nBrush = 0;
                cell->m_nAlign = 6;
            } else {
                cell->m_nBrush = 1;
            }
        }

    m_pGridPen = new CPen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    return 0;
}

// ---- addressing ----

int CMtxWnd::GetCellIndex(int row, int col)
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) {
        CString msg;
        msg.Format(L"Cell page idx (%d, %d) is not valid", row, col);
        OutputDebugString(msg);
        return -1;
    }
    // Row-major order: with 10 columns, row 2 and column 3 give 23. RenumRow relies on this to add
    // and remove rows at the end of the vector.
    return row * m_nCols + col;
}

// The inverse of GetCellIndex: with 10 columns, index 23 gives row 2 and column 3. An invalid
// index sets both results to -1.
void CMtxWnd::GetCellPosition(int index, int& row, int& col)
{
    if (index < 0 || index >= m_nCells) {
        CString msg;
        msg.Format(L"Cell index %d is not valid", index);
        OutputDebugString(msg);
        row = col = -1;
        return;
    }
    row = index / m_nCols;
    col = index % m_nCols;
}

CCell* CMtxWnd::GetCell(int index)
{
    if (index < 0 || index >= static_cast<int>(m_ppCells.size()))
        return nullptr;
    return m_ppCells[static_cast<size_t>(index)];
}

// Both steps are virtual calls, so a subclass that replaces either one changes what the row and
// column accessors below reach.
CCell* CMtxWnd::GetCell(int row, int col)
{
    const int index = GetCellIndex(row, col);
    return index < 0 ? nullptr : GetCell(index);
}

int CMtxWnd::GetRowCount() { return m_nRows; }
int CMtxWnd::GetColCount() { return m_nCols; }

int CMtxWnd::GetCellWidth(int col) const
{
    return col >= 0 && col < m_nCols ? m_pColWidths[static_cast<size_t>(col)] : 0;
}

// Negative widths are stored as 0, and columns outside the matrix are ignored.
void CMtxWnd::SetCellWidth(int col, int width)
{
    if (col >= 0 && col < m_nCols)
        m_pColWidths[static_cast<size_t>(col)] = std::max(width, 0);
}

// The scroll data exists from OnCreate on; before that both positions read as 0.
int CMtxWnd::GetHScrollPos() const { return m_pScroll != nullptr ? m_pScroll->m_nHPos : 0; }
int CMtxWnd::GetVScrollPos() const { return m_pScroll != nullptr ? m_pScroll->m_nVPos : 0; }
CFont* CMtxWnd::GetDefaultFont() { return m_pDefaultFont; }
int CMtxWnd::GetFontPoolSize() const { return m_pFonts != nullptr ? static_cast<int>(m_pFonts->GetSize()) : 0; }
int CMtxWnd::GetBrushPoolSize() const
{
    return m_pBrushes != nullptr ? static_cast<int>(m_pBrushes->GetSize()) : 0;
}

// ---- cell attributes ----

bool CMtxWnd::SetCellText(int row, int col, const wchar_t* text)
{
    CCell* cell = GetCell(row, col);
    if (cell == nullptr)
        return false;
    // Null is stored as empty text, so a caller can clear a cell with it.
    cell->SetText(text != nullptr ? text : L"");
    return true;
}

// Hands out the cell's own buffer, not a copy. Callers must be ready for null, which comes back
// for a position outside the matrix or a cell without text.
wchar_t* CMtxWnd::GetCellTextPtr(int row, int col)
{
    CCell* cell = GetCell(row, col);
    return cell != nullptr ? cell->m_pText : nullptr;
}

int CMtxWnd::GetCellText(int row, int col, wchar_t* buffer, int length)
{
    CCell* cell = GetCell(row, col);
    if (cell == nullptr || cell->m_pText == nullptr || buffer == nullptr || length <= 0)
        return 0;
    // One place is kept for the terminator: a buffer of 4 receives "123" from "12345" and 3 is
    // returned. When the check above fails, the buffer is left untouched, so a result of 0 does
    // not prove it holds a terminated string.
    const int n = std::min(static_cast<int>(std::wcslen(cell->m_pText)), length - 1);
    std::wmemcpy(buffer, cell->m_pText, static_cast<size_t>(n));
    buffer[n] = L'\0';
    return n;
}

// Cells of equal colour share one pooled brush, so the pool grows with the number of distinct
// colours and not with the cells. Returns the brush index, or -1 if the cell or the pool is
// missing.
int CMtxWnd::SetCellColor(int row, int col, COLORREF color)
{
    CCell* cell = GetCell(row, col);
    if (cell == nullptr || m_pBrushes == nullptr)
        return -1;
    auto* brush = new CBrush(color);
    LOGBRUSH want{};
    brush->GetLogBrush(&want);
    for (INT_PTR i = 0; i < m_pBrushes->GetSize(); ++i) {
        LOGBRUSH have{};
        m_pBrushes->GetAt(i)->GetLogBrush(&have);
        if (have.lbStyle == want.lbStyle && have.lbColor == want.lbColor && have.lbHatch == want.lbHatch) {
            // The trial brush was needed just for the comparison; if nothing matches, the pool
            // takes it over instead.
            delete brush;
            cell->m_nBrush = static_cast<int>(i);
            return cell->m_nBrush;
        }
    }
    m_pBrushes->Add(brush);
    cell->m_nBrush = static_cast<int>(m_pBrushes->GetSize() - 1);
    return cell->m_nBrush;
}

// The brush belongs to the pool and may be shared by other cells, so callers must not delete or
// alter it.
CBrush* CMtxWnd::GetCellBrush(int row, int col)
{
    CCell* cell = GetCell(row, col);
    if (cell == nullptr || m_pBrushes == nullptr || cell->m_nBrush < 0 || cell->m_nBrush >= m_pBrushes->GetSize())
        return nullptr;
    return m_pBrushes->GetAt(cell->m_nBrush);
}

COLORREF CMtxWnd::GetCellColor(int row, int col)
{
    CBrush* brush = GetCellBrush(row, col);
    LOGBRUSH lb{};
    if (brush == nullptr || brush->GetLogBrush(&lb) == 0)
        return GetSysColor(COLOR_WINDOW);
    return lb.lbColor;
}

void CMtxWnd::SetCellTextColor(int row, int col, COLORREF color)
{
    if (CCell* cell = GetCell(row, col))
        cell->m_crText = color;
}

COLORREF CMtxWnd::GetCellTextColor(int row, int col)
{
    CCell* cell = GetCell(row, col);
    return cell != nullptr ? cell->m_crText : GetSysColor(COLOR_WINDOWTEXT);
}

void CMtxWnd::SetCellAlign(int row, int col, short align)
{
    if (CCell* cell = GetCell(row, col))
        cell->m_nAlign = align;
}

short CMtxWnd::GetCellAlign(int row, int col)
{
    CCell* cell = GetCell(row, col);
    return cell != nullptr ? cell->m_nAlign : 0;
}

// An index outside the pool leaves the font as it was and returns the current index; -1 means
// there is no such cell.
int CMtxWnd::SetCellFont(int row, int col, int fontIndex)
{
    CCell* cell = GetCell(row, col);
    if (cell == nullptr)
        return -1;
    if (m_pFonts != nullptr && fontIndex >= 0 && fontIndex < m_pFonts->GetSize())
        cell->m_nFont = fontIndex;
    return cell->m_nFont;
}

// Reuses a pooled font with an equal description before creating one. If creation fails, the cell
// keeps its font and -1 is returned.
int CMtxWnd::SetCellFont(int row, int col, LOGFONTW* lf)
{
    CCell* cell = GetCell(row, col);
    if (cell == nullptr || lf == nullptr || m_pFonts == nullptr)
        return -1;
    for (INT_PTR i = 0; i < m_pFonts->GetSize(); ++i) {
        LOGFONTW have{};
        m_pFonts->GetAt(i)->GetLogFont(&have);
        if (LogFontEqual(have, *lf)) {
            cell->m_nFont = static_cast<int>(i);
            return cell->m_nFont;
        }
    }
    auto* font = new CFont;
    if (!font->CreateFontIndirect(lf)) {
        delete font;
        return -1;
    }
    m_pFonts->Add(font);
    cell->m_nFont = static_cast<int>(m_pFonts->GetSize() - 1);
    return cell->m_nFont;
}

// Uses the handle just to read its description; the cell gets a pooled font, and the caller's
// handle stays the caller's.
int CMtxWnd::SetCellFont(int row, int col, HFONT font)
{
    LOGFONTW lf{};
    if (font == nullptr || GetObject(font, sizeof(lf), &lf) == 0)
        return -1;
    return SetCellFont(row, col, &lf);
}

CFont* CMtxWnd::GetCellFont(int row, int col)
{
    CCell* cell = GetCell(row, col);
    if (cell == nullptr || m_pFonts == nullptr || cell->m_nFont < 0 || cell->m_nFont >= m_pFonts->GetSize())
        return nullptr;
    return m_pFonts->GetAt(cell->m_nFont);
}

HFONT CMtxWnd::GetCellFontHandle(int row, int col)
{
    CFont* font = GetCellFont(row, col);
    return font != nullptr ? static_cast<HFONT>(*font) : nullptr;
}

// ---- rows and contents ----

BOOL CMtxWnd::RenumRow(int rows)
{
    // The header row can't be removed, and an unchanged count reports FALSE without touching
    // anything.
    if (rows == m_nRows || rows < 1)
        return FALSE;
    const int oldRows = m_nRows;
    if (rows < oldRows) {
        // Removed rows are the tail of the vector, so the remaining cells keep their indices.
        // Going from 10 to 4 rows with 10 columns deletes cells 40 to 99.
        for (size_t i = static_cast<size_t>(rows * m_nCols); i < m_ppCells.size(); ++i)
            delete m_ppCells[i];
        m_ppCells.resize(static_cast<size_t>(rows * m_nCols));
        m_nRows = rows;
        m_nCells = rows * m_nCols;
        m_pRowHeights.resize(static_cast<size_t>(rows));
        m_pRowSel.resize(static_cast<size_t>(rows));
        m_pRowFlags.resize(static_cast<size_t>(rows));
        m_nTotalHeight = 0;
        for (int h : m_pRowHeights)
            m_nTotalHeight += h;
        // The active, previous and saved cells stay inside the matrix: a
        // later paint or key would read cells that were deleted.
        m_nCurRow = std::min(m_nCurRow, rows - 1);
        m_nRowEx = std::min(m_nRowEx, rows - 1);
        m_nSavedRow = std::min(m_nSavedRow, rows - 1);
        if (m_pScroll != nullptr) {
            m_pScroll->m_nVMax = rows;
            m_pScroll->m_nVPos = std::min(m_pScroll->m_nVPos, std::max(rows - 2, 0));
        }
        if (m_hWnd != nullptr) {
            AdjustScrollBars();
            Invalidate(TRUE);
        }
        return TRUE;
    }

    // Rows already there keep their heights; just the added ones get the default.
    m_pRowHeights.resize(static_cast<size_t>(rows), m_nCellHeight);
    m_nTotalHeight = 0;
    for (int h : m_pRowHeights)
        m_nTotalHeight += h;
    m_ppCells.reserve(static_cast<size_t>(rows * m_nCols));
    for (int i = oldRows * m_nCols; i < rows * m_nCols; ++i)
        m_ppCells.push_back(new CCell);
    // Raised before the new rows are filled, because the cell setters below check positions
    // against m_nRows and would refuse them.
    m_nRows = rows;
    m_nCells = rows * m_nCols;
    m_pRowFlags.resize(static_cast<size_t>(rows), 0);

    // The owner can replace m_pColAlign with a shorter vector; columns past its end fall back to
    // 2.
    auto align = [&](int col) {
        return static_cast<short>(col < static_cast<int>(m_pColAlign.size()) ? m_pColAlign[static_cast<size_t>(col)] : 2);
    };
    for (int k = oldRows; k < rows; ++k) {
        CString header;
        header.Format(L"%d", k);
        SetCellColor(k, 0, GetSysColor(COLOR_BTNFACE));
        SetCellAlign(k, 0, align(0));
        SetCellText(k, 0, header);
        for (int c = 1; c < m_nCols; ++c) {
            SetCellColor(k, c, GetSysColor(COLOR_WINDOW));
            SetCellAlign(k, c, align(c));
        }
    }

    if (m_pScroll != nullptr) {
        m_pScroll->m_nVMax = rows;
        if (m_hWnd != nullptr) {
            // The page size from before AdjustScrollBars is put back and passed to the bar, so
            // adding rows leaves it unchanged.
            const int page = m_pScroll->m_nVPage;
            AdjustScrollBars();
            m_pScroll->m_nVPage = page;
            SCROLLINFO si{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, static_cast<UINT>(std::max(page, 0)), 0, 0};
            SetScrollInfo(SB_VERT, &si, TRUE);
        }
    }
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
    // Adding rows drops the whole row selection, whereas removing rows keeps the marks of those
    // that remain.
    m_pRowSel.assign(static_cast<size_t>(rows), 0);

    if (m_nMarkInterval >= 0) {
        const int f = m_nMarkInterval;
        const int g = rows - 1;
        CString header;
        // With interval 5, last row 11 gets the asterisk since 11 % 5 is 1, and row 12 does not.
        // Interval 1 needs its own test because a remainder by 1 is 0, and testing f > 1 first
        // avoids dividing by 0. Both formats give equal length for numbers of up to six digits.
        if (f == 1 || (f > 1 && g % f == 1))
            header.Format(L"*%6d ", g);
        else
            header.Format(L"%7d ", g);
        SetCellText(g, 0, header);
    }
    return TRUE;
}

// Empties the body texts; headers, colours, fonts and alignment stay.
void CMtxWnd::AllCellClear()
{
    for (int r = 1; r < m_nRows; ++r)
        for (int c = 1; c < m_nCols; ++c)
            SetCellText(r, c, L"");
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

// Searches upwards and skips column 0, whose row numbers would make a blank row look filled. A
// matrix with text in its column headers alone gives 0, and one without any gives -1.
int CMtxWnd::GetLastRow()
{
    for (int r = m_nRows - 1; r >= 0; --r)
        for (int c = 1; c < m_nCols; ++c) {
            const wchar_t* t = GetCellTextPtr(r, c);
            if (t != nullptr && *t != L'\0')
                return r;
        }
    return -1;
}

int CMtxWnd::GetSelectedRowNum()
{
    int n = 0;
    for (int r = 1; r < m_nRows; ++r)
        n += m_pRowSel[static_cast<size_t>(r)] == 1 ? 1 : 0;
    return n;
}

// Gives the selected row nearest the top, or -1 if none is marked. Row 0 is skipped as the header,
// just as in GetSelectedRowNum.
int CMtxWnd::GetSelectedTopRow()
{
    for (int r = 1; r < m_nRows; ++r)
        if (m_pRowSel[static_cast<size_t>(r)] == 1)
            return r;
    return -1;
}
