/*
 * Shows the application's page classes in an editable grid and writes them back on OK. The grid
 * row is the classification number: row 0 holds the headings, column 0 the number, columns 1 and 2
 * the name and the sign. OnInitDialog fills the rows from the class array the host supplies. OnOK
 * checks all the cells before it changes that array, so a refused text leaves the classes as they
 * were. The host's callbacks are optional and are tested before they are called.
 */
#include "settings/UserSetClassDialog.h"

#include "platform/core/CodePage.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Help.h"
#include "platform/win/WinApi.h"
#include "settings/SettingsHost.h"
#include "settings/UserSetClass.h"

namespace {
constexpr UINT IDD_USER_CLASS = 490;
constexpr int IDC_CLASS_GRID = 1676;
constexpr int IDC_CLASS_HELP = 1388;
constexpr UINT IDS_NAME = 24214;
constexpr UINT IDS_SIGN = 24375;
constexpr UINT IDS_NUMBER = 25337;
constexpr UINT IDS_CLASS_TEXT_UNSTORABLE = 28140;
constexpr DWORD kHelpContext = 0x10000 + 33488;
// The heading row plus classifications 1 to 255.
constexpr int kRows = 256;
constexpr COLORREF kCellBackground = RGB(255, 251, 240);

}  // namespace

BEGIN_MESSAGE_MAP(CUserSetClassDialog, CDialog)
    ON_BN_CLICKED(IDC_CLASS_HELP, OnHelp)
END_MESSAGE_MAP()

CUserSetClassDialog::CUserSetClassDialog(CWnd* parent) : CDialog(IDD_USER_CLASS, parent) {}

void CUserSetClassDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_GridControl(pDX, IDC_CLASS_GRID, m_grid);
}

BOOL CUserSetClassDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid.m_bNumberLastRow = TRUE;
    m_grid.SetEditable(TRUE);
    m_grid.SetListMode(FALSE);
    m_grid.EnableDragAndDrop(TRUE);
    m_grid.SetTextBkColor(kCellBackground);
    // If the grid cannot be sized the dialog still opens, without headings or class texts.
    if (!m_grid.SetRowCount(kRows) || !m_grid.SetColumnCount(3) || !m_grid.SetFixedRowCount(1) ||
        !m_grid.SetFixedColumnCount(1))
        return TRUE;

    const UINT headerFormat = DT_SINGLELINE | DT_BOTTOM;
    const UINT cellFormat = DT_SINGLELINE | DT_VCENTER;
    const UINT titles[3] = {IDS_NUMBER, IDS_NAME, IDS_SIGN};
    const int widths[3] = {32, 195, 39};
    for (int col = 0; col < 3; ++col) {
        CString title;
        title.LoadString(titles[col]);
        m_grid.SetItemTextAndFormat(0, col, title, headerFormat);
        m_grid.SetColumnWidth(col, ScaleSettingsSize(widths[col]));
    }
    // Rows past the end of the class array keep this empty text.
    for (int row = 1; row < kRows; ++row)
        m_grid.SetItemTextAndFormat(row, 1, L"", cellFormat);

    const SettingsAppServices& app = GetSettingsAppServices();
    CUserSetClass** classes = app.pageClasses ? app.pageClasses() : nullptr;
    const int count = app.pageClassCount ? app.pageClassCount() : 0;
    // Starts at 1 to leave out the heading row, which is also the number 0 that is not edited. An
    // undefined class shows as a blank row.
    for (int k = 1; classes != nullptr && k < count && k < kRows; ++k) {
        const CUserSetClass* c = classes[k];
        m_grid.SetItemTextAndFormat(k, 1, c != nullptr ? c->m_strName : CString(), cellFormat);
        m_grid.SetItemTextAndFormat(k, 2, c != nullptr ? c->m_strSign : CString(), cellFormat);
    }
    m_grid.EnableTitleTips(TRUE);
    return TRUE;
}

// The classification file is CP932 text with TAB-separated fields, one
// line each: a text that would break a line or be lost is refused.
static bool IsStorableClassText(const CString& text)
{
    const std::wstring_view view(text.GetString(), static_cast<size_t>(text.GetLength()));
    return view.find_first_of(L"\t\r\n") == std::wstring_view::npos && Cp932CanEncode(view);
}

void CUserSetClassDialog::OnOK()
{
    for (int row = 1; row < m_grid.GetRowCount(); ++row)
        for (int col = 1; col <= 2; ++col)
            if (!IsStorableClassText(m_grid.GetItemText(row, col))) {
                // The refused cell is shown and focused, and the return skips EndDialog, so the
                // user can correct the text in place.
                m_grid.EnsureVisible(row, col);
                m_grid.SetFocusCell(row, col);
                AfxMessageBox(IDS_CLASS_TEXT_UNSTORABLE);
                return;
            }
    const SettingsAppServices& app = GetSettingsAppServices();
    CUserSetClass** classes = app.pageClasses ? app.pageClasses() : nullptr;
    const int count = app.pageClassCount ? app.pageClassCount() : 0;
    // Rows beyond the array have nowhere to go.
    for (int i = 1; classes != nullptr && i < m_grid.GetRowCount() && i < count; ++i) {
        // An undefined class gets an object even when its row is blank, so after OK no element
        // that has a row, from 1 on, is null. The array keeps the new object.
        if (classes[i] == nullptr)
            classes[i] = new CUserSetClass;
        classes[i]->m_strName = m_grid.GetItemText(i, 1);
        classes[i]->m_strSign = m_grid.GetItemText(i, 2);
    }
    if (app.savePageClasses)
        app.savePageClasses();
    EndDialog(IDOK);
}

void CUserSetClassDialog::OnHelp() { ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, kHelpContext); }
