/*
 * Lets the user edit the settings packed in a reference block through a modal dialog, with a plain
 * value struct between the two. KvEditReferenceTable decodes the block into the struct, the dialog
 * exchanges the struct with its controls, and the values are encoded back only after OK, so Cancel
 * leaves the block as it was. One table of number fields drives ranges, spins and exchange, and
 * decoding uses the same ranges. Colours and font stay outside the data exchange: OnInitDialog
 * loads them and OnOK reads them back. The enabling conditions stand both in the decoding and in
 * ApplyEnabling and have to agree.
 */
#include "circuit/ReferenceSetV50Dialog.h"

#include "controls/DialogItems.h"
#include "fileformats/rawfile/Utf16Fields.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr UINT IDD_REFERENCE_SET = 486;
constexpr int IDC_DISPLAY = 1222;
constexpr int IDC_TYPE = 1066;
constexpr int IDC_DIRECTION = 1224;
constexpr int IDC_STAIRS = 1227;
constexpr int IDC_ROWS = 1229;
constexpr int IDC_CONTACTS = 1225;
constexpr int IDC_OFFSET_X = 1086;
constexpr int IDC_OFFSET_Y = 1008;
constexpr int IDC_CHAR_SIZE = 1251;
constexpr int IDC_ADDRESS_WIDTH = 1253;
constexpr int IDC_OUTER_WIDTH = 1240;
constexpr int IDC_DIVIDING_WIDTH = 1243;
constexpr int IDC_FRAME_COLOR = 1245;
constexpr int IDC_CHAR_COLOR = 1248;
constexpr int IDC_FONT = 1250;
constexpr int IDC_ITEM_WIDTH = 1270;
constexpr int IDC_OTHER_DISPLAY = 1767;
constexpr int IDC_OTHER_X = 1087;
constexpr int IDC_OTHER_Y = 1009;
constexpr int IDC_OTHER_STAIRS = 1258;
constexpr int IDC_OTHER_ROWS = 1260;
constexpr int IDC_OTHER_OUTER = 1265;
constexpr int IDC_OTHER_DIVIDING = 1266;
// The offset label, whose words follow the type.
constexpr int IDC_OFFSET_LABEL = 1085;
constexpr UINT IDS_OFFSET_FROM_CORNER = 24381;
constexpr UINT IDS_OFFSET_FROM_COIL = 24382;
// The items of the two combos.
constexpr UINT kTypeItems[] = {24383, 24384, 24387};
// The order of both lists matters: the item index is the stored value, so a string moved here
// would change the meaning of existing blocks.
constexpr UINT kDirectionItems[] = {24388, 24389};

// An edit with its spin and the ranges of both.
struct NumberField {
    int edit;
    int spin;
    int label;
    int low, high;          // validation
    // What the arrows can reach, separate from what OK accepts: an offset may be typed up to 9999,
    // while its arrows stop at 500.
    int spinLow, spinHigh;
};
constexpr NumberField kStairs{IDC_STAIRS, 1228, 1226, 1, 256, 1, 256};
constexpr NumberField kRows{IDC_ROWS, 1230, 1231, 1, 256, 1, 256};
constexpr NumberField kContacts{IDC_CONTACTS, 1232, 1223, 1, 32, 1, 32};
constexpr NumberField kOffsetX{IDC_OFFSET_X, 1088, 1084, -9999, 9999, -500, 500};
constexpr NumberField kOffsetY{IDC_OFFSET_Y, 1010, 1007, -9999, 9999, -500, 500};
constexpr NumberField kCharSize{IDC_CHAR_SIZE, 1252, 1233, 10, 120, 10, 120};
constexpr NumberField kAddressWidth{IDC_ADDRESS_WIDTH, 1254, 1234, 30, 160, 20, 160};
constexpr NumberField kItemWidth{IDC_ITEM_WIDTH, 1271, 1269, 1, 255, 64, 255};
constexpr NumberField kOtherX{IDC_OTHER_X, 1089, 1083, 0, 25600, 0, 500};
constexpr NumberField kOtherY{IDC_OTHER_Y, 1011, 1082, 0, 25600, 0, 500};
constexpr NumberField kOtherStairs{IDC_OTHER_STAIRS, 1259, 1257, 1, 256, 1, 256};
constexpr NumberField kOtherRows{IDC_OTHER_ROWS, 1261, 1262, 1, 256, 1, 256};
// DoDataExchange pairs this table with its values array by index, so a field added or moved here
// needs the same change there.
constexpr NumberField kNumberFields[] = {kStairs,    kRows,         kContacts,  kOffsetX, kOffsetY,     kCharSize,
                                         kAddressWidth, kItemWidth, kOtherX,    kOtherY,  kOtherStairs, kOtherRows};
// Labels of the combos.
constexpr int IDL_TYPE = 1235;
constexpr int IDL_DIRECTION = 1236;
constexpr int IDL_OUTER = 1237;
constexpr int IDL_DIVIDING = 1238;
constexpr int IDL_FRAME_COLOR = 1244;
constexpr int IDL_CHAR_COLOR = 1247;
constexpr int IDL_FONT = 1249;
constexpr int IDL_OTHER_OUTER = 1263;
constexpr int IDL_OTHER_DIVIDING = 1264;

// The nearest value the field accepts: for kCharSize (10 to 120) a 0 becomes 10 and a 200 becomes
// 120.
int Within(int value, const NumberField& f)
{
    return std::clamp(value, f.low, f.high);
}

void EnableId(CWnd& dialog, int id, BOOL on)
{
    KvEnableDlgItem(&dialog, id, on);
}

// The edit, its spin and its label change together, so no live arrows are left beside a disabled
// edit.
void EnableField(CWnd& dialog, const NumberField& f, BOOL on)
{
    for (int id : {f.edit, f.spin, f.label})
        EnableId(dialog, id, on);
}

// The array comes by reference so that its length is part of the type. Strings are added in array
// order because callers work with the item index.
template <std::size_t N>
void FillFromStrings(CComboBox* combo, const UINT (&ids)[N])
{
    if (combo == nullptr)
        return;
    combo->ResetContent();
    for (UINT id : ids) {
        CString text;
        text.LoadString(id);
        combo->AddString(text);
    }
}

}  // namespace

// Works in two steps: every field is read and converted first, then numbers behind disabled
// controls are corrected, because display, type and direction must be known to tell which controls
// those are.
KvReferenceTableValues KvReferenceTableValuesOf(const reference& b)
{
    KvReferenceTableValues v;
    v.display = b.U32(reference::kDisplay) != 0 ? 1 : 0;
    v.type = b.I16(reference::kType);
    v.direction = b.I16(reference::kDirection);
    // Only an exact 0 counts as unset: a stored 12 stays 12, and a stored 0 takes the default
    // given with the field.
    auto count = [](int stored, int empty) { return stored == 0 ? empty : stored; };
    v.stairs = count(b.I16(reference::kStairs), 1);
    v.rows = count(b.I16(reference::kRows), 1);
    v.contacts = count(b.I16(reference::kContacts), 4);
    v.offsetX = b.I16(reference::kOriginX);
    v.offsetY = b.I16(reference::kOriginY);
    v.charSize = b.U8(reference::kCharSize);
    v.addressWidth = b.U8(reference::kAddressWidth);
    // A stored width of 1 is item 0. A stored 0 gives -1, which selects nothing; storing adds the
    // 1 back, so it returns to the block as 0.
    v.outerWidth = b.I16(reference::kFrameWidth) - 1;
    v.dividingWidth = b.I16(reference::kInnerWidth) - 1;
    v.frameColor = b.U32(reference::kLineColor);
    v.charColor = b.U32(reference::kTextColor);
    // One unit longer than the field and zeroed, which leaves room for a terminator when the name
    // fills the field to its last unit.
    wchar_t face[reference::kFaceUnits + 1] = {};
    ReadUtf16Field(b.bytes + reference::kFace, 2 * reference::kFaceUnits, face);
    v.face = face;
    v.charSet = b.U8(reference::kCharSet);
    v.itemWidth = b.U16(reference::kCellWidth);
    v.otherDisplay = b.U32(reference::kOtherDisplay) != 0 ? 1 : 0;
    v.otherX = b.I16(reference::kOtherOriginX);
    v.otherY = b.I16(reference::kOtherOriginY);
    v.otherStairs = count(b.I16(reference::kOtherStairs), 1);
    v.otherRows = count(b.I16(reference::kOtherRows), 1);
    v.otherOuterWidth = b.I16(reference::kOtherFrameWidth) - 1;
    v.otherDividingWidth = b.I16(reference::kOtherInnerWidth) - 1;

    // OK checks every number, also those of disabled controls: a value out
    // of range there (a character size never set on a list-form page) would
    // refuse OK for good, the user cannot reach it. Only those are brought
    // into range; what the user can edit is shown as stored.
    const bool on = v.display != 0;
    // These conditions mirror ApplyEnabling. Each type other than 1 counts as a list form, type 2
    // included.
    const bool coilLine = on && v.type == 1;
    const bool listForm = on && v.type != 1;
    const bool other = v.otherDisplay != 0;
    const struct {
        int* value;
        const NumberField& field;
        bool enabled;
    } fields[] = {
        {&v.stairs, kStairs, listForm},
        {&v.rows, kRows, listForm},
        {&v.contacts, kContacts, coilLine},
        {&v.offsetX, kOffsetX, on},
        {&v.offsetY, kOffsetY, on},
        {&v.charSize, kCharSize, coilLine},
        {&v.addressWidth, kAddressWidth, coilLine},
        {&v.itemWidth, kItemWidth, listForm && v.direction == 0},
        {&v.otherX, kOtherX, other},
        {&v.otherY, kOtherY, other},
        {&v.otherStairs, kOtherStairs, other},
        {&v.otherRows, kOtherRows, other},
    };
    // With the table shown, a character size of 0 becomes 10 for type 0, where its control is
    // disabled, but stays 0 for type 1, where the user sees it and can correct it.
    for (const auto& f : fields)
        if (!f.enabled)
            *f.value = Within(*f.value, f.field);
    return v;
}

// The inverse of KvReferenceTableValuesOf except for the replaced values: a default put in for a 0
// count is stored as an ordinary number.
void KvStoreReferenceTableValues(const KvReferenceTableValues& v, reference& b)
{
    b.Set32(reference::kDisplay, static_cast<DWORD>(v.display));
    b.Set16(reference::kType, v.type);
    b.Set16(reference::kDirection, v.direction);
    b.Set16(reference::kStairs, v.stairs);
    b.Set16(reference::kRows, v.rows);
    b.Set16(reference::kContacts, v.contacts);
    b.Set16(reference::kOriginX, v.offsetX);
    b.Set16(reference::kOriginY, v.offsetY);
    b.Set8(reference::kCharSize, v.charSize);
    b.Set8(reference::kAddressWidth, v.addressWidth);
    b.Set16(reference::kFrameWidth, v.outerWidth + 1);
    b.Set16(reference::kInnerWidth, v.dividingWidth + 1);
    b.Set32(reference::kLineColor, v.frameColor);
    b.Set32(reference::kTextColor, v.charColor);
    // One unit is kept back for the terminator, which the length passed below includes; a longer
    // face name loses its tail.
    const CString face = v.face.Left(reference::kFaceUnits - 1);
    WriteUtf16Field(b.bytes + reference::kFace, 2 * reference::kFaceUnits, face.GetString(),
                    static_cast<std::size_t>(face.GetLength()) + 1);
    b.Set8(reference::kCharSet, v.charSet);
    b.Set16(reference::kCellWidth, v.itemWidth);
    b.Set32(reference::kOtherDisplay, static_cast<DWORD>(v.otherDisplay));
    b.Set16(reference::kOtherOriginX, v.otherX);
    b.Set16(reference::kOtherOriginY, v.otherY);
    b.Set16(reference::kOtherStairs, v.otherStairs);
    b.Set16(reference::kOtherRows, v.otherRows);
    b.Set16(reference::kOtherFrameWidth, v.otherOuterWidth + 1);
    b.Set16(reference::kOtherInnerWidth, v.otherDividingWidth + 1);
}

// The check boxes and the direction only change what is enabled. The type has its own handler
// because it may also have to change the direction.
BEGIN_MESSAGE_MAP(CReferenceSetV50Dialog, CDialog)
    ON_BN_CLICKED(IDC_DISPLAY, OnSwitch)
    ON_BN_CLICKED(IDC_OTHER_DISPLAY, OnSwitch)
    ON_CBN_SELCHANGE(IDC_TYPE, OnTypeChange)
    ON_CBN_SELCHANGE(IDC_DIRECTION, OnSwitch)
END_MESSAGE_MAP()

CReferenceSetV50Dialog::CReferenceSetV50Dialog(CWnd* parent) : CDialog(IDD_REFERENCE_SET, parent) {}

// Runs in both directions: from OnInitDialog to load the controls and from OnOK to read them. The
// controls are attached first because the steps after that use the member combos as windows.
void CReferenceSetV50Dialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    KvReferenceTableValues& v = m_values;
    DDX_Control(pDX, IDC_FRAME_COLOR, m_frameColor);
    DDX_Control(pDX, IDC_CHAR_COLOR, m_charColor);
    DDX_Control(pDX, IDC_FONT, m_font);
    DDX_Control(pDX, IDC_OUTER_WIDTH, m_outerWidth);
    DDX_Control(pDX, IDC_DIVIDING_WIDTH, m_dividingWidth);
    DDX_Control(pDX, IDC_OTHER_OUTER, m_otherOuterWidth);
    DDX_Control(pDX, IDC_OTHER_DIVIDING, m_otherDividingWidth);
    // The width lists are filled once, before they take their indexes.
    for (CWidthComboBox* widths : {&m_outerWidth, &m_dividingWidth, &m_otherOuterWidth, &m_otherDividingWidth}) {
        if (!pDX->m_bSaveAndValidate && widths->GetCount() == 0) {
            // Index -1 means the selection field of the combo, not an item of its list.
            widths->SetItemHeight(-1, 14);
            widths->Initialize();
        }
    }
    DDX_Check(pDX, IDC_DISPLAY, v.display);
    DDX_CBIndex(pDX, IDC_TYPE, v.type);
    DDX_CBIndex(pDX, IDC_DIRECTION, v.direction);
    DDX_CBIndex(pDX, IDC_OUTER_WIDTH, v.outerWidth);
    DDX_CBIndex(pDX, IDC_DIVIDING_WIDTH, v.dividingWidth);
    DDX_CBIndex(pDX, IDC_OTHER_OUTER, v.otherOuterWidth);
    DDX_CBIndex(pDX, IDC_OTHER_DIVIDING, v.otherDividingWidth);
    DDX_Check(pDX, IDC_OTHER_DISPLAY, v.otherDisplay);
    // Same order as kNumberFields; the loop below has nothing else to tie a value to its edit.
    int* values[] = {&v.stairs,   &v.rows,         &v.contacts,  &v.offsetX, &v.offsetY,      &v.charSize,
                     &v.addressWidth, &v.itemWidth, &v.otherX,   &v.otherY,  &v.otherStairs, &v.otherRows};
    for (std::size_t i = 0; i < std::size(kNumberFields); ++i) {
        const NumberField& f = kNumberFields[i];
        DDX_Text(pDX, f.edit, *values[i]);
        // The check has to follow the DDX_Text of the same edit, since a failure puts the focus on
        // the control exchanged last. It also ends the exchange, so later fields are not read.
        DDV_MinMaxInt(pDX, *values[i], f.low, f.high);
    }
}

BOOL CReferenceSetV50Dialog::OnInitDialog()
{
    // Both combos are filled before the base call, whose data exchange selects by index; in an
    // empty combo that selection would fail.
    FillFromStrings(static_cast<CComboBox*>(GetDlgItem(IDC_TYPE)), kTypeItems);
    FillFromStrings(static_cast<CComboBox*>(GetDlgItem(IDC_DIRECTION)), kDirectionItems);
    CDialog::OnInitDialog();

    for (const NumberField& f : kNumberFields) {
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(f.spin)))
            spin->SetRange(f.spinLow, f.spinHigh);
        KvNoInputMethod(this, f.edit);
    }
    // A colour the colour table does not hold is added last and chosen.
    m_frameColor.LoadAndSelect(m_values.frameColor, 14);
    m_charColor.LoadAndSelect(m_values.charColor, 14);
    m_font.InitializeAndSelect(m_values.face);
    // Comes after the exchange because it looks at the controls and not at m_values.
    ApplyEnabling();
    return TRUE;
}

// Reads the state from the controls, since m_values keeps the old settings until OK. It can be run
// again after each click, as it sets every dependent control anew.
void CReferenceSetV50Dialog::ApplyEnabling()
{
    const BOOL other = IsDlgButtonChecked(IDC_OTHER_DISPLAY) != 0;
    for (const NumberField& f : {kOtherX, kOtherY, kOtherStairs, kOtherRows})
        EnableField(*this, f, other);
    for (int id : {IDC_OTHER_OUTER, IDC_OTHER_DIVIDING, IDL_OTHER_OUTER, IDL_OTHER_DIVIDING})
        EnableId(*this, id, other);

    const BOOL on = IsDlgButtonChecked(IDC_DISPLAY) != 0;
    auto* type = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
    auto* direction = static_cast<CComboBox*>(GetDlgItem(IDC_DIRECTION));
    // Without a selection GetCurSel gives -1, which falls under the list form like 0 and 2.
    const int kind = type != nullptr ? type->GetCurSel() : 0;
    const BOOL coilLine = on && kind == 1;
    const BOOL listForm = on && kind != 1;
    for (int id : {IDC_TYPE, IDL_TYPE, IDC_OFFSET_LABEL, IDC_FRAME_COLOR, IDL_FRAME_COLOR, IDC_CHAR_COLOR,
                   IDL_CHAR_COLOR, IDC_FONT, IDL_FONT})
        EnableId(*this, id, on);
    EnableField(*this, kOffsetX, on);
    EnableField(*this, kOffsetY, on);
    // While the table is switched off the label is disabled and keeps its last words.
    if (on) {
        CString label;
        label.LoadString(coilLine ? IDS_OFFSET_FROM_COIL : IDS_OFFSET_FROM_CORNER);
        SetDlgItemText(IDC_OFFSET_LABEL, label);
    }
    for (const NumberField& f : {kContacts, kCharSize, kAddressWidth})
        EnableField(*this, f, coilLine);
    for (const NumberField& f : {kStairs, kRows})
        EnableField(*this, f, listForm);
    for (int id : {IDC_OUTER_WIDTH, IDL_OUTER, IDC_DIVIDING_WIDTH, IDL_DIVIDING})
        EnableId(*this, id, listForm);
    // Type 2 fixes the direction, so the combo is disabled there although the other list form
    // controls stay on.
    EnableId(*this, IDC_DIRECTION, listForm && kind != 2);
    EnableId(*this, IDL_DIRECTION, listForm && kind != 2);
    // The item width counts for the horizontal layout only; a missing direction combo is taken as
    // horizontal.
    const BOOL horizontal = direction == nullptr || direction->GetCurSel() == 0;
    EnableField(*this, kItemWidth, listForm && horizontal);
}

void CReferenceSetV50Dialog::OnSwitch()
{
    ApplyEnabling();
}

void CReferenceSetV50Dialog::OnTypeChange()
{
    auto* type = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
    auto* direction = static_cast<CComboBox*>(GetDlgItem(IDC_DIRECTION));
    // An A/B list form is laid out horizontally only.
    if (type != nullptr && direction != nullptr && type->GetCurSel() == 2 && direction->GetCurSel() == 1)
        direction->SetCurSel(0);
    // Runs after the direction was reset: a change from type 0 vertical to type 2 then finds
    // direction 0 and enables the item width.
    ApplyEnabling();
}

void CReferenceSetV50Dialog::OnOK()
{
    // With nothing selected in a colour combo, the colour the dialog was opened with stays.
    m_values.frameColor = m_frameColor.GetCurSel() >= 0 ? m_frameColor.GetSelectedColor() : m_values.frameColor;
    m_values.charColor = m_charColor.GetCurSel() >= 0 ? m_charColor.GetSelectedColor() : m_values.charColor;
    const int font = m_font.GetCurSel();
    // The character set is the item data of the chosen font, so face and character set change as a
    // pair, or both stay when no font is selected.
    if (font >= 0) {
        m_font.GetLBText(font, m_values.face);
        m_values.charSet = static_cast<int>(m_font.GetItemData(font));
    }
    // FALSE means a number was refused, and the dialog stays open. Some of m_values may be
    // overwritten by then, but the caller stores them only once a later OK succeeds.
    if (!UpdateData(TRUE))
        return;
    // Ends the dialog directly, because CDialog::OnOK would run the whole data exchange a second
    // time.
    EndDialog(IDOK);
}

// OK rewrites the block even when the user changed nothing: a stairs count stored as 0 comes back
// as 1, and TRUE is still returned.
BOOL KvEditReferenceTable(reference& block)
{
    CReferenceSetV50Dialog dialog;
    dialog.m_values = KvReferenceTableValuesOf(block);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    KvStoreReferenceTableValues(dialog.m_values, block);
    return TRUE;
}
