/*
 * Builds dialogs from a template and runs them either modeless or as a blocking modal box. Create
 * and CreateIndirect go straight to CreateFromTemplate; DoModal first settles whether a script, a
 * person or nobody will answer, disables the owner and then calls the same builder. The builder
 * makes a hidden frame, adds the controls and sends WM_INITDIALOG, whose handler may already end
 * or destroy the dialog, so the steps after it check the window and m_bInModal again. OK and
 * Cancel arrive as commands, pass through OnOK and OnCancel and finish in EndDialog.
 */
#include <QWidget>

#include "platform/win/Dialog.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/win/ScriptedUserHook.h"
#include "platform/win/WinImpl.h"

#include <cstdio>

using namespace kvwin;

namespace kvwin {
extern thread_local CWnd* g_wndInit;
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOKCommand)
    ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

CDialog::CDialog() = default;
CDialog::CDialog(UINT id, CWnd* parent) : m_nIDTemplate(id), m_pParentWnd(parent) { m_nIDHelp = id; }
CDialog::~CDialog()
{
    // The window is destroyed only while the permanent map still ties its handle to this object.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

void CDialog::OnOKCommand() { OnOK(); }
void CDialog::OnCancelCommand() { OnCancel(); }

// Returns FALSE when a control's class is unknown, a window cannot be created or the dialog
// destroys itself during WM_INITDIALOG. The template and the modal flag are stored before these
// checks, so they change even when the call fails.
BOOL CDialog::CreateFromTemplate(const CDialogTemplate& t, HWND parent, bool modal)
{
    AfxWinInit();
    m_template = t;
    m_haveTemplate = true;
    m_modal = modal;
    // Every class the template names must exist, or the dialog is not made.
    for (const KvDialogItem& item : t.m_items) {
        if (FindClass(item.className.str()) == nullptr) {
            std::fprintf(stderr, "dialog %u: window class of control %d is not registered\n", t.m_id, item.id);
            return FALSE;
        }
    }
    // The frame stays hidden until its controls exist, are initialised and the position is
    // settled; the template's own WS_VISIBLE bit is looked at again at the end.
    DWORD style = t.m_style & ~WS_VISIBLE;
    DWORD ex = t.m_exStyle;
    // A DS_CONTROL dialog lives inside another one, so it loses its frame styles and becomes a
    // child. WS_EX_CONTROLPARENT lets the Tab search of the outer dialog go down into its
    // controls.
    if ((style & DS_CONTROL) != 0) {
        style = (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME)) | WS_CHILD;
        ex |= WS_EX_CONTROLPARENT;
    }
    if ((style & DS_MODALFRAME) != 0)
        ex |= WS_EX_DLGMODALFRAME;
    const CRect client = t.DialogUnitsToPixels(t.m_x, t.m_y, t.m_cx, t.m_cy);
    // The template gives the size of the client area, but CreateWindowEx wants the outer size. The
    // window does not exist yet, so a temporary record with its styles and class is enough to ask
    // for the border widths.
    WndData probe;
    probe.style = style;
    probe.exStyle = ex;
    static const WndClassInfo* dialogClass = FindClass(L"#32770");
    probe.cls = dialogClass;
    const QMargins m = NcInsets(&probe);
    // Template positions count from the parent's client corner. A child can use them as they are,
    // while an owned top-level window needs screen coordinates.
    int x = client.left, y = client.top;
    if ((style & WS_CHILD) == 0 && parent != nullptr) {
        POINT o{0, 0};
        ::ClientToScreen(parent, &o);
        x += o.x;
        y += o.y;
    }
    const std::wstring cls = t.m_className.IsEmpty() ? std::wstring(L"#32770") : t.m_className.str();
    // Hands this object to the window being created, which is how m_hWnd gets set without an
    // assignment here. If creation did not take it, the pointer is cleared below so that a later
    // window on this thread is not tied to this dialog.
    g_wndInit = this;
    HWND h = ::CreateWindowEx(ex, cls.c_str(), t.m_caption, style, x, y, client.Width() + m.left() + m.right(),
                              client.Height() + m.top() + m.bottom(), parent, nullptr, nullptr, nullptr);
    if (g_wndInit == this)
        g_wndInit = nullptr;
    if (h == nullptr)
        return FALSE;
    WndData* d = Data(h);
    // The controls draw with the realized font the dialog units were
    // measured in, so that a caption that fits its rectangle shows whole.
    HFONT font = nullptr;
    if (!t.m_fontFace.IsEmpty()) {
        font = TemplateFont(t.m_fontFace.str(), t.m_fontSize, t.m_fontWeight, t.m_fontItalic != FALSE);
        ApplyFont(d, font, false);
        d->font = font;
    }
    const CSize base = t.GetBaseUnits();
    for (const KvDialogItem& item : t.m_items) {
        CRect r = t.DialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
        // A combo box's template height is its dropped height; the closed
        // control is one line high. The picture combo is one too.
        const bool combo = item.className.CompareNoCase(L"ComboBox") == 0 ||
                           item.className.CompareNoCase(L"ComboBoxEx32") == 0;
        // With a base height of 16, a combo 60 units high gives 120 pixels for the dropped height,
        // while the closed control gets min(120, 16 + 8) = 24. A CBS_SIMPLE combo shows its list
        // permanently and keeps the full height.
        const int dropped = r.Height();
        if (combo && (item.style & 3) != CBS_SIMPLE)
            r.bottom = r.top + std::min<int>(r.Height(), base.cy + 8);
        HWND c = ::CreateWindowEx(item.exStyle, item.className, item.text, item.style | WS_CHILD, r.left, r.top,
                                  r.Width(), r.Height(), h, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)),
                                  nullptr, nullptr);
        // Destroying the frame also takes the controls made so far with it.
        if (c == nullptr) {
            if (IsWindow(h))
                ::DestroyWindow(h);
            return FALSE;
        }
        if (WndData* cd = Data(c); cd != nullptr && font != nullptr) {
            ApplyFont(cd, font, false);
            cd->font = font;
        }
        if (combo && (item.style & 3) != CBS_SIMPLE)
            if (WndData* cd = Data(c))
                SetDropComboHeights(cd, base.cy + 8, dropped);
    }
    HWND first = ::GetNextDlgTabItem(h, nullptr, FALSE);
    RECT before{};
    ::GetWindowRect(h, &before);
    // Sent only now because OnInitDialog moves data into the controls, which must all exist. A
    // nonzero answer lets the focus go to the first tab stop; zero means the handler has placed
    // the focus itself.
    const LRESULT setFocus = ::SendMessage(h, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0);
    if (!IsWindow(h))
        return FALSE;
    // A child dialog must not pull the focus away from the dialog around it.
    if (setFocus != 0 && first != nullptr && (style & WS_CHILD) == 0)
        ::SetFocus(first);
    // A dialog that placed itself while it initialised (a position kept
    // from its last use) stays there; the others are centred.
    RECT after{};
    ::GetWindowRect(h, &after);
    const bool placed = after.left != before.left || after.top != before.top;
    if ((style & WS_CHILD) == 0 && (modal || (t.m_style & DS_CENTER) != 0) && !placed && m_hWnd != nullptr)
        CenterWindow();
    if (modal || (t.m_style & WS_VISIBLE) != 0)
        ::ShowWindow(h, SW_SHOW);
    return TRUE;
}

BOOL CDialog::Create(UINT id, CWnd* parent)
{
    m_nIDTemplate = id;
    // A help id that was set earlier is kept.
    if (m_nIDHelp == 0)
        m_nIDHelp = id;
    m_pParentWnd = parent;
    CDialogTemplate t;
    if (!t.Load(id))
        return FALSE;
    return CreateFromTemplate(t, parent != nullptr ? parent->m_hWnd : nullptr, false);
}

BOOL CDialog::CreateIndirect(const CDialogTemplate& t, CWnd* parent)
{
    m_pParentWnd = parent;
    if (m_nIDTemplate == 0)
        m_nIDTemplate = t.m_id;
    return CreateFromTemplate(t, parent != nullptr ? parent->m_hWnd : nullptr, false);
}

// Only stores a copy of the template; the window is made in DoModal, which then skips loading by
// id. A null parent leaves the one given to the constructor.
BOOL CDialog::InitModalIndirect(const CDialogTemplate& t, CWnd* parent)
{
    m_template = t;
    m_haveTemplate = true;
    if (parent != nullptr)
        m_pParentWnd = parent;
    if (m_nIDTemplate == 0)
        m_nIDTemplate = t.m_id;
    return TRUE;
}

// Returns -1 when there is no template, no script for an installed hook, nobody to answer, or
// creation fails; otherwise the result the dialog ended with.
INT_PTR CDialog::DoModal()
{
    AfxWinInit();
    CDialogTemplate t = m_template;
    if (!m_haveTemplate && !t.Load(m_nIDTemplate)) {
        std::fprintf(stderr, "dialog %u: no template\n", m_nIDTemplate);
        return -1;
    }
    // The hook is asked before the unattended check, so scripted dialogs also run where no user is
    // present.
    CScriptedUserHook* hook = CScriptedUserHook::Current();
    const UINT scriptId = GetScriptId();
    if (hook != nullptr && !hook->HasDialogScript(scriptId)) {
        hook->UnscriptedDialog(scriptId);
        return -1;
    }
    if (hook == nullptr && KvIsUnattended()) {
        std::fprintf(stderr, "dialog %u needs a user and nobody is there to answer; not shown\n", scriptId);
        return -1;
    }
    HWND top = nullptr;
    CWnd* owner = GetSafeOwner(m_pParentWnd, &top);
    HWND ownerHwnd = owner != nullptr ? owner->m_hWnd : nullptr;
    // Only an owner that was enabled is disabled here and enabled again later. One that an outer
    // modal dialog has already disabled must stay that way when this one closes.
    const bool disabledOwner = ownerHwnd != nullptr && ::IsWindowEnabled(ownerHwnd);
    if (disabledOwner)
        ::EnableWindow(ownerHwnd, FALSE);
    // Both are set before creation because OnInitDialog may call EndDialog; the checks of
    // m_bInModal below then skip the script or the loop.
    m_nModalResult = -1;
    m_bInModal = TRUE;
    const BOOL made = CreateFromTemplate(t, ownerHwnd, true);
    bool shownToUser = false;
    if (made) {
        if (hook != nullptr) {
            if (m_bInModal)
                hook->RunDialogScript(this, scriptId);
            // A script that leaves the dialog open ends in Cancel, so DoModal still returns.
            if (m_bInModal)
                EndDialog(IDCANCEL);
        } else if (m_bInModal) {
            // A dialog box comes up as the active window: the keyboard is
            // its own from the start.
            if (!::IsWindowVisible(m_hWnd))
                ShowWindow(SW_SHOWNORMAL);
            ::SetForegroundWindow(m_hWnd);
            shownToUser = true;
            RunModalLoop();
        }
    }
    m_bInModal = FALSE;
    // The owner takes the activation back, as from a dialog box that ends:
    // without it the keyboard goes nowhere once the dialog is gone (with no
    // window manager nobody else hands it on).
    const bool wasActive = shownToUser && m_hWnd != nullptr && ::GetActiveWindow() == m_hWnd;
    // Hidden only after wasActive was read, since a hidden window does not stay the active one.
    if (m_hWnd != nullptr)
        ShowWindow(SW_HIDE);
    // The owner must be enabled before it can take the activation. It may have been destroyed
    // while the dialog ran, hence the test of the handle.
    if (disabledOwner && ::IsWindow(ownerHwnd))
        ::EnableWindow(ownerHwnd, TRUE);
    if (wasActive && ownerHwnd != nullptr && ::IsWindow(ownerHwnd))
        ::SetForegroundWindow(ownerHwnd);
    if (m_hWnd != nullptr)
        DestroyWindow();
    return made ? m_nModalResult : -1;
}

// A modal dialog only leaves its loop here, and DoModal destroys the window afterwards. A modeless
// one is hidden but keeps its window, so its creator still has to destroy it.
void CDialog::EndDialog(int result)
{
    if (m_modal) {
        EndModalLoop(result);
    } else {
        m_nModalResult = result;
        ShowWindow(SW_HIDE);
    }
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // Data that does not validate keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // Child dialogs (tab pages) leave the keys to the dialog around them.
    if ((GetStyle() & WS_CHILD) == 0 && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST &&
        ::IsDialogMessage(m_hWnd, msg))
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id, 0); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0)); }

// Converts in place, with the font of the stored template. With base units of 8 by 16 the
// rectangle (4, 8, 54, 22) becomes (8, 16, 108, 44).
void CDialog::MapDialogRect(LPRECT r) const
{
    const CRect p = m_template.DialogUnitsToPixels(r->left, r->top, r->right - r->left, r->bottom - r->top);
    *r = p;
}

void CDialog::UpdateMenuBarItems()
{
    const HMENU bar = ::GetMenu(m_hWnd);
    if (bar == nullptr)
        return;
    // Items nobody updates keep their state: dialogs often take their menu
    // commands in OnCommand, where no map shows them.
    const int count = ::GetMenuItemCount(bar);
    for (int i = 0; i < count; ++i)
        if (const HMENU popup = ::GetSubMenu(bar, i))
            KvUpdateMenuItems(this, popup, FALSE);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Menu states are refreshed in idle time, and the message still goes on to the normal
    // handling.
    if (message == WM_KICKIDLE || message == WM_IDLEUPDATECMDUI)
        UpdateMenuBarItems();
    return CWnd::WindowProc(message, wParam, lParam);
}
