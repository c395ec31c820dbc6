/*
 * Runs a dialog that gives one font to the text-bearing figures of a whole symbol library.
 * OnChooseLibrary accepts a file by its tag and enables OK; OnOK asks for confirmation and calls
 * ChangeLibrary. That copies the library to a temporary file, walks the symbol numbers, rewrites
 * the symbols KvSetFiguresFont touched, and lets FcPutBack replace the original. TellProgram then
 * has the cached symbols dropped and the windows refreshed, which must follow the replacement so
 * that they read the new file.
 */
#include "symbols/SymbolChangeFontDialog.h"

#include "common/AppShell.h"
#include "common/TaskbarOffsets.h"
#include "controls/DialogItems.h"
#include "controls/ProgressDialog.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LastError.h"
#include "platform/core/ObList.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/CommDlg.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace {
constexpr UINT FC_IDD_SYMBOL_FONTS = 598;
constexpr int FC_IDC_PATH = 2114;
constexpr int FC_IDC_CHOOSE = 2115;
constexpr int FC_IDC_FONT = 1250;
constexpr UINT FC_IDS_NOT_SYMBOL = 25062;
constexpr UINT FC_IDS_ASK = 25064;
constexpr UINT FC_IDS_STOPPED = 25065;
constexpr UINT FC_IDS_PROGRESS = 25066;
constexpr UINT FC_IDS_DONE = 25067;
constexpr UINT FC_IDS_TEMP_FAILED = 24284;
constexpr UINT FC_IDS_WRITE_FAILED = 24391;
// The frame's symbol-bar title, bar refresh, library redraw and reload.
constexpr UINT FC_FM_GETSYMBOLLIBNAME = 33499;
constexpr UINT FC_ID_RELOAD_SYMBOL_BAR = 33280;
constexpr UINT FC_FM_SYMBOLLIBCHANGED = 33648;
constexpr UINT FC_FM_RELOADDOCUMENT = 33783;
constexpr int FC_kTitleChars = 260;

// The list does not delete what it holds, so each entity is taken out and freed here.
void FcFreeEntities(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
}

// The first four bytes are "#STL".
bool FcIsSymbolLibrary(const CString& path)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        error.ReportError();
        return false;
    }
    char tag[4] = {};
    UINT got = 0;
    try {
        got = file.Read(tag, 4);
    } catch (CFileException* e) {
        // A failed read leaves got at 0 and ends in the same message as a wrong tag or a file
        // shorter than four bytes.
        e->Delete();
    }
    if (got == 4 && std::memcmp(tag, "#STL", 4) == 0)
        return true;
    AfxMessageBox(FC_IDS_NOT_SYMBOL, MB_OK | MB_ICONEXCLAMATION);
    return false;
}
// The changed copy goes into a file beside the library first and is then
// renamed over it: a copy that breaks off or a rename that is refused leaves
// the library as it was. The error of the failed step stays the last one.
bool FcPutBack(const CString& work, const CString& library)
{
    // PathRemoveFileSpec cuts the path in place, so it works on a writable copy; the zero fill
    // supplies the terminator.
    std::vector<wchar_t> folder(library.GetLength() + 2, L'\0');
    std::wmemcpy(folder.data(), library.GetString(), library.GetLength());
    PathRemoveFileSpec(folder.data());
    // The file is made in the library's own folder because MoveFileEx, without the flag that
    // allows copying, cannot rename across volumes.
    const CString beside = KvTempFileName(folder.data(), L"~CF");
    if (beside.IsEmpty())
        return false;
    if (CopyFile(work, beside, FALSE) && MoveFileEx(beside, library, MOVEFILE_REPLACE_EXISTING))
        return true;
    // DeleteFile may overwrite the last error, which ChangeLibrary shows after a false result, so
    // it is saved around the call.
    const DWORD error = GetLastError();
    DeleteFile(beside);
    SetLastError(error);
    return false;
}
}  // namespace

// Both the kind number and the dynamic type must match before anything is written. Texts and
// circular strings carry the font themselves; measurements, arrows and flows carry it in their
// m_Text.
bool KvSetFigureFont(CEntity& entity, const CString& face, BYTE charSet)
{
    // Face and character set are set together, since a face paired with the old set could select
    // other glyphs.
    auto set = [&](CFaceName& f, BYTE& c) {
        f = face;
        c = charSet;
        return true;
    };
    switch (entity.m_nType) {
    case ENTITY_TEXT:
        if (auto* t = dynamic_cast<CText*>(&entity))
            return set(t->m_FontName, t->m_nCharSet);
        break;
    case ENTITY_CIRCUMSTR:
        if (auto* t = dynamic_cast<CCircumStr*>(&entity))
            return set(t->m_FontName, t->m_nCharSet);
        break;
    case ENTITY_MEASUREMENT:
        if (auto* t = dynamic_cast<CMeasurement*>(&entity))
            return set(t->m_Text.m_FontName, t->m_Text.m_nCharSet);
        break;
    case ENTITY_ARROW:
        if (auto* t = dynamic_cast<CArrow*>(&entity))
            return set(t->m_Text.m_FontName, t->m_Text.m_nCharSet);
        break;
    case ENTITY_FLOW:
        if (auto* t = dynamic_cast<CFlow*>(&entity))
            return set(t->m_Text.m_FontName, t->m_Text.m_nCharSet);
        break;
    default:
        break;
    }
    return false;
}

int KvSetFiguresFont(CObList& figures, const CString& face, BYTE charSet)
{
    // Counts figures that were set, not figures that differ: a symbol with three texts and two
    // figures of other kinds gives 3 even when the texts already had this face.
    int changed = 0;
    for (POSITION pos = figures.GetHeadPosition(); pos;) {
        auto* entity = dynamic_cast<CEntity*>(static_cast<CObject*>(figures.GetNext(pos)));
        if (entity != nullptr && KvSetFigureFont(*entity, face, charSet))
            ++changed;
    }
    return changed;
}

BEGIN_MESSAGE_MAP(CSymbolChangeFontDialog, CDialog)
    ON_BN_CLICKED(FC_IDC_CHOOSE, OnChooseLibrary)
END_MESSAGE_MAP()

CSymbolChangeFontDialog::CSymbolChangeFontDialog(CWnd* parent, KvSymbolFileHost host)
    : CDialog(FC_IDD_SYMBOL_FONTS, parent), m_host(std::move(host))
{
}

void CSymbolChangeFontDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, FC_IDC_FONT, m_font);
}

BOOL CSymbolChangeFontDialog::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_font to its control; the combo box can
    // be filled only after that.
    CDialog::OnInitDialog();
    m_font.InitializeWithKeptFace(L"CFS");
    KvEnableDlgItem(this, IDOK, FALSE);
    return TRUE;
}

void CSymbolChangeFontDialog::OnChooseLibrary()
{
    const CString path = KvChooseSymbolLibrary(this, KvSymbolFolderOf(m_host), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                                               [](const CString& p) { return FcIsSymbolLibrary(p); });
    // A cancelled choice keeps the library picked before and the state of the OK button.
    if (path.IsEmpty())
        return;
    m_strPath = path;
    SetDlgItemText(FC_IDC_PATH, m_strPath);
    KvEnableDlgItem(this, IDOK, TRUE);
}

int CSymbolChangeFontDialog::ChangeLibrary(const CString& face, BYTE fontType)
{
    // The face is stored before any file work, so it is kept even when the run fails or is
    // cancelled.
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(L"CFS", L"FONT", face);
    std::vector<wchar_t> temp(MAX_PATH + 1, L'\0');
    // With 0 as its number GetTempFileName also creates the file. That is why CopyFile below must
    // be allowed to overwrite it and why the later exits delete it.
    if (GetTempFileName(KvAppShell().GetTemporaryFolder(), L"~CF", 0, temp.data()) == 0) {
        AfxMessageBox(FC_IDS_TEMP_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    const CString copy = temp.data();
    if (!CopyFile(m_strPath, copy, FALSE)) {
        ShowLastErrorMessage();
        DeleteFile(copy);
        return -1;
    }
    CFile file;
    CFileException error;
    if (!file.Open(copy, CFile::modeReadWrite | CFile::shareDenyNone, &error)) {
        error.ReportError();
        DeleteFile(copy);
        return -1;
    }
    CString status;
    status.LoadString(FC_IDS_PROGRESS);
    CProgressDialog progress;
    // If the progress window cannot be created the run goes on without it, and then cannot be
    // cancelled.
    const bool shown = progress.Create(m_host.frame != nullptr ? m_host.frame : this) != FALSE;
    if (shown) {
        progress.SetRange(0, 9999);
        progress.SetStep(1);
        progress.SetStatus(status);
    }
    int total = 0;
    bool stopped = false;
    SymbolHeader header{};
    SymHeader info{};
    for (int number = 1; number <= 9999; ++number) {
        // The bar and the Cancel button every hundred numbers: a step per
        // number costs more than the copy itself.
        if (shown && number % 100 == 0) {
            // The bar moves at 100, 200 and so on up to 9900, 99 times in all. A cancel seen at
            // 300 comes before symbol 300 is read; the changes to 1 to 299 exist only in the copy,
            // which is thrown away.
            progress.SetPos(number);
            if (progress.CheckCancelButton()) {
                stopped = true;
                break;
            }
        }
        CObList list;
        CDLL_Rawfile rw(&list);
        UINT count = 0;
        // Numbers whose read gives 0 or no entities are passed over, so gaps in the numbering do
        // not end the run.
        if (rw.OpenedSymDataRead(file, &header, static_cast<short>(number), count, &info, 1) != 0 && count != 0) {
            const int changed = KvSetFiguresFont(list, face, fontType);
            // A symbol without text-bearing figures is not written again, so its data in the copy
            // stays as it was.
            if (changed > 0) {
                if (rw.OpenedSymDataWrite(file, &header, static_cast<short>(number), count, nullptr, nullptr, &info,
                                          0) == 0) {
                    // One refused write gives up the whole run. The entities, the progress window
                    // and the open file are released here because the cleanup after the loop is
                    // not reached.
                    FcFreeEntities(list);
                    if (shown)
                        progress.DestroyWindow();
                    AfxMessageBox(FC_IDS_WRITE_FAILED, MB_OK | MB_ICONEXCLAMATION);
                    file.Close();
                    DeleteFile(copy);
                    return -1;
                }
                total += changed;
            }
        }
        FcFreeEntities(list);
    }
    if (shown)
        progress.DestroyWindow();
    // The handle is closed before the copy is deleted or put back; Windows refuses to delete a
    // file that is still held open this way.
    file.Close();
    if (stopped) {
        AfxMessageBox(FC_IDS_STOPPED, MB_OK | MB_ICONINFORMATION);
        DeleteFile(copy);
        return -1;
    }
    if (!FcPutBack(copy, m_strPath)) {
        // The message comes before DeleteFile, which could replace the error that FcPutBack kept.
        ShowLastErrorMessage();
        DeleteFile(copy);
        return -1;
    }
    DeleteFile(copy);
    TellProgram(total);
    CString done;
    done.Format(FC_IDS_DONE, total);
    AfxMessageBox(done, MB_OK | MB_ICONINFORMATION);
    return total;
}

void CSymbolChangeFontDialog::TellProgram(int changed)
{
    // Cached symbols go first, or the refreshes below could be served from the old ones.
    if (m_host.removeCachedLibrary)
        m_host.removeCachedLibrary(m_strPath);
    CWnd* frame = m_host.frame;
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
        return;
    // SendMessage returns only after the frame has handled the message, so a local buffer can
    // carry the title back.
    std::vector<wchar_t> title(FC_kTitleChars, L'\0');
    frame->SendMessage(FC_FM_GETSYMBOLLIBNAME, reinterpret_cast<WPARAM>(title.data()), 0);
    const CString barLibrary = title.data();
    // The bar gives a library name, which the host turns into a path before the comparison; the
    // bar is reloaded only when it shows the changed library.
    if (!barLibrary.IsEmpty() && m_host.libraryPath && m_host.libraryPath(barLibrary).CompareNoCase(m_strPath) == 0)
        frame->SendMessage(WM_COMMAND, FC_ID_RELOAD_SYMBOL_BAR, 0);
    frame->SendMessage(FC_FM_SYMBOLLIBCHANGED, reinterpret_cast<WPARAM>(title.data()), 0);
    // With no figure changed, the document is not reloaded.
    if (changed > 0)
        frame->SendMessage(FC_FM_RELOADDOCUMENT, reinterpret_cast<WPARAM>(m_strPath.GetString()), 0);
}

void CSymbolChangeFontDialog::OnOK()
{
    // The dialog stays open after a run.
    if (m_strPath.IsEmpty())
        return;
    const int font = m_font.GetCurSel();
    if (font < 0)
        return;
    CString face;
    m_font.GetLBText(font, face);
    // Only the low byte of the item data is passed on, and it ends up as the figures' character
    // set: item data 0x0180 would give 0x80.
    const BYTE fontType = static_cast<BYTE>(m_font.GetItemData(font) & 0xFF);
    CString question;
    question.Format(FC_IDS_ASK, m_strPath.GetString(), face.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ChangeLibrary(face, fontType);
}
