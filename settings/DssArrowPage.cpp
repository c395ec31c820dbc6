/*
 * Carries eight drawing defaults between CEntity's current values, the dialog's controls and
 * preset files. Creation fills the two lists, the first activation copies the values in and
 * remembers what was shown, and OnApply sends back the fields that differ from that. A loaded
 * preset goes into the members and the boxes, so its values too reach CEntity through OnApply. The
 * members match the boxes only after UpdateData(TRUE).
 */
#include "settings/DssArrowPage.h"

#include "controls/DialogItems.h"
#include "outside/entcore/Entity.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "settings/DrawSetPreset.h"

IMPLEMENT_DYNCREATE(CDssArrowPage, CPropertyPage)

namespace {
constexpr int IDC_ARROW_SIZE = 1160;
constexpr int IDC_ARROW_KIND = 1161;
constexpr int IDC_ARROW_TEXT_SIZE = 1162;
constexpr int IDC_BALOON_R = 1163;
constexpr int IDC_BALOON_TEXT_SIZE = 1164;
constexpr int IDC_FLOW_TYPE = 1165;
constexpr int IDC_FLOW_FILL = 1166;
constexpr int IDC_FLOW_TEXT_SIZE = 1167;
constexpr int kNumberBoxes[] = {IDC_ARROW_SIZE, IDC_ARROW_TEXT_SIZE, IDC_BALOON_R, IDC_BALOON_TEXT_SIZE,
                                IDC_FLOW_TEXT_SIZE};

// The page shows whole numbers of Entcore's reals, cut toward zero.
UINT WholeOf(double value) { return value <= 0 ? 0U : static_cast<UINT>(value); }

}  // namespace

BEGIN_MESSAGE_MAP(CDssArrowPage, CPropertyPage)
    ON_BN_CLICKED(IDC_PRESET_LOAD, OnLoadPreset)
    ON_BN_CLICKED(IDC_PRESET_SAVE, OnSavePreset)
END_MESSAGE_MAP()

CDssArrowPage::CDssArrowPage() : CPropertyPage(IDD) {}

CDssArrowPage::~CDssArrowPage() = default;

void CDssArrowPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ARROW_SIZE, m_nArrowSize);
    DDX_Text(pDX, IDC_ARROW_TEXT_SIZE, m_nArrowTextSize);
    DDX_CBIndex(pDX, IDC_ARROW_KIND, m_nArrowKind);
    DDX_Text(pDX, IDC_BALOON_R, m_nBaloonR);
    DDX_Text(pDX, IDC_BALOON_TEXT_SIZE, m_nBaloonTextSize);
    DDX_CBIndex(pDX, IDC_FLOW_TYPE, m_nFlowType);
    DDX_Text(pDX, IDC_FLOW_TEXT_SIZE, m_nFlowTextSize);
    DDX_Check(pDX, IDC_FLOW_FILL, m_bFlowFill);
}

BOOL CDssArrowPage::OnInitDialog()
{
    // The lists are filled before the base call, whose UpdateData(FALSE) selects by index and
    // needs the entries to exist. The real selection follows in OnSetActive.
    KvFillComboWithStrings(this, IDC_ARROW_KIND, IDS_DSS_MARK_FIRST, kDssMarkCount);
    KvFillComboWithStrings(this, IDC_FLOW_TYPE, IDS_DSS_FLOW_TYPE_FIRST, kDssFlowTypeCount);
    CPropertyPage::OnInitDialog();
    // Without an input context no input method can compose text in these boxes, which take digits.
    for (int id : kNumberBoxes)
        if (CWnd* box = GetDlgItem(id))
            ImmAssociateContext(box->m_hWnd, nullptr);
    m_btnLoad.SubclassDlgItem(IDC_PRESET_LOAD, this);
    m_btnSave.SubclassDlgItem(IDC_PRESET_SAVE, this);
    SetUpPresetButtons(m_btnLoad, m_btnSave);
    return TRUE;
}

BOOL CDssArrowPage::OnSetActive()
{
    // The sheet activates the page at each visit to its tab; the flag keeps a later visit from
    // overwriting what the user has typed.
    if (!m_bTaken) {
        m_bTaken = 1;
        m_nArrowSize = WholeOf(CEntity::GetCurrentArrowSize());
        m_nArrowTextSize = WholeOf(CEntity::GetCurrentArrowTextSize());
        m_nArrowKind = CEntity::GetCurrentArrowKind();
        m_nBaloonR = WholeOf(CEntity::GetCurrentArrowBaloonR());
        m_nBaloonTextSize = WholeOf(CEntity::GetCurrentBaloonTextSize());
        m_nFlowType = CEntity::GetCurrentFlowKind();
        m_nFlowTextSize = WholeOf(CEntity::GetCurrentFlowTextSize());
        m_bFlowFill = CEntity::GetCurrentFlowFill() ? 1 : 0;
        // This order fixes the indexes that OnApply compares: 0 arrow size, 1 arrow text, 2
        // m_nBaloonR, 3 balloon text, 4 flow text. The cut numbers are remembered, not CEntity's
        // reals: 25.8 is kept as 25, so an untouched box matches.
        const UINT sizes[] = {m_nArrowSize, m_nArrowTextSize, m_nBaloonR, m_nBaloonTextSize, m_nFlowTextSize};
        std::copy(std::begin(sizes), std::end(sizes), m_shownSizes);
        m_shownKind = m_nArrowKind;
        m_shownFlowType = m_nFlowType;
        m_shownFlowFill = m_bFlowFill;
        UpdateData(FALSE);
    }
    return CPropertyPage::OnSetActive();
}

BOOL CDssArrowPage::OnApply()
{
    // An entry that is no valid number stops here, before the first setter, so a failed check
    // changes none of the defaults.
    if (!UpdateData(TRUE))
        return FALSE;
    // Only what the user changed goes back: an untouched 25.8 stays 25.8.
    if (m_nArrowSize != m_shownSizes[0])
        CEntity::SetCurrentArrowSize(m_nArrowSize);
    if (m_nArrowKind != m_shownKind)
        CEntity::SetCurrentArrowKind(m_nArrowKind);
    if (m_nArrowTextSize != m_shownSizes[1])
        CEntity::SetCurrentArrowTextSize(m_nArrowTextSize);
    if (m_nBaloonR != m_shownSizes[2])
        CEntity::SetCurrentArrowBaloonR(m_nBaloonR);
    if (m_nBaloonTextSize != m_shownSizes[3])
        CEntity::SetCurrentBaloonTextSize(m_nBaloonTextSize);
    if (m_bFlowFill != m_shownFlowFill)
        CEntity::SetCurrentFlowFill(m_bFlowFill);
    if (m_nFlowTextSize != m_shownSizes[4])
        CEntity::SetCurrentFlowTextSize(m_nFlowTextSize);
    if (m_nFlowType != m_shownFlowType)
        CEntity::SetCurrentFlowKind(m_nFlowType);
    return CPropertyPage::OnApply();
}

// Copies the file's values into the members after a successful read; on failure the members stay
// as they were. The boxes are not touched here, OnLoadPreset refreshes them. The remembered first
// values stay too, so OnApply compares a loaded size with the one first shown.
BOOL CDssArrowPage::ReadPresetFile(const CString& path)
{
    ArrowPresetValues v;
    if (!ReadArrowPreset(path, v))
        return FALSE;
    m_nArrowSize = static_cast<UINT>(v.arrowSize);
    m_nArrowTextSize = static_cast<UINT>(v.arrowTextSize);
    m_nBaloonR = static_cast<UINT>(v.baloonR);
    m_nBaloonTextSize = static_cast<UINT>(v.baloonTextSize);
    m_bFlowFill = v.flowFill;
    m_nFlowTextSize = static_cast<UINT>(v.flowTextSize);
    m_nFlowType = v.flowType;
    m_nArrowKind = v.arrowKind;
    return TRUE;
}

// Writes the members as they stand, so the caller must run UpdateData(TRUE) first. The sizes are
// whole by now: a default of 25.8 shown as 25 goes into the file as 25.
BOOL CDssArrowPage::WritePresetFile(const CString& path)
{
    ArrowPresetValues v;
    v.arrowSize = static_cast<int>(m_nArrowSize);
    v.arrowTextSize = static_cast<int>(m_nArrowTextSize);
    v.baloonR = static_cast<int>(m_nBaloonR);
    v.baloonTextSize = static_cast<int>(m_nBaloonTextSize);
    v.flowFill = m_bFlowFill;
    v.flowTextSize = static_cast<int>(m_nFlowTextSize);
    v.flowType = m_nFlowType;
    v.arrowKind = m_nArrowKind;
    return WriteArrowPreset(path, v);
}

void CDssArrowPage::OnLoadPreset()
{
    if (RunPresetLoad(this, DrawSetPresetKind::Arrow, &m_btnLoad,
                      [this](const CString& path) { return ReadPresetFile(path); }))
        UpdateData(FALSE);
}

void CDssArrowPage::OnSavePreset()
{
    if (!UpdateData(TRUE))
        return;
    RunPresetSave(this, DrawSetPresetKind::Arrow, &m_btnSave,
                  [this](const CString& path) { return WritePresetFile(path); });
}
