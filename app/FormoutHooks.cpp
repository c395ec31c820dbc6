#include "app/FormoutHooks.h"

#include "formats/PrintDialogs.h"
#include "formout/FormatPrt.h"

namespace {

CFormoutViewCommandDialogs* g_installed = nullptr;

} // namespace

BOOL CFormoutViewCommandDialogs::PrintFormatData(CDC* dc, CDataContainer* page, double scale, int hx, int hy, int vx,
                                                 int vy, int osPlatform)
{
    CFormatPrt prt;
    prt.m_nOsPlatform = osPlatform;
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
