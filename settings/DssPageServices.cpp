/*
 * Holds one shared DssPageServices, built on first use and replaced whole by each set call, and
 * asks the settings' main window about the Ver4.0 form with a synchronous message.
 */
#include "settings/DssPageServices.h"

#include "platform/win/WinApi.h"
#include "settings/SettingsHost.h"

namespace {
DssPageServices& Services()
{
    static DssPageServices services;
    return services;
}
}  // namespace

void SetDssPageServices(const DssPageServices& services) { Services() = services; }

const DssPageServices& GetDssPageServices() { return Services(); }

BOOL DssIsVer40Form()
{
    HWND main = GetSettingsMainWindow();
    if (main == nullptr)
        return FALSE;
    return ::SendMessage(main, WM_QUERY_VER40_FORM, 0, 0) != 0 ? TRUE : FALSE;
}
