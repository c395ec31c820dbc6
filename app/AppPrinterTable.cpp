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
    // A printer removed since it was chosen gives way to the default one.
    const CString name = PrinterName();
    if (!name.IsEmpty() && !KvIsPrinterAvailable(name.GetString())) {
        FreeBlocks();
        PRINTDLG pd{};
        pd.Flags = PD_RETURNDEFAULT;
        if (PrintDlg(&pd)) {
            m_devMode = pd.hDevMode;
            m_devNames = pd.hDevNames;
        }
    }
}

CString CAppPrinterTable::PrinterName() const
{
    if (m_devNames == nullptr)
        return {};
    CString name;
    if (const auto* names = static_cast<const DEVNAMES*>(GlobalLock(m_devNames))) {
        const SIZE_T size = GlobalSize(m_devNames);
        const SIZE_T offset = static_cast<SIZE_T>(names->wDeviceOffset) * sizeof(wchar_t);
        if (offset >= sizeof(DEVNAMES) && offset < size) {
            const auto* text = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(names) + offset);
            const SIZE_T room = (size - offset) / sizeof(wchar_t);
            SIZE_T length = 0;
            while (length < room && text[length] != L'\0')
                ++length;
            name = CString(text, static_cast<int>(length));
        }
        GlobalUnlock(m_devNames);
    }
    return name;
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
