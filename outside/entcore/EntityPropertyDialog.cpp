/*
 * Runs a property dialog on a private copy of the caller's fields, with a second copy kept so that
 * changes can be told afterwards. Opening the dialog fills the lists, and each exchange then moves
 * values between m_fields and the controls by way of m_shown, m_flags or a local string. All four
 * vectors share one index per field, so none may be reordered or resized alone.
 */
#include "outside/entcore/EntityPropertyDialog.h"

#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

#include <cmath>

namespace {
constexpr double kDegreesPerRadian = 180.0 / 3.141592653589793;

// Degrees shown with nine decimals at most, so 30 degrees stored as radians
// reads "30", not "29.999999999999996".
double RoundShown(double degrees)
{
    return std::round(degrees * 1e9) / 1e9;
}

// The edit controls hold CR LF; the entity keeps its own line breaks.
CString ToControlLines(const CString& text)
{
    // Every break becomes a lone LF before any CR is added back, so an existing CR LF is not
    // doubled: "a\r\nb\rc" goes through "a\nb\nc" to "a\r\nb\r\nc".
    CString out = text;
    out.Replace(L"\r\n", L"\n");
    out.Replace(L"\r", L"\n");
    out.Replace(L"\n", L"\r\n");
    return out;
}

CString FromControlLines(const CString& text)
{
    CString out = text;
    out.Replace(L"\r\n", L"\n");
    return out;
}
}  // namespace

double CEntityPropertyField::Shown() const
{
    if (kind == Angle)
        return RoundShown(value * kDegreesPerRadian);
    return value;
}

void CEntityPropertyField::TakeShown(double shown)
{
    // Dividing does not bring back digits that Shown rounded away, so DoDataExchange calls this
    // for an angle only when the entry differs from Shown.
    value = kind == Angle ? shown / kDegreesPerRadian : shown;
}

// m_original must stay declared before m_fields: members initialise in that order, and the copy
// has to be taken before the move empties the argument.
CEntityPropertyDialog::CEntityPropertyDialog(UINT templateId, std::vector<CEntityPropertyField> fields, CWnd* parent)
    : CDialog(templateId, parent), m_original(fields), m_fields(std::move(fields))
{
    for (const auto& f : m_fields) {
        m_shown.push_back(f.Shown());
        m_flags.push_back(static_cast<int>(f.value));
    }
}

// The pointer leads into m_fields, so it must not outlive the dialog.
const CEntityPropertyField* CEntityPropertyDialog::Field(int id) const
{
    for (const auto& f : m_fields)
        if (f.id == id)
            return &f;
    return nullptr;
}

BOOL CEntityPropertyDialog::IsChanged(int id) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].id != id)
            continue;
        const auto& now = m_fields[i];
        const auto& was = m_original[i];
        switch (now.kind) {
        case CEntityPropertyField::Text:
        case CEntityPropertyField::Lines:
            return now.text != was.text ? TRUE : FALSE;
        case CEntityPropertyField::Angle:
            return now.Shown() != was.Shown() ? TRUE : FALSE;
        default:
            return now.value != was.value ? TRUE : FALSE;
        }
    }
    return FALSE;
}

BOOL CEntityPropertyDialog::IsAnyChanged() const
{
    for (const auto& f : m_fields)
        if (!f.readOnly && IsChanged(f.id))
            return TRUE;
    return FALSE;
}

BOOL CEntityPropertyDialog::OnInitDialog()
{
    // The drop-down lists take their items before the values are shown.
    for (const auto& f : m_fields) {
        if (f.kind != CEntityPropertyField::Choice)
            continue;
        auto* combo = static_cast<CComboBox*>(GetDlgItem(f.id));
        if (combo == nullptr)
            continue;
        combo->ResetContent();
        for (UINT sid : f.choices) {
            CString name;
            name.LoadString(sid);
            // The stored value is the item's position, so the list must keep the order of choices;
            // a sorting combo box would break the match.
            combo->AddString(name);
        }
    }
    for (const auto& f : m_fields) {
        if (!f.readOnly)
            continue;
        if (CWnd* control = GetDlgItem(f.id))
            control->SendMessage(EM_SETREADONLY, TRUE, 0);
    }
    // The base call comes last because it runs the first DoDataExchange, which can select only
    // items already in the lists.
    return CDialog::OnInitDialog();
}

void CEntityPropertyDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        auto& f = m_fields[i];
        if (pDX->m_bSaveAndValidate && f.readOnly)
            continue;
        switch (f.kind) {
        case CEntityPropertyField::Number:
        case CEntityPropertyField::Angle:
        case CEntityPropertyField::Degrees:
            if (!pDX->m_bSaveAndValidate)
                m_shown[i] = f.Shown();
            DDX_Text(pDX, f.id, m_shown[i]);
            // The limits are in shown units, so an angle's range is given in degrees. A refused
            // entry leaves here before f.value is touched.
            DDV_MinMaxDouble(pDX, m_shown[i], f.minValue, f.maxValue);
            if (pDX->m_bSaveAndValidate) {
                // An untouched angle keeps its exact radians.
                if (f.kind != CEntityPropertyField::Angle || m_shown[i] != f.Shown())
                    f.TakeShown(m_shown[i]);
            }
            break;
        case CEntityPropertyField::Text:
        case CEntityPropertyField::Lines: {
            CString shown = f.kind == CEntityPropertyField::Lines ? ToControlLines(f.text) : f.text;
            DDX_Text(pDX, f.id, shown);
            // The limit counts the text as stored: a line break is one character there.
            CString stored = f.kind == CEntityPropertyField::Lines ? FromControlLines(shown) : shown;
            // While showing, this check would set the control's own limit, which counts CR LF as
            // two: "ab\ncd" is 5 characters stored but 6 in the control. Lines are therefore
            // checked only on saving.
            if (f.maxChars > 0 && (f.kind == CEntityPropertyField::Text || pDX->m_bSaveAndValidate))
                DDV_MaxChars(pDX, stored, f.maxChars);
            if (pDX->m_bSaveAndValidate)
                f.text = stored;
            break;
        }
        case CEntityPropertyField::Check:
            m_flags[i] = f.value != 0 ? 1 : 0;
            DDX_Check(pDX, f.id, m_flags[i]);
            if (pDX->m_bSaveAndValidate)
                f.value = m_flags[i] != 0 ? 1 : 0;
            break;
        case CEntityPropertyField::Choice:
            m_flags[i] = static_cast<int>(f.value);
            DDX_CBIndex(pDX, f.id, m_flags[i]);
            // An index of -1 means nothing is selected, and the former choice stays.
            if (pDX->m_bSaveAndValidate && m_flags[i] >= 0)
                f.value = m_flags[i];
            break;
        }
    }
}
