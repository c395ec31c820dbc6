/*
 * Collects format files in a list and gives their text figures one font. OnSelectFile fills the
 * list and enables OK, OnOK settles the font and asks for consent, and ChangeFiles loads each
 * file, changes its figures, writes a temporary copy and copies that over the original. The host
 * is told after each replaced file and once more at the end. A file that cannot be read, or in
 * which nothing changes, is left alone and not counted.
 */
#include "formats/FormatChangeFontDialog.h"

#include "common/AppShell.h"
#include "controls/DialogItems.h"
#include "controls/ProgressDialog.h"
#include "outside/entcore/EntityKind.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/DataExchange.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Help.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "settings/SettingsHost.h"
#include "symbols/SymbolChangeFontDialog.h"

#include <memory>
#include <vector>

namespace {
constexpr UINT FF_IDD_FORMAT_FONTS = 677;
constexpr int FF_IDC_FILES = 2326;
constexpr int FF_IDC_FONT = 1250;
constexpr int FF_IDC_SELECT_FILE = 1300;
constexpr int FF_IDC_HELP_BUTTON = 1388;
constexpr UINT FF_IDS_FILTER = 25501;
constexpr UINT FF_IDS_ASK = 25504;
constexpr UINT FF_IDS_DONE = 25505;
constexpr UINT FF_IDS_TEMP_FAILED = 25075;
constexpr UINT FF_IDS_COPY_FAILED = 25077;
constexpr DWORD FF_kHelpContext = 0x10000 + 33784;
constexpr int FF_kProgressAbove = 10;
}  // namespace

BEGIN_MESSAGE_MAP(CFormatChangeFontDialog, CDialog)
    ON_BN_CLICKED(FF_IDC_SELECT_FILE, OnSelectFile)
    ON_BN_CLICKED(FF_IDC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

CFormatChangeFontDialog::CFormatChangeFontDialog(CWnd* parent, KvFormatFontChangeHost host)
    : CDialog(FF_IDD_FORMAT_FONTS, parent), m_host(std::move(host))
{
}

void CFormatChangeFontDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, FF_IDC_FILES, m_list);
    DDX_Control(pDX, FF_IDC_FONT, m_font);
}

BOOL CFormatChangeFontDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_font.InitializeWithKeptFace(L"CFF");
    KvEnableDlgItem(this, IDOK, FALSE);
    return TRUE;
}

void CFormatChangeFontDialog::AddFile(const CString& path)
{
    // Paths are compared without regard to case, so a file picked twice is listed, and later
    // processed, once.
    for (int i = 0; i < m_list.GetCount(); ++i) {
        CString listed;
        m_list.GetText(i, listed);
        if (listed.CompareNoCase(path) == 0)
            return;
    }
    m_list.AddString(path);
}

void CFormatChangeFontDialog::OnSelectFile()
{
    CString filter;
    filter.LoadString(FF_IDS_FILTER);
    CFileDialog dialog(TRUE, L"FMW", nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter,
                       this);
    CString folder = TheAppSettingValues().pathFormat;
    if (folder.IsEmpty())
        folder = KvAppShell().GetProgramFolder();
    // The structure only points into the string, so folder has to live until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    for (POSITION pos = dialog.GetStartPosition(); pos != nullptr;)
        AddFile(dialog.GetNextPathName(pos));
    // The state follows the whole list, not the latest choice, since files from earlier rounds
    // stay listed.
    KvEnableDlgItem(this, IDOK, m_list.GetCount() > 0);
}

int CFormatChangeFontDialog::ChangeFiles(const CString& face, BYTE charSet)
{
    // The face is stored before any file is handled, under the section name that OnInitDialog
    // passes to the font combo.
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(L"CFF", L"FONT", face);
    const int count = m_list.GetCount();
    std::unique_ptr<CProgressDialog> progress;
    // Ten files run without a progress window, eleven get one. Its cancel button is hidden because
    // the loop has no way to stop on request.
    if (count > FF_kProgressAbove) {
        progress = std::make_unique<CProgressDialog>();
        progress->Create(this);
        progress->SetRange(0, count);
        progress->SetStep(1);
        progress->HideCancelButton();
    }
    int changedFiles = 0;
    for (int i = 0; i < count; ++i) {
        CString path;
        m_list.GetText(i, path);
        if (progress) {
            progress->SetStatus(path);
            progress->StepIt();
        }
        std::vector<wchar_t> temp(MAX_PATH + 1, L'\0');
        // With 0 as its number GetTempFileName also creates the file, so it exists from here on
        // and has to be deleted even when this format turns out to need no change.
        if (GetTempFileName(KvAppShell().GetTemporaryFolder(), L"~FM", 0, temp.data()) == 0) {
            AfxMessageBox(FF_IDS_TEMP_FAILED, MB_OK | MB_ICONEXCLAMATION);
            return -1;
        }
        CObList figures;
        CDLL_Rawfile library(&figures);
        SymbolHeader header{};
        SymHeader info{};
        reference ref{};
        CRefArea area;
        UINT read = 0;
        const bool readOk = library.FmtDataRead(path, &header, read, &info, &ref, &area) != 0;
        // An unreadable or empty format counts as 0 changes, which skips the writing and the
        // copying below.
        int changed = readOk && !figures.IsEmpty() ? KvSetFiguresFont(figures, face, charSet) : 0;
        bool written = false;
        if (changed > 0) {
            CDLL_Rawfile writer(&figures);
            writer.m_nDrawingType = 1;
            written = writer.FmtDataWrite(temp.data(), &info, &ref, &area, kDrawingTypeV70) != 0;
        }
        // The list holds bare pointers, so the figures are deleted by hand: after the writer has
        // used them, and before the copy step, which can leave the function.
        while (!figures.IsEmpty())
            delete static_cast<CObject*>(figures.RemoveHead());
        if (written) {
            // The temporary copy is whole before it replaces the format.
            if (!CopyFile(temp.data(), path, FALSE)) {
                // A failed copy ends the whole run, not just this file; formats replaced earlier
                // keep their new font.
                DeleteFile(temp.data());
                AfxMessageBox(FF_IDS_COPY_FAILED, MB_OK | MB_ICONEXCLAMATION);
                return -1;
            }
            // Called only once the copy has succeeded, so the host finds the new content when it
            // reads the path. Either callback may be empty and is tested first.
            if (m_host.formatChanged)
                m_host.formatChanged(path);
            ++changedFiles;
        }
        DeleteFile(temp.data());
    }
    if (changedFiles > 0 && m_host.allChanged)
        m_host.allChanged();
    return changedFiles;
}

void CFormatChangeFontDialog::OnOK()
{
    // The combo is editable: a typed face counts when the list holds it.
    int font = m_font.GetCurSel();
    if (font < 0) {
        CString typed;
        m_font.GetWindowText(typed);
        // The search covers the whole list and gives a negative result for an unknown face, which
        // the next test treats like no choice.
        font = typed.IsEmpty() ? -1 : m_font.FindStringExact(-1, typed);
    }
    // Without files or a usable font the dialog closes with IDOK and changes nothing.
    if (m_list.GetCount() == 0 || font < 0) {
        EndDialog(IDOK);
        return;
    }
    CString face;
    m_font.GetLBText(font, face);
    // The item data of the chosen entry supplies the character set that goes with the face.
    const BYTE charSet = static_cast<BYTE>(m_font.GetItemData(font));
    CString question;
    question.Format(FF_IDS_ASK, face.GetString());
    // Answering no returns to the open dialog with the list and the font as they were.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const int changed = ChangeFiles(face, charSet);
    // On -1 the user has already seen the error message, so the closing count is left out; a count
    // of 0 is still reported.
    if (changed >= 0) {
        CString done;
        done.Format(FF_IDS_DONE, changed);
        AfxMessageBox(done, MB_OK | MB_ICONINFORMATION);
    }
    EndDialog(IDOK);
}

void CFormatChangeFontDialog::OnHelp()
{
    ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, FF_kHelpContext);
}
