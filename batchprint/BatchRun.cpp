#include "batchprint/BatchRun.h"

#include "batchprint/BatchDrawingCommands.h"
#include "batchprint/BatchMainFrame.h"
#include "batchprint/BatchPrintServices.h"
#include "batchprint/SymbolReadLog.h"
#include "common/FileKind.h"
#include "common/PathNames.h"
#include "document/DataContainer.h"
#include "common/StrokeFonts.h"
#include "document/DataContainer.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/SymAttTable.h"
#include "outside/flatten/DataMemConv.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Time.h"
#include "platform/core/files/FileSystem.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/WinApi.h"
#include "render/RenderPens.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"
#include "view/PageWindow.h"

#include <cstdlib>

CBatchRun::CBatchRun() : m_loader(m_symbolCache)
{
    m_loader.m_onAbort = [this]() { Abort(); };
}

CBatchRun::~CBatchRun() { Shutdown(); }

CString CBatchRun::JobIniPath(const CString& drawingPath, const CString& programFolder)
{
    if (!drawingPath.IsEmpty()) {
        CString job = drawingPath;
        job += L".KVPTR.INI";
        if (FileExists(job))
            return job;
    }
    CString common;
    common.Format(L"%s\\KVPTR.INI", programFolder.GetString());
    return common;
}

std::vector<CString> CBatchRun::JobFiles(const CString& drawingPath)
{
    std::vector<CString> files;
    if (drawingPath.IsEmpty())
        return files;
    files.push_back(drawingPath);
    CString stem = drawingPath;
    const CString ext = GetFileExtOfPath(drawingPath);
    if (!ext.IsEmpty())
        stem = drawingPath.Left(drawingPath.GetLength() - ext.GetLength() - 1);
    for (const wchar_t* side : {L"OPD", L"ref", L"ctb", L"SRC", L"sgn"}) {
        CString path = stem;
        path += L".";
        path += side;
        files.push_back(path);
    }
    CString ini = drawingPath;
    ini += L".KVPTR.INI";
    files.push_back(ini);
    return files;
}

BOOL CBatchRun::Start(const CString& commandLine)
{
    // No OLE and no C library locale here: texts are converted by the
    // platform layer itself.
    KvSetAppShell(&m_shell);
    m_strProgramFolder = KvProgramFolder();
    m_strTempFolder = GetTempFolder();
    while (m_strTempFolder.GetLength() > 1 &&
           (m_strTempFolder.Right(1) == L"\\" || m_strTempFolder.Right(1) == L"/"))
        m_strTempFolder = m_strTempFolder.Left(m_strTempFolder.GetLength() - 1);
    if (m_strTempFolder.IsEmpty()) {
        AfxMessageBox(IDS_NO_TEMP_FOLDER);
        return FALSE;
    }
    m_strLogPath.Format(L"%s\\LPTLOG.TXT", m_strProgramFolder.GetString());
    m_previousLog.clear();
    CSymbolReadLog::Read(m_strLogPath, m_previousLog);

    // The tokens are cut first only to find the job's INI; they are applied
    // after it, as the defaults ask.
    const std::vector<CString> tokens = SplitBatchCommandLine(commandLine);
    const CString drawing = tokens.size() > 2 ? tokens[2] : CString();
    m_strIniPath = JobIniPath(drawing, m_strProgramFolder);
    m_ini.Read(m_strIniPath, m_strProgramFolder);
    m_dashes.Scale(m_ini.dashFineness);
    // The shared drawing code reads these as the main program's settings.
    KvApplyBatchIniSettings(m_ini, TheProgramSettings());
    CEntity::SetUseVectorFontFlag(m_ini.useVectorFont ? TRUE : FALSE);
    m_bUseVectorFont = m_ini.useVectorFont ? TRUE : FALSE;

    CString classes;
    classes.Format(L"%s\\pgclass.set", m_strProgramFolder.GetString());
    m_pageClasses.Load(classes);
    // The title-block keywords of a classification take its name and mark from here.
    SettingsAppServices services;
    services.pageClass = [this](int number) { return m_pageClasses.Get(number); };
    SetSettingsAppServices(services);

    KvLoadPrinterOrDefault(m_printer, m_strProgramFolder);
    m_printer.SelectIntoApplication();

    m_tokens = KvBatchRunTokens();
    m_tokens.Apply(tokens);
    KvWriteBatchDebugKeys(m_strIniPath, m_tokens.symbolFolder, m_tokens.formatFolder);
    m_loader.m_strDrawingPath = m_tokens.drawingPath;
    if (m_tokens.tokenCount < KvBatchRunTokens::kMinimumTokens) {
        LogRunFailure(kTooFewTokens, IDS_LOG_TOO_FEW_TOKENS);
        return FALSE;
    }
    if (m_tokens.monochrome)
        m_ini.lineNumberColor = 0;
    CDataMemConv::LayerNoSet();
    // Only the undo position decides whether a page here is modified.
    CDataContainer::SetLayerSetsInModifiedRule(FALSE);
    // The drawing's texts take their fonts from the printer's own cache.
    KvSetRenderFontFunction([this](int height, int width, int escapement, int orientation, BOOL bold, BYTE charSet,
                                   const CString& face, BOOL) {
        return m_drawingCache.GetCachedFont(height, width, escapement, orientation, bold, charSet, face);
    });
    // And the lines their pens: each style with its own dash pattern.
    KvSetRenderDrawPenFunction([this](HDC dc, int style, int width, int dashCount, const DWORD* dashes,
                                      COLORREF color) {
        return m_drawingCache.SelectDrawPen(dc, style, width, dashCount, dashes, color, 0);
    });
    if (m_bUseVectorFont && !LoadStrokeFonts(m_strProgramFolder))
        m_bUseVectorFont = FALSE;
    m_hMemoryDC = CreateCompatibleDC(nullptr);
    m_hBoldFont = CreateFontW(-12, 0, 0, 0, 700, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                              L"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF");
    CEntity::SetCurrentLayer(0);
    // Every system this runs on is of the NT family's kind: user dashes work.
    m_nPlatformClass = 0;
    if (CWinApp* app = AfxGetApp())
        app->LoadStdProfileSettings(4);
    m_pSymAttTable = std::make_unique<CSymAttTable>();
    // The view's Commands menu selects working drawing tools here.
    KvInstallBatchDrawingCommands();
    // KVPTR reads no display settings: upright A4 and A3 pages show the top
    // of the paper at full width.
    TheProgramSettings().disp.fitWidth = 1;
    // Its zoom refuses a window narrower than 5 units.
    KvMinimumZoomWidth() = 5.0;
    if (!CreateMainFrame())
        return FALSE;

    CString dictionary;
    dictionary.Format(L"%s\\dic.txt", m_strProgramFolder.GetString());
    // Posted, not sent: a send would wait for the interface thread, which at
    // shut-down waits for this worker.
    const HWND frame = m_pMainFrame->GetSafeHwnd();
    m_dictionary.Start(dictionary, [frame]() { ::PostMessage(frame, WM_COMMAND, ID_REFRESH_DICTIONARY_LISTS_BATCH, 0); });
    SetBatchCommentDictionary(&m_dictionary);
    m_strDacInfoPath.Format(L"%s\\DacInfo.dat", m_strProgramFolder.GetString());

    // Maximized only when the program's own profile says so; KVPTR never
    // writes it.
    CWinApp* app = AfxGetApp();
    const bool maximized = app != nullptr && app->GetProfileInt(L"FrameLayout", L"Maximized", 0) != 0;
    m_pMainFrame->ShowWindow(maximized ? SW_SHOWMAXIMIZED : m_nCmdShow);
    m_pMainFrame->UpdateWindow();

    if (m_tokens.singlePage) {
        m_pageList.SetSinglePage();
    } else if (!m_pageList.Build(m_tokens.pageText, m_tokens.drawingPath)) {
        // A drawing that is missing or cannot be read selects no page
        // either; that one is said in the log, as when it does not open.
        CDLL_Rawfile raw;
        CObList probe;
        CPageInfo info;
        CRefArea area;
        const bool readable = raw.ZumenHeaderRead(m_tokens.drawingPath.GetString()) != 0 ||
                              ReadFormatDocument(probe, info, area) ||
                              (GetDocKindOfExt(m_tokens.drawingPath) == 4 && FileExists(m_tokens.drawingPath));
        while (!probe.IsEmpty())
            delete static_cast<CObject*>(probe.RemoveHead());
        if (!readable) {
            LogRunFailure(kDrawingNotOpened, IDS_LOG_DRAWING_NOT_OPENED);
            Close();
        } else {
            LogRunFailure(kNoPageSelected, IDS_LOG_NO_PAGE_SELECTED, 0, m_tokens.pageText);
        }
        return FALSE;
    }
    m_pageList.ResetCursor();
    m_nFileKind = GetDrawingFileKind(m_tokens.drawingPath);
    m_loader.Configure(m_nFileKind, m_tokens.symbolFolder, m_tokens.formatFolder, m_ini.signSymbolFolder);
    m_loader.m_strPromptText = m_ini.RetryPromptText();
    m_loader.m_strAbortText = m_ini.abortPrint;
    return OpenDrawing();
}

BOOL CBatchRun::OpenDrawing()
{
    // A drawing or clip file whose first listed page is missing asks for the
    // page to be created. When it is not (cancelled, or nobody there to
    // answer), the run still prints the listed pages that exist rather than
    // stay behind with nothing open: a hidden program with no window and no
    // job would wait for ever.
    const int kind = GetBatchFileKindOfExt(m_tokens.drawingPath);
    if (!m_tokens.singlePage && !m_pageList.IsEmpty() && (kind == 1 || kind == 2)) {
        const int first = m_pageList.Pages().front();
        if (PageState(m_tokens.drawingPath, first, false) == 0) {
            CPageInfo created;
            CreateMissingPage(m_tokens.drawingPath, first, created);
        }
    }
    CFileException error;
    if (!m_drawing.Open(m_tokens.drawingPath.GetString(), CFile::modeReadWrite | CFile::shareDenyWrite, &error)) {
        wchar_t text[512] = {};
        error.GetErrorMessage(text, 512);
        AfxMessageBox(text);
        LogRunFailure(kDrawingNotOpened, IDS_LOG_DRAWING_NOT_OPENED);
        // The document's failure closes the main window, and with it the copy.
        Close();
        return FALSE;
    }
    CDLL_Rawfile raw;
    m_bFormatDocument = false;
    m_bSymbolLibrary = false;
    CObList probe;
    CPageInfo info;
    CRefArea area;
    const bool drawing = raw.ZumenHeaderRead(m_drawing) != 0;
    if (!drawing && GetDocKindOfExt(m_tokens.drawingPath) == 4) {
        // A symbol library prints the listed symbols that it holds.
        m_bSymbolLibrary = true;
        if (!m_tokens.singlePage)
            for (int page = m_pageList.NextSelectedPage(); page != 0; page = m_pageList.NextSelectedPage())
                if (IsLibrarySymbol(page)) {
                    m_nFirstPage = page;
                    break;
                }
    } else if (!drawing && ReadFormatDocument(probe, info, area)) {
        // A format has one page, whatever the page text says.
        m_bFormatDocument = true;
        m_nFirstPage = 1;
    } else if (drawing) {
        if (m_tokens.singlePage) {
            // One page only of a format: a drawing finds no printable page
            // (the main program asks for this mode with formats alone).
            m_nFirstPage = 0;
        } else {
            for (int page = m_pageList.NextSelectedPage(); page != 0; page = m_pageList.NextSelectedPage())
                if (raw.IsPageExist(m_drawing, static_cast<short>(page))) {
                    m_nFirstPage = page;
                    break;
                }
        }
    }
    while (!probe.IsEmpty())
        delete static_cast<CObject*>(probe.RemoveHead());
    if (m_nFirstPage == 0) {
        LogRunFailure(kDrawingNotOpened, IDS_LOG_DRAWING_NOT_OPENED);
        Close();
        return FALSE;
    }
    return TRUE;
}

BOOL CBatchRun::ReadFormatDocument(CObList& list, CPageInfo& info, CRefArea& area, reference* table) const
{
    CDLL_Rawfile reader(&list);
    SymbolHeader library{};
    SymHeader header{};
    reference ref{};
    UINT count = 0;
    if (!reader.FmtDataRead(m_tokens.drawingPath.GetString(), &library, count, &header, &ref, &area, 0, 0))
        return FALSE;
    info = CPageInfo();
    info.paperKind = static_cast<WORD>(header.formatByte);
    if (table != nullptr)
        *table = ref;
    return TRUE;
}

BOOL CBatchRun::ReadLibrarySymbol(int number, CObList& list, CPageInfo& info) const
{
    if (number <= 0)
        return FALSE;
    std::unique_ptr<CDataContainer> symbol = m_loader.ReadSymbol(m_tokens.drawingPath, number);
    if (!symbol || symbol->m_pList == nullptr)
        return FALSE;
    info = symbol->m_PageInfo;
    while (!symbol->m_pList->IsEmpty())
        list.AddTail(symbol->m_pList->RemoveHead());
    return TRUE;
}

BOOL CBatchRun::IsLibrarySymbol(int number) const
{
    CObList list;
    CPageInfo info;
    const BOOL found = ReadLibrarySymbol(number, list, info);
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    return found;
}

BOOL CBatchRun::CreateMainFrame()
{
    auto* frame = new CBatchMainFrame(*this);
    // A frame whose creation fails has deleted itself.
    if (!frame->LoadFrame(IDR_KVPTR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;
    m_pMainFrame = frame;
    if (CWinApp* app = AfxGetApp())
        app->m_pMainWnd = frame;
    return TRUE;
}

void CBatchRun::DestroyMainFrame()
{
    if (m_pMainFrame == nullptr)
        return;
    const HWND frame = m_pMainFrame->GetSafeHwnd();
    m_pMainFrame = nullptr;
    if (frame != nullptr && ::IsWindow(frame))
        ::DestroyWindow(frame);
}

void CBatchRun::Close()
{
    if (m_bClosed)
        return;
    m_bClosed = true;
    m_drawing.Abort();
    if (!m_tokens.deleteAtClose)
        return;
    for (const CString& path : JobFiles(m_tokens.drawingPath))
        if (FileExists(path))
            _wremove(path.GetString());
}

BOOL CBatchRun::SelectPrinterWithoutDialog(CPrintDialog& dialog)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return TRUE;
    app->UpdatePrinterSelection(FALSE);
    dialog.m_pd.hDevMode = app->m_hDevMode;
    dialog.m_pd.hDevNames = app->m_hDevNames;
    if (dialog.m_pd.hDevMode != nullptr) {
        if (auto* mode = static_cast<DEVMODE*>(::GlobalLock(dialog.m_pd.hDevMode))) {
            if (mode->dmCollate == 1)
                dialog.m_pd.Flags |= PD_COLLATE;
            else
                dialog.m_pd.Flags &= ~static_cast<DWORD>(PD_COLLATE);
            ::GlobalUnlock(dialog.m_pd.hDevMode);
        }
    }
    app->m_hDevMode = dialog.m_pd.hDevMode;
    app->m_hDevNames = dialog.m_pd.hDevNames;
    if (app->m_hDevMode != nullptr) {
        if (auto* mode = static_cast<DEVMODE*>(::GlobalLock(app->m_hDevMode))) {
            mode->dmCollate = (dialog.m_pd.Flags & PD_COLLATE) ? 1 : 0;
            if (dialog.m_pd.hDC != nullptr)
                ResetDCW(dialog.m_pd.hDC, mode);
            ::GlobalUnlock(app->m_hDevMode);
        }
    }
    return TRUE;
}

void CBatchRun::LogRunFailure(RunFailure code, UINT textId, int page, const CString& detail)
{
    CSymbolReadError e;
    e.m_strDrawingFile = GetFileNameOfPath(m_tokens.drawingPath);
    e.m_nPage = page >= 0 ? page : m_loader.m_nPage;
    e.m_strTime = CTime::GetCurrentTime().Format(L"%Y/%m/%d %H:%M:%S");
    CString text;
    text.LoadString(textId);
    // The detail is put in as text, never handed to a formatter.
    const int at = text.Find(L"%s");
    e.m_strErrorText = at >= 0 ? text.Left(at) + detail + text.Mid(at + 2) : text;
    e.m_nErrorCode = code;
    m_loader.m_errors.push_back(e);
    // Whoever started the run learns from the exit code too that it printed
    // nothing, or less than asked.
    m_bFailed = true;
}

void CBatchRun::Shutdown()
{
    if (m_bShutDown)
        return;
    m_bShutDown = true;
    CSymbolReadLog::Append(m_strLogPath, m_loader.m_errors);
    m_loader.m_errors.clear();
    m_drawing.Abort();
    SetSettingsAppServices(SettingsAppServices());
    m_pageClasses.Free();
    m_symbolCache.Clear();
    KvSetRenderFontFunction({});
    KvSetRenderDrawPenFunction({});
    m_drawingCache.Clear();
    CDataContainer::SetLayerSetsInModifiedRule(TRUE);
    SetBatchCommentDictionary(nullptr);
    m_dictionary.Join();
    DestroyMainFrame();
    m_pSymAttTable.reset();
    if (m_hMemoryDC != nullptr)
        DeleteDC(m_hMemoryDC);
    if (m_hBoldFont != nullptr)
        DeleteObject(m_hBoldFont);
    m_hMemoryDC = nullptr;
    m_hBoldFont = nullptr;
    if (&KvAppShell() == &m_shell)
        KvSetAppShell(nullptr);
}

void CBatchRun::Abort()
{
    // Called from inside a symbol read (a paint may be on the stack): only
    // the job's files are settled, nothing is torn down before the end. A
    // PDF being written goes too: no half a document is left behind. The
    // log entry is written before the end, so the reason of the abort is
    // not lost with the process.
    KvDiscardUnfinishedPrintFiles();
    Close();
    CSymbolReadLog::Append(m_strLogPath, m_loader.m_errors);
    std::_Exit(1);
}
