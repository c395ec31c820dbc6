/*
 * Edits the clipping options held in TheProgramSettings().cutoff. They are copied into the members
 * when the page is created, shown through DoDataExchange and stored again in OnApply; the copy box
 * decides whether three of the others can be changed.
 */
#include "settings/DssCutoffPage.h"

#include "controls/DialogItems.h"
#include "platform/win/DataExchange.h"
#include "settings/ProgramSettings.h"

IMPLEMENT_DYNCREATE(CDssCutoffPage, CPropertyPage)

namespace {
constexpr int IDC_METHOD_BOX = 1054;
constexpr int IDC_COPY = 1537;
constexpr int IDC_PASTE = 1538;
constexpr int IDC_RESTORE = 1539;
constexpr int IDC_FRAME2 = 1540;
constexpr int IDC_FRAME1 = 1541;
}  // namespace

BEGIN_MESSAGE_MAP(CDssCutoffPage, CPropertyPage)
    ON_BN_CLICKED(IDC_COPY, OnCopyClicked)
END_MESSAGE_MAP()

CDssCutoffPage::CDssCutoffPage() : CPropertyPage(IDD) {}

CDssCutoffPage::~CDssCutoffPage() = default;

void CDssCutoffPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_METHOD_BOX, m_nMethod);
    DDX_Check(pDX, IDC_COPY, m_bCopy);
    DDX_Check(pDX, IDC_PASTE, m_bPaste);
    DDX_Check(pDX, IDC_RESTORE, m_bRestore);
    DDX_Check(pDX, IDC_FRAME2, m_bFrame2);
    DDX_Check(pDX, IDC_FRAME1, m_bFrame1);
}

BOOL CDssCutoffPage::OnInitDialog()
{
    // The members are set before the base call because its UpdateData(FALSE) is what puts them
    // into the controls.
    const CProgramSettings& s = TheProgramSettings();
    m_nMethod = s.cutoff.method;
    m_bCopy = s.cutoff.copy;
    m_bPaste = s.cutoff.paste;
    m_bFrame1 = s.cutoff.frame1;
    m_bFrame2 = s.cutoff.frame2;
    m_bRestore = s.cutoff.restore;
    CPropertyPage::OnInitDialog();
    UpdateCopyOptions();
    return TRUE;
}

// Works from m_bCopy, so that member must be current. With copy off, paste, restore and frame2 are
// greyed; frame1 does not depend on it and stays enabled.
void CDssCutoffPage::UpdateCopyOptions()
{
    KvEnableDlgItems(this, {IDC_PASTE, IDC_RESTORE, IDC_FRAME2}, m_bCopy ? TRUE : FALSE);
    KvEnableDlgItem(this, IDC_FRAME1, TRUE);
}

void CDssCutoffPage::OnCopyClicked()
{
    // The click has changed the box but not yet m_bCopy, which UpdateCopyOptions reads.
    UpdateData(TRUE);
    UpdateCopyOptions();
}

BOOL CDssCutoffPage::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    // Greyed options keep and write their last state.
    CProgramSettings& s = TheProgramSettings();
    s.cutoff.method = m_nMethod;
    s.cutoff.copy = m_bCopy;
    s.cutoff.paste = m_bPaste;
    s.cutoff.frame1 = m_bFrame1;
    s.cutoff.frame2 = m_bFrame2;
    s.cutoff.restore = m_bRestore;
    return CPropertyPage::OnApply();
}
