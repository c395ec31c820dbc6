/*
 * Shows help as HTML pages kept in a folder named after the help file, opened through the shell.
 * WinHelp turns its old commands into HtmlHelp ones, HtmlHelp has KvHelpPage find the page, and
 * the page found is remembered for KvLastHelpPage. HtmlHelp reports failure only by returning
 * null, while WinHelp also tells the user.
 */
#include "platform/win/Help.h"

#include "platform/core/CodePage.h"
#include "platform/core/files/Path.h"
#include "platform/core/system/Process.h"
#include "platform/win/WinApi.h"
#include "resources/ids/platform.h"

#include <cstdio>

namespace {

// Set before the page is opened, so it holds even if the shell then fails; a lookup that finds
// nothing leaves it alone.
CString g_lastPage;

// "<folder>\Help\name.chm" -> "<folder>\Help\name"
CString PageFolder(const CString& file)
{
    // A dot counts only after the last separator, so "C:\v1.2\guide" is returned whole.
    const int sep = std::max(file.ReverseFind(L'\\'), file.ReverseFind(L'/'));
    const int dot = file.ReverseFind(L'.');
    return dot > sep ? file.Left(dot) : file;
}

// Order is preference: the first name that is a file wins, and an empty string means none was.
CString FirstExisting(const CString& folder, std::initializer_list<CString> names)
{
    for (const CString& n : names) {
        const CString p = KvPathCombine(folder, n);
        if (PathFileExists(p) && !PathIsDirectory(p))
            return p;
    }
    return {};
}

}  // namespace

BOOL KvHelpFileExists(LPCWSTR file)
{
    if (file == nullptr || *file == 0)
        return FALSE;
    // The page folder alone is enough; the help file itself need not exist.
    return PathFileExists(file) || PathIsDirectory(PageFolder(file)) ? TRUE : FALSE;
}

CString KvHelpPage(LPCWSTR file, UINT command, DWORD_PTR data)
{
    if (!KvHelpFileExists(file))
        return {};
    const CString folder = PageFolder(file);
    switch (command) {
    case HH_HELP_CONTEXT: {
        CString n;
        // Context pages are named by number: 1042 looks for "1042.htm", then "1042.html".
        n.Format(L"%lu", static_cast<unsigned long>(data));
        return FirstExisting(folder, {n + L".htm", n + L".html"});
    }
    case HH_DISPLAY_TOPIC: {
        const auto* topic = reinterpret_cast<LPCWSTR>(data);
        if (topic != nullptr && *topic != 0) {
            CString t = topic;
            // A page name, never a way out of the help folder.
            if (t.Find(L"..") >= 0 || t[0] == L'/' || t[0] == L'\\' || t.Find(L':') >= 0)
                return {};
            // The anchor is not part of the file name, so "intro.htm#setup" is looked up as
            // "intro.htm" and opens at the top.
            const int hash = t.Find(L'#');
            if (hash >= 0)
                t = t.Left(hash);
            return FirstExisting(folder, {t});
        }
        return FirstExisting(folder, {L"index.htm", L"index.html"});
    }
    case HH_DISPLAY_TOC:
    case HH_DISPLAY_INDEX:
    case HH_DISPLAY_SEARCH:
        return FirstExisting(folder, {L"index.htm", L"index.html"});
    default:
        return {};
    }
}

CString KvLastHelpPage() { return g_lastPage; }

HWND HtmlHelp(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data)
{
    if (command == HH_CLOSE_ALL)
        return nullptr;
    const CString page = KvHelpPage(file, command, data);
    if (page.IsEmpty())
        return nullptr;
    g_lastPage = page;
    // With nobody at the screen, the path goes to stderr and the call still counts as a success.
    if (KvIsUnattended()) {
        std::fprintf(stderr, "help page (no display): %s\n", WideToUtf8(page.GetString()).c_str());
        return GetDesktopWindow();
    }
    const auto r = reinterpret_cast<std::intptr_t>(ShellExecute(caller, L"open", page, nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecute signals success with a value above 32. The desktop window only serves as a
    // non-null result, not as a help window to use.
    return r > 32 ? GetDesktopWindow() : nullptr;
}

BOOL WinHelp(HWND owner, LPCWSTR file, UINT command, ULONG_PTR data)
{
    if (command == HELP_QUIT)
        return TRUE;
    CString title;
    title.LoadString(IDS_KV_HELP_TITLE);
    const CString path = file != nullptr ? CString(file) : CString();
    if (!KvHelpFileExists(path)) {
        CString text;
        AfxFormatString1(text, IDS_KV_HELP_FILE_MISSING, path.GetString());
        MessageBox(owner, text, title, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Commands other than the two context ones open the index page.
    UINT hh = HH_DISPLAY_TOC;
    DWORD_PTR arg = 0;
    if (command == HELP_CONTEXT || command == HELP_CONTEXTPOPUP) {
        hh = HH_HELP_CONTEXT;
        arg = data;
    }
    if (HtmlHelp(owner, path, hh, arg) != nullptr)
        return TRUE;
    CString what = path;
    // Adds the context number to the message, as in "app.hlp (1042)", to show which page was
    // wanted.
    if (hh == HH_HELP_CONTEXT)
        what.Format(L"%s (%lu)", path.GetString(), static_cast<unsigned long>(data));
    CString text;
    AfxFormatString1(text, IDS_KV_HELP_TOPIC_MISSING, what.GetString());
    MessageBox(owner, text, title, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
