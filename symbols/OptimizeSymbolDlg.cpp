/*
 * Rebuilds a symbol library in a chosen capacity type by copying its symbols into a fresh file and
 * swapping that in. The dialog collects the path and the type: ReadCapacityType finds the present
 * type for preselection, and OnOK asks before going below it. The work itself is in
 * OptimizeSymbolFile, which opens the files, has CopyLibrarySymbols fill the new one and close
 * both, and then exchanges them. The old library remains under the backup name.
 */
#include "symbols/OptimizeSymbolDlg.h"

#include "common/AppShell.h"
#include "common/PathNames.h"
#include "controls/DialogItems.h"
#include "controls/ProgressDialog.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ObList.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/CommDlg.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Help.h"
#include "platform/win/WinApi.h"
#include "settings/SettingsHost.h"
#include "symbols/SymbolFileTools.h"
#include "outside/entcore/Entity.h"

#include <memory>

namespace {
constexpr UINT OS_IDD_OPTIMIZE = 483;
constexpr int OS_IDC_PATH = 1764;
constexpr int OS_IDC_BROWSE = 1765;
constexpr int OS_IDC_TYPE = 1400;
constexpr int OS_IDC_HELP = 1388;
constexpr UINT OS_IDS_DONE = 24739;
constexpr UINT OS_IDS_PROGRESS = 24740;
constexpr UINT OS_IDS_WRITE_FAILED = 25555;
constexpr UINT OS_IDS_SMALLER = 25556;
constexpr UINT OS_IDS_NO_FILE = 24385;
constexpr UINT OS_IDS_REPLACE_FAILED = 24391;
constexpr DWORD OS_kHelpTopic = 99010;
constexpr UINT OS_IDS_FIRST_TYPE = 29030;  // the three capacity type names

void OsFreeEntities(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
}

// The sizes are used for the closing message alone, so a file that cannot be opened counts as 0
// instead of stopping the run.
ULONGLONG OsFileSize(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return 0;
    return file.GetLength();
}
}  // namespace

BEGIN_MESSAGE_MAP(COptimizeSymbolDlg, CDialog)
    ON_BN_CLICKED(OS_IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(OS_IDC_HELP, OnHelp)
END_MESSAGE_MAP()

COptimizeSymbolDlg::COptimizeSymbolDlg(CWnd* parent) : CDialog(OS_IDD_OPTIMIZE, parent) {}

// Reads symbol 1 to get at the library header that comes with it; the entities are thrown away. An
// empty path, a file that does not exist and a failed read all give 0, which is also the first
// entry of the type list.
int COptimizeSymbolDlg::ReadCapacityType(const CString& path)
{
    if (path.IsEmpty() || !FileExists(path))
        return 0;
    CObList list;
    CDLL_Rawfile rw(&list);
    SymbolHeader header{};
    SymHeader info{};
    UINT count = 0;
    const int read = rw.SymDataRead(path, &header, 1, count, &info, 0);
    OsFreeEntities(list);
    return read != 0 ? CDLL_Rawfile::CapacityType(header) : 0;
}

void COptimizeSymbolDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, OS_IDC_TYPE, m_Type);
    DDX_Text(pDX, OS_IDC_PATH, m_strPath);
    DDX_CBIndex(pDX, OS_IDC_TYPE, m_nType);
}

BOOL COptimizeSymbolDlg::OnInitDialog()
{
    // Must precede the base call, whose data exchange copies m_strPath and m_nType into the
    // controls.
    m_nFileType = m_nType = ReadCapacityType(m_strPath);
    CDialog::OnInitDialog();
    KvFillComboFromStrings(m_Type, OS_IDS_FIRST_TYPE, 3);
    // During the base call the combo box was still empty, so the index set by the exchange could
    // not take hold. It is selected again now that the three names are in, and their order has to
    // match the capacity types.
    m_Type.SetCurSel(m_nType);
    return TRUE;
}

void COptimizeSymbolDlg::OnBrowse()
{
    UpdateData(TRUE);
    const CString folder = m_strSymbolFolder.IsEmpty() ? KvAppShell().GetProgramFolder() : m_strSymbolFolder;
    const CString path = KvChooseSymbolLibrary(this, folder, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, nullptr);
    if (path.IsEmpty())
        return;
    m_strPath = path;
    // The type of the newly chosen file replaces whatever was selected before, and
    // UpdateData(FALSE) shows path and type together.
    m_nFileType = m_nType = ReadCapacityType(m_strPath);
    UpdateData(FALSE);
}

void COptimizeSymbolDlg::OnHelp()
{
    ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, OS_kHelpTopic);
}

void COptimizeSymbolDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strPath.IsEmpty()) {
        AfxMessageBox(OS_IDS_NO_FILE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Asks only when the choice lies below the type read from the file: file type 2 with choice 1
    // asks, choice 2 does not.
    if (m_nType < m_nFileType && AfxMessageBox(OS_IDS_SMALLER, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EndDialog(IDOK);
}

// Expects both files open and closes them on each way out, after a cancel or a failed write too,
// so the caller can delete or move them at once. The result is also false when no symbol was
// copied, which keeps a library from being replaced by an empty one.
bool CopyLibrarySymbols(CFile& source, CFile& target, CWnd* owner)
{
    CString status;
    status.LoadString(OS_IDS_PROGRESS);
    CProgressDialog progress;
    const bool shown = progress.Create(owner) != FALSE;
    if (shown) {
        progress.SetRange(0, 9999);
        progress.SetStep(1);
        progress.SetStatus(status);
    }
    bool ok = true;
    int copied = 0;
    for (int number = 1; number <= 9999; ++number) {
        // The bar and the Cancel button every hundred numbers: a step per
        // number costs more than the copy itself.
        if (shown && number % 100 == 0) {
            progress.SetPos(number);
            // Because of the hundred-step test, a click made at number 101 takes effect at 200.
            if (progress.CheckCancelButton()) {
                ok = false;
                break;
            }
        }
        CObList list;
        CDLL_Rawfile rw(&list);
        SymbolHeader header{};
        SymHeader info{};
        UINT count = 0;
        // A result of 0 skips the number without ending the run. Otherwise the write takes over
        // the entities the read has just collected through rw, so both calls must use the same
        // object.
        if (rw.OpenedSymDataRead(source, &header, static_cast<short>(number), count, &info, 0) != 0) {
            SymbolHeader written{};
            if (rw.OpenedSymDataWrite(target, &written, static_cast<short>(number), count, nullptr, nullptr, &info,
                                      0) == 0) {
                OsFreeEntities(list);
                CString text;
                text.Format(OS_IDS_WRITE_FAILED, number);
                AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
                ok = false;
                break;
            }
            ++copied;
        }
        OsFreeEntities(list);
    }
    if (shown)
        progress.DestroyWindow();
    source.Close();
    target.Close();
    return ok && copied > 0;
}

BOOL OptimizeSymbolFile(const CString& path, int capacityType, CWnd* owner)
{
    const CString fresh = KvWithExtension(path, L"$$_");
    CFile source, target;
    if (!KvOpenFreshLibrary(path, fresh, capacityType, OS_IDS_REPLACE_FAILED, target))
        return FALSE;
    CFileException error;
    if (!source.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        error.ReportError();
        // The fresh file is already open here, so it is closed before being deleted.
        target.Close();
        DeleteFile(fresh);
        return FALSE;
    }
    if (!CopyLibrarySymbols(source, target, owner)) {
        DeleteFile(fresh);
        return FALSE;
    }
    // Both sizes are taken before the swap, while path still names the old library.
    const ULONGLONG newSize = OsFileSize(fresh);
    const ULONGLONG oldSize = OsFileSize(path);
    // Unlike the working file, this one is left on disk after success; the closing message tells
    // the user its name.
    const CString backup = KvWithExtension(path, L"ST_");
    // The old library moves aside only once the new one is whole; a failed
    // second move puts it back.
    if (!KvSwapInLibrary(path, fresh, backup)) {
        DeleteFile(fresh);
        AfxMessageBox(OS_IDS_REPLACE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CString text;
    text.Format(OS_IDS_DONE, static_cast<int>(oldSize), static_cast<int>(newSize), backup.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}
