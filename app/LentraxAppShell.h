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
    // The scale the main frame measured from the dialog font at start.
    double GetScreenScale() const override;
    CString GetSymbolFilePath(const CString& libraryName) const override;
    bool FindCachedFormat(const CString& format, KvCachedFormat& entry) override;
    // The page's drawing, or the active one when none is given; a bare
    // format name is looked for in the drawing's own family of formats.
    bool GetPageRefArea(const CPageInfo& page, CRefArea& area, const CObject* drawing) const override;
    bool LoadFormat(const CString& path) override;
    // The active view's drawing: its PLC type, and its own drawing fonts
    // when it is a version-7.0 drawing or carries fonts of its own.
    bool GetActiveDrawingPlcType(WORD& plcType, WORD& subCode) const override;
    bool GetActiveDrawingFont(int n, CString& face, BYTE& charSet) const override;
    COLORREF GetBackgroundColor() const override;
    // The connection points of the symbols of a page container.
    CObList* GetPageEntityList(const void* page) const override;
    // A print date stamped into a drawing file reaches the page records
    // that an open document of that file holds.
    void SetCachedPagePrintDate(const CString& drawingPath, int page, std::int64_t printDate) override;

private:
    CLentraxApp& m_app;
};
