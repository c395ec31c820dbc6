#pragma once
// CLentraxApp: the application object of KorvaneG. It brings the program
// up (settings, data folders, document template, main frame, the drawings
// of the command line), writes due backups when idle, handles its own five
// menu commands and saves its state when the program ends.

#include "app/AppDrawingCache.h"
#include "app/PageClasses.h"
#include "app/ProgramRelay.h"
#include "app/ShortcutTable.h"
#include "platform/afx/WinApp.h"
#include "platform/core/String.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"
#include "symbols/SymbolCache.h"
#include "view/PrinterSettings.h"

#include <memory>
#include <vector>

class CAppProfile;
struct DssAttribute;
class CAppShell;
class CMultiDocTemplate;
class CRelayChannel;
class CView;
class CLentraxDoc;
class CEntity;
class CDataContainer;

enum : UINT {
    ID_EDIT_COMMENT_DICTIONARY = 33422,
    ID_HELP_PROHIBIT_MULTIPLE = 33832,
    ID_REFRESH_DICTIONARY_LISTS = 33120,
    ID_COMMANDS_DATA_SELECTION = 32812,
    IDR_KORVANE_MAINFRAME = 751,
    IDR_KORVANE_DOCTYPE = 752,
    IDR_KORVANE_SRVR_INPLACE = 4,
    IDR_KORVANE_SRVR_EMBEDDED = 5,
    IDR_KORVANE_CNTR_INPLACE = 6,
    ID_LOAD_ENGLISH_MENU = 33790,
    IDS_FILE_TYPE_NOT_SUPPORTED = 24014,
    IDS_PAGE_READ_FAILED = 25046,
    IDS_KEY_ALREADY_USED = 24467,
    IDS_RESOURCE_LANGUAGE = 25532,
    IDR_ENGLISH_MENU = 539,
};

// The documents the command line asks for: every PDN token at page 1, then
// the last token through the frame's open operation.
struct KvCommandLinePlan {
    std::vector<CString> drawingsAtPageOne;
    CString lastToken;
};

class CSymbolCacheHooks;
class CLentraxApp;

// File > Print's printer host (app/LentraxPrintHooks.cpp).
void KvInstallLentraxPrintHooks(CLentraxApp& app);
void KvRemoveLentraxPrintHooks();

class CLentraxApp : public CWinApp {
public:
    CLentraxApp();
    ~CLentraxApp() override;

    // The application object, null when the running one is of another class.
    static CLentraxApp* Get();

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG lCount) override;
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU = TRUE) override;
    // Opens with the first page given (0: the open's own rule).
    CDocument* OpenDocumentAtPage(const CString& path, int page);

    // The next token of a command line from start: blanks (0x20) skipped; a
    // double quote before the first blank opens a quoted part whose blanks
    // belong to the token; the token comes without its quote characters,
    // and what stands before the opening quote stays part of it. The
    // position after the token, or -1 when it was the last one (a line that
    // ends with a blank ends with an empty token). Tokens are never cut.
    static int NextCommandLineToken(const CString& line, int start, CString& token);
    static std::vector<CString> SplitCommandLine(const CString& line);
    static KvCommandLinePlan PlanCommandLine(const CString& line);
    // Start-up's steps 36 to 40 with the command line: how many drawings
    // opened at page 1 (the windows of the last run come back only when
    // none did and RESTORE_CONDITION is on).
    int OpenCommandLineDocuments(const CString& line);

    // Due backups of open documents (automatic backup on); a missing or
    // read-only backup folder turns backup off with one message.
    void RunDueBackups();

    // The profile under the program's registry key (made on first use).
    CAppProfile& AppProfile();

    // The print set-up over parent for the program's printer, written to
    // PRINTER.DAT at once whatever the user answered; the printer's name.
    CString ChoosePrinter(CWnd* parent);

    // ---- interface language ----
    // 0 with a thread locale other than Japanese becomes 2; 1 and 2 set the
    // thread locale. The thread-locale result (nonzero on success); other
    // values are kept and change nothing.
    BOOL SetUiLanguage(int language);
    // 2 when the loaded string set is the English one, else 1.
    static int GetResourceLanguage();
    // Replaces the main window's menu by the English menu of the language
    // library; the present menu stays when the library or menu is missing.
    BOOL LoadEnglishMenu(BOOL unused = FALSE);
    CString LanguageLibraryPath() const;

    // ---- shortcut keys ----
    BOOL BuildDefaultShortcuts();
    // The saved bindings when shortcut.set holds valid ones, else the
    // defaults.
    void LoadShortcuts();
    int FindShortcutCommand(WORD key, BYTE modifiers) const;
    CShortcut* FindShortcut(int command) const;
    BOOL SaveShortcuts();
    CString ShortcutFilePath() const;
    CShortcutTable m_shortcuts;

    // ---- opening documents ----
    BOOL OpenDrawingAtPage(const CString& path, int page, const RECT* placement = nullptr, int showCommand = SW_SHOWNORMAL,
                           const RECT* worldRect = nullptr, BOOL newWindow = FALSE, const CDoubleRect* jumpRect = nullptr);
    CDocument* FindDocumentByPath(const CString& path) const;
    // The open drawing document of that serial (CLentraxDoc::m_nDocSerial), or null.
    CLentraxDoc* FindDocumentBySerial(unsigned long long serial) const;
    BOOL AddMissingPage(const CString& path, int page, void* pageRecord);
    // A symbol library at a symbol number in a new window (0: a new symbol).
    BOOL OpenSymbolFileAt(const CString& libraryName, int number);
    BOOL OpenSignSymbolFileAt(const CString& libraryName, int number);
    // Cached file-format codes (0: not cached); pages of code 5 are redrawn
    // after table changes.
    int GetSymbolCacheFormatCode(const CString& libraryName) const;
    int GetFormatCacheFormatCode(const CString& formatName) const;
    void ClearSymbolCache();
    // The edit-back views: a symbol of a drawing page, or a page's format,
    // in a document named "<source>-<page>-<object in hex>". An open one
    // comes forward; null when none opens.
    CDocument* OpenNamedView(const CString& sourcePath, int page, CEntity* symbol);
    CDocument* OpenNamedView(const CString& sourcePath, int page, CDataContainer* format);
    CDocument* GetActiveDrawingDoc() const;
    CView* GetActiveView() const;
    CString GetActiveDocumentPath() const;
    void SetJumpTarget(const CDoublePoint& position, int number);
    BOOL IsBackupDue() const;
    // The fixed attribute presets 0..4 reach new entities through the
    // commands' ApplyPresetAttributes (commands/PresetAttributes.h).

    // ---- system version ----
    // Sets the platform class (-1 for a platform the program does not know,
    // which ends start-up) and the Windows class.
    virtual void DetectWindowsVersion();
    BOOL IsWindowsVistaOr7() const { return m_nWindowsClass == 2 || m_nWindowsClass == 3; }
    BOOL IsWindows8To10() const { return m_nWindowsClass == 5; }
    BOOL IsWindows11() const { return m_nWindowsClass == 6; }

    // ---- pens and fonts ----
    HGDIOBJ SelectDrawPen(HDC dc, int lineStyle, int width, int dashCount, const DWORD* dashes, COLORREF color,
                          int unused = 0);
    // The dash pattern of a line style (widths below 2 the thin one) and its
    // element count: the one table the renderer and the style samples share.
    static const DWORD* GetLineStyleDashes(int lineStyle, int& count, int width);
    CAppDrawingCache m_drawingCache;

    // ---- page classifications and users ----
    void LoadPageClasses();
    BOOL SavePageClasses();
    void FreePageClasses();
    CUserSetClass* GetPageClass(int number) const;
    // Reads the current user from UserSet.ini and asks for one when the
    // file says so.
    void LoadCurrentUser();
    void CopySettingsToUser(const CString& userName);
    CString UserProfileName(const CString& user) const;
    CPageClassTable m_pageClasses;
    CString m_strCurrentUser = L"Default User";

    // ---- registry state ----
    BOOL WriteVersionToRegistry(const CString& tag, const CString& version, const CString& revision);
    BOOL DeleteProfileKey(const CString& subKey);
    BOOL DeleteProfileValue(const CString& section, const CString& valueName);

    // The program-wide values start-up sets.
    int m_nUiLanguage = 0;
    int m_nMonitorWidthSum = 0;
    int m_nMonitorHeightSum = 0;
    int m_nMonitorCount = 0;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    BOOL m_bMultipleActivationDisabled = FALSE;
    CString m_strProgramFolder;
    CString m_strProgramTemp;
    CString m_strWindowsTemp;
    CString m_strOpenedDrawingTemp;
    CString m_strDacInfoPath;
    CString m_strLastCommandToken;
    BOOL m_bColorByLayer = TRUE;
    BOOL m_bPenByLayer = TRUE;
    BOOL m_bLineStyleByLayer = TRUE;
    BOOL m_bNewSymbol = FALSE;
    // Placement and jump of the next view that opens.
    RECT m_rcNextWindow = {0, 0, 0, 0};
    int m_nNextShowCommand = SW_SHOWNORMAL;
    CDoubleRect m_jumpRect;
    CDoublePoint m_jumpPosition;
    int m_nJumpNumber = 0;
    int m_nPlatformClass = 0;
    int m_nWindowsClass = 0;
    BOOL m_bActivating = FALSE;
    // PRINTER.DAT of the program folder, from start-up to exit.
    CPrinterSettings m_printerSettings;
    CProgramRelay m_relay;

    // The symbol, sign-symbol and format caches every document, view and
    // helper reads library symbols and formats through.
    CSymbolCache& SymbolCache() { return *m_symbolCache; }
    // NULL until the caches are made at start-up.
    CSymbolCache* FindSymbolCache() const { return m_symbolCache.get(); }
    CSymbolCacheHooks& SymbolHooks() { return *m_symbolHooks; }
    // The cache's folders from the path settings.
    void UpdateSymbolCacheFolders();

protected:
    afx_msg void OnAppAbout();
    afx_msg void OnHelpIndexFile();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnFilePrint();
    afx_msg void OnUpdateFilePrint(CCmdUI* pCmdUI);
    afx_msg void OnPlotterOutput();
    afx_msg void OnUpdatePlotterOutput(CCmdUI* pCmdUI);
    afx_msg void OnEditCommentDictionary();
    afx_msg void OnHelpProhibitMultiple();
    afx_msg void OnUpdateHelpProhibitMultiple(CCmdUI* pCmdUI);
    afx_msg void OnLoadEnglishMenu();
    afx_msg void OnShortcutSetting();

private:
    void InstallHooks();
    void RemoveHooks();
    void RunServiceStartup();

    std::unique_ptr<CAppShell> m_shell;
    std::unique_ptr<CSymbolCacheHost> m_symbolCacheHost;
    std::unique_ptr<CSymbolCache> m_symbolCache;
    std::unique_ptr<CSymbolCacheHooks> m_symbolHooks;
    std::unique_ptr<CRelayChannel> m_channel;
    CMultiDocTemplate* m_pDocTemplate = nullptr;
    bool m_hooksInstalled = false;

    DECLARE_MESSAGE_MAP()
};
