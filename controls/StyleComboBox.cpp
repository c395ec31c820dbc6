/*
 * Fills the combo with eight style names and draws a sample line beside each. Item data carries
 * the style index, and DrawItem hands it to the control services to choose the pen, so the layer
 * item is drawn in the style SetLayerStyle gave it.
 */
#include "controls/StyleComboBox.h"

#include "controls/ControlServices.h"
#include "controls/LineComboItem.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_FIRST_STYLE = 24202;
constexpr int kStyleCount = 8;
constexpr int kStyleTextStart = 82;

}  // namespace

CStyleComboBox::CStyleComboBox(BOOL withLayerItem)
    : CLayerItemComboBox(withLayerItem, ID_STYLE_COMBO_CHANGED, ID_LINE_STYLE_KILLFOCUS)
{
}

CStyleComboBox::~CStyleComboBox() = default;

void CStyleComboBox::Initialize()
{
    std::vector<CString> texts(kStyleCount);
    // The names are string resources with consecutive ids, 24202 to 24209, in style order.
    for (int style = 0; style < kStyleCount; ++style)
        texts[static_cast<size_t>(style)].LoadString(IDS_FIRST_STYLE + static_cast<UINT>(style));
    FillLineCombo(*this, m_font, m_bWithLayerItem, texts);
}

void CStyleComboBox::SetLayerStyle(int style)
{
    SetLineComboLayerData(*this, style);
}

void CStyleComboBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    COLORREF sample = 0;
    CDC* dc = BeginLineComboItem(*this, *dis, kStyleTextStart, sample);
    if (dc == nullptr)
        return;

    // The sample starts at the control's own left edge, not the item's.
    const int y = dis->rcItem.top + (dis->rcItem.bottom - dis->rcItem.top) / 2;
    CPen* old = KvControlServices().SelectLineStylePen(dc, static_cast<int>(dis->itemData), sample);
    dc->MoveTo(4, y);
    // The sample ends at 80, just short of the text start of 82.
    dc->LineTo(80, y);
    // The previous pen goes back so the item's DC does not keep the sample pen.
    dc->SelectObject(old);
}
