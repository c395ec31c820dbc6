/*
 * Edits a group of on/off switches and the path of a cover format file, all held in the shared
 * program settings. The first activation copies the settings into the members, data exchange moves
 * the switches between members and check boxes, and OnApply copies the members back. The format
 * path takes no part in the exchange: it is changed by the choose button and shown by
 * ShowCoverFormat2.
 */
#include "settings/ConfigConditionViewer.h"

#include "platform/core/files/Path.h"
#include "platform/win/DataExchange.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"

IMPLEMENT_DYNCREATE(CConfigConditionViewer, CPropertyPage)

namespace {
constexpr int IDC_RESTORE_CONDITION = 1336;
constexpr int IDC_PRECREATE = 2213;
constexpr int IDC_REPLACE_CONTENTS = 1416;
constexpr int IDC_WHEEL_ZOOM = 2248;
constexpr int IDC_NON_DEVELOPMENT = 2325;
constexpr int IDC_JUMP_EXPAND = 2281;
constexpr int IDC_AUTO_COMPLETE = 2404;
constexpr int IDC_COVER_FORMAT2 = 2402;
constexpr int IDC_CHOOSE_COVER_FORMAT2 = 2403;

// Cuts at the last dot only: "C:\forms\cover.v2.fmt" gives "cover.v2". A name without a dot comes
// back whole, and an empty path gives an empty name.
CString CcBaseNameOf(const CString& path)
{
    CString name = PathFindFileName(path.GetString());
    const int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Left(dot) : name;
}
}  // namespace

BEGIN_MESSAGE_MAP(CConfigConditionViewer, CPropertyPage)
    ON_BN_CLICKED(IDC_CHOOSE_COVER_FORMAT2, OnChooseCoverFormat2)
END_MESSAGE_MAP()

CConfigConditionViewer::CConfigConditionViewer() : CPropertyPage(IDD) {}

CConfigConditionViewer::~CConfigConditionViewer() = default;

void CConfigConditionViewer::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_RESTORE_CONDITION, m_bRestoreCondition);
    DDX_Check(pDX, IDC_PRECREATE, m_bPrecreate);
    DDX_Check(pDX, IDC_REPLACE_CONTENTS, m_bReplaceContents);
    DDX_Check(pDX, IDC_WHEEL_ZOOM, m_bWheelZoom);
    DDX_Check(pDX, IDC_NON_DEVELOPMENT, m_bNonDevelopment);
    DDX_Check(pDX, IDC_JUMP_EXPAND, m_bJumpExpand);
    DDX_Check(pDX, IDC_AUTO_COMPLETE, m_bAutoComplete);
}

BOOL CConfigConditionViewer::OnInitDialog() { return CPropertyPage::OnInitDialog(); }

BOOL CConfigConditionViewer::OnSetActive()
{
    // Loads once. Coming back from another tab must not read the settings again, or edits not yet
    // applied would be lost.
    if (!m_bLoaded) {
        m_bLoaded = 1;
        const CProgramSettings& s = TheProgramSettings();
        m_bRestoreCondition = s.config.restoreCondition;
        m_bPrecreate = s.reference.precreate;
        m_bReplaceContents = s.config.replacecontents;
        m_bWheelZoom = s.mouse.wheelZoom;
        m_bNonDevelopment = s.clipfile.nondevelopment;
        m_bJumpExpand = s.jump.expand;
        m_bAutoComplete = s.params.autocomplete;
        m_strCoverFormat2 = s.cover.format2;
        UpdateData(FALSE);
        ShowCoverFormat2();
    }
    return CPropertyPage::OnSetActive();
}

// Writes the members as they stand, without an UpdateData of its own. It relies on the framework
// having read the check boxes when the page was left or applied.
BOOL CConfigConditionViewer::OnApply()
{
    CProgramSettings& s = TheProgramSettings();
    s.config.restoreCondition = m_bRestoreCondition;
    s.reference.precreate = m_bPrecreate;
    s.config.replacecontents = m_bReplaceContents;
    s.mouse.wheelZoom = m_bWheelZoom;
    s.clipfile.nondevelopment = m_bNonDevelopment;
    s.jump.expand = m_bJumpExpand;
    s.params.autocomplete = m_bAutoComplete;
    s.cover.format2 = m_strCoverFormat2;
    return CPropertyPage::OnApply();
}

void CConfigConditionViewer::ShowCoverFormat2() { SetDlgItemText(IDC_COVER_FORMAT2, CcBaseNameOf(m_strCoverFormat2)); }

void CConfigConditionViewer::OnChooseCoverFormat2()
{
    // The chooser is a service set by the application; while none is set, the button does nothing.
    const auto& choose = GetSettingsAppServices().chooseFormatFile;
    if (!choose)
        return;
    const CString chosen = choose(m_hWnd, CcBaseNameOf(m_strCoverFormat2));
    // An empty answer keeps the format chosen before.
    if (chosen.IsEmpty())
        return;
    // The answer is kept in full as the setting, while the dialog shows just its base name.
    m_strCoverFormat2 = chosen;
    ShowCoverFormat2();
    // The path is not a control's value, so the page is marked as changed by hand.
    SetModified(TRUE);
}
