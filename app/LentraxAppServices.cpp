// The application's services to the rest of the program: language, shortcut
// keys, opening at a page, system version, pens and fonts, page
// classifications and users, and the registry records.

#include "app/AppFrameLink.h"
#include "app/FrameFileKind.h"
#include "app/LentraxApp.h"
#include "files/DocumentHeaderServices.h"
#include "view/LentraxView.h"
#include "app/RegistryState.h"
#include "app/ShortcutDialog.h"
#include "common/StrokeFonts.h"
#include "common/AppShell.h"
#include "controls/LineStyleDashes.h"
#include "document/DocumentAppState.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "platform/core/files/Path.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/MDIFrameWnd.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/afx/View.h"
#include "platform/core/Locale.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "settings/LoadSaveSettings.h"
#include "settings/UserSet.h"

#include <cstdint>

// ---- interface language ----

BOOL CLentraxApp::SetUiLanguage(int language)
{
    // Code 0 keeps the thread's present locale, but only when that is Japanese. On any other
    // locale it becomes 2, so the field below then holds 2 and the thread is switched to English.
    if (language == 0 && GetThreadLocale() != kLcidJapanese)
        language = 2;
    m_nUiLanguage = language;
    if (language == 1)
        return SetThreadLocale(kLcidJapanese);
    if (language == 2)
        return SetThreadLocale(kLcidEnglish);
    // Two cases arrive here: 0 on a Japanese thread, which needs no switch and succeeds, and a
    // code outside 0 to 2, which is stored but answers FALSE.
    return language == 0 ? TRUE : FALSE;
}

int CLentraxApp::GetResourceLanguage()
{
    // The answer comes from a marker string in the loaded resources, not from m_nUiLanguage.
    // ENGLISH in any letter case gives 2; other text, or an empty marker, gives 1. These are the
    // codes SetUiLanguage takes.
    CString marker;
    marker.LoadString(IDS_RESOURCE_LANGUAGE);
    return marker.CompareNoCase(L"ENGLISH") == 0 ? 2 : 1;
}

CString CLentraxApp::LanguageLibraryPath() const
{
    CString path;
    path = KvPathCombine(m_strProgramFolder, L"LangageDlls\\Korvane_english.dll");
    return path;
}

BOOL CLentraxApp::LoadEnglishMenu(BOOL)
{
    CWnd* main = m_pMainWnd;
    // The library file acts only as a switch: its presence is tested, but the menu is loaded from
    // the module that AfxGetResourceHandle names. Without a main window or that file nothing
    // changes, and the answer is still TRUE.
    if (main == nullptr || !PathFileExists(LanguageLibraryPath()))
        return TRUE;
    // The English set of this program stands for the library's resources.
    const LCID before = GetThreadLocale();
    SetThreadLocale(kLcidEnglish);
    HMENU english = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_ENGLISH_MENU));
    // The thread is English only while the menu loads. Its former locale goes back before the
    // result is tested, so the early return below leaves it restored as well.
    SetThreadLocale(before);
    if (english == nullptr)
        return TRUE;  // the present menu stays
    main->Invalidate();
    main->UpdateWindow();
    CMenu* old = main->GetMenu();
    // The old handle is taken before SetMenu, since the window no longer knows it afterwards.
    // Windows does not destroy a menu that SetMenu replaces, so it is destroyed here once it is
    // detached.
    const HMENU oldHandle = old != nullptr ? old->GetSafeHmenu() : nullptr;
    main->SetMenu(CMenu::FromHandle(english));
    if (oldHandle != nullptr)
        ::DestroyMenu(oldHandle);
    main->DrawMenuBar();
    return TRUE;
}

void CLentraxApp::OnLoadEnglishMenu() { LoadEnglishMenu(FALSE); }

// ---- shortcut keys ----

BOOL CLentraxApp::BuildDefaultShortcuts()
{
    m_shortcuts.AddDefaults();
    return TRUE;
}

CString CLentraxApp::ShortcutFilePath() const
{
    CString path;
    path = KvPathCombine(m_strProgramFolder, L"shortcut.set");
    return path;
}

void CLentraxApp::LoadShortcuts()
{
    // The keys the user set are read back at start: with the defaults alone
    // every key saved at the last exit would be lost.
    m_shortcuts.Clear();
    // The defaults are added only when the file does not load. They are not laid beneath a file
    // that did load.
    if (!m_shortcuts.Load(ShortcutFilePath()))
        BuildDefaultShortcuts();
}

int CLentraxApp::FindShortcutCommand(WORD key, BYTE modifiers) const { return m_shortcuts.FindCommand(key, modifiers); }

CShortcut* CLentraxApp::FindShortcut(int command) const { return m_shortcuts.Find(command); }

void CLentraxApp::OnShortcutSetting()
{
    CShortcutDialog dialog(m_shortcuts, ShortcutFilePath(), m_pMainWnd);
    dialog.DoModal();
}

BOOL CLentraxApp::SaveShortcuts()
{
    m_shortcuts.Save(ShortcutFilePath());
    return TRUE;
}

// ---- opening documents ----

CDocument* CLentraxApp::FindDocumentByPath(const CString& path) const
{
    if (m_pDocTemplate == nullptr)
        return nullptr;
    // Paths are compared as text, ignoring only letter case, so a relative and a full path to one
    // file do not match. KvOpenEditBack also searches here with names that are not file paths.
    for (POSITION pos = m_pDocTemplate->GetFirstDocPosition(); pos != nullptr;) {
        CDocument* doc = m_pDocTemplate->GetNextDoc(pos);
        if (doc != nullptr && doc->GetPathName().CompareNoCase(path) == 0)
            return doc;
    }
    return nullptr;
}

// The constant FALSE makes OpenDrawingAtPage refuse a page that an open drawing of kind 1 does not
// have.
BOOL CLentraxApp::AddMissingPage(const CString&, int, void*) { return FALSE; }

BOOL CLentraxApp::OpenSymbolFileAt(const CString& libraryName, int number)
{
    const CString path = KvAppShell().GetSymbolFilePath(libraryName);
    // Number 0 raises m_bNewSymbol for the length of this opening only. The former value goes back
    // instead of a plain FALSE, so a flag that was already up stays up.
    const BOOL wasNew = m_bNewSymbol;
    if (number == 0)
        m_bNewSymbol = TRUE;
    const BOOL opened = OpenDrawingAtPage(path, number, nullptr, SW_SHOWNORMAL, nullptr, TRUE, nullptr);
    m_bNewSymbol = wasNew;
    return opened;
}

BOOL CLentraxApp::OpenSignSymbolFileAt(const CString& libraryName, int number)
{
    // The symbol cache must exist by now, as the path is asked of it directly.
    return OpenDrawingAtPage(m_symbolCache->GetSignSymbolFilePath(libraryName), number, nullptr, SW_SHOWNORMAL,
                             nullptr, TRUE, nullptr);
}

int CLentraxApp::GetSymbolCacheFormatCode(const CString& libraryName) const
{
    return m_symbolCache ? m_symbolCache->GetCachedLibraryFormatCode(libraryName) : 0;
}

int CLentraxApp::GetFormatCacheFormatCode(const CString& formatName) const
{
    return m_symbolCache ? m_symbolCache->GetCachedFormatCode(formatName) : 0;
}

void CLentraxApp::ClearSymbolCache()
{
    if (m_symbolCache)
        m_symbolCache->ClearSymbols();
}

namespace {

// Opens a symbol or a format for editing in a document of its own, or brings forward the one
// already open. OpenDocumentFile takes only a name, so the source, page and object travel through
// the shared document state, which must be filled before the call.
CDocument* KvOpenEditBack(CLentraxApp& app, const CString& source, int page, void* object, bool format)
{
    CString name;
    // The name is a key built from source, page and object address: source "parts", page 3 and an
    // object at 0x1a2b give "parts-3-1a2b". A second request for the same object builds the same
    // name, which lets the lookup find the open document.
    name.Format(L"%s-%d-%x", source.GetString(), page,
                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(object)));
    if (CDocument* open = app.FindDocumentByPath(name)) {
        // An open document is reused only if it has a view; one without falls through to the
        // opening below.
        POSITION pos = open->GetFirstViewPosition();
        if (pos != nullptr) {
            CView* view = open->GetNextView(pos);
            if (auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())) {
                if (child->IsIconic())
                    child->MDIRestore();
                child->MDIActivate();
            }
            return open;
        }
    }
    KvDocumentAppState& state = TheDocumentAppState();
    (format ? state.request.formatEdit : state.request.symbolEdit) = TRUE;
    state.request.sourcePath = source;
    state.request.object = object;
    state.request.page = page;
    // The shared first page is borrowed for this opening and put back afterwards, so later
    // openings do not start at this page.
    const int firstPage = state.firstPage;
    state.firstPage = page;
    // The qualified call goes straight to the base class, past any override in CLentraxApp. FALSE
    // keeps the made-up name out of the recent file list.
    CDocument* doc = app.CWinApp::OpenDocumentFile(name, FALSE);
    // Both flags are lowered whether or not the opening succeeded; otherwise the next ordinary
    // opening would still carry an edit request. The source path, object and page keep their last
    // values.
    state.request.symbolEdit = state.request.formatEdit = FALSE;
    state.firstPage = firstPage;
    return doc;
}

}  // namespace

// The pointer's type picks the request: a CEntity raises symbolEdit, and the CDataContainer
// overload below raises formatEdit.
CDocument* CLentraxApp::OpenNamedView(const CString& sourcePath, int page, CEntity* symbol)
{
    return KvOpenEditBack(*this, sourcePath, page, symbol, false);
}

CDocument* CLentraxApp::OpenNamedView(const CString& sourcePath, int page, CDataContainer* format)
{
    return KvOpenEditBack(*this, sourcePath, page, format, true);
}

// The kind of document is not tested, so a caller that needs a CLentraxDoc must cast the result
// and check it.
CDocument* CLentraxApp::GetActiveDrawingDoc() const
{
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    if (frame == nullptr)
        return nullptr;
    // GetActiveFrame answers the active MDI child, or the frame itself when no child is open, so
    // the result may well have no document.
    CFrameWnd* active = frame->GetActiveFrame();
    return active != nullptr ? active->GetActiveDocument() : nullptr;
}

CView* CLentraxApp::GetActiveView() const
{
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    if (frame == nullptr)
        return nullptr;
    CFrameWnd* active = frame->GetActiveFrame();
    return active != nullptr ? active->GetActiveView() : nullptr;
}

CString CLentraxApp::GetActiveDocumentPath() const
{
    CDocument* doc = GetActiveDrawingDoc();
    return doc != nullptr ? doc->GetPathName() : CString();
}

void CLentraxApp::SetJumpTarget(const CDoublePoint& position, int number)
{
    m_jumpPosition = position;
    m_nJumpNumber = number;
}

BOOL CLentraxApp::IsBackupDue() const { return KvAppFrameLink().IsBackupDue(); }

namespace {

void BringViewForward(CView* view)
{
    auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
    if (child == nullptr)
        return;
    // Activating a minimized child does not open it, so it is restored first.
    if (child->IsIconic())
        child->MDIRestore();
    child->MDIActivate();
}

}  // namespace

// Shows a page by the cheapest route: a window already on it, then a new window or the active view
// of an open document, and last an opening from the file. TRUE means that the chosen route was
// taken, FALSE that the page or file was refused or did not open.
BOOL CLentraxApp::OpenDrawingAtPage(const CString& path, int page, const RECT* placement, int showCommand,
                                    const RECT* worldRect, BOOL newWindow, const CDoubleRect* jumpRect)
{
    // Placement, show command and target area are left in members for a window created during this
    // call. An all-zero rectangle stands for no placement, and jumpRect wins over worldRect when
    // both are given.
    m_rcNextWindow = placement != nullptr ? *placement : RECT{0, 0, 0, 0};
    m_nNextShowCommand = showCommand;
    if (jumpRect != nullptr)
        m_jumpRect = *jumpRect;
    else if (worldRect != nullptr)
        m_jumpRect = CDoubleRect(worldRect->left, worldRect->top, worldRect->right, worldRect->bottom);
    else
        m_jumpRect = CDoubleRect();
    // Resets both rectangles so that a later window does not inherit them. The show command is
    // left alone, as each call sets it afresh above.
    auto clearPlacement = [this] {
        m_rcNextWindow = RECT{0, 0, 0, 0};
        m_jumpRect = CDoubleRect();
    };

    if (auto* doc = dynamic_cast<CLentraxDoc*>(FindDocumentByPath(path))) {
        CView* last = nullptr;
        for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;) {
            CView* view = doc->GetNextView(pos);
            last = view;
            auto* pageView = dynamic_cast<CPageView*>(view);
            // A document of kind 3 matches at its first view whatever page is asked for; others
            // need a page view on exactly that page. A match ends the call even when newWindow is
            // set, so no second window opens on the same page.
            if (doc->m_nDocKind == 3 || (pageView != nullptr && pageView->GetViewPageNo() == page)) {
                BringViewForward(view);
                return TRUE;
            }
        }
        // No view shows the page, and another document is active. This one must come forward
        // first, because the code below acts on the active window. m_bActivating is up only during
        // that switch, so code run by the activation can tell it apart.
        if (last != nullptr && GetActiveDrawingDoc() != doc) {
            m_bActivating = TRUE;
            BringViewForward(last);
            m_bActivating = FALSE;
        }
        // Only kind 1 has its pages checked; other kinds go on with the number as given.
        if (doc->m_nDocKind == 1 && !DocumentHasPage(*doc, page) && !AddMissingPage(path, page, nullptr))
            return FALSE;
        if (newWindow) {
            // SendMessage returns only after the command has been handled, so the first page and
            // the placement are in place while it runs and are cleared afterwards. A posted
            // message would find them already reset.
            doc->m_nFirstPage = page;
            if (m_pMainWnd != nullptr)
                m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(57648, 0), 0);
        } else if (auto* drawingView = dynamic_cast<CLentraxView*>(GetActiveView())) {
            // The active view moves to the page (a refused or unreadable page
            // leaves it where it was).
            if (!drawingView->GoToPage(page)) {
                clearPlacement();
                return FALSE;
            }
        }
        clearPlacement();
        return TRUE;
    }

    // This test is reached only for a file that is not open yet, and it refuses kind 25 with a
    // message before a document is created.
    if (GetFileKind(path) == 25) {
        AfxMessageBox(IDS_FILE_TYPE_NOT_SUPPORTED);
        clearPlacement();
        return FALSE;
    }
    // A document that does not open is a failure: the callers test it.
    CDocument* opened = OpenDocumentAtPage(path, page);
    clearPlacement();
    return opened != nullptr ? TRUE : FALSE;
}

// ---- system version ----

void CLentraxApp::DetectWindowsVersion()
{
    OSVERSIONINFO info{};
    // GetVersionEx fails unless the structure's size is filled in beforehand.
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionEx(&info)) {
        // Class -1 marks a failed query. The drawing cache's flag keeps its earlier value in that
        // case.
        m_nPlatformClass = -1;
        m_nWindowsClass = 0;
        return;
    }
    KvClassifyWindows(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber,
                      m_nPlatformClass, m_nWindowsClass);
    m_drawingCache.m_bWindows9x = m_nPlatformClass == 1 ? TRUE : FALSE;
}

HGDIOBJ CLentraxApp::SelectDrawPen(HDC dc, int lineStyle, int width, int dashCount, const DWORD* dashes,
                                   COLORREF color, int)
{
    return m_drawingCache.SelectDrawPen(dc, lineStyle, width, dashCount, dashes, color);
}

const DWORD* CLentraxApp::GetLineStyleDashes(int lineStyle, int& count, int width)
{
    return KvLineStyleDashes(lineStyle, count, width);
}

// ---- page classifications and users ----

void CLentraxApp::LoadPageClasses()
{
    CString path;
    path = KvPathCombine(m_strProgramFolder, L"pgclass.set");
    m_pageClasses.Load(path);
}

// Writes the same pgclass.set in the program folder that LoadPageClasses reads, so the two paths
// must change together.
BOOL CLentraxApp::SavePageClasses()
{
    CString path;
    path = KvPathCombine(m_strProgramFolder, L"pgclass.set");
    return m_pageClasses.Save(path) ? TRUE : FALSE;
}

void CLentraxApp::FreePageClasses() { m_pageClasses.Free(); }

CUserSetClass* CLentraxApp::GetPageClass(int number) const { return m_pageClasses.Get(number); }

void CLentraxApp::LoadCurrentUser() { m_strCurrentUser = ResolveStartupUser(m_pMainWnd); }

CString CLentraxApp::UserProfileName(const CString& user) const
{
    return MakeUserProfileName(m_pszAppName != nullptr ? m_pszAppName : L"KVDudeviZ", user);
}

// Copies the present settings by pointing the shared profile at the user's name, writing
// everything, and pointing it back. The writers need no knowledge of the target, but whatever uses
// the profile in between also works on that user.
void CLentraxApp::CopySettingsToUser(const CString& userName)
{
    const CString target = UserProfileName(userName);
    if (target.IsEmpty())
        return;
    CAppProfile& profile = AppProfile();
    const CString current = profile.GetProfileName();
    // Read before the switch, since afterwards the value would come from the target profile. A
    // profile without the entry passes on 70.
    const int windowSize = static_cast<int>(profile.GetProfileInt(L"Symbol Table", L"WindowSize", 70));
    if (!profile.SetProfileName(target))
        return;
    profile.WriteProfileInt(L"Symbol Table", L"WindowSize", windowSize);
    SaveSettings(profile, TheProgramSettings(), TheAppSettingValues());
    KvAppFrameLink().SaveFrameLayout(m_pMainWnd);
    // Without this step the settings saved later in the session would go to the other user.
    profile.SetProfileName(current);
}

// ---- registry state ----

BOOL CLentraxApp::WriteVersionToRegistry(const CString& tag, const CString& version, const CString& revision)
{
    return KvWriteVersionToRegistry(L"Software\\Pavix", tag, version, revision, m_strProgramFolder);
}

BOOL CLentraxApp::DeleteProfileKey(const CString& subKey)
{
    return KvDeleteProfileKey(AppProfile().GetRegistryKey(), m_pszAppName, subKey);
}

BOOL CLentraxApp::DeleteProfileValue(const CString& section, const CString& valueName)
{
    return KvDeleteProfileValue(AppProfile().GetRegistryKey(), m_pszAppName, section, valueName);
}

// ---- start-up steps of these services ----

void CLentraxApp::RunServiceStartup()
{
    // m_strProgramFolder must be set before this runs: the version record, page classes, stroke
    // fonts and shortcuts all depend on it.
    WriteVersionToRegistry(L"KVV7", L"2.0", L"11");
    CString maker;
    // A registry key named "Maker" gives "Software\Maker"; the application name is passed
    // separately.
    maker.Format(L"Software\\%s", AppProfile().GetRegistryKey().GetString());
    RepairBarsLayout(maker, m_pszAppName);
    // Classes from an earlier run are released first, so loading starts afresh.
    FreePageClasses();
    LoadPageClasses();
    LoadCurrentUser();
    LoadStrokeFonts(m_strProgramFolder);
    TheDocumentAppState().libraryEditPermission = static_cast<int>(ReadLibraryEditPermission());
    LoadShortcuts();
}
