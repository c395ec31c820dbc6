/*
 * Lets the user edit the program-wide hatching settings in a modal dialog. KvEditHatchSettings
 * copies the settings into the dialog's members, runs it, and copies the members back; the data
 * exchange moves them to and from the controls in between.
 */
#include "tools/HatchingSetDialog.h"

#include "controls/DialogItems.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "tools/PDHatch.h"

namespace {

constexpr UINT IDS_PATTERN_FIRST = 28903;  // the seven patterns
constexpr int kPatterns = 7;

} // namespace

CHatchingSetDialog::CHatchingSetDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

void CHatchingSetDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_PATTERN, m_nPattern);
    DDX_Check(pDX, IDC_OUTLINE, m_bOutline);
    DDX_Check(pDX, IDC_BACKGROUND, m_bBackground);
}

BOOL CHatchingSetDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The base class has already run a data exchange, but the combo box had no strings then and
    // could not select m_nPattern. The second exchange, after the fill, makes the selection show.
    KvFillComboWithStrings(this, IDC_PATTERN, IDS_PATTERN_FIRST, kPatterns);
    UpdateData(FALSE);
    return TRUE;
}

void KvEditHatchSettings()
{
    // This is a reference, so the assignments below change the shared settings at once. An index
    // outside 0 to 6, such as -1 for no selection, leaves the old pattern in place.
    KvHatchSettings& s = TheHatchSettings();
    CHatchingSetDialog dialog;
    dialog.m_nPattern = s.pattern;
    dialog.m_bOutline = s.outline;
    dialog.m_bBackground = s.background;
    dialog.DoModal();
    // After Cancel the members still hold what they were given.
    if (dialog.m_nPattern >= 0 && dialog.m_nPattern < kPatterns)
        s.pattern = static_cast<WORD>(dialog.m_nPattern);
    s.outline = dialog.m_bOutline != 0 ? 1 : 0;
    s.background = dialog.m_bBackground != 0 ? 1 : 0;
}
