/*
 * Lets the user edit the circuit defaults in a modal property sheet of six pages. A page copies
 * its values from the settings into its own members when its window is first made, the dialog
 * exchange moves them between members and controls, and the page's OnApply writes them back. The
 * three line pages run the same code and differ only by family, while patterns and connect flags
 * are kept per phase count. Pages that take patterns check them before they let go of the focus.
 * The order in which the sheet adds its pages matters, because the start page and the help topics
 * go by page index.
 */
#include "circuit/CircuitParamSheet.h"

#include "circuit/CircuitLineCommands.h"
#include "common/AutoAttributes.h"
#include "common/NumberText.h"
#include "commands/PDFuncManager.h"
#include "controls/DialogItems.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cwchar>
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"

namespace {

constexpr UINT kShapeBitmap = 385;
constexpr UINT kFirstShapeText = 25179;
// The shape names are consecutive string ids, 25179 to 25183, in the same order as the pictures in
// the bitmap, so one index serves text, picture and shape code.
constexpr int kShapeCount = 5;
// Limits both the items a list on the definition page accepts and the slots read and written per
// phase count, so the two cannot drift apart.
constexpr int kDefinedSlots = 10;
// A count and not a flag, so that closing one sheet would not report closed while another is still
// running.
int g_openSheets = 0;

int SheetPhase()
{
    // A phase setting outside 1 to 4, such as 0 or 5, counts as 1. Callers subtract 1 and index
    // the per-phase arrays with the result without a further check.
    const int phase = TheProgramSettings().circuit.phase;
    return phase < 1 || phase > 4 ? 1 : phase;
}

// The four shape keys of a family: start, end, start on a line, end on a line.
WORD* FamilyShapes(CCpLinePage::Family family, int index)
{
    // Hands out pointers into the live settings, so Load reads and OnApply writes through the same
    // mapping. The index must be 0 to 3 and is not tested; its order is that of m_shape and of the
    // shapeIds arrays.
    CProgramSettings& s = TheProgramSettings();
    switch (family) {
    case CCpLinePage::kConnect: {
        WORD* keys[4] = {&s.shapeEl.start, &s.shapeEl.end, &s.shapeEl.startOl, &s.shapeEl.endOl};
        return keys[index];
    }
    case CCpLinePage::kPower: {
        WORD* keys[4] = {&s.shapePl.start, &s.shapePl.end, &s.shapePl.startOl, &s.shapePl.endOl};
        return keys[index];
    }
    default: {
        WORD* keys[4] = {&s.shapeOr.start, &s.shapeOr.end, &s.shapeOr.startOl, &s.shapeOr.endOl};
        return keys[index];
    }
    }
}

bool IsPatternText(const CString& text)
{
    // An empty text has no bad character for the loop to find, so it must be refused first.
    // Characters are compared one by one, which also refuses signs and blanks: "123" passes,
    // "103", "-12" and "1 2" do not.
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < L'1' || text[i] > L'9')
            return false;
    return true;
}

}  // namespace

bool IsCircuitPatternValid(int phaseCount, int pattern)
{
    return IsDigitsWithoutZero(phaseCount, pattern) != 0;
}

// ---- cross point combo ----

BEGIN_MESSAGE_MAP(CCrossPointCombo, CComboBoxEx)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

void CCrossPointCombo::Fill()
{
    // Pictures where the program has them; the texts always.
    const bool pictures = m_images.GetSafeHandle() != nullptr
                          || m_images.Create(kShapeBitmap, 16, 1, RGB(0, 255, 0)) != FALSE;
    // The combo box only refers to the image list and does not own it, which is why the list is a
    // member that lives as long as the combo.
    if (pictures)
        SetImageList(&m_images);
    for (int i = 0; i < kShapeCount; ++i) {
        CString text;
        text.LoadString(kFirstShapeText + i);
        COMBOBOXEXITEM item = {};
        // Without pictures the image flags stay out of the mask, and the control then ignores the
        // two image fields set below.
        item.mask = CBEIF_TEXT | (pictures ? CBEIF_IMAGE | CBEIF_SELECTEDIMAGE : 0);
        // Items go in at their shape code. DDX_CBIndex on the line pages stores the bare index as
        // the shape, so sorting or skipping an item would change what gets saved.
        item.iItem = i;
        item.pszText = const_cast<LPTSTR>(text.GetString());
        item.iImage = i;
        item.iSelectedImage = i;
        InsertItem(&item);
    }
}

void CCrossPointCombo::OnSelChange()
{
    // Notification is off until SetNotify turns it on. The combos on the line pages leave it off,
    // since their selection counts only once the page is applied.
    if (!m_bNotify)
        return;
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(FM_CROSS_POINT_SHAPE, reinterpret_cast<WPARAM>(this), 0);
}

// ---- line pages ----

BEGIN_MESSAGE_MAP(CCpLinePage, CPropertyPage)
    ON_BN_CLICKED(CCpLinePage::IDC_CONNECT_START, OnConnectClicked)
    ON_BN_CLICKED(CCpLinePage::IDC_CONNECT_END, OnConnectClicked)
END_MESSAGE_MAP()

CCpLinePage::CCpLinePage(UINT idd, Family family) : CPropertyPage(idd), m_family(family) {}

void CCpLinePage::Load()
{
    const CProgramSettings& s = TheProgramSettings();
    const CProgramSettings::PhaseLines& p = s.phaseLines;
    const CProgramSettings::Circuit& c = s.circuit;
    // The per-phase arrays start at 0 for one phase, so three phases use element 2.
    const int i = SheetPhase() - 1;
    switch (m_family) {
    case kConnect:
        // The end pattern sits in slot 3 for all families. Slots 1 and 2 are filled for the OR
        // only and stay 0 here.
        m_pattern[0] = p.sPattern[i];
        m_pattern[3] = p.ePattern[i];
        m_bConnect[0] = p.sPton[i];
        m_bConnect[1] = p.ePton[i];
        m_pitch[0] = static_cast<UINT>(c.pitchX);
        m_pitch[1] = static_cast<UINT>(c.pitchY);
        m_pitch[2] = static_cast<UINT>(c.pitchT);
        break;
    case kPower:
        m_pattern[0] = p.powerSPattern[i];
        m_pattern[3] = p.powerEPattern[i];
        m_bConnect[0] = p.powerSPton[i];
        m_bConnect[1] = p.powerEPton[i];
        m_pitch[0] = static_cast<UINT>(c.powerPitchX);
        m_pitch[1] = static_cast<UINT>(c.powerPitchY);
        m_pitch[2] = static_cast<UINT>(c.powerPitchT);
        break;
    case kOr:
        m_pattern[0] = p.orSPattern[i];
        m_pattern[1] = p.or2Pattern[i];
        m_pattern[2] = p.or3Pattern[i];
        m_pattern[3] = p.orEPattern[i];
        m_bConnect[0] = p.orSPton[i];
        m_bConnect[1] = p.orEPton[i];
        m_pitch[0] = static_cast<UINT>(c.orPitchX);
        m_pitch[1] = static_cast<UINT>(c.orPitchY);
        m_pitch[2] = static_cast<UINT>(c.orPitchT);
        break;
    }
    // Shapes, like the pitches above, are one set per family shared by all phase counts, unlike
    // the patterns and connect flags.
    for (int k = 0; k < 4; ++k)
        m_shape[k] = *FamilyShapes(m_family, k);
}

void CCpLinePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_START_PATTERN, m_pattern[0]);
    // The family test is needed for more than layout: ids 1175 and 1176 are the second and third
    // pattern on the OR page, but the on-line shape combos on the other two pages.
    if (m_family == kOr) {
        DDX_Text(pDX, IDC_SECOND_PATTERN, m_pattern[1]);
        DDX_Text(pDX, IDC_THIRD_PATTERN, m_pattern[2]);
    }
    DDX_Text(pDX, IDC_END_PATTERN, m_pattern[3]);
    const int pitchIds[3] = {IDC_PITCH_X, IDC_PITCH_Y, IDC_PITCH_T};
    for (int k = 0; k < 3; ++k) {
        DDX_Text(pDX, pitchIds[k], m_pitch[k]);
        // The range check has to follow the exchange of its own field directly, because MFC puts
        // the focus back on the control exchanged last when the check fails.
        DDV_MinMaxUInt(pDX, m_pitch[k], 1, 256);
    }
    DDX_Check(pDX, IDC_CONNECT_START, m_bConnect[0]);
    DDX_Check(pDX, IDC_CONNECT_END, m_bConnect[1]);
    const int shapeIds[4] = {IDC_START_SHAPE, IDC_END_SHAPE, StartOnLineId(), EndOnLineId()};
    for (int k = 0; k < 4; ++k)
        DDX_CBIndex(pDX, shapeIds[k], m_shape[k]);
}

BOOL CCpLinePage::OnInitDialog()
{
    // The page window is made at its first activation only, so values typed
    // on it survive switching pages.
    Load();
    // The combos must be filled before the base class call below. That call moves the members into
    // the controls, and selecting shape 2 by index needs item 2 to be there already.
    const int shapeIds[4] = {IDC_START_SHAPE, IDC_END_SHAPE, StartOnLineId(), EndOnLineId()};
    for (int k = 0; k < 4; ++k) {
        if (m_combos[k].SubclassDlgItem(shapeIds[k], this))
            m_combos[k].Fill();
    }
    CPropertyPage::OnInitDialog();
    UpdateShapeControls();
    return TRUE;
}

// Each connect check box governs its own end: with the start box cleared, both start shapes and
// their labels are disabled while the end ones stay as they are. It reads m_bConnect and not the
// controls, so the members must be current when it is called.
void CCpLinePage::UpdateShapeControls()
{
    const int start[3] = {IDC_START_SHAPE, StartOnLineId(), IDC_START_LABEL};
    const int end[3] = {IDC_END_SHAPE, EndOnLineId(), IDC_END_LABEL};
    for (int k = 0; k < 3; ++k) {
        KvEnableDlgItem(this, start[k], m_bConnect[0] ? TRUE : FALSE);
        KvEnableDlgItem(this, end[k], m_bConnect[1] ? TRUE : FALSE);
    }
    KvEnableDlgItem(this, IDC_START_LINE_LABEL, m_bConnect[0] ? TRUE : FALSE);
    KvEnableDlgItem(this, IDC_END_LINE_LABEL, m_bConnect[1] ? TRUE : FALSE);
}

void CCpLinePage::OnConnectClicked()
{
    // Brings the new check state into m_bConnect, from which the next call takes what to enable.
    UpdateData(TRUE);
    UpdateShapeControls();
}

// Runs when the user leaves the page and also before OK or Apply takes effect, so returning FALSE
// keeps a wrong pattern out of the settings as well as keeping the page in front.
BOOL CCpLinePage::OnKillActive()
{
    if (!UpdateData(TRUE))
        return FALSE;
    const int phase = SheetPhase();
    const int order[4] = {0, 1, 2, 3};
    const int ids[4] = {IDC_START_PATTERN, IDC_SECOND_PATTERN, IDC_THIRD_PATTERN, IDC_END_PATTERN};
    for (int k : order) {
        // The connect and power pages have no second and third pattern; their slots hold 0 and
        // must not be checked.
        if ((k == 1 || k == 2) && m_family != kOr)
            continue;
        // The pattern is judged against the current phase count: with three phases 123 fits, while
        // 12 has too few digits.
        if (!IsCircuitPatternValid(phase, m_pattern[k])) {
            AfxMessageBox(IDS_RIGHT_PATTERN, MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(ids[k]))
                edit->SetFocus();
            return FALSE;
        }
    }
    return CPropertyPage::OnKillActive();
}

BOOL CCpLinePage::OnApply()
{
    // A page that was never shown has no window and never ran Load, so its members are still zero.
    // Writing them would wipe the patterns, pitches and shapes.
    if (GetSafeHwnd() == nullptr)
        return CPropertyPage::OnApply();
    CProgramSettings& s = TheProgramSettings();
    CProgramSettings::PhaseLines& p = s.phaseLines;
    CProgramSettings::Circuit& c = s.circuit;
    // The values go back to the element Load took them from as long as the phase setting is the
    // same as when the page was opened.
    const int i = SheetPhase() - 1;
    switch (m_family) {
    case kConnect:
        p.sPattern[i] = m_pattern[0];
        p.ePattern[i] = m_pattern[3];
        p.sPton[i] = m_bConnect[0];
        p.ePton[i] = m_bConnect[1];
        c.pitchX = static_cast<int>(m_pitch[0]);
        c.pitchY = static_cast<int>(m_pitch[1]);
        c.pitchT = static_cast<int>(m_pitch[2]);
        break;
    case kPower:
        p.powerSPattern[i] = m_pattern[0];
        p.powerEPattern[i] = m_pattern[3];
        p.powerSPton[i] = m_bConnect[0];
        p.powerEPton[i] = m_bConnect[1];
        c.powerPitchX = static_cast<int>(m_pitch[0]);
        c.powerPitchY = static_cast<int>(m_pitch[1]);
        c.powerPitchT = static_cast<int>(m_pitch[2]);
        break;
    case kOr:
        p.orSPattern[i] = m_pattern[0];
        p.or2Pattern[i] = m_pattern[1];
        p.or3Pattern[i] = m_pattern[2];
        p.orEPattern[i] = m_pattern[3];
        p.orSPton[i] = m_bConnect[0];
        p.orEPton[i] = m_bConnect[1];
        c.orPitchX = static_cast<int>(m_pitch[0]);
        c.orPitchY = static_cast<int>(m_pitch[1]);
        c.orPitchT = static_cast<int>(m_pitch[2]);
        break;
    }
    // A combo without a selection gives -1, which as a WORD would become 65535; it is stored as
    // shape 0 instead.
    for (int k = 0; k < 4; ++k)
        *FamilyShapes(m_family, k) = static_cast<WORD>(m_shape[k] < 0 ? 0 : m_shape[k]);
    // Must come after all the writes above, since it copies the settings into the defaults new
    // entities take.
    SyncCircuitLineDefaults();
    return CPropertyPage::OnApply();
}

// ---- automatic and condition pages ----

BEGIN_MESSAGE_MAP(CCpAuto, CPropertyPage)
    ON_BN_CLICKED(CCpAuto::IDC_IO_ADDRESS, OnIoAddressClicked)
END_MESSAGE_MAP()

void CCpAuto::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_AUTO_POWER_LINE, m_bAutoPowerLine);
    DDX_Check(pDX, IDC_IO_ADDRESS, m_bIoAddress);
    DDX_Check(pDX, IDC_DEVICE_CUT, m_bDeviceCut);
}

BOOL CCpAuto::OnInitDialog()
{
    // Members are set before the base class call, which shows them in the check boxes.
    m_bAutoPowerLine = TheProgramSettings().circuit.autopowerline;
    m_bIoAddress = TheAutoAttributeSettings().ioMatch ? 1 : 0;
    m_bDeviceCut = TheProgramSettings().togetherIo.deviceCut;
    CPropertyPage::OnInitDialog();
    UpdateDeviceCut();
    return TRUE;
}

void CCpAuto::UpdateDeviceCut()
{
    // Only the control is disabled. The member keeps its check state, and OnApply saves it even
    // while the box is grey.
    KvEnableDlgItem(this, IDC_DEVICE_CUT, m_bIoAddress ? TRUE : FALSE);
}

void CCpAuto::OnIoAddressClicked()
{
    UpdateData(TRUE);
    UpdateDeviceCut();
}

BOOL CCpAuto::OnApply()
{
    if (GetSafeHwnd() == nullptr)
        return CPropertyPage::OnApply();
    TheProgramSettings().circuit.autopowerline = m_bAutoPowerLine;
    TheAutoAttributeSettings().ioMatch = m_bIoAddress != 0;
    TheProgramSettings().togetherIo.deviceCut = m_bDeviceCut;
    return CPropertyPage::OnApply();
}

void CCpCondition::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_BLANK_LAST_LINE, m_bBlankLastLine);
    DDX_Check(pDX, IDC_REPLACE_SYMBOL, m_bReplaceSymbol);
    DDX_Check(pDX, IDC_EXCLUDE_FREE_LINES, m_bExcludeFreeLines);
}

BOOL CCpCondition::OnInitDialog()
{
    const CProgramSettings::Circuit& c = TheProgramSettings().circuit;
    m_bBlankLastLine = c.liBlr;
    m_bReplaceSymbol = c.replaceSymbol;
    m_bExcludeFreeLines = c.excludeFreelineOls;
    return CPropertyPage::OnInitDialog();
}

BOOL CCpCondition::OnApply()
{
    if (GetSafeHwnd() == nullptr)
        return CPropertyPage::OnApply();
    // As on the other pages, the window test above protects the settings from the zeros of a page
    // never opened.
    CProgramSettings::Circuit& c = TheProgramSettings().circuit;
    c.liBlr = m_bBlankLastLine;
    c.replaceSymbol = m_bReplaceSymbol;
    c.excludeFreelineOls = m_bExcludeFreeLines;
    return CPropertyPage::OnApply();
}

// ---- definition page ----

BOOL CCpDefine::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const AppSettingValues& values = TheAppSettingValues();
    for (int l = 0; l < 3; ++l) {
        if (!m_lists[l].SubclassDlgItem(kLists[l], this))
            continue;
        m_lists[l].SetMaxItems(kDefinedSlots);
        // One digit per phase: the first list, for two phases, takes 2 characters and the last
        // takes 4.
        m_lists[l].SetEditTextLimit(l + 2);
        if (m_buddies[l].SubclassDlgItem(kBuddies[l], this))
            m_buddies[l].SetListbox(&m_lists[l]);
        for (int slot = 0; slot < kDefinedSlots; ++slot) {
            // Lists 0 to 2 use rows 1 to 3 of the table; row 0 is not edited here. The first 0
            // ends a row, so the patterns in it must stand without gaps.
            const int value = values.pattern[l + 1][slot];
            if (value == 0)
                break;
            CString text;
            text.Format(L"%d", value);
            m_lists[l].AddString(text);
        }
    }
    return TRUE;
}

// Stops at the first bad item, going through the lists in page order, and sets list and item only
// when it returns true.
bool CCpDefine::FindBadItem(int& list, int& item)
{
    for (int l = 0; l < 3; ++l) {
        if (m_lists[l].GetSafeHwnd() == nullptr)
            continue;
        for (int i = 0; i < m_lists[l].GetCount(); ++i) {
            CString text;
            m_lists[l].GetText(i, text);
            if (!IsPatternText(text)) {
                list = l;
                item = i;
                return true;
            }
        }
    }
    return false;
}

BOOL CCpDefine::OnKillActive()
{
    // A list with a gap would end at the gap when the sheet opens again:
    // an item that is no pattern is refused instead.
    int list = 0, item = 0;
    if (FindBadItem(list, item)) {
        AfxMessageBox(IDS_RIGHT_PATTERN, MB_OK | MB_ICONEXCLAMATION);
        m_lists[list].SetFocus();
        m_lists[list].SetCurSel(item);
        return FALSE;
    }
    return CPropertyPage::OnKillActive();
}

BOOL CCpDefine::OnApply()
{
    if (GetSafeHwnd() == nullptr)
        return CPropertyPage::OnApply();
    int badList = 0, badItem = 0;
    // Checked before anything is cleared, so a refused Apply leaves the stored patterns as they
    // were.
    if (FindBadItem(badList, badItem))
        return FALSE;
    AppSettingValues& values = TheAppSettingValues();
    for (int l = 0; l < 3; ++l) {
        int* slots = values.pattern[l + 1];
        // Clearing the whole row first leaves a 0 behind the last pattern when the list has become
        // shorter, and that 0 is the end mark for the next opening.
        for (int slot = 0; slot < kDefinedSlots; ++slot)
            slots[slot] = 0;
        if (m_lists[l].GetSafeHwnd() == nullptr)
            continue;
        const int count = std::min(m_lists[l].GetCount(), kDefinedSlots);
        for (int i = 0; i < count; ++i) {
            CString text;
            m_lists[l].GetText(i, text);
            // Only a text of the digits 1 to 9 is a pattern; FindBadItem has
            // refused any other, and should one pass, its slot stays 0.
            slots[i] = IsPatternText(text) ? static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)) : 0;
        }
    }
    return CPropertyPage::OnApply();
}

// ---- the sheet ----

BEGIN_MESSAGE_MAP(CCircuitParamSheet, CCBPropertySheet)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CCircuitParamSheet::CCircuitParamSheet(UINT nIDCaption, CWnd* pParentWnd) : CCBPropertySheet(nIDCaption, pParentWnd)
{
    AddPages();
}

CCircuitParamSheet::CCircuitParamSheet(LPCTSTR caption, CWnd* pParentWnd) : CCBPropertySheet(caption, pParentWnd)
{
    AddPages();
}

void CCircuitParamSheet::AddPages()
{
    // The flag has to be set before the sheet window is made; the Help button then arrives as
    // ID_HELP.
    m_psh.dwFlags |= PSH_HASHELP;
    // This order gives the page indexes that StartPageFor returns and that kTopics in OnHelp is
    // arranged by; change all three together.
    AddPage(&m_elecLine);
    AddPage(&m_powerLine);
    AddPage(&m_or);
    AddPage(&m_auto);
    AddPage(&m_condition);
    AddPage(&m_define);
    m_psh.nStartPage = static_cast<UINT>(StartPageFor(CPDFuncManager::GetFuncType(), CPDFuncManager::GetFuncKind()));
}

int CCircuitParamSheet::StartPageFor(int commandType, int commandKind)
{
    // Outside the circuit commands the sheet opens on the connect line page. Within them kind 1
    // gives page 1, kinds 2 and 3 share the OR page, and kind 0 falls through to page 0.
    if (commandType != kCircuitCommandType)
        return 0;
    if (commandKind == 1)
        return 1;
    if (commandKind == 2 || commandKind == 3)
        return 2;
    return 0;
}

BOOL CCircuitParamSheet::OnInitDialog()
{
    return CCBPropertySheet::OnInitDialog();
}

void CCircuitParamSheet::OnHelp()
{
    static constexpr UINT kTopics[6] = {33205, 33206, 33207, 33482, 33483, 33566};
    const int index = GetActiveIndex();
    if (index < 0 || index >= 6)
        return;
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0x10000 + kTopics[index], HELP_CONTEXT);
}

INT_PTR RunCircuitSettingSheet(CWnd* parent)
{
    // Raised before DoModal, whose message loop keeps the menus updating, so
    // IsCircuitSettingSheetOpen already answers TRUE during that time.
    ++g_openSheets;
    CCircuitParamSheet sheet(IDS_CIRCUIT_SETTING, parent);
    const INT_PTR result = sheet.DoModal();
    --g_openSheets;
    return result;
}

BOOL IsCircuitSettingSheetOpen()
{
    return g_openSheets > 0 ? TRUE : FALSE;
}
