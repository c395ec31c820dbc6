#include "app/LentraxApp.h"
#include "app/LentraxClipHost.h"
#include "render/RenderPens.h"

#include "app/AboutDlg.h"
#include "app/AppFrameLink.h"
#include "app/ChildFrame.h"
#include "app/FormatList.h"
#include "app/FormoutHooks.h"
#include "app/FrameFocus.h"
#include "common/KubunParts.h"
#include "exchange/ExchangeHooks.h"
#include "app/FrameFileKind.h"
#include "app/ShortcutDialog.h"
#include "app/LentraxAppShell.h"
#include "app/LentraxSymbolCacheHost.h"
#include "app/LentraxFrameLinks.h"
#include "app/LentraxFrameFileHost.h"
#include "app/LentraxProgramHooks.h"
#include "app/LentraxSymbolHooks.h"
#include "app/LentraxViewEditHost.h"
#include "app/LentraxViewServiceHost.h"
#include "app/LentraxViewHost.h"
#include "commands/CommandHost.h"
#include "commands/PDFuncManager.h"
#include "document/ToolLink.h"
#include "settings/DssPageServices.h"
#include "view/ViewState.h"
#include "view/PagePreview.h"
#include "app/MultipleActivation.h"
#include "app/RelayChannel.h"
#include "app/MainFrame.h"
#include "app/MainFrameServices.h"
#include "document/DocumentAppState.h"
#include "document/LentraxDoc.h"
#include "document/MainWindowLink.h"
#include "document/PageView.h"
#include "files/DocumentHeaderServices.h"
#include "circuit/CircuitDetailDialog.h"
#include "circuit/CircuitLineCommands.h"
#include "circuit/CircuitReferenceHooks.h"
#include "devices/AutoCountupDialog.h"
#include "plc/IONamedSets.h"
#include "circuit/CircuitSideData.h"
#include "app/CoilReferenceHooks.h"
#include "app/CommentDictionaryHooks.h"
#include "files/ProjectTreeLink.h"
#include "formats/FormatSelectDialogs.h"
#include "formats/FormatsHooks.h"
#include "formats/PagePropertyPaper.h"
#include "outside/entcore/Entity.h"
#include "outside/flatten/DataMemConv.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/DeferredWrites.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/CmdUI.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/LoadSaveSettings.h"
#include "settings/SettingsHost.h"
#include "symbols/SymbolCacheHooks.h"
#include "tools/AnnotationTools.h"
#include "tools/AssistTools.h"
#include "tools/CircleTools.h"
#include "tools/DimensionTools.h"
#include "tools/LineTools.h"
#include "tools/TextTools.h"
#include "view/LentraxView.h"
#include "view/ViewScreenCommands.h"

#include "app/AppCommandHost.h"
#include "app/ReferenceJumpHost.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

constexpr UINT IDS_OLE_INIT_FAILED = 100;
constexpr UINT IDS_TEXT_FONT_FACE = 24220;
constexpr UINT IDS_NO_TEMP_FOLDER = 24386;
constexpr UINT IDS_BACKUP_FOLDER_MISSING = 25390;
constexpr UINT IDS_BACKUP_FOLDER_READONLY = 25391;

BOOL AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data)
{
    auto* app = reinterpret_cast<CLentraxApp*>(data);
    app->m_nMonitorWidthSum += rect->right - rect->left;
    app->m_nMonitorHeightSum += rect->bottom - rect->top;
    ++app->m_nMonitorCount;
    return TRUE;
}

bool IsFolderReadOnly(const CString& folder)
{
    const DWORD attributes = GetFileAttributes(folder);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return true;
    return ::access(KvNativePath(folder).c_str(), W_OK) != 0;
}

CString FormatStringResource(UINT id, const CString& argument)
{
    CString format, text;
    format.LoadString(id);
    text.Format(format, argument.GetString());
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLentraxApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_HELP_INDEX, OnHelpIndexFile)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateFilePrint)
    // Drawing plotter output: offered by no menu, bar or key.
    ON_COMMAND(33528, OnPlotterOutput)
    ON_UPDATE_COMMAND_UI(33528, OnUpdatePlotterOutput)
    ON_COMMAND(ID_EDIT_COMMENT_DICTIONARY, OnEditCommentDictionary)
    ON_COMMAND(ID_HELP_PROHIBIT_MULTIPLE, OnHelpProhibitMultiple)
    ON_UPDATE_COMMAND_UI(ID_HELP_PROHIBIT_MULTIPLE, OnUpdateHelpProhibitMultiple)
    ON_COMMAND(ID_LOAD_ENGLISH_MENU, OnLoadEnglishMenu)
    ON_COMMAND(ID_SHORTCUT_SETTING, OnShortcutSetting)
END_MESSAGE_MAP()

CLentraxApp::CLentraxApp() : CWinApp(L"KorvaneG") {}

CLentraxApp::~CLentraxApp() { RemoveHooks(); }

CAppProfile& CLentraxApp::AppProfile()
{
    if (m_profile == nullptr)
        m_profile = std::make_unique<CAppProfile>(L"KorvaneG");
    return *m_profile;
}

CLentraxApp* CLentraxApp::Get() { return dynamic_cast<CLentraxApp*>(AfxGetApp()); }

// ---- command line ----

int CLentraxApp::NextCommandLineToken(const CString& line, int start, CString& token)
{
    const int length = line.GetLength();
    int pos = start;
    while (pos < length && line[pos] == L' ')
        ++pos;
    const int blank = line.Find(L' ', pos);
    const int quote = line.Find(L'"', pos);
    if (quote >= 0 && (blank < 0 || quote < blank)) {
        const int closing = line.Find(L'"', quote + 1);
        if (closing >= 0) {
            const int end = line.Find(L' ', closing + 1);
            token = line.Mid(pos, (end < 0 ? length : end) - pos);
            token.Remove(L'"');
            return end < 0 ? -1 : end + 1;
        }
    }
    token = line.Mid(pos, (blank < 0 ? length : blank) - pos);
    return blank < 0 ? -1 : blank + 1;
}

std::vector<CString> CLentraxApp::SplitCommandLine(const CString& line)
{
    std::vector<CString> tokens;
    int pos = 0;
    do {
        CString token;
        pos = NextCommandLineToken(line, pos, token);
        tokens.push_back(token);
    } while (pos >= 0);
    return tokens;
}

KvCommandLinePlan CLentraxApp::PlanCommandLine(const CString& line)
{
    KvCommandLinePlan plan;
    const std::vector<CString> tokens = SplitCommandLine(line);
    for (const CString& token : tokens)
        if (GetFileKind(token) == 1)
            plan.drawingsAtPageOne.push_back(token);
    plan.lastToken = tokens.back();
    return plan;
}

int CLentraxApp::OpenCommandLineDocuments(const CString& line)
{
    const KvCommandLinePlan plan = PlanCommandLine(line);
    int opened = 0;
    for (const CString& path : plan.drawingsAtPageOne)
        if (KvAppFrameLink().OpenDrawingAtPage(path, 1, SW_SHOWNORMAL))
            ++opened;
    if (opened == 0 && GetProfileInt(L"CONFIG", L"RESTORE_CONDITION", 1) != 0)
        KvAppFrameLink().RestoreOpenWindows();
    if (m_pMainWnd != nullptr)
        m_pMainWnd->PostMessage(WM_COMMAND, MAKEWPARAM(ID_COMMANDS_DATA_SELECTION, 0), 0);
    CEntity::SetCurrentColorByLayer(m_bColorByLayer);
    CEntity::SetCurrentPenByLayer(m_bPenByLayer);
    CEntity::SetCurrentLstByLayer(m_bLineStyleByLayer);
    // The last token goes through the frame's own open whatever happened to
    // it above: an open drawing only comes forward, and one refused at page 1
    // gets its second try there.
    if (!plan.lastToken.IsEmpty() && PathFileExists(plan.lastToken))
        KvAppFrameLink().OpenDrawingOrProject(plan.lastToken, 1);
    return opened;
}

// ---- start-up ----

BOOL CLentraxApp::InitInstance()
{
    m_nMonitorWidthSum = m_nMonitorHeightSum = m_nMonitorCount = 0;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(this));
    KvSetApplicationModule(L"KorvaneG");

    m_strProgramFolder = KvProgramFolder();
    m_strProgramTemp = KvPathCombine(m_strProgramFolder, L"Temp");
    if (!PathIsDirectory(m_strProgramTemp))
        CreateDirectory(m_strProgramTemp, nullptr);

    CString languageIni;
    languageIni = KvPathCombine(m_strProgramFolder, L"Language.ini");
    SetUiLanguage(static_cast<int>(GetPrivateProfileInt(L"KORVANE", L"LANGUAGE", 0, languageIni)));

    const CString commandLine = m_lpCmdLine != nullptr ? CString(m_lpCmdLine) : CString();
    m_strLastCommandToken = SplitCommandLine(commandLine).back();

    m_bMultipleActivationDisabled = IsMultipleActivationDisabled() != 0;

    if (!AfxOleInit()) {
        AfxMessageBox(IDS_OLE_INIT_FAILED);
        return FALSE;
    }
    CDataMemConv::LayerNoSet();

    m_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_nScreenHeight = GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION);

    CString face;
    face.LoadString(IDS_TEXT_FONT_FACE);
    CEntity::SetCurrentTextFont(face, face == L"ＭＳ 明朝" ? 128 : 0);

    wchar_t temp[MAX_PATH + 1] = {};
    if (GetTempPath(MAX_PATH, temp) == 0) {
        AfxMessageBox(IDS_NO_TEMP_FOLDER);
        return FALSE;
    }
    m_strWindowsTemp = temp;
    m_strWindowsTemp.TrimRight(L'\\');
    m_strWindowsTemp.TrimRight(L'/');
    m_strOpenedDrawingTemp.Format(L"%s\\KorvaneOpenedDrawing", m_strWindowsTemp.GetString());

    KvLoadPrinterOrDefault(m_printerSettings, m_strProgramFolder);

    std::free(const_cast<wchar_t*>(m_pszAppName));
    m_pszAppName = wcsdup(L"KVDudeviZ");
    CString helpFile;
    helpFile = KvPathCombine(m_strProgramFolder, L"Help\\KVDudeviZ.chm");
    std::free(const_cast<wchar_t*>(m_pszHelpFilePath));
    m_pszHelpFilePath = wcsdup(helpFile);
    SetSettingsHelpFile(helpFile);

    CEntity::SetCurrentLayer(0);
    // A platform the program does not know ends the start, without a word.
    DetectWindowsVersion();
    if (m_nPlatformClass == -1)
        return FALSE;
    SetRegistryKey(L"Pavix");
    // Reading the profile creates its section keys, and a first start writes
    // every default: until the frame stands, the registry and the profiles
    // are replaced once, not once per key (on a fresh registry that was
    // ninety replacements, each with its disk sync).
    std::optional<CDeferredWrites> startWrites(std::in_place);
    LoadStdProfileSettings(4);

    InstallHooks();
    LoadSettings(AppProfile(), TheProgramSettings(), TheAppSettingValues());
    CompleteSettingFolders(TheProgramSettings(), TheAppSettingValues());
    RunServiceStartup();
    UpdateSymbolCacheFolders();
    // The parts classifications, before the frame: the symbol bar lists them.
    DeleteKubunList(KvPartsClassList());
    ReadKubunIndex(KvPartsClassList(), TRUE);

    m_pDocTemplate = new CMultiDocTemplate(IDR_KORVANE_DOCTYPE, RUNTIME_CLASS(CLentraxDoc),
                                           RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CLentraxView));
    // The container and server numbers are recorded; no OLE activation
    // happens on this system.
    m_pDocTemplate->SetContainerInfo(IDR_KORVANE_CNTR_INPLACE);
    m_pDocTemplate->SetServerInfo(IDR_KORVANE_SRVR_EMBEDDED, IDR_KORVANE_SRVR_INPLACE);
    AddDocTemplate(m_pDocTemplate);

    auto* frame = new CMainFrame;
    frame->LoadFrameLayout();
    if (!frame->LoadFrame(IDR_KORVANE_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    HICON icon = LoadIcon(IDR_KORVANE_MAINFRAME);
    frame->SetIcon(icon, TRUE);
    frame->SetIcon(icon, FALSE);
    SetSettingsMainWindow(frame->GetSafeHwnd());
    SetDocumentMainWindow(frame->GetSafeHwnd());
    KvSetCommandMainWindow(frame);
    // The drawing-settings pages ask for the active page's scale and the
    // frame's layers; both are looked up at the time of asking.
    DssPageServices pageServices;
    pageServices.scaleText = [] {
        const KvViewState& state = TheViewState();
        return state.activeView != nullptr ? state.currentScaleText : CString();
    };
    pageServices.layerList = [this]() -> CObList* {
        auto* main = dynamic_cast<CMainFrame*>(m_pMainWnd);
        return main != nullptr ? &main->Layers() : nullptr;
    };
    SetDssPageServices(pageServices);
    m_relay.SetWindow(frame->GetSafeHwnd());
    frame->SetRelay(&m_relay);

    KvAppFrameLink().LoadCommentDictionary();
    m_strDacInfoPath = KvPathCombine(m_strProgramFolder, L"DacInfo.dat");

    CCommandLineInfo info;
    ParseCommandLine(info);
    if (info.m_bRunEmbedded || info.m_bRunAutomated)
        return TRUE;

    // The bars as the last run left them, then the frame as it was shown.
    frame->LoadSizeBarState(L"BarsLayout");
    frame->ShowWindow(frame->IsMaximizedAtSave() ? SW_SHOWMAXIMIZED : m_nCmdShow);
    frame->UpdateWindow();
    // Written before any drawing opens: what start-up set is on disk before
    // the first question a drawing may ask.
    startWrites.reset();

    OpenCommandLineDocuments(commandLine);
    return TRUE;
}

void CLentraxApp::InstallHooks()
{
    if (m_hooksInstalled)
        return;
    m_shell = std::make_unique<CLentraxAppShell>(*this);
    KvSetAppShell(m_shell.get());
    SettingsAppServices services;
    services.copySettingsToUser = [this](const CString& user) { CopySettingsToUser(user); };
    services.pageClasses = [this] { return m_pageClasses.Slots(); };
    services.pageClassCount = [] { return CPageClassTable::kCount; };
    services.pageClass = [this](int number) { return GetPageClass(number); };
    services.savePageClasses = [this] { return SavePageClasses(); };
    services.chooseFormatFile = [](HWND parent, const CString& current) { return KvChooseFormatFile(parent, current); };
    SetSettingsAppServices(services);
    m_symbolCacheHost = std::make_unique<CLentraxSymbolCacheHost>(*this);
    m_symbolCache = std::make_unique<CSymbolCache>(m_symbolCacheHost.get());
    m_symbolHooks = std::make_unique<CSymbolCacheHooks>(*m_symbolCache);
    m_symbolHooks->Install();
    // The side files (files/) with the cross references and page table (circuit/).
    InstallCircuitSideData();
    // The comment dictionary: load, save, status-bar lists, grid sub texts.
    KvInstallCommentDictionaryHooks();
    KvInstallLentraxViewHost(*this);
    KvInstallLentraxViewEditHost();
    KvInstallLentraxFrameLinks();
    // The page dialogs show their previews in drawing views.
    KvInstallViewPageDialogLink();
    CPDFuncManager::InstallDocumentLinks();
    RegisterLineTools();
    RegisterCircleTools();
    RegisterDimensionTools();
    RegisterTextTools();
    RegisterAnnotationTools();
    // Auxiliary points, lines and grids (type 8), and the division dialog of
    // Insert Division Points.
    RegisterAssistTools();
    KvSetDivisionDialogRunner([](CLentraxView* view, KvDivisionSettings& values, BOOL circle) {
        return RunDivisionDialog(view, values.count, values.method, circle);
    });
    // Ladder lines and ORs (type 12) and the corner point change (interrupt 23).
    RegisterCircuitTools();
    // Symbols placed from the library, with their attribute input.
    KvInstallLentraxSymbolHooks();
    InstallProjectTreeLink();
    // The frame's page, project and drawing-file services (files/).
    KvInstallLentraxFrameFileHost(*this);
    // The commands' copies and repaints go to the drawing view, their
    // numbers to the frame's input bar.
    static CAppCommandHost commandHost;
    KvSetCommandHost(&commandHost);
    // Entities' lines take the pen of their style: flat caps, geometric from
    // width 2 and the style's own dash pattern.
    KvSetRenderDrawPenFunction([this](HDC dc, int style, int width, int dashCount, const DWORD* dashes,
                                      COLORREF color) {
        return SelectDrawPen(dc, style, width, dashCount, dashes, color);
    });
    KvSetRenderFontFunction([this](int height, int width, int escapement, int orientation, BOOL bold, BYTE charSet,
                                   const CString& face, BOOL italic) {
        return m_drawingCache.GetFont(height, width, escapement, orientation, bold, charSet, face, italic);
    });
    // The text drawers' document answers, the frame's bars, the redraw held
    // by a dragging command and the running command for the style bar.
    KvInstallLentraxProgramHooks();
    // Title-block keywords of views and documents, the format dialogs.
    KvInstallFormatsHooks();
    // The page property sheet's Circuit page edits its details with circuit/'s dialog.
    KvSetCircuitDetailEditor([](CWnd* parent, CPageInfo& record) {
        return KvRunCircuitDetailDialog(parent, record) == IDOK ? TRUE : FALSE; });
    KvInstallFrameFormatListSource();
    KvInstallListFormatChooser();
    // The view's format print through the format printing library.
    KvInstallFormoutHooks();
    // The batch alterations, searches and the clip conversion dialog; its
    // view service host keeps the formats' answers.
    KvInstallExchangeHooks();
    KvInstallLentraxClipHost();
    // Coil comments, contact positions and device references from the
    // cross references, over the exchange subsystem's service host.
    KvInstallCircuitReferenceHooks();
    KvInstallLentraxViewServiceHost();  // the frame's last shortcut, over them all
    // The coil reference window's pin master, pin allocation and reference symbol.
    KvInstallCoilReferenceHooks();
    // The Auto Count-up dialog reads and registers named address settings.
    KvInstallAddressSetDialogs();
    KvInstallReferenceJumpHost(*this);
    KvInstallLentraxPrintHooks(*this);
    // The per-user channel to the family's other programs; without a
    // private folder the program runs on with no relay.
    m_channel = std::make_unique<CRelayChannel>(L"KorvaneG");
    if (m_channel->Start([this](UINT message, const BYTE* block) { return m_relay.Receive(message, block); }))
        m_relay.SetPeers(m_channel.get());
    else
        m_channel.reset();
    m_hooksInstalled = true;
}

void CLentraxApp::UpdateSymbolCacheFolders()
{
    if (!m_symbolCache)
        return;
    const AppSettingValues& paths = TheAppSettingValues();
    m_symbolCache->m_strSymbolFolder = paths.pathSymbol;
    m_symbolCache->m_strFormatFolder = paths.pathFormat;
    m_symbolCache->m_strSignSymbolFolder = paths.pathSignsymbol;
}

void CLentraxApp::RemoveHooks()
{
    if (!m_hooksInstalled)
        return;
    m_relay.SetPeers(nullptr);
    m_relay.SetWindow(nullptr);
    m_channel.reset();
    KvSetAddressSetDialogs({});
    KvRemoveLentraxPrintHooks();
    KvRemoveLentraxViewHost();
    KvRemoveLentraxViewEditHost();
    KvRemoveLentraxFrameFileHost();
    KvRemoveLentraxFrameLinks();
    KvRemoveLentraxProgramHooks();
    KvRemoveLentraxSymbolHooks();
    KvRemoveReferenceJumpHost();
    KvRemoveLentraxViewServiceHost();
    KvRemoveCircuitReferenceHooks();
    KvSetCircuitDetailEditor({});
    KvRemoveFormatsHooks();
    KvRemoveExchangeHooks();
    KvSetCommandMainWindow(nullptr);
    KvSetCommandHost(nullptr);
    SetDssPageServices(DssPageServices());
    SetToolDraggingQuery(nullptr);
    SetToolPageHook(nullptr);
    KvSetAppShell(nullptr);
    m_shell.reset();
    m_symbolHooks->Remove();
    RemoveCircuitSideData();
    KvRemoveCommentDictionaryHooks();
    KvRemoveCoilReferenceHooks();
    RemoveProjectTreeLink();
    m_symbolHooks.reset();
    m_symbolCache.reset();
    m_symbolCacheHost.reset();
    SetSettingsMainWindow(nullptr);
    SetDocumentMainWindow(nullptr);
    SetSettingsAppServices(SettingsAppServices());
    m_hooksInstalled = false;
}

// ---- shut-down ----

int CLentraxApp::ExitInstance()
{
    // What shut-down saves (settings, shortcuts, recent files) replaces each
    // file once, when this ends.
    CDeferredWrites closingWrites;
    FreePageClasses();
    if (m_shortcuts.Count() != 0)
        SaveShortcuts();
    // The cache's fonts and pens go with it: texts and lines drawn later
    // make their own.
    KvSetRenderFontFunction({});
    KvSetRenderDrawPenFunction({});
    m_drawingCache.Clear();
    KvDeleteNoteFont();
    KvAppFrameLink().SaveCommentDictionary();
    if (m_printerSettings.HoldsDevMode())
        m_printerSettings.Save(m_printerSettings.GetFileName());
    if (m_profile != nullptr)
        SaveSettings(AppProfile(), TheProgramSettings(), TheAppSettingValues());
    RemoveHooks();
    DeleteKubunList(KvPartsClassList());
    return CWinApp::ExitInstance();
}

// ---- idle backups and opening ----

void CLentraxApp::RunDueBackups()
{
    CProgramSettings& settings = TheProgramSettings();
    if (settings.backup.judge == 0 || !KvAppFrameLink().IsBackupDue())
        return;
    CString folder;
    if (settings.backup.indFolder != 0) {
        folder = settings.backup.foldername;
        UINT problem = 0;
        if (!PathIsDirectory(folder))
            problem = IDS_BACKUP_FOLDER_MISSING;
        else if (IsFolderReadOnly(folder))
            problem = IDS_BACKUP_FOLDER_READONLY;
        if (problem != 0) {
            // Off for the rest of the run, so the message comes once.
            settings.backup.judge = 0;
            AfxMessageBox(FormatStringResource(problem, folder), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    if (m_pDocTemplate == nullptr)
        return;
    for (POSITION pos = m_pDocTemplate->GetFirstDocPosition(); pos != nullptr;) {
        CDocument* document = m_pDocTemplate->GetNextDoc(pos);
        if (KvAppFrameLink().BackupDocument(document, folder, settings.backup.limit) == -1) {
            settings.backup.judge = 0;
            break;
        }
    }
}

BOOL CLentraxApp::OnIdle(LONG lCount)
{
    RunDueBackups();
    return CWinApp::OnIdle(lCount);
}

CDocument* CLentraxApp::OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU)
{
    KvDocumentAppState& state = TheDocumentAppState();
    const int kind = GetFileKind(lpszFileName);
    if (kind != 4 && kind != 7 && state.firstPage == 0 && !m_bNewSymbol)
        state.firstPage = 1;
    CDocument* document = CWinApp::OpenDocumentFile(lpszFileName, bAddToMRU);
    // A bare library name still finds its library after the last drawing
    // is closed: the extension of the drawing opened last.
    if (auto* doc = dynamic_cast<CLentraxDoc*>(document); doc != nullptr && doc->m_nDocKind == 1)
        if (CSymbolCache* cache = FindSymbolCache())
            cache->SetDefaultSymbolExtFromDrawing(doc->GetPathName());
    return document;
}

CDocument* CLentraxApp::OpenDocumentAtPage(const CString& path, int page)
{
    TheDocumentAppState().firstPage = page;
    CDocument* document = OpenDocumentFile(path);
    TheDocumentAppState().firstPage = 0;
    // A drawing whose page is there but cannot be read (a damaged file)
    // would get a window that closes at its first paint without a word:
    // say why and close it now.
    if (auto* doc = dynamic_cast<CLentraxDoc*>(document); doc != nullptr && doc->m_nDocKind == 1) {
        POSITION pos = doc->GetFirstViewPosition();
        auto* view = pos != nullptr ? dynamic_cast<CPageView*>(doc->GetNextView(pos)) : nullptr;
        if (view != nullptr && doc->GetPageData(view->GetViewPageNo()) == nullptr
            && DocumentHasPage(*doc, view->GetViewPageNo())) {
            // Refused before the message: its window closes itself at its
            // first paint, which may come while the message waits, and that
            // close frees the document and must write nothing beside it.
            doc->m_bRefused = 1;
            const unsigned long long serial = doc->m_nDocSerial;
            doc = nullptr;
            AfxMessageBox(IDS_PAGE_READ_FAILED, MB_OK | MB_ICONEXCLAMATION);
            if (CLentraxDoc* still = FindDocumentBySerial(serial))
                still->OnCloseDocument();
            return nullptr;
        }
    }
    return document;
}

CLentraxDoc* CLentraxApp::FindDocumentBySerial(unsigned long long serial) const
{
    for (POSITION t = GetFirstDocTemplatePosition(); t != nullptr;) {
        CDocTemplate* docTemplate = GetNextDocTemplate(t);
        for (POSITION d = docTemplate->GetFirstDocPosition(); d != nullptr;) {
            auto* doc = dynamic_cast<CLentraxDoc*>(docTemplate->GetNextDoc(d));
            if (doc != nullptr && doc->m_nDocSerial == serial)
                return doc;
        }
    }
    return nullptr;
}

// ---- the application's commands ----

void CLentraxApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

void CLentraxApp::OnHelpIndexFile() { HtmlHelp(0, HH_DISPLAY_TOPIC); }

CString CLentraxApp::ChoosePrinter(CWnd* parent)
{
    BOOL taken = FALSE;
    const CString name = m_printerSettings.ChoosePrinter(parent, &taken);
    // The choice is on disk at once; a cancelled dialog leaves the file as
    // it was (or absent) rather than writing a printer nobody chose.
    if (taken)
        m_printerSettings.Save(m_printerSettings.GetFileName());
    return name;
}

void CLentraxApp::OnFilePrintSetup() { ChoosePrinter(m_pMainWnd); }

void CLentraxApp::OnEditCommentDictionary()
{
    CWaitCursor wait;
    if (KvAppFrameLink().EditCommentDictionary(m_pMainWnd) != IDOK)
        return;
    KvAppFrameLink().SaveCommentDictionary();
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH_DICTIONARY_LISTS, 0), 0);
}

void CLentraxApp::OnHelpProhibitMultiple()
{
    m_bMultipleActivationDisabled = !m_bMultipleActivationDisabled;
    SetMultipleActivationDisabled(m_bMultipleActivationDisabled ? 1 : 0);
}

void CLentraxApp::OnUpdateHelpProhibitMultiple(CCmdUI* pCmdUI)
{
    m_bMultipleActivationDisabled = IsMultipleActivationDisabled() != 0;
    pCmdUI->SetCheck(m_bMultipleActivationDisabled ? 1 : 0);
}
