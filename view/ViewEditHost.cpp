#include "view/ViewEditHost.h"

namespace {

CViewEditHost& DefaultViewEditHost()
{
    static CViewEditHost host;
    return host;
}

CViewEditHost* g_viewEditHost = nullptr;

} // namespace

CViewEditHost& ViewEditHost()
{
    return g_viewEditHost != nullptr ? *g_viewEditHost : DefaultViewEditHost();
}

void SetViewEditHost(CViewEditHost* host)
{
    g_viewEditHost = host;
}
