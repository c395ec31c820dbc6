/*
 * Lets the user edit the connector list settings and keeps them in the application's profile.
 * OnInitDialog loads the stored values into the members and the grid. DoDataExchange moves the
 * text size and the switches between members and controls, while the grid cells are read directly
 * in OnOK. OnOK stores the four grid rows first, then the size and the switches. The five switches
 * are matched by position alone, so kSwitchKeys, the control ids in DoDataExchange and the array
 * in OnInitDialog must keep the same order.
 */
#include "devices/connectors/ConnectorDetailDlg.h"

#include "common/AppShell.h"
#include "common/LoadText.h"
#include "devices/connectors/ConnectorGridKeys.h"
#include "devices/connectors/ConnectorTable.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/core/WideCrt.h"
#include "platform/win/WinApi.h"

namespace {

const wchar_t* const kDetailSection = L"CONNECTORLIST";
const wchar_t* const kSwitchKeys[5] = {L"MINIMIZE", L"COMMENT_HOLD", L"WIRENO_OUT", L"COMMENT_OUT", L"PAGE_OUT"};
constexpr UINT IDS_NOT_NUMBER = 25110;
constexpr UINT IDS_ITEM_NAME = 24835;
constexpr UINT IDS_OUTPUT_NAME = 24836;
constexpr UINT IDS_LENGTH = 24837;
constexpr COLORREF kDetailCellBackground = RGB(255, 251, 240);
constexpr DWORD kDetailHelpContext = 65536 + 531;

// A sign, a blank or a decimal point makes the test fail; an empty text passes it.
bool AllDigits(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < L'0' || text[i] > L'9')
            return false;
    return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CConnectorDetailDlg, CGridEditDialog)
    ON_NOTIFY(GVN_BEGINLABELEDIT, CConnectorDetailDlg::IDC_GRID, OnGridBeginEdit)
    ON_NOTIFY(GVN_ENDLABELEDIT, CConnectorDetailDlg::IDC_GRID, OnGridEndEdit)
    ON_BN_CLICKED(CConnectorDetailDlg::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CConnectorDetailDlg::CConnectorDetailDlg(CWnd* parent) : CGridEditDialog(IDD, parent) {}

void CConnectorDetailDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_GridControl(pDX, IDC_GRID, m_Grid);
    DDX_Text(pDX, IDC_SIZE, m_nSize);
    // The range check has to follow the transfer of the same control directly, because a failed
    // check puts the focus back on the control exchanged last.
    DDV_MinMaxInt(pDX, m_nSize, 1, 9999);
    const int checks[5] = {IDC_MINIMIZE, IDC_COMMENT_HOLD, IDC_WIRENO_OUT, IDC_COMMENT_OUT, IDC_PAGE_OUT};
    for (int k = 0; k < 5; ++k)
        DDX_Check(pDX, checks[k], m_nSwitches[k]);
}

BOOL CConnectorDetailDlg::OnInitDialog()
{
    const ConnectorListSettings settings = ConnectorListSettings::Read(true);
    // The members are filled before CDialog::OnInitDialog, which runs the data exchange that shows
    // them and attaches m_Grid. For the same reason the grid is set up only after that call.
    m_nSize = settings.size;
    const int switches[5] = {settings.minimize, settings.commentHold, settings.wireNoOut, settings.commentOut,
                             settings.pageOut};
    for (int k = 0; k < 5; ++k)
        m_nSwitches[k] = switches[k] ? 1 : 0;
    CDialog::OnInitDialog();

    m_Grid.SetEditable(TRUE);
    m_Grid.SetListMode(FALSE);
    m_Grid.EnableDragAndDrop(FALSE);
    m_Grid.EnableTitleTips(TRUE);
    m_Grid.SetTextBkColor(kDetailCellBackground);
    // One heading row plus four column rows: setting k is shown in row k + 1, and OnOK reads rows
    // 1 to 4 back.
    m_Grid.SetRowCount(5);
    m_Grid.SetColumnCount(3);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetFixedColumnCount(1);
    const double scale = KvAppShell().GetScreenScale();
    const int wide = KvAppShell().GetResourceLanguage() == 1 ? 100 : 150;
    const int widths[3] = {100, wide, wide};
    const UINT titles[3] = {IDS_ITEM_NAME, IDS_OUTPUT_NAME, IDS_LENGTH};
    for (int col = 0; col < 3; ++col) {
        m_Grid.SetItemText(0, col, KvLoadText(titles[col]));
        m_Grid.SetColumnWidth(col, static_cast<int>(widths[col] * scale));
    }
    int shown[4] = {settings.widths[0], settings.widths[1], settings.widths[2], settings.widths[3]};
    // Unstored, the comment row shows 600 here while the table itself falls back to 700.
    if (CWinApp* app = AfxGetApp())
        shown[2] = static_cast<int>(app->GetProfileInt(kDetailSection, L"LEN03", 600));
    for (int k = 0; k < 4; ++k) {
        CString width;
        width.Format(L"%d", shown[k]);
        m_Grid.SetItemText(k + 1, 0, DefaultConnectorColumnName(k));
        SetConnectorGridCell(m_Grid, k + 1, 1, settings.names[k]);
        SetConnectorGridCell(m_Grid, k + 1, 2, width);
    }
    return TRUE;
}

void CConnectorDetailDlg::OnOK()
{
    // Row by row: a bad width stops here, the rows above it already stored.
    CWinApp* app = AfxGetApp();
    for (int row = 1; row <= 4; ++row) {
        const CString width = m_Grid.GetItemText(row, 2);
        // The test comes before either value of the row is written, so a row is stored with both
        // name and width or not at all.
        if (!AllDigits(width)) {
            CString format = KvLoadText(IDS_NOT_NUMBER);
            CString message;
            message.Format(format, width.GetString());
            AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        if (app != nullptr) {
            CString key;
            // Row 3 gives NAME03 and LEN03, the latter being the key OnInitDialog reads for the
            // comment row.
            key.Format(L"NAME%02d", row);
            app->WriteProfileString(kDetailSection, key, m_Grid.GetItemText(row, 1));
            key.Format(L"LEN%02d", row);
            app->WriteProfileInt(kDetailSection, key, _wtoi(width));
        }
    }
    // Size and switches reach the members only here. A size outside 1 to 9999 makes the exchange
    // fail, and the dialog stays open.
    if (!UpdateData(TRUE))
        return;
    if (app != nullptr) {
        app->WriteProfileInt(kDetailSection, L"SIZE", m_nSize);
        for (int k = 0; k < 5; ++k)
            app->WriteProfileInt(kDetailSection, kSwitchKeys[k], m_nSwitches[k]);
    }
    EndDialog(IDOK);
}

void CConnectorDetailDlg::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kDetailHelpContext);
}
