#include "app/AppPrinterTable.h"

#include "platform/core/files/Path.h"
#include "platform/core/LastError.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/PrinterBlocksFile.h"
#include "platform/win/Wnd.h"

CAppPrinterTable::~CAppPrinterTable() { FreeBlocks(); }

void CAppPrinterTable::FreeBlocks()
{
    if (m_devMode != nullptr)
        GlobalFree(m_devMode);
    if (m_devNames != nullptr)
        GlobalFree(m_devNames);
    m_devMode = m_devNames = nullptr;
}

void CAppPrinterTable::Load(const CString& programFolder)
{
    FreeBlocks();
    m_path = KvPathCombine(programFolder, L"PRINTER.DAT");
    HGLOBAL devMode = nullptr, devNames = nullptr;
    if (KvLoadPrinterBlocksOrDefault(m_path, &devMode, &devNames)) {
        m_devMode = devMode;
        m_devNames = devNames;
    }
}

BOOL CAppPrinterTable::Setup(CWnd* parent)
{
    CPrintDialog dialog(TRUE, PD_PRINTSETUP, parent);
    dialog.m_pd.hDevMode = m_devMode;
    dialog.m_pd.hDevNames = m_devNames;
    const INT_PTR answer = dialog.DoModal();
    // The dialog may have made or replaced the blocks; they are ours now.
    m_devMode = dialog.m_pd.hDevMode;
    m_devNames = dialog.m_pd.hDevNames;
    return answer == IDOK;
}

BOOL CAppPrinterTable::Save()
{
    if (m_path.IsEmpty())
        return FALSE;
    return KvSavePrinterBlocks(m_path, m_devMode, m_devNames) == ERROR_SUCCESS;
}
