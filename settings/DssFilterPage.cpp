/*
 * Turns check boxes into the bit mask in search.filter and back. kKinds joins the sides: a row
 * number is the index into m_bKinds, and the row gives the control and its bit. The first
 * activation unpacks the mask, and OnApply builds a new one. While IsStringOnlyFilter() holds, the
 * kind boxes are greyed with String alone ticked, and OnApply leaves the stored mask as it is.
 */
#include "settings/DssFilterPage.h"

#include "controls/DialogItems.h"
#include "platform/win/DataExchange.h"
#include "settings/ProgramSettings.h"
#include "settings/SelectionFilter.h"

IMPLEMENT_DYNCREATE(CDssFilterPage, CPropertyPage)

namespace {
constexpr int IDC_ALL_ON = 1198;
constexpr int IDC_ALL_OFF = 1199;
constexpr int IDC_ONLY_ALL_SEE = 1196;
constexpr int IDC_STRING = 1014;

struct KindBox {
    int control;
    DWORD bit;
};
// Rows must keep their places: kStringKind is row 3 and kObjectKind is row 19. Row 19 has bit 0
// because its state is kept in search.objectfilter, not in the mask.
const KindBox kKinds[CDssFilterPage::kKindCount] = {
    {1181, 0x00000001}, {1182, 0x00000002}, {1183, 0x00000004}, {IDC_STRING, 0x00000008},
    {1185, 0x00000010}, {1187, 0x00000040}, {1188, 0x00000080}, {1189, 0x00000100},
    {1190, 0x00000200}, {1191, 0x00000400}, {1195, 0x00000800}, {1192, 0x00001000},
    {1186, 0x00002000}, {345, 0x00004000},  {1193, 0x00010000}, {1194, 0x00020000},
    {2122, 0x00040000}, {2178, 0x00080000}, {1050, 0x40000000}, {2177, 0},
};
constexpr int kStringKind = 3;
}  // namespace

BEGIN_MESSAGE_MAP(CDssFilterPage, CPropertyPage)
    ON_BN_CLICKED(IDC_ALL_ON, OnAllOn)
    ON_BN_CLICKED(IDC_ALL_OFF, OnAllOff)
END_MESSAGE_MAP()

CDssFilterPage::CDssFilterPage() : CPropertyPage(IDD) {}

CDssFilterPage::~CDssFilterPage() = default;

// The index is not range checked and must be 0 to 19; row 0 gives 1181.
int CDssFilterPage::KindControl(int kind) { return kKinds[kind].control; }

void CDssFilterPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < kKindCount; ++i)
        DDX_Check(pDX, kKinds[i].control, m_bKinds[i]);
    DDX_Check(pDX, IDC_ONLY_ALL_SEE, m_bOnlyAllSee);
}

BOOL CDssFilterPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (IsStringOnlyFilter()) {
        for (const KindBox& box : kKinds)
            KvEnableDlgItem(this, box.control, FALSE);
        KvEnableDlgItems(this, {IDC_ALL_ON, IDC_ALL_OFF}, FALSE);
    }
    return TRUE;
}

BOOL CDssFilterPage::OnSetActive()
{
    if (!m_bTaken) {
        m_bTaken = 1;
        const CProgramSettings& s = TheProgramSettings();
        m_bOnlyAllSee = s.search.onlyallsee;
        if (IsStringOnlyFilter()) {
            for (int& kind : m_bKinds)
                kind = 0;
            m_bKinds[kStringKind] = 1;
        } else {
            const DWORD filter = static_cast<DWORD>(s.search.filter);
            // Row 19 comes out as 0 here, since its bit is zero; the line after the loop gives it
            // its real state.
            for (int i = 0; i < kKindCount; ++i)
                m_bKinds[i] = (filter & kKinds[i].bit) != 0 ? 1 : 0;
            m_bKinds[kObjectKind] = s.search.objectfilter != 0 ? 1 : 0;
        }
        UpdateData(FALSE);
    }
    return CPropertyPage::OnSetActive();
}

void CDssFilterPage::SetAllKinds(int state)
{
    // Brings the only-all-see box into its member first; otherwise the UpdateData(FALSE) below
    // would put back its old state.
    UpdateData(TRUE);
    for (int& kind : m_bKinds)
        kind = state;
    UpdateData(FALSE);
}

void CDssFilterPage::OnAllOn() { SetAllKinds(1); }

void CDssFilterPage::OnAllOff() { SetAllKinds(0); }

BOOL CDssFilterPage::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CProgramSettings& s = TheProgramSettings();
    s.search.onlyallsee = m_bOnlyAllSee;
    if (!IsStringOnlyFilter()) {
        // The mask starts from the fixed bits, and the old mask is not merged in. Ticking rows 0,
        // 2 and 3 adds 0x1, 0x4 and 0x8, together 0xD.
        DWORD filter = kSelectionFilterFixedBits;
        for (int i = 0; i < kKindCount; ++i)
            if (m_bKinds[i])
                filter |= kKinds[i].bit;
        s.search.filter = static_cast<int>(filter);
        s.search.objectfilter = m_bKinds[kObjectKind];
    }
    return CPropertyPage::OnApply();
}
