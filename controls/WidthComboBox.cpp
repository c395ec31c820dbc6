#include "controls/WidthComboBox.h"

#include "controls/ControlServices.h"
#include "controls/LineComboItem.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/win/WinApi.h"

namespace {

constexpr int kWidthCount = 10;
constexpr int kTextStart = 22;

}  // namespace

BEGIN_MESSAGE_MAP(CWidthComboBox, CLayerItemComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelchange)
END_MESSAGE_MAP()

CWidthComboBox::CWidthComboBox(BOOL withLayerItem) : CLayerItemComboBox(withLayerItem, ID_LINE_WIDTH_KILLFOCUS) {}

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

void CWidthComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    mis->itemHeight = LineComboItemHeight();
}

void CWidthComboBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (static_cast<int>(dis->itemID) < 0)
        return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    CString text;
    GetLBText(static_cast<int>(dis->itemID), text);
    const COLORREF sample = DrawLineComboText(dc, *dis, dis->rcItem.left + kTextStart, text);

    // A bar of width + 1 one-pixel lines centred on the item; the sample
    // starts at the control's own left edge, not the item's.
    const int width = static_cast<int>(dis->itemData);
    const int first = dis->rcItem.top + (dis->rcItem.bottom - dis->rcItem.top) / 2 - width / 2 - 1;
    CPen pen(PS_SOLID, 1, sample);
    CPen* old = dc->SelectObject(&pen);
    for (int i = 0; i <= width; ++i) {
        dc->MoveTo(4, first + i);
        dc->LineTo(20, first + i);
    }
    dc->SelectObject(old);
}

void CWidthComboBox::OnSelchange()
{
    PostLineComboChange(m_bWithLayerItem, m_pNotifyWnd, ID_WIDTH_COMBO_CHANGED);
}
