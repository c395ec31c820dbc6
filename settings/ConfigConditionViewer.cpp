#include "settings/ConfigConditionViewer.h"

#include "platform/win/DataExchange.h"
#include "settings/ProgramSettings.h"

IMPLEMENT_DYNCREATE(CConfigConditionViewer, CPropertyPage)

namespace {
constexpr int IDC_RESTORE_CONDITION = 1336;
constexpr int IDC_PRECREATE = 2213;
constexpr int IDC_REPLACE_CONTENTS = 1416;
constexpr int IDC_WHEEL_ZOOM = 2248;
constexpr int IDC_NON_DEVELOPMENT = 2325;
constexpr int IDC_JUMP_EXPAND = 2281;
}  // namespace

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
}

BOOL CConfigConditionViewer::OnInitDialog() { return CPropertyPage::OnInitDialog(); }

BOOL CConfigConditionViewer::OnSetActive()
{
    if (!m_bLoaded) {
        m_bLoaded = 1;
        const CProgramSettings& s = TheProgramSettings();
        m_bRestoreCondition = s.config.restoreCondition;
        m_bPrecreate = s.reference.precreate;
        m_bReplaceContents = s.config.replacecontents;
        m_bWheelZoom = s.mouse.wheelZoom;
        m_bNonDevelopment = s.clipfile.nondevelopment;
        m_bJumpExpand = s.jump.expand;
        UpdateData(FALSE);
    }
    return CPropertyPage::OnSetActive();
}

BOOL CConfigConditionViewer::OnApply()
{
    CProgramSettings& s = TheProgramSettings();
    s.config.restoreCondition = m_bRestoreCondition;
    s.reference.precreate = m_bPrecreate;
    s.config.replacecontents = m_bReplaceContents;
    s.mouse.wheelZoom = m_bWheelZoom;
    s.clipfile.nondevelopment = m_bNonDevelopment;
    s.jump.expand = m_bJumpExpand;
    return CPropertyPage::OnApply();
}
