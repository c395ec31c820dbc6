#include "exchange/ExchangeHooks.h"

#include "exchange/DevClipDialog.h"
#include "files/FrameFileHost.h"

namespace {

CExchangeClipHost g_clipHost;

}  // namespace

BOOL CExchangeClipHost::RunConversionDialog(const CString& path, BOOL flag, KvClipConversionChoice& choice)
{
    CDevClipDialog dialog(FrameFileHost().GetMainWindow());
    dialog.m_strClipPath = path;
    dialog.m_bGeneralFont = flag;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    choice.choice = dialog.m_nMode;
    choice.symbolPrefix = dialog.m_strSymbolAlias;
    choice.formatPrefix = dialog.m_strFormatAlias;
    return TRUE;
}

void KvInstallExchangeHooks()
{
    SetClipConversionHost(&g_clipHost);
}

void KvRemoveExchangeHooks()
{
    SetClipConversionHost(nullptr);
}
