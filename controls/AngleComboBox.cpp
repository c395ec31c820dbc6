/*
 * Fills a combo with text angles in steps of 15 degrees and converts between its text and a
 * number. SetAngle selects an item, inserting it if the list lacks it, while SetAngleText takes
 * typed text, which also reaches it through the SetValueText override.
 */
#include "controls/AngleComboBox.h"

#include "common/NumberText.h"
#include "controls/ValueComboItems.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CAngleComboBox, CValueComboBox)

namespace {
CString AngleText(double value) { return kvcombo::MinimalText(value) + kvcombo::kDegreeMark; }
}  // namespace

void CAngleComboBox::Initialize()
{
    kvcombo::ApplyItemFont(*this, m_font);
    // Gives 24 items, 0 to 345; 360 is left out because it equals 0.
    for (int angle = 0; angle <= 345; angle += 15) {
        CString item;
        item.Format(L"%d%s", angle, kvcombo::kDegreeMark);
        AddString(item);
    }
    SetAngle(CEntity::GetCurrentTextAngle());
    // Index -1 sets the height of the closed field, not of the list rows.
    SetItemHeight(-1, static_cast<UINT>(kvcombo::Scaled(14)));
}

double CAngleComboBox::GetAngle() const
{
    CString text;
    GetWindowText(text);
    const double value = text.IsEmpty() ? 0.0 : kvcombo::ParseValue(text);
    if (!std::isfinite(value))
        return 0.0;
    // Whole turns fall away: -725 is -5.
    return std::fabs(value) >= 360.0 ? std::fmod(value, 360.0) : value;
}

void CAngleComboBox::SetAngle(double value) { SetCurSel(FindOrInsertAngle(AngleText(value))); }

int CAngleComboBox::FindOrInsertAngle(const CString& text) { return kvcombo::FindOrInsertValue(*this, text); }

void CAngleComboBox::SetAngleText(const CString& text)
{
    const double value = RoundTo1Decimal(kvcombo::ParseValue(text));
    // Written as a negated range so that NaN is refused too. The check follows the rounding, so
    // 359.96 becomes 360.0 and selects item 0.
    if (!(value > -360.0 && value < 360.0)) {
        SetCurSel(0);
        return;
    }
    const CString shown = AngleText(value);
    FindOrInsertAngle(shown);
    SetWindowText(shown);
}

void CAngleComboBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    kvcombo::DrawValueItem(*this, *dis, true, true, kvcombo::ValueTextOffset(*this, CPoint(2, 0)), false);
}
