#include "app/FormoutHooks.h"

#include "app/LentraxApp.h"
#include "formats/PrintDialogs.h"
#include "formout/FormatPrt.h"

namespace {

CFormoutViewCommandDialogs* g_installed = nullptr;

} // namespace

BOOL CFormoutViewCommandDialogs::PrintFormatData(CDC* dc, CDataContainer* page, double scale, int hx, int hy, int vx,
                                                 int vy, int osPlatform)
{
    CFormatPrt prt;
    // The platform class the program detected at start-up, as its own
    // drawing pens use it; the view cannot see the program.
    const auto* app = dynamic_cast<CLentraxApp*>(AfxGetApp());
    prt.m_nOsPlatform = app != nullptr ? app->m_nPlatformClass : osPlatform;
    return prt.PrintFormatData(dc, page, scale, hx, hy, vx, vy) != 0;
}

BOOL CFormoutViewCommandDialogs::RunFormatOutDialog(CLentraxView&, KvFormatOutFields& fields)
{
    return KvRunFormatOutDialog(fields);
}

void KvInstallFormoutHooks()
{
    static CFormoutViewCommandDialogs dialogs;
    g_installed = &dialogs;
    SetViewCommandDialogs(&dialogs);
}

CFormoutViewCommandDialogs* KvFormoutViewCommandDialogs() { return g_installed; }
