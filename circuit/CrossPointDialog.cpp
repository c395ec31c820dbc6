/*
 * Runs the small palette that picks the ends of new circuit lines. Each toggle button shows the
 * negation of the state it stands for, so SetState and Publish both invert on the way in and out.
 * A click on a toggle or a change in a shape combo ends in Publish, which writes the two states to
 * the shared command view state and sends both shapes to the main frame. Key presses are handed to
 * the active view instead of being used here.
 */
#include "circuit/CrossPointDialog.h"

#include "commands/CommandHost.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Button.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "view/ViewMessages.h"

BEGIN_MESSAGE_MAP(CCrossPointDialog, CDialog)
    ON_BN_CLICKED(CCrossPointDialog::IDC_START_TOGGLE, OnStartToggle)
    ON_BN_CLICKED(CCrossPointDialog::IDC_END_TOGGLE, OnEndToggle)
END_MESSAGE_MAP()

CCrossPointDialog::CCrossPointDialog(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CCrossPointDialog::Create(CWnd* parent) { return CDialog::Create(IDD, parent); }

void CCrossPointDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_START_SHAPE, m_StartShape);
    DDX_Control(pDX, IDC_END_SHAPE, m_EndShape);
}

BOOL CCrossPointDialog::OnInitDialog()
{
    // The base call runs the data exchange that attaches the two combo members to their windows;
    // filling or selecting before it would have no window to work on.
    CDialog::OnInitDialog();
    m_StartShape.Fill();
    m_EndShape.Fill();
    m_StartShape.SetCurSel(0);
    m_EndShape.SetCurSel(0);
    const struct {
        int id;
        CBitmap* picture;
        UINT bitmap;
        UINT tip;
    } buttons[] = {{IDC_START_TOGGLE, &m_StartPicture, 738, IDS_START_TIP}, {IDC_END_TOGGLE, &m_EndPicture, 739, IDS_END_TIP}};
    m_Tips.Create(this);
    for (const auto& b : buttons) {
        auto* button = static_cast<CButton*>(GetDlgItem(b.id));
        if (button == nullptr)
            continue;
        // The picture is loaded once and reused if the palette is created again. It is a member
        // because the button keeps using the bitmap after this method returns.
        if (b.picture->GetSafeHandle() != nullptr || b.picture->LoadBitmap(b.bitmap))
            button->SetBitmap(*b.picture);
        if (m_Tips.GetSafeHwnd() != nullptr)
            m_Tips.AddTool(button, b.tip);
    }
    if (m_Tips.GetSafeHwnd() != nullptr)
        m_Tips.Activate(TRUE);
    return TRUE;
}

// Call this after Create: without a window only the toggles are stored and the shapes are dropped,
// and OnInitDialog neither checks the toggles nor keeps any shape but the first. State 0 gives a
// pressed toggle, state 1 a released one.
void CCrossPointDialog::SetState(int startState, int endState, int startShape, int endShape)
{
    m_bStartToggle = startState == 0 ? 1 : 0;
    m_bEndToggle = endState == 0 ? 1 : 0;
    if (GetSafeHwnd() == nullptr)
        return;
    CheckDlgButton(IDC_START_TOGGLE, m_bStartToggle);
    CheckDlgButton(IDC_END_TOGGLE, m_bEndToggle);
    m_StartShape.SetCurSel(startShape);
    m_EndShape.SetCurSel(endShape);
}

void CCrossPointDialog::Publish()
{
    CommandViewState& state = TheCommandViewState();
    state.lineStartState = m_bStartToggle == 0 ? 1 : 0;
    state.lineEndState = m_bEndToggle == 0 ? 1 : 0;
    // The states are stored first, so they are already current while the frame handles the shapes.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(FM_CROSS_POINT_SHAPE, static_cast<WPARAM>(m_StartShape.GetCurSel()),
                          static_cast<LPARAM>(m_EndShape.GetCurSel()));
}

void CCrossPointDialog::OnStartToggle()
{
    m_bStartToggle = m_bStartToggle != 0 ? 0 : 1;
    CheckDlgButton(IDC_START_TOGGLE, m_bStartToggle);
    Publish();
}

void CCrossPointDialog::OnEndToggle()
{
    m_bEndToggle = m_bEndToggle != 0 ? 0 : 1;
    CheckDlgButton(IDC_END_TOGGLE, m_bEndToggle);
    Publish();
}

BOOL CCrossPointDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The shape combos keep their change to themselves; the palette still
    // publishes on it, before the combo sees it.
    const UINT code = HIWORD(wParam);
    const UINT id = LOWORD(wParam);
    // CBN_CLOSEUP publishes too, so closing the list without a new choice sends the unchanged
    // values once more.
    if ((id == IDC_START_SHAPE || id == IDC_END_SHAPE) && (code == CBN_SELCHANGE || code == CBN_CLOSEUP))
        Publish();
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CCrossPointDialog::PreTranslateMessage(MSG* pMsg)
{
    // Mouse messages go to the child buttons, not to the dialog, so the tooltip has to be fed
    // here, before they are dispatched.
    if (m_Tips.GetSafeHwnd() != nullptr && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MBUTTONUP)
        m_Tips.RelayEvent(pMsg);
    if (pMsg->message == WM_KEYDOWN) {
        // The palette takes no key of its own: the drawing does.
        CWnd* main = AfxGetMainWnd();
        auto* view = main != nullptr ? reinterpret_cast<CWnd*>(main->SendMessage(FM_GET_ACTIVE_VIEW, 0, 0)) : nullptr;
        if (view != nullptr && view->GetSafeHwnd() != nullptr) {
            if (pMsg->wParam == VK_ESCAPE)
                view->SendMessage(WM_COMMAND, ID_VIEW_ESCAPE, 0);
            else
                view->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        }
        // The key counts as handled even when there is no view, so Tab, Enter and the arrows never
        // navigate within the palette.
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CCrossPointDialog::OnCancel()
{
    // Posted, not sent, so the close command runs only after this handler has returned. The base
    // method is not called because its EndDialog would merely hide a modeless window.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, kCloseCommand, 0);
}

BOOL CCrossPointDialog::HasFocusWithin() const
{
    const HWND focus = ::GetFocus();
    if (focus == nullptr || m_hWnd == nullptr)
        return FALSE;
    return focus == m_hWnd || ::IsChild(m_hWnd, focus) ? TRUE : FALSE;
}
