#pragma once
// What the program-wide helpers ask of the application (common/AppShell.h),
// answered by the running CLentraxApp: its folders, main window, profile
// and shortcut keys.
// The rest keeps the defaults until the subsystems behind it exist.

#include "common/AppShell.h"

class CLentraxApp;

class CLentraxAppShell : public CAppShell {
public:
    explicit CLentraxAppShell(CLentraxApp& app);

    CString GetProgramFolder() const override;
    CString GetTemporaryFolder() const override;
    HWND GetMainFrameWindow() const override;
    CAppProfile& GetProfile() override;
    CString GetPartsClassFolder() const override;
    bool FindShortcut(UINT commandId, KvShortcutKey& key) const override;
    CString GetSymbolFilePath(const CString& libraryName) const override;
    bool FindCachedFormat(const CString& format, KvCachedFormat& entry) override;
    bool LoadFormat(const CString& path) override;

private:
    CLentraxApp& m_app;
};
