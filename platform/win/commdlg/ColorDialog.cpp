/*
 * Fills m_cc in the constructor, lets SetCurrentColor change its starting colour, then passes it
 * to ChooseColor in DoModal. The chosen colour comes back in the same record. Custom colours sit
 * in one static array, so what one dialog stores there the next one starts with.
 */
#include "platform/win/ColorDialog.h"

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

COLORREF* CColorDialog::GetSavedCustomColors()
{
    static COLORREF colors[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                  RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                  RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                  RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    return colors;
}

CColorDialog::CColorDialog(COLORREF init, DWORD flags, CWnd* parent)
{
    m_pParentWnd = parent;
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = flags | CC_ENABLEHOOK;
    m_cc.rgbResult = init;
    // Black (0) does not set CC_RGBINIT here; SetCurrentColor sets it for black too.
    if (init != 0)
        m_cc.Flags |= CC_RGBINIT;
}

void CColorDialog::SetCurrentColor(COLORREF clr)
{
    m_cc.rgbResult = clr;
    m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    CWnd* owner = GetSafeOwner(m_pParentWnd, nullptr);
    m_cc.hwndOwner = owner != nullptr ? owner->m_hWnd : nullptr;
    return ::ChooseColor(&m_cc) ? IDOK : IDCANCEL;
}
