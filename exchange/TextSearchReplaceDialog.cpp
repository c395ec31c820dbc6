/*
 * Turns the dialog's fields into messages to the grid window. Each button handler first calls
 * Prepare, which reads the controls and sends the options, the column and, for a replacement, the
 * new text; only then does the handler send its own action. The row travels by address in m_nRow,
 * so the position carries over from one press to the next.
 */
#include "exchange/TextSearchReplaceDialog.h"

#include "controls/GridCtrlBase.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_GRID_NOT_FOUND = 24796;
constexpr UINT IDS_GRID_REPLACED = 24797;

}  // namespace

// Any nonzero value counts as set: 1, 0, 1 gives 0x01 | 0x04 = 0x05.
UINT KvGridSearchOptions(int matchCase, int width, int wholeCell)
{
    return (matchCase != 0 ? 0x01u : 0u) | (width != 0 ? 0x02u : 0u) | (wholeCell != 0 ? 0x04u : 0u);
}

BEGIN_MESSAGE_MAP(CTextSearchReplaceDialog, CDialog)
    ON_BN_CLICKED(CTextSearchReplaceDialog::IDC_FIND_NEXT, OnFindNext)
    ON_BN_CLICKED(CTextSearchReplaceDialog::IDC_REPLACE, OnReplace)
    ON_BN_CLICKED(CTextSearchReplaceDialog::IDC_REPLACE_ALL, OnReplaceAll)
END_MESSAGE_MAP()

CTextSearchReplaceDialog::CTextSearchReplaceDialog(CWnd* grid) : CDialog(IDD_TEXT_SEARCH_REPLACE, grid), m_pGrid(grid) {}

void CTextSearchReplaceDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SEARCH, m_strSearch);
    DDX_Text(pDX, IDC_REPLACEMENT, m_strReplacement);
    DDX_Check(pDX, IDC_CASE, m_bCase);
    DDX_Check(pDX, IDC_WIDTH, m_bWidth);
    DDX_Check(pDX, IDC_WHOLE, m_bWhole);
}

// FALSE means the handler must send nothing: the fields could not be read, the search string is
// empty or there is no grid.
BOOL CTextSearchReplaceDialog::Prepare(bool replacing)
{
    if (!UpdateData(TRUE) || m_strSearch.IsEmpty() || m_pGrid == nullptr)
        return FALSE;
    m_pGrid->SendMessage(GRID_FIND_OPTIONS, KvGridSearchOptions(m_bCase, m_bWidth, m_bWhole),
                         static_cast<LPARAM>(m_nColumn));
    // The pointer stays good for the action message that follows, as the member string does not
    // change before the next UpdateData.
    if (replacing)
        m_pGrid->SendMessage(GRID_REPLACE_TEXT, reinterpret_cast<WPARAM>(m_strReplacement.GetString()), 0);
    return TRUE;
}

void CTextSearchReplaceDialog::OnFindNext()
{
    if (!Prepare(false))
        return;
    // Steps past the row of the last hit; opened on row 5, the first press sends 6. OnReplace
    // sends the row unchanged.
    ++m_nRow;
    if (m_pGrid->SendMessage(GRID_FIND_NEXT, reinterpret_cast<WPARAM>(m_strSearch.GetString()),
                             reinterpret_cast<LPARAM>(&m_nRow)) == 0)
        AfxMessageBox(IDS_GRID_NOT_FOUND, MB_OK | MB_ICONINFORMATION);
}

void CTextSearchReplaceDialog::OnReplace()
{
    if (!Prepare(true))
        return;
    if (m_pGrid->SendMessage(GRID_REPLACE, reinterpret_cast<WPARAM>(m_strSearch.GetString()),
                             reinterpret_cast<LPARAM>(&m_nRow)) == 0)
        AfxMessageBox(IDS_GRID_NOT_FOUND, MB_OK | MB_ICONINFORMATION);
}

void CTextSearchReplaceDialog::OnReplaceAll()
{
    if (!Prepare(true))
        return;
    const LRESULT count = m_pGrid->SendMessage(GRID_REPLACE_ALL, reinterpret_cast<WPARAM>(m_strSearch.GetString()),
                                               reinterpret_cast<LPARAM>(&m_nRow));
    CString text, pattern;
    pattern.LoadString(IDS_GRID_REPLACED);
    text.Format(pattern.GetString(), static_cast<int>(count));
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

void KvRunGridFindReplace(CWnd* grid, int column, int currentRow, int lastRow)
{
    CTextSearchReplaceDialog dialog(grid);
    dialog.m_nColumn = column;
    dialog.m_nRow = currentRow;
    dialog.m_nLastRow = lastRow;
    dialog.DoModal();
}
