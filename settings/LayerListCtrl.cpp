/*
 * Runs the layer list: mouse clicks are turned into a row and a column, which either flip a switch
 * of the row's record at once or open an editor over the cell. An editor reports its end as a
 * WM_COMMAND message, and EndEdit then moves its value into the record. Drawing reads the same
 * records, which the list reaches through the item data and does not delete. One editor is open at
 * a time, and a closed one stays allocated until the next is opened or the list goes.
 */
#include "settings/LayerListCtrl.h"

#include "controls/ControlServices.h"
#include "controls/StyleComboBox.h"
#include "controls/WidthComboBox.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"
#include "platform/win/ColorDialog.h"
#include "platform/win/ComboBox.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/LayerTable.h"
#include "settings/SettingsHost.h"

namespace {
constexpr int kNameLimit = 20;
constexpr int kSlotWidth = 16;
constexpr UINT IDS_LINE_STYLE_FIRST = 24202;
}  // namespace

CLayerListCtrl::CLayerListCtrl() = default;

// Only windows still open need destroying here; Retire has already destroyed the window of
// m_pClosedEditor, and the smart pointers free the objects.
CLayerListCtrl::~CLayerListCtrl()
{
    for (CWnd* editor : {static_cast<CWnd*>(m_pStyleEdit.get()), static_cast<CWnd*>(m_pWidthEdit.get()),
                         static_cast<CWnd*>(m_pNameEdit.get())})
        if (editor && editor->GetSafeHwnd() != nullptr)
            editor->DestroyWindow();
}

// The row is redrawn because the editor covered one of its cells and the record may have a new
// value.
void CLayerListCtrl::Retire(std::unique_ptr<CWnd> editor)
{
    editor->DestroyWindow();
    m_pClosedEditor = std::move(editor);
    RedrawItems(m_nEditRow, m_nEditRow);
}

// Gives null for a row outside the list, which lets EndEdit drop the value if the edited row no
// longer exists.
CLayerTable* CLayerListCtrl::GetRecord(int row) const
{
    if (row < 0 || row >= GetItemCount())
        return nullptr;
    return reinterpret_cast<CLayerTable*>(GetItemData(row));
}

// A null combo box or an absent value gives -1, which SetCurSel takes as no selection.
int CLayerListCtrl::FindItemData(const CComboBox* combo, DWORD_PTR value)
{
    for (int i = 0; combo != nullptr && i < combo->GetCount(); ++i)
        if (combo->GetItemData(i) == value)
            return i;
    return -1;
}

BOOL CLayerListCtrl::EndEdit()
{
    // Each editor is taken out first: destroying it takes its focus away,
    // and that reports the close once more.
    if (m_pStyleEdit) {
        std::unique_ptr<CStyleComboBox> edit = std::move(m_pStyleEdit);
        const int sel = edit->GetCurSel();
        // With nothing selected the record keeps its old style.
        if (CLayerTable* record = GetRecord(m_nEditRow); record && sel >= 0)
            record->SetStyle(static_cast<int>(edit->GetItemData(sel)));
        Retire(std::move(edit));
        return TRUE;
    }
    if (m_pWidthEdit) {
        std::unique_ptr<CWidthComboBox> edit = std::move(m_pWidthEdit);
        const int sel = edit->GetCurSel();
        // Unlike the style, which comes from the item data, the width is the list position itself:
        // position 0 stores 0, which DrawItem shows as 1.
        if (CLayerTable* record = GetRecord(m_nEditRow); record && sel >= 0)
            record->SetWidth(sel);
        Retire(std::move(edit));
        return TRUE;
    }
    if (!m_pNameEdit)
        return FALSE;
    std::unique_ptr<CLayerNameEdit> edit = std::move(m_pNameEdit);
    CString name;
    edit->GetWindowText(name);
    if (CLayerTable* record = GetRecord(m_nEditRow)) {
        record->SetName(name);
        // DrawItem paints from the record; this keeps the item's own text equal to it.
        SetItemText(m_nEditRow, 0, name);
    }
    Retire(std::move(edit));
    return TRUE;
}

namespace {
// The list of a line-style or line-width editor over the cell, open.
template <class COMBO>
std::unique_ptr<COMBO> OpenComboEditor(CWnd* list, const CRect& cell, UINT id)
{
    auto combo = std::make_unique<COMBO>(FALSE);
    // For a drop-down combo box the height includes the opened list, hence 200 pixels rather than
    // the cell's height.
    const CRect area(cell.left, cell.top, cell.right, cell.top + 200);
    if (!combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS
                           | CBS_DROPDOWNLIST,
                       area, list, id))
        return nullptr;
    combo->Initialize();
    return combo;
}

void ShowComboEditor(CComboBox& combo)
{
    // Index -1 addresses the closed selection field, not the list rows. A scale of 1.5 gives 21
    // pixels.
    combo.SetItemHeight(-1, static_cast<UINT>(14 * GetSettingsUiScale()));
    combo.ShowDropDown(TRUE);
    combo.SetFocus();
}
}  // namespace

void CLayerListCtrl::BeginStyleEdit(const CRect& cell, const CLayerTable* record)
{
    // OnLButtonDown gets here only when EndEdit found no editor open, so the previously closed one
    // can now be deleted.
    m_pClosedEditor.reset();
    auto combo = OpenComboEditor<CStyleComboBox>(this, cell, kStyleEditorId);
    if (!combo)
        return;
    combo->SetCurSel(FindItemData(combo.get(), record->GetStyle()));
    // The member is set before the focus moves, so a close reported from then on finds the editor
    // in EndEdit.
    m_pStyleEdit = std::move(combo);
    ShowComboEditor(*m_pStyleEdit);
}

void CLayerListCtrl::BeginWidthEdit(const CRect& cell, const CLayerTable* record)
{
    m_pClosedEditor.reset();
    auto combo = OpenComboEditor<CWidthComboBox>(this, cell, kWidthEditorId);
    if (!combo)
        return;
    // A stored width outside the list selects nothing, and closing without a
    // choice keeps it.
    const int width = record->GetWidth();
    combo->SetCurSel(width < combo->GetCount() ? width : -1);
    m_pWidthEdit = std::move(combo);
    ShowComboEditor(*m_pWidthEdit);
}

void CLayerListCtrl::BeginNameEdit(const CRect& cell, CLayerTable* record)
{
    m_pClosedEditor.reset();
    auto edit = std::make_unique<CLayerNameEdit>();
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell, this, 0))
        return;
    edit->SetFont(GetFont());
    edit->SetWindowText(record->GetName());
    // The limit applies to typing, not to text set by the program, so a longer stored name is
    // still shown whole.
    edit->LimitText(kNameLimit);
    // Selects the whole name, so that typing replaces it.
    edit->SetSel(0, -1);
    m_pNameEdit = std::move(edit);
    m_pNameEdit->SetFocus();
}

// Works out the cell from the first visible row's rectangle and the column widths, then acts on
// it. Opening or closing an editor returns FALSE, because the default handling of the click could
// take the focus from the new editor.
BOOL CLayerListCtrl::OnLButtonDown(CPoint point)
{
    // Cleared on each click, so a double-click after a click elsewhere copies no switch. The
    // second press of a double-click arrives as WM_LBUTTONDBLCLK and leaves the value of the first
    // press in place.
    m_nLastToggle = 0;
    const int count = GetItemCount();
    if (count <= 0)
        return TRUE;
    const int first = GetTopIndex();
    CRect firstRect;
    GetItemRect(first, &firstRect, LVIR_BOUNDS);
    const int height = firstRect.Height();
    if (height <= 0)
        return TRUE;
    // With rows 20 pixels high, dy = -1 gives (-1 - 20 + 1) / 20 = -1, where plain division would
    // give 0 and hit the first visible row.
    const int dy = point.y - firstRect.top;
    // Floor, so a point above the first row is no row at all.
    const int row = (dy >= 0 ? dy / height : (dy - height + 1) / height) + first;
    if (row < 0 || row >= count)
        return TRUE;

    int column = -1;
    int left = firstRect.left;
    for (int col = 0; col < 4; ++col) {
        const int width = GetColumnWidth(col);
        // Both edges count, so a point on the border of two columns belongs to the left one.
        if (point.x >= left && point.x <= left + width) {
            column = col;
            break;
        }
        left += width;
    }
    CLayerTable* record = GetRecord(row);
    if (column < 0 || record == nullptr)
        return TRUE;

    // A click that closes an editor does nothing else; the next click is needed to open another
    // cell.
    if (EndEdit())
        return FALSE;

    // EndEdit stores into this row, so it must be set before an editor opens.
    m_nEditRow = row;
    const int top = firstRect.top + (row - first) * height;
    const CRect cell(left, top, left + GetColumnWidth(column), top + height);
    switch (column) {
    case 0:
        BeginNameEdit(cell, record);
        return FALSE;
    case 2:
        BeginStyleEdit(cell, record);
        return FALSE;
    case 3:
        BeginWidthEdit(cell, record);
        return FALSE;
    case 1: {
        // At offset 35 the slot is 35 / 16 = 2, the print switch. Offsets from 64 on change
        // nothing.
        const int slot = (point.x - left) / kSlotWidth;
        if (slot == 0) {
            // The new value is remembered for OnLButtonDblClk, and passing TRUE has the record
            // tell the main window.
            m_bLastToggleValue = !record->IsDisplayed();
            record->SetDisplay(m_bLastToggleValue, TRUE);
            m_nLastToggle = 1;
        } else if (slot == 1) {
            m_bLastToggleValue = !record->IsLocked();
            record->SetLock(m_bLastToggleValue, TRUE);
            m_nLastToggle = 2;
        } else if (slot == 2) {
            m_bLastToggleValue = !record->IsPrinted();
            record->SetPrint(m_bLastToggleValue, TRUE);
            m_nLastToggle = 3;
        } else if (slot == 3) {
            // This slot leaves m_nLastToggle at 0, so a double-click on the colour does not spread
            // it to other layers.
            CColorDialog dialog(record->GetColor(), CC_FULLOPEN | CC_ANYCOLOR,
                                CWnd::FromHandle(GetSettingsMainWindow()));
            if (dialog.DoModal() == IDOK)
                record->SetColor(dialog.GetColor());
            SetFocus();
        }
        InvalidateRect(&cell, FALSE);
        return TRUE;
    }
    default:
        return TRUE;
    }
}

// Copies the value the first press produced rather than flipping each row, so all layers end up
// alike. Records that already have the value send no message.
void CLayerListCtrl::OnLButtonDblClk()
{
    if (m_nLastToggle == 0)
        return;
    CWaitCursor wait;
    for (int row = 0; row < GetItemCount(); ++row) {
        CLayerTable* record = GetRecord(row);
        if (record == nullptr)
            continue;
        if (m_nLastToggle == 1)
            record->SetDisplay(m_bLastToggleValue, TRUE);
        else if (m_nLastToggle == 2)
            record->SetLock(m_bLastToggleValue, TRUE);
        else
            record->SetPrint(m_bLastToggleValue, TRUE);
    }
    Invalidate(FALSE);
}

LRESULT CLayerListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        // The casts to short keep the sign, since mouse coordinates can be negative.
        if (!OnLButtonDown(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
            return 0;
        break;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk();
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The editor sits at a fixed place in the window and would no longer cover its row after
        // scrolling.
        EndEdit();
        break;
    case WM_COMMAND:
        // These come from the editors when they lose the focus. A repeated report finds no editor,
        // and EndEdit then does nothing.
        if (LOWORD(wParam) == CLayerNameEdit::kClosedCommand || LOWORD(wParam) == ID_LINE_STYLE_KILLFOCUS
            || LOWORD(wParam) == ID_LINE_WIDTH_KILLFOCUS) {
            EndEdit();
            return 0;
        }
        break;
    default:
        break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}

void CLayerListCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    const int row = static_cast<int>(dis->itemID);
    const CLayerTable* record = GetRecord(row);
    if (static_cast<int>(dis->itemID) < 0 || record == nullptr)
        return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    const CRect rect(dis->rcItem);
    // CLayerTable::DrawItem chooses its colours from the device's background colour, so it is set
    // first and put back at the end.
    const COLORREF oldBack = dc->SetBkColor(GetSysColor(COLOR_WINDOW));
    int widths[4];
    int lefts[4];
    int x = rect.left;
    for (int col = 0; col < 4; ++col) {
        lefts[col] = x;
        widths[col] = GetColumnWidth(col);
        x += widths[col];
    }
    auto text = [&](int col, int from, const CString& s) {
        const CRect clip(from, rect.top, lefts[col] + widths[col], rect.bottom);
        dc->ExtTextOut(from, rect.top + 2, ETO_CLIPPED, &clip, s, static_cast<UINT>(s.GetLength()), nullptr);
    };

    // The layer row paints the window colour up to the row's end.
    const RECT state{lefts[1], rect.top, rect.right, rect.bottom};
    // This comes before the style and width columns, as it fills everything to the right of the
    // name and would wipe them out. The name cell lies outside and is filled separately below.
    record->DrawItem(dc, state, FALSE, FALSE, FALSE);

    CString name;
    name.Format(L"%d.%s", static_cast<int>(record->GetLayerNo()), static_cast<const wchar_t*>(record->GetName()));
    CBrush window(GetSysColor(COLOR_WINDOW));
    const RECT nameCell{lefts[0], rect.top, lefts[0] + widths[0], rect.bottom};
    dc->FillRect(&nameCell, &window);
    text(0, lefts[0] + 2, name);

    // The sample in the layer's dash pattern, from the program's pens.
    CPen* oldPen = KvControlServices().SelectLineStylePen(dc, record->GetStyle(), RGB(0, 0, 0));
    const int middle = rect.top + rect.Height() / 2;
    dc->MoveTo(lefts[2] + 4, middle);
    dc->LineTo(lefts[2] + 80, middle);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    dc->SelectObject(&black);
    CString styleName;
    styleName.LoadString(IDS_LINE_STYLE_FIRST + record->GetStyle());
    text(2, lefts[2] + 84, styleName);

    const int w = record->GetWidth();
    // Centres w + 1 lines. With w = 3 in a row from 0 to 20, firstY is 10 - 1 - 1 = 8, the lines
    // are 8 to 11 and the label reads 4.
    const int firstY = rect.top + rect.Height() / 2 - w / 2 - 1;
    for (int i = 0; i <= w; ++i) {
        dc->MoveTo(lefts[3] + 4, firstY + i);
        dc->LineTo(lefts[3] + 20, firstY + i);
    }
    CString widthText;
    widthText.Format(L"%d", w + 1);
    text(3, lefts[3] + 24, widthText);
    // Brings back the pen from before both selections, and must run before black is destroyed.
    dc->SelectObject(oldPen);
    dc->SetBkColor(oldBack);
}
