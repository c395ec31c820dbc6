#include "settings/ConfigSheet.h"

#include "platform/win/CommCtrl.h"
#include "platform/win/Help.h"
#include "settings/SettingsHost.h"

IMPLEMENT_DYNAMIC(CConfigSheet, CCBPropertySheet)

namespace {
constexpr UINT IDS_FOLDER_TAB = 25342;
constexpr int kFolderTab = 1;
// Help commands of the pages, in tab order.
constexpr UINT kPageHelpCommands[] = {33305, 33208, 33209, 33599, 33539};
}  // namespace

BEGIN_MESSAGE_MAP(CConfigSheet, CCBPropertySheet)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CConfigSheet::CConfigSheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CCBPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
    // The pages have help topics: the sheet shows its Help button.
    m_psh.dwFlags |= PSH_HASHELP;
    AddPage(&m_pageColor);
    AddPage(&m_pagePath);
    AddPage(&m_pageCondition);
    AddPage(&m_pageDisp);
    AddPage(&m_pageV40);
}

CConfigSheet::~CConfigSheet() = default;

BOOL CConfigSheet::OnInitDialog()
{
    const BOOL result = CCBPropertySheet::OnInitDialog();
    // The Folder page's own template is called "Folder 1".
    if (CTabCtrl* tabs = GetTabControl()) {
        wchar_t text[256] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 255;
        if (tabs->GetItem(kFolderTab, &item)) {
            CString folder;
            folder.LoadString(IDS_FOLDER_TAB);
            item.pszText = const_cast<wchar_t*>(folder.GetString());
            tabs->SetItem(kFolderTab, &item);
        }
    }
    return result;
}

DWORD CConfigSheet::HelpContextOfPage(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kPageHelpCommands)))
        return 0;
    return 0x10000 + kPageHelpCommands[index];
}

void CConfigSheet::OnHelp()
{
    const DWORD context = HelpContextOfPage(GetActiveIndex());
    if (context != 0)
        ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, context);
}

// The sheet applies page after page and stops at the first refusal; the
// pages before it would have stored their values already, and a Cancel
// could not take them back. So whatever can refuse is checked first: the
// shown page's fields, then the folders.
void CConfigSheet::OnOK()
{
    CPropertyPage* active = GetActivePage();
    if (active != nullptr && active->m_hWnd != nullptr && !active->OnKillActive())
        return;
    if (m_pagePath.m_hWnd != nullptr && !m_pagePath.CheckFolders())
        return;
    CCBPropertySheet::OnOK();
}
