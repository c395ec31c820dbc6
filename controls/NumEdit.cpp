/*
 * Filters what can be typed into a number field and passes keys on to the parent strip, the main
 * window or the active view. PreTranslateMessage sees keys first and swallows some; the rest reach
 * WindowProc, where OwnKeyDown and OwnSysKeyDown may take them and AcceptChar judges characters.
 * The input mode steers this: in kCount mode many keys serve the view instead of the text. The
 * hooks and the chosen index are shared by all fields.
 */
#include "controls/NumEdit.h"

#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"
#include "resources/ids/controls.h"

#include <cwchar>

namespace {
// Commands and messages of the parent strip, the view and the main window.
constexpr UINT kCmdNextField = 32867;
constexpr UINT kCmdPrevField = 32868;
constexpr UINT kCmdSpace = 32869;
constexpr UINT kCmdCtrlDown = 32870;
constexpr UINT kCmdCtrlUp = 32871;
constexpr UINT kCmdPause = 32909;
constexpr UINT kCmdEscape = 32985;
constexpr UINT kCmdViewSpace = 33004;
constexpr UINT kCmdShiftDown = 33023;
constexpr UINT kCmdShiftUp = 33024;
constexpr UINT kCmdViewEnter = 33089;
constexpr UINT kCmdViewDelete = 33095;
constexpr UINT kCmdPageDown = 33118;
constexpr UINT kCmdPageUp = 33119;
constexpr UINT kCmdRunShortcut = 33271;
constexpr UINT kCmdArrowUp = 33687;
constexpr UINT kCmdArrowDown = 33688;
constexpr UINT kMsgViewArrow = 0x8140;
constexpr UINT kMsgFieldClicked = 0x81C6;
constexpr UINT kMsgShortcutKey = 0x81F8;
constexpr UINT kMsgViewAltKey = 0x82FD;
constexpr UINT kMsgNoShortcuts = 0x8375;

// The order is that of the choice index: entry i is loaded into m_choices[i], which g_choice
// selects.
const UINT kChoiceIds[CNumEdit::kChoices] = {IDS_NUMEDIT_TOP, IDS_NUMEDIT_CENTER, IDS_NUMEDIT_BOTTOM,
                                             IDS_NUMEDIT_SYMBOL_ORIGIN};

CNumEdit::Hooks& TheHooks()
{
    // Built on first use, so the hooks are ready even for a call made during static
    // initialisation.
    static CNumEdit::Hooks hooks;
    return hooks;
}
int g_choice = 0;

CWnd* ActiveView() { return TheHooks().activeView != nullptr ? TheHooks().activeView() : nullptr; }
bool IsArrow(UINT key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }
void ViewCommand(UINT command)
{
    if (CWnd* view = ActiveView())
        view->SendMessage(WM_COMMAND, command, 0);
}
}  // namespace

void CNumEdit::SetHooks(const Hooks& hooks) { TheHooks() = hooks; }
const CNumEdit::Hooks& CNumEdit::GetHooks() { return TheHooks(); }
int CNumEdit::GetChoiceIndex() { return g_choice; }
void CNumEdit::SetChoiceIndex(int nIndex) { g_choice = nIndex >= 0 && nIndex < kChoices ? nIndex : 0; }

CNumEdit::CNumEdit()
{
    for (int i = 0; i < kChoices; ++i)
        m_choices[i].LoadString(kChoiceIds[i]);
}

CNumEdit::~CNumEdit() = default;

// The range test needs kExpression to stay the lowest mode and kChoice the highest.
void CNumEdit::SetInputMode(int nMode) { m_nMode = nMode >= kExpression && nMode <= kChoice ? nMode : kExpression; }

int CNumEdit::Value() const
{
    CString text;
    GetWindowText(text);
    // Reading stops at the first character that is no digit: "12/5" gives 12. Empty text gives 0,
    // so callers cannot tell it from a typed 0.
    return static_cast<int>(std::wcstol(text, nullptr, 10));
}

// The main window is asked each time; without one, nothing is suppressed.
bool CNumEdit::Suppressed() const
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain != nullptr && pMain->GetSafeHwnd() != nullptr && pMain->SendMessage(kMsgNoShortcuts, 0, 0) != 0;
}

void CNumEdit::SendToParent(UINT command)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, command, 0);
}

bool CNumEdit::AcceptChar(wchar_t ch) const
{
    // A choice field takes no typing; its text changes through the space bar in
    // PreTranslateMessage.
    if (m_nMode == kChoice)
        return false;
    // Backspace is the one control character let in here, so the Ctrl+V character 0x16 is refused.
    if (m_nMode == kCount)
        return (ch >= L'0' && ch <= L'9') || ch == VK_BACK;
    // Control characters below 0x20 must pass, or Backspace and the Ctrl+C and Ctrl+V characters
    // would not reach the edit control.
    if ((ch >= L'0' && ch <= L'9') || ch < 0x20)
        return true;
    if (ch == L'/' && m_nMode == kFraction) {
        // A fraction has one slash, after its numerator.
        CString text;
        GetWindowText(text);
        // After "3" a slash is accepted; in an empty field or after "3/4" it is refused.
        return !text.IsEmpty() && text.Find(L'/') < 0;
    }
    return std::wcschr(L".-%()*+/^", ch) != nullptr;
}

// TRUE drops the message, so no character follows and WindowProc does not see it. FALSE lets it be
// dispatched as usual after the commands sent here.
BOOL CNumEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg == nullptr || pMsg->hwnd != m_hWnd)
        return CEdit::PreTranslateMessage(pMsg);
    const UINT key = static_cast<UINT>(pMsg->wParam);
    CWnd* pMain = AfxGetMainWnd();
    const auto toShortcuts = [&]() {
        if (Suppressed() || pMain == nullptr)
            return;
        // The key is sent before the command is posted, so the main window has received it by the
        // time the command runs.
        pMain->SendMessage(kMsgShortcutKey, key, 0);
        pMain->PostMessage(WM_COMMAND, kCmdRunShortcut, 0);
    };
    if (pMsg->message == WM_SYSKEYDOWN && key == VK_RETURN) {
        if (m_nMode != kCount || Value() != 0) {
            SendToParent(kCmdNextField);
        } else if (CWnd* view = ActiveView()) {
            if (::GetKeyState(VK_MENU) < 0)
                view->SendMessage(kMsgViewAltKey, key, 0);
            else
                view->PostMessage(WM_COMMAND, kCmdViewEnter, 0);
        }
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN) {
        switch (key) {
        case VK_RETURN:
            // In a count field that is empty or 0, Enter goes to the view; with 5 typed it moves
            // to the next field, as it does in the other modes.
            if (m_nMode != kCount || Value() != 0)
                SendToParent(kCmdNextField);
            else if (CWnd* view = ActiveView())
                view->PostMessage(WM_COMMAND, kCmdViewEnter, 0);
            return TRUE;
        case VK_UP:
        case VK_DOWN:
            // When the hook claims the arrows, shortcuts are skipped even if there is no view; the
            // key then goes on to the field itself.
            if (m_nMode != kCount && TheHooks().arrowsToView != nullptr && TheHooks().arrowsToView()) {
                if (CWnd* view = ActiveView()) {
                    view->SendMessage(WM_COMMAND, key == VK_UP ? kCmdArrowUp : kCmdArrowDown, 0);
                    return TRUE;
                }
                return FALSE;
            }
            // The arrow is still dispatched after this, which is how OwnKeyDown gets it for
            // spinning.
            toShortcuts();
            return FALSE;
        case VK_TAB:
            SendToParent(::GetKeyState(VK_SHIFT) < 0 ? kCmdPrevField : kCmdNextField);
            return TRUE;
        case VK_SPACE:
            if (m_nMode == kChoice) {
                // The remainder leads from the last choice back to 0. As the index is shared,
                // another choice field goes on from here.
                g_choice = (g_choice + 1) % kChoices;
                SetWindowText(m_choices[g_choice]);
                SetSel(0, -1);
            } else if (!Suppressed()) {
                SendToParent(kCmdSpace);
            }
            return TRUE;
        case VK_ESCAPE:
            if (pMain != nullptr)
                pMain->SendMessage(WM_COMMAND, kCmdEscape, 0);
            return FALSE;
        case VK_CONTROL:
            ViewCommand(kCmdCtrlDown);
            return FALSE;
        case VK_SHIFT:
            ViewCommand(kCmdShiftDown);
            return FALSE;
        case VK_NEXT:
            ViewCommand(kCmdPageDown);
            return FALSE;
        case VK_PRIOR:
            ViewCommand(kCmdPageUp);
            return FALSE;
        case VK_PAUSE:
            ViewCommand(kCmdPause);
            return FALSE;
        default:
            toShortcuts();
            return FALSE;
        }
    }
    // Ends what the key-down commands began. A held key repeats WM_KEYDOWN, so the view may get
    // several downs before one up.
    if (pMsg->message == WM_KEYUP && (key == VK_CONTROL || key == VK_SHIFT)) {
        ViewCommand(key == VK_CONTROL ? kCmdCtrlUp : kCmdShiftUp);
        return FALSE;
    }
    if (pMsg->message == WM_MOUSEWHEEL) {
        if (CWnd* view = ActiveView())
            view->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return FALSE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

bool CNumEdit::OwnKeyDown(UINT key)
{
    // Outside kCount mode the view stays null, which leaves the arrows to the spin part below. In
    // kCount mode with a view, they never get that far.
    CWnd* view = m_nMode == kCount ? ActiveView() : nullptr;
    if (view != nullptr) {
        if (key == VK_SPACE) {
            view->SendMessage(WM_COMMAND, kCmdViewSpace, 0);
            view->SetFocus();
            return true;
        }
        if (IsArrow(key)) {
            view->SendMessage(kMsgViewArrow, key, 0);
            return true;
        }
        // Delete is not taken: the view gets its command and the edit control still handles the
        // key.
        if (key == VK_DELETE)
            view->SendMessage(WM_COMMAND, kCmdViewDelete, 0);
    }
    if (m_bSpin && (key == VK_UP || key == VK_DOWN)) {
        const int next = Value() + (key == VK_UP ? 1 : -1);
        // A step past a limit is dropped, not clamped: at a minimum of 1, Down from 1 leaves 1 in
        // place. The key counts as handled all the same, so the caret does not move.
        if (next >= m_nSpinMin && next <= m_nSpinMax) {
            CString text;
            text.Format(L"%d", next);
            SetWindowText(text);
            SetSel(0, -1);
            if (TheHooks().passValue != nullptr)
                TheHooks().passValue(text);
        }
        return true;
    }
    return false;
}

bool CNumEdit::OwnSysKeyDown(UINT key)
{
    CWnd* view = m_nMode == kCount ? ActiveView() : nullptr;
    if (view == nullptr)
        return false;
    if (IsArrow(key)) {
        view->SendMessage(kMsgViewArrow, key, 0);
        return true;
    }
    // The view is told of the Alt key, but false lets the default handling, such as menu access,
    // go on.
    if (::GetKeyState(VK_MENU) < 0)
        view->SendMessage(kMsgViewAltKey, key, 0);
    return false;
}

LRESULT CNumEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR: {
        const auto ch = static_cast<wchar_t>(wParam);
        // Must come before AcceptChar, which refuses a point in this mode: here it acts as the
        // view's delete command.
        if (m_nMode == kCount && ch == L'.') {
            ViewCommand(kCmdViewDelete);
            return 0;
        }
        if (!AcceptChar(ch))
            return 0;
        break;
    }
    case WM_KEYDOWN:
        if (OwnKeyDown(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_SYSKEYDOWN:
        if (OwnSysKeyDown(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_LBUTTONDOWN:
        // The parent hears of the click before the edit control handles it.
        if (CWnd* parent = GetParent())
            parent->SendMessage(kMsgFieldClicked, reinterpret_cast<WPARAM>(m_hWnd), 0);
        break;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
