/*
 * Fills an owner-drawn combo box and turns a user's choice into a window message. InitControl
 * prepares font and pictures; then FillPages lists a page table, or FillPageKinds switches the
 * control to kinds for good. Both store a picture index as item data, which DrawItem uses to
 * choose the image. In page mode the item index is the page number less one, and UpdatePageItem
 * and OnSelchange both depend on that.
 */
#include "document/PageComboBox.h"

#include "common/AppShell.h"
#include "document/DocumentMessages.h"
#include "document/MainWindowLink.h"
#include "document/MemPageInfo.h"
#include "document/PageList.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ObList.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinApi.h"
#include "resources/ids/document.h"

namespace {
constexpr int kKindCount = 8;
constexpr int kEmptyIcon = 20;

// The cast cuts toward zero: at scale 1.25, 21 gives 26.25 and so 26, while -12 gives -15.
int ComboScaled(double size) { return static_cast<int>(size * KvAppShell().GetScreenScale()); }

HWND PageComboMainWindow()
{
    // The registered window comes first; the framework's main window is only the fallback.
    if (HWND h = GetDocumentMainWindow())
        return h;
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageComboBox, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelchange)
END_MESSAGE_MAP()

CPageComboBox::CPageComboBox() = default;

CPageComboBox::~CPageComboBox() = default;

void CPageComboBox::InitControl()
{
    CWnd* parent = GetParent();
    CFont* font = parent != nullptr ? parent->GetFont() : nullptr;
    if (font != nullptr && font->GetSafeHandle() != nullptr) {
        LOGFONTW lf{};
        font->GetLogFont(&lf);
        // A negative height asks GDI for character height rather than cell height.
        lf.lfHeight = ComboScaled(-12);
        // Releases the font of an earlier InitControl so that a new one can be attached.
        m_Font.DeleteObject();
        if (m_Font.CreateFontIndirect(&lf))
            SetFont(&m_Font);
    }
    // Index -1 addresses the selection field, not the list items.
    SetItemHeight(-1, static_cast<UINT>(ComboScaled(21)));
    if (m_ImageList.GetSafeHandle() == nullptr)
        m_ImageList.Create(CPageList::kPageBitmap, 16, 1, RGB(0, 255, 0));
}

int CPageComboBox::AddStringRes(UINT id)
{
    CString text;
    if (!text.LoadString(id))
        return -1;
    const int index = AddString(text);
    // Folds every negative combo box error, such as CB_ERRSPACE (-2), into -1.
    return index >= 0 ? index : -1;
}

int CPageComboBox::GetPageItemIcon(const CPageInfo& info)
{
    // Marking overrides the kind. Otherwise kind 3 gives picture 3, or 13 with m_bMarkerA set.
    if (info.m_bMarking != 0)
        return 21;
    return info.pageKind + (info.m_bMarkerA != 0 ? 10 : 0);
}

void CPageComboBox::FillPages(const CString& path, CObList* table, BOOL force)
{
    // Only the path is compared, so a changed table for the same path needs force.
    if (!force && path.CompareNoCase(m_strPath) == 0)
        return;
    m_strPath = path;
    m_pPageTable = table;
    ResetContent();
    if (table == nullptr || table->IsEmpty())
        return;
    CString empty;
    empty.LoadString(IDS_EMPTY_PAGE);
    int n = 1;
    // Unread pages also take an item and a number, which keeps later pages at their own index.
    for (POSITION pos = table->GetHeadPosition(); pos != nullptr; ++n) {
        const auto* entry = static_cast<const CMemPageInfo*>(table->GetNext(pos));
        CString text;
        int icon = kEmptyIcon;
        if (entry->m_bValid != 0) {
            const CPageInfo& info = entry->m_PageInfo;
            if (info.m_strDeviceCode.IsEmpty())
                text.Format(L"%d.%s", n, info.m_strPageName.GetString());
            else
                text.Format(L"%d.[%s] %s", n, info.m_strDeviceCode.GetString(), info.m_strPageName.GetString());
            icon = GetPageItemIcon(info);
        } else {
            text.Format(L"%d.%s", n, empty.GetString());
        }
        const int index = AddString(text);
        if (index >= 0)
            SetItemData(index, static_cast<DWORD_PTR>(icon));
    }
}

void CPageComboBox::UpdatePageItem(int page, const CPageInfo& info)
{
    if (page < 1 || page > GetCount())
        return;
    CString text;
    text.Format(L"%d.%s", page, info.m_strPageName.GetString());
    const int selected = GetCurSel();
    // The new item goes in front of the old one. For page 3 it is inserted at index 2, the old
    // item moves to 3, and DeleteString(3) removes it.
    const int index = InsertString(page - 1, text);
    if (index < 0)
        return;
    SetItemData(index, static_cast<DWORD_PTR>(GetPageItemIcon(info)));
    DeleteString(static_cast<UINT>(page));
    // Deleting the selected item loses the selection, so it is set again on the replacement.
    // SetCurSel sends no CBN_SELCHANGE, so no page change is requested.
    if (page == selected + 1)
        SetCurSel(index);
}

void CPageComboBox::FillPageKinds()
{
    m_bPageKindMode = TRUE;
    int index = AddStringRes(IDS_PAGE_NO_KIND);
    if (index >= 0)
        SetItemData(index, kEmptyIcon);
    for (int kind = 0; kind < kKindCount; ++kind) {
        index = AddStringRes(IDS_PAGE_FIRST_KIND + static_cast<UINT>(kind));
        if (index >= 0)
            SetItemData(index, static_cast<DWORD_PTR>(kind));
    }
}

void CPageComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = static_cast<UINT>(ComboScaled(16)); }

void CPageComboBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // Windows passes an item ID of -1 when there is no item to draw.
    if (static_cast<int>(dis->itemID) < 0)
        return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect rect(dis->rcItem);
    if ((dis->itemState & ODS_FOCUS) != 0)
        dc->DrawFocusRect(&rect);
    // Pairs with RestoreDC below, so colours and background mode do not carry over to the next
    // item.
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    UINT iconStyle = ILD_TRANSPARENT;
    if ((dis->itemState & ODS_SELECTED) != 0) {
        dc->FillSolidRect(&rect, ::GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if ((dis->itemState & ODS_DISABLED) != 0) {
        dc->FillSolidRect(&rect, dc->GetBkColor());
        dc->SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
        iconStyle = ILD_MASK;
    } else {
        dc->FillSolidRect(&rect, dc->GetBkColor());
    }
    // Must be read before left is moved. A rectangle starting at 0 is taken as a list row, whose
    // text sits 1 lower; otherwise the text sits 1 higher.
    const bool inList = rect.left == 0;
    rect.left += 1;
    if (m_ImageList.GetSafeHandle() != nullptr) {
        const int top = rect.top + (rect.Height() - 16) / 2;
        m_ImageList.Draw(dc, static_cast<int>(dis->itemData), CPoint(rect.left, top), iconStyle);
    }
    CString text;
    GetLBText(static_cast<int>(dis->itemID), text);
    dc->TextOut(rect.left + 20, rect.top + (inList ? 1 : -1), text);
    dc->RestoreDC(saved);
}

void CPageComboBox::OnSelchange()
{
    const int selected = GetCurSel();
    if (m_bPageKindMode) {
        // Sends the item index, not the item data: with all strings loaded, 0 is the item without
        // a kind and kind 3 arrives as 4. A selection of -1 is passed on too.
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_PAGEKIND_SELECTED, static_cast<WPARAM>(GetDlgCtrlID()), selected);
        return;
    }
    if (selected < 0)
        return;
    if (HWND main = PageComboMainWindow())
        ::SendMessage(main, FM_SHOWPAGE, static_cast<WPARAM>(selected + 1), 0);
}
