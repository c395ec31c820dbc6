/*
 * Moves the v40 program settings into one property page and back. Opening copies stored values to
 * the members, lets the base class put them into the controls, then fills and selects the two font
 * boxes directly. Applying compares the page with the settings, stores what differs and informs
 * the main window, so an apply without changes sends no message.
 */
#include "settings/ConfigV40.h"

#include "controls/DialogItems.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "platform/win/WaitCursor.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"

IMPLEMENT_DYNCREATE(CConfigV40, CPropertyPage)

namespace {
constexpr int IDC_STANDARD_FONT = 1835;
constexpr int IDC_INFO_FONT = 1836;
constexpr int IDC_DATE_FORM = 1177;
constexpr int IDC_ZERO_TP = 1178;
constexpr int IDC_ZERO_ZP = 1179;
constexpr int IDC_ZERO_ETC = 1180;
constexpr int IDC_FROMTO_ENGLISH = 2000;
constexpr int IDC_CUT_DEVSEP = 1516;
constexpr UINT ID_REDRAW_ALL_VIEWS = 32866;
// "98/01/09" .. "9 Jan,'98".
constexpr UINT IDS_DATE_FORM_FIRST = 26910;
constexpr int kDateFormCount = 26;

// Called by EnumFontFamiliesExW once per face and character set, with the combo box in param. A
// face offered in several character sets is added once, so its item data is the set reported
// first. Returning 1 continues the enumeration, also after a skipped face.
int AddFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM param)
{
    auto* box = reinterpret_cast<CComboBox*>(param);
    const CString face(GetLogFontFaceName(*lf).c_str());
    // Vertical-writing faces are of no use for these texts.
    if (face.IsEmpty() || face[0] == L'@' || box->FindStringExact(-1, face) >= 0)
        return 1;
    const int at = box->AddString(face);
    if (at >= 0)
        box->SetItemData(at, lf->lfCharSet);
    return 1;
}

// A stored face selects the first listed face it begins, case ignored.
void SelectFace(CComboBox& box, const CString& face)
{
    // SelectString keeps the old selection when nothing matches, so the box is then cleared;
    // TakeFace reads that as "no choice" and leaves the stored face alone.
    if (box.SelectString(-1, face) < 0)
        box.SetCurSel(-1);
}

// Stores the selected face and its character set; TRUE when they changed.
bool TakeFace(const CComboBox& box, CString& face, BYTE& charSet)
{
    const int selected = box.GetCurSel();
    if (selected < 0)
        return false;
    CString text;
    box.GetLBText(selected, text);
    if (text == face)
        return false;
    face = text;
    charSet = static_cast<BYTE>(box.GetItemData(selected) & 0xFF);
    return true;
}
}  // namespace

CConfigV40::CConfigV40() : CPropertyPage(IDD) {}

CConfigV40::~CConfigV40() = default;

void CConfigV40::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STANDARD_FONT, m_comboStandardFont);
    DDX_Control(pDX, IDC_INFO_FONT, m_comboInfoFont);
    DDX_CBIndex(pDX, IDC_DATE_FORM, m_nDateForm);
    DDX_Text(pDX, IDC_ZERO_TP, m_nZeroTp);
    // A DDV check must directly follow the DDX call of its control, the one that gets the focus
    // back on a failure. The limit of 9 also lets OnApply narrow the counts to BYTE without loss.
    DDV_MinMaxInt(pDX, m_nZeroTp, 0, 9);
    DDX_Text(pDX, IDC_ZERO_ZP, m_nZeroZp);
    DDV_MinMaxInt(pDX, m_nZeroZp, 0, 9);
    DDX_Text(pDX, IDC_ZERO_ETC, m_nZeroEtc);
    DDV_MinMaxInt(pDX, m_nZeroEtc, 0, 9);
    DDX_Check(pDX, IDC_FROMTO_ENGLISH, m_bFromToEnglish);
    DDX_Check(pDX, IDC_CUT_DEVSEP, m_bCutDevsep);
}

void CConfigV40::FillFontBox(CComboBox& box)
{
    box.ResetContent();
    LOGFONTW want{};
    // DEFAULT_CHARSET with an empty face name makes the enumeration cover all faces in all
    // character sets.
    want.lfCharSet = DEFAULT_CHARSET;
    HDC dc = ::GetDC(nullptr);
    EnumFontFamiliesExW(dc, &want, AddFace, reinterpret_cast<LPARAM>(&box), 0);
    ::ReleaseDC(nullptr, dc);
}

BOOL CConfigV40::OnInitDialog()
{
    CWaitCursor wait;
    // The date strings must be in the box before the base OnInitDialog, whose data exchange
    // selects one by index. The font boxes are filled after it, because DDX_Control attaches their
    // members there.
    KvFillComboWithStrings(this, IDC_DATE_FORM, IDS_DATE_FORM_FIRST, kDateFormCount);
    const CProgramSettings& s = TheProgramSettings();
    m_nDateForm = s.v40.dateForm;
    m_nZeroTp = s.v40.zerosupresTp;
    m_nZeroZp = s.v40.zerosupresZp;
    m_nZeroEtc = s.v40.zerosupresEtc;
    m_bFromToEnglish = s.v40.fromtoEnglish;
    m_bCutDevsep = s.v40.cutDevsep;
    CPropertyPage::OnInitDialog();
    FillFontBox(m_comboStandardFont);
    FillFontBox(m_comboInfoFont);
    SelectFace(m_comboStandardFont, s.v40.standardFont);
    SelectFace(m_comboInfoFont, s.v40.infomationFont);
    return TRUE;
}

// Uses the number and check members as the last data exchange left them; only the fonts are read
// from the controls here. The new separator setting is stored before its message is sent, as
// SendMessage returns only after the window has handled it.
BOOL CConfigV40::OnApply()
{
    CProgramSettings& s = TheProgramSettings();
    bool changed = false;
    if (TakeFace(m_comboStandardFont, s.v40.standardFont, s.v40.standardFontCharset))
        changed = true;
    if (TakeFace(m_comboInfoFont, s.v40.infomationFont, s.v40.infomationFontCharset))
        changed = true;
    if (m_nDateForm != s.v40.dateForm) {
        s.v40.dateForm = static_cast<WORD>(m_nDateForm);
        changed = true;
    }
    if (m_nZeroTp != s.v40.zerosupresTp || m_nZeroZp != s.v40.zerosupresZp || m_nZeroEtc != s.v40.zerosupresEtc) {
        s.v40.zerosupresTp = static_cast<BYTE>(m_nZeroTp);
        s.v40.zerosupresZp = static_cast<BYTE>(m_nZeroZp);
        s.v40.zerosupresEtc = static_cast<BYTE>(m_nZeroEtc);
        // Written at once: form data already printed with these counts must
        // not lose them to a later failed save.
        if (CWinApp* app = AfxGetApp()) {
            app->WriteProfileInt(L"V40", L"ZEROSUPRES_TP", s.v40.zerosupresTp);
            app->WriteProfileInt(L"V40", L"ZEROSUPRES_ZP", s.v40.zerosupresZp);
            app->WriteProfileInt(L"V40", L"ZEROSUPRES_ETC", s.v40.zerosupresEtc);
        }
        changed = true;
    }
    if (m_bFromToEnglish != s.v40.fromtoEnglish) {
        s.v40.fromtoEnglish = m_bFromToEnglish;
        changed = true;
    }
    HWND main = GetSettingsMainWindow();
    if (m_bCutDevsep != s.v40.cutDevsep) {
        s.v40.cutDevsep = m_bCutDevsep;
        if (main != nullptr)
            ::SendMessage(main, WM_CUT_DEVSEP_CHANGED, static_cast<WPARAM>(m_bCutDevsep), 0);
        changed = true;
    }
    // One redraw serves all changes together, and comes after the separator message so that the
    // views are drawn from the new state.
    if (changed && main != nullptr)
        ::SendMessage(main, WM_COMMAND, ID_REDRAW_ALL_VIEWS, 0);
    return CPropertyPage::OnApply();
}
