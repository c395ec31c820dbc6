#include "controls/StyleComboBox.h"

#include "controls/ControlServices.h"
#include "controls/LineComboItem.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_LAYER_ITEM = 24200;
constexpr UINT IDS_FIRST_STYLE = 24202;
constexpr int kStyleCount = 8;
constexpr int kTextStart = 82;

}  // namespace

BEGIN_MESSAGE_MAP(CStyleComboBox, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelchange)
END_MESSAGE_MAP()

CStyleComboBox::CStyleComboBox(BOOL withLayerItem) : m_bWithLayerItem(withLayerItem) {}

CStyleComboBox::~CStyleComboBox() = default;

void CStyleComboBox::Initialize()
{
    ApplyLineComboFont(*this, m_font);
    CString text;
    if (m_bWithLayerItem) {
        text.LoadString(IDS_LAYER_ITEM);
        SetItemData(AddString(text), 0);
    }
    for (int style = 0; style < kStyleCount; ++style) {
        text.LoadString(IDS_FIRST_STYLE + static_cast<UINT>(style));
        SetItemData(AddString(text), static_cast<DWORD_PTR>(style));
    }
    SetItemHeight(-1, static_cast<UINT>(KvControlServices().Scale(14)));
    SetCurSel(0);
}

void CStyleComboBox::SetLayerStyle(int style)
{
    if (GetCount() == 0)
        return;
    SetItemData(0, static_cast<DWORD_PTR>(style));
    if (GetCurSel() == 0)
        Invalidate();
}

void CStyleComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    mis->itemHeight = static_cast<UINT>(KvControlServices().Scale(14));
}

void CStyleComboBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (static_cast<int>(dis->itemID) < 0)
        return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    CString text;
    GetLBText(static_cast<int>(dis->itemID), text);
    const COLORREF sample = DrawLineComboText(dc, *dis, dis->rcItem.left + kTextStart, text);

    // The sample starts at the control's own left edge, not the item's.
    const int y = dis->rcItem.top + (dis->rcItem.bottom - dis->rcItem.top) / 2;
    CPen* old = KvControlServices().SelectLineStylePen(dc, static_cast<int>(dis->itemData), sample);
    dc->MoveTo(4, y);
    dc->LineTo(80, y);
    dc->SelectObject(old);
}

void CStyleComboBox::OnSelchange()
{
    if (!m_bWithLayerItem)
        return;
    const HWND target = m_pNotifyWnd != nullptr ? m_pNotifyWnd->GetSafeHwnd() : KvControlServices().GetMainWindow();
    if (target != nullptr)
        ::PostMessage(target, WM_COMMAND, ID_STYLE_COMBO_CHANGED, 0);
}

LRESULT CStyleComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
    if (message == WM_KILLFOCUS) {
        CWnd* parent = GetParent();
        if (parent != nullptr)
            parent->SendMessage(WM_COMMAND, ID_LINE_STYLE_KILLFOCUS, 0);
    }
    return result;
}
