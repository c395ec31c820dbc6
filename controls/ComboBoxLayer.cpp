/*
 * Shows the chosen layer in a closed combo and offers the others in a separate popup list box
 * instead of the native drop-down. CreateDropList builds the popup from m_pLayerList, mouse clicks
 * and Alt+Down open it, and OnCloseDropList takes over the choice and tells the dialog or main
 * window. The selection lives in m_nCurIndex, which is also the position in the layer list and
 * what DrawItem paints. The layer list must be set before CreateDropList, the only place that
 * fills the rows.
 */
#include "controls/ComboBoxLayer.h"

#include "controls/ControlServices.h"
#include "controls/PopupCloseStamp.h"
#include "outside/entcore/Entity.h"
#include "platform/core/ObList.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_HIDDEN_LAYER_CHOSEN = 25098;
constexpr int kWidth = 220;
constexpr int kHeight = 20;
constexpr int kDefaultDropHeight = 100;

}  // namespace

BEGIN_MESSAGE_MAP(CComboBoxLayer, CComboBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CREATE()
    ON_COMMAND(ID_CLOSE_DROP_LIST, OnCloseDropList)
END_MESSAGE_MAP()

CComboBoxLayer::CComboBoxLayer() = default;

CComboBoxLayer::~CComboBoxLayer()
{
    if (m_dropList.GetSafeHwnd() != nullptr)
        m_dropList.DestroyWindow();
}

void CComboBoxLayer::SetItemDrawOffsets(int textOffset, int iconOffset)
{
    KvControlServices().SetLayerRowOffsets(textOffset, iconOffset);
}

// Gives null without a list or for an index outside it, so an unset selection of -1 needs no check
// by the caller.
CObject* CComboBoxLayer::GetRecord(int index) const
{
    if (m_pLayerList == nullptr || index < 0 || index >= m_pLayerList->GetCount())
        return nullptr;
    POSITION pos = m_pLayerList->FindIndex(index);
    return pos != nullptr ? m_pLayerList->GetAt(pos) : nullptr;
}

BOOL CComboBoxLayer::CreateDropList(int width, int height)
{
    // Needs the combo's own window and works once; a second call returns FALSE and leaves the
    // existing list as it is.
    if (GetSafeHwnd() == nullptr || m_dropList.GetSafeHwnd() != nullptr)
        return FALSE;
    const DWORD style = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    if (!m_dropList.CreateEx(0, L"LISTBOX", L"", style, CRect(0, 0, 10, 10), this, 0))
        return FALSE;
    m_dropList.SetOwnerCombo(this);
    m_dropList.SetOwner(this);
    m_dropList.SetFont(GetFont(), FALSE);
    m_dropList.RenewFont(nullptr);
    // A popup is no child of the combo, so it is not asked for its height.
    m_dropList.SetItemHeight(0, static_cast<UINT>(KvControlServices().Scale(16)));

    if (m_pLayerList != nullptr) {
        for (POSITION pos = m_pLayerList->GetHeadPosition(); pos != nullptr;) {
            CObject* record = m_pLayerList->GetNext(pos);
            if (record == nullptr)
                continue;
            const int row = m_dropList.AddString(KvControlServices().GetLayerName(record));
            m_dropList.SetItemDataPtr(row, record);
        }
    }
    if (m_nCurIndex >= 0)
        m_dropList.SetCurSel(m_nCurIndex);

    // A width below 1 means as wide as the combo's client area, and a height of 0 or less means
    // the default of 100.
    if (width < 1) {
        CRect client;
        GetClientRect(&client);
        width = client.Width();
    }
    m_nDropListWidth = width;
    m_nDropListHeight = height > 0 ? height : kDefaultDropHeight;
    // The tips cover the rows the list shows at its opened size.
    m_dropList.SetWindowPos(nullptr, 0, 0, m_nDropListWidth, m_nDropListHeight,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_dropList.CreateToolTips();

    SetItemHeight(-1, static_cast<UINT>(KvControlServices().Scale(14)));
    // Row 0 is selected at the end, so a caller wanting another layer must call SetCurSel after
    // this.
    SetCurSel(0);
    return TRUE;
}

// Records the index and repaints, without a range check. It neither changes the current layer nor
// sends a command; that happens only when a choice is made in the list.
int CComboBoxLayer::SetCurSel(int index)
{
    m_nCurIndex = index;
    if (m_dropList.GetSafeHwnd() != nullptr) {
        m_dropList.SetCurSel(index);
        m_dropList.Invalidate();
    }
    if (GetSafeHwnd() != nullptr)
        Invalidate();
    return index;
}

BOOL CComboBoxLayer::IsDropListVisible() const
{
    return m_dropList.GetSafeHwnd() != nullptr && m_dropList.IsWindowVisible();
}

void CComboBoxLayer::ShowDropList()
{
    if (m_dropList.GetSafeHwnd() == nullptr)
        return;
    CWnd* parent = GetParent();
    // The parent's font is fetched at each opening, so a change since the last one is picked up.
    m_dropList.RenewFont(parent != nullptr ? parent->GetFont() : nullptr);
    CRect window;
    // Screen coordinates are needed because the list is a popup: a combo whose bottom edge is at
    // 120 gets its list at 121.
    GetWindowRect(&window);
    ::SetWindowPos(m_dropList.GetSafeHwnd(), HWND_NOTOPMOST, window.left, window.bottom + 1, m_nDropListWidth,
                   m_nDropListHeight, SWP_SHOWWINDOW);
    m_dropList.SetFocus();
    // The list takes the focus; the frame's caption stays active.
    if (CWnd* top = GetTopLevelParent()) {
        top->SendMessage(WM_NCACTIVATE, TRUE);
        top->SendMessage(WM_SETREDRAW, TRUE);
    }
    // Makes sure a row is selected when the list opens.
    if (m_dropList.GetChosenRow() == -1)
        m_dropList.SetCurSel(0);
}

void CComboBoxLayer::ToggleDropList()
{
    if (IsDropListVisible())
        m_dropList.ShowWindow(SW_HIDE);
    else
        ShowDropList();
}

// The base class is not called, which keeps the native drop-down from opening.
void CComboBoxLayer::OnLButtonDown(UINT, CPoint)
{
    ToggleDropList();
}

// The second press of a quick pair arrives as a double click, so without this handler it would not
// toggle the list.
void CComboBoxLayer::OnLButtonDblClk(UINT, CPoint)
{
    ToggleDropList();
}

void CComboBoxLayer::FitSize()
{
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetItemDrawOffsets(0, 0);
}

// A combo from a dialog template already exists when it is attached and gets no WM_CREATE here, so
// the size has to be fitted at this point too.
void CComboBoxLayer::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    FitSize();
}

int CComboBoxLayer::OnCreate(LPCREATESTRUCT cs)
{
    if (CComboBox::OnCreate(cs) == -1)
        return -1;
    FitSize();
    return 0;
}

BOOL CComboBoxLayer::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_LEFT || msg->wParam == VK_UP || msg->wParam == VK_RIGHT || msg->wParam == VK_DOWN)) {
        // The closed combo never steps through the layers.
        Invalidate();
        return TRUE;
    }
    // Alt+Down arrives as a system key, so the arrow check above does not catch it.
    if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_DOWN) {
        ShowDropList();
        return TRUE;
    }
    return CComboBox::PreTranslateMessage(msg);
}

void CComboBoxLayer::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    mis->itemHeight = static_cast<UINT>(KvControlServices().Scale(14));
}

void CComboBoxLayer::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CControlServices& services = KvControlServices();
    services.SetLayerRowOffsets(0, 1);
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect client;
    GetClientRect(&client);
    RECT rect = dis->rcItem;
    // Widens the area to the full client height so that no strip of the closed field is left
    // unpainted.
    rect.top = 0;
    rect.bottom = client.bottom > 0 ? client.bottom : dis->rcItem.bottom;

    const BOOL disabled = !IsWindowEnabled();
    const COLORREF oldBackground = dc->SetBkColor(GetSysColor(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
    CBrush window(GetSysColor(COLOR_WINDOW));
    dc->FillRect(&rect, &window);

    // The row comes from m_nCurIndex and not from the item in the draw request, since the layers
    // are held in the popup list.
    const CObject* record = m_nCurIndex >= 0 ? GetRecord(m_nCurIndex) : nullptr;
    CWnd* parent = GetParent();
    CFont* font = parent != nullptr ? parent->GetFont() : nullptr;
    if (record != nullptr && font != nullptr) {
        CFont* old = dc->SelectObject(font);
        services.DrawLayerRow(dc, record, rect, FALSE, TRUE, disabled);
        // The device context is only lent for this call, so its font and background colour are put
        // back.
        dc->SelectObject(old);
    }
    dc->SetBkColor(oldBackground);
}

void CComboBoxLayer::OnCloseDropList()
{
    // A close command that arrives when the list is already hidden ends here, so nobody is
    // notified twice for one opening.
    if (!IsDropListVisible())
        return;
    CControlServices& services = KvControlServices();
    BOOL hidden = FALSE;
    // Closing without a choice skips this block and leaves m_nCurIndex and the current layer as
    // they were.
    if (m_dropList.TakeChoice()) {
        m_nCurIndex = m_dropList.GetChosenRow();
        // Only the style bar's combo stands for the current layer; a dialog
        // keeps the choice until it is confirmed.
        if (m_pNotifyWnd == nullptr && m_nCurIndex >= 0)
            CEntity::SetCurrentLayer(static_cast<WORD>(m_nCurIndex));
        if (m_nCurIndex >= 0) {
            const CObject* record = GetRecord(m_nCurIndex);
            hidden = record != nullptr && !services.IsLayerDisplayed(record);
            // The dialog that set m_pNotifyWnd gets the change command, otherwise the main window
            // does.
            const HWND target = m_pNotifyWnd != nullptr ? m_pNotifyWnd->GetSafeHwnd() : services.GetMainWindow();
            if (target != nullptr)
                ::PostMessage(target, WM_COMMAND, ID_LAYER_COMBO_CHANGED, 0);
        }
    }
    Invalidate();
    // Hidden before the message box, so that the popup does not stay open behind it.
    m_dropList.ShowWindow(SW_HIDE);
    // The box runs its own message loop, so the change command posted above can be handled while
    // it is open. The closed command is posted only after it is dismissed.
    if (hidden)
        AfxMessageBox(IDS_HIDDEN_LAYER_CHOSEN, MB_OK);
    if (const HWND main = services.GetMainWindow())
        ::PostMessage(main, WM_COMMAND, ID_POPUP_LIST_CLOSED, 0);
    SetPopupClosedStamp();
}
