/*
 * Turns mouse and key input on the layer rows into a choice, a switch toggle or a colour change,
 * reading and changing the records through KvControlServices. Choose stores the row and a pending
 * flag, then AskOwnerToClose posts ID_CLOSE_DROP_LIST to the combo, which can tell by TakeChoice
 * whether a row was chosen. Esc and a loss of focus post the same command without setting the
 * flag. While the colour dialog is open, m_bColorDialog keeps the loss of focus from closing the
 * list.
 */
#include "controls/ComboListBox.h"

#include "controls/ComboBoxLayer.h"
#include "controls/ControlServices.h"
#include "platform/gdi/DC.h"
#include "platform/win/ColorDialog.h"
#include "platform/win/WinApi.h"

#include <vector>

namespace {

constexpr UINT IDS_TIP_DISPLAY = 24210;
constexpr int kSlotWidth = 16;
// Both ends are inclusive offsets from the row's left edge: 0 to 47 hold the three switches of 16
// pixels, 48 to 63 the swatch, and the text starts at 64.
constexpr int kSwitchSlotsEnd = 47;
constexpr int kColorSlotEnd = 63;
constexpr int kLayerCount = 256;
constexpr COLORREF kUnchanged = 0xFFFFFFFF;

}  // namespace

BEGIN_MESSAGE_MAP(CComboListBox, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CComboListBox::CComboListBox() = default;

CComboListBox::~CComboListBox()
{
    if (m_toolTip.GetSafeHwnd() != nullptr)
        m_toolTip.DestroyWindow();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CComboListBox::PreCreateWindow(CREATESTRUCT& cs)
{
    return CListBox::PreCreateWindow(cs);
}

BOOL CComboListBox::TakeChoice()
{
    // Read and cleared in one step, so a choice is reported once; the next call gives FALSE until
    // Choose runs again.
    const BOOL pending = m_bChoicePending;
    m_bChoicePending = FALSE;
    return pending;
}

void CComboListBox::RenewFont(CFont* fallback)
{
    CFont* source = m_pOwnerCombo != nullptr ? m_pOwnerCombo->GetFont() : nullptr;
    if (source == nullptr)
        source = fallback;
    if (source == nullptr)
        return;
    // The list gets a font of its own built from the description, so it does not depend on how
    // long the source font lives.
    LOGFONTW lf{};
    if (source->GetLogFont(&lf) == 0)
        return;
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(&lf))
        return;
    // Set the new font before the old one goes, so the list never holds a
    // deleted font.
    SetFont(font.get(), TRUE);
    m_pFont = std::move(font);
}

void CComboListBox::CreateToolTips()
{
    if (m_toolTip.GetSafeHwnd() == nullptr && !m_toolTip.Create(this))
        return;
    CRect client;
    GetClientRect(&client);
    const int rowHeight = GetItemHeight(0);
    // A failed GetItemHeight gives LB_ERR (-1), so the test covers that as well as a division by
    // zero. A client height of 100 with rows of 16 gives 6 rows; a partly visible seventh gets no
    // tools.
    const int rows = rowHeight > 0 ? client.Height() / rowHeight : 0;
    CRect first(0, 0, 0, 0);
    if (GetCount() > 0)
        GetItemRect(0, &first);
    UINT_PTR id = 1;
    for (int row = 0; row < rows; ++row) {
        for (int slot = 0; slot < 4; ++slot) {
            // The rectangles belong to places in the window, not to records. With 16-pixel rows
            // starting at 0,0, row 2 slot 1 covers x 16 to 32 and y 32 to 48.
            const CRect tool(first.left + slot * kSlotWidth, first.top + row * rowHeight,
                             first.left + (slot + 1) * kSlotWidth, first.top + (row + 1) * rowHeight);
            CString text;
            text.LoadString(IDS_TIP_DISPLAY + static_cast<UINT>(slot));
            m_toolTip.AddTool(this, text, &tool, id++);
        }
    }
    m_toolTip.Activate(TRUE);
}

BOOL CComboListBox::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && m_pOwnerCombo != nullptr) {
        // Returning TRUE ends the key here, so it is not dispatched to OnKeyDown as well. Without
        // a selected row GetCurSel gives -1, and that is then stored as the chosen row.
        if (msg->wParam == VK_RETURN) {
            Choose(GetCurSel());
            return TRUE;
        }
        if (msg->wParam == VK_ESCAPE) {
            AskOwnerToClose();
            return TRUE;
        }
    }
    if (m_toolTip.GetSafeHwnd() != nullptr)
        m_toolTip.RelayEvent(msg);
    return CListBox::PreTranslateMessage(msg);
}

void CComboListBox::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    mis->itemHeight = static_cast<UINT>(KvControlServices().Scale(16));
}

void CComboListBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // An item number of -1 comes when an empty list is asked to draw its focus; a row without a
    // record has nothing to draw either.
    if (static_cast<int>(dis->itemID) == -1 || dis->itemData == 0)
        return;
    CControlServices& services = KvControlServices();
    const auto* record = reinterpret_cast<const CObject*>(dis->itemData);
    // These offsets are shared by the whole process, so they are set again before a row is drawn.
    services.SetLayerRowOffsets(-2, 0);
    const BOOL highlighted = (dis->itemState & ODS_FOCUS) != 0;
    CDC* dc = CDC::FromHandle(dis->hDC);
    // A negative height asks for a character height, -12 at scale 1.0. A scale below 1/12
    // truncates to 0, which would mean a default size to GDI, so the row is then drawn with the
    // font already in the DC.
    const int height = services.Scale(-12);
    if (height == 0) {
        services.DrawLayerRow(dc, record, dis->rcItem, highlighted, TRUE, FALSE);
        return;
    }
    LOGFONTW lf{};
    if (!m_pFont || m_pFont->GetLogFont(&lf) == 0)
        return;
    lf.lfHeight = height;
    CFont rowFont;
    if (!rowFont.CreateFontIndirect(&lf))
        return;
    CFont* old = dc->SelectObject(&rowFont);
    services.DrawLayerRow(dc, record, dis->rcItem, highlighted, TRUE, FALSE);
    // rowFont is deleted on return and must not be selected in the DC by then.
    dc->SelectObject(old);
}

void CComboListBox::Choose(int row)
{
    m_nChosenRow = row;
    m_bChoicePending = TRUE;
    AskOwnerToClose();
}

void CComboListBox::AskOwnerToClose()
{
    // Posted rather than sent, so the mouse, key or focus handler now running returns before the
    // combo acts on the list.
    if (m_pOwnerCombo != nullptr && m_pOwnerCombo->GetSafeHwnd() != nullptr)
        m_pOwnerCombo->PostMessage(WM_COMMAND, ID_CLOSE_DROP_LIST, 0);
}

void CComboListBox::RepaintRow(int row)
{
    CRect item;
    if (GetItemRect(row, &item) != LB_ERR)
        InvalidateRect(&item, FALSE);
}

void CComboListBox::OnLButtonDown(UINT flags, CPoint point)
{
    BOOL outside = FALSE;
    const int row = static_cast<int>(ItemFromPoint(point, outside));
    // Below the last row: nothing, not even the list's own handling.
    if (outside || row < 0 || row >= GetCount())
        return;
    auto* record = reinterpret_cast<CObject*>(GetItemData(row));
    if (record == nullptr)
        return;
    // Slots count from the row's own left edge, wherever the list's frame
    // puts it.
    CRect item;
    GetItemRect(row, &item);
    const int x = point.x - item.left;
    if (x <= kSwitchSlotsEnd) {
        // The division gives the switch number: x = 20 is slot 1, x = 47 slot 2.
        KvControlServices().ToggleLayerSwitch(record, x / kSlotWidth);
        RepaintRow(row);
        CListBox::OnLButtonDown(flags, point);
    } else if (x <= kColorSlotEnd) {
        ChangeColor(row, record);
    } else {
        // The list's own handling comes first and selects the row; only then is the close
        // requested.
        CListBox::OnLButtonDown(flags, point);
        Choose(row);
    }
}

void CComboListBox::ChangeColor(int row, CObject* record)
{
    CControlServices& services = KvControlServices();
    const COLORREF old = services.GetLayerColor(record);
    const HWND main = services.GetMainWindow();
    // Must be set before DoModal, because the dialog takes the focus and OnKillFocus would
    // otherwise ask the combo to close the list.
    m_bColorDialog = TRUE;
    CColorDialog dialog(old, CC_FULLOPEN | CC_ANYCOLOR, main != nullptr ? CWnd::FromHandle(main) : nullptr);
    if (dialog.DoModal() == IDOK) {
        const COLORREF chosen = dialog.GetColor();
        services.SetLayerColor(record, chosen);
        RepaintRow(row);
        if (main != nullptr) {
            ::PostMessage(main, WM_COMMAND, ID_LAYER_COLOR_CHANGED, 0);
            // The command above follows every OK, but the array goes out only for a different
            // colour and a row that fits its 256 entries. For row 5, entry 5 holds the new colour
            // and the others stay kUnchanged. It must be sent, not posted, since the vector dies
            // at the end of this block.
            if (chosen != old && row < kLayerCount) {
                std::vector<COLORREF> colors(kLayerCount, kUnchanged);
                colors[static_cast<size_t>(row)] = chosen;
                ::SendMessage(main, WM_LAYER_COLORS_CHANGED, reinterpret_cast<WPARAM>(colors.data()), 0);
            }
        }
    }
    m_bColorDialog = FALSE;
    // The modal loop dispatches other messages, so the list window may be gone by now.
    if (GetSafeHwnd() != nullptr)
        SetFocus();
}

void CComboListBox::OnMouseMove(UINT flags, CPoint point)
{
    BOOL outside = FALSE;
    const int row = static_cast<int>(ItemFromPoint(point, outside));
    // The selection follows the mouse; the comparison avoids selecting the same row again on each
    // small move.
    if (!outside && row >= 0 && row != GetCurSel())
        SetCurSel(row);
    CListBox::OnMouseMove(flags, point);
}

void CComboListBox::OnKillFocus(CWnd* newWnd)
{
    CListBox::OnKillFocus(newWnd);
    if (m_bColorDialog || m_pOwnerCombo == nullptr)
        return;
    // A null window means that no window known to this thread takes the focus, which also counts
    // as leaving the list.
    if (newWnd == nullptr || newWnd->GetSafeHwnd() != GetSafeHwnd())
        AskOwnerToClose();
}

void CComboListBox::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Serves keys that reach the window without passing PreTranslateMessage, such as sent
    // messages.
    if (m_pOwnerCombo != nullptr && key == VK_RETURN) {
        Choose(GetCurSel());
        return;
    }
    if (m_pOwnerCombo != nullptr && key == VK_ESCAPE) {
        AskOwnerToClose();
        return;
    }
    CListBox::OnKeyDown(key, repeat, flags);
}
