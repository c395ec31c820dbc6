/*
 * Edits the dimension defaults kept by CEntity and by TheProgramSettings().dimension, with lengths
 * shown at full scale or converted by a scale factor. For each length m_dExact holds the
 * full-scale value, m_dLengths the number for the box and m_strShown the text last put there. A
 * box whose text is unchanged yields m_dExact, so display rounding does not creep into the
 * settings. OnInitDialog must run before the first OnSetActive, since it sets the form flag by
 * which marks are converted. The scale link, preset saving and OnApply first call
 * UpdateData(TRUE), then work out full-scale lengths.
 */
#include "settings/DssMesurementPage.h"

#include "common/MeasureGripEdit.h"
#include "common/NumberText.h"
#include "controls/DialogItems.h"
#include "outside/entcore/Entity.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "settings/DssPageServices.h"
#include "settings/ProgramSettings.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CDssMesurementPage, CPropertyPage)

namespace {
constexpr int IDC_MARK = 1161;
constexpr int IDC_DECIMAL_LEN = 1156;
constexpr int IDC_BYZERO = 1157;
constexpr int IDC_LINK_SCALE = 2312;
constexpr int IDC_LINK_NOTE = 2313;
constexpr int IDC_SCALE_TEXT = 2314;
constexpr int IDC_XPOINTS_FLAT = 1398;
constexpr int IDC_CUTLINE = 1415;
constexpr int IDC_CUTLINE_EXIMG = 2103;
constexpr int IDC_CUTLINE_NOTE = 2104;
constexpr int IDC_OTHER_NOTE = 2020;
constexpr int IDC_ANGLE_OUTER = 2289;
constexpr int IDC_RADIUS_NON_ARROW = 2298;
constexpr UINT IDS_CURRENT_SCALE = 25490;
// "Nothing" .. "Slash".
constexpr UINT IDS_MARK_FIRST = 27960;
// Seven consecutive strings, 27960 to 27966; a mark's value is its offset from the first.
constexpr int kMarkCount = 7;

// Joins a length box to the functions that read and write its setting and to its preset member, so
// that one loop can treat CEntity values and program settings alike.
struct LengthOwner {
    int control;
    double (*get)();
    void (*set)(double);
    double DimPresetValues::* preset;
};

// The row number also indexes m_dLengths, m_dExact and m_strShown, so a new length needs a row
// here and a matching kLengthCount. The last two rows belong to the program settings; their
// lambdas capture nothing and so convert to plain function pointers.
const LengthOwner kLengths[CDssMesurementPage::kLengthCount] = {
    {1151, &CEntity::GetCurrentMMHeight, &CEntity::SetCurrentMMHeight, &DimPresetValues::defaultHeight},
    {1152, &CEntity::GetCurrentMMTextSize, &CEntity::SetCurrentMMTextSize, &DimPresetValues::valueSize},
    {1160, &CEntity::GetCurrentMMArrow, &CEntity::SetCurrentMMArrow, &DimPresetValues::arrowSize},
    {1155, &CEntity::GetCurrentMMChgVal, &CEntity::SetCurrentMMChgVal, &DimPresetValues::border},
    {1158, &CEntity::GetCurrentMMMimi, &CEntity::SetCurrentMMMimi, &DimPresetValues::overheadOut},
    {1154, &CEntity::GetCurrentMMAmount, &CEntity::SetCurrentMMAmount, &DimPresetValues::overhead},
    {1153, &CEntity::GetCurrentMMDist, &CEntity::SetCurrentMMDist, &DimPresetValues::gap},
    {1159, [] { return TheProgramSettings().dimension.valueGap; },
     [](double v) { TheProgramSettings().dimension.valueGap = v; }, &DimPresetValues::valueGap},
    {1397, [] { return TheProgramSettings().dimension.xspStandardPitch; },
     [](double v) { TheProgramSettings().dimension.xspStandardPitch = v; }, &DimPresetValues::standardPitch},
};

// Boxes that take numbers only: no input method.
constexpr int kNoImeBoxes[] = {1151, 1152, 1153, 1154, 1155, 1156, 1158, 1159, 1160, 1397};

void MakeRedNote(CLabel& label, CWnd* page, int id)
{
    if (label.SubclassDlgItem(static_cast<UINT>(id), page)) {
        label.SetTextColor(RGB(255, 0, 0));
        label.SetFontBold(TRUE);
    }
}
}  // namespace

BEGIN_MESSAGE_MAP(CDssMesurementPage, CPropertyPage)
    ON_BN_CLICKED(IDC_CUTLINE, OnCutlineClicked)
    ON_BN_CLICKED(IDC_LINK_SCALE, OnScaleLinkClicked)
    ON_BN_CLICKED(IDC_PRESET_LOAD, OnLoadPreset)
    ON_BN_CLICKED(IDC_PRESET_SAVE, OnSavePreset)
END_MESSAGE_MAP()

CDssMesurementPage::CDssMesurementPage() : CPropertyPage(IDD) {}

CDssMesurementPage::~CDssMesurementPage() = default;

double CDssMesurementPage::Factor() const { return m_dFactor; }

void CDssMesurementPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < kLengthCount; ++i)
        DDX_Text(pDX, kLengths[i].control, m_dLengths[i]);
    DDX_CBIndex(pDX, IDC_MARK, m_nMark);
    DDX_Text(pDX, IDC_DECIMAL_LEN, m_nDecimalLen);
    // A range check has to follow the exchange of its own field directly, so that a failure points
    // at that box. 6 passes; 7 makes UpdateData(TRUE) fail.
    DDV_MinMaxUInt(pDX, m_nDecimalLen, 0, 6);
    DDX_Check(pDX, IDC_BYZERO, m_bByZero);
    DDX_Check(pDX, IDC_LINK_SCALE, m_bLinkScale);
    DDX_Check(pDX, IDC_XPOINTS_FLAT, m_bXpointsFlat);
    DDX_Check(pDX, IDC_CUTLINE, m_bCutline);
    DDX_Check(pDX, IDC_CUTLINE_EXIMG, m_bCutlineEximg);
    DDX_Check(pDX, IDC_ANGLE_OUTER, m_bAngleOuter);
    DDX_Check(pDX, IDC_RADIUS_NON_ARROW, m_bRadiusNonArrow);
    DDX_Text(pDX, IDC_SCALE_TEXT, m_strScale);
}

BOOL CDssMesurementPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_bVer40 = DssIsVer40Form();
    if (CComboBox* marks = static_cast<CComboBox*>(GetDlgItem(IDC_MARK))) {
        marks->ResetContent();
        for (int i = 0; i < kMarkCount; ++i) {
            // The Ver4.0 list takes the marks that survive the trip from value to index and back.
            // A mark that comes back as another value is left out, so a list position need not
            // equal the mark's value.
            if (m_bVer40 && DimMarkIndexToValue(DimMarkValueToIndex(i)) != i)
                continue;
            CString name;
            name.LoadString(IDS_MARK_FIRST + static_cast<UINT>(i));
            marks->AddString(name);
        }
    }
    for (int id : kNoImeBoxes)
        KvNoInputMethod(this, id);
    if (m_btnLoad.SubclassDlgItem(IDC_PRESET_LOAD, this) && m_btnSave.SubclassDlgItem(IDC_PRESET_SAVE, this))
        SetUpPresetButtons(m_btnLoad, m_btnSave);
    MakeRedNote(m_noteLink, this, IDC_LINK_NOTE);
    MakeRedNote(m_noteCutline, this, IDC_CUTLINE_NOTE);
    MakeRedNote(m_noteOther, this, IDC_OTHER_NOTE);
    const int hidden[] = {IDC_CUTLINE_NOTE, IDC_OTHER_NOTE};
    for (int id : hidden)
        KvShowDlgItem(this, id, SW_HIDE);
    const int shown[] = {IDC_LINK_SCALE, IDC_SCALE_TEXT, IDC_LINK_NOTE};
    for (int id : shown)
        KvShowDlgItem(this, id, SW_SHOW);
    UpdateCutlineControls();
    return TRUE;
}

BOOL CDssMesurementPage::OnSetActive()
{
    // Taken once, so that coming back to the tab does not discard edits.
    if (!m_bTaken) {
        m_bTaken = TRUE;
        m_nDecimalLen = CEntity::GetCurrentMMKeta();
        m_bByZero = CEntity::GetCurrentMMDecimalCut();
        m_nMarkValue = CEntity::GetCurrentMMMark();
        m_nMark = m_bVer40 ? DimMarkValueToIndex(m_nMarkValue) : m_nMarkValue;
        const CProgramSettings::Dimension& d = TheProgramSettings().dimension;
        m_bXpointsFlat = d.xspFlat;
        m_bCutline = d.cutline;
        m_bCutlineEximg = d.cutlineEximg;
        m_bAngleOuter = d.angleOuter;
        m_bRadiusNonArrow = d.radiusCenterNonArrow;
        m_bLinkScale = d.linkscalevalue;
        // The factor of the page shown now; a later page change is not followed.
        m_dFactor = GetMeasureScaleFactor();
        // The negated test catches NaN along with zero and negative factors; a plain test for <= 0
        // would let NaN through.
        if (!(m_dFactor > 0.0))
            m_dFactor = 1.0;
        const double factor = m_dFactor;
        for (int i = 0; i < kLengthCount; ++i) {
            m_dExact[i] = kLengths[i].get();
            m_dLengths[i] = m_bLinkScale ? ScaleDimensionValue(m_dExact[i], factor, TRUE) : m_dExact[i];
        }
        if (factor == 1.0) {
            const int greyed[] = {IDC_LINK_SCALE, IDC_LINK_NOTE};
            for (int id : greyed)
                KvEnableDlgItem(this, id, FALSE);
        }
        CString scale;
        if (GetDssPageServices().scaleText)
            scale = GetDssPageServices().scaleText();
        CString format;
        format.LoadString(IDS_CURRENT_SCALE);
        // Format takes variable arguments, where a CString is not converted by itself, hence the
        // explicit cast to a string pointer.
        m_strScale.Format(format, static_cast<const wchar_t*>(scale));
        ShowFields();
        m_nMarkShown = m_nMark;
        UpdateCutlineControls();
    }
    return CPropertyPage::OnSetActive();
}

// Puts the members into the boxes, then reads the length texts back for IsLengthUntouched. Text is
// remembered and not the number, because a double such as one third has no exact decimal text.
// Code that changes m_dLengths has to end with this call, or later comparisons use old text.
void CDssMesurementPage::ShowFields()
{
    UpdateData(FALSE);
    for (int i = 0; i < kLengthCount; ++i)
        GetDlgItemText(kLengths[i].control, m_strShown[i]);
}

// Compares text with text, so retyping the same digits counts as untouched. Without a window
// nothing can have been typed, hence TRUE.
BOOL CDssMesurementPage::IsLengthUntouched(int i) const
{
    if (GetSafeHwnd() == nullptr)
        return TRUE;
    CString text;
    GetDlgItemText(kLengths[i].control, text);
    return text == m_strShown[i];
}

// Reads m_dLengths for a changed box, so UpdateData(TRUE) must have succeeded first. An untouched
// box answers the kept double itself, with no conversion there and back.
double CDssMesurementPage::FullScaleLength(int i) const
{
    if (IsLengthUntouched(i))
        return m_dExact[i];
    return m_bLinkScale ? ScaleDimensionValue(m_dLengths[i], Factor(), FALSE) : m_dLengths[i];
}

// While the list stands where it was first shown, the original value is answered. This keeps a
// mark that the Ver4.0 list lacks: it is shown as some listed entry, yet OK does not replace it
// with that entry.
int CDssMesurementPage::MarkValue() const
{
    if (m_nMark == m_nMarkShown)
        return m_nMarkValue;
    return m_bVer40 ? DimMarkIndexToValue(m_nMark) : m_nMark;
}

void CDssMesurementPage::UpdateCutlineControls()
{
    KvEnableDlgItem(this, IDC_CUTLINE_EXIMG, m_bCutline != 0);
}

void CDssMesurementPage::OnCutlineClicked()
{
    UpdateData(TRUE);
    UpdateCutlineControls();
}

void CDssMesurementPage::OnScaleLinkClicked()
{
    // A value that fails its check cannot be rescaled: the box goes back.
    const UINT clicked = IsDlgButtonChecked(IDC_LINK_SCALE);
    // The exchange stops at the first bad field, and the lengths come before the link box, so
    // m_bLinkScale may still be old. Setting both the box and the member to the state before the
    // click keeps them in step.
    if (!UpdateData(TRUE)) {
        CheckDlgButton(IDC_LINK_SCALE, clicked == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        m_bLinkScale = clicked == BST_CHECKED ? 0 : 1;
        return;
    }
    RescaleForScaleLink();
}

// Expects a successful UpdateData(TRUE) just before. If the link was just switched on, a typed
// length is already at full scale; if it was switched off, it is converted back. Untouched lengths
// keep m_dExact, so switching to and fro adds no rounding. ShowFields comes last because it
// replaces the texts that the loop compares with.
void CDssMesurementPage::RescaleForScaleLink()
{
    // The flag holds the new state, so a typed length is still in the old one.
    const double factor = Factor();
    for (int i = 0; i < kLengthCount; ++i) {
        if (!IsLengthUntouched(i))
            m_dExact[i] = m_bLinkScale ? m_dLengths[i] : ScaleDimensionValue(m_dLengths[i], factor, FALSE);
        m_dLengths[i] = m_bLinkScale ? ScaleDimensionValue(m_dExact[i], factor, TRUE) : m_dExact[i];
    }
    ShowFields();
}

// Collects the page's values, with lengths at full scale whether or not the link is on, so a
// preset does not carry the scale it was saved under. An invalid entry answers FALSE and leaves
// values untouched.
BOOL CDssMesurementPage::GetPresetValues(DimPresetValues& values)
{
    if (!UpdateData(TRUE))
        return FALSE;
    // The Ver4.0 preset form has four marks only: the file gets the listed one.
    values.mark = m_bVer40 ? DimMarkIndexToValue(m_nMark) : m_nMark;
    values.byZero = m_bByZero;
    values.decimalLen = static_cast<int>(m_nDecimalLen);
    values.xpointsFlat = m_bXpointsFlat;
    values.cutLine = m_bCutline;
    for (int i = 0; i < kLengthCount; ++i)
        values.*kLengths[i].preset = FullScaleLength(i);
    return TRUE;
}

// The preset's lengths become the new m_dExact, and the shown ones are derived with the current
// factor. Setting m_nMarkShown to -2, an index that no list selection has, makes MarkValue convert
// the loaded mark instead of answering the old m_nMarkValue. CEntity gets nothing before OnApply.
void CDssMesurementPage::SetPresetValues(const DimPresetValues& values)
{
    m_nMark = m_bVer40 ? DimMarkValueToIndex(values.mark) : values.mark;
    m_bByZero = values.byZero;
    m_nDecimalLen = static_cast<UINT>(values.decimalLen);
    m_bXpointsFlat = values.xpointsFlat;
    m_bCutline = values.cutLine;
    const double factor = Factor();
    for (int i = 0; i < kLengthCount; ++i) {
        m_dExact[i] = values.*kLengths[i].preset;
        m_dLengths[i] = m_bLinkScale ? ScaleDimensionValue(m_dExact[i], factor, TRUE) : m_dExact[i];
    }
    if (GetSafeHwnd() != nullptr) {
        ShowFields();
        UpdateCutlineControls();
    }
    // A loaded mark is a choice like one made in the list.
    m_nMarkShown = -2;
}

void CDssMesurementPage::OnLoadPreset()
{
    if (!m_loadPreset)
        return;
    m_btnLoad.SetCheck(1);
    DimPresetValues values;
    if (m_loadPreset(values))
        SetPresetValues(values);
    m_btnLoad.SetCheck(0);
}

void CDssMesurementPage::OnSavePreset()
{
    DimPresetValues values;
    // The values are collected and checked first, so an invalid entry keeps m_savePreset from
    // being called.
    if (!GetPresetValues(values) || !m_savePreset)
        return;
    m_btnSave.SetCheck(1);
    m_savePreset(values);
    m_btnSave.SetCheck(0);
}

BOOL CDssMesurementPage::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    // An untouched length is written from m_dExact and so keeps its full precision.
    for (int i = 0; i < kLengthCount; ++i)
        kLengths[i].set(FullScaleLength(i));
    // The range check has left 0 to 6 here, so the cut to 16 bits loses nothing.
    CEntity::SetCurrentMMKeta(static_cast<WORD>(m_nDecimalLen & 0xFFFF));
    CEntity::SetCurrentMMDecimalCut(static_cast<WORD>(m_bByZero));
    CEntity::SetCurrentMMMark(static_cast<WORD>(MarkValue() & 0xFFFF));
    CProgramSettings::Dimension& d = TheProgramSettings().dimension;
    d.xspFlat = m_bXpointsFlat;
    d.cutline = m_bCutline;
    d.cutlineEximg = m_bCutlineEximg;
    d.angleOuter = m_bAngleOuter;
    d.radiusCenterNonArrow = m_bRadiusNonArrow;
    d.linkscalevalue = m_bLinkScale;
    return CPropertyPage::OnApply();
}
