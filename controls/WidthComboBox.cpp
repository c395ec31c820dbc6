#include "controls/WidthComboBox.h"

#include "controls/ControlServices.h"
#include "controls/LineComboItem.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_LAYER_ITEM = 24200;
constexpr int kWidthCount = 10;
constexpr int kTextStart = 22;

}  // namespace

BEGIN_MESSAGE_MAP(CWidthComboBox, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelchange)
END_MESSAGE_MAP()

CWidthComboBox::CWidthComboBox(BOOL withLayerItem) : m_bWithLayerItem(withLayerItem) {}

CWidthComboBox::~CWidthComboBox() = default;

void CWidthComboBox::Initialize()
{
    ApplyLineComboFont(*this, m_font);
    CString text;
    if (m_bWithLayerItem) {
        text.LoadString(IDS_LAYER_ITEM);
        SetItemData(AddString(text), 0);
    }
    for (int i = 0; i < kWidthCount; ++i) {
        text.Format(L"%d", i + 1);
        SetItemData(AddString(text), static_cast<DWORD_PTR>(i));
    }
    SetItemHeight(-1, static_cast<UINT>(KvControlServices().Scale(14)));
    SetCurSel(0);
}

void CWidthComboBox::SetLayerWidth(int width)
{
    if (GetCount() == 0)
        return;
    SetItemData(0, static_cast<DWORD_PTR>(width));
    if (GetCurSel() == 0)
        Invalidate();
}

BOOL CWidthComboBox::PreTranslateMessage(MSG* msg)
{
    return CComboBox::PreTranslateMessage(msg);
}

void CWidthComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    mis->itemHeight = static_cast<UINT>(KvControlServices().Scale(14));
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
    if (!m_bWithLayerItem)
        return;
    const HWND target = m_pNotifyWnd != nullptr ? m_pNotifyWnd->GetSafeHwnd() : KvControlServices().GetMainWindow();
    if (target != nullptr)
        ::PostMessage(target, WM_COMMAND, ID_WIDTH_COMBO_CHANGED, 0);
}

LRESULT CWidthComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
    if (message == WM_KILLFOCUS) {
        CWnd* parent = GetParent();
        if (parent != nullptr)
            parent->SendMessage(WM_COMMAND, ID_LINE_WIDTH_KILLFOCUS, 0);
    }
    return result;
}
