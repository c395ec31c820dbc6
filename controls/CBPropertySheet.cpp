/*
 * Puts one interface font on a property sheet and its pages while they are being built. DoModal
 * and Create first ask the main window which font applies and store it per thread;
 * BuildPropPageArray then changes the page templates, and the sheet callback changes the frame's
 * template.
 */
#include "controls/CBPropertySheet.h"

#include "platform/afx/WinApp.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/WinApi.h"

#include <string>

IMPLEMENT_DYNAMIC(CCBPropertySheet, CPropertySheet)

namespace {
// The font chosen for the sheet being built on this thread. The templates
// are objects here, so a longer face never overruns anything.
thread_local std::wstring t_face;
thread_local WORD t_size = 0;

// An empty face or a zero size means the templates keep their own fonts.
bool FontActive() { return !t_face.empty() && t_size > 0; }

void ApplyFont(CDialogTemplate& t)
{
    if (FontActive())
        t.SetFont(t_face.c_str(), t_size);
}
}  // namespace

CCBPropertySheet::CCBPropertySheet() = default;
CCBPropertySheet::CCBPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
}
CCBPropertySheet::CCBPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}
CCBPropertySheet::~CCBPropertySheet() = default;

void CCBPropertySheet::ChooseFont()
{
    CWnd* pMain = AfxGetMainWnd();
    const bool japanese = pMain != nullptr && pMain->GetSafeHwnd() != nullptr &&
                          pMain->SendMessage(kQueryJapaneseFont, 0, 0) != 0;
    // The else branch matters as well: it clears a font left on this thread by an earlier sheet.
    if (japanese)
        SetPageFont(L"メイリオ", 9);
    else
        SetPageFont(nullptr, 0);
}

INT_PTR CCBPropertySheet::DoModal()
{
    // Must come before the base call, during which the templates are built from the stored font.
    ChooseFont();
    return CPropertySheet::DoModal();
}

BOOL CCBPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    ChooseFont();
    return CPropertySheet::Create(pParentWnd, dwStyle, dwExStyle);
}

void CCBPropertySheet::SetPageFont(LPCTSTR lpszFace, WORD wSize)
{
    t_face = lpszFace != nullptr ? lpszFace : L"";
    t_size = wSize;
    if (FontActive()) {
        // The callback is ignored unless PSH_USECALLBACK is set with it.
        m_psh.pfnCallback = &CCBPropertySheet::PropSheetProc;
        m_psh.dwFlags |= PSH_USECALLBACK;
    }
}

void CCBPropertySheet::BuildPropPageArray()
{
    CPropertySheet::BuildPropPageArray();
    if (!FontActive())
        return;
    for (CPropertyPage* page : m_pages)
        if (page != nullptr && page->m_bTemplateLoaded)
            ApplyFont(page->m_pageTemplate);
}

int CCBPropertySheet::PropSheetProc(HWND, UINT message, LPARAM lParam)
{
    // The caller must pass a CDialogTemplate object in lParam, not a raw template block.
    if (message == PSCB_PRECREATE && lParam != 0)
        ApplyFont(*reinterpret_cast<CDialogTemplate*>(lParam));
    return 0;
}
