/*
 * Moves the defaults of new texts between the page's controls and two stores, CEntity's current
 * values and the program settings. OnInitDialog fills the combos and latches, OnSetActive loads
 * the numbers and check boxes once, and OnApply writes them all back. Font, size, angle and origin
 * are written only when changed, each with a command posted to the settings' main window. Presets
 * pass through GetPresetValues and SetPresetValues, which work on the page alone, so a loaded
 * preset reaches the stores only through OnApply.
 */
#include "settings/DssTextPage.h"

#include "common/NumberText.h"
#include "controls/DialogItems.h"
#include "controls/ValueComboItems.h"
#include "outside/entcore/Entity.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/DssPageServices.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CDssTextPage, CPropertyPage)

namespace {
constexpr int IDC_FONT = 1201;
constexpr int IDC_SIZE = 1202;
constexpr int IDC_ANGLE = 1203;
constexpr int IDC_ORIGIN = 1204;
constexpr int IDC_ITALIC = 1206;
constexpr int IDC_BOLD = 1207;
constexpr int IDC_UNDERLINE = 1208;
constexpr int IDC_WRATIO = 1209;
constexpr int IDC_PRATIO = 1210;
constexpr int IDC_PITCH = 1211;
constexpr int IDC_PROPORTIONAL = 1212;
constexpr int IDC_VLFLEFT = 1213;
constexpr int IDC_LFMETHOD = 1022;
constexpr int IDC_HISTORY = 1757;
constexpr int IDC_DELETE_HISTORIES = 1758;
constexpr int IDC_HIDDEN = 1766;
constexpr int IDC_PROPORTIONAL_NOTE = 1848;
constexpr int IDC_DIALOG_INPUT = 2226;
constexpr int IDC_CIRCUM_ANGLE = 2349;
constexpr int kItalicIcon = 319;
constexpr int kBoldIcon = 320;
constexpr int kUnderlineIcon = 321;
constexpr UINT IDS_BOLD_TIP = 24366;
constexpr UINT IDS_ITALIC_TIP = 24367;
constexpr UINT IDS_UNDERLINE_TIP = 25048;
constexpr UINT IDS_DELETE_HISTORIES = 24728;
// "Do not unify full width and half width" .. "... half width".
constexpr UINT IDS_LFMETHOD_FIRST = 27967;
constexpr int kLfMethodCount = 3;

// Does nothing while the button has no window, so SetPresetValues may call it before the page is
// created. Any nonzero value latches.
void SetLatch(CButtonST& button, int on)
{
    if (button.GetSafeHwnd() != nullptr)
        button.SetCheck(on ? 1 : 0);
}
}  // namespace

BEGIN_MESSAGE_MAP(CDssTextPage, CPropertyPage)
    ON_BN_CLICKED(IDC_ITALIC, OnItalic)
    ON_BN_CLICKED(IDC_BOLD, OnBold)
    ON_BN_CLICKED(IDC_UNDERLINE, OnUnderline)
    ON_BN_CLICKED(IDC_CIRCUM_ANGLE, OnCircumAngleClicked)
    ON_BN_CLICKED(IDC_DELETE_HISTORIES, OnDeleteHistories)
    ON_BN_CLICKED(IDC_PRESET_LOAD, OnLoadPreset)
    ON_BN_CLICKED(IDC_PRESET_SAVE, OnSavePreset)
END_MESSAGE_MAP()

CDssTextPage::CDssTextPage() : CPropertyPage(IDD) {}

CDssTextPage::~CDssTextPage() = default;

// Each range check must directly follow the transfer of its own field, because a failing check
// returns the focus to the control exchanged last. An m_dWratio of 0 is refused, while m_dPratio
// may be 0 and m_dPitch may be negative. The font, size, angle, origin and the three latches are
// not exchanged here; their controls are read directly.
void CDssTextPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_WRATIO, m_dWratio);
    DDV_MinMaxDouble(pDX, m_dWratio, 0.01, 128.0);
    DDX_Text(pDX, IDC_PRATIO, m_dPratio);
    DDV_MinMaxDouble(pDX, m_dPratio, 0.0, 128.0);
    DDX_Text(pDX, IDC_PITCH, m_dPitch);
    DDV_MinMaxDouble(pDX, m_dPitch, -128.0, 128.0);
    DDX_Check(pDX, IDC_PROPORTIONAL, m_bProportional);
    DDX_Check(pDX, IDC_VLFLEFT, m_bVlfLeft);
    DDX_Check(pDX, IDC_HISTORY, m_bHistory);
    DDX_Check(pDX, IDC_DIALOG_INPUT, m_bDialogInput);
    DDX_Check(pDX, IDC_CIRCUM_ANGLE, m_bCircumAngle);
    DDX_CBIndex(pDX, IDC_LFMETHOD, m_nLfMethod);
}

BOOL CDssTextPage::OnInitDialog()
{
    CWaitCursor wait;
    CPropertyPage::OnInitDialog();
    // The entries must be in place before OnSetActive exchanges m_nLfMethod, since a combo can
    // only select an index it has.
    KvFillComboWithStrings(this, IDC_LFMETHOD, IDS_LFMETHOD_FIRST, kLfMethodCount);
    const BOOL ver40 = DssIsVer40Form();
    if (ver40) {
        const int greyed[] = {IDC_PROPORTIONAL, IDC_PROPORTIONAL_NOTE, IDC_VLFLEFT, IDC_HIDDEN};
        for (int id : greyed)
            KvEnableDlgItem(this, id, FALSE);
    }
    m_cbFont.SubclassDlgItem(IDC_FONT, this);
    m_cbSize.SubclassDlgItem(IDC_SIZE, this);
    m_cbAngle.SubclassDlgItem(IDC_ANGLE, this);
    m_cbOrigin.SubclassDlgItem(IDC_ORIGIN, this);
    const int noIme[] = {IDC_WRATIO, IDC_PRATIO, IDC_PITCH};
    for (int id : noIme)
        KvNoInputMethod(this, id);
    m_cbSize.DisableIme();
    m_cbAngle.DisableIme();
    // Changes stay in the page until OK.
    m_cbSize.m_nDialog = 1;
    m_cbAngle.m_nDialog = 1;
    m_cbOrigin.m_nDialog = 1;
    if (m_btnLoad.SubclassDlgItem(IDC_PRESET_LOAD, this) && m_btnSave.SubclassDlgItem(IDC_PRESET_SAVE, this))
        SetUpPresetButtons(m_btnLoad, m_btnSave);
    // The slant is a number, not a flag: any nonzero slant latches the italic button.
    const struct {
        CButtonST* button;
        int id, icon;
        UINT tip;
        int latched;
    } latches[] = {
        {&m_btnBold, IDC_BOLD, kBoldIcon, IDS_BOLD_TIP, CEntity::GetCurrentTextBold() ? 1 : 0},
        {&m_btnItalic, IDC_ITALIC, kItalicIcon, IDS_ITALIC_TIP, CEntity::GetCurrentTextSlant() != 0.0 ? 1 : 0},
        {&m_btnUnderline, IDC_UNDERLINE, kUnderlineIcon, IDS_UNDERLINE_TIP,
         CEntity::GetCurrentTextUnderLine() ? 1 : 0},
    };
    for (const auto& l : latches) {
        if (!l.button->SubclassDlgItem(static_cast<UINT>(l.id), this))
            continue;
        l.button->SetIcon(l.icon);
        l.button->SetTooltipText(static_cast<int>(l.tip));
        l.button->SetCheck(l.latched);
    }
    // Must follow the loop above, because the button objects have a window only once they are
    // subclassed. Italic stays available in the Ver4.0 form.
    if (ver40) {
        m_btnBold.EnableWindow(FALSE);
        m_btnUnderline.EnableWindow(FALSE);
    }
    m_cbFont.Initialize(FALSE);
    SelectFontFace(CEntity::GetCurrentTextFontName());
    m_cbSize.Initialize();
    m_cbAngle.Initialize();
    m_cbOrigin.Initialize();
    // Comes after the combos are initialised, so that the remembered texts are the ones the user
    // first sees.
    RememberShownTexts();
    return TRUE;
}

// Sets the baseline that OnApply compares the size and angle texts with. It is taken again at the
// end of each successful OnApply.
void CDssTextPage::RememberShownTexts()
{
    m_cbSize.GetWindowText(m_strSizeShown);
    m_cbAngle.GetWindowText(m_strAngleShown);
}

// Selects the first item that begins with the face name, ignoring case; an item with more text
// after the name still matches. An empty name, a missing window or no match leaves the selection
// as it was.
void CDssTextPage::SelectFontFace(const CString& face)
{
    if (face.IsEmpty() || m_cbFont.GetSafeHwnd() == nullptr)
        return;
    const int count = m_cbFont.GetCount();
    for (int i = 0; i < count; ++i) {
        CString item;
        m_cbFont.GetLBText(i, item);
        if (item.GetLength() >= face.GetLength() && item.Left(face.GetLength()).CompareNoCase(face) == 0) {
            m_cbFont.SetCurSel(i);
            return;
        }
    }
}

// The stores are read on the first activation only. Coming back from another page must not
// overwrite what the user has edited here.
BOOL CDssTextPage::OnSetActive()
{
    if (!m_bTaken) {
        m_bTaken = TRUE;
        m_dWratio = CEntity::GetCurrentTextWratio();
        m_dPratio = CEntity::GetCurrentTextPratio();
        m_dPitch = CEntity::GetCurrentTextPitch();
        const CProgramSettings& s = TheProgramSettings();
        m_bProportional = s.font.proportional;
        m_bVlfLeft = s.font.vtextlfleft;
        m_nLfMethod = s.font.lemethod;
        m_bHistory = s.text.history;
        m_bDialogInput = s.textinput.compatibleVer4;
        m_bCircumAngle = s.circumStr.instructAngle;
        UpdateData(FALSE);
        // Has to follow UpdateData(FALSE), because it reads the angle box from the control and
        // then sets and enables or greys the dialog box to match.
        OnCircumAngleClicked();
    }
    return CPropertyPage::OnSetActive();
}

// The latched state lives in the button itself, with no member beside it; GetPresetValues and
// OnApply read it from there. The same holds for bold and underline.
void CDssTextPage::OnItalic() { m_btnItalic.SetCheck(m_btnItalic.GetCheck() ? 0 : 1); }

void CDssTextPage::OnBold() { m_btnBold.SetCheck(m_btnBold.GetCheck() ? 0 : 1); }

void CDssTextPage::OnUnderline() { m_btnUnderline.SetCheck(m_btnUnderline.GetCheck() ? 0 : 1); }

// Serves both a click and the first activation. With a stored compatibleVer4 of 0, ticking the
// angle box ticks and greys the dialog box; clearing it goes back to the stored 0 and enables the
// box again.
void CDssTextPage::OnCircumAngleClicked()
{
    // Only the two boxes: a ratio out of range is not this click's business.
    m_bCircumAngle = IsDlgButtonChecked(IDC_CIRCUM_ANGLE) == BST_CHECKED ? 1 : 0;
    // With the angle asked at creation the dialog is always used.
    m_bDialogInput = m_bCircumAngle ? 1 : TheProgramSettings().textinput.compatibleVer4;
    CheckDlgButton(IDC_DIALOG_INPUT, m_bDialogInput ? BST_CHECKED : BST_UNCHECKED);
    KvEnableDlgItem(this, IDC_DIALOG_INPUT, m_bCircumAngle == 0);
}

void CDssTextPage::OnDeleteHistories()
{
    // This does not wait for OK: after a Yes the message is sent at once, and the wait cursor
    // stays until the main window has handled it.
    if (AfxMessageBox(IDS_DELETE_HISTORIES, MB_YESNO) != IDYES)
        return;
    CWaitCursor wait;
    if (HWND main = GetSettingsMainWindow())
        ::SendMessage(main, WM_DELETE_INPUT_HISTORY, 0, 0);
}

// Collects the page's present state, applied or not. When a range check fails it returns FALSE
// before touching values.
BOOL CDssTextPage::GetPresetValues(TextPresetValues& values)
{
    if (!UpdateData(TRUE))
        return FALSE;
    values.proportional = m_bProportional;
    values.vlfLeft = m_bVlfLeft;
    values.bold = m_btnBold.GetCheck() ? 1 : 0;
    values.italic = m_btnItalic.GetCheck() ? 1 : 0;
    values.underline = m_btnUnderline.GetCheck() ? 1 : 0;
    values.wRatio = m_dWratio;
    values.pRatio = m_dPratio;
    values.lfPitch = m_dPitch;
    // GetCurSel gives -1 without a selection. hasFont then stays false, and SetPresetValues will
    // leave the font alone when such values are loaded. The low byte of the item data is the
    // character set.
    const int font = m_cbFont.GetCurSel();
    values.hasFont = font >= 0;
    if (values.hasFont) {
        m_cbFont.GetLBText(font, values.font);
        values.charset = static_cast<int>(m_cbFont.GetItemData(font) & 0xFF);
    }
    CString text;
    m_cbSize.GetWindowText(text);
    values.size = PresetTextSize(text);
    m_cbAngle.GetWindowText(text);
    values.angle = PresetTextAngle(text);
    const int origin = m_cbOrigin.GetCurSel();
    // Without a selection posihv is only a filler 0; hasOrigin tells whether it counts.
    values.hasOrigin = origin >= 0;
    values.posihv = values.hasOrigin ? origin : 0;
    values.lfMethod = m_nLfMethod;
    return TRUE;
}

// The check boxes, ratios and pitch go through the members and the closing UpdateData(FALSE),
// while the latches and combos are set directly. Ranges are not checked here; the next
// UpdateData(TRUE) does that. Without a window only the members change.
void CDssTextPage::SetPresetValues(const TextPresetValues& values)
{
    m_bProportional = values.proportional;
    m_bVlfLeft = values.vlfLeft;
    m_dWratio = values.wRatio;
    m_dPratio = values.pRatio;
    m_dPitch = values.lfPitch;
    m_nLfMethod = values.lfMethod;
    SetLatch(m_btnItalic, values.italic);
    SetLatch(m_btnBold, values.bold);
    SetLatch(m_btnUnderline, values.underline);
    if (GetSafeHwnd() == nullptr)
        return;
    if (values.hasFont)
        SelectFontFace(values.font);
    CString text;
    // A value that cannot be formatted leaves the combo's selection unchanged.
    if (FormatDecimalMinDigits(values.size, text, 0))
        m_cbSize.SetCurSel(m_cbSize.FindOrInsertSize(text));
    // The degree mark is added before the lookup, so an angle of 45 is looked up as 45 followed by
    // the mark.
    if (FormatDecimalMinDigits(values.angle, text, 0))
        m_cbAngle.SetCurSel(m_cbAngle.FindOrInsertAngle(text + kvcombo::kDegreeMark));
    if (values.hasOrigin)
        m_cbOrigin.SetCurSel(values.posihv);
    UpdateData(FALSE);
}

// The button stays latched while the callback runs. If the callback returns FALSE, the page keeps
// its values.
void CDssTextPage::OnLoadPreset()
{
    if (!m_loadPreset)
        return;
    m_btnLoad.SetCheck(1);
    TextPresetValues values;
    if (m_loadPreset(values))
        SetPresetValues(values);
    m_btnLoad.SetCheck(0);
}

void CDssTextPage::OnSavePreset()
{
    TextPresetValues values;
    // The values are checked first, so a refused ratio ends here, before the button latches or the
    // callback is called.
    if (!GetPresetValues(values) || !m_savePreset)
        return;
    m_btnSave.SetCheck(1);
    m_savePreset(values);
    m_btnSave.SetCheck(0);
}

// Nothing is stored until the range checks pass; a failure returns FALSE with both stores
// unchanged. The base class is called last, once the values are written.
BOOL CDssTextPage::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    HWND main = GetSettingsMainWindow();
    // Posted rather than sent, so OnApply does not wait for the main window's reaction and goes on
    // storing the remaining values. Without a main window the values are still stored.
    auto post = [main](UINT command) {
        if (main != nullptr)
            ::PostMessage(main, WM_COMMAND, command, 0);
    };
    CProgramSettings& s = TheProgramSettings();
    const int font = m_cbFont.GetCurSel();
    // Without a selection the stored font stays. Name and character set change together, before
    // the command is posted.
    if (font >= 0) {
        CString face;
        m_cbFont.GetLBText(font, face);
        if (face != s.font.name) {
            s.font.name = face;
            s.font.charset = static_cast<BYTE>(m_cbFont.GetItemData(font) & 0xFF);
            post(ID_TEXT_FONT_CHANGED);
        }
    }
    CString text;
    m_cbSize.GetWindowText(text);
    // Two tests guard the value. If 3.14159 were shown as 3.14 and left alone, the equal texts
    // stop here and the stored digits survive. If the text was edited but still means the current
    // size, the second test avoids a needless command.
    if (text != m_strSizeShown) {
        const double size = PresetTextSize(text);
        if (size != CEntity::GetCurrentTextSize()) {
            CEntity::SetCurrentTextSize(size);
            post(ID_TEXT_SIZE_CHANGED);
        }
    }
    m_cbAngle.GetWindowText(text);
    if (text != m_strAngleShown) {
        const double angle = PresetTextAngle(text);
        if (angle != CEntity::GetCurrentTextAngle()) {
            CEntity::SetCurrentTextAngle(angle);
            post(ID_TEXT_ANGLE_CHANGED);
        }
    }
    const int origin = m_cbOrigin.GetCurSel();
    if (origin >= 0) {
        // The combo index stands for a horizontal and a vertical part. A change in either stores
        // both and posts a single command.
        WORD h = 0, v = 0;
        CTextOrgComboBox::IndexToOrigin(origin, h, v);
        if (h != CEntity::GetCurrentTextPosiH() || v != CEntity::GetCurrentTextPosiV()) {
            CEntity::SetCurrentTextPosiH(h);
            CEntity::SetCurrentTextPosiV(v);
            post(ID_TEXT_ORIGIN_CHANGED);
        }
    }
    // From here on the values are stored whether or not they changed, and no command is posted for
    // them.
    CEntity::SetCurrentTextWratio(m_dWratio);
    CEntity::SetCurrentTextPratio(m_dPratio);
    CEntity::SetCurrentTextPitch(m_dPitch);
    s.font.proportional = m_bProportional;
    s.font.vtextlfleft = m_bVlfLeft;
    s.font.lemethod = m_nLfMethod;
    s.text.history = m_bHistory;
    s.textinput.compatibleVer4 = m_bDialogInput;
    s.circumStr.instructAngle = m_bCircumAngle;
    CEntity::SetCurrentTextSlant(m_btnItalic.GetCheck() ? 1.0 : 0.0);
    CEntity::SetCurrentTextBold(m_btnBold.GetCheck() ? TRUE : FALSE);
    CEntity::SetCurrentTextUnderLine(m_btnUnderline.GetCheck() ? TRUE : FALSE);
    // Makes the texts just applied the new baseline, so a second OnApply on the same page compares
    // with these and not with the ones first shown.
    RememberShownTexts();
    return CPropertyPage::OnApply();
}
