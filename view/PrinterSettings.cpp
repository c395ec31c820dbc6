/*
 * Holds one printer as a pair of global memory blocks and lends it to the application for a print.
 * New blocks, whether copied, chosen in the dialog or read from a file, pass through Hold, which
 * owns them, frees the old pair and refreshes the name. SelectIntoApplication hands over the
 * handles themselves, so the application must be moved off them before they are freed; Hold and
 * the destructor see to that.
 */
#include "view/PrinterSettings.h"

#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "platform/core/LastError.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/PrinterBlocksFile.h"
#include "platform/win/Wnd.h"
#include "resources/ids/formatprint.h"

#include <cstring>
#include <string>

namespace {

// The caller owns the copy. A null block or a failed allocation gives null, which Hold treats as
// no printer.
HANDLE CopyBlock(HANDLE from)
{
    if (from == nullptr)
        return nullptr;
    const SIZE_T size = ::GlobalSize(from);
    HANDLE to = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (to == nullptr)
        return nullptr;
    const void* src = ::GlobalLock(from);
    void* dst = ::GlobalLock(to);
    if (src != nullptr && dst != nullptr && size > 0)
        std::memcpy(dst, src, size);
    ::GlobalUnlock(to);
    ::GlobalUnlock(from);
    return to;
}

void FreeBlock(HANDLE block)
{
    if (block != nullptr)
        ::GlobalFree(block);
}

}  // namespace

CPrinterSettings::CPrinterSettings() : m_strFileName(L"PRINTER.DAT"), m_strFolder(L"printer settings")
{
    UpdateName();
}

CPrinterSettings::~CPrinterSettings()
{
    // Restored first, because Hold with nulls would switch the application to no printer.
    RestoreApplicationPrinter();
    Hold(nullptr, nullptr);
}

CPrinterSettings& CPrinterSettings::operator=(const CPrinterSettings& other)
{
    if (this == &other)
        return *this;
    // Hold refreshes the name, which is then overwritten with the other's. The saved handles and
    // m_bSaved are not copied, since they record this object's own selection.
    Hold(CopyBlock(other.m_hDevMode), CopyBlock(other.m_hDevNames));
    m_strPrinterName = other.m_strPrinterName;
    m_strFileName = other.m_strFileName;
    m_strFolder = other.m_strFolder;
    return *this;
}

const CString& CPrinterSettings::SetFolder(const CString& folder)
{
    m_strFolder = folder;
    return m_strFolder;
}

CString CPrinterSettings::FilePath(const CString& fileName) const
{
    CString path;
    path.Format(L"%s\\%s", m_strFolder.GetString(), fileName.GetString());
    return path;
}

BOOL CPrinterSettings::AppUsesOurs() const
{
    const CWinApp* app = AfxGetApp();
    // Without m_bSaved, an object holding nothing would match an application that has no printer,
    // null against null.
    return m_bSaved && app != nullptr && app->m_hDevMode == m_hDevMode && app->m_hDevNames == m_hDevNames;
}

void CPrinterSettings::Hold(HANDLE devMode, HANDLE devNames)
{
    // A printer needs both blocks: the class library replaces a lone
    // settings block by the default printer's and frees it.
    if (devMode == nullptr || devNames == nullptr) {
        FreeBlock(devMode);
        FreeBlock(devNames);
        devMode = devNames = nullptr;
    }
    // The application moves on before the old blocks are freed, or it would keep dead handles.
    // Neither argument may be a block already held: it would be freed here and then stored.
    if (AppUsesOurs())
        AfxGetApp()->SelectPrinter(devNames, devMode, FALSE);
    FreeBlock(m_hDevMode);
    FreeBlock(m_hDevNames);
    m_hDevMode = devMode;
    m_hDevNames = devNames;
    UpdateName();
}

void CPrinterSettings::UpdateName()
{
    if (m_hDevMode == nullptr) {
        m_strPrinterName.LoadString(IDS_PRINTER_NOT_SET);
        return;
    }
    // The settings block cuts the name at 31 characters; the names block
    // holds it whole, and print queues often have longer names.
    m_strPrinterName = KvDevNamesString(m_hDevNames, 1);
    if (!m_strPrinterName.IsEmpty())
        return;
    std::u16string name;
    if (const auto* dm = static_cast<const DEVMODEW*>(::GlobalLock(m_hDevMode))) {
        // The name is the first field of DEVMODEW, so a block of at least its size is enough to
        // read it; the count bound covers a name with no terminator.
        if (::GlobalSize(m_hDevMode) >= sizeof dm->dmDeviceName)
            for (size_t i = 0; i < CCHDEVICENAME && dm->dmDeviceName[i] != 0; ++i)
                name.push_back(dm->dmDeviceName[i]);
        ::GlobalUnlock(m_hDevMode);
    }
    m_strPrinterName = CString(Utf16ToWide(name).c_str());
}

void CPrinterSettings::UseDefaultPrinter()
{
    const CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    if (app->m_hDevNames != nullptr) {
        Hold(CopyBlock(app->m_hDevMode), CopyBlock(app->m_hDevNames));
        return;
    }
    // The print system's default, which the application would take; asked
    // without choosing it for the application, so a print that selects ours
    // leaves the application as it found it.
    PRINTDLG pd{};
    pd.Flags = PD_RETURNDEFAULT;
    // The returned blocks are held without copying; if the call fails, the printer held before
    // stays.
    if (::PrintDlg(&pd))
        Hold(pd.hDevMode, pd.hDevNames);
}

CString CPrinterSettings::ChoosePrinter(CWnd* parent, BOOL* taken)
{
    PRINTDLG pd{};
    pd.hwndOwner = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    pd.Flags = PD_PRINTSETUP | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE;
    // Copies go in, so that the held pair survives a cancelled dialog.
    pd.hDevMode = CopyBlock(m_hDevMode);
    pd.hDevNames = CopyBlock(m_hDevNames);
    const BOOL confirmed = ::PrintDlg(&pd) ? TRUE : FALSE;
    if (taken != nullptr)
        *taken = confirmed;
    if (confirmed) {
        // The dialog's blocks are fresh ones of its own: held as they are.
        Hold(pd.hDevMode, pd.hDevNames);
    } else {
        FreeBlock(pd.hDevMode);
        FreeBlock(pd.hDevNames);
    }
    return m_strPrinterName;
}

int CPrinterSettings::Save(const CString& fileName)
{
    if (!::PathFileExists(m_strFolder) && !KvCreateFolderPath(m_strFolder))
        return static_cast<int>(ERROR_PATH_NOT_FOUND);
    return static_cast<int>(KvSavePrinterBlocks(FilePath(fileName), m_hDevMode, m_hDevNames));
}

int CPrinterSettings::Load(const CString& fileName)
{
    // Dropped before reading, so that a refused file leaves no printer held.
    Hold(nullptr, nullptr);
    if (!::PathFileExists(m_strFolder))
        KvCreateFolderPath(m_strFolder);
    HGLOBAL devMode = nullptr;
    HGLOBAL devNames = nullptr;
    // The file is checked against its length and the blocks' own sizes: a
    // damaged one is refused like a missing one, never read past its end.
    const DWORD error = KvLoadPrinterBlocks(FilePath(fileName), &devMode, &devNames);
    // The error is returned even though a printer may now be held, so a nonzero result does not
    // mean an empty object.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_ACCESS_DENIED) {
        UseDefaultPrinter();
        return static_cast<int>(error);
    }
    if (error != ERROR_SUCCESS)
        return static_cast<int>(error);
    if (devMode == nullptr || devNames == nullptr) {
        FreeBlock(devMode);
        FreeBlock(devNames);
        return static_cast<int>(ERROR_INVALID_DATA);
    }
    Hold(devMode, devNames);
    return 0;
}

BOOL CPrinterSettings::IsPrinterAvailable(const CString& name) const { return KvIsPrinterAvailable(name); }

void CPrinterSettings::SelectIntoApplication()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr || m_hDevNames == nullptr)
        return;
    // Saved on the first call only; a second would record our own blocks as the application's
    // previous ones.
    if (!m_bSaved) {
        m_hSavedDevMode = app->m_hDevMode;
        m_hSavedDevNames = app->m_hDevNames;
        m_bSaved = TRUE;
    }
    // The handles are lent, not copied, and FALSE keeps the previous pair alive for the restore.
    app->SelectPrinter(m_hDevNames, m_hDevMode, FALSE);
}

void CPrinterSettings::RestoreApplicationPrinter()
{
    if (!m_bSaved)
        return;
    // An application given another printer meanwhile, or another
    // application, keeps what it has.
    if (AppUsesOurs())
        AfxGetApp()->SelectPrinter(m_hSavedDevNames, m_hSavedDevMode, FALSE);
    // Forgotten, not freed: these blocks are the application's.
    m_hSavedDevMode = m_hSavedDevNames = nullptr;
    m_bSaved = FALSE;
}

void KvLoadPrinterOrDefault(CPrinterSettings& settings, const CString& folder)
{
    settings.SetFolder(folder);
    // The name is checked only after a successful load; any error, a damaged file included, leads
    // to the default.
    if (settings.Load(settings.GetFileName()) != 0 || !settings.IsPrinterAvailable(settings.GetPrinterName()))
        settings.UseDefaultPrinter();
}
