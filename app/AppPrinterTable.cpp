/*
 * Holds the printer choice as two global memory blocks, a DEVMODE and a DEVNAMES, which this
 * object owns and frees. Load comes first: it sets the path Save needs and fills the blocks, and
 * until then Save answers FALSE. Setup lends the blocks to the dialog and takes back whatever
 * handles it leaves.
 */
#include "app/AppPrinterTable.h"

#include "platform/core/CodePage.h"
#include "platform/core/files/Path.h"
#include "platform/core/LastError.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/PrinterBlocksFile.h"
#include "platform/win/Wnd.h"

#include <cstring>
#include <string>

CAppPrinterTable::~CAppPrinterTable() { FreeBlocks(); }

void CAppPrinterTable::FreeBlocks()
{
    if (m_devMode != nullptr)
        GlobalFree(m_devMode);
    if (m_devNames != nullptr)
        GlobalFree(m_devNames);
    // Nulled so that a later call, the destructor's included, does not free the blocks twice.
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
        // The old blocks go before the query, so if that fails the table holds no settings at all.
        // PD_RETURNDEFAULT needs both handles null on entry, as the zeroed pd has them.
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
    // The names follow the offsets as UTF-16, counted in 16-bit units.
    std::u16string name;
    if (const auto* bytes = static_cast<const BYTE*>(GlobalLock(m_devNames))) {
        const SIZE_T size = GlobalSize(m_devNames);
        DEVNAMES head{};
        if (size >= sizeof head) {
            std::memcpy(&head, bytes, sizeof head);
            // The offset counts 16-bit units: offset 4 starts at byte 8, right after the four-word
            // header. A smaller offset would point into the header and yields an empty name. The
            // upper bound ends the loop when the terminator is missing.
            for (SIZE_T at = static_cast<SIZE_T>(head.wDeviceOffset) * 2; at >= sizeof head && at + 1 < size;
                 at += 2) {
                // Joined from two bytes, low byte first, so it does not depend on the size of
                // wchar_t.
                const char16_t unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
                if (unit == 0)
                    break;
                name.push_back(unit);
            }
        }
        GlobalUnlock(m_devNames);
    }
    return CString(Utf16ToWide(name).c_str());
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
    // Only the answer depends on OK; the handles were taken back on Cancel too.
    return answer == IDOK;
}

BOOL CAppPrinterTable::Save()
{
    if (m_path.IsEmpty())
        return FALSE;
    return KvSavePrinterBlocks(m_path, m_devMode, m_devNames) == ERROR_SUCCESS;
}
