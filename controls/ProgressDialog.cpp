/*
 * Runs a modeless dialog that blocks its owner while the caller's own loop does the work. Create
 * disables the owner, and OnInitDialog applies the range and step stored so far, so these may be
 * set before the window exists. SetPos, StepIt and CheckCancelButton each pump the waiting
 * messages; a press of Cancel arrives that way in OnCancel, which sets m_bCancel for
 * CheckCancelButton to collect. DestroyWindow, also reached from the destructor, enables the owner
 * again.
 */
#include "controls/ProgressDialog.h"

#include "controls/DialogItems.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT kTemplate = 103;
constexpr int kBarId = 1003;
constexpr int kStatusId = 1180;
}  // namespace

CProgressDialog::CProgressDialog() = default;

CProgressDialog::~CProgressDialog()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CProgressDialog::Create(CWnd* pParent)
{
    // Without a parent the dialog stands alone on the desktop, which is
    // never disabled.
    if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr || pParent == CWnd::GetDesktopWindow())
        pParent = nullptr;
    m_pOwner = pParent != nullptr ? CWnd::GetSafeOwner(pParent) : nullptr;
    // Only an owner found enabled is disabled and remembered, so a window that other code had
    // disabled stays that way when this dialog ends.
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr && m_pOwner->IsWindowEnabled()) {
        m_pOwner->EnableWindow(FALSE);
        m_bParentDisabled = TRUE;
    }
    const BOOL bCreated = CDialog::Create(kTemplate, pParent);
    m_pParentWnd = m_pOwner;
    if (!bCreated) {
        ReEnableParent();
        return FALSE;
    }
    return TRUE;
}

void CProgressDialog::ReEnableParent()
{
    // The owner may have been destroyed meanwhile, hence the IsWindow test; clearing the flag
    // makes a second call do nothing.
    if (m_bParentDisabled && m_pOwner != nullptr && ::IsWindow(m_pOwner->GetSafeHwnd()))
        m_pOwner->EnableWindow(TRUE);
    m_bParentDisabled = FALSE;
}

BOOL CProgressDialog::DestroyWindow()
{
    // The owner is enabled before the dialog goes, since Windows would otherwise activate some
    // other window in place of a disabled one.
    ReEnableParent();
    if (m_hWnd == nullptr)
        return FALSE;
    return CDialog::DestroyWindow();
}

void CProgressDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kBarId, m_Progress);
    DDX_Text(pDX, kStatusId, m_strCaption);
}

BOOL CProgressDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Whole 32-bit bounds: unit counts above 65535 are common.
    m_Progress.SetRange32(m_nLower, m_nUpper);
    m_Progress.SetStep(m_nStep);
    m_Progress.SetPos(m_nLower);
    return TRUE;
}

int CProgressDialog::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
    if (m_Progress.GetSafeHwnd() == nullptr)
        return 0;
    int old[2] = {};
    m_Progress.SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(old));
    m_Progress.SetRange32(nLower, nUpper);
    // The old bounds are packed as low and high words, so each keeps just its lower 16 bits: an
    // old upper bound of 70000 reads as 4464.
    return MAKELONG(static_cast<WORD>(old[0]), static_cast<WORD>(old[1]));
}

int CProgressDialog::SetStep(int nStep)
{
    m_nStep = nStep;
    return m_Progress.GetSafeHwnd() != nullptr ? m_Progress.SetStep(nStep) : 0;
}

int CProgressDialog::SetPos(int nPos)
{
    PumpMessages();
    return m_Progress.GetSafeHwnd() != nullptr ? m_Progress.SetPos(nPos) : 0;
}

int CProgressDialog::StepIt()
{
    PumpMessages();
    return m_Progress.GetSafeHwnd() != nullptr ? m_Progress.StepIt() : 0;
}

void CProgressDialog::SetStatus(LPCTSTR lpszMessage)
{
    m_strCaption = lpszMessage != nullptr ? lpszMessage : L"";
    if (m_hWnd != nullptr)
        UpdateData(FALSE);
}

BOOL CProgressDialog::CheckCancelButton()
{
    PumpMessages();
    // Reading clears the request, so one press yields TRUE once.
    const BOOL bResult = m_bCancel;
    m_bCancel = FALSE;
    return bResult;
}

void CProgressDialog::HideCancelButton()
{
    KvShowDlgItem(this, IDCANCEL, SW_HIDE);
}

void CProgressDialog::HideProgressBar()
{
    KvShowDlgItem(this, kBarId, SW_HIDE);
}

void CProgressDialog::PumpMessages()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Enter is caught ahead of IsDialogMessage, which would turn it into a press of the
        // focused button.
        if (m_hWnd != nullptr && IsEnterKey(msg)) {
            OnOK();
            continue;
        }
        if (m_hWnd != nullptr && IsDialogMessage(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Enter belongs to OnOK even while the Cancel button, the only button, has
// the focus: a key pressed for another window must not stop the operation.
bool CProgressDialog::IsEnterKey(const MSG& msg) const
{
    return (msg.message == WM_KEYDOWN || msg.message == WM_CHAR) &&
           (msg.wParam == VK_RETURN || (msg.message == WM_CHAR && msg.wParam == L'\r')) &&
           (msg.hwnd == m_hWnd || ::IsChild(m_hWnd, msg.hwnd));
}

BOOL CProgressDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg != nullptr && IsEnterKey(*pMsg)) {
        OnOK();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CProgressDialog::OnCancel()
{
    // The base handler would end the dialog, so it is not called; the operation decides when to
    // stop.
    m_bCancel = TRUE;
}

void CProgressDialog::OnOK() {}
