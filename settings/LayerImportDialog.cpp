/*
 * Lets the user pick which fields of a layer file to import. The constructor prepares the file
 * name, the note and the flags for the given kind, the data exchange moves them to the controls
 * and back, and OnOK accepts a choice with at least one field. After IDOK the caller reads the
 * flags from the members.
 */
#include "settings/LayerImportDialog.h"

#include "controls/DialogItems.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT IDD_LAYER_IMPORT = 535;
constexpr int IDC_IMPORT_FILE = 1119;
constexpr int IDC_IMPORT_NOTE = 1180;
constexpr int IDC_READ_NAMES = 1020;
constexpr int IDC_READ_COLORS = 1019;
constexpr int IDC_READ_WIDTHS = 1940;
constexpr int IDC_READ_STYLES = 1941;
constexpr UINT IDS_CHECK_ONE = 24826;
constexpr UINT IDS_LAYER_FILE_NOTE = 24844;
// The program families whose layer files the two kinds are.
constexpr UINT IDS_FAMILY_CURRENT = 25338;
constexpr UINT IDS_FAMILY_OLDER = 25339;
}  // namespace

CLayerImportDialog::CLayerImportDialog(int kind, const wchar_t* path, CWnd* parent)
    : CDialog(IDD_LAYER_IMPORT, parent), m_strFile(path), m_nKind(kind)
{
    CString family;
    family.LoadString(kind == 2 ? IDS_FAMILY_OLDER : IDS_FAMILY_CURRENT);
    m_strNote.Format(IDS_LAYER_FILE_NOTE, static_cast<const wchar_t*>(family));
    // The older layout has no line style. OnInitDialog also disables the box, so the flag stays
    // off and OnOK needs one of the other three.
    if (kind == 2)
        m_bReadStyles = FALSE;
}

void CLayerImportDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_IMPORT_FILE, m_strFile);
    DDX_Text(pDX, IDC_IMPORT_NOTE, m_strNote);
    DDX_Check(pDX, IDC_READ_NAMES, m_bReadNames);
    DDX_Check(pDX, IDC_READ_COLORS, m_bReadColors);
    DDX_Check(pDX, IDC_READ_WIDTHS, m_bReadWidths);
    DDX_Check(pDX, IDC_READ_STYLES, m_bReadStyles);
}

BOOL CLayerImportDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_nKind == 2) {
        KvEnableDlgItem(this, IDC_READ_STYLES, FALSE);
    }
    return TRUE;
}

void CLayerImportDialog::OnOK()
{
    // Fetches the flags from the boxes first; the test below would otherwise judge old values.
    if (!UpdateData(TRUE))
        return;
    if (!m_bReadNames && !m_bReadColors && !m_bReadWidths && !m_bReadStyles) {
        AfxMessageBox(IDS_CHECK_ONE, MB_OK);
        return;
    }
    EndDialog(IDOK);
}
