/*
 * Lets the user change a row's type through a drop-down laid over column 1. A click in WindowProc
 * closes an open combo and BeginTypeEdit may open a new one. The combo is a child of the list, so
 * its notifications return to WindowProc and on to OnTypeSelected, which stores the choice and
 * informs the parent. The combo index, the row's item data and the index into g_typeNames are the
 * same number and must stay in step.
 */
#include "settings/ImportDicList.h"

#include "platform/win/WinApi.h"

namespace {
constexpr UINT IDS_TYPE_MAIN = 25192;
constexpr UINT IDS_TYPE_SUB = 25193;
constexpr int kNameLength = 8;

CString g_typeNames[CImportDicList::kTypeCount] = {L"-----", L"\u4E3B\uFF7A\uFF92\uFF9D\uFF84",
                                                   L"\u526F\uFF7A\uFF92\uFF9D\uFF84"};
}  // namespace

CImportDicList::CImportDicList() = default;

CImportDicList::~CImportDicList()
{
    if (m_pCombo && m_pCombo->GetSafeHwnd() != nullptr)
        m_pCombo->DestroyWindow();
}

CString CImportDicList::GetTypeName(int type)
{
    return type >= 0 && type < kTypeCount ? g_typeNames[type] : CString();
}

void CImportDicList::LoadTypeNames()
{
    const UINT ids[2] = {IDS_TYPE_MAIN, IDS_TYPE_SUB};
    for (int i = 0; i < 2; ++i) {
        CString name;
        // A string that cannot be loaded leaves the present name in place.
        if (name.LoadString(ids[i]))
            g_typeNames[i + 1] = name.Left(kNameLength);
    }
}

void CImportDicList::CloseEditor()
{
    if (!m_pCombo)
        return;
    // Kept until the next edit: the drop-down may be inside its own handler.
    m_pClosedCombo = std::move(m_pCombo);
    m_pClosedCombo->DestroyWindow();
}

int CImportDicList::ReplaceType(int oldType, int newType)
{
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row) {
        if (static_cast<int>(GetItemData(row)) != oldType)
            continue;
        SetItemData(row, static_cast<DWORD_PTR>(newType));
        SetItemText(row, 1, GetTypeName(newType));
    }
    return count;
}

void CImportDicList::OnTypeSelected()
{
    if (m_nEditRow < 0 || !m_pCombo)
        return;
    const int selected = m_pCombo->GetCurSel();
    const int old = static_cast<int>(GetItemData(m_nEditRow));
    if (selected < 0 || selected == old)
        return;
    // Swaps types, so a nonzero type is not doubled. If row A has 1, row B has 2 and the user
    // picks 1 for B, A becomes 2 first and then B becomes 1. Type 0 may repeat, so it is not
    // swapped.
    if (selected != 0)
        ReplaceType(selected, old);
    SetItemData(m_nEditRow, static_cast<DWORD_PTR>(selected));
    SetItemText(m_nEditRow, 1, GetTypeName(selected));
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, kTypeCommand, 0);
    CloseEditor();
}

BOOL CImportDicList::BeginTypeEdit(CPoint point)
{
    if (m_pListFont == nullptr) {
        m_pListFont = GetFont();
        LOGFONT lf{};
        if (m_pListFont != nullptr && m_pListFont->GetLogFont(&lf) && m_font.CreateFontIndirect(&lf))
            SetFont(&m_font);
    }
    const int count = GetItemCount();
    if (count <= 0)
        return FALSE;
    const int first = GetTopIndex();
    CRect firstRect;
    CRect row0;
    GetItemRect(first, &firstRect, LVIR_BOUNDS);
    GetItemRect(0, &row0, LVIR_BOUNDS);
    const int height = row0.Height();
    if (height <= 0)
        return FALSE;
    const int dy = point.y - firstRect.top;
    // Rounds down for points above the first visible row too. With height 16 and dy -1 this gives
    // -16 / 16 = -1, where plain division would give 0 and hit the wrong row.
    const int row = (dy >= 0 ? dy / height : (dy - height + 1) / height) + first;
    if (row < 0 || row >= count)
        return FALSE;
    int left = row0.left;
    int column = -1;
    for (int col = 0; col < GetCols(); ++col) {
        const int width = GetColumnWidth(col);
        if (point.x >= left && point.x <= left + width) {
            column = col;
            break;
        }
        left += width;
    }
    if (column != 1)
        return FALSE;

    const int top = firstRect.top + (row - first) * height;
    // For a drop-down combo the height given at creation includes the opened list, hence 200 and
    // not the row height.
    const CRect cell(left, top, left + GetColumnWidth(1), top + 200);
    m_pClosedCombo.reset();
    auto combo = std::make_unique<CComboBox>();
    if (!combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, cell, this, kTypeCommand))
        return TRUE;
    combo->SetFont(m_font.GetSafeHandle() != nullptr ? &m_font : GetFont());
    LoadTypeNames();
    // Stops at the first empty name instead of skipping it, which would shift the later indexes
    // away from their types.
    for (int type = 0; type < kTypeCount && !g_typeNames[type].IsEmpty(); ++type)
        combo->AddString(g_typeNames[type]);
    const int current = static_cast<int>(GetItemData(row));
    if (current > 0)
        combo->SetCurSel(current);
    combo->SetItemHeight(-1, 14);
    // Row and combo are set before the list drops and takes the focus, as OnTypeSelected needs
    // both.
    m_nEditRow = row;
    m_pCombo = std::move(combo);
    m_pCombo->ShowDropDown(TRUE);
    m_pCombo->SetFocus();
    return TRUE;
}

LRESULT CImportDicList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN) {
        CloseEditor();
        if (BeginTypeEdit(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
            return 0;
    } else if (message == WM_COMMAND && LOWORD(wParam) == kTypeCommand &&
               (HIWORD(wParam) == CBN_SELCHANGE || HIWORD(wParam) == CBN_KILLFOCUS ||
                HIWORD(wParam) == CBN_SELENDOK)) {
        // One choice can raise several of these notifications; after the first is taken the combo
        // is closed and the rest do nothing.
        OnTypeSelected();
        return 0;
    }
    return CListCtrlEx::WindowProc(message, wParam, lParam);
}
