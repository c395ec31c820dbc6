#include "app/LentraxAppShell.h"

#include "app/LentraxApp.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/Wnd.h"
#include "settings/AppSettingValues.h"
#include "symbols/SymbolCacheHooks.h"

CLentraxAppShell::CLentraxAppShell(CLentraxApp& app) : m_app(app) {}

CString CLentraxAppShell::GetProgramFolder() const
{
    return m_app.m_strProgramFolder.IsEmpty() ? CAppShell::GetProgramFolder() : m_app.m_strProgramFolder;
}

CString CLentraxAppShell::GetTemporaryFolder() const
{
    return m_app.m_strWindowsTemp.IsEmpty() ? CAppShell::GetTemporaryFolder() : m_app.m_strWindowsTemp;
}

HWND CLentraxAppShell::GetMainFrameWindow() const
{
    return m_app.m_pMainWnd != nullptr ? m_app.m_pMainWnd->GetSafeHwnd() : nullptr;
}

CAppProfile& CLentraxAppShell::GetProfile() { return m_app.AppProfile(); }

CString CLentraxAppShell::GetPartsClassFolder() const
{
    const CString& folder = TheAppSettingValues().pathPartsClass;
    return folder.IsEmpty() ? CAppShell::GetPartsClassFolder() : folder;
}

bool CLentraxAppShell::FindShortcut(UINT commandId, KvShortcutKey& key) const
{
    const CShortcut* shortcut = m_app.FindShortcut(static_cast<int>(commandId));
    if (shortcut == nullptr)
        return false;
    key.virtualKey = shortcut->m_wKey;
    key.modifiers = shortcut->m_bModifiers;
    return true;
}

CString CLentraxAppShell::GetSymbolFilePath(const CString& libraryName) const
{
    return m_app.SymbolCache().GetSymbolFilePath(libraryName);
}

bool CLentraxAppShell::FindCachedFormat(const CString& format, KvCachedFormat& entry)
{
    return m_app.SymbolHooks().FindCachedFormatBlocks(format, entry);
}

bool CLentraxAppShell::LoadFormat(const CString& path) { return m_app.SymbolCache().LoadFormat(path) != 0; }
