/*
 * Asks where and how to write a metafile and remembers the answers in the METAWRITE profile
 * section. KvAskMetafile runs the dialog; opening it loads the two check boxes and posts the
 * command that shows the file chooser, a chosen file enables OK, and OK stores the check boxes.
 * The caller's choice is filled only after OK.
 */
#include "formats/MetaWriteDialog.h"

#include "common/AppShell.h"
#include "controls/DialogItems.h"
#include "controls/OriginalFileDialog.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/Path.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/DataExchange.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Help.h"
#include "platform/win/WinApi.h"
#include "settings/SettingsHost.h"
#include "view/ViewDialogHost.h"

#include <algorithm>

namespace {
constexpr UINT MW_IDD_META_WRITE = 378;
constexpr int MW_IDC_PATH = 1399;
constexpr int MW_IDC_ALL_BLACK = 1401;
constexpr int MW_IDC_FORMAT = 1051;
constexpr int MW_IDC_BROWSE = 1250;
constexpr int MW_IDC_HELP = 1388;
constexpr UINT MW_ID_CHOOSE_FILE = 33240;
constexpr UINT MW_IDS_SELECT_BUTTON = 24432;
constexpr UINT MW_IDS_FILTER = 30943;
constexpr UINT MW_IDS_SELECT_TITLE = 24433;
constexpr DWORD MW_kHelpContext = 0x10000 + 33241;
}  // namespace

BEGIN_MESSAGE_MAP(CMetaWriteDialog, CDialog)
    ON_COMMAND(MW_ID_CHOOSE_FILE, OnChooseFile)
    ON_BN_CLICKED(MW_IDC_BROWSE, OnChooseFile)
    ON_BN_CLICKED(MW_IDC_HELP, OnHelpButton)
END_MESSAGE_MAP()

CMetaWriteDialog::CMetaWriteDialog(CWnd* parent) : CDialog(MW_IDD_META_WRITE, parent) {}

void CMetaWriteDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, MW_IDC_PATH, m_strPath);
    DDX_Check(pDX, MW_IDC_ALL_BLACK, m_bAllBlack);
    DDX_Check(pDX, MW_IDC_FORMAT, m_bAttachFormat);
}

BOOL CMetaWriteDialog::OnInitDialog()
{
    CAppProfile& profile = KvAppShell().GetProfile();
    // Read before the base OnInitDialog, whose data exchange copies the members into the check
    // boxes. Both default to 1 when nothing is stored.
    m_bAllBlack = static_cast<int>(profile.GetProfileInt(L"METAWRITE", L"ALLBLACK", 1));
    m_bAttachFormat = static_cast<int>(profile.GetProfileInt(L"METAWRITE", L"FORMAT", 1));
    CDialog::OnInitDialog();
    if (m_bSelectionOnly)
        KvShowDlgItem(this, MW_IDC_FORMAT, SW_HIDE);
    KvEnableDlgItem(this, IDOK, !m_strPath.IsEmpty());
    // The chooser opens as soon as the dialog is up.
    PostMessage(WM_COMMAND, MW_ID_CHOOSE_FILE, 0);
    return TRUE;
}

void CMetaWriteDialog::OnChooseFile()
{
    CString title, button;
    title.LoadString(MW_IDS_SELECT_TITLE);
    button.LoadString(MW_IDS_SELECT_BUTTON);
    const CString folder = KvAppShell().GetProfile().GetProfileString(L"METAWRITE", L"PATH", L"");
    // A new file has to be allowed here, so the chooser does not insist on
    // an existing one.
    CString filter;
    filter.LoadString(MW_IDS_FILTER);
    COriginalFileDialog dialog(FALSE, L"EMF", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    // lpstrTitle points into a local string, as lpstrInitialDir does below, so both strings must
    // stay alive and unchanged until DoModal returns.
    dialog.m_ofn.lpstrTitle = title.GetString();
    dialog.m_strCaption = button;
    if (!folder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = folder.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    m_strPath = dialog.GetPathName();
    // Set directly instead of through UpdateData(FALSE), which would also reset check boxes the
    // user has already changed.
    SetDlgItemText(MW_IDC_PATH, m_strPath);
    CString chosenFolder = m_strPath;
    // The later of the two separator kinds ends the folder: in C:\out\a.emf it is at index 6,
    // which leaves C:\out.
    const int sep = std::max(chosenFolder.ReverseFind(L'\\'), chosenFolder.ReverseFind(L'/'));
    if (sep > 0)
        chosenFolder = chosenFolder.Left(sep);
    KvAppShell().GetProfile().WriteProfileString(L"METAWRITE", L"PATH", chosenFolder);
    KvEnableDlgItem(this, IDOK, TRUE);
}

void CMetaWriteDialog::OnOK()
{
    // Returning without EndDialog keeps the dialog open.
    if (!UpdateData(TRUE) || m_strPath.IsEmpty())
        return;
    CAppProfile& profile = KvAppShell().GetProfile();
    profile.WriteProfileInt(L"METAWRITE", L"ALLBLACK", m_bAllBlack);
    profile.WriteProfileInt(L"METAWRITE", L"FORMAT", m_bAttachFormat);
    EndDialog(IDOK);
}

void CMetaWriteDialog::OnHelpButton() { ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, MW_kHelpContext); }

BOOL KvAskMetafile(BOOL selectionOnly, KvMetafileChoice& choice)
{
    CMetaWriteDialog dialog;
    dialog.m_bSelectionOnly = selectionOnly ? 1 : 0;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    choice.path = dialog.m_strPath;
    choice.allBlack = dialog.m_bAllBlack;
    // A selection export hides the format box, but its member still holds the stored setting, so
    // the answer is forced to FALSE here.
    choice.withFormat = selectionOnly ? FALSE : dialog.m_bAttachFormat;
    return TRUE;
}
