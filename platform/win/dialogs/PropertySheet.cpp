/*
 * Shows several dialog pages in one frame with a tab strip and a shared row of buttons. Create and
 * DoModal both use Build, which sizes the frame for the largest page, adds tabs and buttons and
 * activates the start page; other page windows are made on their first activation. Page changes go
 * through ActivatePage, which keeps m_active, the visible page and the selected tab in agreement.
 * OK and Apply run ApplyPages, Cancel asks the pages first, and EndDialog closes the sheet. Tab
 * positions and indexes into m_pages must stay the same.
 */
#include "platform/core/ResourceTable.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/ScriptedUserHook.h"
#include "platform/win/WinImpl.h"
#include "resources/ids/platform.h"

#include <algorithm>
#include <cstdio>

using namespace kvwin;

namespace kvwin {
extern thread_local CWnd* g_wndInit;
}

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
    ON_MESSAGE(PSM_SETCURSEL, OnSetCurSel)
    ON_NOTIFY(TCN_SELCHANGING, AFX_IDC_TAB_CONTROL, OnTabChanging)
    ON_NOTIFY(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, OnTabChange)
END_MESSAGE_MAP()

namespace {
// These are pixels and not dialog units, so the strip and the buttons do not grow with the pages'
// font.
constexpr int kMargin = 7;
constexpr int kTabHeight = 24;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

void InsertTab(HWND tabs, int at, const CString& caption)
{
    TCITEM it{};
    it.mask = TCIF_TEXT;
    it.pszText = const_cast<LPWSTR>(caption.GetString());
    ::SendMessage(tabs, TCM_INSERTITEM, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&it));
}
}  // namespace

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_pParentWnd(parent), m_nIDCaption(captionId)
{
    m_psh.strCaption.LoadString(captionId);
    m_psh.nStartPage = selectPage;
}

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage) : m_pParentWnd(parent)
{
    m_psh.strCaption = caption != nullptr ? caption : L"";
    m_psh.nStartPage = selectPage;
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

// The sheet keeps only the pointer and never deletes the page, so the page has to outlive its use
// here. On a sheet that is already open the tab is added at once.
void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (page == nullptr)
        return;
    page->m_pSheet = this;
    m_pages.push_back(page);
    if (m_hWnd != nullptr && ::IsWindow(m_tabs))
        InsertTab(m_tabs, GetPageCount() - 1, page->m_strCaption);
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

// Destroys the page's window but not the page object. The index -1 of an unknown page is turned
// away by the range check.
void CPropertySheet::RemovePage(int n)
{
    if (n < 0 || n >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[static_cast<size_t>(n)];
    if (page->m_hWnd != nullptr)
        page->DestroyWindow();
    m_pages.erase(m_pages.begin() + n);
    if (::IsWindow(m_tabs))
        ::SendMessage(m_tabs, TCM_DELETEITEM, static_cast<WPARAM>(n), 0);
    // Removing the active page brings up the one that moves into its place, or the new last one:
    // of three pages, removing 2 activates min(2, 1) = 1. There is no leave check, as the old page
    // is already gone.
    if (m_active == n) {
        m_active = -1;
        if (!m_pages.empty() && m_hWnd != nullptr)
            ActivatePage(std::min(n, GetPageCount() - 1), false);
    } else if (m_active > n) {
        // The active page moved down one place: with 3 active, removing 1 makes it 2.
        --m_active;
    }
}

CPropertyPage* CPropertySheet::GetPage(int n) const
{
    return n >= 0 && n < GetPageCount() ? m_pages[static_cast<size_t>(n)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_active); }

BOOL CPropertySheet::SetActivePage(int n)
{
    // Before the window exists only the start page is noted. An index out of range returns FALSE
    // and makes Build begin with page 0.
    if (m_hWnd == nullptr) {
        m_psh.nStartPage = static_cast<UINT>(n);
        return n >= 0 && n < GetPageCount();
    }
    return ActivatePage(n, true);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

void CPropertySheet::SetTitle(LPCTSTR text, UINT)
{
    m_psh.strCaption = text != nullptr ? text : L"";
    if (m_hWnd != nullptr)
        SetWindowText(m_psh.strCaption);
}

// Loads each template once. A caption set earlier wins over the one in the template, and the
// captions must be ready before Build makes the tabs.
void CPropertySheet::BuildPropPageArray()
{
    for (CPropertyPage* page : m_pages) {
        if (!page->m_bTemplateLoaded && page->m_pageTemplate.Load(page->m_nIDTemplate)) {
            page->m_bTemplateLoaded = true;
            if (page->m_strCaption.IsEmpty())
                page->m_strCaption = page->m_pageTemplate.m_caption;
        }
    }
}

// Fails only when the frame cannot be created. A page that cannot be loaded or activated does not
// stop the sheet from opening.
BOOL CPropertySheet::Build(HWND parent, bool modal, DWORD style, DWORD exStyle)
{
    AfxWinInit();
    BuildPropPageArray();
    CDialogTemplate sheet;
    sheet.m_style = style;
    sheet.m_exStyle = exStyle;
    sheet.m_caption = m_psh.strCaption;
    // The frame takes the font of the first page.
    if (!m_pages.empty() && m_pages.front()->m_bTemplateLoaded)
        sheet.m_fontFace = m_pages.front()->m_pageTemplate.m_fontFace, sheet.m_fontSize = m_pages.front()->m_pageTemplate.m_fontSize;
    // The callback gets the temporary template while there is no window yet. A caption or font it
    // sets there is used below; the styles come from the arguments.
    if ((m_psh.dwFlags & PSH_USECALLBACK) != 0 && m_psh.pfnCallback != nullptr)
        m_psh.pfnCallback(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(&sheet));
    // The page area holds the largest page.
    int w = 0, h = 0;
    for (CPropertyPage* page : m_pages) {
        if (!page->m_bTemplateLoaded)
            continue;
        const CRect r = page->m_pageTemplate.DialogUnitsToPixels(0, 0, page->m_pageTemplate.m_cx, page->m_pageTemplate.m_cy);
        w = std::max(w, r.Width());
        h = std::max(h, r.Height());
    }
    // For a largest page of 300 by 200 this is (9, 33, 309, 233). With three buttons the client
    // width is then max(318, 250) = 318 and the height 233 + 2 + 7 + 23 + 7 = 272.
    m_pageRect = CRect(kMargin + 2, kMargin + kTabHeight + 2, kMargin + 2 + w, kMargin + kTabHeight + 2 + h);
    const int buttons = (m_psh.dwFlags & PSH_HASHELP) != 0 ? 4 : 3;
    const int cw = std::max<int>(m_pageRect.right + kMargin + 2, buttons * (kButtonWidth + 6) + kMargin);
    const int ch = m_pageRect.bottom + 2 + kMargin + kButtonHeight + kMargin;
    style &= ~WS_VISIBLE;
    exStyle |= WS_EX_CONTROLPARENT;
    // Lets the new window find this object; cleared afterwards if it was not taken, so that no
    // later window picks it up.
    g_wndInit = this;
    HWND hw = ::CreateWindowEx(exStyle, L"#32770", sheet.m_caption, style, 100, 100, cw, ch, parent, nullptr, nullptr, nullptr);
    if (g_wndInit == this)
        g_wndInit = nullptr;
    if (hw == nullptr)
        return FALSE;
    // Size the client to what the pages need.
    RECT client;
    ::GetClientRect(hw, &client);
    // The frame was created with cw and ch as its outer size, so the borders took their share. If
    // the client came out 312 wide for a cw of 318, the window grows by the missing 6 to 324.
    RECT win;
    ::GetWindowRect(hw, &win);
    ::SetWindowPos(hw, nullptr, 0, 0, (win.right - win.left) + cw - client.right, (win.bottom - win.top) + ch - client.bottom,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_modal = modal;
    m_tabs = ::CreateWindowEx(0, L"SysTabControl32", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, kMargin, kMargin,
                              cw - 2 * kMargin, kTabHeight, hw,
                              reinterpret_cast<HMENU>(static_cast<std::intptr_t>(AFX_IDC_TAB_CONTROL)), nullptr, nullptr);
    for (int i = 0; i < GetPageCount(); ++i)
        InsertTab(m_tabs, i, m_pages[static_cast<size_t>(i)]->m_strCaption);
    struct Button {
        int id;
        CString text;
    };
    auto text = [](UINT id) {
        CString s;
        s.LoadString(id);
        return s;
    };
    std::vector<Button> row = {{IDOK, text(IDS_KV_MB_OK)}, {IDCANCEL, text(IDS_KV_MB_CANCEL)},
                               {ID_APPLY_NOW, text(IDS_KV_SHEET_APPLY)}};
    if ((m_psh.dwFlags & PSH_HASHELP) != 0)
        row.push_back({ID_HELP, text(IDS_KV_HELP_TITLE)});
    // Aligns the row to the right margin. For a width of 318 and three buttons x starts at 318 - 7
    // - 243 + 6 = 74, and the last button runs from 236 to 311.
    int x = cw - kMargin - static_cast<int>(row.size()) * (kButtonWidth + 6) + 6;
    for (const Button& b : row) {
        DWORD bs = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (b.id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        // The button is still created and keeps its place in the row, so looking it up by id goes
        // on working.
        if (b.id == ID_APPLY_NOW && (m_psh.dwFlags & PSH_NOAPPLYNOW) != 0)
            bs &= ~WS_VISIBLE;
        HWND bh = ::CreateWindowEx(0, L"Button", b.text, bs, x, ch - kMargin - kButtonHeight, kButtonWidth, kButtonHeight,
                                   hw, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(b.id)), nullptr, nullptr);
        // There is nothing to apply until a page calls SetModified.
        if (b.id == ID_APPLY_NOW)
            ::EnableWindow(bh, FALSE);
        x += kButtonWidth + 6;
    }
    // The frame, its tabs and buttons show the frame template's font, as a
    // page shows its own.
    if (!sheet.m_fontFace.IsEmpty()) {
        HFONT font = TemplateFont(sheet.m_fontFace.str(), sheet.m_fontSize, sheet.m_fontWeight, sheet.m_fontItalic != FALSE);
        ::SendMessage(hw, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // No page has been created by this sheet yet, so this reaches the tabs and buttons; each
        // page gets the font of its own template later.
        for (HWND c = ::GetWindow(hw, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT))
            ::SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // An invalid start page becomes page 0, and page 0 is also tried when the wanted one cannot be
    // activated.
    const int start = m_psh.nStartPage < m_pages.size() ? static_cast<int>(m_psh.nStartPage) : 0;
    if (!m_pages.empty() && !ActivatePage(start, false) && start != 0)
        ActivatePage(0, false);
    // Called directly and not through a message, once the first page has been tried, so an
    // override can already work with the controls.
    OnInitDialog();
    if ((m_psh.dwFlags & PSH_USECALLBACK) != 0 && m_psh.pfnCallback != nullptr)
        m_psh.pfnCallback(hw, PSCB_INITIALIZED, 0);
    if (modal || (style & WS_CHILD) == 0)
        CenterWindow();
    return TRUE;
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

// Makes the page at index the visible one and creates its window if needed. On FALSE the current
// page stays shown and m_active is unchanged. Callers pass checkLeave as false when the leave
// check was already made or must not stand in the way.
BOOL CPropertySheet::ActivatePage(int index, bool checkLeave)
{
    if (index < 0 || index >= GetPageCount())
        return FALSE;
    CPropertyPage* current = GetActivePage();
    if (checkLeave && current != nullptr && current->m_hWnd != nullptr && !current->OnKillActive())
        return FALSE;  // the page's data is not valid: it stays
    CPropertyPage* page = m_pages[static_cast<size_t>(index)];
    if (page->m_hWnd == nullptr) {
        if (!page->m_bTemplateLoaded && page->m_pageTemplate.Load(page->m_nIDTemplate))
            page->m_bTemplateLoaded = true;
        if (!page->m_bTemplateLoaded)
            return FALSE;
        // A copy is changed, so the page's own template stays as it was loaded. DS_CONTROL turns
        // the page into a child without a frame.
        CDialogTemplate t = page->m_pageTemplate;
        // Page templates are often drawn disabled (so they don't take input in the resource editor); the
        // sheet enables its pages.
        t.m_style = (t.m_style | DS_CONTROL | WS_CHILD) & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_DISABLED);
        t.m_x = 0;
        t.m_y = 0;
        if (!page->CreateFromTemplate(t, m_hWnd, false))
            return FALSE;
        // Every page fills the page area, as large as the largest page (or
        // larger, in a sheet that was sized).
        ::SetWindowPos(page->m_hWnd, nullptr, m_pageRect.left, m_pageRect.top, m_pageRect.Width(), m_pageRect.Height(),
                       SWP_NOZORDER);
    }
    // The new page is asked before the old one is hidden, so a refusal changes nothing on screen.
    if (!page->OnSetActive())
        return FALSE;
    if (current != nullptr && current != page && current->m_hWnd != nullptr)
        current->ShowWindow(SW_HIDE);
    m_active = index;
    page->ShowWindow(SW_SHOW);
    // Moves the strip along when the change came from code and not from a click.
    if (::IsWindow(m_tabs))
        ::SendMessage(m_tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return TRUE;
}

// Only the active page needs its data checked here, because leaving a page through a tab has
// already checked the others. Pages are then applied in tab order.
BOOL CPropertySheet::ApplyPages()
{
    CPropertyPage* current = GetActivePage();
    if (current != nullptr && current->m_hWnd != nullptr && !current->OnKillActive())
        return FALSE;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CPropertyPage* page = m_pages[i];
        if (page->m_hWnd == nullptr)
            continue;  // never shown: nothing to apply
        // The page that refuses is brought to the front. Pages before it have already been applied
        // and are not taken back.
        if (!page->OnApply()) {
            ActivatePage(static_cast<int>(i), false);
            return FALSE;
        }
    }
    // Reached only when no page refused, so Apply remains usable after a failure.
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
        apply->EnableWindow(FALSE);
    return TRUE;
}

void CPropertySheet::OnOK()
{
    if (ApplyPages())
        EndDialog(IDOK);
}

void CPropertySheet::OnApplyNow() { ApplyPages(); }

void CPropertySheet::OnCancel()
{
    // Every created page is asked before any is told to cancel. If one refuses, none has been
    // reset and the sheet stays open.
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd != nullptr && !page->OnQueryCancel())
            return;
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd != nullptr)
            page->OnCancel();
    EndDialog(IDCANCEL);
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    return ::IsWindow(m_tabs) ? static_cast<CTabCtrl*>(CWnd::FromHandle(m_tabs)) : nullptr;
}

// A click on a tab: the active page may refuse to let go.
void CPropertySheet::OnTabChanging(NMHDR*, LRESULT* pResult)
{
    // TRUE in the result forbids the change. As the page's data is checked here, OnTabChange
    // activates the new page without checking again.
    CPropertyPage* current = GetActivePage();
    *pResult = current != nullptr && current->m_hWnd != nullptr && !current->OnKillActive() ? TRUE : FALSE;
}

void CPropertySheet::OnTabChange(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The strip has already moved to the new tab, while m_active still names the old page.
    const int index = static_cast<int>(::SendMessage(m_tabs, TCM_GETCURSEL, 0, 0));
    // The strip shows the page that really is active.
    if (index != m_active && !ActivatePage(index, false) && ::IsWindow(m_tabs))
        ::SendMessage(m_tabs, TCM_SETCURSEL, static_cast<WPARAM>(m_active), 0);
}

LRESULT CPropertySheet::OnSetCurSel(WPARAM index, LPARAM page)
{
    // A page pointer takes precedence over the index.
    if (page != 0)
        return SetActivePage(reinterpret_cast<CPropertyPage*>(page));
    return SetActivePage(static_cast<int>(index));
}

// Does what a click on the button would do. For Apply the result tells whether the pages accepted;
// for OK and Cancel it tells whether the sheet really closed, which a page may have prevented.
BOOL CPropertySheet::PressButton(int button)
{
    switch (button) {
    case PSBTN_OK:
        OnOK();
        break;
    case PSBTN_APPLYNOW:
        return ApplyPages();
    case PSBTN_CANCEL:
        OnCancel();
        break;
    default:
        return FALSE;
    }
    // Closed means that the window is gone or that the modal loop has been told to stop.
    return m_hWnd == nullptr || !ContinueModal() ? TRUE : FALSE;
}

// A modal sheet only leaves its loop, and DoModal destroys the window. A modeless sheet destroys
// its window right here, so callers must not count on m_hWnd afterwards.
void CPropertySheet::EndDialog(int id)
{
    if (m_modal) {
        EndModalLoop(id);
    } else {
        m_nModalResult = id;
        DestroyWindow();
    }
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg)
{
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && ::IsDialogMessage(m_hWnd, msg))
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

// Blocks until the sheet is ended and returns its result, or -1 when it could not be shown. The
// caption's id also serves as the script id.
INT_PTR CPropertySheet::DoModal()
{
    AfxWinInit();
    CScriptedUserHook* hook = CScriptedUserHook::Current();
    if (hook != nullptr && !hook->HasDialogScript(m_nIDCaption)) {
        hook->UnscriptedDialog(m_nIDCaption);
        return -1;
    }
    if (hook == nullptr && KvIsUnattended()) {
        std::fprintf(stderr, "property sheet %u needs a user and nobody is there to answer; not shown\n", m_nIDCaption);
        return -1;
    }
    HWND top = nullptr;
    CWnd* owner = GetSafeOwner(m_pParentWnd, &top);
    HWND ownerHwnd = owner != nullptr ? owner->m_hWnd : nullptr;
    // An owner that was already disabled is not enabled at the end, as an outer modal window may
    // still depend on that.
    const bool disabled = ownerHwnd != nullptr && ::IsWindowEnabled(ownerHwnd);
    if (disabled)
        ::EnableWindow(ownerHwnd, FALSE);
    // Set before Build, because page code running in there may already end the sheet; the script
    // or the loop is then skipped.
    m_nModalResult = -1;
    m_bInModal = TRUE;
    const BOOL made = Build(ownerHwnd, true, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_DLGMODALFRAME);
    if (made) {
        ShowWindow(SW_SHOW);
        if (hook != nullptr) {
            if (m_bInModal)
                hook->RunDialogScript(this, m_nIDCaption);
            // A script that does not close the sheet counts as Cancel.
            if (m_bInModal)
                EndModalLoop(IDCANCEL);
        } else if (m_bInModal) {
            RunModalLoop();
        }
    }
    m_bInModal = FALSE;
    // Enabled while the sheet still exists, so the owner can take the activation when the window
    // goes.
    if (disabled && ::IsWindow(ownerHwnd))
        ::EnableWindow(ownerHwnd, TRUE);
    if (m_hWnd != nullptr)
        DestroyWindow();
    // The strip went with the frame. Clearing both lets the same object run again without a dead
    // handle or an old page index.
    m_tabs = nullptr;
    m_active = -1;
    return made ? m_nModalResult : -1;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle)
{
    // A style of -1 asks for the usual frame, shown at once.
    if (style == static_cast<DWORD>(-1))
        style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    m_pParentWnd = parent;
    const bool visible = (style & WS_VISIBLE) != 0;
    if (!Build(parent != nullptr ? parent->m_hWnd : nullptr, false, style, exStyle))
        return FALSE;
    // Build creates the frame hidden whatever the style says, so it is shown here, with its page
    // and buttons in place.
    if (visible)
        ShowWindow(SW_SHOW);
    return TRUE;
}
