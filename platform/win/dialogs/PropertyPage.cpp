/*
 * Makes a dialog usable as one page of a property sheet, which calls it when pages change, on
 * Apply and on Cancel. UpdateData carries the values in and out, and SetModified keeps the sheet's
 * Apply button in step with the pages.
 */
#include "platform/win/PropertyPage.h"

#include "platform/win/PropertySheet.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT id, UINT captionId) : CDialog(id, nullptr)
{
    if (captionId != 0)
        m_strCaption.LoadString(captionId);
}

BOOL CPropertyPage::OnSetActive()
{
    // OnInitDialog has just filled the controls of a new page, so the first activation does not do
    // it again.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    // A result of TRUE refuses to leave the page.
    if (nm != nullptr && nm->code == PSN_KILLACTIVE && (m_pSheet == nullptr || nm->hwndFrom == m_pSheet->m_hWnd)) {
        *pResult = OnKillActive() ? FALSE : TRUE;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

// Replaces the dialog's version, so applying a page does not close it.
void CPropertyPage::OnOK() { m_bModified = FALSE; }
void CPropertyPage::OnCancel() { OnReset(); }
void CPropertyPage::OnReset() {}
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

void CPropertyPage::SetModified(BOOL changed)
{
    m_bModified = changed;
    if (m_pSheet != nullptr && m_pSheet->m_hWnd != nullptr) {
        // Clearing one page leaves Apply enabled while another page still has changes.
        if (CWnd* apply = m_pSheet->GetDlgItem(ID_APPLY_NOW))
            apply->EnableWindow(changed || [this] {
                for (int i = 0; i < m_pSheet->GetPageCount(); ++i)
                    if (m_pSheet->GetPage(i)->IsModified())
                        return true;
                return false;
            }());
    }
}
