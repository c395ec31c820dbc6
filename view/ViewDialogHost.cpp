#include "view/ViewDialogHost.h"

namespace {

CViewDialogHost& DefaultViewDialogHost()
{
    static CViewDialogHost host;
    return host;
}

CViewDialogHost* g_viewDialogHost = nullptr;

} // namespace

CViewDialogHost& ViewDialogHost()
{
    return g_viewDialogHost != nullptr ? *g_viewDialogHost : DefaultViewDialogHost();
}

void SetViewDialogHost(CViewDialogHost* host)
{
    g_viewDialogHost = host;
}
