/*
 * Sets up the report list and handles its columns, sorting, selection and repainting. Attaching to
 * a window subclasses the header, copies the window's font as the base for column fonts and
 * creates the tool tip. A header click looks up the column's type, lends each row's item data to a
 * temporary sort record, sorts through Compare, puts the data back and then tells the parent. The
 * focus and paint handlers invalidate areas whose look depends on more than the row being drawn.
 */
#include "uitools/ListCtrlEx.h"

#include "platform/core/WideCrt.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "uitools/FaceName.h"
#include "uitools/ListCtrlExEdit.h"
#include "uitools/UitoolsResources.h"

#include "resources/ids/uitools_lists.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <utility>
#include <vector>

// Both are shared by all lists, because a drag may start in one list and be tracked and dropped in
// another.
BOOL g_bDragActive = FALSE;
int g_nDragCount = 0;

IMPLEMENT_DYNAMIC(CListCtrlEx, CListCtrl)

BEGIN_MESSAGE_MAP(CListCtrlEx, CListCtrl)
    ON_WM_PAINT()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_NOTIFY(HDN_ITEMCLICKA, 0, OnHeaderClicked)
    ON_NOTIFY(HDN_ITEMCLICKW, 0, OnHeaderClicked)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_COMMAND(CListCtrlExEdit::kKillFocus, OnEditKillFocus)
    ON_COMMAND(CListCtrlExEdit::kNext, OnEditNext)
    ON_COMMAND(CListCtrlExEdit::kPrev, OnEditPrev)
    ON_COMMAND(CListCtrlExEdit::kUp, OnEditUp)
    ON_COMMAND(CListCtrlExEdit::kDown, OnEditDown)
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBegindrag)
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
END_MESSAGE_MAP()

namespace {

using SortRecord = CListCtrlEx::SortRecord;

// Writes out only when the text parses to a valid date, so a caller's value survives a failure.
bool ParseDate(const CString& text, COleDateTime& out)
{
    COleDateTime t;
    if (!t.ParseDateTime(text) || t.GetStatus() != COleDateTime::valid)
        return false;
    out = t;
    return true;
}

}  // namespace

CListCtrlEx::CListCtrlEx()
{
    // An invalid base time means that no day boundary is set: Compare then leaves type 6 values
    // unshifted until SetBaseTime succeeds.
    m_BaseTime.SetStatus(COleDateTime::invalid);
    m_HeaderCtrl.m_pOwner = this;
    m_HeaderCtrl.m_pfnDropColumn = &CListCtrlEx::DragColumn;
    m_pToolTip = new CToolTipCtrl;
}

CListCtrlEx::~CListCtrlEx()
{
    // The list owns the edit and the tool tip: each window is destroyed before its object is
    // deleted.
    if (m_pEdit != nullptr) {
        if (m_pEdit->GetSafeHwnd() != nullptr)
            m_pEdit->DestroyWindow();
        delete m_pEdit;
        m_pEdit = nullptr;
    }
    if (m_pToolTip != nullptr) {
        if (m_pToolTip->GetSafeHwnd() != nullptr)
            m_pToolTip->DestroyWindow();
        delete m_pToolTip;
    }
    if (m_bDropRegistered)
        m_DropTarget.Revoke();
}

// ---- columns and items ----

int CListCtrlEx::AddColumn(LPCWSTR text, int index, int subItem, int mask, int fmt, int width)
{
    LVCOLUMN col{};
    col.mask = static_cast<UINT>(mask);
    col.fmt = fmt;
    col.pszText = const_cast<LPWSTR>(text != nullptr ? text : L"");
    // A width of 0 asks for a fitted column: the title's width plus 15 pixels.
    col.cx = width != 0 ? width : GetStringWidth(col.pszText) + 15;
    if ((mask & LVCF_SUBITEM) != 0)
        col.iSubItem = subItem == -1 ? index : subItem;
    return InsertColumn(index, &col);
}

int CListCtrlEx::AddItem(int item, int subItem, LPCWSTR text, int image)
{
    LVITEM it{};
    it.mask = LVIF_TEXT;
    it.iItem = item;
    it.iSubItem = subItem;
    it.pszText = const_cast<LPWSTR>(text != nullptr ? text : L"");
    if (image != -1 && subItem == 0) {
        it.mask |= LVIF_IMAGE;
        it.iImage = image;
    }
    // Only subitem 0 creates a row and returns its index, so it must be added before the row's
    // other cells. For those, the result is SetItem's success flag.
    if (subItem == 0)
        return InsertItem(&it);
    const BOOL done = SetItem(&it);
    if (image != -1) {
        // The image always goes to the row's own icon, even when the text belongs to another
        // subitem.
        LVITEM img{};
        img.mask = LVIF_IMAGE;
        img.iItem = item;
        img.iImage = image;
        SetItem(&img);
    }
    return done;
}

void CListCtrlEx::AutoNumber()
{
    CWaitCursor wait;
    const int n = GetItemCount();
    // Column 0 is overwritten with 1 to n, so it must not hold text that has to be kept.
    for (int i = 0; i < n; ++i) {
        CString text;
        text.Format(L"%d", i + 1);
        SetItemText(i, 0, text);
    }
    Invalidate();
}

int CListCtrlEx::GetCols() const
{
    CHeaderCtrl* header = GetHeaderCtrl();
    return header != nullptr ? header->GetItemCount() : 0;
}

BOOL CListCtrlEx::SetColumnTypes(const BYTE* types, UINT count)
{
    // The old table goes before the new one is checked: a type above 6 returns FALSE and leaves
    // the list without a table, and its columns then sort as type 0.
    m_pColTypes.reset();
    m_nColTypes = 0;
    if (types == nullptr || count == 0)
        return TRUE;
    for (UINT i = 0; i < count; ++i)
        if (types[i] > 6)
            return FALSE;
    m_pColTypes = std::make_unique<BYTE[]>(count);
    std::memcpy(m_pColTypes.get(), types, count);
    m_nColTypes = count;
    return TRUE;
}

// This and the two border switches return the previous setting, so a caller can restore it later.
BOOL CListCtrlEx::EnableSort(BOOL enable) { return std::exchange(m_bSort, enable); }

BOOL CListCtrlEx::EnableHoriBorderLine(BOOL enable) { return std::exchange(m_bHoriBorderLine, enable); }

BOOL CListCtrlEx::EnableVertBorderLine(BOOL enable) { return std::exchange(m_bVertBorderLine, enable); }

int CListCtrlEx::SetHighlightType(int type)
{
    const int old = m_nHighlightType;
    if (type > 2)
        return old;
    // Types 1 and 2 need owner drawing. The style is only added here; going back to type 0 does
    // not take it away.
    if (type > 0 && m_hWnd != nullptr)
        ModifyStyle(0, LVS_OWNERDRAWFIXED);
    m_nHighlightType = type;
    if (m_hWnd != nullptr)
        Invalidate();
    return old;
}

BOOL CListCtrlEx::SetBaseTime(CString text)
{
    COleDateTime t;
    if (!ParseDate(text, t))
        return FALSE;
    m_BaseTime = t;
    return TRUE;
}

int CListCtrlEx::SetColFont(int col, LPCWSTR faceName, BYTE charSet)
{
    // A column font is the base font with another face and character set, so m_Font must already
    // have been filled by PreSubclassWindow.
    if (col < 0 || col >= kMaxCols || m_Font.GetSafeHandle() == nullptr)
        return 0;
    LOGFONTW lf{};
    if (m_Font.GetLogFont(&lf) == 0)
        return 0;
    SetLogFontFace(lf, faceName);
    lf.lfCharSet = charSet;
    m_ColFonts[col].DeleteObject();
    if (m_ColFonts[col].CreateFontIndirect(&lf))
        m_bColFont[col] = TRUE;
    return 0;
}

CFont* CListCtrlEx::GetColFont(int col)
{
    // Columns without a font of their own, and those outside the table, use the base font.
    if (col >= 0 && col < kMaxCols && m_bColFont[col])
        return &m_ColFonts[col];
    return &m_Font;
}

void CListCtrlEx::CheckBoxCol(int col, BOOL on)
{
    if (col >= 0 && col < kMaxCols)
        m_CheckBoxCol[col] = on;
}

void CListCtrlEx::DisableCheckBoxRow(int row, BOOL disable)
{
    // The table is indexed by row position, 0 to 255; other rows are ignored.
    if (row >= 0 && row < kMaxRows)
        m_DisableCheckBoxRow[row] = disable;
}

// ---- sorting ----

int CListCtrlEx::Compare(LPARAM a, LPARAM b, LPARAM sortWord)
{
    const auto* ra = reinterpret_cast<const SortRecord*>(a);
    const auto* rb = reinterpret_cast<const SortRecord*>(b);
    if (ra == nullptr || rb == nullptr)
        return 0;
    // The word 0x0201 means type 2, ascending: the low byte gives dir 1 and the next byte the
    // type. Descending order negates the result.
    const int dir = (sortWord & 0xFF) != 0 ? 1 : -1;
    const int type = static_cast<int>((sortWord >> 8) & 0xFF);
    const CString& ta = ra->text;
    const CString& tb = rb->text;
    switch (type) {
    case 0:
        return ta.Compare(tb) * dir;
    case 1:
        return ta.CompareNoCase(tb) * dir;
    case 2: {
        // The difference is taken in 64 bits, since 2147483647 minus -1 would overflow a 32-bit
        // long.
        const long long d = static_cast<long long>(_wtol(ta)) - static_cast<long long>(_wtol(tb));
        return (d > 0 ? 1 : d < 0 ? -1 : 0) * dir;
    }
    case 5:
        return wcstod(ta, nullptr) >= wcstod(tb, nullptr) ? dir : -dir;
    case 3:
    case 6: {
        COleDateTime da;
        COleDateTime db;
        if (!ParseDate(ta, da) || !ParseDate(tb, db))
            return 0;
        // With a base of 0.25 (06:00), a value of 0.125 (03:00) becomes 1.125 and so sorts after
        // 0.875 (21:00).
        if (type == 6 && ra->base.GetStatus() == COleDateTime::valid) {
            // Times before the day boundary belong to the next day.
            const DATE base = ra->base.m_dt;
            if (da.m_dt < base)
                da.m_dt += 1.0;
            if (db.m_dt < base)
                db.m_dt += 1.0;
        }
        return da.m_dt < db.m_dt ? -dir : dir;
    }
    default:
        return 0;
    }
}

void CListCtrlEx::OnHeaderClicked(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* nh = reinterpret_cast<const NMHEADER*>(pNMHDR);
    if (!m_bSort)
        return;
    const int col = nh->iItem;
    // A column the type table does not cover sorts as case-sensitive text.
    const int type = (col >= 0 && static_cast<UINT>(col) < m_nColTypes) ? m_pColTypes[col] : 0;
    // Type 4 marks a column that a header click does not sort.
    if (type == 4 || col < 0)
        return;
    if (nh->iButton == 0) {
        CWaitCursor wait;
        // A click on the current sort column flips the direction; another column starts ascending.
        m_bSortAscending = col != m_nSortCol ? TRUE : !m_bSortAscending;
        m_nSortCol = col;
        const int n = GetItemCount();
        // The vector gets its full size at once and must not grow afterwards, because the item
        // data will hold pointers to its elements.
        std::vector<SortRecord> records(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            SortRecord& r = records[static_cast<size_t>(i)];
            r.data = static_cast<LPARAM>(GetItemData(i));
            r.text = GetItemText(i, col);
            r.base = m_BaseTime;
            // The sort callback receives only item data, so the data points to the record while
            // the sort runs. The real value was saved in r.data just before.
            SetItemData(i, reinterpret_cast<DWORD_PTR>(&r));
        }
        SortItems(&CListCtrlEx::Compare, static_cast<DWORD_PTR>((type << 8) | (m_bSortAscending ? 1 : 0)));
        // The rows have changed places, so each finds its own record through its item data rather
        // than by index. This must happen before records goes out of scope.
        for (int i = 0; i < GetItemCount(); ++i) {
            const auto* r = reinterpret_cast<const SortRecord*>(GetItemData(i));
            if (r != nullptr)
                SetItemData(i, static_cast<DWORD_PTR>(r->data));
        }
    }
    m_bModified = TRUE;
    if (m_nDragMode == 2)
        AutoNumber();
    // Sent after the restore, so the parent's handler sees the rows' real item data.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, kSorted, 0);
}

// ---- selection ----

int CListCtrlEx::GetSelectedItem() const
{
    // The topmost selected row, or -1 when there is none.
    return GetNextItem(-1, LVNI_SELECTED);
}

int CListCtrlEx::GetSelectedItemCount() const
{
    int n = 0;
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
        ++n;
    return n;
}

void CListCtrlEx::SelectItem(int row)
{
    // Other selected rows stay selected. A row that is already selected is left alone, and the
    // focus does not move to it.
    if ((GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0) {
        SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    }
}

void CListCtrlEx::UnselectItem(int row)
{
    if ((GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0)
        SetItemState(row, 0, LVIS_SELECTED);
}

void CListCtrlEx::UnselectItemAll()
{
    // Each search starts again from the top; it ends because the row just found is no longer
    // selected.
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(-1, LVNI_SELECTED)) {
        SetItemState(i, 0, LVIS_SELECTED);
        RedrawItems(i, i);
    }
}

void CListCtrlEx::UnhighlightItemAll()
{
    const int n = GetItemCount();
    for (int i = 0; i < n; ++i) {
        if ((GetItemState(i, LVIS_DROPHILITED) & LVIS_DROPHILITED) != 0) {
            SetItemState(i, 0, LVIS_DROPHILITED);
            RedrawItems(i, i);
        }
    }
}

void CListCtrlEx::RedrawLastItem()
{
    const int n = GetItemCount();
    if (n > 0)
        RedrawItems(n - 1, n - 1);
}

void CListCtrlEx::RepaintSelectedItems()
{
    auto repaint = [this](int i) {
        CRect bounds;
        CRect label;
        if (!GetItemRect(i, &bounds, LVIR_BOUNDS) || !GetItemRect(i, &label, LVIR_LABEL))
            return;
        // The area starts at the label, so the icon to its left is not repainted.
        bounds.left = label.left;
        InvalidateRect(&bounds, FALSE);
    };
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0)
        repaint(focused);
    // Without this style the selection looks different when the list loses focus, so every
    // selected row needs repainting, not just the focused one.
    if ((GetStyle() & LVS_SHOWSELALWAYS) == 0)
        for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
            repaint(i);
    UpdateWindow();
}

BOOL CListCtrlEx::GetItemFromPos(LVHITTESTINFO* info)
{
    if (info == nullptr)
        return FALSE;
    // HitTest writes into its argument, so it gets a copy: a miss there leaves the caller's
    // structure unchanged, and SubItemHitTest fills it in on a hit.
    LVHITTESTINFO copy = *info;
    if (HitTest(&copy) < 0)
        return FALSE;
    return SubItemHitTest(info) >= 0 ? TRUE : FALSE;
}

// ---- window hooks ----

BOOL CListCtrlEx::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return CListCtrl::PreCreateWindow(cs);
}

int CListCtrlEx::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CListCtrl::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CListCtrlEx::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    // The header may not exist yet; EnableHeaderDrag tries again later.
    SubclassHeaderCtrl();
    auto hfont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (hfont != nullptr) {
        LOGFONTW lf{};
        CFont* font = CFont::FromHandle(hfont);
        if (font != nullptr && font->GetLogFont(&lf) != 0) {
            // The list keeps its own copy, so it does not depend on the lifetime of the font the
            // window was given.
            m_Font.DeleteObject();
            m_Font.CreateFontIndirect(&lf);
        }
    }
    if (m_bToolTip && GetParent() != nullptr)
        CreateToolTip();
}

void CListCtrlEx::CreateToolTip()
{
    // Runs at most once per window: an existing tip window is kept.
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() != nullptr)
        return;
    if (!m_pToolTip->Create(GetParent(), TTS_ALWAYSTIP))
        return;
    m_pToolTip->Activate(TRUE);
    // The text is only a placeholder; OnMouseHover replaces it with the cell's text before showing
    // the tip.
    m_pToolTip->AddTool(this, UitoolsString(IDS_UITOOLS_TIP_PLACEHOLDER), nullptr, 0);
}

void CListCtrlEx::OnPaint()
{
    if ((GetStyle() & LVS_TYPEMASK) == LVS_REPORT && m_nHighlightType == 2 && GetItemCount() > 0) {
        CRect row;
        CRect client;
        GetClientRect(&client);
        if (GetItemRect(0, &row, LVIR_BOUNDS) && row.right < client.right) {
            CRect clip;
            GetUpdateRect(&clip, FALSE);
            // The strip right of the rows joins the update area before Default paints and
            // validates it. With rows ending at 300, an update starting at 120 gives a strip from
            // 120, and one starting at 350 gives a strip from 299.
            const int left = std::min(row.right - 1, clip.IsRectEmpty() ? row.right - 1 : clip.left);
            CRect strip(left, client.top, client.right, client.bottom);
            InvalidateRect(&strip, FALSE);
        }
    }
    Default();
}

void CListCtrlEx::OnSetFocus(CWnd* pOldWnd)
{
    CListCtrl::OnSetFocus(pOldWnd);
    // Focus coming back from the list's own child, such as the in-place edit, needs no repaint.
    if ((pOldWnd == nullptr || !IsChild(pOldWnd)) && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT)
        RepaintSelectedItems();
}

void CListCtrlEx::OnKillFocus(CWnd* pNewWnd)
{
    CListCtrl::OnKillFocus(pNewWnd);
    if ((pNewWnd == nullptr || !IsChild(pNewWnd)) && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT)
        RepaintSelectedItems();
}
