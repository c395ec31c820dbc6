/*
 * Offers text sizes from a list that starts with 10 to 490 in tens and grows when a size it lacks
 * is set. SetSize and SetSizeText both go through FindOrInsertSize, and GetSize reads the window
 * text back as a number.
 */
#include "controls/SizeComboBox.h"

#include "common/NumberText.h"
#include "controls/ValueComboItems.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CSizeComboBox, CValueComboBox)

void CSizeComboBox::Initialize()
{
    kvcombo::ApplyItemFont(*this, m_font);
    for (int size = 10; size <= 490; size += 10) {
        CString item;
        item.Format(L"%d", size);
        AddString(item);
    }
    SetSize(CEntity::GetCurrentTextSize());
    // Index -1 sets the height of the selection field, not of the list items.
    SetItemHeight(-1, static_cast<UINT>(kvcombo::Scaled(14)));
}

double CSizeComboBox::GetSize() const
{
    CString text;
    GetWindowText(text);
    const double value = std::fabs(kvcombo::ParseValue(text));
    // Callers get a positive, finite size: text that parses to 0 gives 1, and -25 gives 25.
    return value == 0.0 || !std::isfinite(value) ? 1.0 : value;
}

void CSizeComboBox::SetSize(double value) { SetCurSel(FindOrInsertSize(kvcombo::MinimalText(value))); }

int CSizeComboBox::FindOrInsertSize(const CString& text) { return kvcombo::FindOrInsertValue(*this, text); }

void CSizeComboBox::SetSizeText(const CString& text)
{
    const double value = RoundTo1Decimal(std::fabs(kvcombo::ParseValue(text)));
    // A value that rounds to 0 selects the first item instead of entering the list.
    if (value == 0.0 || !std::isfinite(value)) {
        SetCurSel(0);
        return;
    }
    const CString shown = kvcombo::MinimalText(value);
    FindOrInsertSize(shown);
    SetWindowText(shown);
}

void CSizeComboBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    kvcombo::DrawValueItem(*this, *dis, true, false, kvcombo::ValueTextOffset(*this, CPoint(0, 0)), false);
}

// The list keeps the order the values went in.
int CSizeComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
