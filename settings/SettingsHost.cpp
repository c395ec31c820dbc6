/*
 * Keeps the values and callbacks the main frame supplies in file-level variables, and gives usable
 * defaults to callers that ask earlier.
 */
#include "settings/SettingsHost.h"

#include "platform/core/ProgramFolder.h"

namespace {
HWND g_mainWindow = nullptr;
double g_uiScale = 1.0;
CString g_helpFile;
SettingsAppServices g_appServices;
}  // namespace

void SetSettingsMainWindow(HWND window) { g_mainWindow = window; }
HWND GetSettingsMainWindow() { return g_mainWindow; }

void SetSettingsUiScale(double factor) { g_uiScale = factor; }
double GetSettingsUiScale() { return g_uiScale; }
// With a factor of 1.25, a size of 15 gives 18.75 and returns 18.
int ScaleSettingsSize(int designSize) { return static_cast<int>(designSize * g_uiScale); }

void SetSettingsHelpFile(const wchar_t* path) { g_helpFile = path; }

CString GetSettingsHelpFile()
{
    // Setting an empty path therefore brings the default help file back.
    if (!g_helpFile.IsEmpty())
        return g_helpFile;
    CString path;
    path = KvProgramFolderPath(L"Help\\KorvaneG.chm");
    return path;
}

void SetSettingsAppServices(const SettingsAppServices& services) { g_appServices = services; }
const SettingsAppServices& GetSettingsAppServices() { return g_appServices; }
