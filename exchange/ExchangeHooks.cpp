/*
 * Connects the exchange dialogs and the coil rename to the hooks of the layers below. Two host
 * objects and two grid functions are installed at start-up and taken back at program end; in
 * between, a call reaches a host, runs a modal dialog or the rename, and hands the answer back.
 */
#include "exchange/ExchangeHooks.h"

#include "exchange/BatchCoilNames.h"
#include "exchange/CheckOverlapDialog.h"
#include "exchange/DevClipDialog.h"
#include "exchange/TextSearchReplaceDialog.h"
#include "exchange/V40Warnings.h"
#include "controls/GridDialogs.h"
#include "files/FrameFileHost.h"

namespace {

CExchangeClipHost g_clipHost;
CExchangeViewServiceHost g_viewHost;

}  // namespace

// The choice is written on OK alone; after any other ending the caller's record stays as it was.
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

// The caller's flag changes only on OK, where any nonzero dialog value becomes TRUE.
BOOL CExchangeViewServiceHost::ShowV40CycleWarning(BOOL& dontShowAgain)
{
    CV40CycleMessageViewerDialog dialog(FrameFileHost().GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    dontShowAgain = dialog.m_bDontShow != 0 ? TRUE : FALSE;
    return TRUE;
}

int CExchangeViewServiceHost::RenameCoilsAndContacts(CLentraxDoc& doc, CObList* table, const CString& logPath)
{
    KvCoilRenameRun run;
    return KvRenameCoils(doc, table, logPath, run);
}

CViewServiceHost* KvExchangeViewServiceHost()
{
    return &g_viewHost;
}

void KvInstallExchangeHooks()
{
    // The hosts are passed by address, which works because they are file-level objects that
    // outlive this call.
    SetClipConversionHost(&g_clipHost);
    SetViewServiceHost(&g_viewHost);
    GridDialogs().findReplace = &KvRunGridFindReplace;
    GridDialogs().duplicates = &KvShowGridDuplicates;
}

void KvRemoveExchangeHooks()
{
    SetClipConversionHost(nullptr);
    SetViewServiceHost(nullptr);
    GridDialogs().findReplace = nullptr;
    GridDialogs().duplicates = nullptr;
}
