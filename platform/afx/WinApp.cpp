/*
 * The application object and the start-up around it. AfxWinMain stores the arguments, finds the
 * object through g_app, calls InitInstance and then Run, which alternates between idle work and
 * messages until WM_QUIT and returns what ExitInstance gives. Document commands walk the list of
 * templates, which the object owns. Settings go through one CAppProfile made on first use, and the
 * selected printer is kept as two global memory blocks that SelectPrinter replaces and frees.
 */
#include "platform/afx/WinApp.h"

#include "platform/afx/AfxRes.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/Document.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/core/CodePage.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/core/system/AppProfile.h"
#include "platform/core/system/RecentFileList.h"
#include "platform/win/Dialog.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"
#include "resources/ids/platform.h"

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_COMMAND(ID_HELP_INDEX, OnHelpIndex)
    ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
END_MESSAGE_MAP()

namespace {

// One application per process: this library exists once, whichever program
// or shared library asks.
CWinApp* g_app = nullptr;

std::vector<std::wstring>& Arguments()
{
    // Made on first use and never deleted, so the list can still be read while static objects are
    // being destroyed at exit.
    static auto* args = new std::vector<std::wstring>();
    return *args;
}

wchar_t* Dup(const wchar_t* s) { return s != nullptr ? wcsdup(s) : nullptr; }

// Takes the pointer by reference and nulls it, so a second call does nothing. The strings must
// come from malloc or wcsdup; a name the program puts in their place must too.
void Free(LPCTSTR& s)
{
    free(const_cast<wchar_t*>(s));
    s = nullptr;
}

std::wstring ModuleName()
{
    return KvModuleName(AfxGetInstanceHandle());
}

}  // namespace

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app != nullptr ? g_app->GetMainWnd() : nullptr; }

LPCTSTR AfxGetAppName() { return g_app != nullptr ? g_app->m_pszAppName : L""; }

void KvSetCommandLine(int argc, char** argv)
{
    // Cleared first, so a second call replaces the list. Entry 0 is the program's name.
    Arguments().clear();
    for (int i = 0; i < argc && argv != nullptr; ++i)
        Arguments().push_back(Utf8ToWide(argv[i]));
}

BOOL AfxOleInit() { return TRUE; }
namespace {
LONG g_oleLocks = 0;
}

void AfxOleLockApp() { ++g_oleLocks; }

void AfxOleUnlockApp()
{
    // Stops at zero, so an unlock without a lock cannot make the count negative.
    if (g_oleLocks > 0)
        --g_oleLocks;
}

LONG KvOleLockCount() { return g_oleLocks; }

// The application object must exist before this runs, as g_app is set only by its constructor.
// Without one, or when AfxWinInit fails, the result is -1.
int AfxWinMain(int argc, char** argv)
{
    KvSetCommandLine(argc, argv);
    if (!AfxWinInit())
        return -1;
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return -1;
    // A command line that is already set is kept. Otherwise the arguments "my file.txt" and -p
    // become the text "my file.txt" -p.
    if (app->m_lpCmdLine == nullptr) {
        // Arguments after the program's name, quoted where they hold blanks.
        std::wstring line;
        for (size_t i = 1; i < Arguments().size(); ++i) {
            if (!line.empty())
                line += L' ';
            const std::wstring& a = Arguments()[i];
            line += a.find(L' ') != std::wstring::npos ? L"\"" + a + L"\"" : a;
        }
        app->m_lpCmdLine = wcsdup(line.c_str());
    }
    // FALSE from InitInstance ends the program without a message loop: a main window already made
    // is destroyed, and ExitInstance still runs.
    if (!app->InitInstance()) {
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}

CWinApp::CWinApp(LPCTSTR appName)
{
    // The object constructed last becomes the application.
    g_app = this;
    m_hInstance = AfxGetInstanceHandle();
    const std::wstring exe = ModuleName();
    m_pszExeName = Dup(exe.c_str());
    m_pszAppName = Dup(appName != nullptr ? appName : exe.c_str());
}

CWinApp::~CWinApp()
{
    // GetNext moves pos on before the template is deleted, so the walk does not depend on the
    // deleted object.
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos != nullptr)
        delete static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    m_templateList.RemoveAll();
    // The printer blocks belong to the application once selected.
    SelectPrinter(nullptr, nullptr);
    Free(m_pszAppName);
    Free(m_pszExeName);
    Free(m_pszHelpFilePath);
    Free(m_pszProfileName);
    Free(m_pszRegistryKey);
    free(m_lpCmdLine);
    // A newer application object may have taken the place, and then it stays.
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance()
{
    // Settings are saved only if LoadStdProfileSettings has set the recent file list. An override
    // that skips this base call loses the save.
    if (m_profile != nullptr && m_pRecentFileList != nullptr)
        m_profile->SaveStdProfileSettings();
    return 0;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) { return AfxPreTranslateMessage(pMsg); }

BOOL CWinApp::IsIdleMessage(MSG* pMsg)
{
    // Timers and repaints come all the time; they do not restart idle work.
    return pMsg->message != WM_PAINT && pMsg->message != WM_TIMER && pMsg->message != 0x0118 /* WM_SYSTIMER */;
}

BOOL CWinApp::PumpMessage()
{
    MSG msg;
    // GetMessage gives 0 for WM_QUIT, which ends Run.
    if (!::GetMessage(&msg, nullptr, 0, 0))
        return FALSE;
    // TRUE means the message has been used up, and it must not be dispatched as well.
    if (!PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    if (IsIdleMessage(&msg))
        m_lastMessage = msg.message;
    return TRUE;
}

// Two phases repeat: idle work while the queue is empty, then messages until it is empty again.
// With the base OnIdle, count 0 does the work and returns TRUE, count 1 returns FALSE, and
// PumpMessage then waits in GetMessage.
int CWinApp::Run()
{
    m_bRunning = TRUE;
    LONG idleCount = 0;
    bool idle = true;
    for (;;) {
        MSG msg;
        while (idle && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        do {
            // Zeroed before each pump, so a value other than 0 afterwards shows that this message
            // counts as activity. A timer leaves it at 0 and the idle count does not restart.
            m_lastMessage = 0;
            if (!PumpMessage()) {
                m_bRunning = FALSE;
                return ExitInstance();
            }
            if (m_lastMessage != 0) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    // The updates run once per idle period, at count 0. The TRUE asks for another round, which
    // lets an override do its own work at higher counts.
    if (lCount <= 0) {
        // Bars, titles and dialog menus of the main window follow the state.
        if (CWnd* main = GetMainWnd(); main != nullptr && ::IsWindow(main->GetSafeHwnd()) && main->IsWindowVisible())
            main->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        // Modeless dialogs are top-level windows of their own: their menu bars too.
        ::EnumWindows(
            [](HWND h, LPARAM) -> BOOL {
                if (::IsWindowVisible(h) && ::GetMenu(h) != nullptr)
                    if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(h)))
                        dialog->UpdateMenuBarItems();
                return TRUE;
            },
            0);
        return TRUE;
    }
    return FALSE;
}

// ---- command line ----

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    // Starts at 1 to skip the program's name. "/home/a.txt" is passed on as a file, since
    // "home/a.txt" names no switch, and a lone "-" is not a switch either. The last argument tells
    // ParseParam that it is the last.
    const auto& args = Arguments();
    for (size_t i = 1; i < args.size(); ++i) {
        const wchar_t* p = args[i].c_str();
        // "-x" is a switch; "/x" only when it names one, as a Linux path starts with "/".
        BOOL flag = (p[0] == L'-' && p[1] != 0) || (p[0] == L'/' && CCommandLineInfo::IsKnownSwitch(p + 1));
        info.ParseParam(flag ? p + 1 : p, flag, i + 1 == args.size());
    }
}

// Only a failed file open gives FALSE; a new document counts as done whatever the template did.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    if (info.m_bRunEmbedded || info.m_bRunAutomated)
        return TRUE;  // no window: the caller ends start-up
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return TRUE;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    default:
        return TRUE;
    }
}

// ---- documents ----

void CWinApp::AddDocTemplate(CDocTemplate* t)
{
    // The application owns the template from here on and deletes it in its destructor, so it must
    // come from new and be added only once.
    if (t != nullptr)
        m_templateList.AddTail(t);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }

// Moves pos to the next entry, which is null after the last one; that ends the callers' loops. A
// null pos gives a null template, as when no template was added.
CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    return pos != nullptr ? static_cast<CDocTemplate*>(m_templateList.GetNext(pos)) : nullptr;
}

int CWinApp::GetOpenDocumentCount()
{
    int n = 0;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != nullptr) {
        CDocTemplate* t = GetNextDocTemplate(pos);
        POSITION d = t->GetFirstDocPosition();
        while (d != nullptr) {
            // Called only to move d along.
            t->GetNextDoc(d);
            ++n;
        }
    }
    return n;
}

// Each template rates the path and the best rating opens it. An empty path, or no template rating
// above noAttempt, gives null.
CDocument* CWinApp::OpenDocumentFile(LPCTSTR path, BOOL bAddToMRU)
{
    if (path == nullptr || *path == 0)
        return nullptr;
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != nullptr) {
        CDocTemplate* t = GetNextDocTemplate(pos);
        CDocument* open = nullptr;
        const CDocTemplate::Confidence match = t->MatchDocType(path, open);
        // Returns at once, without asking the templates that are left and without touching the
        // recent file list.
        if (match == CDocTemplate::yesAlreadyOpen) {
            // Bring its frame forward instead of a second copy.
            POSITION v = open->GetFirstViewPosition();
            if (CView* view = open->GetNextView(v))
                if (CFrameWnd* frame = view->GetParentFrame())
                    frame->ActivateFrame();
            return open;
        }
        // Strictly greater, so of two equal ratings the template added first wins.
        if (match > bestMatch) {
            bestMatch = match;
            best = t;
        }
    }
    if (best == nullptr)
        return nullptr;
    CDocument* doc = best->OpenDocumentFile(path);
    // Only files that really opened enter the list.
    if (doc != nullptr && bAddToMRU)
        AddToRecentFileList(path);
    return doc;
}

void CWinApp::AddToRecentFileList(LPCTSTR path)
{
    if (m_pRecentFileList != nullptr && path != nullptr)
        m_pRecentFileList->Add(path);
}

// The first refusal stops the walk; documents of earlier templates may have been saved by then.
BOOL CWinApp::SaveAllModified()
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != nullptr)
        if (!GetNextDocTemplate(pos)->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != nullptr)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

// Uses the first template added, so the order of AddDocTemplate calls decides the kind of a new
// document. A null path asks the template for an empty one.
void CWinApp::OnFileNew()
{
    POSITION pos = GetFirstDocTemplatePosition();
    if (CDocTemplate* t = GetNextDocTemplate(pos))
        t->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    // One filter line per template, then all files.
    CString filter;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != nullptr) {
        CDocTemplate* t = GetNextDocTemplate(pos);
        CString name, ext;
        // A template lacking a name or an extension gets no line. "Text files" with ".txt" adds
        // "Text files|*.txt|", and the final double bar closes the list.
        if (t->GetDocString(name, CDocTemplate::filterName) && t->GetDocString(ext, CDocTemplate::filterExt) &&
            !name.IsEmpty() && !ext.IsEmpty())
            filter += name + L"|*" + ext + L"|";
    }
    CString all;
    all.LoadString(IDS_KV_ALL_FILES);
    filter += all + L"|*.*||";
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter, m_pMainWnd);
    if (dlg.DoModal() != IDOK)
        return;
    OpenDocumentFile(dlg.GetPathName());
}

void CWinApp::OnAppExit()
{
    // WM_CLOSE goes through the main window's own close handling instead of destroying it
    // outright.
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// ---- profile ----

CAppProfile& CWinApp::Profile()
{
    // Made on first use. The names are compared on each call because they are public strings a
    // program can swap, and a null name leaves the profile's own in place.
    if (m_profile == nullptr)
        m_profile = std::make_unique<CAppProfile>(m_pszExeName != nullptr ? m_pszExeName : L"KorvaneG");
    // The program may have replaced the names since the last call.
    if (m_pszRegistryKey != nullptr && m_profile->GetRegistryKey() != m_pszRegistryKey)
        m_profile->SetRegistryKey(m_pszRegistryKey);
    if (m_pszProfileName != nullptr && m_profile->GetProfileName() != m_pszProfileName)
        m_profile->SetProfileName(m_pszProfileName);
    return *m_profile;
}

void CWinApp::SetRegistryKey(LPCTSTR key)
{
    // Sets the profile name back to the application's name as well, so a profile name of the
    // program's own has to be set after this call. The last line passes both names on to the
    // profile.
    Free(m_pszRegistryKey);
    m_pszRegistryKey = Dup(key);
    Free(m_pszProfileName);
    m_pszProfileName = Dup(m_pszAppName);
    Profile();
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    Profile().LoadStdProfileSettings(nMaxMRU);
    // The destructor does not delete this list; it is the one the profile returns. Until this call
    // the pointer stays unset and AddToRecentFileList does nothing.
    m_pRecentFileList = Profile().GetRecentFileList();
}

// These calls all go through Profile(), so names changed since the last one take effect first.
UINT CWinApp::GetProfileInt(LPCTSTR s, LPCTSTR e, int d) { return Profile().GetProfileInt(s, e, d); }
CString CWinApp::GetProfileString(LPCTSTR s, LPCTSTR e, LPCTSTR d) { return Profile().GetProfileString(s, e, d); }
BOOL CWinApp::GetProfileBinary(LPCTSTR s, LPCTSTR e, BYTE** data, UINT* bytes)
{
    return Profile().GetProfileBinary(s, e, data, bytes);
}
BOOL CWinApp::WriteProfileInt(LPCTSTR s, LPCTSTR e, int v) { return Profile().WriteProfileInt(s, e, v); }
BOOL CWinApp::WriteProfileString(LPCTSTR s, LPCTSTR e, LPCTSTR v) { return Profile().WriteProfileString(s, e, v); }
BOOL CWinApp::WriteProfileBinary(LPCTSTR s, LPCTSTR e, BYTE* data, UINT bytes)
{
    return Profile().WriteProfileBinary(s, e, data, bytes);
}
HKEY CWinApp::GetAppRegistryKey() { return Profile().GetAppRegistryKey(); }
HKEY CWinApp::GetSectionKey(LPCTSTR s) { return Profile().GetSectionKey(s); }

// ---- resources ----

HCURSOR CWinApp::LoadCursor(UINT id) const { return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }
HCURSOR CWinApp::LoadCursor(LPCTSTR name) const { return ::LoadCursor(AfxGetResourceHandle(), name); }
// A null instance asks for the system's own cursors, not the program's resources.
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR name) const { return ::LoadCursor(nullptr, name); }
HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }
HICON CWinApp::LoadIcon(LPCTSTR name) const { return ::LoadIcon(AfxGetResourceHandle(), name); }
HICON CWinApp::LoadStandardIcon(LPCTSTR name) const { return ::LoadIcon(nullptr, name); }

// ---- printer ----

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pd)
{
    UpdatePrinterSelection(FALSE);
    if (pd == nullptr || m_hDevNames == nullptr)
        return FALSE;
    pd->hDevMode = m_hDevMode;
    pd->hDevNames = m_hDevNames;
    return TRUE;
}

// Takes over both blocks. A block that is passed in again is not freed, since it stays in use.
// Pass FALSE for bFreeOld when the old blocks are already gone, as after the print dialog has
// replaced them.
void CWinApp::SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld)
{
    if (bFreeOld) {
        if (m_hDevNames != nullptr && m_hDevNames != hDevNames)
            ::GlobalFree(m_hDevNames);
        if (m_hDevMode != nullptr && m_hDevMode != hDevMode)
            ::GlobalFree(m_hDevMode);
    }
    m_hDevNames = hDevNames;
    m_hDevMode = hDevMode;
}

// Without a held printer (or when asked to) the print system's default one
// is taken; a printer the program chose stays chosen.
void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults)
{
    if (m_hDevNames != nullptr && !bForceDefaults)
        return;
    PRINTDLG pd{};
    // Gets the default printer's blocks without showing the dialog. If that fails, the current
    // selection stays.
    pd.Flags = PD_RETURNDEFAULT;
    if (PrintDlg(&pd))
        SelectPrinter(pd.hDevNames, pd.hDevMode);
}

// ---- help ----

void CWinApp::WinHelp(DWORD_PTR data, UINT cmd)
{
    ::WinHelp(m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr, m_pszHelpFilePath, cmd, data);
}

void CWinApp::HtmlHelp(DWORD_PTR data, UINT cmd)
{
    // Shows a message only when the help window did not open.
    const HWND owner = m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr;
    if (::HtmlHelp(owner, m_pszHelpFilePath, cmd, data) != nullptr)
        return;
    // Said the way WinHelp says it: the file, or the topic, is missing.
    CString text;
    if (!KvHelpFileExists(m_pszHelpFilePath)) {
        AfxFormatString1(text, IDS_KV_HELP_FILE_MISSING, m_pszHelpFilePath != nullptr ? m_pszHelpFilePath : L"");
    } else {
        CString what = m_pszHelpFilePath;
        // The number is added for a context call only: context 131200 in guide.chm is reported as
        // "guide.chm (131200)".
        if (cmd == HH_HELP_CONTEXT) {
            CString n;
            n.Format(L" (%lu)", static_cast<unsigned long>(data));
            what += n;
        }
        AfxFormatString1(text, IDS_KV_HELP_TOPIC_MISSING, what);
    }
    CString title;
    title.LoadString(IDS_KV_HELP_TITLE);
    ::MessageBox(owner, text, title, MB_OK | MB_ICONEXCLAMATION);
}

void CWinApp::OnHelp()
{
    // The context of the active frame's resource, by the usual numbering.
    CFrameWnd* frame = nullptr;
    // A main window that is not a frame, or none at all, leaves frame null, and the help contents
    // open instead. A frame help number of 128 asks for context 131072 + 128 = 131200.
    if (auto* main = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        frame = main->GetActiveFrame();
    if (frame != nullptr && frame->m_nIDHelp != 0)
        WinHelp(0x20000 + frame->m_nIDHelp, HELP_CONTEXT);
    else
        WinHelp(0, HELP_CONTENTS);
}

void CWinApp::OnHelpIndex() { WinHelp(0, HELP_INDEX); }

void CWinApp::OnHelpFinder() { WinHelp(0, HELP_FINDER); }
