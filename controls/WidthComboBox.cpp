/*
 * Fills and owner-draws a drop-down list of ten line widths. Filling, the layer item's data and
 * the start of each item's painting go through the line combo helpers; only the bar sample is
 * drawn here. The bar's thickness is read from the item data, not from the item's text.
 */
#include "controls/WidthComboBox.h"

#include "controls/ControlServices.h"
#include "controls/LineComboItem.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/win/WinApi.h"

namespace {

constexpr int kWidthCount = 10;
constexpr int kWidthTextStart = 22;

}  // namespace

CWidthComboBox::CWidthComboBox(BOOL withLayerItem)
    : CLayerItemComboBox(withLayerItem, ID_WIDTH_COMBO_CHANGED, ID_LINE_WIDTH_KILLFOCUS)
{
}

CWidthComboBox::~CWidthComboBox() = default;

void CWidthComboBox::Initialize()
{
    std::vector<CString> texts(kWidthCount);
    for (int i = 0; i < kWidthCount; ++i)
        texts[static_cast<size_t>(i)].Format(L"%d", i + 1);
    FillLineCombo(*this, m_font, m_bWithLayerItem, texts);
}

void CWidthComboBox::SetLayerWidth(int width)
{
    SetLineComboLayerData(*this, width);
}

BOOL CWidthComboBox::PreTranslateMessage(MSG* msg)
{
    return CComboBox::PreTranslateMessage(msg);
}

void CWidthComboBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    COLORREF sample = 0;
    CDC* dc = BeginLineComboItem(*this, *dis, kWidthTextStart, sample);
    if (dc == nullptr)
        return;

    // A bar of width + 1 one-pixel lines centred on the item; the sample
    // starts at the control's own left edge, not the item's.
    const int width = static_cast<int>(dis->itemData);
    // With data 9 in an item 16 high at top 0, first is 8 - 4 - 1 = 3 and the ten lines fill rows
    // 3 to 12.
    const int first = dis->rcItem.top + (dis->rcItem.bottom - dis->rcItem.top) / 2 - width / 2 - 1;
    CPen pen(PS_SOLID, 1, sample);
    CPen* old = dc->SelectObject(&pen);
    for (int i = 0; i <= width; ++i) {
        dc->MoveTo(4, first + i);
        dc->LineTo(20, first + i);
    }
    // The old pen goes back before pen is destroyed at the end of the scope.
    dc->SelectObject(old);
}
