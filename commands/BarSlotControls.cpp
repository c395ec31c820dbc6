/*
 * Fills separator slots of the circuit, font and page bars with child controls and turns a pick in
 * them into a change of drawing data. A font, size, angle or origin pick goes one of two ways: in
 * apply mode it is handed to the selection through CPDFuncManager, otherwise it becomes the
 * current value that CEntity holds, is copied into a text being pasted, and the running command is
 * told. Changes made elsewhere come back through OnTextSettingChanged, which feeds the current
 * values to OnFrameMessage, the same path that outside messages take. The Create methods must run
 * first, since they make the windows the other methods read.
 */
#include "commands/BarSlotControls.h"

#include "commands/PDFuncManager.h"
#include "commands/StyleEntries.h"
#include "common/AppShell.h"
#include "common/NumberText.h"
#include "controls/ComboBoxAc.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Text.h"
#include "platform/afx/ToolBar.h"
#include "settings/DssTextPage.h"
#include "settings/LoadSaveSettings.h"
#include "settings/ProgramSettings.h"

namespace {

double ScreenScale() { return KvAppShell().GetScreenScale(); }

// The degree mark that follows an angle in the angle combo (half-width katakana ﾟ).
constexpr wchar_t kDegreeMark = L'\xFF9F';

// The attribute codes of a text change applied to the selection.
constexpr WORD kApplySize = 1;
constexpr WORD kApplyAngle = 2;
constexpr WORD kApplyOrigin = 12;

// With owner drawing, CBS_HASSTRINGS makes the combo keep the item texts itself. SelectString,
// FindStringExact and GetLBText below work on those texts, so the style has to stay even though
// the items paint themselves.
constexpr DWORD kOwnerDrawnList = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_DROPDOWNLIST |
                                  CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
// CBS_DROPDOWN instead of CBS_DROPDOWNLIST gives an edit field, so a size or angle that is not in
// the list can be typed. This is why picks are read with GetWindowText and not by list index.
constexpr DWORD kOwnerDrawnEdit = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_DROPDOWN |
                                  CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;

// Formats with the same minimum of 0 digits as SetTextValue, so a value put back after a refused
// pick is spelled like the one the list search uses.
CString ValueText(double value)
{
    CString text;
    FormatDecimalMinDigits(value, text, 0);
    return text;
}

}  // namespace

CBarSlotControls::CBarSlotControls() = default;
CBarSlotControls::~CBarSlotControls() = default;

BOOL CBarSlotControls::IsJapaneseResources() { return KvAppShell().GetResourceLanguage() == 1; }

void CBarSlotControls::PlaceOnSlot(CToolBar& bar, int slot, CWnd& control, int width, int dy)
{
    // For a separator the last argument is its width in pixels. The width has to be set before
    // GetItemRect is asked, and it shifts the slots to the right, whose controls are not moved
    // along. Slots of one bar are therefore filled from left to right, as CreateFontBarControls
    // does with 0 to 3.
    bar.SetButtonInfo(slot, static_cast<UINT>(control.GetDlgCtrlID()), TBBS_SEPARATOR, width);
    CRect item;
    bar.GetItemRect(slot, &item);
    // SWP_NOSIZE makes the two zeros for width and height meaningless: the control keeps the size
    // it was created with, and only its position follows the slot.
    control.SetWindowPos(nullptr, item.left, item.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CBarSlotControls::CreateCircuitBarControls(CToolBar& bar)
{
    const double s = ScreenScale();
    // Scaled cuts off fractions: at a screen scale of 1.25 the combo is 70 pixels wide with
    // Japanese resources (56 * 1.25) and 97 with others (78 * 1.25 = 97.5). The slot gets 3 pixels
    // more as a gap to the next button.
    const int width = PhaseComboWidth(s, IsJapaneseResources());
    if (!m_wndPhaseCombo.Create(kOwnerDrawnList, CRect(0, 0, width, 320), &bar, IDC_PHASE_COMBO))
        return FALSE;
    m_wndPhaseCombo.Initialize();
    // The order counts: the list index plus one is the phase count, both in the selection below
    // and in OnPhasePicked. Reordering or inserting a name would change what a pick stores.
    static const UINT names[4] = {24319, 24320, 24321, 24886};
    for (UINT id : names) {
        CString text;
        text.LoadString(id);
        m_wndPhaseCombo.AddString(text);
    }
    const int phase = TheProgramSettings().circuit.phase;
    // A stored count of 3 selects index 2. A count outside 1 to 4 shows the first entry; the
    // setting itself is left as it is.
    m_wndPhaseCombo.SetCurSel(phase >= 1 && phase <= 4 ? phase - 1 : 0);
    // Index -1 addresses the selection field, not the list rows, so this fits the closed combo to
    // the bar's height.
    m_wndPhaseCombo.SetItemHeight(-1, static_cast<UINT>(Scaled(14, s)));
    // The first separator after the connect-line buttons; the Electric
    // Commands button and its separator come before them.
    PlaceOnSlot(bar, 6, m_wndPhaseCombo, width + 3, 1);
    return TRUE;
}

// Each combo is created and placed independently: one that cannot be created is passed over and
// the rest still get their slots. TRUE therefore does not tell that the four windows exist.
BOOL CBarSlotControls::CreateFontBarControls(CToolBar& bar)
{
    const double s = ScreenScale();
    const int fontWidth = Scaled(130, s);
    const int valueWidth = Scaled(50, s);
    const int originWidth = Scaled(56, s);
    if (m_wndFontCombo.Create(kOwnerDrawnList, CRect(0, 0, fontWidth, 300), &bar, IDC_FONT_COMBO)) {
        // The list has to be filled before the combo is announced as the source for the dialogs
        // and before the current font can be selected in it.
        m_wndFontCombo.Initialize(TRUE);
        // The font combos of the dialogs copy this one's list.
        CFontComboBox::SetFrameFontCombo(&m_wndFontCombo);
        PlaceOnSlot(bar, 0, m_wndFontCombo, fontWidth + 3, 1);
        m_wndFontCombo.SelectString(-1, CEntity::GetCurrentTextFontName());
    }
    if (m_wndSizeCombo.Create(kOwnerDrawnEdit, CRect(0, 0, valueWidth, 200), &bar, IDC_SIZE_COMBO)) {
        m_wndSizeCombo.Initialize();
        PlaceOnSlot(bar, 1, m_wndSizeCombo, valueWidth + 3, 1);
        m_wndSizeCombo.DisableIme();
    }
    if (m_wndAngleCombo.Create(kOwnerDrawnEdit, CRect(0, 0, valueWidth, 200), &bar, IDC_ANGLE_COMBO)) {
        m_wndAngleCombo.Initialize();
        PlaceOnSlot(bar, 2, m_wndAngleCombo, valueWidth + 3, 1);
        m_wndAngleCombo.DisableIme();
    }
    // Created without CBS_HASSTRINGS, unlike the other combos here, so its entries are not looked
    // up by text. IndexToOrigin and OriginToIndex translate between the list index and the
    // horizontal and vertical position codes.
    if (m_wndTextOrgCombo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                 CRect(0, 0, originWidth, 200), &bar, IDC_TEXTORG_COMBO)) {
        m_wndTextOrgCombo.Initialize();
        PlaceOnSlot(bar, 3, m_wndTextOrgCombo, originWidth + 3, 1);
    }
    return TRUE;
}

BOOL CBarSlotControls::CreatePageBarControls(CToolBar& bar)
{
    const BOOL large = ScreenScale() > 1.0;
    // The input box has two fixed sizes instead of a proportional one: a scale of 1.25 and a scale
    // of 2 both give 48 by 27 pixels. The page combo's width does follow the scale, 300 pixels at
    // 1.5.
    const CSize inputSize = large ? CSize(48, 27) : CSize(40, 21);
    if (!m_wndPageInput.CreateEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER | ES_RIGHT,
                                 CRect(0, 0, inputSize.cx, inputSize.cy), &bar, IDC_PAGE_INPUT))
        return FALSE;
    m_wndPageInput.LimitText(4);
    const int comboWidth = Scaled(200, ScreenScale());
    // The active drawing's pages with their icons; a choice shows that page.
    if (m_wndPageCombo.Create(WS_CHILD | WS_VSCROLL | WS_BORDER | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                              CRect(0, 0, comboWidth, 400), &bar, IDC_PAGE_COMBO))
        m_wndPageCombo.InitControl();
    // ShowPageControl takes its slot widths from these two rectangles, now and at each later
    // switch, so they must be filled before it is called.
    m_rcPageInput = CRect(0, 0, inputSize.cx, inputSize.cy);
    m_rcPageCombo = CRect(0, 0, comboWidth, 400);
    // The page combo was created without WS_VISIBLE and the input box with it; this call decides
    // which one is seen. When the combo could not be created, the input box is shown whatever the
    // setting says.
    ShowPageControl(bar, TheProgramSettings().disp.pageSelCombo != 0);
    return TRUE;
}

void CBarSlotControls::ShowPageControl(CToolBar& bar, BOOL combo)
{
    if (combo && m_wndPageCombo.GetSafeHwnd() != nullptr) {
        m_wndPageInput.ShowWindow(SW_HIDE);
        // Both controls share this slot, and PlaceOnSlot gives it the id and width of the one
        // being shown. At scale 1 the slot goes from 40 pixels for the input box to 203 for the
        // combo.
        PlaceOnSlot(bar, 2, m_wndPageCombo, m_rcPageCombo.Width() + 3, 1);
        m_wndPageCombo.ShowWindow(SW_SHOW);
    } else {
        if (m_wndPageCombo.GetSafeHwnd() != nullptr)
            m_wndPageCombo.ShowWindow(SW_HIDE);
        PlaceOnSlot(bar, 2, m_wndPageInput, m_rcPageInput.Width(), 0);
        m_wndPageInput.ShowWindow(SW_SHOW);
    }
}

BOOL CBarSlotControls::IsApplyMode(BOOL viewActive)
{
    if (!viewActive)
        return FALSE;
    // Function type 0 passes whatever interrupt is running. Another command passes only while
    // interrupt type 1 runs on top of it, so a pick made in the middle of drawing changes the
    // defaults and not a selection.
    if (CPDFuncManager::GetFuncType() != 0 && CPDFuncManager::GetInterruptType() != 1)
        return FALSE;
    return CPDFuncManager::HasSelection() != 0 ? TRUE : FALSE;
}

void CBarSlotControls::SetMainTextFont(CComboBoxAc* mainText)
{
    if (mainText == nullptr || mainText->GetSafeHwnd() == nullptr)
        return;
    // SetControlFont scales its own height from the screen scale.
    mainText->SetControlFont(CEntity::GetCurrentTextFontName(),
                             static_cast<BYTE>(CEntity::GetCurrentTextCharSet() & 0xFF));
}

// In apply mode only the selection is asked to change and the current font stays. Otherwise the
// pick becomes the current font, which SetMainTextFont reads back from CEntity, so it has to be
// stored before the input box is updated.
void CBarSlotControls::OnTextFontPicked(BOOL viewActive, CComboBoxAc* mainText)
{
    if (m_wndFontCombo.GetSafeHwnd() == nullptr)
        return;
    const int index = m_wndFontCombo.GetCurSel();
    if (index < 0)
        return;
    CString name;
    m_wndFontCombo.GetLBText(index, name);
    // The low byte of the item data holds the font's character set, which is needed along with the
    // face name to set the font.
    const BYTE charSet = static_cast<BYTE>(m_wndFontCombo.GetItemData(index) & 0xFF);
    if (IsApplyMode(viewActive)) {
        // A result of 0 means the selection did not take the font. The combo already shows the
        // pick by then, so it is turned back to the current font.
        if (CPDFuncManager::ApplyTextFont(name.GetString(), charSet) == 0)
            m_wndFontCombo.SelectString(-1, CEntity::GetCurrentTextFontName());
        return;
    }
    // A text being pasted carries its own font fields. They are set next to the current font,
    // otherwise the text would be placed with the font it was copied with.
    if (CText* pasted = CPDFuncManager::GetPastedText()) {
        pasted->m_FontName = name;
        pasted->m_nCharSet = charSet;
    }
    CEntity::SetCurrentTextFont(name.GetString(), charSet);
    SetMainTextFont(mainText);
    CPDFuncManager::OnTextSettingsChanged();
}

void CBarSlotControls::OnTextAttributePicked(UINT id, BOOL viewActive)
{
    // Starts from the four current values and replaces only the picked one, because
    // ApplyTextAttributes takes the full set together with a code for what changed. An id that is
    // neither size nor angle is handled as an origin pick.
    double size = CEntity::GetCurrentTextSize();
    double angle = CEntity::GetCurrentTextAngle();
    WORD h = CEntity::GetCurrentTextPosiH();
    WORD v = CEntity::GetCurrentTextPosiV();
    CString text;
    if (id == ID_SIZE_PICKED) {
        m_wndSizeCombo.GetWindowText(text);
        size = KvTextSizeEntry(text);
    } else if (id == ID_ANGLE_PICKED) {
        m_wndAngleCombo.GetWindowText(text);
        angle = KvTextAngleEntry(text);
    } else {
        const int index = m_wndTextOrgCombo.GetCurSel();
        if (index < 0)
            return;
        CTextOrgComboBox::IndexToOrigin(index, h, v);
    }

    if (IsApplyMode(viewActive)) {
        const WORD what = id == ID_SIZE_PICKED ? kApplySize : id == ID_ANGLE_PICKED ? kApplyAngle : kApplyOrigin;
        if (CPDFuncManager::ApplyTextAttributes(what, size, angle, static_cast<short>(h), static_cast<short>(v),
                                                static_cast<int>(CEntity::GetCurrentTextSlant()),
                                                CEntity::GetCurrentTextBold(),
                                                CEntity::GetCurrentTextUnderLine()) != 0)
            return;
        // Refused: the combo shows the current value again.
        if (id == ID_SIZE_PICKED) {
            m_wndSizeCombo.SetSizeText(ValueText(CEntity::GetCurrentTextSize()));
        } else if (id == ID_ANGLE_PICKED) {
            m_wndAngleCombo.SetAngleText(ValueText(CEntity::GetCurrentTextAngle()) + kDegreeMark);
        } else {
            m_wndTextOrgCombo.SetCurSel(
                CTextOrgComboBox::OriginToIndex(CEntity::GetCurrentTextPosiH(), CEntity::GetCurrentTextPosiV()));
        }
        return;
    }

    CText* pasted = CPDFuncManager::GetPastedText();
    if (id == ID_SIZE_PICKED) {
        if (pasted != nullptr)
            pasted->m_dHeight = size;
        CEntity::SetCurrentTextSize(size);
    } else if (id == ID_ANGLE_PICKED) {
        if (pasted != nullptr) {
            pasted->m_dAngle = angle;
            // The stored area belongs to the old angle, so it is worked out anew from the old
            // area, the text's origin and the new angle.
            pasted->m_rcArea = KvTurnedTextArea(pasted->m_rcArea, pasted->m_ptOrigin, angle);
        }
        CEntity::SetCurrentTextAngle(angle);
    } else {
        if (pasted != nullptr) {
            pasted->m_nPosiH = h;
            pasted->m_nPosiV = v;
        }
        CEntity::SetCurrentTextPosiH(h);
        CEntity::SetCurrentTextPosiV(v);
    }
    CPDFuncManager::OnTextSettingsChanged();
}

BOOL CBarSlotControls::OnPhasePicked(BOOL viewActive)
{
    if (m_wndPhaseCombo.GetSafeHwnd() == nullptr)
        return FALSE;
    const int selected = m_wndPhaseCombo.GetCurSel();
    if (selected < 0)
        return FALSE;
    CProgramSettings& settings = TheProgramSettings();
    // The list index plus one is the count, so index 2 gives 3. It is stored before
    // HandCircuitLineDefaults gets the settings, so that the line defaults are handed on with the
    // new count.
    settings.circuit.phase = RepairPhaseCount(selected + 1);
    HandCircuitLineDefaults(settings);
    // A half-drawn line of the old count is given up.
    if (viewActive && CPDFuncManager::HasInput() != 0)
        CPDFuncManager::Cancel();
    return TRUE;
}

// Calls OnFrameMessage directly instead of sending a message. The pointers to local values passed
// in WPARAM are only needed during that call; posting them would leave them dangling. An id not
// listed here returns without telling the running command.
void CBarSlotControls::OnTextSettingChanged(UINT id, CComboBoxAc* mainText)
{
    LRESULT ignored = 0;
    switch (id) {
    case ID_TEXT_FONT_CHANGED: {
        const CString name = CEntity::GetCurrentTextFontName();
        const BYTE charSet = CEntity::GetCurrentTextCharSet();
        OnFrameMessage(FM_SETFONT, reinterpret_cast<WPARAM>(name.GetString()), 1, ignored);
        CEntity::SetCurrentTextFont(name.GetString(), charSet);
        SetMainTextFont(mainText);
        break;
    }
    case ID_TEXT_SIZE_CHANGED: {
        const double size = CEntity::GetCurrentTextSize();
        OnFrameMessage(FM_SETTEXTSIZE, reinterpret_cast<WPARAM>(&size), 1, ignored);
        break;
    }
    case ID_TEXT_ANGLE_CHANGED: {
        const double angle = CEntity::GetCurrentTextAngle();
        OnFrameMessage(FM_SETTEXTANGLE, reinterpret_cast<WPARAM>(&angle), 1, ignored);
        break;
    }
    case ID_TEXT_ORIGIN_CHANGED:
        OnFrameMessage(FM_SETTEXTORIGIN,
                       static_cast<WPARAM>(CTextOrgComboBox::OriginToIndex(CEntity::GetCurrentTextPosiH(),
                                                                           CEntity::GetCurrentTextPosiV())),
                       0, ignored);
        break;
    default:
        return;
    }
    CPDFuncManager::OnTextSettingsChanged();
}

// Answers -2 for failure, -1 when an entry already in the list was selected, and otherwise the
// index of a newly inserted entry. If size 3.5 is missing and gets inserted at index 4, the answer
// is 4; the same call repeated answers -1.
LRESULT CBarSlotControls::SetTextValue(CComboBox& combo, WPARAM wParam, LPARAM lParam, BOOL angle)
{
    if (combo.GetSafeHwnd() == nullptr)
        return -2;
    // With lParam 0, wParam is a list index, otherwise a pointer to a double. Index -1 clears the
    // selection, yet answers -2, because SetCurSel reports CB_ERR for it.
    if (lParam == 0)
        return combo.SetCurSel(static_cast<int>(wParam)) == CB_ERR ? -2 : -1;
    const double* value = reinterpret_cast<const double*>(wParam);
    if (value == nullptr)
        return -2;
    CString text;
    if (FormatDecimalMinDigits(*value, text, 0) == 0)
        return -2;
    // Added before the search, so the text that is looked up and the text that may be inserted
    // both carry the mark.
    if (angle)
        text += kDegreeMark;
    const int found = combo.FindStringExact(-1, text);
    if (found >= 0)
        return combo.SetCurSel(found) == CB_ERR ? -2 : -1;
    // The casts rely on the flag matching the combo: the callers pass TRUE only with the angle
    // combo and FALSE only with the size combo.
    const int inserted = angle ? static_cast<CAngleComboBox&>(combo).FindOrInsertAngle(text)
                               : static_cast<CSizeComboBox&>(combo).FindOrInsertSize(text);
    if (inserted < 0 || combo.SetCurSel(inserted) == CB_ERR)
        return -2;
    return inserted;
}

// The return value says only whether the message is one of these; success or failure of the action
// is in result. A font that is not in the list, for example, returns TRUE with result 0 and leaves
// the selection alone.
BOOL CBarSlotControls::OnFrameMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    result = 0;
    switch (msg) {
    case FM_SETFONT: {
        int index = static_cast<int>(w);
        // A nonzero l means that w points to a face name, zero that w is already a list index. The
        // size and angle messages use the same convention.
        if (l != 0) {
            const wchar_t* face = reinterpret_cast<const wchar_t*>(w);
            index = face != nullptr ? m_wndFontCombo.FindStringExact(-1, face) : -1;
            if (index < 0)
                return TRUE;
        }
        result = m_wndFontCombo.SetCurSel(index) == CB_ERR ? 0 : 1;
        return TRUE;
    }
    case FM_SETTEXTSIZE:
        result = SetTextValue(m_wndSizeCombo, w, l, FALSE);
        return TRUE;
    case FM_SETTEXTANGLE:
        result = SetTextValue(m_wndAngleCombo, w, l, TRUE);
        return TRUE;
    case FM_SETTEXTORIGIN:
        m_wndTextOrgCombo.SetCurSel(static_cast<int>(w));
        result = 1;
        return TRUE;
    case FM_GETFONTINDEX:
        // This and the three index queries below answer CB_ERR (-1) when no list entry is
        // selected.
        result = m_wndFontCombo.GetCurSel();
        return TRUE;
    case FM_GETSIZEINDEX:
        result = m_wndSizeCombo.GetCurSel();
        return TRUE;
    case FM_GETANGLEINDEX:
        result = m_wndAngleCombo.GetCurSel();
        return TRUE;
    case FM_GETORIGININDEX:
        result = m_wndTextOrgCombo.GetCurSel();
        return TRUE;
    case FM_HASFONTFACE: {
        const wchar_t* face = reinterpret_cast<const wchar_t*>(w);
        // FindStringExact compares the whole name but ignores case, so a face is found whatever
        // its capitals, while a mere beginning of a name is not.
        result = face != nullptr && m_wndFontCombo.FindStringExact(-1, face) >= 0 ? 1 : 0;
        return TRUE;
    }
    default:
        return FALSE;
    }
}
