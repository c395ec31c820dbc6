/*
 * Collects the folder, name, description and drafter for a pattern to be saved; it checks the name
 * and asks before an overwrite, but writes no file itself. Data moves between controls and members
 * through the dialog data exchange, whose length limits match those set on the controls. Clicking
 * a listed pattern copies its texts into the fields as a starting point.
 */
#include "tools/PatternSave2Dialog.h"

#include "common/PathNames.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_PATTERN_NO_LOCATION = 24027;
constexpr UINT IDS_PATTERN_BAD_NAME = 24291;
constexpr UINT IDS_PATTERN_OVERWRITE = 24402;

} // namespace

CPatternSave2Dialog::CPatternSave2Dialog(CWnd* parent) : CPatternListDialog(IDD, parent) {}

void CPatternSave2Dialog::DoDataExchange(CDataExchange* pDX)
{
    CPatternListDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PATTERN_FILE_NAME, m_strFileName);
    // Each length check directly follows the exchange of its own control, because a failed check
    // puts the focus back on the control exchanged last.
    DDV_MaxChars(pDX, m_strFileName, kFileNameLimit);
    DDX_Text(pDX, IDC_PATTERN_DESCRIPTION, m_strDescription);
    DDV_MaxChars(pDX, m_strDescription, kDescriptionLimit);
    DDX_CBString(pDX, IDC_PATTERN_DRAFTER, m_strDrafter);
    DDV_MaxChars(pDX, m_strDrafter, kDrafterLimit);
}

BOOL CPatternSave2Dialog::OnInitDialog()
{
    CPatternListDialog::OnInitDialog();
    if (CWnd* name = GetDlgItem(IDC_PATTERN_FILE_NAME))
        name->SendMessage(EM_LIMITTEXT, kFileNameLimit, 0);
    if (CWnd* description = GetDlgItem(IDC_PATTERN_DESCRIPTION))
        description->SendMessage(EM_LIMITTEXT, kDescriptionLimit, 0);
    SetupPatternList(FALSE);
    m_Drafter.SubclassDlgItem(IDC_PATTERN_DRAFTER, this);
    m_Drafter.LimitText(kDrafterLimit);
    if (CWinApp* app = AfxGetApp()) {
        // Drafter names are read from NAME_1 upwards until the first empty one, so the numbers
        // must have no gap: with NAME_2 missing, NAME_3 is not offered.
        for (int i = 1;; ++i) {
            CString key;
            key.Format(L"NAME_%d", i);
            const CString name = app->GetProfileString(L"DESIGNER", key, L"");
            if (name.IsEmpty())
                break;
            m_Drafter.AddString(name);
        }
    }
    return TRUE;
}

void CPatternSave2Dialog::OnRowClicked(int row)
{
    // A click on the row already previewed stops here, so texts edited since the first click are
    // kept.
    if (!ShowRow(row))
        return;
    // Brings the members up to date first, since UpdateData(FALSE) below writes them all back, not
    // just the three replaced here.
    UpdateData(TRUE);
    m_strFileName = m_List.GetItemText(row, 0);
    m_strDescription = m_List.GetItemText(row, 1);
    // The drafter stands in column 2 of the PEX list and in column 3 of the PFW list.
    m_strDrafter = m_List.GetItemText(row, m_bExpanded ? 2 : 3);
    // Offered in the list, so that the exchange selects it rather than
    // typing it into the completing combo box.
    if (!m_strDrafter.IsEmpty() && m_Drafter.FindStringExact(-1, m_strDrafter) == CB_ERR)
        m_Drafter.AddString(m_strDrafter);
    UpdateData(FALSE);
    if (CWnd* name = GetDlgItem(IDC_PATTERN_FILE_NAME))
        name->SetFocus();
}

void CPatternSave2Dialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strLocation.IsEmpty()) {
        AfxMessageBox(IDS_PATTERN_NO_LOCATION, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CWnd* name = GetDlgItem(IDC_PATTERN_FILE_NAME);
    if (m_strFileName.IsEmpty() || !IsValidFileName(m_strFileName)) {
        AfxMessageBox(IDS_PATTERN_BAD_NAME, MB_OK | MB_ICONEXCLAMATION);
        if (name != nullptr)
            name->SetFocus();
        return;
    }
    const CString path = PatternPath(m_strFileName);
    // Anything that exists under this path asks for confirmation, a directory included; only Yes
    // goes on, otherwise the user is back at the name.
    if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) {
        CString ask, text;
        text.LoadString(IDS_PATTERN_OVERWRITE);
        ask.Format(L"%s\n\n%s", path.GetString(), text.GetString());
        if (AfxMessageBox(ask, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            if (name != nullptr)
                name->SetFocus();
            return;
        }
    }
    EndDialog(IDOK);
}
