/*
 * Edits a format's reference area in a modal dialog and hands the result back only after OK.
 * KvEditReferenceArea puts the area into m_area, OnInitDialog spreads it over the members within
 * their ranges, and the exchange carries them to the controls. While the dialog is open, the
 * handlers keep the enabled state and the start letters in step with the controls. OnOK reads the
 * controls back, checks them and updates m_area. Columns and rows share one code path, with index
 * 0 for columns and 1 for rows in kSides and m_side.
 */
#include "formats/RefAreaDialog.h"

#include "controls/DialogItems.h"
#include "formats/FormatPropertySheet.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr UINT IDD_REF_AREA = 334;
constexpr int IDC_AREA_ONLY = 1299;
constexpr int IDC_FRAME_SHOWN = 1257;
constexpr int IDC_SIGNS_INSIDE = 1258;
constexpr int IDC_FRAME_PRINTED = 1259;
constexpr int IDC_VERTICAL_PRIORITY = 1054;
constexpr int IDC_LINE_COLOR = 1296;
constexpr int IDC_LABEL_COLOR = 1298;
constexpr int IDC_FONT = 1250;
constexpr int IDC_SKIP = 2127;
constexpr int kSkipLength = 5;
constexpr UINT IDS_COLUMN_PLACES = 25677;
constexpr UINT IDS_ROW_PLACES = 25681;
constexpr UINT IDS_LABEL_KINDS = 25685;

// Controls of one side, in the order: divide, placement, count, spin, label
// kind, start letter, start number, zero padding, digits, digits spin.
struct SideIds {
    int divide, place, count, spin, kind, letter, number, zeroPad, digits, digitsSpin;
    int labels[6];  // the static labels: placement, count, kind, letter, number, digits
};
// The ids are positional and must keep the order of SideIds. The message map and the
// KvNoInputMethod call repeat some of them as plain numbers, so those have to change along with
// this table.
const SideIds kSides[2] = {
    {1261, 1264, 1266, 1267, 1269, 1271, 1273, 1274, 1276, 1277, {1263, 1265, 1268, 1270, 1272, 1275}},
    {1279, 1281, 1283, 1284, 1286, 1288, 1290, 1291, 1293, 1294, {1280, 1282, 1285, 1287, 1289, 1292}},
};
// Enabled while at least one side is divided. IDC_SKIP is not listed because ApplyEnabling keeps
// it enabled at all times.
const int kSharedIds[] = {IDC_FRAME_SHOWN, IDC_FRAME_PRINTED, IDC_VERTICAL_PRIORITY, IDC_LINE_COLOR,
                          IDC_LABEL_COLOR, IDC_FONT,          IDC_AREA_ONLY,         1295,
                          1297,            1249};

void EnableId(CWnd& dialog, int id, BOOL on)
{
    KvEnableDlgItem(&dialog, id, on);
}

}  // namespace

BEGIN_MESSAGE_MAP(CRefAreaDialog, CDialog)
    ON_BN_CLICKED(1261, OnDivide)
    ON_BN_CLICKED(1279, OnDivide)
    ON_CBN_SELCHANGE(1269, OnColumnLabelKind)
    ON_CBN_SELCHANGE(1286, OnRowLabelKind)
END_MESSAGE_MAP()

CRefAreaDialog::CRefAreaDialog(CWnd* parent) : CDialog(IDD_REF_AREA, parent) {}

void CRefAreaDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LINE_COLOR, m_lineColor);
    DDX_Control(pDX, IDC_LABEL_COLOR, m_labelColor);
    DDX_Control(pDX, IDC_FONT, m_font);
    DDX_Check(pDX, IDC_AREA_ONLY, m_areaOnly);
    DDX_Check(pDX, IDC_FRAME_SHOWN, m_frameShown);
    DDX_Check(pDX, IDC_SIGNS_INSIDE, m_signsInside);
    DDX_Check(pDX, IDC_FRAME_PRINTED, m_framePrinted);
    DDX_Check(pDX, IDC_VERTICAL_PRIORITY, m_verticalPriority);
    for (int s = 0; s < 2; ++s) {
        const SideIds& ids = kSides[s];
        Side& side = m_side[s];
        DDX_Check(pDX, ids.divide, side.divided);
        DDX_CBIndex(pDX, ids.place, side.place);
        DDX_Text(pDX, ids.count, side.count);
        // Each range check stands right after the exchange of its own field, because a failed
        // check sends the user back to the field exchanged last.
        DDV_MinMaxInt(pDX, side.count, 2, 256);
        DDX_CBIndex(pDX, ids.kind, side.labelKind);
        DDX_CBIndex(pDX, ids.letter, side.letter);
        DDX_Text(pDX, ids.number, side.firstNumber);
        DDV_MinMaxInt(pDX, side.firstNumber, 0, 1000);
        DDX_Check(pDX, ids.zeroPad, side.zeroPad);
        DDX_Text(pDX, ids.digits, side.digits);
        DDV_MinMaxInt(pDX, side.digits, 2, 4);
    }
    DDX_Text(pDX, IDC_SKIP, m_skipLetters);
    DDV_MaxChars(pDX, m_skipLetters, kSkipLength);
}

// Lists the 26 start letters in the case the side's label kind asks for: small for kind 2, capital
// otherwise. m_side[s].labelKind must be current before the call. The list is rebuilt only when it
// is empty or its first item has the wrong case, and the chosen position is kept, so a selected C
// (index 2) becomes c.
void CRefAreaDialog::FillLetters(int s)
{
    auto* list = static_cast<CComboBox*>(GetDlgItem(kSides[s].letter));
    if (list == nullptr)
        return;
    const wchar_t first = m_side[s].labelKind == 2 ? L'a' : L'A';
    CString head;
    if (list->GetCount() > 0)
        list->GetLBText(0, head);
    if (head.GetLength() != 1 || head[0] != first) {
        const int selected = list->GetCurSel();
        list->ResetContent();
        for (int i = 0; i < 26; ++i) {
            const wchar_t letter[2] = {static_cast<wchar_t>(first + i), 0};
            list->AddString(letter);
        }
        // On the first fill nothing is selected and GetCurSel is negative, so the position
        // prepared by OnInitDialog is used.
        list->SetCurSel(selected >= 0 ? selected : m_side[s].letter);
    }
}

BOOL CRefAreaDialog::OnInitDialog()
{
    const CRefArea& a = m_area;
    m_areaOnly = a.areaOnly;
    m_frameShown = a.frameShown;
    m_signsInside = a.signsInside;
    m_framePrinted = a.framePrinted;
    m_verticalPriority = a.verticalPriority;
    m_skipLetters = a.skipLetters;
    const int divided[2] = {a.columnsOn, a.rowsOn};
    const int places[2] = {a.columnLabelPlace, a.rowLabelPlace};
    const int counts[2] = {a.columnCount, a.rowCount};
    const int kinds[2] = {a.columnLabelKind, a.rowLabelKind};
    const wchar_t letters[2] = {a.columnFirstLetter, a.rowFirstLetter};
    const int numbers[2] = {a.columnFirstNumber, a.rowFirstNumber};
    const int pads[2] = {a.columnZeroPad, a.rowZeroPad};
    const int digits[2] = {a.columnDigits, a.rowDigits};
    for (int s = 0; s < 2; ++s) {
        Side& side = m_side[s];
        side.divided = divided[s];
        side.place = places[s];
        side.count = counts[s];
        // An unknown kind becomes 2. This has to be settled before FillLetters runs below, since
        // that picks the letter case from it.
        side.labelKind = kinds[s] >= 0 && kinds[s] <= 2 ? kinds[s] : 2;
        const wchar_t upper = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(letters[s])));
        // Letters are held as list positions: c is raised to C and becomes 2, and a character
        // outside A to Z becomes 0. OnOK turns the position back into a capital, so the small case
        // is carried by the label kind alone.
        side.letter = upper >= L'A' && upper <= L'Z' ? upper - L'A' : 0;
        // A side never divided holds zeros; the dialog starts it inside its
        // ranges so that OK is not refused for controls the user cannot use.
        side.count = std::clamp(side.count, 2, 256);
        side.firstNumber = std::clamp(numbers[s], 0, 1000);
        side.zeroPad = pads[s];
        side.digits = std::clamp(digits[s], 2, 4);
    }
    // The fixed lists, then the start letters for the label kinds, before
    // the controls take the values above.
    for (int s = 0; s < 2; ++s) {
        KvFillComboWithStrings(this, kSides[s].place, s == 0 ? IDS_COLUMN_PLACES : IDS_ROW_PLACES, 4);
        KvFillComboWithStrings(this, kSides[s].kind, IDS_LABEL_KINDS, 3);
        FillLetters(s);
    }
    // The base call runs the exchange towards the controls. It also attaches the colour and font
    // boxes, which is why they are loaded only after it.
    CDialog::OnInitDialog();

    KvNoInputMethod(this, {1266, 1273, 1276, 1283, 1290, 1293});
    for (int s = 0; s < 2; ++s) {
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSides[s].spin)))
            spin->SetRange(2, 256);
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSides[s].digitsSpin)))
            spin->SetRange(2, 4);
    }
    // A colour the colour file does not hold takes the last item's place.
    m_lineColor.LoadAndSelect(a.lineColor, 14);
    m_labelColor.LoadAndSelect(a.labelColor, 14);
    m_font.InitializeAndSelect(a.labelFace);
    ApplyEnabling();
    return TRUE;
}

// Works from the live state of the controls and not from m_side, whose division flags lag behind
// until OnOK. With columns divided by letters and rows undivided, the column letter box and the
// shared controls are on, while the column number fields are off.
void CRefAreaDialog::ApplyEnabling()
{
    BOOL any = FALSE;
    for (int s = 0; s < 2; ++s) {
        const SideIds& ids = kSides[s];
        const BOOL on = IsDlgButtonChecked(ids.divide) != 0;
        auto* kind = static_cast<CComboBox*>(GetDlgItem(ids.kind));
        // Kind 0 is numbering. Any other selection, even none, counts as letters on a divided
        // side, so the two groups are never enabled together.
        const BOOL numbers = on && kind != nullptr && kind->GetCurSel() == 0;
        const BOOL letters = on && !numbers;
        any = any || on;
        for (int id : {ids.place, ids.count, ids.spin, ids.kind, ids.labels[0], ids.labels[1], ids.labels[2]})
            EnableId(*this, id, on);
        for (int id : {ids.number, ids.zeroPad, ids.digits, ids.digitsSpin, ids.labels[4], ids.labels[5]})
            EnableId(*this, id, numbers);
        for (int id : {ids.letter, ids.labels[3]})
            EnableId(*this, id, letters);
    }
    for (int id : kSharedIds)
        EnableId(*this, id, any);
    EnableId(*this, IDC_SKIP, TRUE);
}

void CRefAreaDialog::OnDivide()
{
    ApplyEnabling();
}

void CRefAreaDialog::OnColumnLabelKind()
{
    // The member is updated by hand because no exchange runs on a selection change, and
    // FillLetters reads it.
    if (auto* kind = static_cast<CComboBox*>(GetDlgItem(kSides[0].kind)))
        m_side[0].labelKind = kind->GetCurSel();
    FillLetters(0);
    ApplyEnabling();
}

void CRefAreaDialog::OnRowLabelKind()
{
    if (auto* kind = static_cast<CComboBox*>(GetDlgItem(kSides[1].kind)))
        m_side[1].labelKind = kind->GetCurSel();
    FillLetters(1);
    ApplyEnabling();
}

void CRefAreaDialog::OnOK()
{
    // A failed check leaves the dialog open with m_area untouched, because nothing is copied
    // before all fields have passed.
    if (!UpdateData(TRUE))
        return;
    CRefArea& a = m_area;
    a.areaOnly = m_areaOnly;
    a.frameShown = m_frameShown;
    a.signsInside = m_signsInside;
    a.framePrinted = m_framePrinted;
    a.verticalPriority = m_verticalPriority;
    a.skipLetters = m_skipLetters;
    // Without a selection a colour becomes 0, whereas the font below keeps its previous face and
    // character set.
    a.lineColor = m_lineColor.GetCurSel() >= 0 ? m_lineColor.GetSelectedColor() : 0;
    a.labelColor = m_labelColor.GetCurSel() >= 0 ? m_labelColor.GetSelectedColor() : 0;
    const int font = m_font.GetCurSel();
    if (font >= 0) {
        m_font.GetLBText(font, a.labelFace);
        a.labelCharSet = static_cast<BYTE>(m_font.GetItemData(font));
    }
    a.columnsOn = m_side[0].divided;
    a.rowsOn = m_side[1].divided;
    a.columnLabelPlace = m_side[0].place;
    a.rowLabelPlace = m_side[1].place;
    a.columnCount = m_side[0].count;
    a.rowCount = m_side[1].count;
    a.columnLabelKind = m_side[0].labelKind;
    a.rowLabelKind = m_side[1].labelKind;
    a.columnFirstLetter = static_cast<wchar_t>(L'A' + m_side[0].letter);
    a.rowFirstLetter = static_cast<wchar_t>(L'A' + m_side[1].letter);
    a.columnFirstNumber = m_side[0].firstNumber;
    a.rowFirstNumber = m_side[1].firstNumber;
    a.columnZeroPad = m_side[0].zeroPad;
    a.rowZeroPad = m_side[1].zeroPad;
    a.columnDigits = m_side[0].digits;
    a.rowDigits = m_side[1].digits;
    // Closes directly, since CDialog::OnOK would run the same exchange and checks a second time.
    EndDialog(IDOK);
}

BOOL KvEditReferenceArea(CRefArea& area)
{
    CRefAreaDialog dialog;
    dialog.m_area = area;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    area = dialog.m_area;
    return TRUE;
}
