// The common dialogs: the scripted user's answer, the toolkit's dialog on a
// display, and without either a Cancel that is written to standard error,
// so an unattended program never waits for a user who is not there.
#include <QColor>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include "platform/core/CodePage.h"
#include "platform/core/files/Path.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/CommDlg.h"
#include "platform/win/ScriptedUserHook.h"
#include "platform/win/commdlg/FileDialogOkLabel.h"
#include "platform/win/WinImpl.h"
#include "resources/ids/platform.h"

#include <cstdio>
#include <mutex>
#include <set>

struct ITEMIDLIST {
    CString path;
};

namespace {

// Reset when a file or colour dialog starts, so zero after FALSE means a cancel and nonzero means
// a failure.
thread_local DWORD g_commDlgError = 0;

// The program's panel for the next file dialog, and the toolkit's dialog
// while one runs with a panel (its answer when the panel chose).
thread_local CKvFileDialogPanel* g_nextPanel = nullptr;
thread_local QFileDialog* g_runningDialog = nullptr;
// Set by KvAcceptFileDialog. AskPaths clears it before a run, so an answer left from an earlier
// dialog cannot end this one.
thread_local bool g_panelAccepted = false;
thread_local CString g_panelPath;
// A scripted user acts in a file dialog's panel: a path it accepts is kept.
thread_local bool g_scriptedPanel = false;
// The OK button's text of the next file dialog (empty: the toolkit's).
thread_local CString g_nextOkLabel;

constexpr const wchar_t* kPanelHostClass = L"KvFileDialogPanelHost";

LRESULT PanelHostProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(h, msg, wp, lp); }

// A window of ours to carry the panel: made top-level (so no window of ours
// is its parent), then its widget goes into the toolkit's dialog.
HWND CreatePanelHost()
{
    // The static keeps the outcome of the first registration, so after a failure later calls
    // return null without trying again.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = PanelHostProc;
        wc.lpszClassName = kPanelHostClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        return RegisterClass(&wc) != 0;
    }();
    if (!registered)
        return nullptr;
    return CreateWindowEx(0, kPanelHostClass, L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 0, 0, nullptr, nullptr,
                          nullptr, nullptr);
}

// The host made, told, and gone again when the run ends.
class CPanelHostScope {
public:
    // OnPanelHostCreated runs in here, so the panel has had its chance to size the host before
    // AskPaths reads the window's rectangle.
    explicit CPanelHostScope(CKvFileDialogPanel* panel) : m_panel(panel)
    {
        if (m_panel == nullptr)
            return;
        m_host = CreatePanelHost();
        if (m_host != nullptr)
            m_panel->OnPanelHostCreated(m_host);
    }
    // The panel is told while the window still exists; IsWindow covers a host that is already
    // destroyed. AskPaths declares the scope after the toolkit's dialog, so this runs before that
    // dialog, by then the widget's parent, is destroyed.
    ~CPanelHostScope()
    {
        if (m_host == nullptr)
            return;
        m_panel->OnPanelHostClosing();
        if (IsWindow(m_host))
            DestroyWindow(m_host);
    }
    CPanelHostScope(const CPanelHostScope&) = delete;
    CPanelHostScope& operator=(const CPanelHostScope&) = delete;
    HWND Host() const { return m_host; }
    // Null when the host could not be made, so a failed host counts as running without a panel.
    CKvFileDialogPanel* Panel() const { return m_host != nullptr ? m_panel : nullptr; }

private:
    CKvFileDialogPanel* m_panel;
    HWND m_host = nullptr;
};

struct Filter {
    CString description;
    std::vector<CString> patterns;
};

// Splits a list of description and pattern pairs that ends in an extra null.
// "Text\0*.txt;*.log\0\0" gives one filter, Text, with the patterns *.txt and *.log.
std::vector<Filter> ParseFilters(LPCWSTR list)
{
    std::vector<Filter> out;
    if (list == nullptr)
        return out;
    while (*list != 0) {
        Filter f;
        f.description = list;
        list += f.description.GetLength() + 1;
        const CString pats = list;
        // An empty pattern string may be the end of the list, so the pointer stays on that null
        // and the loop stops instead of reading past it.
        list += pats.GetLength() + (*list != 0 ? 1 : 0);
        int start = 0;
        // Without another semicolon the piece runs to the end, and start then passes the length
        // and ends the loop. Blank pieces, as after a trailing semicolon, are dropped.
        while (start <= pats.GetLength()) {
            int end = pats.Find(L';', start);
            if (end < 0)
                end = pats.GetLength();
            CString one = pats.Mid(start, end - start);
            one.Trim();
            if (!one.IsEmpty())
                f.patterns.push_back(one);
            start = end + 1;
        }
        out.push_back(f);
    }
    return out;
}

// Wildcards as the file dialogs match them: '*' and '?', case ignored.
bool WildMatch(const wchar_t* pat, const wchar_t* name)
{
    if (*pat == 0)
        return *name == 0;
    // A star tries the rest of the pattern at each tail of the name, the empty one included. For
    // *.txt against a.TXT the star takes a, then .txt matches .TXT with case folded.
    if (*pat == L'*') {
        for (const wchar_t* n = name;; ++n) {
            if (WildMatch(pat + 1, n))
                return true;
            if (*n == 0)
                return false;
        }
    }
    if (*name == 0)
        return false;
    if (*pat != L'?' && KvFoldCase(*pat) != KvFoldCase(*name))
        return false;
    return WildMatch(pat + 1, name + 1);
}

// Both kinds of slash count. Without one the result is -1, which makes NamePart return the whole
// string.
int LastSeparator(const CString& path) { return std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/')); }
CString NamePart(const CString& path) { return path.Mid(LastSeparator(path) + 1); }
// The separator is dropped unless it is the root itself: C:\a\b.txt gives C:\a, /a gives /, and a
// bare name gives an empty string.
CString FolderPart(const CString& path)
{
    const int sep = LastSeparator(path);
    return sep < 0 ? CString() : path.Left(sep == 0 ? 1 : sep);
}
bool IsAbsolute(const CString& path)
{
    return !path.IsEmpty() && (path[0] == L'/' || path[0] == L'\\' || (path.GetLength() > 1 && path[1] == L':'));
}

bool FilterMatches(const Filter& f, const CString& name)
{
    for (const CString& p : f.patterns)
        if (WildMatch(p.GetString(), name.GetString()))
            return true;
    return false;
}

// The extension a filter stands for ("*.txt" gives "txt"); empty for "*.*".
CString ConcreteExtension(const Filter& f)
{
    if (f.patterns.empty())
        return {};
    // The first pattern decides. *.tar.gz gives tar.gz, while *.tx? gives nothing, because a
    // wildcard cannot be added to a name.
    const CString& p = f.patterns.front();
    if (p.GetLength() < 3 || p.Left(2) != L"*." || p.Mid(2).FindOneOf(L"*?") >= 0)
        return {};
    return p.Mid(2);
}

CString Message(UINT id, const CString& arg)
{
    CString text;
    AfxFormatString1(text, id, arg.GetString());
    return text;
}

CString DialogTitle(LPCWSTR given, UINT fallback)
{
    if (given != nullptr && *given != 0)
        return given;
    CString t;
    t.LoadString(fallback);
    return t;
}

// The owner may be a child control, so its top-level window is looked up. Null leaves the
// toolkit's dialog without a parent.
QWidget* OwnerWidget(HWND owner)
{
    kvwin::WndData* d = kvwin::Data(owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr);
    return d != nullptr ? d->widget.data() : nullptr;
}

void Unattended(const CString& title)
{
    const std::string line =
        "dialog \"" + WideToUtf8(title.GetString()) + "\" needs a user and nobody is there to answer; cancelled\n";
    std::fputs(line.c_str(), stderr);
}

// The paths a user chose, from the script or the toolkit's dialog. FALSE
// on Cancel. realIndex is set when the toolkit's dialog said which filter
// was chosen.
bool AskPaths(OPENFILENAMEW* ofn, bool save, const std::vector<Filter>& filters, const CString& title,
              const CString& okLabel, const CString& initialDir, std::vector<CString>& paths, int& realIndex,
              CKvFileDialogPanel* panel)
{
    // Zero stands for "not reported", as with a scripted or panel answer; RunFileDialog then works
    // the filter out from the name.
    realIndex = 0;
    // The script is asked before the unattended test, so a scripted run gets its answers with
    // nobody present.
    if (CScriptedUserHook* hook = CScriptedUserHook::Current()) {
        hook->FileDialogShown(title, okLabel);
        CPanelHostScope host(panel);
        bool cancel = false;
        if (!hook->NextFileDialogAnswer(cancel, paths)) {
            std::fprintf(stderr, "file dialog \"%s\": no scripted answer; cancelled\n",
                         WideToUtf8(title.GetString()).c_str());
            return false;
        }
        // The scripted answer is shown to the panel as a selection first, as a choice in the file
        // list would be.
        if (host.Panel() != nullptr && !cancel && !paths.empty()) {
            host.Panel()->OnSelectionChanged(paths.front());
            // What the user does in the panel; a path it accepts ends the
            // dialog instead of the answer.
            g_scriptedPanel = true;
            g_panelAccepted = false;
            hook->RunFileDialogPanelScript(host.Host());
            g_scriptedPanel = false;
            if (g_panelAccepted) {
                g_panelAccepted = false;
                // The accepted path replaces the whole answer, even one of several files.
                paths.assign(1, g_panelPath);
            }
        }
        return !cancel && !paths.empty();
    }
    if (KvIsUnattended()) {
        Unattended(title);
        return false;
    }
    QFileDialog dlg(OwnerWidget(ofn->hwndOwner), kvwin::ToQ(title.GetString()));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!okLabel.IsEmpty()) {
        // Only the toolkit's own dialog takes another caption for its button.
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        dlg.setLabelText(QFileDialog::Accept, kvwin::ToQ(okLabel.GetString()));
    }
    if (save)
        dlg.setFileMode(QFileDialog::AnyFile);
    else if (ofn->Flags & OFN_ALLOWMULTISELECT)
        dlg.setFileMode(QFileDialog::ExistingFiles);
    else
        dlg.setFileMode((ofn->Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The overwrite and missing-file questions are asked below, in our words.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    QStringList names;
    for (const Filter& f : filters) {
        QStringList pats;
        for (const CString& p : f.patterns)
            pats << kvwin::ToQ(p.GetString());
        QString desc = kvwin::ToQ(f.description.GetString());
        // The toolkit reads the patterns from the parentheses, separated by spaces. A description
        // that already ends in them is kept, so Text (*.txt) does not get a second (*.txt).
        const QString tail = QLatin1Char('(') + pats.join(QLatin1Char(' ')) + QLatin1Char(')');
        names << (desc.endsWith(tail) ? desc : desc + QLatin1Char(' ') + tail);
    }
    if (!names.isEmpty()) {
        dlg.setNameFilters(names);
        // The caller counts filters from 1, so 2 selects names[1]. Zero or a number past the end
        // selects the first.
        const int idx = ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= static_cast<DWORD>(names.size())
                            ? static_cast<int>(ofn->nFilterIndex) - 1
                            : 0;
        dlg.selectNameFilter(names[idx]);
    }
    if (!initialDir.IsEmpty())
        dlg.setDirectory(QString::fromStdString(KvNativePath(initialDir)));
    const CString initialName = NamePart(CString(ofn->lpstrFile));
    if (!initialName.IsEmpty())
        dlg.selectFile(kvwin::ToQ(initialName.GetString()));
    // The panel needs the toolkit's own dialog: a system one has no room.
    if (panel != nullptr)
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    CPanelHostScope host(panel);
    if (kvwin::WndData* d = kvwin::Data(host.Host()); d != nullptr && d->widget != nullptr) {
        QWidget* w = d->widget;
        // The host's rectangle gives the room to reserve. Adding the widget to the layout makes it
        // the dialog's child, in a new bottom row across the grid's columns.
        w->setMinimumSize(d->rect->size());
        if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout()))
            grid->addWidget(w, grid->rowCount(), 0, 1, grid->columnCount());
        else if (dlg.layout() != nullptr)
            dlg.layout()->addWidget(w);
        // The widget is shown directly, not through the window functions, so the window's record
        // is marked by hand.
        d->visible = true;
        w->show();
        // The file list keeps its usual room above the panel.
        dlg.resize(dlg.sizeHint() + QSize(0, d->rect->height()));
        CKvFileDialogPanel* told = host.Panel();
        // A folder is reported as an empty path, which tells the panel that no file is selected.
        QObject::connect(&dlg, &QFileDialog::currentChanged, &dlg, [told](const QString& path) {
            const QFileInfo info(path);
            told->OnSelectionChanged(info.isFile() ? KvProgramPath(path.toStdString()) : CString());
        });
        QObject::connect(&dlg, &QFileDialog::directoryEntered, &dlg, [told](const QString& folder) {
            told->OnFolderChanged(KvProgramPath(folder.toStdString()));
        });
        // The file the dialog starts on is the first selection.
        if (!initialName.IsEmpty()) {
            const CString start = initialDir.IsEmpty() ? initialName : KvPathCombine(initialDir, initialName);
            // A name that does not exist yet, as when saving a new file, is not reported as a
            // selection.
            if (PathFileExists(start) && !PathIsDirectory(start))
                told->OnSelectionChanged(start);
        }
    }
    // Put back after the run, since another file dialog may be opened while this one is up.
    QFileDialog* outer = g_runningDialog;
    g_runningDialog = host.Panel() != nullptr ? &dlg : outer;
    g_panelAccepted = false;
    const int result = dlg.exec();
    g_runningDialog = outer;
    // Tested before the result, because KvAcceptFileDialog closes the dialog with reject and exec
    // then returns the value of a cancel.
    if (host.Panel() != nullptr && g_panelAccepted) {
        g_panelAccepted = false;
        paths.push_back(g_panelPath);
        return true;
    }
    if (result != QDialog::Accepted)
        return false;
    for (const QString& f : dlg.selectedFiles())
        paths.push_back(KvProgramPath(f.toStdString()));
    // A filter not found in the list gives -1 + 1 = 0, "not reported"; the first one gives 1.
    realIndex = static_cast<int>(names.indexOf(dlg.selectedNameFilter())) + 1;
    return !paths.empty();
}

// Asks until an answer passes the checks or the user cancels, then writes it to the caller's
// record. The file buffer and filter index are not changed between rounds, so a repeated dialog
// starts from the same name and filter.
BOOL RunFileDialog(OPENFILENAMEW* ofn, bool save)
{
    g_commDlgError = 0;
    if (ofn == nullptr || ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
        g_commDlgError = CDERR_INITIALIZATION;
        return FALSE;
    }
    AfxWinInit();
    // The panel serves this run only.
    CKvFileDialogPanel* panel = g_nextPanel;
    g_nextPanel = nullptr;
    const CString okLabel = g_nextOkLabel;
    g_nextOkLabel.Empty();
    const std::vector<Filter> filters = ParseFilters(ofn->lpstrFilter);
    const CString title = DialogTitle(ofn->lpstrTitle, save ? IDS_KV_SAVEAS_TITLE : IDS_KV_OPEN_TITLE);
    CString initialDir = ofn->lpstrInitialDir != nullptr ? CString(ofn->lpstrInitialDir) : CString();
    // A folder given by the caller wins over the one in lpstrFile.
    if (initialDir.IsEmpty())
        initialDir = FolderPart(CString(ofn->lpstrFile));
    const bool multi = (ofn->Flags & OFN_ALLOWMULTISELECT) != 0;

    for (;;) {
        std::vector<CString> paths;
        int filterIndex = 0;
        if (!AskPaths(ofn, save, filters, title, okLabel, initialDir, paths, filterIndex, panel))
            return FALSE;
        // A script or an accepting dialog may return several paths; without OFN_ALLOWMULTISELECT
        // the first is kept.
        if (!multi && paths.size() > 1)
            paths.resize(1);
        // A bare name is taken in the folder the dialog opened at.
        for (CString& p : paths)
            if (!IsAbsolute(p) && !initialDir.IsEmpty())
                p = KvPathCombine(initialDir, p);
        if (filterIndex <= 0) {
            // The filter that shows what was chosen: the current one when it
            // does, else the first that does.
            filterIndex = static_cast<int>(ofn->nFilterIndex);
            if (filterIndex < 1 || filterIndex > static_cast<int>(filters.size()))
                filterIndex = filters.empty() ? 0 : 1;
            // The first name decides for the whole selection. When no filter matches it, the
            // current index stays.
            const CString first = NamePart(paths.front());
            if (filterIndex > 0 && !FilterMatches(filters[filterIndex - 1], first)) {
                for (size_t i = 0; i < filters.size(); ++i)
                    if (FilterMatches(filters[i], first)) {
                        filterIndex = static_cast<int>(i) + 1;
                        break;
                    }
            }
        }
        // The default extension goes on a name typed without one: the chosen
        // filter's when it names one, else the program's.
        if (ofn->lpstrDefExt != nullptr) {
            for (CString& p : paths) {
                // A dot anywhere in the name counts as an extension, so notes.v2 is left alone,
                // while notes with a *.txt filter becomes notes.txt.
                if (NamePart(p).Find(L'.') >= 0 || NamePart(p).IsEmpty())
                    continue;
                CString ext = filterIndex > 0 ? ConcreteExtension(filters[filterIndex - 1]) : CString();
                if (ext.IsEmpty())
                    ext = ofn->lpstrDefExt;
                if (!ext.IsEmpty())
                    p += L"." + ext;
            }
        }
        // The first path that fails a check or is declined ends the checks, and the whole dialog
        // is shown again. OFN_NOVALIDATE skips these questions.
        bool again = false;
        if ((ofn->Flags & OFN_NOVALIDATE) == 0) {
            for (const CString& p : paths) {
                const CString folder = FolderPart(p);
                const bool exists = PathFileExists(p) && !PathIsDirectory(p);
                if ((ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !folder.IsEmpty() &&
                    !PathIsDirectory(folder)) {
                    MessageBox(ofn->hwndOwner, Message(IDS_KV_PATH_NOT_FOUND, p), title, MB_OK | MB_ICONEXCLAMATION);
                    again = true;
                } else if (!save && (ofn->Flags & OFN_FILEMUSTEXIST) && !exists) {
                    MessageBox(ofn->hwndOwner, Message(IDS_KV_FILE_NOT_FOUND, p), title, MB_OK | MB_ICONEXCLAMATION);
                    again = true;
                } else if (!exists && (ofn->Flags & OFN_CREATEPROMPT)) {
                    again = MessageBox(ofn->hwndOwner, Message(IDS_KV_FILE_CREATE, p), title,
                                       MB_YESNO | MB_ICONQUESTION) != IDYES;
                } else if (save && exists && (ofn->Flags & OFN_OVERWRITEPROMPT)) {
                    // No is the default button, so pressing Enter does not overwrite the file.
                    // Declining returns to the dialog instead of cancelling it.
                    again = MessageBox(ofn->hwndOwner, Message(IDS_KV_FILE_OVERWRITE, p), title,
                                       MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES;
                }
                if (again)
                    break;
            }
        }
        if (again)
            continue;

        // The answer: one full path, or the folder and the names.
        std::wstring block;
        WORD offset = 0;
        WORD extension = 0;
        if (paths.size() == 1) {
            block = paths.front().GetString();
            // In C:\a\b.txt the last separator is at 4, so the name starts at 5. The dot is at 1
            // within b.txt, so the extension starts at 5 + 1 + 1 = 7.
            offset = static_cast<WORD>(LastSeparator(paths.front()) + 1);
            const CString name = NamePart(paths.front());
            const int dot = name.ReverseFind(L'.');
            extension = dot >= 0 ? static_cast<WORD>(offset + dot + 1) : 0;
            block.push_back(0);
        } else {
            // Several files are written as the folder and then the names, with a null after each:
            // C:\a, b.txt, c.txt. The offset is 4 + 1 = 5, where the first name starts.
            const CString folder = FolderPart(paths.front());
            block = folder.GetString();
            block.push_back(0);
            offset = static_cast<WORD>(folder.GetLength() + 1);
            for (const CString& p : paths) {
                // A file from another folder keeps its full path, since its name alone would be
                // read as lying in the first file's folder.
                const CString name = FolderPart(p) == folder ? NamePart(p) : p;
                block += name.GetString();
                block.push_back(0);
            }
        }
        // This extra null ends the list, for a single path too, so a path of 10 characters needs a
        // buffer of 12.
        block.push_back(0);
        if (block.size() > ofn->nMaxFile) {
            // The caller's buffer cannot hold the answer: say how much it needs.
            g_commDlgError = FNERR_BUFFERTOOSMALL;
            // The size has to fit in one character, so it is capped at 65535. The null after it is
            // written only if the buffer has a second place.
            ofn->lpstrFile[0] = static_cast<wchar_t>(std::min<size_t>(block.size(), 0xFFFF));
            if (ofn->nMaxFile > 1)
                ofn->lpstrFile[1] = 0;
            return FALSE;
        }
        std::copy(block.begin(), block.end(), ofn->lpstrFile);
        ofn->nFileOffset = offset;
        ofn->nFileExtension = extension;
        if (filterIndex > 0)
            ofn->nFilterIndex = static_cast<DWORD>(filterIndex);
        if (ofn->lpstrFileTitle != nullptr && ofn->nMaxFileTitle > 0) {
            const CString name = NamePart(paths.front());
            // One place is kept for the null, and a longer name is cut. With several files this is
            // the first one's name.
            const size_t n = std::min<size_t>(name.GetLength(), ofn->nMaxFileTitle - 1);
            std::copy(name.GetString(), name.GetString() + n, ofn->lpstrFileTitle);
            ofn->lpstrFileTitle[n] = 0;
        }
        return TRUE;
    }
}

// ---- folder chooser ----

std::mutex g_pidlMutex;
// The item lists handed out and not yet freed, shared between threads under g_pidlMutex. A pointer
// is read or deleted only after it is found here.
std::set<ITEMIDLIST*> g_pidls;

// The chooser's window while the program's callback runs: it takes the
// folder to open at.
struct BrowseState {
    // Stays empty unless the callback selects a folder. It is the toolkit dialog's starting folder
    // and the base for a relative scripted answer.
    CString selection;
};
thread_local BrowseState* g_browse = nullptr;

LRESULT BrowseProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A nonzero wParam means that lParam is a path string, zero that it is an item list. A zero
    // lParam is accepted and changes nothing.
    if (msg == BFFM_SETSELECTIONW && g_browse != nullptr) {
        if (wParam != 0 && lParam != 0)
            g_browse->selection = reinterpret_cast<LPCWSTR>(lParam);
        else if (lParam != 0)
            g_browse->selection = KvPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam));
        return TRUE;
    }
    if (msg == BFFM_SETSTATUSTEXTW || msg == BFFM_ENABLEOK)
        return TRUE;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND MakeBrowseWindow(HWND owner)
{
    static const wchar_t* kClass = L"KvBrowseForFolder";
    WNDCLASS wc{};
    // The lookup keeps a later call from registering the class again.
    if (!GetClassInfo(nullptr, kClass, &wc)) {
        wc.lpfnWndProc = BrowseProc;
        wc.lpszClassName = kClass;
        RegisterClass(&wc);
    }
    return CreateWindowEx(0, kClass, L"", WS_POPUP, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
}

}  // namespace

BOOL GetOpenFileName(LPOPENFILENAME ofn) { return RunFileDialog(ofn, false); }

void KvSetFileDialogPanel(CKvFileDialogPanel* panel) { g_nextPanel = panel; }

void KvSetFileDialogOkLabel(const CString& label) { g_nextOkLabel = label; }

// Lets a panel end its dialog with a path of its own choosing. An empty path is refused, as is a
// call with no running dialog to close.
BOOL KvAcceptFileDialog(const CString& path)
{
    // A scripted run has no toolkit dialog to close, so the path is just recorded; AskPaths picks
    // it up when the panel script returns.
    if (g_scriptedPanel && !path.IsEmpty()) {
        g_panelPath = path;
        g_panelAccepted = true;
        return TRUE;
    }
    if (g_runningDialog == nullptr || path.IsEmpty())
        return FALSE;
    g_panelPath = path;
    g_panelAccepted = true;
    // Closed as a cancel: the toolkit would check its own selection first.
    g_runningDialog->reject();
    return TRUE;
}
BOOL GetSaveFileName(LPOPENFILENAME ofn) { return RunFileDialog(ofn, true); }
DWORD CommDlgExtendedError() { return g_commDlgError; }

short GetFileTitle(LPCWSTR file, LPWSTR buf, WORD cch)
{
    if (file == nullptr)
        return -1;
    const CString name = NamePart(CString(file));
    // Gives the size needed, null included, and copies nothing: b.txt with a cch of 5 returns 6.
    // Success returns 0.
    if (buf == nullptr || cch <= name.GetLength())
        return static_cast<short>(name.GetLength() + 1);
    std::copy(name.GetString(), name.GetString() + name.GetLength() + 1, buf);
    return 0;
}

// The caller owns the returned item list and frees it with CoTaskMemFree or ILFree; null means
// that nothing was chosen. The callback runs first, against a window that is gone before a folder
// is asked for, and may select the starting folder.
LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO bi)
{
    if (bi == nullptr)
        return nullptr;
    AfxWinInit();
    CString title = bi->lpszTitle != nullptr ? CString(bi->lpszTitle) : CString();
    if (title.IsEmpty())
        title.LoadString(IDS_KV_BROWSE_FOLDER);
    BrowseState state;
    // Kept so that a callback which opens another chooser finds its own state again afterwards.
    BrowseState* outer = g_browse;
    g_browse = &state;
    HWND window = MakeBrowseWindow(bi->hwndOwner);
    if (bi->lpfn != nullptr)
        bi->lpfn(window, BFFM_INITIALIZED, 0, bi->lParam);
    g_browse = outer;
    if (window != nullptr)
        DestroyWindow(window);

    CString chosen;
    if (CScriptedUserHook* hook = CScriptedUserHook::Current()) {
        // An answer that is not an existing folder brings a message and the next scripted answer,
        // until one fits, one cancels or the script has none left.
        for (;;) {
            bool cancel = false;
            std::vector<CString> paths;
            if (!hook->NextFileDialogAnswer(cancel, paths)) {
                std::fprintf(stderr, "folder chooser \"%s\": no scripted answer; cancelled\n",
                             WideToUtf8(title.GetString()).c_str());
                return nullptr;
            }
            if (cancel)
                return nullptr;
            // An empty answer takes the folder the chooser opened at.
            chosen = paths.empty() ? CString() : paths.front();
            if (chosen.IsEmpty())
                chosen = state.selection;
            else if (!IsAbsolute(chosen) && !state.selection.IsEmpty())
                chosen = KvPathCombine(state.selection, chosen);
            if (!chosen.IsEmpty() && PathIsDirectory(chosen))
                break;
            MessageBox(bi->hwndOwner, Message(IDS_KV_PATH_NOT_FOUND, chosen), title, MB_OK | MB_ICONEXCLAMATION);
        }
    } else if (KvIsUnattended()) {
        Unattended(title);
        return nullptr;
    } else {
        const QString start =
            state.selection.IsEmpty() ? QString() : QString::fromStdString(KvNativePath(state.selection));
        const QString dir = QFileDialog::getExistingDirectory(OwnerWidget(bi->hwndOwner), kvwin::ToQ(title.GetString()), start);
        if (dir.isEmpty())
            return nullptr;
        chosen = KvProgramPath(dir.toStdString());
    }
    // Trailing separators go so that NamePart finds the last folder: /a/b/ becomes /a/b and is
    // shown as b. The length test keeps a lone / whole.
    while (chosen.GetLength() > 1 && (chosen.Right(1) == L"/" || chosen.Right(1) == L"\\"))
        chosen = chosen.Left(chosen.GetLength() - 1);
    if (bi->pszDisplayName != nullptr) {
        const CString name = NamePart(chosen);
        // The record carries no size for this buffer, so it must have room for MAX_PATH
        // characters, the null included.
        const size_t n = std::min<size_t>(name.GetLength(), MAX_PATH - 1);
        std::copy(name.GetString(), name.GetString() + n, bi->pszDisplayName);
        bi->pszDisplayName[n] = 0;
    }
    auto* pidl = new ITEMIDLIST{chosen};
    std::lock_guard<std::mutex> lock(g_pidlMutex);
    g_pidls.insert(pidl);
    return pidl;
}

// The pointer is looked up by value before it is read, so null or an unlisted one gives an empty
// string. The lock also covers the copy, as another thread could free the list meanwhile.
CString KvPathFromIDList(LPCITEMIDLIST pidl)
{
    std::lock_guard<std::mutex> lock(g_pidlMutex);
    auto* p = const_cast<ITEMIDLIST*>(pidl);
    return g_pidls.count(p) ? p->path : CString();
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPWSTR path)
{
    if (path == nullptr)
        return FALSE;
    // Cleared first, so a failure leaves an empty string. The caller's buffer must hold MAX_PATH
    // characters.
    path[0] = 0;
    const CString p = KvPathFromIDList(pidl);
    if (p.IsEmpty() || p.GetLength() >= MAX_PATH)
        return FALSE;
    std::copy(p.GetString(), p.GetString() + p.GetLength() + 1, path);
    return TRUE;
}

void CoTaskMemFree(void* pv)
{
    // Only the chooser's answers are handed out for this call to free.
    std::lock_guard<std::mutex> lock(g_pidlMutex);
    // A pointer not in the set, null included, is ignored. The lock is held until the entry is
    // erased, so KvPathFromIDList cannot read a record that is being deleted.
    auto it = g_pidls.find(static_cast<ITEMIDLIST*>(pv));
    if (it == g_pidls.end())
        return;
    delete *it;
    g_pidls.erase(it);
}

void ILFree(LPITEMIDLIST pidl) { CoTaskMemFree(pidl); }

// Takes the same order as the file dialogs: script, absent user, toolkit. The caller's rgbResult
// changes only when the result is TRUE.
BOOL ChooseColor(LPCHOOSECOLOR cc)
{
    g_commDlgError = 0;
    if (cc == nullptr) {
        g_commDlgError = CDERR_INITIALIZATION;
        return FALSE;
    }
    AfxWinInit();
    CString title;
    title.LoadString(IDS_KV_COLOR_TITLE);
    if (CScriptedUserHook* hook = CScriptedUserHook::Current()) {
        bool cancel = false;
        COLORREF color = 0;
        if (!hook->NextColorDialogAnswer(cancel, color)) {
            std::fprintf(stderr, "colour dialog: no scripted answer; cancelled\n");
            return FALSE;
        }
        if (cancel)
            return FALSE;
        // Keeps the red, green and blue bytes and clears the top one.
        cc->rgbResult = color & 0x00FFFFFF;
        return TRUE;
    }
    if (KvIsUnattended()) {
        Unattended(title);
        return FALSE;
    }
    QColorDialog dlg(OwnerWidget(cc->hwndOwner));
    dlg.setWindowTitle(kvwin::ToQ(title.GetString()));
    // The toolkit keeps one set of custom colours for the whole process, so the caller's are
    // loaded before the dialog runs. The array must have 16 entries.
    if (cc->lpCustColors != nullptr)
        for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, QColor(GetRValue(cc->lpCustColors[i]), GetGValue(cc->lpCustColors[i]),
                                                   GetBValue(cc->lpCustColors[i])));
    if (cc->Flags & CC_RGBINIT)
        dlg.setCurrentColor(QColor(GetRValue(cc->rgbResult), GetGValue(cc->rgbResult), GetBValue(cc->rgbResult)));
    const bool ok = dlg.exec() == QDialog::Accepted;
    // Copied back after a cancel too, so colours the user defined before cancelling are kept.
    if (cc->lpCustColors != nullptr)
        for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i) {
            const QColor c = QColorDialog::customColor(i);
            cc->lpCustColors[i] = RGB(c.red(), c.green(), c.blue());
        }
    if (!ok)
        return FALSE;
    const QColor c = dlg.selectedColor();
    cc->rgbResult = RGB(c.red(), c.green(), c.blue());
    return TRUE;
}
